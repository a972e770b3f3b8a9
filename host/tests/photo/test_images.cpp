/*
 * Makes image files for the photo tests and takes the results apart again. The drawing helpers
 * chain libvips operations, handing each result to take(), which turns it into an owning Image or
 * throws with libvips' error text. encode() and convert() turn images or files into bytes, and
 * decode() goes the other way, to pixels held in memory. The remaining code works on raw PNG and
 * JPEG bytes: one marker walk serves both the marker names and the JPEG size change, and one chunk
 * writer builds the PNG. The helpers that may be the first to need libvips call started() before
 * anything else.
 */
#include "test_images.hpp"

#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "photo/photo.hpp"

namespace gavelry::photo::test {
namespace {

// The error buffer is copied and emptied in one call, so a later failure does not repeat this
// message. The copy belongs to the caller and is freed before the throw, once the text is in the
// std::string.
[[noreturn]] void vips_failed(const std::string& what) {
  char* text = vips_error_buffer_copy();
  std::string message = what + ": " + (text ? text : "");
  g_free(text);
  throw std::runtime_error(message);
}

// Takes over the reference that a libvips operation left in its output pointer. Call it straight
// after the operation: the callers reuse one pointer for step after step, and the next step
// overwrites it.
Image take(VipsImage* image, int status, const char* what) {
  if (status != 0 || image == nullptr) vips_failed(what);
  return Image(image);
}

struct Marker {
  std::uint8_t code;
  std::size_t offset;  // of the 0xFF just before its code
};

// The markers up to and including the start of scan.
std::vector<Marker> markers_of(const Bytes& jpeg) {
  // Every JPEG begins with the two bytes FF D8. They carry no length, so the walk starts behind
  // them and does not list them.
  if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) throw std::runtime_error("not a JPEG");
  std::vector<Marker> markers;
  std::size_t at = 2;
  // A marker and its length field take four bytes. If fewer remain and no start of scan was met,
  // the markers found so far are returned.
  while (at + 4 <= jpeg.size()) {
    if (jpeg[at] != 0xFF) throw std::runtime_error("JPEG marker expected at " + std::to_string(at));
    std::size_t code_at = at + 1;
    while (code_at < jpeg.size() && jpeg[code_at] == 0xFF) ++code_at;  // fill bytes
    const std::uint8_t code = jpeg[code_at];
    markers.push_back({code, code_at - 1});
    // Compressed data follows the start of scan, without lengths to step over, so the walk has to
    // end here.
    if (code == 0xDA) break;
    // The length is big-endian and counts its own two bytes but not the marker. With FF E0 00 10
    // at offset 2, code_at is 3 and length 16, so the next marker is expected at 3 + 1 + 16 = 20.
    const std::size_t length = (std::size_t{jpeg[code_at + 1]} << 8) | jpeg[code_at + 2];
    at = code_at + 1 + length;
  }
  return markers;
}

// Appends the value with its highest byte first, the order PNG uses: 258 becomes 00 00 01 02.
void put_be32(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Appends length, type, data and checksum. The array parameter accepts a four-letter literal with
// its closing zero, which is not written. Empty data is fine and gives a chunk of 12 bytes.
void put_chunk(Bytes& out, const char (&type)[5], const Bytes& data) {
  put_be32(out, static_cast<std::uint32_t>(data.size()));
  // Taken after the length is written, because a PNG checksum covers the type and the data but not
  // the length.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put_be32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

}  // namespace

void started() {
  if (auto result = photo::start(); !result) throw std::runtime_error(result.error().message);
}

// The number of colour values sets the number of bands. A black image becomes the colour through 0
// * 1 + colour in each band.
Image solid(int width, int height, std::vector<double> colour) {
  started();
  VipsImage* out = nullptr;
  int status = vips_black(&out, width, height, "bands", static_cast<int>(colour.size()), nullptr);
  Image base = take(out, status, "black");
  std::vector<double> ones(colour.size(), 1.0);
  status = vips_linear(base.get(), &out, ones.data(), colour.data(), static_cast<int>(colour.size()), nullptr);
  Image coloured = take(out, status, "linear");
  // vips_linear gives floating point pixels, so they are brought back to 8 bits. The copy below
  // then only relabels them, without changing values.
  status = vips_cast_uchar(coloured.get(), &out, nullptr);
  Image cast = take(out, status, "cast");
  // One band is grey and two are grey with alpha; three or more are labelled as colour.
  const VipsInterpretation type = colour.size() <= 2 ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_sRGB;
  status = vips_copy(cast.get(), &out, "interpretation", type, nullptr);
  return take(out, status, "copy");
}

Image painted(Image image, int left, int top, int width, int height, std::vector<double> colour) {
  // Drawing changes pixels in place, so it needs an image of its own in memory. The image passed
  // in is not painted on; its reference is released on return.
  Image memory(vips_image_copy_memory(image.get()));
  if (!memory) vips_failed("copy_memory");
  if (vips_draw_rect(memory.get(), colour.data(), static_cast<int>(colour.size()), left, top, width, height, "fill",
                     TRUE, nullptr) != 0) {
    vips_failed("draw_rect");
  }
  return memory;
}

Image detailed(int width, int height) {
  started();
  VipsImage* out = nullptr;
  // Each pixel of vips_xyz holds its own coordinates, x in band 0 and y in band 1. Scaled, they
  // become the gradients: red grows to the right, green downwards and blue along the diagonal. At
  // width 100, red runs from 0 to 99 * 2.55 = 252.45.
  int status = vips_xyz(&out, width, height, nullptr);
  Image xy = take(out, status, "xyz");
  status = vips_extract_band(xy.get(), &out, 0, nullptr);
  Image x = take(out, status, "x");
  status = vips_extract_band(xy.get(), &out, 1, nullptr);
  Image y = take(out, status, "y");
  status = vips_linear1(x.get(), &out, 255.0 / width, 0.0, nullptr);
  Image red = take(out, status, "red");
  status = vips_linear1(y.get(), &out, 255.0 / height, 0.0, nullptr);
  Image green = take(out, status, "green");
  status = vips_add(x.get(), y.get(), &out, nullptr);
  Image sum = take(out, status, "sum");
  status = vips_linear1(sum.get(), &out, 255.0 / (width + height), 0.0, nullptr);
  Image blue = take(out, status, "blue");
  VipsImage* bands[] = {red.get(), green.get(), blue.get()};
  status = vips_bandjoin(bands, &out, 3, nullptr);
  Image rgb = take(out, status, "bandjoin");
  // The noise has a single band, which vips_add applies to all three colours alike. Sums below 0
  // or above 255 are clipped by the cast that follows.
  status = vips_gaussnoise(&out, width, height, "sigma", 24.0, "mean", 0.0, nullptr);
  Image noise = take(out, status, "gaussnoise");
  status = vips_add(rgb.get(), noise.get(), &out, nullptr);
  Image noisy = take(out, status, "add");
  status = vips_cast_uchar(noisy.get(), &out, nullptr);
  Image cast = take(out, status, "cast");
  status = vips_copy(cast.get(), &out, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr);
  // The intermediate images can be released here, because a libvips image keeps references to the
  // images it is computed from.
  return take(out, status, "copy");
}

Image as_16_bit(Image image) {
  VipsImage* out = nullptr;
  // 257 is 65535 / 255, so the full 8-bit range maps onto the full 16-bit range: 0 stays 0 and 255
  // becomes 65535.
  int status = vips_linear1(image.get(), &out, 257.0, 0.0, nullptr);
  Image scaled = take(out, status, "linear");
  status = vips_cast_ushort(scaled.get(), &out, nullptr);
  Image cast = take(out, status, "cast");
  const VipsInterpretation type = image->Bands <= 2 ? VIPS_INTERPRETATION_GREY16 : VIPS_INTERPRETATION_RGB16;
  status = vips_copy(cast.get(), &out, "interpretation", type, nullptr);
  return take(out, status, "copy");
}

Bytes encode(VipsImage* image, const std::string& suffix) {
  void* buffer = nullptr;
  size_t length = 0;
  if (vips_image_write_to_buffer(image, suffix.c_str(), &buffer, &length, nullptr) != 0) {
    vips_failed("write " + suffix);
  }
  // libvips allocates the buffer and leaves it to the caller, so the bytes are copied out before
  // it is freed.
  Bytes bytes(static_cast<std::uint8_t*>(buffer), static_cast<std::uint8_t*>(buffer) + length);
  g_free(buffer);
  return bytes;
}

Bytes convert(const Bytes& input, const std::string& input_suffix, const std::string& args,
              const std::string& output_suffix) {
  // mkdtemp writes the real name over the X's, so this must be a writable array and not a pointer
  // to a literal.
  char folder[] = "/tmp/gavelry-photo-XXXXXX";
  if (mkdtemp(folder) == nullptr) throw std::runtime_error("mkdtemp failed");
  const std::string in = std::string(folder) + "/in" + input_suffix;
  const std::string out = std::string(folder) + "/out" + output_suffix;
  // The temporary stream closes at the end of this statement, so the input is fully on disk before
  // the command reads it.
  std::ofstream(in, std::ios::binary)
      .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
  const std::string command = "convert '" + in + "' " + args + " '" + out + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream file(out, std::ios::binary);
  Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Files first, since rmdir removes only an empty folder. The status is checked after the
  // clean-up, so a failed conversion also has its files removed.
  std::remove(in.c_str());
  std::remove(out.c_str());
  rmdir(folder);
  // An output file that was never created reads as empty, so this catches that case too.
  if (status != 0 || bytes.empty()) throw std::runtime_error("failed: " + command);
  return bytes;
}

bool Decoded::has_field(const std::string& name) const {
  for (const auto& field : fields) {
    if (field == name) return true;
  }
  return false;
}

Rgb Decoded::pixel(int x, int y) const {
  if (image->BandFmt != VIPS_FORMAT_UCHAR) throw std::runtime_error("pixel() reads 8-bit images only");
  // The address macro needs pixels in memory, which decode() provides. Coordinates must lie inside
  // the image.
  const auto* p = static_cast<const std::uint8_t*>(VIPS_IMAGE_ADDR(image.get(), x, y));
  if (image->Bands < 3) return {p[0], p[0], p[0]};
  return {p[0], p[1], p[2]};
}

Decoded decode(const Bytes& bytes) {
  started();
  Image loaded(vips_image_new_from_buffer(bytes.data(), bytes.size(), "", nullptr));
  if (!loaded) vips_failed("load");
  Decoded decoded;
  // The string stays the image's property; assigning it to decoded.loader makes a copy. If the
  // field is absent, loader stays empty.
  const char* loader = nullptr;
  if (vips_image_get_string(loaded.get(), "vips-loader", &loader) == 0) decoded.loader = loader;
  gchar** names = vips_image_get_fields(loaded.get());
  for (gchar** name = names; *name != nullptr; ++name) decoded.fields.emplace_back(*name);
  g_strfreev(names);
  // libvips decodes lazily and reads from the caller's bytes while doing so. Copying to memory
  // decodes all pixels now, so the result no longer depends on those bytes.
  decoded.image.reset(vips_image_copy_memory(loaded.get()));
  if (!decoded.image) vips_failed("decode");
  return decoded;
}

std::vector<std::string> jpeg_markers(const Bytes& jpeg) {
  std::vector<std::string> names;
  for (const Marker& marker : markers_of(jpeg)) {
    const int code = marker.code;
    // APP0 to APP15 are E0 to EF, so E1 gives "APP1". Frame headers lie in C0 to CF, except C4, C8
    // and CC, which are other markers: C4 is named below, the other two come out as hex.
    if (code >= 0xE0 && code <= 0xEF) {
      names.push_back("APP" + std::to_string(code - 0xE0));
    } else if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC) {
      names.push_back("SOF" + std::to_string(code - 0xC0));
    } else {
      switch (code) {
        case 0xC4:
          names.emplace_back("DHT");
          break;
        case 0xDA:
          names.emplace_back("SOS");
          break;
        case 0xDB:
          names.emplace_back("DQT");
          break;
        case 0xDD:
          names.emplace_back("DRI");
          break;
        case 0xFE:
          names.emplace_back("COM");
          break;
        default: {
          char hex[8];
          std::snprintf(hex, sizeof hex, "0x%02X", code);
          names.emplace_back(hex);
        }
      }
    }
  }
  return names;
}

Bytes png_bomb(std::uint32_t width, std::uint32_t height) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  put_be32(header, width);
  put_be32(header, height);
  header.insert(header.end(), {1, 0, 0, 0, 0});  // 1-bit grey, deflate, no filter, no interlace
  put_chunk(png, "IHDR", header);

  // Each row is its filter byte and (width + 7) / 8 zero bytes, deflated as
  // a stream so that the raw rows never sit in memory whole.
  z_stream stream{};
  if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) throw std::runtime_error("deflateInit failed");
  // Ten pixels need (10 + 7) / 8 = 2 bytes, plus the filter byte. The same zero row is fed again
  // for each line of the image.
  Bytes row(1 + (width + 7) / 8, 0);
  Bytes compressed;
  std::vector<std::uint8_t> chunk(1 << 16);
  // Runs height + 1 times: the extra pass has no input and makes deflate finish the stream.
  for (std::uint32_t y = 0; y <= height; ++y) {
    const bool last = y == height;
    stream.next_in = last ? nullptr : row.data();
    stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
    do {
      stream.next_out = chunk.data();
      stream.avail_out = static_cast<uInt>(chunk.size());
      deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
      compressed.insert(compressed.end(), chunk.data(), chunk.data() + (chunk.size() - stream.avail_out));
    } while (stream.avail_out == 0);
  }
  deflateEnd(&stream);
  put_chunk(png, "IDAT", compressed);
  put_chunk(png, "IEND", {});
  return png;
}

// Only the header changes. The compressed pixels still have the old size, so the two disagree
// unless the same size is given.
Bytes with_png_size(Bytes png, std::uint32_t width, std::uint32_t height) {
  // Signature (8), IHDR's length and type (8), then width and height.
  if (png.size() < 33 || std::string(png.begin() + 12, png.begin() + 16) != "IHDR") {
    throw std::runtime_error("not a PNG");
  }
  Bytes size;
  put_be32(size, width);
  put_be32(size, height);
  std::copy(size.begin(), size.end(), png.begin() + 16);
  Bytes crc;
  // The checksum covers bytes 12 to 28, the type (4) and the header data (13), and is stored at 29
  // to 32. That is why at least 33 bytes are required above.
  put_be32(crc, static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17)));
  std::copy(crc.begin(), crc.end(), png.begin() + 29);
  return png;
}

Bytes with_jpeg_size(Bytes jpeg, std::uint16_t width, std::uint16_t height) {
  for (const Marker& marker : markers_of(jpeg)) {
    // Baseline, extended sequential and progressive frames share this layout. Height comes before
    // width, each high byte first: 300 is 01 2C. JPEG has no checksum to renew.
    if (marker.code == 0xC0 || marker.code == 0xC1 || marker.code == 0xC2) {
      // FF Cn, length (2), precision (1), height (2), width (2)
      jpeg[marker.offset + 5] = static_cast<std::uint8_t>(height >> 8);
      jpeg[marker.offset + 6] = static_cast<std::uint8_t>(height);
      jpeg[marker.offset + 7] = static_cast<std::uint8_t>(width >> 8);
      jpeg[marker.offset + 8] = static_cast<std::uint8_t>(width);
      return jpeg;
    }
  }
  throw std::runtime_error("no frame header in the JPEG");
}

}  // namespace gavelry::photo::test

// LeakSanitizer's hook, read in the sanitized build: x265, the HEVC encoder
// that makes the tests' HEIC files (process() only decodes), keeps a few
// allocations of its own until exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libx265.so\n"; }
