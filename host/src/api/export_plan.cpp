/*
 * Reads an export request, plans the platform's file without touching the store, and words the
 * plan as a report or a refusal. A request goes through read_export_request first; the caller then
 * fetches the lots and settings and hands them to plan_export, which builds one listing row per
 * lot and sorts the platform's faults onto the lots or the settings. The three JSON builders only
 * read the finished plan. The plan points at the caller's lots and platform instead of owning
 * them, so both must outlive it.
 */
#include "api/export_plan.hpp"

#include <algorithm>
#include <set>

#include "api/csv_export.hpp"
#include "api/field_reader.hpp"
#include "api/field_values.hpp"
#include "api/json_object.hpp"
#include "api/lot_filter.hpp"
#include "api/problem.hpp"
#include "codecs/date_time.hpp"
#include "domain/listings.hpp"
#include "platforms/listing_file.hpp"
#include "platforms/registry.hpp"

namespace gavelry::api {

using codecs::format_utc;

namespace {

using nlohmann::ordered_json;
using Json = nlohmann::json;

constexpr std::string_view kExportFaults = "The export request has invalid fields.";

// A lot's id as the wire writes it ("12"), or as a plain JSON integer.
std::optional<domain::RecordId> lot_id_of(const Json& value) {
  // The parser keeps whole numbers from zero up as unsigned, so -3 and 1.5 miss this branch and
  // are refused below for not being strings. Zero is refused here, as are values a signed id
  // cannot hold.
  if (value.is_number_unsigned()) {
    const auto id = value.get<std::uint64_t>();
    if (id >= 1 && id <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<domain::RecordId>(id);
    return std::nullopt;
  }
  if (!value.is_string()) return std::nullopt;
  const std::string text = value.get<std::string>();
  // Eighteen digits always fit a signed 64-bit integer, so std::stoll cannot overflow. Refusing a
  // leading zero rules out "0" and leaves each id one spelling: "12" passes, "012" does not.
  if (text.empty() || text.size() > 18 || text[0] == '0' ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return std::stoll(text);
}

// Gathers the faults of the whole list before failing, so the caller sees them together. For
// ["12", "x", 12] the faults are at [1], which is no id, and at [2], because the number 12 and the
// string "12" are the same lot.
Result<std::vector<domain::RecordId>> read_ids(const JsonValue& value) {
  if (value.type != JsonValue::Type::Array) return fail(ErrorKind::InvalidArgument, "must be an array of lot ids");
  // With exceptions off, malformed text gives a discarded value, which the is_array test turns
  // into an ordinary fault.
  const Json ids = Json::parse(value.text, nullptr, false);
  if (!ids.is_array()) return fail(ErrorKind::InvalidArgument, "must be an array of lot ids");
  if (ids.empty()) return fail(ErrorKind::InvalidArgument, "must name at least one lot");
  if (ids.size() > kMaxExportLots) {
    return fail(ErrorKind::InvalidArgument, "must name at most " + std::to_string(kMaxExportLots) + " lots");
  }
  FieldFaults faults;
  std::vector<domain::RecordId> out;
  std::set<domain::RecordId> seen;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const auto id = lot_id_of(ids[i]);
    const std::string at = "[" + std::to_string(i) + "]";
    if (!id) {
      // A refused entry is never put into seen, so it cannot cause a duplicate fault as well.
      faults.add(at, "must be a lot's id, such as \"12\"");
    } else if (!seen.insert(*id).second) {
      faults.add(at, "names lot " + std::to_string(*id) + " a second time");
    } else {
      out.push_back(*id);
    }
  }
  if (auto verdict = std::move(faults).verdict(kExportFaults); !verdict) return fail(std::move(verdict.error()));
  return out;
}

// The filter's members as the lots list's query parameters, read by the same rules.
Result<domain::LotFilter> read_filter(const JsonValue& value) {
  if (value.type != JsonValue::Type::Object) {
    return fail(ErrorKind::InvalidArgument, "must be an object with status, platform or q");
  }
  const Json filter = Json::parse(value.text, nullptr, false);
  if (!filter.is_object()) return fail(ErrorKind::InvalidArgument, "must be an object with status, platform or q");
  FieldFaults faults;
  // Each string member becomes a query parameter of the same name. A null member is skipped as if
  // it had not been sent, while any other type is a fault.
  std::vector<QueryParam> query;
  for (const auto& [name, member] : filter.items()) {
    if (name != "status" && name != "platform" && name != "q") {
      faults.add("." + name, "is not a known field");
    } else if (member.is_string()) {
      query.push_back({name, member.get<std::string>()});
    } else if (!member.is_null()) {
      faults.add("." + name, "must be a string");
    }
  }
  // Runs even when faults were already found, so bad values and unknown names are reported
  // together. A failed read has to name its fields: the verdict below is what stops it from being
  // dereferenced.
  auto read = read_lot_filter(query);
  if (!read) {
    for (const FieldError& error : read.error().fields) faults.add("." + error.field, error.message);
  }
  if (auto verdict = std::move(faults).verdict(kExportFaults); !verdict) return fail(std::move(verdict.error()));
  // The export takes the whole match, not a page of it; export_answer sets its own limit, one
  // above the maximum, to notice a filter that matches too much.
  read->limit.reset();
  read->offset = 0;
  return std::move(*read);
}

ordered_json fault_json(const platforms::Fault& fault) {
  return ordered_json{{"field", fault.field}, {"message", fault.message}};
}

// A fault as the problem lists it, with the lot it belongs to.
ordered_json fault_entry(const platforms::Fault& fault, const PlannedLot* lot) {
  // Faults of the settings come with a null lot and get no lot members. For the others, lot is the
  // record id as a string and lotId is the lot number.
  ordered_json out;
  out["field"] = fault.field;
  out["message"] = fault.message;
  if (lot != nullptr) {
    out["lot"] = std::to_string(lot->lot->id);
    out["lotId"] = lot->lot->lot_number;
  }
  return out;
}

std::string platform_name(const ExportPlan& plan) { return std::string(plan.platform->name()); }

ordered_json faults_json(const std::vector<platforms::Fault>& faults) {
  ordered_json out = ordered_json::array();
  for (const platforms::Fault& fault : faults) out.push_back(fault_json(fault));
  return out;
}

// The number after the highest plain number the platform's listings hold:
// "12A" and "AL-..." do not count, nor numbers too long to be a catalog's.
std::int64_t next_catalog_number(const std::vector<std::string>& taken) {
  // Numbers 7, 12A and 31 give 32, and an empty list gives 1. The nine-digit cap also keeps
  // std::stoll within range.
  std::int64_t highest = 0;
  for (const std::string& number : taken) {
    if (number.empty() || number.size() > 9 ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      continue;
    }
    highest = std::max<std::int64_t>(highest, std::stoll(number));
  }
  return highest + 1;
}

// What the user does with the saved file: the photos first when they come
// in the ZIP (the platform fetches them from the base URL, or takes them as
// files), then the platform's own steps.
std::string upload_steps(const ExportPlan& plan) {
  const std::string steps(plan.platform->upload_steps());
  if (!plan.zip) return steps;
  const std::string csv(plan.platform->csv_name());
  // Both conditions are needed: a platform that links photos but has no base URL saved falls
  // through to the plain unzip text.
  if (plan.platform->limits().links_photos && plan.settings.photo_base_url) {
    return "Unzip the file and upload the files of its photos folder to " + *plan.settings.photo_base_url +
           ", where the file links them; then use " + csv + ". " + steps;
  }
  return "Unzip the file: " + csv + " is the listing file, and its photos folder holds each lot's photos named by "
         "lot number. " + steps;
}

}  // namespace

// Field faults collect in the reader until finish(), so the ids-or-filter rule is tested only on a
// body whose fields are otherwise valid.
Result<ExportRequest> read_export_request(std::string_view body) {
  auto object = read_json_object(body);
  if (!object) return fail(std::move(object.error()));
  FieldReader in(*object);
  ExportRequest request;
  auto ids = in.nested("ids", read_ids);
  auto filter = in.nested("filter", read_filter);
  request.allow_duplicates = in.optional("allowDuplicates", field::flag).value_or(false);
  if (ids) request.ids = std::move(*ids);
  if (filter) request.filter = std::move(*filter);
  auto checked = in.finish(std::move(request), kExportFaults);
  if (!checked) return checked;
  const bool has_ids = !checked->ids.empty();
  // Equal means both were given or neither was. Empty ids can stand for absent here because
  // read_ids refuses an empty array.
  if (has_ids == checked->filter.has_value()) {
    return fail(ErrorKind::InvalidArgument, std::string(kExportFaults),
                {{"ids", has_ids ? "and filter cannot both be given: name the lots, or the filter that finds them"
                                 : "or filter is required: name the lots, or the filter that finds them"}});
  }
  return checked;
}

// Counts lots already exported to this plan's platform; an export to another platform does not
// count, as exported_at comes from this platform's listing.
std::size_t ExportPlan::duplicates() const {
  return static_cast<std::size_t>(
      std::count_if(lots.begin(), lots.end(), [](const PlannedLot& lot) { return lot.exported_at.has_value(); }));
}

// The rows and plan.lots are filled in step, so index n is the same lot in both; the fault sorting
// below depends on it. Pointers to the elements of lots are kept, so that vector must not be
// resized or destroyed while the plan is in use.
ExportPlan plan_export(const platforms::Marketplace& platform, const std::vector<domain::Lot>& lots,
                       const domain::Settings& settings, const std::vector<std::string>& taken_numbers,
                       domain::TimeMs now, PlanFor purpose) {
  ExportPlan plan;
  plan.platform = &platform;
  plan.settings = settings;
  std::int64_t next_number = next_catalog_number(taken_numbers);
  std::vector<platforms::ListingRow> rows;
  rows.reserve(lots.size());
  for (const domain::Lot& lot : lots) {
    PlannedLot planned;
    planned.lot = &lot;
    platforms::ListingRow& row = planned.row;
    row.lot_id = lot.lot_number;
    row.title = lot.title;
    row.description = lot.description;
    row.starting_price = lot.starting_price;
    row.reserve_price = lot.reserve_price;
    row.buy_now_price = lot.buy_now_price;
    row.listing_type = lot.listing_type.value_or(domain::ListingType::Auction);
    row.quantity = lot.quantity.value_or(1);
    row.photo_count = static_cast<int>(lot.photo_count);
    // The lot's own values are set first, then its listing on this platform overrides them. Title
    // and description replace the lot's only when the listing has them, and without_reserve drops
    // a reserve price the lot itself carries.
    if (const domain::Listing* listing = domain::listing_on(lot, platform.platform())) {
      row.category = listing->category;
      row.condition = listing->condition;
      row.shipping_profile = listing->shipping_profile;
      if (listing->title) row.title = *listing->title;
      if (listing->description) row.description = listing->description;
      row.aspects = listing->aspects;
      if (listing->without_reserve) row.reserve_price.reset();
      planned.exported_at = listing->exported_at;
      if (listing->lot_number) row.lot_number = *listing->lot_number;
    }
    // A number saved on the listing is kept. On a catalog platform the counter moves only when a
    // number is proposed: with 7 the highest taken, two unnumbered lots are passed 8 and 9, and a
    // numbered lot between them uses up none.
    if (row.lot_number.empty()) {
      row.lot_number = platforms::propose_lot_number(platform, lot.lot_number, next_number);
      if (platform.numbering() == platforms::Numbering::Catalog) ++next_number;
      planned.number_proposed = true;
    }
    // The row refers into planned, so it has to be copied before planned is moved away, and after
    // its lot number is settled, since the checks read this copy.
    rows.push_back(row);
    plan.lots.push_back(std::move(planned));
  }
  // All rows are checked in one call, after the loop. A fault with a lot index goes to that lot,
  // one without to the settings.
  for (platforms::Fault& fault : platforms::check(platform, rows, settings)) {
    if (fault.lot) plan.lots[*fault.lot].faults.push_back(std::move(fault));
    else plan.settings_faults.push_back(std::move(fault));
  }
  // Warnings and notices do not block an export, so a plan made for the file leaves them empty.
  if (purpose == PlanFor::Review) {
    for (platforms::Fault& warning : platforms::warnings(platform, rows, settings)) {
      if (warning.lot) plan.lots[*warning.lot].warnings.push_back(std::move(warning));
      else plan.notices.push_back(std::move(warning));
    }
    if (!platform.file_notice().empty()) {
      plan.notices.push_back({std::nullopt, "file", std::string(platform.file_notice())});
    }
  }
  // Settings faults do not lower this count: every lot can be ready while the plan still has
  // faults that stop the file.
  plan.ready = static_cast<std::size_t>(
      std::count_if(plan.lots.begin(), plan.lots.end(), [](const PlannedLot& lot) { return lot.faults.empty(); }));
  // One row with a photo name is enough for a ZIP. This must be known before the file name is
  // made, as it picks the extension.
  plan.zip = std::any_of(rows.begin(), rows.end(),
                         [&](const platforms::ListingRow& row) { return !platforms::photo_names(platform, row).empty(); });
  plan.file_name = export_file_name(domain::to_string(platform.platform()), now, plan.zip);
  return plan;
}

// Ordered JSON keeps the members as inserted, so the summary comes before the lots. A lot has
// exportedAt only if it was exported to this platform before, and those lots are the ones
// duplicateCount counts.
ordered_json export_report_json(const ExportPlan& plan) {
  ordered_json lots = ordered_json::array();
  for (const PlannedLot& planned : plan.lots) {
    ordered_json lot;
    lot["id"] = std::to_string(planned.lot->id);
    lot["lotId"] = planned.lot->lot_number;
    lot["title"] = planned.lot->title;
    lot["lotNumber"] = planned.row.lot_number;
    lot["lotNumberProposed"] = planned.number_proposed;
    lot["photoCount"] = planned.lot->photo_count;
    lot["faults"] = faults_json(planned.faults);
    lot["warnings"] = faults_json(planned.warnings);
    if (planned.exported_at) lot["exportedAt"] = format_utc(*planned.exported_at);
    lots.push_back(std::move(lot));
  }
  ordered_json out;
  out["platform"] = domain::to_string(plan.platform->platform());
  out["fileName"] = plan.file_name;
  out["lotCount"] = plan.lots.size();
  out["readyCount"] = plan.ready;
  out["duplicateCount"] = plan.duplicates();
  out["settingsFaults"] = faults_json(plan.settings_faults);
  out["notices"] = faults_json(plan.notices);
  out["uploadSteps"] = upload_steps(plan);
  out["lots"] = std::move(lots);
  return out;
}

// Lists the settings' faults first, then each lot's in plan order. The detail counts lots and
// faults apart: one settings fault plus two faults on one of three lots reads "1 of the 3 lots and
// the settings break its rules (3 faults)".
serve::Response export_faults_problem(const ExportPlan& plan) {
  ordered_json errors = ordered_json::array();
  std::size_t count = plan.settings_faults.size();
  for (const platforms::Fault& fault : plan.settings_faults) errors.push_back(fault_entry(fault, nullptr));
  for (const PlannedLot& lot : plan.lots) {
    for (const platforms::Fault& fault : lot.faults) errors.push_back(fault_entry(fault, &lot));
    count += lot.faults.size();
  }
  const std::size_t failing = plan.lots.size() - plan.ready;
  std::string detail = "The " + platform_name(plan) + " file would not be taken: ";
  detail += std::to_string(failing) + " of the " + std::to_string(plan.lots.size()) + " lots";
  if (!plan.settings_faults.empty()) detail += " and the settings";
  detail += " break its rules (" + std::to_string(count) + (count == 1 ? " fault" : " faults") +
            "). Nothing was exported.";
  return problem_listing(422, std::move(detail), std::move(errors));
}

// Lists only the lots exported before, though a single one holds back the whole export. Each entry
// names allowDuplicates as its field, since setting that flag is what lets the request through.
serve::Response export_duplicates_problem(const ExportPlan& plan) {
  ordered_json errors = ordered_json::array();
  const std::string name = platform_name(plan);
  for (const PlannedLot& lot : plan.lots) {
    if (!lot.exported_at) continue;
    ordered_json entry;
    entry["field"] = "allowDuplicates";
    entry["message"] = "was exported to " + name + " on " + format_utc(*lot.exported_at) +
                       ": uploading it again makes a second listing";
    entry["lot"] = std::to_string(lot.lot->id);
    entry["lotId"] = lot.lot->lot_number;
    entry["exportedAt"] = format_utc(*lot.exported_at);
    errors.push_back(std::move(entry));
  }
  // Uses the same test as the loop above, so the number in the text matches the entries listed.
  const std::size_t count = plan.duplicates();
  return problem_listing(409,
                         std::to_string(count) + " of these lots " + (count == 1 ? "was" : "were") + " exported to " +
                             name + " before: exporting them again would make duplicate listings. Send " +
                             "allowDuplicates: true to export them anyway.",
                         std::move(errors));
}

}  // namespace gavelry::api
