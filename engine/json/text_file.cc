/*
 * Turns a path into the file's bytes or a short reason there are none, and, separately, into a
 * stamp to compare with a later one. ReadTextFile opens once and asks everything of that
 * descriptor: its kind, its size, then its bytes. The size reported up front can refuse a file but
 * not accept it, since the count of bytes read has the last word.
 */
#include "engine/json/text_file.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

std::string ErrnoText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

const char* WhatItIs(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISSOCK(mode)) return "a socket";
  return "something else";
}

// Closes the descriptor however the read ends.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

// Megabytes are tried first because a whole megabyte is a whole number of kilobytes too. 1,572,864
// comes out as "1536 KB", 1500 as "1500 bytes" and 0 as "0 bytes".
std::string ByteCountText(size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

FileStamp StampOf(const std::filesystem::path& file) {
  FileStamp stamp;
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) {
    // The other fields stay 0, so two failures with the same error compare equal.
    stamp.error = errno;
    return stamp;
  }
  auto nanoseconds = [](const timespec& time) {
    return static_cast<long long>(time.tv_sec) * 1'000'000'000LL + static_cast<long long>(time.tv_nsec);
  };
  stamp.device = static_cast<unsigned long long>(status.st_dev);
  stamp.inode = static_cast<unsigned long long>(status.st_ino);
  stamp.size = static_cast<unsigned long long>(status.st_size);
  stamp.modified = nanoseconds(status.st_mtim);
  stamp.changed = nanoseconds(status.st_ctim);
  return stamp;
}

TextFileRead ReadTextFile(const std::filesystem::path& file, std::string_view kind, size_t limit) {
  TextFileRead read;
  const std::string tooLarge =
      "it is larger than the " + ByteCountText(limit) + " " + std::string(kind) + " may hold";
  // O_NONBLOCK: a FIFO with no writer opens at once instead of waiting for one; it is refused just below.
  Descriptor in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (in.fd < 0) {
    read.problem = "cannot open it";
    return read;
  }
  struct stat status {};
  if (::fstat(in.fd, &status) != 0) {
    read.problem = "cannot read it: " + ErrnoText(errno);
    return read;
  }
  if (!S_ISREG(status.st_mode)) {
    read.problem = std::string("it is not a regular file but ") + WhatItIs(status.st_mode);
    return read;
  }
  if (static_cast<uintmax_t>(status.st_size) > limit) {
    read.problem = tooLarge + ", found " + std::to_string(status.st_size) + " bytes";
    return read;
  }
  std::string text;
  // The spare byte lets a file of the stated size end without growing the buffer: with 10 bytes,
  // reading fills 10 of 11 and the next read returns 0.
  text.resize(static_cast<size_t>(status.st_size) + 1);
  size_t have = 0;
  for (;;) {
    if (have == text.size()) {
      // It grew while being read: read on up to the limit and one byte past it.
      if (text.size() > limit) break;
      // Stopping at limit + 1 bounds the memory, and filling that last byte is proof enough that
      // the file is too large.
      text.resize(std::min(limit + 1, text.size() * 2));
    }
    const ssize_t n = ::read(in.fd, text.data() + have, text.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      read.problem = "cannot read it: " + ErrnoText(errno);
      return read;
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
  }
  if (have > limit) {
    read.problem = tooLarge;
    return read;
  }
  // Cuts the unused tail, which would otherwise follow the text as zero bytes.
  text.resize(have);
  read.text = std::move(text);
  return read;
}

}  // namespace engine
