#pragma once
// Real image files for the photo tests, made with libvips, zlib and
// ImageMagick's convert, and the means to look inside what comes out.
// Helpers throw std::runtime_error when a tool fails: GoogleTest reports it
// as the failing test's error.

#include <vips/vips.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gavelry::photo::test {

using Bytes = std::vector<std::uint8_t>;
using Rgb = std::array<int, 3>;

struct Unref {
  void operator()(VipsImage* image) const { g_object_unref(image); }
};
using Image = std::unique_ptr<VipsImage, Unref>;

// photo::start(), which also starts libvips for the helpers below.
void started();

// An 8-bit image of one colour, as many bands as the colour has values.
Image solid(int width, int height, std::vector<double> colour);
// The image with a filled rectangle painted on it.
Image painted(Image image, int left, int top, int width, int height, std::vector<double> colour);
// A photo-like 8-bit sRGB image: gradients under noise, so that it does not
// compress to nothing and a cut file loses real data.
Image detailed(int width, int height);
// The same pixels as another interpretation or format (e.g. 16-bit RGB).
Image as_16_bit(Image image);

// The image written by libvips, the format and options given as a suffix
// (".jpg[Q=90]", ".png", ".webp[lossless]", ".heic").
Bytes encode(VipsImage* image, const std::string& suffix);
// `convert <in> ARGS <out>` with ImageMagick, through files in a temporary folder.
Bytes convert(const Bytes& input, const std::string& input_suffix, const std::string& args,
              const std::string& output_suffix);

struct Decoded {
  Image image;  // in memory
  std::string loader;
  std::vector<std::string> fields;  // every metadata field libvips reads
  int width() const { return image->Xsize; }
  int height() const { return image->Ysize; }
  int bands() const { return image->Bands; }
  bool has_field(const std::string& name) const;
  Rgb pixel(int x, int y) const;  // the first three bands (or the one, thrice)
};
Decoded decode(const Bytes& bytes);

// The names of the JPEG's markers before its scan data, e.g. "APP0", "DQT",
// "SOF0", "COM", "APP1".
std::vector<std::string> jpeg_markers(const Bytes& jpeg);

// A valid PNG of width x height black pixels (1-bit grey): small on disk,
// huge when decoded.
Bytes png_bomb(std::uint32_t width, std::uint32_t height);
// The PNG with the size in its header changed (and its checksum made good).
Bytes with_png_size(Bytes png, std::uint32_t width, std::uint32_t height);
// The JPEG with the size in its frame header changed.
Bytes with_jpeg_size(Bytes jpeg, std::uint16_t width, std::uint16_t height);

}  // namespace gavelry::photo::test
