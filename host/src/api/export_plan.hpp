#pragma once
// POST /api/export/{platform}, the pure part: the request read, each chosen
// lot turned into its row of the platform's file, checked against that
// platform's rules, and the answers a check gives (the dry run's report, the
// problem listing every fault, the warning of listings made twice).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/listing_files.hpp"
#include "core/result.hpp"
#include "domain/records.hpp"
#include "domain/settings.hpp"
#include "serve/http_types.hpp"

namespace gavelry::api {

// At most this many lots in one file: more than any platform's bulk upload
// takes in one go, and enough that one answer stays a few megabytes.
inline constexpr std::size_t kMaxExportLots = 10'000;

struct ExportRequest {
  // Exactly one of the two: the lots named, in this order, or every lot the
  // filter keeps, newest first (its limit unset).
  std::vector<domain::RecordId> ids;
  std::optional<domain::LotFilter> filter;
  bool allow_duplicates = false;  // export again lots already exported to the platform
};

// The platform a path segment names ("whatnot", "ebay", "proxibid", "hibid"),
// or nothing.
std::optional<listing::Target> export_target(std::string_view segment);
domain::Platform platform_of(listing::Target target);

// {"ids": [...]} or {"filter": {"status"?, "platform"?, "q"?}}, and
// "allowDuplicates"?; InvalidArgument naming each offending field.
Result<ExportRequest> read_export_request(std::string_view body);

// The settings as the files use them.
listing::ExportSettings export_settings(const domain::Settings& settings);

struct PlannedLot {
  const domain::Lot* lot = nullptr;
  listing::ExportLot row;
  bool number_proposed = false;  // the lot has no number on the platform yet
  std::optional<domain::TimeMs> exported_at;  // the lot's last export to the platform
  std::vector<listing::Fault> faults;
};

struct ExportPlan {
  listing::Target target = listing::Target::Whatnot;
  std::vector<PlannedLot> lots;  // in the file's order
  std::vector<listing::Fault> settings_faults;
  std::vector<listing::Fault> notices;
  listing::ExportSettings settings;
  std::size_t ready = 0;  // lots without a fault
  bool zip = false;       // the photos go with the file
  std::string file_name;

  bool sound() const { return settings_faults.empty() && ready == lots.size(); }
  std::size_t duplicates() const;
};

// `lots` must outlive the plan.
ExportPlan plan_export(listing::Target target, const std::vector<domain::Lot>& lots,
                       const domain::Settings& settings, domain::TimeMs now);

// The dry run's report: every lot with its number, faults and last export.
nlohmann::ordered_json export_report_json(const ExportPlan& plan);

// 422: every fault, each naming its lot; for a plan that is not sound.
serve::Response export_faults_problem(const ExportPlan& plan);
// 409: the lots exported to the platform before, for a plan with duplicates.
serve::Response export_duplicates_problem(const ExportPlan& plan);

}  // namespace gavelry::api
