#include "api/api.hpp"

#include <algorithm>
#include <cctype>
#include <exception>
#include <cstdio>
#include <optional>
#include <random>
#include <string_view>

#include "api/analytics_json.hpp"
#include "api/body_limits.hpp"
#include "api/csv_export.hpp"
#include "api/date_time.hpp"
#include "api/export_answer.hpp"
#include "api/platforms_json.hpp"
#include "platforms/registry.hpp"
#include "api/export_plan.hpp"
#include "api/import_json.hpp"
#include "api/json_object.hpp"
#include "api/json_writing.hpp"
#include "api/lot_filter.hpp"
#include "api/lot_import.hpp"
#include "api/results_answer.hpp"
#include "api/photo_answers.hpp"
#include "api/problem.hpp"
#include "api/request_bodies.hpp"
#include "api/request_target.hpp"
#include "api/settings_json.hpp"

namespace gavelry::api {
namespace {

using nlohmann::ordered_json;

serve::Response csv_file(const std::string& text, const std::string& file_name) {
  return {.status = 200,
          .headers = {{"Content-Type", "text/csv; charset=utf-8"},
                      {"Content-Disposition", "attachment; filename=\"" + file_name + "\""},
                      {"Cache-Control", "no-store"}},
          .body = {text.begin(), text.end()}};
}

template <class T, class Write>
serve::Response answer(const Result<T>& result, int status, Write write) {
  if (!result) return problem_for(result.error());
  return json_response(status, write(*result));
}

template <class Record, class Write>
ordered_json array_of(const std::vector<Record>& records, Write write) {
  ordered_json out = ordered_json::array();
  for (const auto& record : records) out.push_back(write(record));
  return out;
}

// One page of a newest-first list, read with one record more than the page
// holds: when that one came, the answer links to the next page.
template <class Record, class Write>
serve::Response page_of(Result<std::vector<Record>> records, std::int64_t limit, std::int64_t offset,
                        const Target& target, const std::vector<QueryParam>& query, Write write) {
  if (!records) return problem_for(records.error());
  const bool more = static_cast<std::int64_t>(records->size()) > limit;
  if (more) records->resize(static_cast<std::size_t>(limit));
  serve::Response response = json_response(200, array_of(*records, write));
  if (more) {
    response.headers.push_back(
        {"Link", "<" + next_page_url(target.path, query, limit, offset + limit) + ">; rel=\"next\""});
  }
  return response;
}

// A POST or PATCH body read as a domain request, or the answer that refuses
// it: 413, 415, 400 or 422.
template <class T>
using BodyOr = tl::expected<T, serve::Response>;

template <class Read, class T = typename std::invoke_result_t<Read, const JsonObject&>::value_type>
BodyOr<T> read_body(const serve::Request& request, Read read) {
  using Refusal = tl::unexpected<serve::Response>;
  if (request.body.size() > kMaxJsonBody) {
    return Refusal(problem(413, "The body is larger than " + std::to_string(kMaxJsonBody) + " bytes."));
  }
  if (!has_media_type(request, "application/json")) {
    return Refusal(problem(415, "The body must be sent as application/json."));
  }
  const std::string_view text(reinterpret_cast<const char*>(request.body.data()), request.body.size());
  auto object = read_json_object(text);
  if (!object) {
    Error& error = object.error();
    const int status = error.fields.empty() ? 400 : 422;
    return Refusal(problem(status, std::move(error.message), std::move(error.fields)));
  }
  auto value = read(*object);
  if (!value) return Refusal(problem_for(value.error()));
  return std::move(*value);
}

// 16 hex digits from the system's random source, enough that two requests
// in one log never share one.
std::string new_request_id() {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(generator()));
  return text;
}

// The problem body with `requestId` added, so a failure on screen can be
// found in the log.
void with_request_id(serve::Response& response, const std::string& id) {
  auto body = ordered_json::parse(response.body.begin(), response.body.end(), nullptr, false);
  if (!body.is_object()) return;
  body["requestId"] = id;
  response.body = json_body(body);
}

}  // namespace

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
  const std::string_view path = split_target(request.url).path;
  const log::Level level = response.status >= 500 ? log::Level::Error : log::Level::Debug;
  if (log_.wants(level)) {
    log_.write({level, id, request.method, path, response.status, response.failure_code, response.failure_message});
  }
  if (const std::string* type = response.header("Content-Type"); type && *type == "application/problem+json") {
    with_request_id(response, id);
  }
  response.headers.push_back({"X-Request-Id", id});
  response.headers.push_back({"Gavelry-Store", std::string(store_.kind())});
  return response;
}

serve::Response Api::route(const serve::Request& request) const {
  const Target target = split_target(request.url);
  const auto matched = match_route(target.path);
  if (!matched) return problem(404, "There is no API resource at this path.");
  const auto& [resource, id, name] = *matched;
  const std::string_view method = request.method;

  switch (resource) {
    case Resource::Stats: {
      if (method != "GET") break;
      const domain::DayWindow today = local_day_window(clock_.now());
      return cached("stats " + std::to_string(today.start),
                    [&] { return answer(store_.stats(today), 200, stats_json); });
    }

    case Resource::Health:
      if (method != "GET") break;
      return answer(store_.schema_version(), 200, [this](int version) {
        return ordered_json{{"store", store_.kind()}, {"schemaVersion", version}};
      });

    case Resource::Lots:
      if (method == "GET") {
        const auto query = parse_query(target.query);
        auto filter = read_lot_filter(query);
        if (!filter) return problem_for(filter.error());
        return cached("lots " + std::string(target.query), [&] {
          const std::int64_t limit = *filter->limit;
          filter->limit = limit + 1;
          return page_of(store_.list_lots(*filter), limit, filter->offset, target, query, lot_json);
        });
      }
      if (method == "POST") {
        const auto lot = read_body(request, read_new_lot);
        if (!lot) return lot.error();
        const domain::TimeMs now = clock_.now();
        const auto created = store_.create_lot(*lot, now, local_day(now));
        serve::Response response = answer(created, 201, lot_json);
        if (created) response.headers.push_back({"Location", "/api/lots/" + std::to_string(created->id)});
        return response;
      }
      break;

    case Resource::Lot:
      if (method == "GET") return answer(store_.get_lot(id), 200, lot_json);
      if (method == "PATCH") {
        const auto patch = read_body(request, read_lot_patch);
        if (!patch) return patch.error();
        return answer(store_.update_lot(id, *patch, clock_.now()), 200, lot_json);
      }
      if (method == "DELETE") {
        const auto deleted = store_.delete_lot(id);
        if (!deleted) return problem_for(deleted.error());
        return {.status = 204, .headers = {{"Cache-Control", "no-store"}}, .body = {}};
      }
      break;

    case Resource::LotsListings:
      if (method == "PATCH") {
        const auto lots = read_body(request, read_lots_listings);
        if (!lots) return lots.error();
        return answer(store_.update_listings(*lots, clock_.now()), 200, [](const auto& changed) {
          return ordered_json{{"lots", array_of(changed, lot_json)}};
        });
      }
      break;

    case Resource::LotStatus:
      if (method == "POST") {
        const auto change = read_body(request, read_status_change);
        if (!change) return change.error();
        return answer(store_.change_status(id, *change, clock_.now()), 200, lot_json);
      }
      break;

    case Resource::Bids: {
      if (method != "GET") break;
      const auto query = parse_query(target.query);
      auto page = read_page(query);
      if (!page) return problem_for(page.error());
      return cached("bids " + std::string(target.query), [&] {
        const std::int64_t limit = *page->limit;
        page->limit = limit + 1;
        return page_of(store_.list_bids(*page), limit, page->offset, target, query, bid_json);
      });
    }

    case Resource::LotBids:
      if (method == "GET") {
        return answer(store_.list_lot_bids(id), 200, [](const auto& bids) { return array_of(bids, bid_json); });
      }
      if (method == "POST") {
        const auto bid = read_body(request, read_new_bid);
        if (!bid) return bid.error();
        return answer(store_.place_bid(id, *bid, clock_.now()), 201, bid_json);
      }
      break;

    case Resource::Analytics: {
      if (method != "GET") break;
      const auto days = read_analytics_days(parse_query(target.query));
      if (!days) return problem_for(days.error());
      const domain::TimeMs now = clock_.now();
      const domain::Span period{now - *days * domain::kDayMs, now};
      return answer(store_.analytics(period, kTrendBuckets), 200,
                    [&](const domain::Analytics& figures) { return analytics_json(figures, *days); });
    }

    case Resource::ExportLots: {
      if (method != "GET") break;
      const auto lots = store_.list_lots({});
      if (!lots) return problem_for(lots.error());
      return csv_file(lots_csv(*lots), export_file_name("lots", clock_.now()));
    }

    case Resource::ExportBids: {
      if (method != "GET") break;
      const auto bids = store_.list_bids();
      if (!bids) return problem_for(bids.error());
      return csv_file(bids_csv(*bids), export_file_name("bids", clock_.now()));
    }

    case Resource::ImportLots:
      if (method != "POST") break;
      return import_lots(request, target.query);

    case Resource::PlatformExport: {
      if (method != "POST") break;
      const platforms::Marketplace* platform = platforms::marketplace_at(name);
      if (platform == nullptr) break;  // match_route names only the platforms with files
      return export_answer(store_, request, *platform, clock_.now());
    }

    case Resource::ImportResults:
      if (method != "POST") break;
      return results_import_answer(store_, request, clock_.now());

    case Resource::ImportMappings:
      if (method == "GET") return mappings_answer(store_);
      if (method == "PUT") return save_mappings_answer(store_, request, clock_.now());
      break;

    case Resource::Backups:
      if (method == "GET") return answer(store_.list_backups(), 200, backup_list_json);
      if (method == "POST") return answer(store_.back_up_now(), 201, backup_json);
      break;

    case Resource::LotPhotos:
      if (method == "GET") return list_photos_answer(store_, id);
      if (method == "POST") return add_photo_answer(store_, request, id, clock_.now());
      if (method == "PATCH") return reorder_photos_answer(store_, request, id);
      break;

    case Resource::Photo:
      if (method == "GET") return photo_file_answer(store_, request, id, domain::PhotoSize::Display);
      if (method == "DELETE") return delete_photo_answer(store_, id);
      break;

    case Resource::PhotoThumb:
      if (method == "GET") return photo_file_answer(store_, request, id, domain::PhotoSize::Thumb);
      break;

    case Resource::Platforms:
      if (method == "GET") return json_response(200, platforms_json());
      break;

    case Resource::Settings:
      if (method == "GET") return settings_answer();
      if (method == "PUT") return save_settings(request);
      break;

    case Resource::BackupRestore: {
      if (method != "POST") break;
      auto restored = store_.restore_backup(name);
      // Every kept answer was built from the store as it was.
      cache_.clear();
      // A file that is no store this program can open is the request's fault.
      if (!restored && restored.error().kind == ErrorKind::Unsupported) {
        return problem(422, restored.error().message);
      }
      return answer(restored, 200, restore_json);
    }
  }
  serve::Response refused = problem(405, "This resource does not answer " + std::string(method) + ".");
  refused.headers.push_back({"Allow", std::string(allowed_methods(resource))});
  return refused;
}

// The settings as saved, or every default before the first save.
serve::Response Api::settings_answer() const {
  auto document = store_.settings_document();
  if (!document) return problem_for(document.error());
  auto settings = read_saved_settings(*document);
  if (!settings) return problem_for(settings.error());
  return json_response(200, settings_json(*settings));
}

// The whole settings object, checked, then kept; the answer is what was kept.
serve::Response Api::save_settings(const serve::Request& request) const {
  if (request.body.size() > kMaxJsonBody) {
    return problem(413, "The body is larger than " + std::to_string(kMaxJsonBody) + " bytes.");
  }
  if (!has_media_type(request, "application/json")) return problem(415, "The body must be sent as application/json.");
  auto settings = read_settings({reinterpret_cast<const char*>(request.body.data()), request.body.size()});
  if (!settings) {
    Error& error = settings.error();
    const int status = error.fields.empty() ? 400 : 422;
    return problem(status, std::move(error.message), std::move(error.fields));
  }
  const nlohmann::ordered_json kept = settings_json(*settings);
  if (auto saved = store_.save_settings_document(kept.dump(), clock_.now()); !saved) return problem_for(saved.error());
  return json_response(200, kept);
}

serve::Response Api::cached(const std::string& key, const std::function<serve::Response()>& build) const {
  // The generation is read before the answer is built, so a kept answer is
  // never older than the generation it is kept under.
  const auto generation = store_.generation();
  if (!generation) return build();
  if (auto kept = cache_.find(key, *generation)) return std::move(*kept);
  serve::Response response = build();
  if (response.status == 200) cache_.keep(key, *generation, response);
  return response;
}

// A CSV file of lots: checked whole, then (unless a dry run) created in one
// transaction, or refused whole with every fault listed.
serve::Response Api::import_lots(const serve::Request& request, std::string_view query) const {
  if (request.body.size() > kMaxCsvBody) {
    return problem(413, "The file is larger than " + std::to_string(kMaxCsvBody) + " bytes.");
  }
  if (!has_media_type(request, "text/csv")) return problem(415, "The file must be sent as text/csv.");
  const auto dry_run = read_dry_run(parse_query(query));
  if (!dry_run) return problem_for(dry_run.error());

  const std::string_view text(reinterpret_cast<const char*>(request.body.data()), request.body.size());
  const LotImport checked = read_lot_import(text);
  if (checked.fault_count > 0) return import_problem(checked);
  if (*dry_run) return json_response(200, import_report_json(checked, {}, true));

  std::vector<domain::NewLot> lots;
  lots.reserve(checked.rows.size());
  for (const ImportRow& row : checked.rows) lots.push_back(row.lot);
  const domain::TimeMs now = clock_.now();
  const auto created = store_.create_lots(lots, now, local_day(now));
  if (!created) return problem_for(created.error());
  return json_response(200, import_report_json(checked, *created, false));
}

}  // namespace gavelry::api
