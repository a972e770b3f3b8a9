/*
 * Loads the store module and opens the store on a thread of its own, holding requests until that
 * has ended. The opener thread finds the module, calls its entry point, publishes the result under
 * the mutex and then replays the held requests. Callers of answer() either queue or go straight to
 * the store, depending on done_, and wait() blocks on the same flag.
 */
#include "app/window_store_opening.hpp"

#include <dlfcn.h>

#include <filesystem>

namespace gavelry::app {
namespace {

std::string this_program() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

// RTLD_LOCAL: the module's libraries stay out of the program's symbol scope,
// so every later lookup (the GL driver's, GTK's modules') searches no more
// libraries than the demo's.
Result<OpenWindowStore> load_module() {
  std::string tried;
  for (const std::string& candidate : window_store_module_candidates(this_program())) {
    std::error_code error;
    // Only an absent file moves the search on; one that exists but does not load ends it with the
    // loader's own message.
    if (!std::filesystem::exists(candidate, error)) {
      tried += (tried.empty() ? "" : ", ") + candidate;
      continue;
    }
    // RTLD_NOW resolves every function here, so a missing one fails the load instead of a later
    // call.
    void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) return fail(ErrorKind::System, std::string("the store module cannot be loaded: ") + dlerror());
    void* entry = dlsym(module, kOpenWindowStoreSymbol);
    if (entry == nullptr) return fail(ErrorKind::Internal, candidate + " is not Gavelry's store module");
    // The module is never unloaded, as the store's code must stay mapped while the store lives.
    return reinterpret_cast<OpenWindowStore>(entry);
  }
  return fail(ErrorKind::NotFound, "the store module is missing (looked for " + tried + ")");
}

}  // namespace

std::vector<std::string> window_store_module_candidates(const std::string& program_path) {
  const std::filesystem::path folder = std::filesystem::path(program_path).parent_path();
  // With "../lib/x/gavelry" as the installed folder, a program in /usr/bin gives
  // /usr/lib/x/gavelry/gavelry-store.so second.
  return {(folder / kWindowStoreModuleName).string(),
          (folder / kInstalledModuleFolder / kWindowStoreModuleName).lexically_normal().string()};
}

// The thread uses the other members at once, so opener_ must stay declared last.
WindowStoreOpening::WindowStoreOpening(std::string data, serve::AppOriginHandler handler)
    : opener_([this, data = std::move(data), handler = std::move(handler)]() mutable { open(data, std::move(handler)); }) {}

WindowStoreOpening::~WindowStoreOpening() {
  // Join first, as the opener still writes store_ and replays requests; assigning the error then
  // destroys the open store.
  if (opener_.joinable()) opener_.join();
  store_ = fail(ErrorKind::Internal, "closed");
}

void WindowStoreOpening::open(const std::string& data, serve::AppOriginHandler handler) {
  Result<std::unique_ptr<WindowStore>> opened = fail(ErrorKind::Internal, "not opened");
  if (Result<OpenWindowStore> entry = load_module(); !entry) {
    opened = fail(std::move(entry.error()));
  } else {
    (*entry)(data, std::move(handler), opened);
  }
  std::vector<std::pair<serve::Request, shell::Reply>> waiting;
  {
    std::lock_guard lock(mutex_);
    store_ = std::move(opened);
    done_ = true;
    // Swapped under the lock that sets done_, so a request is either in this list or sees the
    // store settled; none is lost between.
    waiting.swap(waiting_);
  }
  settled_.notify_all();
  // A store that failed ends the program before its window shows (wait()):
  // what waited is never answered.
  if (store_) {
    // Runs without the lock, so new requests need not wait for the replay.
    for (auto& [request, reply] : waiting) (*store_)->answer(std::move(request), std::move(reply));
  }
}

shell::AnswerRequest WindowStoreOpening::answer() {
  return [this](serve::Request request, shell::Reply reply) {
    {
      std::lock_guard lock(mutex_);
      if (!done_) {
        waiting_.emplace_back(std::move(request), std::move(reply));
        return;
      }
    }
    // Needs no lock: done_ was seen true under the mutex, and after that only the destructor
    // changes store_.
    if (store_) (*store_)->answer(std::move(request), std::move(reply));
  };
}

Result<void> WindowStoreOpening::wait() {
  std::unique_lock lock(mutex_);
  // The predicate also covers a store that settled before this call, whose notification is already
  // past.
  settled_.wait(lock, [this] { return done_; });
  if (!store_) return fail(store_.error());
  return {};
}

}  // namespace gavelry::app
