#pragma once
// Today's automatic backup of an SQLite store, made by whichever program has
// the store open: checked at once, then every `interval`, on a thread of its
// own so that neither start-up nor requests wait for the copy. Several
// programs on one store share the job through the backup folder's lock.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "core/result.hpp"

namespace gavelry::app {

inline constexpr std::chrono::minutes kBackupCheckInterval{10};

class DailyBackups {
 public:
  // `report` hears of each failed check (from this object's thread); the
  // next check tries again.
  DailyBackups(std::string store_path, std::chrono::milliseconds interval, std::function<void(const Error&)> report);
  // Waits for a backup under way to end.
  ~DailyBackups();
  DailyBackups(const DailyBackups&) = delete;
  DailyBackups& operator=(const DailyBackups&) = delete;

 private:
  void run();

  const std::string store_path_;
  const std::chrono::milliseconds interval_;
  const std::function<void(const Error&)> report_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace gavelry::app
