#pragma once
// Gathers every offending field of one input, so that one answer names them
// all: the domain's rules, the API's body and query readers and the CSV
// import all collect their faults here.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/result.hpp"

namespace gavelry {

class FieldFaults {
 public:
  // Beyond this many faults the rest are dropped: a hostile body of a
  // hundred thousand unknown members gets a short answer.
  static constexpr std::size_t kMaxFaults = 50;

  void add(std::string_view field, std::string message) {
    if (faults_.size() < kMaxFaults) faults_.push_back({std::string(field), std::move(message)});
  }

  // The value of `result`, or nothing with its message recorded under `field`.
  template <class T>
  std::optional<T> take(std::string_view field, Result<T> result) {
    if (result) return std::move(*result);
    add(field, std::move(result.error().message));
    return std::nullopt;
  }

  bool empty() const { return faults_.empty(); }
  const std::vector<FieldError>& list() const { return faults_; }

  // InvalidArgument with `detail` and every fault, or nothing when none was
  // recorded.
  Result<void> verdict(std::string_view detail) && {
    if (faults_.empty()) return {};
    return fail(ErrorKind::InvalidArgument, std::string(detail), std::move(faults_));
  }

 private:
  std::vector<FieldError> faults_;
};

}  // namespace gavelry
