#pragma once
// Time zones for tests. TimeZone runs a test in a zone of the machine's (TZ)
// and puts the previous one back after it; TestZone is a zone of the test's
// own, handed to what asks a domain::LocalTime, whatever the machine's is.

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "domain/local_time.hpp"

namespace gavelry::testing {

class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) previous_ = old;
    set(zone);
  }
  ~TimeZone() {
    if (previous_) set(previous_->c_str());
    else {
      unsetenv("TZ");
      tzset();
    }
  }
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  static void set(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }
  std::optional<std::string> previous_;
};

// `before` ahead of UTC until the instant `change`, `after` from then on; one
// offset for good when constructed with one. A reading the change skips
// comes back from instant() moved across it, as mktime moves it.
class TestZone final : public domain::LocalTime {
 public:
  explicit TestZone(std::chrono::minutes offset) : TestZone(offset, offset, {}) {}
  TestZone(std::chrono::minutes before, std::chrono::minutes after, std::chrono::sys_seconds change)
      : before_(before), after_(after), change_(change) {}

  domain::LocalSeconds local(std::chrono::sys_seconds instant) const override {
    const std::chrono::minutes offset = instant < change_ ? before_ : after_;
    return domain::LocalSeconds{(instant + offset).time_since_epoch()};
  }

  std::chrono::sys_seconds instant(domain::LocalSeconds reading) const override {
    const std::chrono::sys_seconds early{(reading - before_).time_since_epoch()};
    if (early < change_) return early;
    const std::chrono::sys_seconds late{(reading - after_).time_since_epoch()};
    if (late >= change_) return late;
    return early;  // skipped by the change
  }

 private:
  std::chrono::minutes before_, after_;
  std::chrono::sys_seconds change_;
};

}  // namespace gavelry::testing
