#pragma once
// Answers to reads, kept while the store's generation stays the same: a list
// or the statistics asked for again and again are built once per change of
// the store. Bounded, and safe to use from several threads at once.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "serve/http_types.hpp"

namespace gavelry::api {

class AnswerCache {
 public:
  explicit AnswerCache(std::size_t capacity = 64) : capacity_(capacity) {}

  // The answer kept for `key` when it was built at `generation`.
  std::optional<serve::Response> find(const std::string& key, std::int64_t generation) const;
  // Keeps `response` for `key`, dropping first what an older generation built,
  // then what was used least lately.
  void keep(const std::string& key, std::int64_t generation, const serve::Response& response);

  std::size_t size() const;
  // Forgets every answer: the store under them was replaced.
  void clear();

 private:
  struct Entry {
    std::int64_t generation = 0;
    std::shared_ptr<const serve::Response> response;
    std::uint64_t last_use = 0;
  };
  void make_room(std::int64_t generation);

  const std::size_t capacity_;
  mutable std::mutex mutex_;
  mutable std::uint64_t clock_ = 0;
  mutable std::unordered_map<std::string, Entry> entries_;
};

}  // namespace gavelry::api
