#include "api/export_answer.hpp"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "api/export_plan.hpp"
#include "api/import_json.hpp"
#include "api/problem.hpp"
#include "api/request_body.hpp"
#include "api/request_target.hpp"
#include "api/settings_json.hpp"
#include "codecs/zip_archive.hpp"
#include "codecs/zip_stream.hpp"
#include "photo/photo.hpp"
#include "platforms/listing_file.hpp"

namespace gavelry::api {

using codecs::EntryBytes;
using codecs::ZipContents;
using codecs::ZipItem;
using codecs::ZipStream;
using codecs::plan_zip;

namespace {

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
  return read_saved_settings(*document);
}

// The archive's entries after the CSV: the display copies of every lot's
// photos, in order, under the names the file gives them; their sizes from
// the photos' rows, their bytes read only when the archive reaches them.
struct PhotoEntries {
  std::vector<ZipItem> items;
  std::vector<domain::RecordId> ids;
};

Result<PhotoEntries> photo_entries(store::Store& store, const ExportPlan& plan) {
  PhotoEntries entries;
  for (const PlannedLot& planned : plan.lots) {
    const auto names = platforms::photo_names(*plan.platform, planned.row);
    if (names.empty()) continue;
    auto photos = store.list_photos(planned.lot->id);
    if (!photos) return fail(std::move(photos.error()));
    for (std::size_t n = 0; n < names.size() && n < photos->size(); ++n) {
      const domain::Photo& photo = (*photos)[n];
      entries.items.push_back({"photos/" + names[n], static_cast<std::uint64_t>(std::max<std::int64_t>(photo.bytes, 0))});
      entries.ids.push_back(photo.id);
    }
  }
  return entries;
}

// The CSV first, then each photo read from the store as its turn comes (on
// the stream's reader thread): a photo deleted or changed since it was
// listed fails the archive there. The store must outlive the stream.
class ExportContents final : public ZipContents {
 public:
  ExportContents(store::Store& store, std::string csv, std::vector<domain::RecordId> photo_ids)
      : store_(store), csv_(std::move(csv)), photo_ids_(std::move(photo_ids)) {}

  Result<EntryBytes> bytes(std::size_t index) override {
    if (index == 0) return EntryBytes{nullptr, {reinterpret_cast<const std::uint8_t*>(csv_.data()), csv_.size()}};
    auto file = store_.photo_file(photo_ids_.at(index - 1), domain::PhotoSize::Display);
    if (!file) return fail(std::move(file.error()));
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(file->bytes));
    return EntryBytes{bytes, *bytes};
  }

 private:
  store::Store& store_;
  std::string csv_;
  std::vector<domain::RecordId> photo_ids_;
};

std::string listing_csv(const ExportPlan& plan) {
  std::vector<platforms::ListingRow> rows;
  rows.reserve(plan.lots.size());
  for (const PlannedLot& planned : plan.lots) rows.push_back(planned.row);
  return platforms::file(*plan.platform, rows, plan.settings);
}

// The ZIP of the CSV and the photos, made as it is sent.
Result<std::shared_ptr<serve::BodyStream>> zip_stream(store::Store& store, const ExportPlan& plan, std::string csv,
                                                      domain::TimeMs now) {
  auto photos = photo_entries(store, plan);
  if (!photos) return fail(std::move(photos.error()));
  std::vector<ZipItem> items;
  items.reserve(photos->items.size() + 1);
  items.push_back({std::string(plan.platform->csv_name()), csv.size()});
  std::move(photos->items.begin(), photos->items.end(), std::back_inserter(items));
  auto layout = plan_zip(std::move(items), now);
  if (!layout) return fail(std::move(layout.error()));
  return std::make_shared<ZipStream>(std::move(*layout),
                                     std::make_unique<ExportContents>(store, std::move(csv), std::move(photos->ids)));
}

}  // namespace

serve::Response export_answer(store::Store& store, const serve::Request& request,
                              const platforms::Marketplace& platform, domain::TimeMs now) {
  const auto body = RequestBody::admit(request, kJsonBody);
  if (!body) return body.error();
  const auto dry_run = read_dry_run(parse_query(split_target(request.url).query));
  if (!dry_run) return problem_for(dry_run.error());
  auto wanted = body->read(read_export_request);
  if (!wanted) return wanted.error();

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

  std::vector<std::string> taken;
  if (platform.numbering() == platforms::Numbering::Catalog) {
    auto numbers = store.listing_numbers(platform.platform());
    if (!numbers) return problem_for(numbers.error());
    taken = std::move(*numbers);
  }
  const ExportPlan plan = plan_export(platform, *lots, *settings, taken, now, *dry_run ? PlanFor::Review : PlanFor::File);
  if (*dry_run) return json_response(200, export_report_json(plan));
  if (!plan.sound()) return export_faults_problem(plan);
  if (plan.duplicates() > 0 && !wanted->allow_duplicates) return export_duplicates_problem(plan);

  std::string csv = listing_csv(plan);
  // The listing file's hash names the export: the photos beside it are the
  // store's own copies, and hashing a gigabyte of them would cost more than
  // making the archive.
  const std::string hash =
      photo::content_hash({reinterpret_cast<const std::uint8_t*>(csv.data()), csv.size()});
  serve::Response answer{.status = 200,
                         .headers = {{"Content-Type", plan.zip ? "application/zip" : "text/csv; charset=utf-8"},
                                     {"Content-Disposition", "attachment; filename=\"" + plan.file_name + "\""},
                                     {"Cache-Control", "no-store"},
                                     {"Gavelry-Export-Hash", hash},
                                     {"Gavelry-Export-Lots", std::to_string(plan.lots.size())}},
                         .body = {}};
  if (plan.zip) {
    auto stream = zip_stream(store, plan, std::move(csv), now);
    if (!stream) return problem_for(stream.error());
    answer.stream = std::move(*stream);
  } else {
    answer.body.assign(csv.begin(), csv.end());
  }

  std::vector<domain::ExportedLot> exported;
  exported.reserve(plan.lots.size());
  for (const PlannedLot& planned : plan.lots) exported.push_back({planned.lot->id, planned.row.lot_number});
  // Recorded before the file is answered: a file the user holds is always on
  // its lots, so a second export of them warns.
  if (auto recorded = store.record_export(platform.platform(), exported, now, hash); !recorded) {
    return problem_for(recorded.error());
  }
  return answer;
}

}  // namespace gavelry::api
