// Start-up benchmark: launches, in turn, Gavelry (with its start-up
// milestones marked) in demo mode and on a store, a bare WebKitGTK program
// showing an empty page and showing a static snapshot of the rendered
// dashboard, and (when given) Chromium in app mode on gavelry-server, and
// prints the medians side by side:
//   launch -> navigation start (what comes before it is the program's own
//   start-up), load finished and first paint, and the proportional set
//   size (PSS) of the whole process tree (the program and its web processes)
//   once the page is up.
// Needs a display: run it through tests/window/with_display.sh.
//
//   gavelry_startup_bench [--runs N] [--snapshot PAGE.html] [--chromium PROBE.mjs]
//
// A contender prints "navigation-start T", "load-finished T" and
// "first-paint T" (ms since the epoch); it may also print "launched T" (its
// own launch, when a launcher runs first) and "exclude PID" (a launcher
// process left out of the PSS).

#include <signal.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "child_process.hpp"
#include "process_tree.hpp"

namespace {

using gavelry::window_test::ChildProcess;
using namespace std::chrono_literals;

struct Sample {
  double navigation_start_ms = 0;
  double load_finished_ms = 0;
  double first_paint_ms = 0;
  double pss_mib = 0;
  int processes = 0;
};

double now_ms() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// What each contender reports, and where it goes in a sample.
constexpr std::pair<const char*, double Sample::*> kMilestones[] = {
    {"navigation-start", &Sample::navigation_start_ms},
    {"load-finished", &Sample::load_finished_ms},
    {"first-paint", &Sample::first_paint_ms},
};

struct Contender {
  std::string name;
  std::string program;
  std::vector<std::string> arguments;
};

std::optional<Sample> launch(const Contender& contender) {
  double launched = now_ms();
  ChildProcess child(contender.program, contender.arguments);
  Sample sample;
  std::set<std::string> seen;
  std::set<pid_t> excluded;
  while (seen.size() < std::size(kMilestones)) {
    auto line = child.read_line(60s);
    if (!line) {
      std::fprintf(stderr, "%s gave no milestones: %s\n", contender.name.c_str(), child.error_output().c_str());
      return std::nullopt;
    }
    char name[32];
    double at = 0;
    if (std::sscanf(line->c_str(), "%31s %lf", name, &at) != 2) continue;
    if (std::strcmp(name, "launched") == 0) launched = at;
    if (std::strcmp(name, "exclude") == 0) excluded.insert(static_cast<pid_t>(at));
    for (const auto& [milestone, field] : kMilestones) {
      if (std::strcmp(name, milestone) != 0) continue;
      sample.*field = at - launched;
      seen.insert(name);
    }
  }
  std::this_thread::sleep_for(1s);  // let the page settle before measuring memory
  const gavelry::bench::TreeMemory memory = gavelry::bench::tree_memory(child.pid(), excluded);
  sample.pss_mib = memory.pss_mib;
  sample.processes = memory.processes;
  kill(child.pid(), SIGTERM);
  child.wait(30s);
  std::this_thread::sleep_for(300ms);  // the web processes go with it
  return sample;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <typename F>
std::vector<double> column_of(const std::vector<Sample>& samples, F field) {
  std::vector<double> values;
  for (const Sample& s : samples) values.push_back(field(s));
  return values;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 10;
  std::string snapshot, chromium_probe;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--snapshot") == 0 && i + 1 < argc) {
      snapshot = argv[++i];
    } else if (std::strcmp(argv[i], "--chromium") == 0 && i + 1 < argc) {
      chromium_probe = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--runs N] [--snapshot PAGE.html] [--chromium PROBE.mjs]\n", argv[0]);
      return 2;
    }
  }
  if (runs < 1 || std::getenv("DISPLAY") == nullptr) {
    std::fprintf(stderr, "needs --runs >= 1 and a display (run it through with_display.sh)\n");
    return 2;
  }

  char store_dir[] = "/tmp/gavelry-startup-XXXXXX";
  if (mkdtemp(store_dir) == nullptr) return 1;
  std::vector<Contender> contenders = {
      {"gavelry", GAVELRY_STARTUP_PROBE, {}},
      {"gavelry --data", GAVELRY_STARTUP_PROBE, {"--data", std::string(store_dir) + "/store.db"}},
      {"bare, empty page", GAVELRY_BARE_WEBVIEW, {}},
  };
  if (!snapshot.empty()) contenders.push_back({"bare, dashboard snapshot", GAVELRY_BARE_WEBVIEW, {snapshot}});
  if (!chromium_probe.empty()) contenders.push_back({"chromium --app", "/usr/bin/node", {chromium_probe}});

  // One unmeasured launch of each warms the caches and the session's services
  // (and creates the store).
  for (const Contender& contender : contenders) launch(contender);

  std::vector<std::vector<Sample>> samples(contenders.size());
  for (int i = 0; i < runs; ++i) {
    for (std::size_t c = 0; c < contenders.size(); ++c) {
      auto sample = launch(contenders[c]);
      if (!sample) return 1;
      samples[c].push_back(*sample);
    }
  }
  std::filesystem::remove_all(store_dir);

  struct Measure {
    const char* name;
    double (*field)(const Sample&);
  };
  const Measure measures[] = {
      {"launch -> navigation start (ms)", [](const Sample& s) { return s.navigation_start_ms; }},
      {"launch -> load finished (ms)", [](const Sample& s) { return s.load_finished_ms; }},
      {"launch -> first paint (ms)", [](const Sample& s) { return s.first_paint_ms; }},
      {"PSS of the process tree (MiB)", [](const Sample& s) { return s.pss_mib; }},
      {"processes in the tree", [](const Sample& s) { return double(s.processes); }},
  };
  std::printf("start-up, median of %d interleaved launches each\n", runs);
  std::printf("%-32s", "");
  for (const Contender& contender : contenders) std::printf(" | %s", contender.name.c_str());
  std::printf("\n");
  for (const Measure& measure : measures) {
    std::printf("%-32s", measure.name);
    for (const auto& column : samples) std::printf(" | %.1f", median(column_of(column, measure.field)));
    std::printf("\n");
  }
  return 0;
}
