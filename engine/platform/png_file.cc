#include "engine/platform/png_file.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace engine::platform {

bool WritePng(const std::filesystem::path& file, const Texture& image, std::string& error) {
  const int width = image.Width();
  const int height = image.Height();
  if (width <= 0 || height <= 0) {
    error = file.string() + ": an image without pixels cannot be written";
    return false;
  }
  // The last row of the texture is the top of the picture. The PNG is made in memory and written here, where
  // every write and the close are checked: stb's own file writer ignores a full disk and leaves a truncated or
  // empty file behind as if it had succeeded.
  stbi_flip_vertically_on_write(1);
  std::vector<unsigned char> png;
  auto append = [](void* context, void* data, int size) {
    auto* bytes = static_cast<unsigned char*>(data);
    static_cast<std::vector<unsigned char>*>(context)->insert(
        static_cast<std::vector<unsigned char>*>(context)->end(), bytes, bytes + size);
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 4, image.Bytes().data(), width * 4)) {
    error = file.string() + ": cannot make the PNG";
    return false;
  }
  // O_NONBLOCK: a FIFO with no reader is refused at once instead of waiting for one.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    error = file.string() + ": cannot write the PNG (" + std::strerror(errno) + ")";
    return false;
  }
  size_t written = 0;
  while (written < png.size()) {
    const ssize_t n = ::write(fd, png.data() + written, png.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  const int writeErrno = written == png.size() ? 0 : (errno != 0 ? errno : ENOSPC);
  struct stat status {};
  const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  const bool closed = ::close(fd) == 0;
  if (writeErrno != 0 || !closed) {
    error = file.string() + ": cannot write the PNG (" + std::strerror(writeErrno != 0 ? writeErrno : errno) +
            ")";
    // A partial picture is not left behind as if it were one (a device such as /dev/full is no picture).
    if (regular) {
      ::unlink(file.c_str());
      error += "; the partial file is removed";
    }
    return false;
  }
  return true;
}

std::optional<Texture> ReadPng(const std::filesystem::path& file, std::string& error) {
  int width = 0;
  int height = 0;
  int channels = 0;
  // The final 4 makes stb expand grey or RGB files to RGBA, so the copy below can count on four
  // bytes per pixel.
  unsigned char* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
  if (!pixels) {
    error = file.string() + ": cannot read the PNG (" + stbi_failure_reason() + ")";
    return std::nullopt;
  }
  Texture texture(width, height, TextureFormat::RGBA32, /*mipChain=*/false);
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  std::span<uint8_t> to = texture.MutableBytes();
  // In an image three rows high, file row 0 goes to texture row 2, row 1 stays, and row 2 goes to
  // row 0.
  for (int row = 0; row < height; ++row) {
    std::memcpy(&to[rowBytes * static_cast<size_t>(height - 1 - row)],
                pixels + rowBytes * static_cast<size_t>(row), rowBytes);
  }
  stbi_image_free(pixels);
  return texture;
}

}  // namespace engine::platform
