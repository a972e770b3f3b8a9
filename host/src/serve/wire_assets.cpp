/*
 * Answers requests for stored assets other than documents, with cache validation and a choice of
 * encoding. index builds two lookup tables from the store once: documents by key alone, the rest
 * with type, tags and cache class worked out in advance. answer then tries a path's candidate keys
 * in order, picks the Brotli or the plain form from Accept-Encoding, and compares that form's tag
 * with If-None-Match before it prepares a body. The tables hold views, not copies, of the keys and
 * Brotli bytes, so what those point to must stay in place.
 */
#include "serve/wire_assets.hpp"

#include <charconv>

#include "serve/content_type.hpp"
#include "serve/request_path.hpp"

namespace gavelry::serve {
namespace {

constexpr std::string_view kImmutable = "public, max-age=31536000, immutable";
// Not content-hashed (an icon, say): kept, but asked about each time.
constexpr std::string_view kRevalidate = "no-cache";

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Calls `each` with every comma-separated element of a header value, trimmed.
template <class Each>
void for_each_element(std::string_view value, Each each) {
  while (!value.empty()) {
    const auto comma = value.find(',');
    const std::string_view element = trim(value.substr(0, comma));
    // Empty elements, as in "gzip,,br", are passed over.
    if (!element.empty()) each(element);
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
}

// The q value of an Accept-Encoding element's parameters; 1 when absent or
// unreadable.
double quality(std::string_view parameters) {
  while (!parameters.empty()) {
    const auto semicolon = parameters.find(';');
    const std::string_view parameter = trim(parameters.substr(0, semicolon));
    if (parameter.size() >= 2 && (parameter[0] == 'q' || parameter[0] == 'Q') && parameter[1] == '=') {
      const std::string_view number = trim(parameter.substr(2));
      double q = 1;
      const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), q);
      // The whole text must be a number: "0.5" gives 0.5, while "0.5x" or nothing after "=" gives
      // 1. The first q found ends the search.
      return error == std::errc() && end == number.data() + number.size() ? q : 1;
    }
    if (semicolon == std::string_view::npos) break;
    parameters.remove_prefix(semicolon + 1);
  }
  return 1;
}

// FNV-1a over the bytes, as 16 hex digits: a content tag, not a secret.
std::string content_tag(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const std::uint8_t byte : bytes) {
    hash ^= byte;
    hash *= 0x100000001b3ull;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(16, '0');
  // Fills from the last digit backwards, four bits at a time, so leading zeros are kept and the
  // tag has a fixed length.
  for (int i = 15; i >= 0; --i, hash >>= 4) out[static_cast<std::size_t>(i)] = kHex[hash & 0xF];
  return out;
}

}  // namespace

bool accepts_encoding(std::string_view accept_encoding, std::string_view coding) {
  // Kept apart because a coding's own entry outranks the wildcard wherever it stands: for "br",
  // "br;q=0, *" refuses and "gzip, *;q=0.5" admits.
  std::optional<double> named, any;
  for_each_element(accept_encoding, [&](std::string_view element) {
    const auto semicolon = element.find(';');
    const std::string_view name = trim(element.substr(0, semicolon));
    const double q = semicolon == std::string_view::npos ? 1 : quality(element.substr(semicolon + 1));
    if (equals_ignoring_case(name, coding)) named = q;
    else if (name == "*") any = q;
  });
  if (named) return *named > 0;
  return any && *any > 0;
}

bool none_match_names(std::string_view if_none_match, std::string_view etag) {
  const auto opaque = [](std::string_view tag) { return tag.starts_with("W/") ? tag.substr(2) : tag; };
  bool found = false;
  // Splitting at commas cannot cut the tags made in index, which hold only hex digits, "-br" and
  // quotes.
  for_each_element(if_none_match, [&](std::string_view element) {
    if (element == "*" || opaque(element) == opaque(etag)) found = true;
  });
  return found;
}

Result<WireAssets> WireAssets::index(const assets::AssetStore& store, std::string origin) {
  WireAssets wire(store, std::move(origin));
  for (const assets::AssetEntry& entry : store.entries()) {
    if (entry.key.ends_with(".html")) {
      wire.documents_.insert(entry.key);
      continue;
    }
    // Decompressed only to find the content type, then dropped; an asset that cannot be read thus
    // fails here and not at its first request.
    Result<assets::Bytes> bytes = store.get(entry.key);
    if (!bytes) return fail(std::move(bytes.error()));
    // Hashes the stored Brotli bytes once for both forms, whose tags differ just by the "-br"
    // suffix.
    const std::string tag = content_tag(entry.brotli);
    wire.assets_.emplace(entry.key, Asset{.brotli = entry.brotli,
                                          .content_type = content_type_for(entry.key, *bytes),
                                          .etag = "\"" + tag + "\"",
                                          .etag_br = "\"" + tag + "-br\"",
                                          .immutable = entry.key.starts_with("/assets/")});
  }
  return wire;
}

std::optional<Result<Response>> WireAssets::answer(const Request& request) const {
  const std::string path = normalize_request_path(path_after_origin(request.url, origin_));
  const Asset* asset = nullptr;
  std::string key;
  for (std::string& candidate : candidate_keys(path)) {
    // The first candidate found in either table decides. An unknown path falls through to
    // "/index.html" and, where that is a stored document, is left to the handler.
    if (documents_.contains(candidate)) return std::nullopt;
    if (const auto found = assets_.find(candidate); found != assets_.end()) {
      asset = &found->second;
      key = std::move(candidate);
      break;
    }
  }
  if (asset == nullptr) return std::nullopt;

  const std::string* accept = request.header("Accept-Encoding");
  const bool brotli = accept != nullptr && accepts_encoding(*accept, "br");
  // The two forms are different bytes under one URL, so a tag held for one must not validate the
  // other.
  const std::string& etag = brotli ? asset->etag_br : asset->etag;

  Response response;
  response.headers = {{"Access-Control-Allow-Origin", origin_},
                      {"ETag", etag},
                      {"Cache-Control", std::string(asset->immutable ? kImmutable : kRevalidate)},
                      {"Vary", "Accept-Encoding"}};
  // The headers set so far go out on a 304 as well; type, encoding and body are added only after
  // this check.
  const std::string* held = request.header("If-None-Match");
  if (held != nullptr && (request.method == "GET" || request.method == "HEAD") && none_match_names(*held, etag)) {
    response.status = 304;
    return response;
  }
  response.headers.push_back({"Content-Type", asset->content_type});
  if (brotli) {
    response.headers.push_back({"Content-Encoding", "br"});
    response.static_body = asset->brotli;
    return response;
  }
  // The plain form is not kept in memory here, so each such answer fetches it from the store
  // again.
  Result<assets::Bytes> bytes = store_->get(key);
  if (!bytes) return fail(std::move(bytes.error()));
  response.body = std::move(*bytes);
  return response;
}

void WireAssets::mark_document(Response& response) { response.headers.push_back({"Cache-Control", "no-store"}); }

}  // namespace gavelry::serve
