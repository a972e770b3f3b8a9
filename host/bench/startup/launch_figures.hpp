#pragma once
// What the launch benchmarks share: a launch's samples by key, and the
// min / median / max of a measure over the launches.

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace gavelry::bench {

// A launch's measures by key: times in ms since launch, memory, counts.
using Sample = std::map<std::string, double>;

// A measure's row in the summary: its label, its key in a Sample, and how its
// values are printed.
struct Measure {
  const char* label;
  const char* key;
  const char* format;
};

inline double now_ms() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The values of `key` in the samples that have it, sorted.
inline std::vector<double> sorted_column(const std::vector<Sample>& samples, const std::string& key) {
  std::vector<double> values;
  for (const Sample& s : samples) {
    if (auto found = s.find(key); found != s.end()) values.push_back(found->second);
  }
  std::sort(values.begin(), values.end());
  return values;
}

inline double median(const std::vector<double>& sorted) {
  const std::size_t n = sorted.size();
  if (n == 0) return 0;
  return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

inline std::string formatted(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// "min / median / max" of sorted values.
inline std::string spread(const char* format, const std::vector<double>& sorted) {
  if (sorted.empty()) return "-";
  return formatted(format, sorted.front()) + " / " + formatted(format, median(sorted)) + " / " +
         formatted(format, sorted.back());
}

}  // namespace gavelry::bench
