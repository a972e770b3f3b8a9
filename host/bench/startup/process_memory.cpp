/*
 * Adds up the PSS of a process tree from /proc. One pass over the directory records who started
 * whom, a walk from the root turns those links into a list, and the kernel's rollup file gives the
 * figure for each listed process. Processes started after that pass are not counted.
 */
#include "process_memory.hpp"

#include <dirent.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "child_process.hpp"

namespace gavelry::bench {
namespace {

std::map<pid_t, pid_t> parents() {
  std::map<pid_t, pid_t> result;
  DIR* proc = opendir("/proc");
  while (dirent* entry = readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid <= 0) continue;
    if (const pid_t ppid = gavelry::window_test::parent_of(pid); ppid >= 0) result[pid] = ppid;
  }
  closedir(proc);
  return result;
}

std::vector<pid_t> process_tree(pid_t root) {
  const auto parent_of = parents();
  std::vector<pid_t> tree{root};
  // The list grows while it is scanned, level by level. An index stays valid when push_back
  // reallocates, where an iterator would not.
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

}  // namespace

TreeMemory tree_memory(pid_t root, const std::set<pid_t>& excluded) {
  TreeMemory memory;
  double kib = 0;
  for (pid_t pid : process_tree(root)) {
    if (excluded.contains(pid)) continue;
    kib += pss_kib(pid);
    ++memory.processes;
  }
  memory.pss_mib = kib / 1024;
  return memory;
}

}  // namespace gavelry::bench
