/*
 * Decides a content type from the body's leading bytes, with the path's extension as the fallback.
 * Sniffing tries the fixed signatures first, then the containers whose kind is named a few bytes
 * in, then the HTML openings, and the first hit ends the search. What stays unrecognised goes to
 * the extension table, which has a default of its own, so a caller of content_type_for gets a type
 * for any input, an empty body included.
 */
#include "serve/content_type.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace gavelry::serve {
namespace {

using Body = std::span<const std::uint8_t>;

// The length check comes first, so a body too short for the magic is a plain mismatch and nothing
// is read past its end. The tar entry, five bytes at offset 257, needs a body of at least 262
// bytes.
bool bytes_at(Body body, std::size_t offset, std::string_view magic) {
  if (body.size() < offset + magic.size()) return false;
  // The cast matters where char is signed: '\xFF' would otherwise compare as -1 against the body's
  // 255 and never match.
  return std::equal(magic.begin(), magic.end(), body.begin() + offset,
                    [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
}

// The magic's length counts, zero bytes included, which is why the table writes it with the sv
// suffix: "II*\0"sv is four bytes long, while a plain literal turned into a string_view would stop
// before the zero.
struct Signature {
  std::size_t offset;
  std::string_view magic;
  std::string_view type;
};

using namespace std::string_view_literals;

// Fixed magic numbers; formats that need more than one check follow in code.
constexpr std::array kSignatures{
    Signature{0, "\xFF\xD8\xFF"sv, "image/jpeg"},
    Signature{0, "\x89PNG\r\n\x1A\n"sv, "image/png"},
    Signature{0, "GIF87a"sv, "image/gif"},
    Signature{0, "GIF89a"sv, "image/gif"},
    Signature{0, "BM"sv, "image/bmp"},
    Signature{0, "II*\0"sv, "image/tiff"},
    Signature{0, "MM\0*"sv, "image/tiff"},
    Signature{0, "\0\0\1\0"sv, "image/vnd.microsoft.icon"},
    Signature{0, "\xFF\x0A"sv, "image/jxl"},
    Signature{0, "8BPS"sv, "image/vnd.adobe.photoshop"},
    Signature{0, "ID3"sv, "audio/mpeg"},
    Signature{0, "OggS"sv, "audio/ogg"},
    Signature{0, "fLaC"sv, "audio/x-flac"},
    Signature{0, "MThd"sv, "audio/midi"},
    Signature{0, "\x1A\x45\xDF\xA3"sv, "video/webm"},
    Signature{0, "FLV\x01"sv, "video/x-flv"},
    Signature{0, "wOFF"sv, "application/font-woff"},
    Signature{0, "wOF2"sv, "application/font-woff"},
    Signature{0, "\0\1\0\0\0"sv, "application/font-sfnt"},
    Signature{0, "OTTO"sv, "application/font-sfnt"},
    Signature{0, "PK\x03\x04"sv, "application/zip"},
    Signature{0, "\x1F\x8B\x08"sv, "application/gzip"},
    Signature{0, "BZh"sv, "application/x-bzip2"},
    Signature{0, "7z\xBC\xAF\x27\x1C"sv, "application/x-7z-compressed"},
    Signature{0, "\xFD" "7zXZ\0"sv, "application/x-xz"},
    Signature{0, "Rar!\x1A\x07"sv, "application/vnd.rar"},
    Signature{0, "\x28\xB5\x2F\xFD"sv, "application/zstd"},
    Signature{257, "ustar"sv, "application/x-tar"},
    Signature{0, "%PDF"sv, "application/pdf"},
    Signature{0, "{\\rtf"sv, "application/rtf"},
    Signature{0, "%!PS"sv, "application/postscript"},
    Signature{0, "SQLite format 3\0"sv, "application/vnd.sqlite3"},
    Signature{0, "\0asm"sv, "application/wasm"},
    Signature{0, "\x7F" "ELF"sv, "application/x-executable"},
    Signature{0, "MZ"sv, "application/vnd.microsoft.portable-executable"},
    Signature{0, "\xCA\xFE\xBA\xBE"sv, "application/java"},
    Signature{0, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv, "application/x-ole-storage"},
};

// The HTML openings that browsers sniff, each followed by ">" or a space.
constexpr std::array<std::string_view, 17> kHtmlOpenings{
    "<!DOCTYPE HTML", "<HTML", "<HEAD", "<SCRIPT", "<IFRAME", "<H1",   "<DIV", "<FONT", "<TABLE",
    "<A",             "<STYLE", "<TITLE", "<B",    "<BODY",   "<BR", "<P",   "<!--"};

// Leading blanks are skipped, then the openings are compared with the body's bytes raised to upper
// case. The openings themselves must therefore be written in upper case, or they could not match.
bool is_html(Body body) {
  std::size_t i = 0;
  while (i < body.size() && (body[i] == '\t' || body[i] == '\n' || body[i] == '\f' ||
                             body[i] == '\r' || body[i] == ' ')) {
    ++i;
  }
  const Body rest = body.subspan(i);
  for (std::string_view opening : kHtmlOpenings) {
    // An opening needs one more byte after it, so a body that ends right at "<P" is no match, and
    // rest[opening.size()] below stays in range.
    if (rest.size() <= opening.size()) continue;
    const bool same = std::equal(opening.begin(), opening.end(), rest.begin(), [](char o, std::uint8_t b) {
      return std::toupper(static_cast<unsigned char>(b)) == static_cast<unsigned char>(o);
    });
    // The byte after the opening tells a tag from a longer one: in "<body>" the entry "<B" is
    // followed by "o" and fails, and the loop goes on to "<BODY", which is followed by ">".
    const std::uint8_t next = rest[opening.size()];
    if (same && (next == '>' || next == ' ')) return true;
  }
  return false;
}

// RIFF containers and ISO base media files name their kind after the magic.
std::optional<std::string_view> sniff_container(Body body) {
  // In a RIFF file four bytes of length follow the magic, so the kind stands at offset 8. A kind
  // not listed here falls through to the checks below.
  if (bytes_at(body, 0, "RIFF")) {
    if (bytes_at(body, 8, "WEBP")) return "image/webp";
    if (bytes_at(body, 8, "WAVE")) return "audio/x-wav";
    if (bytes_at(body, 8, "AVI ")) return "video/x-msvideo";
  }
  // An ISO media file opens with a four-byte box size, then "ftyp", then a four-byte brand at
  // offset 8. Twelve bytes are required so that a body cut off inside the brand isn't reported as
  // MP4, the answer for brands not listed, such as "isom".
  if (bytes_at(body, 4, "ftyp") && body.size() >= 12) {
    if (bytes_at(body, 8, "avif") || bytes_at(body, 8, "avis")) return "image/avif";
    if (bytes_at(body, 8, "heic") || bytes_at(body, 8, "heix") || bytes_at(body, 8, "mif1")) return "image/heif";
    if (bytes_at(body, 8, "qt  ")) return "video/quicktime";
    if (bytes_at(body, 8, "M4A ")) return "audio/m4a";
    if (bytes_at(body, 8, "M4V ")) return "video/x-m4v";
    return "video/mp4";
  }
  // MPEG audio frames without an ID3 tag: frame sync plus a valid layer.
  if (body.size() >= 2 && body[0] == 0xFF && (body[1] & 0xE0) == 0xE0 && (body[1] & 0x06) != 0) {
    // For example, 0xFF 0xFB passes, as 0xFB & 0x06 is 0x02, while 0xFF 0xF1 has both layer bits
    // clear and is not taken for MPEG audio.
    return "audio/mpeg";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> sniff_content_type(Body body) {
  for (const Signature& signature : kSignatures) {
    if (bytes_at(body, signature.offset, signature.magic)) return signature.type;
  }
  if (auto container = sniff_container(body)) return container;
  if (is_html(body)) return "text/html";
  return std::nullopt;
}

// Without a dot the whole path is compared, so a path of just "css" gives "text/css". A dot in a
// directory counts too: "a.b/c" yields "b/c", which no row lists.
std::string_view content_type_for_extension(std::string_view path) {
  const auto dot = path.rfind('.');
  const std::string_view ext = dot == std::string_view::npos ? path : path.substr(dot + 1);
  struct Row {
    std::string_view ext, type;
  };
  static constexpr Row kTable[] = {
      {"bin", "application/octet-stream"}, {"css", "text/css"},          {"less", "text/css"},
      {"sass", "text/css"},                {"styl", "text/css"},         {"csv", "text/csv"},
      {"html", "text/html"},               {"ico", "image/vnd.microsoft.icon"},
      {"js", "text/javascript"},           {"mjs", "text/javascript"},   {"json", "application/json"},
      {"jsonld", "application/ld+json"},   {"mp4", "video/mp4"},         {"rtf", "application/rtf"},
      {"svg", "image/svg+xml"},            {"txt", "text/plain"},
  };
  for (const Row& row : kTable) {
    if (row.ext == ext) return row.type;
  }
  // Application routes such as "/lots" end up here. So does ".png", which has no row: such files
  // depend on their bytes being recognised.
  return "text/html";
}

std::string content_type_for(std::string_view path, Body body) {
  // An SVG may open with "<!-- ", which the HTML check would accept, so its extension decides
  // instead.
  if (!path.ends_with(".svg")) {
    if (const auto sniffed = sniff_content_type(body); sniffed && *sniffed != "text/plain") {
      return std::string(*sniffed);
    }
  }
  return std::string(content_type_for_extension(path));
}

}  // namespace gavelry::serve
