#pragma once
// Runs a test in a fixed time zone and puts the previous one back after it.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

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

}  // namespace gavelry::testing
