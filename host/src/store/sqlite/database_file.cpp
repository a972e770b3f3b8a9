/*
 * Makes the folders a store file needs and then the empty file itself, open to their owner only.
 * Folders are made from the outermost inwards, since mkdir creates one level at a time, and the
 * file comes last. Whatever already exists counts as success and keeps its mode, so a second run
 * over the same path changes nothing.
 */
#include "store/sqlite/database_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace gavelry::store::sqlite {
namespace {

tl::unexpected<Error> system_error(const std::string& what, const std::string& path) {
  return fail(ErrorKind::System, what + " '" + path + "': " + std::strerror(errno));
}

}  // namespace

// mkdir with an exact mode: the umask may only take permissions away, and
// chmod undoes that for a folder this call created.
Result<void> make_private_folder(const std::filesystem::path& folder, std::string_view role) {
  if (::mkdir(folder.c_str(), 0700) == 0) {
    if (::chmod(folder.c_str(), 0700) != 0) return system_error("cannot set the mode of", folder);
    return {};
  }
  if (errno != EEXIST) return system_error("cannot create the folder", folder);
  struct stat info {};
  // stat follows symbolic links, so a link to a folder passes as a folder.
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return fail(ErrorKind::System, "'" + folder.string() + "' is in the way of " + std::string(role) + ": not a folder");
  }
  return {};
}

Result<void> prepare_database_file(const std::string& path) {
  if (path.empty()) return fail(ErrorKind::InvalidArgument, "the store's path is empty");
  const std::filesystem::path file(path);

  std::filesystem::path folder;
  // For "/srv/shop/a.db" this makes "/srv" and then "/srv/shop"; the root itself is skipped. A
  // bare "a.db" has no parent and makes no folder.
  for (const auto& part : file.parent_path()) {
    folder /= part;
    if (part == "/" || part.empty()) continue;
    if (auto made = make_private_folder(folder, "the store's folder"); !made) return made;
  }

  // O_EXCL makes the test and the creation one step, so only a file created here reaches the
  // fchmod below.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno != EEXIST) return system_error("cannot create the store file", path);
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      return fail(ErrorKind::System, "'" + path + "' is a folder, not a store file");
    }
    return {};
  }
  const bool moded = ::fchmod(fd, 0600) == 0;
  ::close(fd);
  if (!moded) return system_error("cannot set the mode of", path);
  return {};
}

}  // namespace gavelry::store::sqlite
