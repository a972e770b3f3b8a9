/*
 * Feeds small bodies, with or without a path, to the content type code and compares the type it
 * picks. The full choice looks at the opening bytes first and falls back to the extension, with
 * text/html when neither decides; the second test calls the sniffing step alone.
 */
#include <gtest/gtest.h>

#include "serve/content_type.hpp"

namespace gavelry::serve {
namespace {

// The size is passed along with the pointer, so bodies with NUL bytes arrive whole.
std::string type_of(const std::string& path, const std::string& body) {
  return content_type_for(path, {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()});
}

// The WebP and MP4 bodies give their length because a std::string built from a bare literal would
// stop at the first NUL: 4 + 4 + 4 + 4 = 16 bytes and 4 + 8 = 12. The MP4 literal is split after
// \x18 because the "f" of "ftyp" would otherwise be read as one more hex digit.
TEST(ContentType, SniffingComesFirstAndTheExtensionDecidesTheRest) {
  const struct {
    std::string path, body, type;
  } cases[] = {
      {"logo-g.jpg", "\xFF\xD8\xFF\xE0rest", "image/jpeg"},
      {"picture", "\x89PNG\r\n\x1A\nrest", "image/png"},       // signature wins over no extension
      {"anim.js", "GIF89a...", "image/gif"},                   // and over a wrong one
      {"x.bin", std::string("RIFF\0\0\0\0WEBPVP8 ", 16), "image/webp"},
      {"font", "wOF2....", "application/font-woff"},
      {"clip", std::string("\0\0\0\x18" "ftypisom", 12), "video/mp4"},
      {"doc", "%PDF-1.7", "application/pdf"},
      {"archive", "PK\x03\x04", "application/zip"},
      {"app.js", "export const a = 1;", "text/javascript"},
      {"mod.mjs", "import x", "text/javascript"},
      {"a.css", "body{}", "text/css"},
      {"a.less", "", "text/css"},
      {"data.json", "{}", "application/json"},
      {"data.jsonld", "{}", "application/ld+json"},
      {"notes.txt", "hello", "text/plain"},
      {"table.csv", "a,b", "text/csv"},
      {"favicon.ico", "", "image/vnd.microsoft.icon"},
      {"app.JS", "x", "text/html"},                            // extensions are case-sensitive
      {"lots", "no signature", "text/html"},                   // no "." at all
      {"archive.tar.gz2", "", "text/html"},
      {"missing.svg", "<!doctype html><html>", "image/svg+xml"},  // .svg is never sniffed
      {"missing.js", "<!doctype html><html>", "text/html"},
      {"page.txt", "<p>hi</p>", "text/html"},
  };
  for (const auto& c : cases) EXPECT_EQ(type_of(c.path, c.body), c.type) << c.path;
}

// A tag name counts only once a space or ">" ends it, so "<html" at the end of input fails just as
// "<htmlx>" does. Tab, CR, LF, form feed and space may come before the tag, but a vertical tab may
// not.
TEST(ContentType, HtmlOpeningsNeedAClosingBracketOrSpace) {
  const struct {
    std::string body;
    bool html;
  } cases[] = {
      {"<!DOCTYPE html>", true},       {"<!doctype HTML ", true},  {" \t\r\n\f<html>", true},
      {"<HEAD>", true},                {"<script src>", true},     {"<iframe>", true},
      {"<h1>Hi", true},                {"<div class>", true},      {"<font>", true},
      {"<table>", true},               {"<a href>", true},         {"<style>", true},
      {"<title>", true},               {"<b>", true},              {"<body>", true},
      {"<br>", true},                  {"<p>", true},              {"<!-- c -->", true},
      {"<html", false},                {"<htmlx>", false},         {"<h2>", false},
      {"<span>", false},               {"\v<html>", false},        {"x<html>", false},
      {"", false},
  };
  for (const auto& c : cases) {
    const auto sniffed =
        sniff_content_type({reinterpret_cast<const std::uint8_t*>(c.body.data()), c.body.size()});
    // An empty result and some other type both compare unequal here, so a false row proves only
    // that the body was not taken for HTML.
    EXPECT_EQ(sniffed == std::optional<std::string_view>("text/html"), c.html) << c.body;
  }
}

}  // namespace
}  // namespace gavelry::serve
