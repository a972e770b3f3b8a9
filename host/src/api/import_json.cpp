/*
 * Turns the outcome of a lot import into its HTTP answer, and reads the query switch that tells a
 * check from a real import. One LotImport serves both answers: its rows feed the report of a good
 * file, its faults the 422 of a bad one. Neither function tests which outcome it was given, so the
 * caller must choose by whether there are faults. The report pairs rows with stored lots by
 * position alone, so both lists must keep the same order.
 */
#include "api/import_json.hpp"

#include "api/problem.hpp"
#include "codecs/money.hpp"

namespace gavelry::api {

using codecs::money_json;
using nlohmann::ordered_json;

namespace {

constexpr const char* kNote =
    "Every row becomes a new lot with a new lot number; lot numbers in the file are not kept.";

ordered_json optional_text(const std::optional<std::string>& text) { return text ? ordered_json(*text) : nullptr; }

}  // namespace

Result<bool> read_dry_run(const std::vector<QueryParam>& query) {
  const QueryParam* found = nullptr;
  for (const QueryParam& param : query) {
    if (param.name != "dryRun") continue;
    // A second dryRun is refused even when both values agree: choosing between true and false
    // could store rows the client only wanted checked.
    if (found) {
      return fail(ErrorKind::InvalidArgument, "The query has invalid parameters.",
                  {{"dryRun", "is given more than once"}});
    }
    found = &param;
  }
  // The match is exact, so an empty value or "True" fails instead of passing for false, which
  // would import.
  if (!found || found->value == "false") return false;
  if (found->value == "true") return true;
  return fail(ErrorKind::InvalidArgument, "The query has invalid parameters.", {{"dryRun", "must be true or false"}});
}

ordered_json import_report_json(const LotImport& checked, const std::vector<domain::Lot>& created, bool dry_run) {
  ordered_json lots = ordered_json::array();
  for (std::size_t i = 0; i < checked.rows.size(); ++i) {
    const ImportRow& row = checked.rows[i];
    // A dry run passes no stored lots, so lotId is null and the status is worked out from the row:
    // Scheduled with a time, else Draft.
    const domain::Lot* stored = i < created.size() ? &created[i] : nullptr;
    const auto status = row.lot.scheduled_at ? domain::LotStatus::Scheduled : domain::LotStatus::Draft;
    ordered_json lot;
    lot["row"] = row.row;
    lot["title"] = row.lot.title;
    lot["platform"] = domain::to_string(row.lot.platform);
    lot["startingPrice"] = money_json(row.lot.starting_price);
    lot["status"] = domain::to_string(stored ? stored->status : status);
    lot["fileLotId"] = optional_text(row.file_lot_id);
    lot["lotId"] = stored ? ordered_json(stored->lot_number) : nullptr;
    lots.push_back(std::move(lot));
  }
  ordered_json out;
  out["dryRun"] = dry_run;
  out["created"] = created.size();
  out["lots"] = std::move(lots);
  out["errors"] = ordered_json::array();
  out["note"] = kNote;
  return out;
}

serve::Response import_problem(const LotImport& checked) {
  ordered_json errors = ordered_json::array();
  for (const ImportFault& fault : checked.faults) {
    errors.push_back(
        {{"row", fault.row}, {"column", fault.column}, {"field", fault.field}, {"message", fault.message}});
  }
  std::string detail = "The file has " + std::to_string(checked.fault_count) +
                       (checked.fault_count == 1 ? " fault" : " faults") + "; nothing was imported.";
  // With 250 faults counted and 100 kept, the detail says 250 and adds that the first 100 are
  // listed.
  if (checked.fault_count > checked.faults.size()) {
    detail += " The first " + std::to_string(checked.faults.size()) + " are listed.";
  }
  return problem_listing(422, std::move(detail), std::move(errors));
}

}  // namespace gavelry::api
