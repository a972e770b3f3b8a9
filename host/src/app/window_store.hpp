#pragma once
// Store mode as the window sees it. The store's code (SQLite, libpq, libvips
// and the rest of the REST API) lives in a module of its own that the window
// loads only when --data names a store, so that the demo never loads those
// libraries and store mode loads them beside the rest of start-up. This is
// the whole of what the program and the module share.

#include <memory>
#include <string>

#include "core/result.hpp"
#include "serve/request_handler.hpp"
#include "shell/answer_request.hpp"

namespace gavelry::app {

// The store --data names, open, with the API over it and its workers running.
class WindowStore {
 public:
  virtual ~WindowStore() = default;
  // Assets at once on the calling thread, marked as served in store mode;
  // "/api" on a worker, replied to when done.
  virtual void answer(serve::Request request, shell::Reply reply) = 0;
};

// The module's one entry point: opens the store (created or upgraded) and
// starts its workers, or says why not.
using OpenWindowStore = void (*)(const std::string& data, serve::AppOriginHandler handler,
                                 Result<std::unique_ptr<WindowStore>>& opened);
inline constexpr const char* kOpenWindowStoreSymbol = "gavelry_open_window_store";

// The module's file name, beside the program in the build tree and in the
// installed program's private library folder (window_store_opening.hpp).
inline constexpr const char* kWindowStoreModuleName = "gavelry-store.so";

}  // namespace gavelry::app
