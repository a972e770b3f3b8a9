#pragma once
// The proportional set size (PSS) of a process and everything it started:
// what a program with its web processes costs the machine, shared pages
// split among the processes that share them.

#include <sys/types.h>

#include <set>

namespace gavelry::bench {

struct TreeMemory {
  double pss_mib = 0;
  int processes = 0;
};

// `root` and its descendants, less the processes in `excluded`.
TreeMemory tree_memory(pid_t root, const std::set<pid_t>& excluded = {});

}  // namespace gavelry::bench
