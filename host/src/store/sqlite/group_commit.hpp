#pragma once
// Writes that arrive while another commit is on its way to disk share the
// next one. Each write runs in its own savepoint of one write transaction, so
// a refused write leaves the others untouched; every write is answered only
// after the commit that holds it is durable. One fsync for many writers is
// what makes durable writes fast on an ordinary disk.
//
// No thread of its own: the first waiting writer commits the batch (its own
// write and whatever queued meanwhile) and the others wait for its news.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

#include "core/result.hpp"
#include "store/sqlite/connection.hpp"
#include "store/sqlite/connection_pool.hpp"

namespace gavelry::store::sqlite {

class GroupCommit {
 public:
  explicit GroupCommit(ConnectionPool& pool, std::size_t max_batch = 64) : pool_(pool), max_batch_(max_batch) {}

  // Runs `work` inside a write transaction shared with other writers and
  // returns its result once that transaction is committed, or its error (or
  // the commit's) with nothing of it written.
  template <class T>
  Result<T> run(const std::function<Result<T>(Connection&)>& work) {
    std::optional<Result<T>> result;
    Job job([&](Connection& connection) -> Result<void> {
      result.emplace(work(connection));
      if (!*result) return fail(result->error());
      return {};
    });
    submit(job);
    if (job.error) return fail(std::move(*job.error));
    return std::move(*result);
  }

  // How many transactions have been committed, and how many writes are
  // queued for the next: what a benchmark or a test looks at.
  std::size_t commits() const {
    std::lock_guard lock(mutex_);
    return commits_;
  }
  std::size_t waiting() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
  }

 private:
  struct Job {
    explicit Job(std::function<Result<void>(Connection&)> w) : work(std::move(w)) {}
    std::function<Result<void>(Connection&)> work;
    std::optional<Error> error;  // the work's own, or the transaction's
    bool done = false;
  };

  void submit(Job& job);
  // One transaction for `batch`; sets each job's error, if any. Whether it
  // was committed.
  bool commit_batch(const std::deque<Job*>& batch);

  ConnectionPool& pool_;
  const std::size_t max_batch_;
  mutable std::mutex mutex_;
  std::condition_variable finished_;
  std::deque<Job*> queue_;
  bool committing_ = false;
  std::size_t commits_ = 0;
};

}  // namespace gavelry::store::sqlite
