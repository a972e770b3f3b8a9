#include "app/store_mode.hpp"

#include <utility>

#include "app/store_routing.hpp"
#include "app/worker_pool.hpp"
#include "store/sqlite/sqlite_store.hpp"

namespace gavelry::app {

StoreMode::StoreMode(std::unique_ptr<store::Store> store) : store_(std::move(store)), api_(*store_, clock_) {}

Result<std::unique_ptr<StoreMode>> StoreMode::open(const std::string& data) {
  Result<std::unique_ptr<store::Store>> store = store::open_sqlite_store(data);
  if (!store) return fail(std::move(store.error()));
  return std::unique_ptr<StoreMode>(new StoreMode(std::move(*store)));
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
    workers.post([&mode, request = std::move(request), reply = std::move(reply)] { reply(mode.answer_api(request)); });
  };
}

}  // namespace gavelry::app
