/*
 * Measures a process tree from /proc, both its memory and its CPU time. Each call lists the tree
 * afresh from one pass over the parent links, then reads one file per process: smaps_rollup for
 * memory, stat for CPU time. Nothing is kept between calls, so two calls may see different
 * processes.
 */
#include "process_tree.hpp"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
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
    // Names in /proc that are not numbers, such as "self", become 0 here and are passed over.
    if (pid <= 0) continue;
    if (const pid_t ppid = gavelry::window_test::parent_of(pid); ppid >= 0) result[pid] = ppid;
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

struct Kib {
  double pss = 0;
  double anon = 0;
};

Kib memory_kib(pid_t pid) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string line;
  Kib kib;
  while (std::getline(rollup, line)) {
    // The colon in the prefix keeps "Pss_Anon:" and its like from matching "Pss:". atof skips the
    // padding and stops at the unit.
    if (line.rfind("Pss:", 0) == 0) kib.pss = std::atof(line.c_str() + 4);
    if (line.rfind("Pss_Anon:", 0) == 0) kib.anon = std::atof(line.c_str() + 9);
  }
  return kib;
}

}  // namespace

TreeMemory tree_memory(pid_t root, const std::set<pid_t>& excluded) {
  TreeMemory memory;
  for (pid_t pid : process_tree(root)) {
    if (excluded.contains(pid)) continue;
    const Kib kib = memory_kib(pid);
    memory.pss_mib += kib.pss / 1024;
    memory.anon_mib += kib.anon / 1024;
    ++memory.processes;
  }
  return memory;
}

double tree_cpu_ms(pid_t root) {
  double ticks = 0;
  for (pid_t pid : process_tree(root)) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command's closing parenthesis: utime and stime are the 12th and 13th.
    const std::size_t end = text.rfind(')');
    // The search runs from the end because a command name may itself contain parentheses. A
    // process that has already exited leaves the text empty and adds nothing.
    if (end == std::string::npos) continue;
    std::istringstream fields(text.substr(end + 1));
    std::string field;
    for (int i = 1; i <= 13 && fields >> field; ++i) {
      if (i >= 12) ticks += std::atof(field.c_str());
    }
  }
  // At 100 ticks a second, 250 ticks make 2500 ms.
  return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace gavelry::bench
