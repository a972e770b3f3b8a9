// libFuzzer target for the REST layer. The first byte picks what the rest
// feeds: one of the five body readers, a URL (path and query), a number's
// text, a date-time, a whole request ("METHOD\nURL\nBODY") answered over a
// store that holds one lot, or a CSV file for the reader and the lots import.
// Each mode checks what must hold for every input.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/api.hpp"
#include "api/csv_export.hpp"
#include "api/field_values.hpp"
#include "api/json_object.hpp"
#include "api/lot_filter.hpp"
#include "api/lot_import.hpp"
#include "api/report_formats.hpp"
#include "api/request_bodies.hpp"
#include "api/request_target.hpp"
#include "api/routes.hpp"
#include "codecs/csv_reader.hpp"
#include "codecs/csv_writer.hpp"
#include "codecs/date_time.hpp"
#include "codecs/money.hpp"
#include "domain/report_results.hpp"
#include "domain/rules.hpp"
#include "domain/text.hpp"
#include "serve/text_decoding.hpp"

namespace {

using namespace gavelry;

// Traps instead of using assert, so the checks also hold in builds with NDEBUG. The text in `what`
// is not printed; it names the broken rule at the place in the source where the trap fired.
void check(bool ok, const char* what) {
  if (!ok) __builtin_trap();  // libFuzzer reports the input that broke `what`
  (void)what;
}

// Lossy decoding replaces malformed bytes, so text that comes back unchanged was valid already.
bool valid_utf8(const std::string& text) {
  return serve::utf8_lossy({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}) == text;
}

// Money that was read must write and read back to the same cents.
void check_money(domain::Cents cents, domain::Cents min) {
  // Callers pass the least amount their field allows: 0 for lot prices, winning bids and bare
  // numbers, 1 for bids and reported sales.
  check(cents >= min && cents <= domain::kMaxMoney, "amount within its range");
  check(codecs::read_cents(codecs::money_json(cents).dump()) == cents, "amount survives a round trip");
}

// Accepts a successful result as it is, leaving its values to the caller. A refusal must be an
// invalid argument that names at least one field.
template <class T>
void check_refusal(const Result<T>& result) {
  if (result) return;
  check(result.error().kind == ErrorKind::InvalidArgument, "bodies fail as invalid arguments");
  check(!result.error().fields.empty(), "a refused body names a field");
  for (const auto& f : result.error().fields) check(valid_utf8(f.field), "field names are UTF-8");
}

// Parses the text as a JSON object first, then hands it to the reader that `which` selects. Values
// 0, 1, 2 and 4 have their own cases; 3, 5, 6 and 7 all go to the bid reader.
void fuzz_body(int which, std::string_view text) {
  const auto object = api::read_json_object(text);
  if (!object) {
    // This failure comes before any reader has looked for its fields, so it may name no field at
    // all, and check_refusal would be too strict here.
    check(object.error().fields.size() <= 1, "at most the member at fault");
    return;
  }
  switch (which) {
    case 0: {
      const auto lot = api::read_new_lot(*object, domain::system_local_time());
      check_refusal(lot);
      if (!lot) return;
      // The limit applies to utf8_length, not to size(), so a title in multi-byte characters may
      // take more bytes than max_length.
      check(!lot->title.empty() && domain::utf8_length(lot->title) <= domain::kTitle.max_length,
            "title kept in bounds");
      check_money(lot->starting_price, 0);
      if (lot->reserve_price) check_money(*lot->reserve_price, 0);
      check(lot->item_count >= 1 && lot->item_count <= domain::kItemCount.max, "item count in bounds");
      return;
    }
    case 1: {
      const auto patch = api::read_lot_patch(*object, domain::system_local_time());
      check_refusal(patch);
      // A patch may leave the price out, so it is checked only when present.
      if (patch && patch->starting_price) check_money(*patch->starting_price, 0);
      return;
    }
    case 2: {
      const auto change = api::read_status_change(*object);
      check_refusal(change);
      if (change && change->winning_bid) check_money(*change->winning_bid, 0);
      return;
    }
    case 4: {
      const auto lots = api::read_lots_listings(*object);
      check_refusal(lots);
      if (lots) check(!lots->empty() && lots->size() <= api::field::kMaxListingLots, "lots within their bounds");
      return;
    }
    default: {
      const auto bid = api::read_new_bid(*object, domain::system_local_time());
      check_refusal(bid);
      if (bid) check_money(bid->amount, 1);
      return;
    }
  }
}

// Looks the same path up under two methods and compares the answers. A lookup ends in one of three
// ways: a route, no route but a list of allowed methods, or neither when the path is unknown. A
// path that serves GET alone gives a route for GET and a non-empty `allow` for POST, so both sides
// of the first check are true.
void fuzz_url(std::string_view url) {
  const api::Target target = api::split_target(url);
  const api::Routing get = api::find_route(api::api_routes(), "GET", target.path);
  const api::Routing post = api::find_route(api::api_routes(), "POST", target.path);
  check((get.route != nullptr || !get.allow.empty()) == (post.route != nullptr || !post.allow.empty()),
        "a path names a resource whatever the method");
  for (const api::Routing* found : {&get, &post}) {
    check(found->route == nullptr || found->allow.empty(), "a route to call needs no Allow");
    // An id of 0 means the route took none from the path.
    if (found->route != nullptr && found->params.id != 0) {
      check(found->params.id > 0, "ids are positive");
      const std::string id = std::to_string(found->params.id);
      // Rebuilding the text from the number catches ids that were read loosely: if "/api/lots/007"
      // gave 7, the path would not start with "/api/lots/7" and the check would trap.
      check(target.path.starts_with("/api/lots/" + id) || target.path.starts_with("/api/photos/" + id),
            "the id is the path's own text");
    }
  }
  const auto query = api::parse_query(target.query);
  for (const auto& param : query) check(valid_utf8(param.name) && valid_utf8(param.value), "decoded query is UTF-8");
  if (const auto filter = api::read_lot_filter(query)) {
    check(!filter->limit || (*filter->limit >= 1 && *filter->limit <= api::kMaxListLimit), "limit in bounds");
    check(filter->offset >= 0, "offset not negative");
  }
}

void fuzz_number(std::string_view text) {
  // Text that is refused needs no further check; an amount that is read must be in range and
  // survive the round trip.
  if (const auto cents = codecs::read_cents(text)) check_money(*cents, 0);
}

void fuzz_date_time(std::string_view text) {
  const domain::LocalTime& zone = domain::system_local_time();
  const auto time = codecs::parse_date_time(text, zone);
  if (!time) return;
  const std::string utc = codecs::format_utc(*time);
  check(codecs::parse_date_time(utc, zone) == *time, "a read time formats and reads back");
  const domain::DayWindow day = codecs::local_day_window(*time, zone);
  // The window includes its start and excludes its end, so midnight belongs to the day it begins.
  check(day.start <= *time && *time < day.end, "a time lies in its own day");
  check(codecs::local_day(*time, zone).size() == 8, "local days are YYYYMMDD");
}

// Compares cells and leaves row numbers out. Blank records are dropped on reading, so a record
// first read at row 3 may come back at row 2 once the table has been written again.
bool same_cells(const std::vector<codecs::CsvRecord>& a, const std::vector<codecs::CsvRecord>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].cells != b[i].cells) return false;
  }
  return true;
}

// Puts one text through three readers: the plain CSV reader, the platform report reader and the
// lots import. The first and the last are also tested by a round trip, writing what was read and
// reading it again.
void fuzz_csv(std::string_view text) {
  const codecs::CsvTable table = codecs::read_csv(text);
  // Starting from 0 makes the first record's row at least 1. With no records, the same holds for a
  // fault's row.
  std::int64_t last_row = 0;
  for (const auto& record : table.records) {
    check(record.row > last_row, "rows rise");
    last_row = record.row;
    check(std::any_of(record.cells.begin(), record.cells.end(), [](const auto& c) { return !c.empty(); }),
          "blank records are left out");
  }
  if (table.fault) check(table.fault->row > last_row, "the fault lies after the records read");
  // What was read, written again, reads back the same (unless its first cell
  // starts with what would be taken for a byte-order mark).
  if (!table.records.empty() && !table.records[0].cells[0].starts_with("\xEF\xBB\xBF")) {
    codecs::CsvWriter out;
    for (const auto& record : table.records) {
      for (const auto& cell : record.cells) out.plain(cell);
      out.end_row();
    }
    const codecs::CsvTable again = codecs::read_csv(out.take());
    // The fault is tested first: a rewritten table must be read to its end, even when the original
    // text broke off at a fault.
    check(!again.fault && same_cells(again.records, table.records), "records survive being written again");
  }

  // The same text as a platform's report: every row read, in file order,
  // each either a fault, a skip, or what the plan takes.
  if (const auto report = api::read_report(text, nullptr, {})) {
    std::int64_t last_line = 1;
    for (const domain::ReportRow& row : report->rows) {
      check(row.line > last_line, "report rows keep their file order");
      last_line = row.line;
      check(!(row.fault && row.skip), "a row is a fault or a skip, not both");
      if (row.sale) check_money(row.sale->price, 1);
    }
  }

  const api::LotImport imported = api::read_lot_import(text, domain::system_local_time());
  // fault_count counts all faults while the list stops at kMaxImportFaults, so the list may be
  // shorter than the count but never longer.
  check(imported.faults.size() <= api::kMaxImportFaults && imported.faults.size() <= imported.fault_count,
        "faults are counted and capped");
  // The import is all or nothing: one fault anywhere in the file leaves `rows` empty, even if
  // other rows could be read.
  check(imported.fault_count == 0 || imported.rows.empty(), "a file with faults gives no lots");
  if (imported.fault_count > 0 || imported.rows.empty()) return;
  std::vector<domain::Lot> lots;
  for (const auto& row : imported.rows) {
    check(domain::check_new_lot(row.lot).has_value(), "imported lots pass the domain's checks");
    check_money(row.lot.starting_price, 0);
    // Turns the imported row into a stored lot by hand, since lots_csv takes domain::Lot. A field
    // added to the import must be copied here and compared below, or the round trip will not cover
    // it.
    domain::Lot lot;
    lot.id = static_cast<domain::RecordId>(lots.size()) + 1;
    // All lots share this number; the comparison below does not look at it.
    lot.lot_number = "AL-20261215-0001";
    lot.title = row.lot.title;
    lot.description = row.lot.description;
    lot.platform = row.lot.platform;
    lot.starting_price = row.lot.starting_price;
    lot.reserve_price = row.lot.reserve_price;
    lot.scheduled_at = row.lot.scheduled_at;
    lot.item_count = row.lot.item_count;
    lots.push_back(std::move(lot));
  }
  // The lots, exported, import as the same lots.
  const api::LotImport again = api::read_lot_import(api::lots_csv(lots), domain::system_local_time());
  // The sizes must agree before the loop, which uses one index for both lists.
  check(again.fault_count == 0 && again.rows.size() == lots.size(), "an export of imported lots imports");
  for (std::size_t i = 0; i < lots.size(); ++i) {
    const domain::NewLot& lot = again.rows[i].lot;
    check(lot.title == lots[i].title && lot.description == lots[i].description &&
              lot.platform == lots[i].platform && lot.starting_price == lots[i].starting_price &&
              lot.reserve_price == lots[i].reserve_price && lot.scheduled_at == lots[i].scheduled_at &&
              lot.item_count == lots[i].item_count,
          "every field survives export and import");
  }
}

// Every call answers with the same lot, bid or figures.
class CannedStore final : public store::Store {
 public:
  // The ids tie the records together: the bid and the photo both belong to lot 3, the one id that
  // found() accepts.
  CannedStore() {
    lot_.id = 3;
    lot_.lot_number = "AL-20261215-0003";
    lot_.title = "Canned";
    lot_.description = "\xFF not UTF-8";  // the writer must still give valid JSON
    bid_.id = 9;
    bid_.lot_id = 3;
    bid_.lot_number = lot_.lot_number;
    bid_.bidder_id = "b";
    photo_ = {.id = 5, .lot_id = 3, .position = 1, .width = 4, .height = 3, .bytes = 4,
              .source_hash = std::string(64, 'a'), .created_at = 0};
  }
  // fuzz_request expects this same text in the Gavelry-Store header.
  std::string_view kind() const override { return "canned"; }
  Result<int> schema_version() override { return 1; }
  Result<std::vector<domain::Lot>> list_lots(const domain::LotFilter&) override { return std::vector{lot_}; }
  Result<domain::Lot> get_lot(domain::RecordId id) override { return found(id); }
  Result<domain::Lot> create_lot(const domain::NewLot&, domain::TimeMs, std::string_view) override { return lot_; }
  // Answers with as many lots as were asked for, all copies of the one lot, so callers that pair
  // results with requests find equal counts.
  Result<std::vector<domain::Lot>> create_lots(const std::vector<domain::NewLot>& lots, domain::TimeMs,
                                               std::string_view) override {
    return std::vector<domain::Lot>(lots.size(), lot_);
  }
  Result<domain::Lot> update_lot(domain::RecordId id, const domain::LotPatch&, domain::TimeMs) override {
    return found(id);
  }
  // Stops at the first unknown id and returns its error. Nothing has been changed by then, so
  // there is nothing to undo.
  Result<std::vector<domain::Lot>> update_listings(const std::vector<domain::LotListingsPatch>& lots,
                                                   domain::TimeMs) override {
    std::vector<domain::Lot> changed;
    for (const domain::LotListingsPatch& lot : lots) {
      auto found_lot = found(lot.lot_id);
      if (!found_lot) return fail(std::move(found_lot.error()));
      changed.push_back(*found_lot);
    }
    return changed;
  }
  // Never succeeds: an unknown id gives NotFound, and lot 3 gives Conflict.
  Result<domain::Lot> change_status(domain::RecordId id, const domain::StatusChange&, domain::TimeMs) override {
    return found(id).and_then(
        [](const domain::Lot&) -> Result<domain::Lot> { return fail(ErrorKind::Conflict, "not from here"); });
  }
  // The map drops the lot and keeps the error, turning the lookup into a Result<void>.
  Result<void> delete_lot(domain::RecordId id) override {
    return found(id).map([](const domain::Lot&) {});
  }
  // Keeps the order and the repeats of the request: {3, 3} gives two lots, while {3, 4} fails as a
  // whole with NotFound.
  Result<std::vector<domain::Lot>> get_lots(const std::vector<domain::RecordId>& ids) override {
    std::vector<domain::Lot> lots;
    for (const domain::RecordId id : ids) {
      auto lot = found(id);
      if (!lot) return fail(std::move(lot.error()));
      lots.push_back(*lot);
    }
    return lots;
  }
  Result<void> record_export(domain::Platform, const std::vector<domain::ExportedLot>&, domain::TimeMs,
                             const std::string&) override {
    return {};
  }
  Result<std::vector<std::string>> listing_numbers(domain::Platform) override {
    return std::vector<std::string>{"7", "12A"};
  }
  Result<std::vector<domain::Bid>> list_bids(const domain::Page&) override { return std::vector{bid_}; }
  // Rises on each call, so a caller that compares generations sees a change every time.
  Result<std::int64_t> generation() override { return ++generation_; }
  Result<std::vector<domain::Bid>> list_lot_bids(domain::RecordId id) override {
    return found(id).map([this](const domain::Lot&) { return std::vector{bid_}; });
  }
  Result<domain::Bid> place_bid(domain::RecordId id, const domain::NewBid&, domain::TimeMs) override {
    return found(id).map([this](const domain::Lot&) { return bid_; });
  }
  Result<domain::Stats> stats(domain::DayWindow) override {
    domain::Stats stats;
    stats.recent_lots = {lot_};
    stats.recent_bids = {bid_};
    return stats;
  }
  // The photo answers run over one canned photo; an upload's bytes still go
  // through the real decoder.
  Result<std::vector<domain::Photo>> list_photos(domain::RecordId) override { return std::vector{photo_}; }
  // No match is a success holding an empty optional, not an error.
  Result<std::optional<domain::Photo>> find_photo(domain::RecordId, std::string_view) override {
    return std::optional<domain::Photo>();
  }
  // Takes the width and height from the photo passed in, so the answer reflects the uploaded
  // image; the other fields stay those of the canned photo.
  Result<store::PhotoAdded> add_photo(domain::RecordId, const domain::NewPhoto& photo, domain::TimeMs) override {
    domain::Photo added = photo_;
    added.width = photo.width;
    added.height = photo.height;
    return store::PhotoAdded{added, true};
  }
  Result<store::PhotoFile> photo_file(domain::RecordId, domain::PhotoSize) override {
    return store::PhotoFile{{0xFF, 0xD8, 0xFF, 0xD9}, std::string(64, 'a')};
  }
  // Applies the domain's own order check against the single photo, so a bad order is refused by
  // the real rule. A good one changes nothing.
  Result<std::vector<domain::Photo>> reorder_photos(domain::RecordId, const std::vector<domain::RecordId>& order) override {
    if (auto checked = domain::check_photo_order({photo_}, order); !checked) return fail(std::move(checked.error()));
    return std::vector{photo_};
  }
  Result<void> delete_photo(domain::RecordId) override { return {}; }
  // Reports that no settings were ever saved, and saving does not change that. The import mappings
  // further down are kept instead.
  Result<std::optional<std::string>> settings_document() override { return std::optional<std::string>(); }
  Result<void> save_settings_document(const std::string&, domain::TimeMs) override { return {}; }
  // A report is planned for real, every row finding the one lot.
  Result<store::ResultsRun> import_results(const store::ResultsImport& import, domain::TimeMs now) override {
    // Each lookup succeeds with the finder's own copy of the lot, whatever number or title the row
    // carries, so planning gets past the search for every row.
    struct OneLot final : domain::LotFinder {
      explicit OneLot(const domain::Lot& lot) : lot(lot) {}
      Result<std::optional<domain::Lot>> by_listing_number(domain::Platform, std::string_view) override { return lot; }
      Result<std::optional<domain::Lot>> by_lot_number(std::string_view) override { return lot; }
      Result<std::vector<domain::Lot>> by_title(std::string_view) override { return std::vector{lot}; }
      domain::Lot lot;
    } finder(lot_);
    auto plan = domain::plan_report(import.rows, import.source, finder, now);
    if (!plan) return fail(std::move(plan.error()));
    store::ResultsRun run;
    run.plan = std::move(*plan);
    // The tag is computed from the file's hash and the plan, so it stands for both together.
    run.tag = domain::plan_tag(import.file_hash, run.plan);
    using State = store::ResultsRun::State;
    // Without `apply` the run is a preview, whatever the tag. With it, a tag equal to the expected
    // one means applied, and a different one means the plan is no longer the one the caller saw.
    run.state = !import.apply ? State::Preview : run.tag == import.expected_tag ? State::Applied : State::Stale;
    return run;
  }
  Result<std::optional<std::string>> import_mappings_document() override { return mappings_; }
  // The document outlives the input that saved it, because fuzz_request keeps one store for the
  // whole run. Later inputs may read it back.
  Result<void> save_import_mappings_document(const std::string& document, domain::TimeMs) override {
    mappings_ = document;
    return {};
  }
  // Cuts the requested period with the domain's own split_span and gives each part a value of 1,
  // so the trend's length follows from `buckets`. The totals agree with one another: of 3 lots
  // ended, 1 was sold.
  Result<domain::Analytics> analytics(domain::Span period, int buckets) override {
    domain::Analytics figures;
    figures.current = period;
    figures.previous = domain::previous_span(period);
    figures.current_totals = {.revenue = 1, .lots_sold = 1, .lots_ended = 3, .bids = 2, .lots_bid_on = 1};
    for (const domain::Span part : domain::split_span(period, buckets)) figures.trend.push_back({part, 1});
    return figures;
  }

 private:
  // The shared lookup behind the calls that can fail on an unknown lot.
  Result<domain::Lot> found(domain::RecordId id) const {
    if (id != lot_.id) return fail(ErrorKind::NotFound, "no lot " + std::to_string(id));
    return lot_;
  }
  domain::Lot lot_;
  domain::Bid bid_;
  domain::Photo photo_;
  std::int64_t generation_ = 0;
  std::optional<std::string> mappings_;
};

// Builds a request from the input, has the API answer it, and checks the answer by kind. The order
// of the checks matters: empty answers, photo copies, ZIPs and CSV each return early, so that what
// remains must be JSON. As an example, "GET\n/api/lots/3\n" becomes a GET of that URL with an
// empty body.
void fuzz_request(std::string_view input) {
  // Built on the first call and kept for the rest of the run. The API is constructed from the
  // store and the clock, so they come first and are destroyed after it.
  static CannedStore store;
  static const api::SystemClock clock;
  static const api::Api api(store, clock);

  serve::Request request;
  const auto first = input.find('\n');
  request.method = std::string(input.substr(0, first));
  // Without a newline, `first` is npos and first + 1 wraps to 0, which would make the method text
  // the URL as well. The empty view prevents that.
  input = first == std::string_view::npos ? std::string_view{} : input.substr(first + 1);
  const auto second = input.find('\n');
  request.url = std::string(input.substr(0, second));
  // Only a second newline brings a body and a Content-Type; without one the request has neither.
  if (second != std::string_view::npos) {
    const std::string_view body = input.substr(second + 1);
    request.body.assign(body.begin(), body.end());
    // The type follows from the URL, and for photos from the method too, so that a body is sent
    // under the type that suits its path.
    const bool csv = request.url.find("/import/lots") != std::string::npos ||
                     request.url.find("/import/results") != std::string::npos;
    const bool image = request.method == "POST" && request.url.ends_with("/photos");
    request.headers.push_back({"Content-Type", csv ? "text/csv" : image ? "image/jpeg" : "application/json"});
  }

  const serve::Response response = api.handle(request);
  const std::string* store_kind = response.header("Gavelry-Store");
  const std::string* cache = response.header("Cache-Control");
  // A photo's stored copies are the one answer that may be kept.
  const bool photo_file = response.header("ETag") != nullptr;
  // The pointers are tested before they are read. The last term is an exclusive or: an answer
  // either says "no-store" or is a photo's copy, never both and never neither.
  check(store_kind && *store_kind == "canned" && cache && (*cache == "no-store") != photo_file,
        "headers on every answer");
  // Has to come before the JSON check, as an empty body is not valid JSON.
  if (response.status == 204) {
    check(response.body.empty(), "no content is empty");
    return;
  }
  check(response.status == 200 || response.status == 201 || (photo_file && response.status == 304) ||
            (response.status >= 400 && response.status <= 503),
        "a known status");
  const std::string* type = response.header("Content-Type");
  if (photo_file) {
    // A 304 tells the client to use the copy it has, so no type is required of it.
    check(response.status == 304 || (type && *type == "image/jpeg"), "a photo's copy is a JPEG");
    return;
  }
  if (type && *type == "application/zip") {
    check(response.status == 200 && response.stream != nullptr, "a platform's ZIP is streamed");
    // The body is produced as the stream is read, so a failure partway would not show in the
    // status. Draining it to the end brings such a failure out.
    const auto archive = serve::drain(*response.stream);
    check(archive && archive->size() >= 22, "a platform's ZIP is whole");
    return;
  }
  if (type && *type == "text/csv; charset=utf-8") {
    check(response.status == 200, "only an export is CSV");
    check(!codecs::read_csv({reinterpret_cast<const char*>(response.body.data()), response.body.size()}).fault,
          "an export reads as CSV");
    return;
  }
  // Error answers come here too, and so do lots whose description holds a byte that is not UTF-8.
  check(nlohmann::json::accept(response.body.begin(), response.body.end()), "every body is valid JSON");
  if (response.status == 405) check(response.header("Allow") != nullptr, "405 says what is allowed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An empty input has no byte to pick a mode, and size - 1 would wrap around.
  if (size == 0) return 0;
  // The view refers to libFuzzer's own buffer, which has no terminating zero, so readers must go
  // by its length.
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 9) {
    case 0:
    case 1:
    case 2:
    // The same byte is reduced twice, by 9 for the mode and by 8 for the reader, which lets modes
    // 0 to 3 reach all the readers. Byte 9 gives mode 0 and reader 1; byte 12 gives mode 3 and
    // reader 4, the listings.
    case 3: fuzz_body(data[0] % 8, input); break;
    case 4: fuzz_url(input); break;
    case 5: fuzz_number(input); break;
    case 6: fuzz_date_time(input); break;
    case 7: fuzz_request(input); break;
    default: fuzz_csv(input); break;
  }
  return 0;
}
