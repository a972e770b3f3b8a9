#pragma once
// The machine's calendar: the wall-clock time an instant reads as here, and
// the instant a wall-clock time names. Every local reading the program makes
// asks a LocalTime, passed down from where the clock is chosen, so that a
// test fixes the zone as it fixes the instant.

#include <chrono>
#include <string>

namespace gavelry::domain {

// A wall-clock time in the machine's local calendar, to the second.
using LocalSeconds = std::chrono::local_seconds;

class LocalTime {
 public:
  virtual ~LocalTime() = default;

  // The wall-clock reading of `instant`; a leap second reads as the last
  // second of its minute.
  virtual LocalSeconds local(std::chrono::sys_seconds instant) const = 0;

  // The instant that reads as `reading`, found as the C library's mktime
  // finds it: a reading the clocks skip at a change comes back moved across
  // the change, and one they repeat as one of its two instants. Whether the
  // reading is a real one: local(instant(reading)) == reading.
  virtual std::chrono::sys_seconds instant(LocalSeconds reading) const = 0;
};

// The machine's zone: TZ, else the system's, as the C library reads them.
// Looked at again at every call, so that a running program follows a change
// of zone.
const LocalTime& system_local_time();

// "YYYYMMDD-HHMMSS", as the names of files made at `reading` carry it.
std::string stamp(LocalSeconds reading);

}  // namespace gavelry::domain
