// The store module's entry point: store mode for the window, built as a
// loadable module (window_store.hpp says why).

#include <memory>
#include <utility>

#include "app/store_mode.hpp"
#include "app/window_store.hpp"
#include "app/worker_pool.hpp"

namespace gavelry::app {
namespace {

class OpenWindowStoreMode final : public WindowStore {
 public:
  OpenWindowStoreMode(std::unique_ptr<StoreMode> mode, serve::AppOriginHandler handler)
      : mode_(std::move(mode)),
        workers_(kStoreWorkerThreads),
        answer_(answer_in_store_mode(std::move(handler), *mode_, workers_)) {}

  void answer(serve::Request request, shell::Reply reply) override { answer_(std::move(request), std::move(reply)); }

 private:
  std::unique_ptr<StoreMode> mode_;
  WorkerPool workers_;  // destroyed first: requests already taken finish their writes
  shell::AnswerRequest answer_;
};

}  // namespace
}  // namespace gavelry::app

extern "C" __attribute__((visibility("default"))) void gavelry_open_window_store(
    const std::string& data, gavelry::serve::AppOriginHandler handler,
    gavelry::Result<std::unique_ptr<gavelry::app::WindowStore>>& opened) {
  static_assert(std::is_same_v<decltype(&gavelry_open_window_store), gavelry::app::OpenWindowStore>);
  gavelry::Result<std::unique_ptr<gavelry::app::StoreMode>> mode = gavelry::app::StoreMode::open(data);
  if (!mode) {
    opened = gavelry::fail(std::move(mode.error()));
    return;
  }
  opened = std::unique_ptr<gavelry::app::WindowStore>(
      std::make_unique<gavelry::app::OpenWindowStoreMode>(std::move(*mode), std::move(handler)));
}
