#pragma once
// Advisory locks (flock) between the programs that use one store file.
// SQLite's own locks say nothing about whether a file is open at all; a
// restore swaps the file under the store's name, and must know that no other
// program has it open, since a program holding the old file would keep
// writing to it (and to a -wal that no longer belongs to the file).

#include <filesystem>
#include <string>

#include "core/result.hpp"

namespace gavelry::store::sqlite {

enum class LockMode { Shared, Exclusive };

// A flock on one file, created (mode 0600) when missing and never removed:
// removing it would let two programs lock two different files of one name.
// Released when this object goes (or the process ends, even by kill -9).
// Locks of one process on separate LockFiles conflict like any others.
class LockFile {
 public:
  enum class Wait { No, Yes };

  // Conflict when `wait` is No and another holder's mode excludes `mode`.
  static Result<LockFile> take(const std::filesystem::path& path, LockMode mode, Wait wait);

  LockFile(LockFile&& other) noexcept;
  LockFile& operator=(LockFile&& other) noexcept;
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;
  ~LockFile();

 private:
  explicit LockFile(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// The lock of the store at `store_path`, on the file beside it,
// "<store_path>.lock". Every program that opens the store holds it Shared
// while the store is open; a restore takes it Exclusive. Never waits:
// Conflict at once when it cannot be had.
class StoreLock {
 public:
  static std::filesystem::path lock_path(const std::string& store_path);

  // Conflict "another program has the store open" for Exclusive, and "the
  // store is being restored" for Shared, when another holder excludes it.
  static Result<StoreLock> acquire(const std::string& store_path, LockMode mode);

  LockMode mode() const { return mode_; }

 private:
  StoreLock(LockFile file, LockMode mode) : file_(std::move(file)), mode_(mode) {}
  LockFile file_;
  LockMode mode_;
};

}  // namespace gavelry::store::sqlite
