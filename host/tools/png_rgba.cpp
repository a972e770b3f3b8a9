/*
 * Loads the whole PNG into memory, then has libpng's simplified API read the header and expand the
 * pixels in two steps, turning a failure of either into a PackError.
 */
#include "png_rgba.hpp"

#include <png.h>

#include <fstream>
#include <iterator>

#include "pack.hpp"

namespace gavelry::pack {

RgbaImage decode_png_rgba(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw PackError("cannot read icon " + file.string());
  const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(in), {}};

  // libpng needs the version set and the other fields zeroed before reading begins.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
    throw PackError("icon " + file.string() + " is not a valid PNG: " + image.message);
  }
  // Must precede PNG_IMAGE_SIZE, which depends on the format: 32 x 32 pixels need 4096 bytes.
  image.format = PNG_FORMAT_RGBA;
  RgbaImage out;
  out.width = image.width;
  out.height = image.height;
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    const std::string message = image.message;
    png_image_free(&image);
    throw PackError("icon " + file.string() + " could not be decoded: " + message);
  }
  return out;
}

}  // namespace gavelry::pack
