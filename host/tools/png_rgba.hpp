#pragma once
// Decodes a PNG file into 8-bit RGBA pixels, whatever its colour type.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace gavelry::pack {

struct RgbaImage {
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, row by row
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// Throws PackError when the file cannot be read or is not a valid PNG.
RgbaImage decode_png_rgba(const std::filesystem::path& file);

}  // namespace gavelry::pack
