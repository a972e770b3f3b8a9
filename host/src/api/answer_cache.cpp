/*
 * Holds finished responses in a bounded map under one mutex, each tagged with the store generation
 * it was built at. A lookup succeeds only for an equal generation and stamps the entry from a
 * counter. Eviction reads those stamps to find the entry unused for longest.
 */
#include "api/answer_cache.hpp"

#include <algorithm>

namespace gavelry::api {

std::optional<serve::Response> AnswerCache::find(const std::string& key, std::int64_t generation) const {
  std::shared_ptr<const serve::Response> kept;
  {
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(key);
    if (found == entries_.end() || found->second.generation != generation) return std::nullopt;
    found->second.last_use = ++clock_;
    // Shared ownership keeps the response alive if another thread evicts the entry before the copy
    // below.
    kept = found->second.response;
  }
  return *kept;  // copied outside the lock
}

void AnswerCache::keep(const std::string& key, std::int64_t generation, const serve::Response& response) {
  if (capacity_ == 0) return;
  auto kept = std::make_shared<const serve::Response>(response);
  std::lock_guard lock(mutex_);
  // Replacing a key does not grow the map, so nothing is evicted for it.
  if (!entries_.contains(key)) make_room(generation);
  entries_[key] = Entry{generation, std::move(kept), ++clock_};
}

std::size_t AnswerCache::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

void AnswerCache::clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

// Runs with mutex_ already held by keep, which also rules out a zero capacity, so there is an
// entry to erase at the end.
void AnswerCache::make_room(std::int64_t generation) {
  if (entries_.size() < capacity_) return;
  std::erase_if(entries_, [generation](const auto& entry) { return entry.second.generation != generation; });
  if (entries_.size() < capacity_) return;
  const auto oldest = std::min_element(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
    return a.second.last_use < b.second.last_use;
  });
  entries_.erase(oldest);
}

}  // namespace gavelry::api
