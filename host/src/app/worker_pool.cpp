#include "app/worker_pool.hpp"

#include <exception>
#include <string>
#include <utility>

#include "log/log.hpp"

namespace gavelry::app {

WorkerPool::WorkerPool(std::size_t threads) {
  threads_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  wake_.notify_one();
}

void WorkerPool::run() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and nothing left to do
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    // A task that throws must not take its thread (and with it the
    // process) down: it is logged and the next task runs.
    try {
      work();
    } catch (const std::exception& thrown) {
      log::standard_error().write({.message = std::string("a worker's task threw: ") + thrown.what()});
    } catch (...) {
      log::standard_error().write({.message = "a worker's task threw something that is not an exception"});
    }
  }
}

}  // namespace gavelry::app
