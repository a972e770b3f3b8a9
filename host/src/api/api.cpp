/*
 * Answers the HTTP API: a request is matched against a table of methods and path patterns, and the
 * handler found there reads the input, calls the store and writes the result as JSON, CSV or a
 * problem body. Handlers get everything through one Call and hold no state of their own. The
 * statistics and the paged lists go through the answer cache, which is tied to the store's
 * generation. Around all of this, the outer method turns exceptions into 500 answers, writes the
 * log entry and adds the request id, in that order.
 */
#include "api/api.hpp"

#include <exception>
#include <cstdio>
#include <random>
#include <string_view>

#include "api/analytics_json.hpp"
#include "api/csv_export.hpp"
#include "api/export_answer.hpp"
#include "api/export_plan.hpp"
#include "api/import_json.hpp"
#include "api/json_writing.hpp"
#include "api/lot_filter.hpp"
#include "api/lot_import.hpp"
#include "api/photo_answers.hpp"
#include "api/platforms_json.hpp"
#include "api/problem.hpp"
#include "api/request_bodies.hpp"
#include "api/request_body.hpp"
#include "api/request_target.hpp"
#include "api/results_answer.hpp"
#include "api/routes.hpp"
#include "api/settings_json.hpp"
#include "codecs/date_time.hpp"
#include "platforms/registry.hpp"

namespace gavelry::api {

using codecs::local_day;
using codecs::local_day_window;

// What one handler call works with. The references are borrowed from the Api and the request, so a
// Call, or a lambda that captures it, must not outlive the handling of that request.
struct Call {
  const serve::Request& request;
  Target target;
  PathParams params;
  store::Store& store;
  const Clock& clock;
  AnswerCache& cache;
};

namespace {

using nlohmann::ordered_json;

// The file name goes between the quotes unescaped, so callers must pass one without quotes or line
// breaks.
serve::Response csv_file(const std::string& text, const std::string& file_name) {
  return {.status = 200,
          .headers = {{"Content-Type", "text/csv; charset=utf-8"},
                      {"Content-Disposition", "attachment; filename=\"" + file_name + "\""},
                      {"Cache-Control", "no-store"}},
          .body = {text.begin(), text.end()}};
}

serve::Response no_content() { return {.status = 204, .headers = {{"Cache-Control", "no-store"}}, .body = {}}; }

// Runs write only on success; a store error becomes a problem answer with its own status, and the
// given status is then unused.
template <class T, class Write>
serve::Response answer(const Result<T>& result, int status, Write write) {
  if (!result) return problem_for(result.error());
  return json_response(status, write(*result));
}

template <class Record, class Write>
ordered_json array_of(const std::vector<Record>& records, Write write) {
  // Starting from an explicit array makes an empty list come out as [] rather than null.
  ordered_json out = ordered_json::array();
  for (const auto& record : records) out.push_back(write(record));
  return out;
}

// The answer kept under `key` for the store's current generation, or the
// one `build` makes (kept when it is a 200).
template <class Build>
serve::Response cached(const Call& call, const std::string& key, Build build) {
  // The generation is read before the answer is built, so a kept answer is
  // never older than the generation it is kept under.
  const auto generation = call.store.generation();
  // Without a generation there is nothing to tie a kept answer to, so the answer is built afresh
  // and not stored.
  if (!generation) return build();
  if (auto kept = call.cache.find(key, *generation)) return std::move(*kept);
  serve::Response response = build();
  // Errors are not kept, so the next identical request tries the store again.
  if (response.status == 200) call.cache.keep(key, *generation, response);
  return response;
}

// One page of a newest-first list, asked for in the query that `read` reads
// (its limit and offset among the rest) and read with one record more than
// the page holds: when that one came, the answer links to the next page.
template <class Read, class List, class Write>
serve::Response page_of(const Call& call, std::string_view list, Read read, List records_of, Write write) {
  // A query that does not read is refused here, before the cache or the store is touched.
  const auto query = parse_query(call.target.query);
  auto asked = read(query);
  if (!asked) return problem_for(asked.error());
  // The list's name opens the key because lots and bids share one cache and may be asked with the
  // same query text. The text is used as sent, so the same parameters in another order make a
  // separate entry. The lambda may capture locals by reference since cached runs it before
  // returning.
  return cached(call, std::string(list) + " " + std::string(call.target.query), [&] {
    const std::int64_t limit = *asked->limit;
    // With a limit of 50 and an offset of 100, the store is asked for 51 records. If 51 come, the
    // last is dropped and the link points to offset 150; if 50 or fewer come, this is the last
    // page and no link is added.
    asked->limit = limit + 1;
    auto records = records_of(*asked);
    if (!records) return problem_for(records.error());
    const bool more = static_cast<std::int64_t>(records->size()) > limit;
    if (more) records->resize(static_cast<std::size_t>(limit));
    serve::Response response = json_response(200, array_of(*records, write));
    if (more) {
      const std::string next = next_page_url(call.target.path, query, limit, asked->offset + limit);
      // The header is added inside the build step, so it is kept with the body and a cached page
      // still links onward.
      response.headers.push_back({"Link", "<" + next + ">; rel=\"next\""});
    }
    return response;
  });
}

// A body reader that reads local times, in the clock's zone.
template <class Read>
auto in_zone(const Call& call, Read read) {
  // The call is captured by reference and the reader by value, so the result is for immediate use
  // within the handler.
  return [&call, read](const JsonObject& body) { return read(body, call.clock.zone()); };
}

// ---- the handlers, in the table's order ---------------------------------------

serve::Response stats(const Call& call) {
  const domain::DayWindow today = local_day_window(call.clock.now(), call.clock.zone());
  // The start of the local day is part of the key because the figures depend on it: after midnight
  // the key differs, and yesterday's answer is not served even if the store has not changed.
  return cached(call, "stats " + std::to_string(today.start),
                [&] { return answer(call.store.stats(today), 200, stats_json); });
}

serve::Response health(const Call& call) {
  return answer(call.store.schema_version(), 200, [&](int version) {
    return ordered_json{{"store", call.store.kind()}, {"schemaVersion", version}};
  });
}

serve::Response list_lots(const Call& call) {
  const auto lots = [&](const domain::LotFilter& filter) { return call.store.list_lots(filter); };
  return page_of(call, "lots", read_lot_filter, lots, lot_json);
}

serve::Response create_lot(const Call& call) {
  const auto lot = read_json_body(call.request, in_zone(call, read_new_lot));
  // The error of a body read is already a complete response, unlike a store error, which has to
  // pass through problem_for.
  if (!lot) return lot.error();
  // The clock is read once, so the creation time and the local day come from the same instant and
  // cannot fall on either side of midnight.
  const domain::TimeMs now = call.clock.now();
  const auto created = call.store.create_lot(*lot, now, local_day(now, call.clock.zone()));
  serve::Response response = answer(created, 201, lot_json);
  // The new id exists only on success, so a refused lot gets no Location.
  if (created) response.headers.push_back({"Location", "/api/lots/" + std::to_string(created->id)});
  return response;
}

serve::Response get_lot(const Call& call) { return answer(call.store.get_lot(call.params.id), 200, lot_json); }

serve::Response update_lot(const Call& call) {
  const auto patch = read_json_body(call.request, in_zone(call, read_lot_patch));
  if (!patch) return patch.error();
  return answer(call.store.update_lot(call.params.id, *patch, call.clock.now()), 200, lot_json);
}

serve::Response delete_lot(const Call& call) {
  const auto deleted = call.store.delete_lot(call.params.id);
  if (!deleted) return problem_for(deleted.error());
  // Success has no body to write, which is why this does not go through the answer helper.
  return no_content();
}

serve::Response update_listings(const Call& call) {
  const auto lots = read_json_body(call.request, read_lots_listings);
  if (!lots) return lots.error();
  // The changed lots are wrapped in an object under lots, whereas the list routes answer with a
  // bare array.
  return answer(call.store.update_listings(*lots, call.clock.now()), 200, [](const auto& changed) {
    return ordered_json{{"lots", array_of(changed, lot_json)}};
  });
}

serve::Response change_status(const Call& call) {
  const auto change = read_json_body(call.request, read_status_change);
  if (!change) return change.error();
  return answer(call.store.change_status(call.params.id, *change, call.clock.now()), 200, lot_json);
}

serve::Response lot_bids(const Call& call) {
  return answer(call.store.list_lot_bids(call.params.id), 200,
                [](const auto& bids) { return array_of(bids, bid_json); });
}

serve::Response place_bid(const Call& call) {
  const auto bid = read_json_body(call.request, in_zone(call, read_new_bid));
  if (!bid) return bid.error();
  return answer(call.store.place_bid(call.params.id, *bid, call.clock.now()), 201, bid_json);
}

serve::Response list_bids(const Call& call) {
  const auto bids = [&](const domain::Page& page) { return call.store.list_bids(page); };
  return page_of(call, "bids", read_page, bids, bid_json);
}

serve::Response analytics(const Call& call) {
  const auto days = read_analytics_days(parse_query(call.target.query));
  if (!days) return problem_for(days.error());
  const domain::TimeMs now = call.clock.now();
  // The period runs back from this instant, not from midnight: with days=7 it starts exactly seven
  // times kDayMs before now. Since it moves with every request, the answer is built each time and
  // not cached.
  const domain::Span period{now - *days * domain::kDayMs, now};
  return answer(call.store.analytics(period, kTrendBuckets), 200,
                [&](const domain::Analytics& figures) { return analytics_json(figures, *days); });
}

serve::Response export_lots(const Call& call) {
  // The filter is a default one, not one read from the query, so query parameters do not narrow
  // the exported file.
  const auto lots = call.store.list_lots({});
  if (!lots) return problem_for(lots.error());
  return csv_file(lots_csv(*lots), export_file_name("lots", call.clock.now(), call.clock.zone()));
}

serve::Response export_bids(const Call& call) {
  const auto bids = call.store.list_bids();
  if (!bids) return problem_for(bids.error());
  return csv_file(bids_csv(*bids), export_file_name("bids", call.clock.now(), call.clock.zone()));
}

serve::Response platform_export(const Call& call) {
  // {platform} takes only the segments of the platforms with files.
  return export_answer(call.store, call.request, *platforms::marketplace_at(call.params.name), call.clock.now());
}

// A CSV file of lots: checked whole, then (unless a dry run) created in one
// transaction, or refused whole with every fault listed.
serve::Response import_lots(const Call& call) {
  // The limits named here are the ones the route table lists for this path; the two should be
  // changed together.
  const auto file = RequestBody::admit(call.request, kLotsFileBody);
  if (!file) return file.error();
  const auto dry_run = read_dry_run(parse_query(call.target.query));
  if (!dry_run) return problem_for(dry_run.error());

  const LotImport checked = read_lot_import(file->text(), call.clock.zone());
  // Faults are looked at before the dry-run flag, so a dry run of a faulty file gets the same
  // refusal as a real import. Past this line the rows can be taken as lots.
  if (checked.fault_count > 0) return import_problem(checked);
  // A dry run reports on the checked rows with an empty list of created lots and leaves before any
  // write to the store.
  if (*dry_run) return json_response(200, import_report_json(checked, {}, true));

  std::vector<domain::NewLot> lots;
  lots.reserve(checked.rows.size());
  for (const ImportRow& row : checked.rows) lots.push_back(row.lot);
  const domain::TimeMs now = call.clock.now();
  // All rows go to the store in a single call and share one creation time and one local day.
  const auto created = call.store.create_lots(lots, now, local_day(now, call.clock.zone()));
  if (!created) return problem_for(created.error());
  return json_response(200, import_report_json(checked, *created, false));
}

serve::Response import_results(const Call& call) {
  return results_import_answer(call.store, call.request, call.clock.now());
}

serve::Response saved_mappings(const Call& call) { return mappings_answer(call.store); }

serve::Response save_mappings(const Call& call) {
  return save_mappings_answer(call.store, call.request, call.clock.now());
}

serve::Response list_backups(const Call& call) { return answer(call.store.list_backups(), 200, backup_list_json); }

serve::Response back_up(const Call& call) { return answer(call.store.back_up_now(), 201, backup_json); }

serve::Response restore_backup(const Call& call) {
  // The result is held rather than returned at once so that the cache is emptied on failure as
  // well as on success.
  auto restored = call.store.restore_backup(call.params.name);
  // Every kept answer was built from the store as it was.
  call.cache.clear();
  // A file that is no store this program can open is the request's fault.
  if (!restored && restored.error().kind == ErrorKind::Unsupported) return problem(422, restored.error().message);
  return answer(restored, 200, restore_json);
}

serve::Response list_photos(const Call& call) { return list_photos_answer(call.store, call.params.id); }

serve::Response add_photo(const Call& call) {
  return add_photo_answer(call.store, call.request, call.params.id, call.clock.now());
}

serve::Response reorder_photos(const Call& call) {
  return reorder_photos_answer(call.store, call.request, call.params.id);
}

serve::Response display_photo(const Call& call) {
  return photo_file_answer(call.store, call.request, call.params.id, domain::PhotoSize::Display);
}

serve::Response delete_photo(const Call& call) { return delete_photo_answer(call.store, call.params.id); }

serve::Response photo_thumb(const Call& call) {
  return photo_file_answer(call.store, call.request, call.params.id, domain::PhotoSize::Thumb);
}

serve::Response platforms_answer(const Call&) { return json_response(200, platforms_json()); }

// The settings as saved, or every default before the first save.
serve::Response saved_settings(const Call& call) {
  auto document = call.store.settings_document();
  if (!document) return problem_for(document.error());
  // The stored text is read again through the checking reader, so a document that does not read
  // gives a problem answer instead of being passed on to the client.
  auto saved = read_saved_settings(*document);
  if (!saved) return problem_for(saved.error());
  return json_response(200, settings_json(*saved));
}

// The whole settings object, checked, then kept; the answer is what was kept.
serve::Response save_settings(const Call& call) {
  const auto settings = read_json_body(call.request, read_settings);
  if (!settings) return settings.error();
  // The stored text and the answer both come from this one object, so the client sees what was
  // written, not an echo of its own body.
  const ordered_json kept = settings_json(*settings);
  if (auto saved = call.store.save_settings_document(kept.dump(), call.clock.now()); !saved) {
    return problem_for(saved.error());
  }
  return json_response(200, kept);
}

// A path's methods stand together, in the order its Allow lists them.
constexpr Route kRoutes[] = {
    {"GET", "/api/stats", stats},
    {"GET", "/api/health", health},
    {"GET", "/api/lots", list_lots},
    {"POST", "/api/lots", create_lot, &kJsonBody},
    {"GET", "/api/lots/{id}", get_lot},
    {"PATCH", "/api/lots/{id}", update_lot, &kJsonBody},
    {"DELETE", "/api/lots/{id}", delete_lot},
    {"PATCH", "/api/lots/listings", update_listings, &kJsonBody},
    {"POST", "/api/lots/{id}/status", change_status, &kJsonBody},
    {"GET", "/api/lots/{id}/bids", lot_bids},
    {"POST", "/api/lots/{id}/bids", place_bid, &kJsonBody},
    {"GET", "/api/bids", list_bids},
    {"GET", "/api/analytics", analytics},
    {"GET", "/api/export/lots.csv", export_lots},
    {"GET", "/api/export/bids.csv", export_bids},
    {"POST", "/api/export/{platform}", platform_export, &kJsonBody},
    {"POST", "/api/import/lots", import_lots, &kLotsFileBody},
    {"POST", "/api/import/results", import_results, &kReportFileBody},
    {"GET", "/api/import/mappings", saved_mappings},
    {"PUT", "/api/import/mappings", save_mappings, &kJsonBody},
    {"GET", "/api/backups", list_backups},
    {"POST", "/api/backups", back_up},
    {"POST", "/api/backups/{backup}/restore", restore_backup},
    {"GET", "/api/lots/{id}/photos", list_photos},
    {"POST", "/api/lots/{id}/photos", add_photo, &kPhotoBody},
    {"PATCH", "/api/lots/{id}/photos", reorder_photos, &kJsonBody},
    {"GET", "/api/photos/{id}", display_photo},
    {"DELETE", "/api/photos/{id}", delete_photo},
    {"GET", "/api/photos/{id}/thumb", photo_thumb},
    {"GET", "/api/platforms", platforms_answer},
    {"GET", "/api/settings", saved_settings},
    {"PUT", "/api/settings", save_settings, &kJsonBody},
};

// 16 hex digits from the system's random source, enough that two requests
// in one log never share one.
std::string new_request_id() {
  // Each thread seeds its own generator once, so requests on different threads need no lock here.
  thread_local std::mt19937_64 generator{std::random_device{}()};
  // Sixteen digits and the terminating zero. The format pads with zeros, so a value of 255 still
  // gives sixteen characters, ending in ff.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(generator()));
  return text;
}

// The problem body with `requestId` added, so a failure on screen can be
// found in the log.
void with_request_id(serve::Response& response, const std::string& id) {
  // The last argument turns parse exceptions off: a body that is not JSON yields a discarded
  // value, which is no object, and the response is left as it was.
  auto body = ordered_json::parse(response.body.begin(), response.body.end(), nullptr, false);
  if (!body.is_object()) return;
  body["requestId"] = id;
  response.body = json_body(body);
}

}  // namespace

// The span points at a constant table with static storage, so it stays valid for the whole run of
// the program.
std::span<const Route> api_routes() { return kRoutes; }

// Wraps routing so that an exception from a handler becomes an ordinary 500 answer. The failure
// message goes to the log entry, while the body carries only the general sentence.
serve::Response Api::handle(const serve::Request& request) const {
  const std::string id = new_request_id();
  serve::Response response;
  try {
    response = route(request);
  } catch (const std::exception& thrown) {
    // Only a library (an allocation, the JSON writer) or a broken store
    // throws; the client learns nothing of it, the log does.
    response = problem(500, "The server could not complete the request.");
    response.failure_message = std::string("the request's work threw: ") + thrown.what();
  } catch (...) {
    response = problem(500, "The server could not complete the request.");
    response.failure_message = "the request's work threw something that is not an exception";
  }
  // The log gets the path without its query. It is split again here because the target made in
  // route is local to that method.
  const std::string_view path = split_target(request.url).path;
  // Only answers of 500 and above count as errors; a 404 or a refused body is logged at debug
  // level.
  const log::Level level = response.status >= 500 ? log::Level::Error : log::Level::Debug;
  if (log_.wants(level)) {
    log_.write({level, id, request.method, path, response.status, response.failure_code, response.failure_message});
  }
  // The pointer looks into the header list, so it must be used before the push_back calls below,
  // which may move the headers.
  if (const std::string* type = response.header("Content-Type"); type && *type == "application/problem+json") {
    with_request_id(response, id);
  }
  // These headers are added after the cache has taken its copy, so a kept answer holds no request
  // id and each request gets its own.
  response.headers.push_back({"X-Request-Id", id});
  response.headers.push_back({"Gavelry-Store", std::string(store_.kind())});
  return response;
}

serve::Response Api::route(const serve::Request& request) const {
  const Target target = split_target(request.url);
  Routing found = find_route(kRoutes, request.method, target.path);
  if (found.route != nullptr) {
    // The Call is a temporary that lives until the handler returns, and the response comes back by
    // value, so nothing in it depends on the Call afterwards.
    return found.route->handler({request, target, std::move(found.params), store_, clock_, cache_});
  }
  // With no route found, the list of allowed methods tells the two cases apart: empty means the
  // path is unknown and gives 404, otherwise the path exists under other methods and gives 405
  // with that list in Allow.
  if (found.allow.empty()) return problem(404, "There is no API resource at this path.");
  serve::Response refused = problem(405, "This resource does not answer " + request.method + ".");
  refused.headers.push_back({"Allow", std::move(found.allow)});
  return refused;
}

}  // namespace gavelry::api
