#pragma once
// The content type of an answer: content sniffing first, then the extension.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace gavelry::serve {

// The type that the body's leading bytes announce: common binary signatures
// (images, audio, video, fonts, archives, documents, executables) and HTML.
std::optional<std::string_view> sniff_content_type(std::span<const std::uint8_t> body);

// The type for the extension of path (the text after its last "."), compared
// case-sensitively; "text/html" for anything the table does not list.
std::string_view content_type_for_extension(std::string_view path);

// ".svg" paths are never sniffed; otherwise a recognised signature wins unless
// it says "text/plain", and the extension decides the rest.
std::string content_type_for(std::string_view path, std::span<const std::uint8_t> body);

}  // namespace gavelry::serve
