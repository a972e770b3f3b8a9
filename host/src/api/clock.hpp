#pragma once
// Where the API learns the time and the zone it reads local times in: the
// system clock and the machine's zone in the programs, fixed ones in tests.

#include "domain/local_time.hpp"
#include "domain/records.hpp"

namespace gavelry::api {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual domain::TimeMs now() const = 0;  // milliseconds since the Unix epoch
  // The zone of every local reading the API makes: the day in a lot number,
  // today's statistics, a local time in a body or a file, a file's name.
  virtual const domain::LocalTime& zone() const { return domain::system_local_time(); }
};

class SystemClock final : public Clock {
 public:
  domain::TimeMs now() const override;
};

}  // namespace gavelry::api
