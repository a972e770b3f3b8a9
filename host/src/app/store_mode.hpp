#pragma once
// Store mode: a store opened from --data, and the REST API over it, answering
// "/api" beside the asset handler. Both programs compose it the same way; the
// desktop additionally moves the API off its main thread.

#include <memory>
#include <string>

#include "api/api.hpp"
#include "api/clock.hpp"
#include "core/result.hpp"
#include "serve/http_types.hpp"
#include "serve/request_handler.hpp"
#include "shell/answer_request.hpp"
#include "store/store.hpp"

namespace gavelry::app {

class DailyBackups;

// The store --data names, opened (created or upgraded): a PostgreSQL
// database for a postgresql:// URI or a key=value conninfo
// (store::names_postgres_store), else the SQLite file at that path.
Result<std::unique_ptr<store::Store>> open_store(const std::string& data);

class StoreMode {
 public:
  // Opens the store named by --data (open_store).
  // An SQLite store also gets its daily backup from here.
  static Result<std::unique_ptr<StoreMode>> open(const std::string& data);
  ~StoreMode();

  std::string_view store_kind() const { return store_->kind(); }

  // "/api" by the API; everything else by the asset handler, whose documents
  // are marked as served in store mode.
  Result<serve::Response> answer(const serve::AppOriginHandler& handler, const serve::Request& request) const;

  serve::Response answer_api(const serve::Request& request) const { return api_.handle(request); }

 private:
  explicit StoreMode(std::unique_ptr<store::Store> store);

  std::unique_ptr<store::Store> store_;
  api::SystemClock clock_;
  api::Api api_;
  // An SQLite store's daily backup, by this program while it has the store
  // open; stopped before the store closes.
  std::unique_ptr<DailyBackups> daily_backups_;
};

// Threads of gavelry-server in store mode. A request waits on the disk for
// its commit, and writers that wait together share one: more threads than
// cores, so that many writes are in flight at once.
inline constexpr unsigned kStoreServerThreads = 16;

class WorkerPool;

// Threads that answer the window's "/api" requests.
inline constexpr std::size_t kStoreWorkerThreads = 2;

// The window's answer in store mode: assets at once on the main loop; "/api"
// on a worker, so that a slow query never freezes the window, replied to
// when done. `mode` and `workers` must outlive every request.
shell::AnswerRequest answer_in_store_mode(serve::AppOriginHandler handler, const StoreMode& mode, WorkerPool& workers);

}  // namespace gavelry::app
