// Start-up benchmark: launches, in turn, Gavelry (with its start-up
// milestones marked) in demo mode and on a store, a bare WebKitGTK program
// showing an empty page and showing a static snapshot of the rendered
// dashboard, and (when given) Chromium in app mode on gavelry-server, over
// several rounds with the order turned by one every round so that no
// contender always follows the same one, and prints min/median/max of each:
//   launch -> navigation start (what comes before it is the program's own
//   start-up), load finished and first paint, and the proportional set
//   size (PSS) of the whole process tree (the program and its web processes)
//   once the page is up;
// then where the time goes: the median of each contender's own marks on the
// way to its first paint (main entered, display open, window shown, the
// window's first frame, the document parsed, the page's first render, ...).
// Needs a display: run it through tests/window/with_display.sh.
//
//   gavelry_startup_bench [--runs N] [--snapshot PAGE.html] [--chromium PROBE.mjs] [--json]
//
// A contender prints "navigation-start T", "load-finished T" and
// "first-paint T" (ms since the epoch); it may also print "launched T" (its
// own launch, when a launcher runs first), "exclude PID" (a launcher
// process left out of the PSS) and "mark NAME T" (a step on the way).
// --json adds one line with every sample at the end.

#include <signal.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "child_process.hpp"
#include "launch_figures.hpp"
#include "process_tree.hpp"

namespace {

using namespace gavelry::bench;
using gavelry::window_test::ChildProcess;
using namespace std::chrono_literals;

constexpr const char* kMilestones[] = {"navigation-start", "load-finished", "first-paint"};

constexpr Measure kMeasures[] = {
    {"launch -> navigation start (ms)", "navigation-start", "%.0f"},
    {"launch -> load finished (ms)", "load-finished", "%.0f"},
    {"launch -> first paint (ms)", "first-paint", "%.0f"},
    {"PSS of the process tree (MiB)", "pss", "%.1f"},
    {"processes in the tree", "processes", "%.0f"},
};

struct Contender {
  std::string name;
  std::string program;
  std::vector<std::string> arguments;
  std::vector<Sample> samples;
};

std::optional<Sample> launch(const Contender& contender) {
  double launched = now_ms();
  ChildProcess child(contender.program, contender.arguments);
  Sample times;  // as reported, ms since the epoch
  std::set<pid_t> excluded;
  auto has_milestones = [&] {
    return std::all_of(std::begin(kMilestones), std::end(kMilestones), [&](const char* m) { return times.count(m) > 0; });
  };
  while (!has_milestones()) {
    auto line = child.read_line(60s);
    if (!line) {
      std::fprintf(stderr, "%s gave no milestones: %s\n", contender.name.c_str(), child.error_output().c_str());
      return std::nullopt;
    }
    char first[48], second[48];
    double at = 0;
    if (std::sscanf(line->c_str(), "mark %47s %lf", second, &at) == 2) {
      times.emplace(std::string("mark ") + second, at);  // the first of a repeated mark
    } else if (std::sscanf(line->c_str(), "%47s %lf", first, &at) == 2) {
      if (std::strcmp(first, "launched") == 0) launched = at;
      else if (std::strcmp(first, "exclude") == 0) excluded.insert(static_cast<pid_t>(at));
      else times.emplace(first, at);
    }
  }
  std::this_thread::sleep_for(1s);  // let the page settle before measuring memory
  const gavelry::bench::TreeMemory memory = gavelry::bench::tree_memory(child.pid(), excluded);
  kill(child.pid(), SIGTERM);
  child.wait(30s);
  std::this_thread::sleep_for(300ms);  // the web processes go with it

  Sample sample;
  for (const auto& [key, at] : times) sample[key] = at - launched;
  sample["pss"] = memory.pss_mib;
  sample["processes"] = memory.processes;
  return sample;
}

void print_summary(const std::vector<Contender>& contenders, int runs) {
  std::printf("\nstart-up, %d interleaved rounds: min / median / max\n%-32s", runs, "");
  for (const Contender& contender : contenders) std::printf(" | %-20s", contender.name.c_str());
  std::printf("\n");
  for (const Measure& measure : kMeasures) {
    std::printf("%-32s", measure.label);
    for (const Contender& contender : contenders) {
      std::printf(" | %-20s", spread(measure.format, sorted_column(contender.samples, measure.key)).c_str());
    }
    std::printf("\n");
  }
}

// Every contender's marks in the order of their medians, with the milestones
// among them: the median ms since launch, "-" where a contender has no such mark.
void print_breakdown(const std::vector<Contender>& contenders) {
  std::map<std::string, double> order;
  for (const Contender& contender : contenders) {
    for (const auto& [key, value] : contender.samples.front()) {
      const bool time = key.rfind("mark ", 0) == 0 ||
                        std::any_of(std::begin(kMilestones), std::end(kMilestones), [&](const char* m) { return key == m; });
      if (!time) continue;
      const double at = median(sorted_column(contender.samples, key));
      auto [it, inserted] = order.emplace(key, at);
      if (!inserted) it->second = std::min(it->second, at);
    }
  }
  std::vector<std::pair<double, std::string>> rows;
  for (const auto& [key, at] : order) rows.emplace_back(at, key);
  std::sort(rows.begin(), rows.end());
  std::printf("\nwhere the time goes: median ms since launch\n%-32s", "");
  for (const Contender& contender : contenders) std::printf(" | %-20s", contender.name.c_str());
  std::printf("\n");
  for (const auto& [at, key] : rows) {
    std::printf("%-32s", key.rfind("mark ", 0) == 0 ? key.substr(5).c_str() : key.c_str());
    for (const Contender& contender : contenders) {
      const auto values = sorted_column(contender.samples, key);
      std::printf(" | %-20s", values.empty() ? "-" : formatted("%.0f", median(values)).c_str());
    }
    std::printf("\n");
  }
}

void print_json(const std::vector<Contender>& contenders, int runs) {
  std::printf("{\"runs\": %d, \"contenders\": {", runs);
  for (std::size_t c = 0; c < contenders.size(); ++c) {
    std::printf("%s\"%s\": [", c ? ", " : "", contenders[c].name.c_str());
    for (std::size_t s = 0; s < contenders[c].samples.size(); ++s) {
      std::printf("%s{", s ? ", " : "");
      bool first = true;
      for (const auto& [key, value] : contenders[c].samples[s]) {
        std::printf("%s\"%s\": %.3f", first ? "" : ", ", key.c_str(), value);
        first = false;
      }
      std::printf("}");
    }
    std::printf("]");
  }
  std::printf("}}\n");
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 15;
  bool json = false;
  std::string snapshot, chromium_probe;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--snapshot") == 0 && i + 1 < argc) {
      snapshot = argv[++i];
    } else if (std::strcmp(argv[i], "--chromium") == 0 && i + 1 < argc) {
      chromium_probe = argv[++i];
    } else if (std::strcmp(argv[i], "--json") == 0) {
      json = true;
    } else {
      std::fprintf(stderr, "usage: %s [--runs N] [--snapshot PAGE.html] [--chromium PROBE.mjs] [--json]\n", argv[0]);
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
      {"gavelry", GAVELRY_STARTUP_PROBE, {}, {}},
      {"gavelry --data", GAVELRY_STARTUP_PROBE, {"--data", std::string(store_dir) + "/store.db"}, {}},
      {"bare, empty page", GAVELRY_BARE_WEBVIEW, {}, {}},
  };
  if (!snapshot.empty()) contenders.push_back({"bare, dashboard snapshot", GAVELRY_BARE_WEBVIEW, {snapshot}, {}});
  if (!chromium_probe.empty()) contenders.push_back({"chromium --app", "/usr/bin/node", {chromium_probe}, {}});

  // One unmeasured launch of each warms the caches and the session's services
  // (and creates the store).
  for (const Contender& contender : contenders) {
    if (!launch(contender)) return 1;
  }

  for (int round = 0; round < runs; ++round) {
    for (std::size_t k = 0; k < contenders.size(); ++k) {
      Contender& contender = contenders[(round + k) % contenders.size()];
      auto sample = launch(contender);
      if (!sample) return 1;
      std::printf("round %2d %-26s paint %5.0f  load %5.0f  navigation %5.0f ms | PSS %5.1f MiB\n", round + 1,
                  contender.name.c_str(), sample->at("first-paint"), sample->at("load-finished"),
                  sample->at("navigation-start"), sample->at("pss"));
      std::fflush(stdout);
      contender.samples.push_back(std::move(*sample));
    }
  }
  std::filesystem::remove_all(store_dir);

  print_summary(contenders, runs);
  print_breakdown(contenders);
  if (json) print_json(contenders, runs);
  return 0;
}
