/*
 * Checks two text helpers against tables of input and expected result. One strips whitespace from
 * both ends; the other counts code points in UTF-8 and returns an empty optional, not a partial
 * count, for ill-formed input.
 */
#include "domain/text.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace gavelry::domain {
namespace {

// Bytes outside ASCII are never whitespace here, so the two bytes of a leading NBSP stay.
TEST(Trim, RemovesSurroundingAsciiWhitespaceOnly) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {"a", "a"},
      {"  a b  ", "a b"},
      {"\t\n\v\f\ra\r\n", "a"},
      {"\xC2\xA0x", "\xC2\xA0x"},  // NBSP is content
  };
  for (const auto& c : cases) EXPECT_EQ(trim(c.in), c.out) << '"' << c.in << '"';
}

TEST(Utf8Length, CountsCodePointsOfWellFormedText) {
  const struct {
    std::string text;
    std::size_t length;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"\xC3\xA9t\xC3\xA9", 3},  // été
      {"\xE2\x82\xAC", 1},       // €
      {"\xF0\x9F\x94\xA8!", 2},  // 🔨!
      {"\xF4\x8F\xBF\xBF", 1},   // U+10FFFF
      {std::string("a\0b", 3), 3},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_length(c.text), c.length) << c.text;
}

TEST(Utf8Length, RejectsMalformedText) {
  // Each literal becomes a std::string up to its first NUL, so a case here cannot contain one.
  for (const std::string text : {
           "\x80",              // stray continuation byte
           "a\xC3",             // truncated two-byte sequence
           "\xE2\x82",          // truncated three-byte sequence
           "\xC3\x28",          // lead byte without its continuation
           "\xC0\xAF",          // overlong '/'
           "\xE0\x80\xAF",      // overlong '/'
           "\xED\xA0\x80",      // surrogate U+D800
           "\xF4\x90\x80\x80",  // above U+10FFFF
           "\xF8\x88\x80\x80\x80",
           "\xFF",
       }) {
    // PrintToString escapes the bytes, which keeps the failure message readable for invalid UTF-8.
    EXPECT_EQ(utf8_length(text), std::nullopt) << ::testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace gavelry::domain
