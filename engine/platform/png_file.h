// PNG files for screenshots, recordings and golden images, through stb_image_write and stb_image. Textures
// keep their rows bottom first and PNG files top first: both functions turn the rows over, so a texture
// written and read back is the same texture.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/texture.h"

namespace engine::platform {

// Writes the texture's pixels as an RGBA PNG; false with `error` set when the file cannot be written.
bool WritePng(const std::filesystem::path& file, const Texture& image, std::string& error);
// The PNG as an RGBA texture without a mip chain; nullopt with `error` set when it cannot be read.
std::optional<Texture> ReadPng(const std::filesystem::path& file, std::string& error);

}  // namespace engine::platform
