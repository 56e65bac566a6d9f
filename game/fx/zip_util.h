// Archive helpers kept for the library's interface. None of them touches a file: the game packs nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace game {

class ZipUtil {
 public:
  ZipUtil() = default;
  static void Unzip(const std::string& /*zipFilePath*/, const std::string& /*location*/) {}
  static void Zip(const std::string& /*zipFileName*/, const std::vector<std::string>& /*files*/) {}
  // Always no array.
  static std::optional<std::vector<std::string>> ZipDirectoryContents(const std::string& /*zipFileName*/,
                                                                      const std::string& /*directoryPath*/) {
    return std::nullopt;
  }
};

}  // namespace game
