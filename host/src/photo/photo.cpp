#include "photo/photo.hpp"

#include <openssl/sha.h>
#include <vips/vips.h>

#include <array>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>

namespace gavelry::photo {
namespace {

constexpr std::string_view kNotAnImage = "The file is not a JPEG, PNG, WebP or HEIC image.";
constexpr std::string_view kDamaged = "The image is damaged or incomplete.";

// The loaders an upload may reach, by the class names
// vips_foreign_find_load_buffer answers with. HEIF covers HEIC (and AVIF,
// which is HEIF too).
constexpr std::array<std::string_view, 4> kLoaders = {"VipsForeignLoadJpegBuffer", "VipsForeignLoadPngBuffer",
                                                      "VipsForeignLoadWebpBuffer", "VipsForeignLoadHeifBuffer"};
// The same loaders' families, the only ones start() leaves unblocked.
constexpr std::array<const char*, 4> kLoaderFamilies = {"VipsForeignLoadJpeg", "VipsForeignLoadPng",
                                                        "VipsForeignLoadWebp", "VipsForeignLoadHeif"};

struct Unref {
  void operator()(VipsImage* image) const { g_object_unref(image); }
};
using Image = std::unique_ptr<VipsImage, Unref>;

// libvips' error text is one buffer shared by every thread; taking it also
// empties it, so it never fills up with old failures.
std::string take_vips_error() {
  char* text = vips_error_buffer_copy();
  std::string message = text ? text : "";
  g_free(text);
  if (auto end = message.find('\n'); end != std::string::npos) message.resize(end);
  return message;
}

void drop_vips_error() {
  char* text = vips_error_buffer_copy();
  g_free(text);
}

void ignore_log(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

Result<void> start_once() {
  if (VIPS_INIT("gavelry") != 0) {
    return fail(ErrorKind::System, "libvips could not start: " + take_vips_error());
  }
  // Every result is used once: a cache would only hold memory.
  vips_cache_set_max(0);
  // The server runs one upload per worker thread; more threads per pipeline
  // only contend with the other uploads for the same cores.
  vips_concurrency_set(1);
  // Uploads are untrusted: whatever the sniffing below makes of them, no
  // loader outside the four formats may decode them.
  vips_block_untrusted_set(TRUE);
  vips_operation_block_set("VipsForeignLoad", TRUE);
  for (const char* family : kLoaderFamilies) vips_operation_block_set(family, FALSE);
  // A failure comes back as a Result; libvips' warnings would only add
  // stray lines to the program's log.
  g_log_set_handler("VIPS", static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE), ignore_log,
                    nullptr);
  return {};
}

bool allowed_loader(const char* name) {
  if (name == nullptr) return false;
  for (std::string_view loader : kLoaders) {
    if (loader == name) return true;
  }
  return false;
}

std::string megapixels(std::int64_t pixels) {
  // One decimal place, rounded up: a refused size never reads as the limit.
  const std::int64_t tenths = (pixels + 99'999) / 100'000;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

Result<std::vector<std::uint8_t>> save_jpeg(VipsImage* image) {
  void* buffer = nullptr;
  size_t length = 0;
  // strip drops every metadata item, the ICC profile included: the pixels
  // are sRGB, which is what a browser assumes of a JPEG without one.
  if (vips_jpegsave_buffer(image, &buffer, &length, "Q", kJpegQuality, "strip", TRUE, nullptr) != 0) {
    return fail(ErrorKind::System, "The photo could not be saved as JPEG: " + take_vips_error());
  }
  std::vector<std::uint8_t> bytes(static_cast<const std::uint8_t*>(buffer),
                                  static_cast<const std::uint8_t*>(buffer) + length);
  g_free(buffer);
  return bytes;
}

// 8-bit sRGB, three bands, transparency laid on white.
Result<Image> to_opaque_srgb(Image image) {
  VipsImage* out = nullptr;
  if (image->Type != VIPS_INTERPRETATION_sRGB || image->BandFmt != VIPS_FORMAT_UCHAR) {
    if (vips_colourspace(image.get(), &out, VIPS_INTERPRETATION_sRGB, nullptr) != 0) {
      drop_vips_error();
      return fail(ErrorKind::InvalidArgument, std::string(kDamaged));
    }
    image.reset(out);
  }
  if (vips_image_hasalpha(image.get())) {
    double white[] = {255.0, 255.0, 255.0};
    VipsArrayDouble* background = vips_array_double_new(white, 3);
    int status = vips_flatten(image.get(), &out, "background", background, nullptr);
    vips_area_unref(VIPS_AREA(background));
    if (status != 0) return fail(ErrorKind::System, "The photo could not be flattened: " + take_vips_error());
    image.reset(out);
  }
  if (image->Bands > 3) {
    if (vips_extract_band(image.get(), &out, 0, "n", 3, nullptr) != 0) {
      return fail(ErrorKind::System, "The photo's bands could not be taken: " + take_vips_error());
    }
    image.reset(out);
  }
  if (image->BandFmt != VIPS_FORMAT_UCHAR) {
    if (vips_cast_uchar(image.get(), &out, nullptr) != 0) {
      return fail(ErrorKind::System, "The photo could not be cast: " + take_vips_error());
    }
    image.reset(out);
  }
  return image;
}

}  // namespace

Result<void> start() {
  static std::once_flag once;
  static Result<void> started;
  std::call_once(once, [] { started = start_once(); });
  return started;
}

std::string content_hash(std::span<const std::uint8_t> bytes) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(bytes.data(), bytes.size(), digest.data());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(digest.size() * 2);
  for (unsigned char byte : digest) {
    hex.push_back(kHex[byte >> 4]);
    hex.push_back(kHex[byte & 0x0f]);
  }
  return hex;
}

Result<Processed> process(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return fail(ErrorKind::Unsupported, std::string(kNotAnImage));
  if (bytes.size() > kMaxUploadBytes) {
    return fail(ErrorKind::InvalidArgument,
                "The file is larger than " + std::to_string(kMaxUploadBytes >> 20) + " MiB.");
  }
  if (auto started = start(); !started) return fail(started.error());

  // By content: the declared type is whatever the browser guessed.
  if (!allowed_loader(vips_foreign_find_load_buffer(bytes.data(), bytes.size()))) {
    drop_vips_error();
    return fail(ErrorKind::Unsupported, std::string(kNotAnImage));
  }

  // The header alone: opening an image reads no pixels until they are asked
  // for, so the size is known before anything is decoded.
  Image header(vips_image_new_from_buffer(bytes.data(), bytes.size(), "", "access", VIPS_ACCESS_SEQUENTIAL, "fail_on",
                                          VIPS_FAIL_ON_ERROR, nullptr));
  if (!header) {
    drop_vips_error();
    return fail(ErrorKind::InvalidArgument, std::string(kDamaged));
  }
  const std::int64_t width = vips_image_get_width(header.get());
  const std::int64_t height = vips_image_get_height(header.get());
  if (width * height > kMaxPixels) {
    return fail(ErrorKind::InvalidArgument, "The image is " + std::to_string(width) + " x " + std::to_string(height) +
                                                " pixels (" + megapixels(width * height) + " megapixels); at most " +
                                                std::to_string(kMaxPixels / 1'000'000) + " megapixels are accepted.");
  }
  // An embedded profile (Display P3, Adobe RGB, a press CMYK) is honoured by
  // transforming to sRGB; without one, thumbnail still turns CMYK into sRGB
  // through libvips' CMYK profile, and plain sRGB skips a transform's cost.
  const bool manage_colour = vips_image_get_typeof(header.get(), VIPS_META_ICC_NAME) != 0;
  header.reset();

  // Shrink-on-load (JPEG, WebP and HEIF decode at a fraction of their size
  // when that is still at least the target), then upright by the EXIF
  // orientation. fail_on=error makes a truncated file an error instead of
  // an image padded with grey; libvips 8.14's thumbnail_buffer does not hand
  // its own fail_on to the loader, so it goes in the loader's options.
  VipsImage* shrunk = nullptr;
  void* data = const_cast<std::uint8_t*>(bytes.data());
  int status = manage_colour ? vips_thumbnail_buffer(data, bytes.size(), &shrunk, kDisplayEdge, "height", kDisplayEdge,
                                                     "size", VIPS_SIZE_DOWN, "option_string", "fail_on=error",
                                                     "export_profile", "srgb", nullptr)
                             : vips_thumbnail_buffer(data, bytes.size(), &shrunk, kDisplayEdge, "height", kDisplayEdge,
                                                     "size", VIPS_SIZE_DOWN, "option_string", "fail_on=error", nullptr);
  if (status != 0) {
    drop_vips_error();
    return fail(ErrorKind::InvalidArgument, std::string(kDamaged));
  }
  auto opaque = to_opaque_srgb(Image(shrunk));
  if (!opaque) return fail(opaque.error());

  // Decoding happens here, once: the display copy is kept in memory so that
  // both JPEGs come from it.
  Image display(vips_image_copy_memory(opaque->get()));
  opaque->reset();
  if (!display) {
    drop_vips_error();
    return fail(ErrorKind::InvalidArgument, std::string(kDamaged));
  }
  // Its pixels are sRGB now; a profile left on it would only make the
  // thumbnail transform them again.
  vips_image_remove(display.get(), VIPS_META_ICC_NAME);

  VipsImage* small = nullptr;
  if (vips_thumbnail_image(display.get(), &small, kThumbEdge, "height", kThumbEdge, "size", VIPS_SIZE_DOWN, "no_rotate",
                           TRUE, nullptr) != 0) {
    return fail(ErrorKind::System, "The thumbnail could not be made: " + take_vips_error());
  }
  Image thumb(small);

  Processed processed;
  auto display_jpeg = save_jpeg(display.get());
  if (!display_jpeg) return fail(display_jpeg.error());
  auto thumb_jpeg = save_jpeg(thumb.get());
  if (!thumb_jpeg) return fail(thumb_jpeg.error());
  processed.display = std::move(*display_jpeg);
  processed.thumb = std::move(*thumb_jpeg);
  processed.width = vips_image_get_width(display.get());
  processed.height = vips_image_get_height(display.get());
  processed.thumb_width = vips_image_get_width(thumb.get());
  processed.thumb_height = vips_image_get_height(thumb.get());
  return processed;
}

}  // namespace gavelry::photo
