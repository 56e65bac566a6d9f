/*
 * Converts between textures and PNG files through the stb libraries, which are compiled into this
 * translation unit by the two IMPLEMENTATION macros. Both directions use four bytes per pixel and
 * reverse the row order, and failures come back as text in `error`.
 */
#include "engine/platform/png_file.h"

#include <cstring>
#include <vector>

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
  // The last row of the texture is the top of the picture.
  stbi_flip_vertically_on_write(1);
  // Rows are tightly packed, so the stride is width * 4 bytes.
  int ok = stbi_write_png(file.string().c_str(), width, height, 4, image.Bytes().data(), width * 4);
  if (!ok) {
    error = file.string() + ": cannot write the PNG";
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
