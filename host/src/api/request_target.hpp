#pragma once
// Which API resource a request names: the URL split into path and query, and
// the path matched against the resources. Pure text work.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/records.hpp"

namespace gavelry::api {

struct Target {
  std::string_view path;   // "/api/lots/7", not decoded
  std::string_view query;  // after "?", before "#"; empty when none
};

// The path and query of an absolute URL ("http://127.0.0.1:3018/api/lots?x=1",
// "gavelry://localhost/api/stats") or of a bare path ("/api/lots").
Target split_target(std::string_view url);

struct QueryParam {
  std::string name, value;
  bool operator==(const QueryParam&) const = default;
};

// Form-encoded pairs, decoded ("+" is a space, then %XX as lossy UTF-8); a
// pair without "=" has an empty value; empty pairs are skipped.
std::vector<QueryParam> parse_query(std::string_view query);

enum class Resource {
  Stats,
  Health,
  Lots,
  Lot,
  LotStatus,
  LotBids,
  Bids,
  Analytics,
  ExportLots,   // lots.csv
  ExportBids,   // bids.csv
  ImportLots,   // a CSV file of new lots
  Backups,      // the store's backups; POST makes one
  BackupRestore,  // backups/{name}/restore
  LotPhotos,    // lots/{id}/photos: the lot's photos; POST adds one, PATCH orders them
  Photo,        // photos/{id}: the display copy; DELETE removes the photo
  PhotoThumb,   // photos/{id}/thumb
  Settings,     // the settings; PUT replaces them
  Platforms,    // what the page needs of each platform that takes listing files
  PlatformExport,  // export/{whatnot|ebay|proxibid|hibid}: a platform's listing file of chosen lots
  ImportResults,   // import/results: a platform's report of sales and bids, previewed or applied
  ImportMappings,  // import/mappings: the saved column mappings of other reports
  LotsListings,    // lots/listings: PATCH changes several lots' listings at once
};

struct Route {
  Resource resource;
  domain::RecordId id = 0;  // for the lot's own resources, or the photo's
  std::string name = {};     // a backup's file name, for its restore; the platform of an export
  bool operator==(const Route&) const = default;
};

// nullopt for every path that names no resource, including a lot id that is
// not a positive decimal integer in its plain form ("0", "-1", "07", "1x").
std::optional<Route> match_route(std::string_view path);

// The methods a resource answers, in the form of an Allow header.
std::string_view allowed_methods(Resource resource);

}  // namespace gavelry::api
