/*
 * Reads the system clock, which can be set back, so times may repeat.
 */
#include "api/clock.hpp"

#include <chrono>

namespace gavelry::api {

domain::TimeMs SystemClock::now() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace gavelry::api
