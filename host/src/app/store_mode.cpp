/*
 * Opens the store that a --data value names and splits requests between the REST API and the asset
 * handler. StoreMode::answer does both on the calling thread, while answer_in_store_mode makes the
 * same split but posts API requests to a worker pool. Successful asset answers pass through
 * mark_store_mode on either route.
 */
#include "app/store_mode.hpp"

#include <utility>

#include "app/daily_backups.hpp"
#include "app/store_routing.hpp"
#include "api/problem.hpp"
#include "app/worker_pool.hpp"
#include "log/log.hpp"
#include "store/postgres/postgres_store.hpp"
#include "store/sqlite/sqlite_store.hpp"

namespace gavelry::app {

// The API is built on *store_ and clock_, so both must stay declared before api_; the parameter
// `store` is already empty by then.
StoreMode::StoreMode(std::unique_ptr<store::Store> store)
    : store_(std::move(store)), api_(*store_, clock_, log::standard_error()) {}

Result<std::unique_ptr<store::Store>> open_store(const std::string& data) {
  return store::names_postgres_store(data) ? store::open_postgres_store(data) : store::open_sqlite_store(data);
}

// Defaulted here because the header only declares DailyBackups, and deleting it through its
// unique_ptr needs the complete type.
StoreMode::~StoreMode() = default;

Result<std::unique_ptr<StoreMode>> StoreMode::open(const std::string& data) {
  Result<std::unique_ptr<store::Store>> store = open_store(data);
  if (!store) return fail(std::move(store.error()));
  std::unique_ptr<StoreMode> mode(new StoreMode(std::move(*store)));
  // The same test as in open_store, so the two agree on the kind; with PostgreSQL daily_backups_
  // stays null.
  if (!store::names_postgres_store(data)) {
    mode->daily_backups_ = std::make_unique<DailyBackups>(data, kBackupCheckInterval, [](const Error& error) {
      log::standard_error().write({.code = error.code, .message = "the daily backup failed: " + error.message});
    });
  }
  return mode;
}

Result<serve::Response> StoreMode::answer(const serve::AppOriginHandler& handler,
                                          const serve::Request& request) const {
  if (is_api_request(request.url)) return api_.handle(request);
  Result<serve::Response> response = handler(request);
  if (response) mark_store_mode(*response, store_kind());
  return response;
}

shell::AnswerRequest answer_in_store_mode(serve::AppOriginHandler handler, const StoreMode& mode,
                                          WorkerPool& workers) {
  return [handler = std::move(handler), &mode, &workers](serve::Request request, shell::Reply reply) {
    if (!is_api_request(request.url)) {
      reply(mode.answer(handler, request));
      return;
    }
    // Request and reply move into the task, since this call may return before a worker runs it.
    workers.post([&mode, request = std::move(request), reply = std::move(reply)] {
      serve::Response response;
      try {
        response = mode.answer_api(request);
      } catch (...) {
        // The API answers its own failures; this is the last guard, so that
        // the page gets a 500 rather than a dropped request.
        response = api::problem(500, "The server could not complete the request.");
        log::standard_error().write({.method = request.method, .status = 500, .message = "the API's answer threw"});
      }
      // Outside the try, so that an exception from the reply itself does not lead to a second
      // reply.
      reply(std::move(response));
    });
  };
}

}  // namespace gavelry::app
