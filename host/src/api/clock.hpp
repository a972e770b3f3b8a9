#pragma once
// Where the API learns the time: the system clock in the programs, a fixed one
// in tests.

#include "domain/records.hpp"

namespace gavelry::api {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual domain::TimeMs now() const = 0;  // milliseconds since the Unix epoch
};

class SystemClock final : public Clock {
 public:
  domain::TimeMs now() const override;
};

}  // namespace gavelry::api
