/*
 * Prepares environment variables that child processes inherit, plus the matching malloc setting
 * for the running process.
 */
#include "shell/gtk/memory_policy.hpp"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>

namespace gavelry::shell::gtk {
namespace {

constexpr std::string_view kThresholdName = "glibc.malloc.mmap_threshold";

bool names_threshold(std::string_view tunables) {
  // Tunables are "name=value" pairs separated by ':'.
  std::size_t start = 0;
  // With <=, an empty string gets one harmless round. The last pair ends at size(), which puts
  // start past the end and stops the loop.
  while (start <= tunables.size()) {
    const std::size_t end = std::min(tunables.find(':', start), tunables.size());
    const std::string_view pair = tunables.substr(start, end - start);
    // The whole name is compared, so a longer name with the same beginning does not match.
    if (pair.substr(0, pair.find('=')) == kThresholdName) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

// "a=1" with 131072 becomes "a=1:glibc.malloc.mmap_threshold=131072".
std::string tunables_with_mmap_threshold(std::string_view current, std::size_t bytes) {
  std::string tunables(current);
  if (names_threshold(current)) return tunables;
  if (!tunables.empty()) tunables += ':';
  tunables += std::string(kThresholdName) + '=' + std::to_string(bytes);
  return tunables;
}

void return_large_blocks_promptly() {
  const char* current = std::getenv("GLIBC_TUNABLES");
  const std::string current_text = current ? current : "";
  const std::string tunables = tunables_with_mmap_threshold(current_text, kMmapThresholdBytes);
  // Unchanged when the user set a threshold, which then holds here as it does in the children.
  if (tunables != current_text) mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMmapThresholdBytes));
  // glibc reads this variable at program start, so it affects children only; hence the separate
  // mallopt call.
  setenv("GLIBC_TUNABLES", tunables.c_str(), 1);
}

void paint_page_content_on_the_cpu() { setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", 0); }

}  // namespace gavelry::shell::gtk
