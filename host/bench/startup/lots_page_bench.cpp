// The lots page on one store against the same page on another (lots with
// photos against the same lots without): launches Gavelry opened on /lots
// (gavelry_startup_probe --lots-page) on each store in turn, over several
// rounds with the order swapped every round so that neither store always
// follows the other, and prints every round, then each measure's
// min/median/max per store and the ratio of the first store's median to the
// second's.
//   launch -> navigation start: the program's own start-up, the store's
//     opening included, until the engine begins the page;
//   launch -> first paint: the document's first frame;
//   launch -> cards painted: the first frame with every lot card;
//   launch -> thumbnails loaded: the first frame after the covers in sight
//     have loaded and decoded;
//   the CPU time the process tree had used by the cards' frame (less moved
//     than the times by whatever else runs on the machine);
//   PSS of the process tree (the program and its web processes) a second
//     after that, with the thumbnails the page fetched by then, and again
//     once the page has been scrolled through every card and all covers
//     have loaded; and the anonymous part of each (heaps, decoded images,
//     script), which other programs on the machine do not move.
// Needs a display: run it through tests/window/with_display.sh.
//
//   gavelry_lots_page_bench [--runs N] [--cards N] [--json] NAME=STORE NAME=STORE
//
// --cards is how many lots each store holds (all on the page's first
// answer); --json adds one line of every figure at the end.

#include <signal.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "child_process.hpp"
#include "launch_figures.hpp"
#include "process_tree.hpp"

namespace {

using namespace gavelry::bench;
using gavelry::window_test::ChildProcess;
using namespace std::chrono_literals;

// Times are reported as ms since the epoch and kept as ms since launch;
// counts are kept as they are.
constexpr const char* kTimes[] = {"navigation-start", "load-finished", "first-paint", "cards-painted",
                                  "thumbnails-loaded", "settled", "scrolled"};
constexpr const char* kCounts[] = {"thumbnails-in-sight", "thumbnails-fetched", "covers",
                                   "thumbnails-fetched-scrolled"};

constexpr Measure kMeasures[] = {
    {"launch -> navigation start (ms)", "navigation-start", "%.0f"},
    {"launch -> first paint (ms)", "first-paint", "%.0f"},
    {"launch -> cards painted (ms)", "cards-painted", "%.0f"},
    {"launch -> thumbnails loaded (ms)", "thumbnails-loaded", "%.0f"},
    {"launch -> load finished (ms)", "load-finished", "%.0f"},
    {"CPU time until the cards (ms)", "cpu-cards", "%.0f"},
    {"PSS of the process tree (MiB)", "pss", "%.1f"},
    {"PSS after scrolling through (MiB)", "pss-scrolled", "%.1f"},
    {"anonymous part of the PSS (MiB)", "anon", "%.1f"},
    {"anonymous PSS, scrolled (MiB)", "anon-scrolled", "%.1f"},
    {"processes in the tree", "processes", "%.0f"},
    {"thumbnails in sight", "thumbnails-in-sight", "%.0f"},
    {"thumbnails fetched", "thumbnails-fetched", "%.0f"},
    {"thumbnails fetched, scrolled", "thumbnails-fetched-scrolled", "%.0f"},
};

struct Contender {
  std::string name;
  std::string store;
  std::vector<Sample> samples;
};

std::optional<Sample> launch(const Contender& contender, int cards) {
  const double launched = now_ms();
  ChildProcess child(GAVELRY_STARTUP_PROBE, {"--data", contender.store, "--lots-page", std::to_string(cards)});
  Sample sample;
  const std::size_t wanted = std::size(kTimes) + std::size(kCounts);
  std::set<std::string> heard;
  while (heard.size() < wanted) {
    auto line = child.read_line(60s);
    if (!line) {
      std::fprintf(stderr, "%s: the page did not settle: %s\n", contender.name.c_str(), child.error_output().c_str());
      return std::nullopt;
    }
    if (line->rfind("lots-page-failed", 0) == 0) {
      std::fprintf(stderr, "%s: %s\n", contender.name.c_str(), line->c_str());
      return std::nullopt;
    }
    char name[40];
    double value = 0;
    if (std::sscanf(line->c_str(), "%39s %lf", name, &value) != 2) continue;
    for (const char* time : kTimes) {
      if (std::strcmp(name, time) != 0) continue;
      sample[name] = value - launched;
      heard.insert(name);
    }
    for (const char* count : kCounts) {
      if (std::strcmp(name, count) != 0) continue;
      sample[name] = value;
      heard.insert(name);
    }
    // Read as the line comes: a few ms late at most.
    if (std::strcmp(name, "cards-painted") == 0) sample["cpu-cards"] = gavelry::bench::tree_cpu_ms(child.pid());
    // "covers" is the last line of the page at rest: measured at once, as it
    // has rested for a second already and waits half a second more before scrolling.
    if (std::strcmp(name, "covers") == 0) {
      const gavelry::bench::TreeMemory memory = gavelry::bench::tree_memory(child.pid());
      sample["pss"] = memory.pss_mib;
      sample["anon"] = memory.anon_mib;
      sample["processes"] = memory.processes;
    }
  }
  const gavelry::bench::TreeMemory scrolled = gavelry::bench::tree_memory(child.pid());
  sample["pss-scrolled"] = scrolled.pss_mib;
  sample["anon-scrolled"] = scrolled.anon_mib;
  kill(child.pid(), SIGTERM);
  child.wait(30s);
  std::this_thread::sleep_for(300ms);  // the web processes go with it
  return sample;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  int cards = 50;
  bool json = false;
  std::vector<Contender> contenders;
  for (int i = 1; i < argc; ++i) {
    const char* eq = std::strchr(argv[i], '=');
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--cards") == 0 && i + 1 < argc) {
      cards = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--json") == 0) {
      json = true;
    } else if (argv[i][0] != '-' && eq != nullptr && eq != argv[i] && eq[1] != '\0') {
      contenders.push_back({std::string(argv[i], static_cast<std::size_t>(eq - argv[i])), eq + 1, {}});
    } else {
      contenders.clear();
      break;
    }
  }
  if (contenders.size() != 2 || runs < 1 || cards < 1) {
    std::fprintf(stderr, "usage: %s [--runs N] [--cards N] [--json] NAME=STORE NAME=STORE\n", argv[0]);
    return 2;
  }
  if (std::getenv("DISPLAY") == nullptr) {
    std::fprintf(stderr, "needs a display (run it through with_display.sh)\n");
    return 2;
  }

  // One unmeasured launch of each warms the caches and the session's services.
  for (const Contender& contender : contenders) {
    if (!launch(contender, cards)) return 1;
  }

  std::printf("lots page, %d cards, %d interleaved rounds\n", cards, runs);
  for (int round = 0; round < runs; ++round) {
    for (int k = 0; k < 2; ++k) {
      Contender& contender = contenders[(round + k) % 2];
      auto sample = launch(contender, cards);
      if (!sample) return 1;
      std::printf("round %d %-15s paint %5.0f  cards %5.0f  thumbnails %5.0f ms | PSS %5.1f (anon %5.1f) MiB, "
                  "%.0f in sight, %.0f of %.0f fetched | scrolled: PSS %5.1f (anon %5.1f) MiB, %.0f fetched\n",
                  round + 1, contender.name.c_str(), sample->at("first-paint"), sample->at("cards-painted"),
                  sample->at("thumbnails-loaded"), sample->at("pss"), sample->at("anon"),
                  sample->at("thumbnails-in-sight"), sample->at("thumbnails-fetched"), sample->at("covers"),
                  sample->at("pss-scrolled"), sample->at("anon-scrolled"), sample->at("thumbnails-fetched-scrolled"));
      std::fflush(stdout);
      contender.samples.push_back(*sample);
    }
  }

  std::printf("\n%-34s", "min / median / max");
  for (const Contender& contender : contenders) std::printf(" | %-26s", contender.name.c_str());
  std::printf(" | ratio of medians\n");
  for (const Measure& measure : kMeasures) {
    std::printf("%-34s", measure.label);
    for (const Contender& contender : contenders) {
      std::printf(" | %-26s", spread(measure.format, sorted_column(contender.samples, measure.key)).c_str());
    }
    const double first = median(sorted_column(contenders[0].samples, measure.key));
    const double second = median(sorted_column(contenders[1].samples, measure.key));
    if (second > 0) {
      std::printf(" | %.3f\n", first / second);
    } else {
      std::printf(" | -\n");
    }
  }

  if (json) {
    std::printf("{\"cards\": %d, \"runs\": %d, \"contenders\": {", cards, runs);
    for (std::size_t c = 0; c < contenders.size(); ++c) {
      std::printf("%s\"%s\": {", c ? ", " : "", contenders[c].name.c_str());
      for (std::size_t m = 0; m < std::size(kMeasures); ++m) {
        std::printf("%s\"%s\": [", m ? ", " : "", kMeasures[m].key);
        for (std::size_t s = 0; s < contenders[c].samples.size(); ++s) {
          std::printf("%s%.3f", s ? ", " : "", contenders[c].samples[s].at(kMeasures[m].key));
        }
        std::printf("]");
      }
      std::printf("}");
    }
    std::printf("}}\n");
  }
  return 0;
}
