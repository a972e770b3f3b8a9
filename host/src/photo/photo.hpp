#pragma once
// A lot's photos: an upload in, two upright sRGB JPEGs out (a display copy and
// a thumbnail), with every metadata item (EXIF, GPS, XMP, IPTC, comments,
// profiles) stripped. libvips does the work; the format is sniffed from the
// bytes, never taken from the declared content type.
//
// process() is safe to call from several threads at once. Each call runs its
// libvips pipeline on the calling thread alone (start() sets libvips'
// concurrency to 1: the server parallelises across uploads) and keeps no
// operation cache, so memory is bounded by the uploads in flight: the upload
// itself, a display copy in memory (at most 2048 x 2048 x 3 bytes) and
// libvips' decode buffers.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/result.hpp"

namespace gavelry::photo {

inline constexpr std::size_t kMaxUploadBytes = std::size_t{40} << 20;  // 40 MiB
// Read from the header and refused before any pixel is decoded, so a small
// file that declares a huge image (a decompression bomb) costs next to nothing.
inline constexpr std::int64_t kMaxPixels = 100'000'000;
inline constexpr int kDisplayEdge = 2048;  // long edge of the display copy
inline constexpr int kThumbEdge = 480;     // long edge of the thumbnail
inline constexpr int kJpegQuality = 85;

struct Processed {
  std::vector<std::uint8_t> display;  // JPEG, long edge <= kDisplayEdge (never enlarged)
  std::vector<std::uint8_t> thumb;    // JPEG, long edge <= kThumbEdge (never enlarged)
  int width = 0, height = 0;          // of the display copy
  int thumb_width = 0, thumb_height = 0;
};

// Starts libvips and sets it up for untrusted uploads: only the JPEG, PNG,
// WebP and HEIF loaders stay enabled in this process, the operation cache is
// off, one thread per pipeline, and libvips' own warnings are kept off
// stderr (failures come back as Results). Runs once per process, whichever
// thread gets there first (process() calls it, so a program that never takes
// a photo never pays for it); calling it again does nothing. System if
// libvips cannot start.
Result<void> start();

// SHA-256 of the bytes as 64 lower-case hex digits.
std::string content_hash(std::span<const std::uint8_t> bytes);

// The display copy and the thumbnail of an uploaded photo: turned upright by
// its EXIF orientation, converted to sRGB (through its embedded ICC profile,
// or libvips' CMYK profile for a CMYK JPEG without one), any transparency
// laid on white, shrunk (never enlarged) and saved as JPEG at kJpegQuality.
// The thumbnail is made from the display copy, not by decoding again.
// Fails with
//  - Unsupported: empty, or not a JPEG, PNG, WebP or HEIF/HEIC image (by content);
//  - InvalidArgument: more than kMaxUploadBytes; more than kMaxPixels, naming
//    the image's size; or damaged or truncated (a truncated JPEG is refused,
//    not padded with grey);
//  - System: libvips could not start or encode (out of memory).
// Calls start() itself if nothing has.
Result<Processed> process(std::span<const std::uint8_t> bytes);

}  // namespace gavelry::photo
