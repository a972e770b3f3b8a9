/*
 * Runs the backup check in a loop on a worker thread, sleeping between rounds until the interval
 * passes or the destructor wakes it.
 */
#include "app/daily_backups.hpp"

#include <utility>

#include "store/sqlite/backup.hpp"

namespace gavelry::app {

DailyBackups::DailyBackups(std::string store_path, std::chrono::milliseconds interval,
                           std::function<void(const Error&)> report)
    : store_path_(std::move(store_path)), interval_(interval), report_(std::move(report)) {
  // Started in the body, when all the members run() uses are initialized.
  thread_ = std::thread([this] { run(); });
}

DailyBackups::~DailyBackups() {
  {
    // Setting the flag under the mutex keeps the wake-up from falling between the worker's test
    // and its sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void DailyBackups::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    // Released during the copy so the destructor can set stopping_ meanwhile.
    lock.unlock();
    if (auto daily = store::sqlite::make_daily_backup_if_due(store_path_); !daily && report_) report_(daily.error());
    lock.lock();
    wake_.wait_for(lock, interval_, [this] { return stopping_; });
  }
}

}  // namespace gavelry::app
