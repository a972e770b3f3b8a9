#pragma once
// What a process and everything it started cost the machine: their
// proportional set size (PSS: shared pages split among the processes that
// share them) and the CPU time they have used.

#include <sys/types.h>

#include <set>

namespace gavelry::bench {

struct TreeMemory {
  double pss_mib = 0;
  // Its anonymous part (heaps, decoded images, script): unlike the whole,
  // it does not fall while another program maps the same libraries.
  double anon_mib = 0;
  int processes = 0;
};

// `root` and its descendants, less the processes in `excluded`.
TreeMemory tree_memory(pid_t root, const std::set<pid_t>& excluded = {});

// User and system CPU time of `root` and its living descendants, in ms.
double tree_cpu_ms(pid_t root);

}  // namespace gavelry::bench
