/*
 * Takes a request's URL apart and finds the resource it names. split_target cuts the URL into
 * views of path and query, parse_query turns the query into decoded pairs, and match_route
 * compares the path, segment by segment and undecoded, with the known resources. The views point
 * into the caller's text, so that text has to outlive them; a Route owns its name and does not
 * depend on it.
 */
#include "api/request_target.hpp"

#include "platforms/registry.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>

#include "serve/text_decoding.hpp"

namespace gavelry::api {
namespace {

// Plus signs become blanks before the percent decoding, so that an encoded plus survives:
// "a%2Bb+c" gives "a+b c".
std::string form_decode(std::string_view text) {
  std::string spaced(text);
  for (char& c : spaced) {
    if (c == '+') c = ' ';
  }
  return serve::percent_decode_lossy(spaced);
}

std::optional<domain::RecordId> parse_id(std::string_view text) {
  // The first character must be 1 to 9, which rules out signs, blanks, zero and leading zeros, so
  // an id has just one accepted spelling.
  if (text.empty() || text.size() > 19 || text[0] < '1' || text[0] > '9') return std::nullopt;
  constexpr auto kMax = std::numeric_limits<domain::RecordId>::max();
  domain::RecordId id = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const int digit = c - '0';
    // Tests for overflow before multiplying, as signed overflow would be undefined. If kMax were
    // 127, "127" would pass, since 12 is not above (127 - 7) / 10 = 12, but "128" would fail,
    // since 12 is above (127 - 8) / 10 = 11.
    if (id > (kMax - digit) / 10) return std::nullopt;
    id = id * 10 + digit;
  }
  return id;
}

// The path's segments after "/api"; nullopt when it is not under "/api/".
std::optional<std::vector<std::string_view>> api_segments(std::string_view path) {
  constexpr std::string_view kPrefix = "/api/";
  if (!path.starts_with(kPrefix)) return std::nullopt;
  path.remove_prefix(kPrefix.size());
  std::vector<std::string_view> segments;
  while (true) {
    const auto slash = path.find('/');
    segments.push_back(path.substr(0, slash));
    // Stops at four segments, since no resource has more than three and a fourth is enough for
    // match_route to refuse the path. A trailing slash leaves an empty last segment, so
    // "/api/lots/" does not match "/api/lots".
    if (slash == std::string_view::npos || segments.size() > 3) break;
    path.remove_prefix(slash + 1);
  }
  return segments;
}

}  // namespace

Target split_target(std::string_view url) {
  // Drop "scheme://authority"; a bare path starts at its first character.
  if (const auto scheme_end = url.find("://"); scheme_end != std::string_view::npos &&
                                               url.find_first_of("/?#") == scheme_end + 1) {
    const auto path_start = url.find_first_of("/?#", scheme_end + 3);
    url = path_start == std::string_view::npos ? std::string_view{} : url.substr(path_start);
  }
  // The fragment goes first, so that a '?' inside it does not start a query: "/a#b?c" is the path
  // "/a" alone.
  url = url.substr(0, url.find('#'));
  const auto question = url.find('?');
  if (question == std::string_view::npos) return {url, {}};
  return {url.substr(0, question), url.substr(question + 1)};
}

std::vector<QueryParam> parse_query(std::string_view query) {
  std::vector<QueryParam> params;
  while (!query.empty()) {
    const auto amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    if (pair.empty()) continue;
    const auto eq = pair.find('=');
    // Names and values are decoded after the split, so an encoded '&' or '=' stays part of the
    // text: "q=a%26b" gives the value "a&b". Only the first '=' separates, and repeated names are
    // kept in order.
    params.push_back({form_decode(pair.substr(0, eq)),
                      eq == std::string_view::npos ? std::string() : form_decode(pair.substr(eq + 1))});
  }
  return params;
}

std::optional<Route> match_route(std::string_view path) {
  const auto segments = api_segments(path);
  if (!segments) return std::nullopt;
  const auto& s = *segments;
  if (s.size() == 1) {
    if (s[0] == "stats") return Route{Resource::Stats};
    if (s[0] == "health") return Route{Resource::Health};
    if (s[0] == "lots") return Route{Resource::Lots};
    if (s[0] == "bids") return Route{Resource::Bids};
    if (s[0] == "analytics") return Route{Resource::Analytics};
    if (s[0] == "backups") return Route{Resource::Backups};
    if (s[0] == "settings") return Route{Resource::Settings};
    if (s[0] == "platforms") return Route{Resource::Platforms};
    return std::nullopt;
  }
  // A backup is named, never given by path: letters, digits, '.', '-', '_'.
  if (s.size() == 3 && s[0] == "backups" && s[2] == "restore") {
    // No leading dot, so "." and ".." are refused. A '%' is refused as well, which matters because
    // the segment is still undecoded here.
    const bool plain_name = !s[1].empty() && s[1][0] != '.' &&
                            std::all_of(s[1].begin(), s[1].end(), [](char c) {
                              // The cast is needed because isalnum is undefined for negative char
                              // values, which bytes above 127 may be.
                              return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
                            });
    if (!plain_name) return std::nullopt;
    return Route{Resource::BackupRestore, 0, std::string(s[1])};
  }
  if (s.size() == 2 && s[0] == "export") {
    if (s[1] == "lots.csv") return Route{Resource::ExportLots};
    if (s[1] == "bids.csv") return Route{Resource::ExportBids};
    if (platforms::marketplace_at(s[1]) != nullptr) {
      return Route{Resource::PlatformExport, 0, std::string(s[1])};
    }
    return std::nullopt;
  }
  if (s.size() == 2 && s[0] == "import" && s[1] == "lots") return Route{Resource::ImportLots};
  if (s.size() == 2 && s[0] == "import" && s[1] == "results") return Route{Resource::ImportResults};
  if (s.size() == 2 && s[0] == "import" && s[1] == "mappings") return Route{Resource::ImportMappings};
  // One-segment paths have all returned above, so s[1] exists here and below.
  if (s[0] == "photos" && s.size() <= 3) {
    const auto id = parse_id(s[1]);
    if (!id) return std::nullopt;
    if (s.size() == 2) return Route{Resource::Photo, *id};
    if (s[2] == "thumb") return Route{Resource::PhotoThumb, *id};
    return std::nullopt;
  }
  if (s[0] != "lots" || s.size() > 3) return std::nullopt;
  // Has to come before parse_id, which would turn "listings" away as no id.
  if (s.size() == 2 && s[1] == "listings") return Route{Resource::LotsListings};
  const auto id = parse_id(s[1]);
  if (!id) return std::nullopt;
  if (s.size() == 2) return Route{Resource::Lot, *id};
  if (s[2] == "status") return Route{Resource::LotStatus, *id};
  if (s[2] == "bids") return Route{Resource::LotBids, *id};
  if (s[2] == "photos") return Route{Resource::LotPhotos, *id};
  return std::nullopt;
}

std::string_view allowed_methods(Resource resource) {
  switch (resource) {
    case Resource::Stats:
    case Resource::Health:
    case Resource::Platforms:
    case Resource::Bids:
    case Resource::Analytics:
    case Resource::ExportLots:
    case Resource::ExportBids: return "GET";
    case Resource::ImportLots:
    case Resource::ImportResults:
    case Resource::PlatformExport:
    case Resource::BackupRestore: return "POST";
    case Resource::Backups: return "GET, POST";
    case Resource::Lots:
    case Resource::LotBids: return "GET, POST";
    case Resource::Lot: return "GET, PATCH, DELETE";
    case Resource::LotStatus: return "POST";
    case Resource::LotsListings: return "PATCH";
    case Resource::LotPhotos: return "GET, POST, PATCH";
    case Resource::Photo: return "GET, DELETE";
    case Resource::PhotoThumb: return "GET";
    case Resource::Settings:
    case Resource::ImportMappings: return "GET, PUT";
  }
  // Reached only by a value outside the enumeration. The switch has no default, so compilers can
  // warn when a new Resource is left out.
  return "";
}

}  // namespace gavelry::api
