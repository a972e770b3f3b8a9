#include "api/export_answer.hpp"

#include <string>
#include <vector>

#include "api/body_limits.hpp"
#include "api/export_plan.hpp"
#include "api/import_json.hpp"
#include "api/problem.hpp"
#include "api/request_target.hpp"
#include "api/settings_json.hpp"
#include "api/zip_archive.hpp"
#include "photo/photo.hpp"

namespace gavelry::api {
namespace {

// The CSV's name inside the ZIP, and the file's type.
std::string_view csv_name(listing::Target target) {
  switch (target) {
    case listing::Target::Whatnot: return "whatnot-listings.csv";
    case listing::Target::Ebay: return "ebay-listings.csv";
    case listing::Target::Proxibid: return "proxibid-lots.csv";
    case listing::Target::Hibid: return "hibid-lots.csv";
  }
  return "listings.csv";
}

Result<std::vector<domain::Lot>> chosen_lots(store::Store& store, const ExportRequest& request) {
  if (!request.filter) return store.get_lots(request.ids);
  domain::LotFilter filter = *request.filter;
  filter.limit = static_cast<std::int64_t>(kMaxExportLots) + 1;
  auto lots = store.list_lots(filter);
  if (!lots) return lots;
  if (lots->empty()) {
    return fail(ErrorKind::InvalidArgument, "No lot matches the filter: nothing to export.",
                {{"filter", "matches no lot"}});
  }
  if (lots->size() > kMaxExportLots) {
    return fail(ErrorKind::InvalidArgument, "The filter matches too many lots for one file.",
                {{"filter", "matches more than " + std::to_string(kMaxExportLots) + " lots: narrow it"}});
  }
  return lots;
}

Result<domain::Settings> saved_settings(store::Store& store) {
  auto document = store.settings_document();
  if (!document) return fail(std::move(document.error()));
  if (!*document) return domain::Settings{};
  auto settings = read_settings(**document);
  if (!settings) return fail(ErrorKind::Internal, "the saved settings could not be read: " + settings.error().message);
  return settings;
}

// The display copies of every lot's photos, in order, under the names the
// file gives them; held here while the ZIP is made.
struct PhotoFiles {
  std::vector<std::string> names;
  std::vector<std::vector<std::uint8_t>> bytes;
};

Result<PhotoFiles> photo_files(store::Store& store, const ExportPlan& plan) {
  PhotoFiles files;
  for (const PlannedLot& planned : plan.lots) {
    const auto names = listing::photo_names(plan.target, planned.row);
    if (names.empty()) continue;
    auto photos = store.list_photos(planned.lot->id);
    if (!photos) return fail(std::move(photos.error()));
    for (std::size_t n = 0; n < names.size() && n < photos->size(); ++n) {
      auto file = store.photo_file((*photos)[n].id, domain::PhotoSize::Display);
      if (!file) return fail(std::move(file.error()));
      files.names.push_back("photos/" + names[n]);
      files.bytes.push_back(std::move(file->bytes));
    }
  }
  return files;
}

std::string listing_csv(const ExportPlan& plan) {
  std::vector<listing::ExportLot> rows;
  rows.reserve(plan.lots.size());
  for (const PlannedLot& planned : plan.lots) rows.push_back(planned.row);
  return listing::file(plan.target, rows, plan.settings);
}

// The CSV alone, or the ZIP of it and the photos.
Result<std::vector<std::uint8_t>> file_bytes(store::Store& store, const ExportPlan& plan, const std::string& csv,
                                             domain::TimeMs now) {
  if (!plan.zip) return std::vector<std::uint8_t>(csv.begin(), csv.end());

  auto photos = photo_files(store, plan);
  if (!photos) return fail(std::move(photos.error()));
  std::vector<ZipEntry> entries;
  entries.reserve(photos->names.size() + 1);
  entries.push_back({std::string(csv_name(plan.target)),
                     {reinterpret_cast<const std::uint8_t*>(csv.data()), csv.size()}});
  for (std::size_t i = 0; i < photos->names.size(); ++i) entries.push_back({photos->names[i], photos->bytes[i]});
  return stored_zip(entries, now);
}

}  // namespace

serve::Response export_answer(store::Store& store, const serve::Request& request, listing::Target target,
                              domain::TimeMs now) {
  if (request.body.size() > kMaxJsonBody) {
    return problem(413, "The body is larger than " + std::to_string(kMaxJsonBody) + " bytes.");
  }
  if (!has_media_type(request, "application/json")) return problem(415, "The body must be sent as application/json.");
  const auto dry_run = read_dry_run(parse_query(split_target(request.url).query));
  if (!dry_run) return problem_for(dry_run.error());
  auto wanted = read_export_request({reinterpret_cast<const char*>(request.body.data()), request.body.size()});
  if (!wanted) {
    Error& error = wanted.error();
    const int status = error.fields.empty() ? 400 : 422;  // unreadable JSON, or fields at fault
    return problem(status, std::move(error.message), std::move(error.fields));
  }

  auto lots = chosen_lots(store, *wanted);
  if (!lots) {
    // A lot named that is not there is the request's fault, not a missing resource.
    if (lots.error().kind == ErrorKind::NotFound) {
      return problem(422, "The export names a lot that does not exist.", {{"ids", lots.error().message}});
    }
    return problem_for(lots.error());
  }
  auto settings = saved_settings(store);
  if (!settings) return problem_for(settings.error());

  const ExportPlan plan = plan_export(target, *lots, *settings, now);
  if (*dry_run) return json_response(200, export_report_json(plan));
  if (!plan.sound()) return export_faults_problem(plan);
  if (plan.duplicates() > 0 && !wanted->allow_duplicates) return export_duplicates_problem(plan);

  const std::string csv = listing_csv(plan);
  // The listing file's hash names the export: the photos beside it are the
  // store's own copies, and hashing a gigabyte of them would cost more than
  // making the archive.
  const std::string hash =
      photo::content_hash({reinterpret_cast<const std::uint8_t*>(csv.data()), csv.size()});
  auto bytes = file_bytes(store, plan, csv, now);
  if (!bytes) return problem_for(bytes.error());

  std::vector<domain::ExportedLot> exported;
  exported.reserve(plan.lots.size());
  for (const PlannedLot& planned : plan.lots) exported.push_back({planned.lot->id, planned.row.lot_number});
  // Recorded before the file is answered: a file the user holds is always on
  // its lots, so a second export of them warns.
  if (auto recorded = store.record_export(platform_of(target), exported, now, hash); !recorded) {
    return problem_for(recorded.error());
  }
  return {.status = 200,
          .headers = {{"Content-Type", plan.zip ? "application/zip" : "text/csv; charset=utf-8"},
                      {"Content-Disposition", "attachment; filename=\"" + plan.file_name + "\""},
                      {"Cache-Control", "no-store"},
                      {"Gavelry-Export-Hash", hash},
                      {"Gavelry-Export-Lots", std::to_string(plan.lots.size())}},
          .body = std::move(*bytes)};
}

}  // namespace gavelry::api
