/*
 * Guards a store with an advisory flock on a file beside it: shared holders coexist, an exclusive
 * one shuts out all others. The lock lives as long as the object owning the descriptor; the file
 * itself stays on disk.
 */
#include "store/sqlite/store_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace gavelry::store::sqlite {

Result<LockFile> LockFile::take(const std::filesystem::path& path, LockMode mode, Wait wait) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    return fail(ErrorKind::System, "cannot open the lock file '" + path.string() + "': " + std::strerror(errno));
  }
  // Owns the descriptor before flock is tried, so the failing returns below close it.
  LockFile file(fd);
  const int operation = (mode == LockMode::Shared ? LOCK_SH : LOCK_EX) | (wait == Wait::No ? LOCK_NB : 0);
  while (::flock(fd, operation) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return fail(ErrorKind::Conflict, "'" + path.string() + "' is locked by another holder");
    return fail(ErrorKind::System, "cannot lock '" + path.string() + "': " + std::strerror(errno));
  }
  return file;
}

// The -1 left behind keeps the moved-from object's destructor from closing the descriptor, which
// would drop the lock.
LockFile::LockFile(LockFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

LockFile& LockFile::operator=(LockFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

// Closing the last descriptor of the open file releases its flock.
LockFile::~LockFile() {
  if (fd_ >= 0) ::close(fd_);
}

// A separate file, because flock follows the opened file, not its name: a restore swaps the store
// file, and "a.db.lock" outlasts that.
std::filesystem::path StoreLock::lock_path(const std::string& store_path) { return store_path + ".lock"; }

Result<StoreLock> StoreLock::acquire(const std::string& store_path, LockMode mode) {
  auto file = LockFile::take(lock_path(store_path), mode, LockFile::Wait::No);
  if (!file) {
    if (file.error().kind != ErrorKind::Conflict) return fail(std::move(file.error()));
    // A shared request conflicts only with an exclusive holder.
    return fail(ErrorKind::Conflict,
                mode == LockMode::Exclusive ? "another program has the store open" : "the store is being restored");
  }
  return StoreLock(std::move(*file), mode);
}

}  // namespace gavelry::store::sqlite
