// Start-up benchmark: launches Gavelry (with its start-up milestones marked)
// and a bare WebKitGTK program that loads an empty page from a custom scheme,
// alternately, and prints the medians side by side with their ratio:
//   launch -> load finished, launch -> first paint, and the proportional set
//   size (PSS) of the whole process tree (the program and its web processes)
//   once the page is up.
// Needs a display: run it through tests/window/with_display.sh.
//
//   gavelry_startup_bench [--runs N]

#include <dirent.h>
#include <signal.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.hpp"

namespace {

using gavelry::window_test::ChildProcess;
using namespace std::chrono_literals;

struct Sample {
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

std::map<pid_t, pid_t> parents() {
  std::map<pid_t, pid_t> result;
  DIR* proc = opendir("/proc");
  while (dirent* entry = readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid <= 0) continue;
    std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
    std::string text;
    std::getline(stat, text);
    const auto close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(text.substr(close + 2));
    char state;
    pid_t ppid = 0;
    rest >> state >> ppid;
    result[pid] = ppid;
  }
  closedir(proc);
  return result;
}

std::vector<pid_t> process_tree(pid_t root) {
  const auto parent_of = parents();
  std::vector<pid_t> tree{root};
  for (std::size_t i = 0; i < tree.size(); ++i) {
    for (const auto& [pid, ppid] : parent_of) {
      if (ppid == tree[i]) tree.push_back(pid);
    }
  }
  return tree;
}

double pss_kib(pid_t pid) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string line;
  while (std::getline(rollup, line)) {
    if (line.rfind("Pss:", 0) == 0) return std::atof(line.c_str() + 4);
  }
  return 0;
}

std::optional<Sample> launch(const std::string& program) {
  const double launched = now_ms();
  ChildProcess child(program, {});
  Sample sample;
  std::set<std::string> seen;
  while (seen.size() < 2) {
    auto line = child.read_line(60s);
    if (!line) {
      std::fprintf(stderr, "%s gave no milestones: %s\n", program.c_str(), child.error_output().c_str());
      return std::nullopt;
    }
    char name[32];
    double at = 0;
    if (std::sscanf(line->c_str(), "%31s %lf", name, &at) != 2) continue;
    if (std::strcmp(name, "load-finished") == 0) sample.load_finished_ms = at - launched;
    if (std::strcmp(name, "first-paint") == 0) sample.first_paint_ms = at - launched;
    seen.insert(name);
  }
  std::this_thread::sleep_for(1s);  // let the page settle before measuring memory
  const auto tree = process_tree(child.pid());
  double kib = 0;
  for (pid_t pid : tree) kib += pss_kib(pid);
  sample.pss_mib = kib / 1024;
  sample.processes = static_cast<int>(tree.size());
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
std::vector<double> column(const std::vector<Sample>& samples, F field) {
  std::vector<double> values;
  for (const Sample& s : samples) values.push_back(field(s));
  return values;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 10;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s [--runs N]\n", argv[0]);
      return 2;
    }
  }
  if (runs < 1 || std::getenv("DISPLAY") == nullptr) {
    std::fprintf(stderr, "needs --runs >= 1 and a display (run it through with_display.sh)\n");
    return 2;
  }

  // One unmeasured launch of each warms the caches and the session's services.
  launch(GAVELRY_STARTUP_PROBE);
  launch(GAVELRY_BARE_WEBVIEW);

  std::vector<Sample> ours, bare;
  for (int i = 0; i < runs; ++i) {
    for (auto [program, into] : {std::pair{GAVELRY_STARTUP_PROBE, &ours}, std::pair{GAVELRY_BARE_WEBVIEW, &bare}}) {
      auto sample = launch(program);
      if (!sample) return 1;
      into->push_back(*sample);
    }
  }

  struct Row {
    const char* name;
    double ours;
    double bare;
  };
  const Row rows[] = {
      {"launch -> load finished (ms)", median(column(ours, [](auto& s) { return s.load_finished_ms; })),
       median(column(bare, [](auto& s) { return s.load_finished_ms; }))},
      {"launch -> first paint (ms)", median(column(ours, [](auto& s) { return s.first_paint_ms; })),
       median(column(bare, [](auto& s) { return s.first_paint_ms; }))},
      {"PSS of the process tree (MiB)", median(column(ours, [](auto& s) { return s.pss_mib; })),
       median(column(bare, [](auto& s) { return s.pss_mib; }))},
      {"processes in the tree", median(column(ours, [](auto& s) { return double(s.processes); })),
       median(column(bare, [](auto& s) { return double(s.processes); }))},
  };
  std::printf("start-up, median of %d launches each\n", runs);
  std::printf("%-32s %12s %16s %8s\n", "", "gavelry", "bare WebKitGTK", "ratio");
  for (const Row& row : rows) {
    std::printf("%-32s %12.1f %16.1f %8.2f\n", row.name, row.ours, row.bare, row.ours / row.bare);
  }
  return 0;
}
