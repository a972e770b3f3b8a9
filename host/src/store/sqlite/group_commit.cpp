#include "store/sqlite/group_commit.hpp"

#include "store/sqlite/transaction.hpp"

namespace gavelry::store::sqlite {

void GroupCommit::submit(Job& job) {
  std::unique_lock lock(mutex_);
  queue_.push_back(&job);
  while (!job.done) {
    if (committing_) {
      finished_.wait(lock);
      continue;
    }
    // Lead one batch: this job is in it, since every job ahead of it was
    // taken by an earlier batch or is taken now.
    committing_ = true;
    std::deque<Job*> batch;
    while (!queue_.empty() && batch.size() < max_batch_) {
      batch.push_back(queue_.front());
      queue_.pop_front();
    }
    lock.unlock();
    const bool committed = commit_batch(batch);
    lock.lock();
    if (committed) ++commits_;
    for (Job* finished : batch) finished->done = true;
    committing_ = false;
    finished_.notify_all();
  }
}

bool GroupCommit::commit_batch(const std::deque<Job*>& batch) {
  const auto fail_all = [&batch](const Error& error) {
    for (Job* job : batch) {
      if (!job->error) job->error = error;
    }
    return false;
  };
  auto lease = pool_.acquire();
  if (!lease) return fail_all(lease.error());
  Connection& connection = **lease;
  auto transaction = Transaction::write(connection);
  if (!transaction) return fail_all(transaction.error());

  // A job alone needs no savepoint: its failure rolls the transaction back.
  // Within a savepoint, SQLite journals again every page each statement
  // changes, and keeps it all until the savepoint goes: a job of many
  // statements (an export marking 10,000 lots) spilled that journal to a
  // temporary file, a system call a page, a third of a second.
  if (batch.size() == 1) {
    if (auto done = batch.front()->work(connection); !done) {
      batch.front()->error = std::move(done.error());
      return false;  // the transaction rolls back as it goes
    }
    if (auto committed = transaction->commit(); !committed) return fail_all(committed.error());
    return true;
  }
  for (Job* job : batch) {
    if (auto saved = connection.exec("SAVEPOINT write"); !saved) return fail_all(saved.error());
    if (auto done = job->work(connection); !done) {
      job->error = std::move(done.error());
      if (auto undone = connection.exec("ROLLBACK TO write"); !undone) return fail_all(undone.error());
    }
    if (auto released = connection.exec("RELEASE write"); !released) return fail_all(released.error());
  }
  if (auto committed = transaction->commit(); !committed) return fail_all(committed.error());
  return true;
}

}  // namespace gavelry::store::sqlite
