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

#include "core/result.hpp"
#include "domain/records.hpp"
#include "domain/settings.hpp"
#include "platforms/marketplace.hpp"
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

// {"ids": [...]} or {"filter": {"status"?, "platform"?, "q"?}}, and
// "allowDuplicates"?; InvalidArgument naming each offending field.
Result<ExportRequest> read_export_request(std::string_view body);

struct PlannedLot {
  const domain::Lot* lot = nullptr;
  platforms::ListingRow row;
  bool number_proposed = false;  // the lot has no number on the platform yet
  std::optional<domain::TimeMs> exported_at;  // the lot's last export to the platform
  std::vector<platforms::Fault> faults;
  std::vector<platforms::Fault> warnings;  // what the user should know; nothing stops the file
};

struct ExportPlan {
  const platforms::Marketplace* platform = nullptr;
  std::vector<PlannedLot> lots;  // in the file's order
  std::vector<platforms::Fault> settings_faults;
  std::vector<platforms::Fault> notices;  // of the file as a whole
  domain::Settings settings;
  std::size_t ready = 0;  // lots without a fault
  bool zip = false;       // the photos go with the file
  std::string file_name;

  bool sound() const { return settings_faults.empty() && ready == lots.size(); }
  std::size_t duplicates() const;
};

// `lots` must outlive the plan. `taken_numbers` are the lot numbers the
// platform's listings already hold in the store: a catalog-numbered platform
// proposes the next after the highest of them. Warnings are looked for only
// for a review: they stop nothing, and the file itself needs none.
enum class PlanFor { Review, File };
ExportPlan plan_export(const platforms::Marketplace& platform, const std::vector<domain::Lot>& lots,
                       const domain::Settings& settings, const std::vector<std::string>& taken_numbers,
                       domain::TimeMs now, PlanFor purpose);

// The dry run's report: every lot with its number, faults, warnings and last
// export, the file's notices and what the user does with the file.
nlohmann::ordered_json export_report_json(const ExportPlan& plan);

// 422: every fault, each naming its lot; for a plan that is not sound.
serve::Response export_faults_problem(const ExportPlan& plan);
// 409: the lots exported to the platform before, for a plan with duplicates.
serve::Response export_duplicates_problem(const ExportPlan& plan);

}  // namespace gavelry::api
