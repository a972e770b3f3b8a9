#pragma once
// Small helpers shared by the store tests: unwrapping results, temporary
// folders and building records.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <source_location>
#include <stdexcept>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>

#include "core/result.hpp"
#include "domain/records.hpp"

namespace gavelry::testing {

// The value of a result that must have succeeded; otherwise the test fails at
// the caller's line and stops (gtest reports the exception).
template <class T>
T must(Result<T> result, std::source_location where = std::source_location::current()) {
  if (!result) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "unexpected error (" << to_string(result.error().kind) << "): " << result.error().message;
    throw std::runtime_error("unexpected error: " + result.error().message);
  }
  if constexpr (!std::is_void_v<T>) return std::move(*result);
}

// The error of a result that must have failed with `kind`.
template <class T>
Error must_fail(Result<T> result, ErrorKind kind, std::source_location where = std::source_location::current()) {
  if (result) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "expected " << to_string(kind) << ", got a value";
    throw std::runtime_error("expected an error");
  }
  if (result.error().kind != kind) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "expected " << to_string(kind) << ", got " << to_string(result.error().kind) << ": "
        << result.error().message;
  }
  return result.error();
}

// A fresh folder under the system's temporary folder, removed with everything
// in it when this object goes.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gavelry-store-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline domain::NewLot new_lot(std::string title, domain::Platform platform = domain::Platform::Whatnot,
                              domain::Cents starting_price = 1000) {
  domain::NewLot lot;
  lot.title = std::move(title);
  lot.platform = platform;
  lot.starting_price = starting_price;
  return lot;
}

inline domain::NewBid new_bid(std::string bidder, domain::Cents amount) {
  domain::NewBid bid;
  bid.bidder_id = std::move(bidder);
  bid.amount = amount;
  return bid;
}

// A file's permission bits; 0 when it is missing.
inline mode_t mode_of(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

// Sets the process umask for one scope.
class Umask {
 public:
  explicit Umask(mode_t mask) : saved_(::umask(mask)) {}
  ~Umask() { ::umask(saved_); }
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

 private:
  mode_t saved_;
};

}  // namespace gavelry::testing
