#pragma once
// The window's store mode while it opens: the store module is loaded and the
// store opened on a thread of their own, beside the rest of start-up. Requests
// that come before the store is open wait for it, in the order they came; the
// windows show only once it is open (wait()).

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/window_store.hpp"
#include "core/result.hpp"

namespace gavelry::app {

// The installed program's private library folder, relative to the program's
// (../lib/<multiarch triplet>/gavelry, set by the build).
inline constexpr const char* kInstalledModuleFolder = GAVELRY_INSTALLED_MODULE_FOLDER;

// Where the store module is for a program at `program_path`: beside it (the
// build tree), else in the installed library folder.
std::vector<std::string> window_store_module_candidates(const std::string& program_path);

class WindowStoreOpening {
 public:
  WindowStoreOpening(std::string data, serve::AppOriginHandler handler);
  // Lets requests already taken finish their writes, then closes the store.
  ~WindowStoreOpening();
  WindowStoreOpening(const WindowStoreOpening&) = delete;
  WindowStoreOpening& operator=(const WindowStoreOpening&) = delete;

  // Answers every request under the app scheme; valid while this lives.
  shell::AnswerRequest answer();

  // Blocks until the store is open, or says why it cannot be.
  Result<void> wait();

 private:
  void open(const std::string& data, serve::AppOriginHandler handler);

  std::mutex mutex_;
  std::condition_variable settled_;
  bool done_ = false;
  Result<std::unique_ptr<WindowStore>> store_;
  std::vector<std::pair<serve::Request, shell::Reply>> waiting_;
  std::thread opener_;
};

}  // namespace gavelry::app
