// The engine's processes start with Gavelry's memory policy in their
// environment (CPU painting, a fixed mmap threshold, the window drawn without
// software GL), and a choice the user made in the environment holds.

#include <gtest/gtest.h>

#include <dirent.h>

#include <set>
#include <sstream>
#include <thread>

#include "child_process.hpp"
#include "probe_client.hpp"
#include "shell/gtk/render_policy.hpp"
#include "x11.hpp"

namespace gavelry::window_test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kTitle = "Gavelry | Vantory";

// The environment of the first web process below `root`, as "NAME=value"
// entries; empty while there is none.
std::set<std::string> web_process_environment(pid_t root) {
  DIR* proc = opendir("/proc");
  std::set<std::string> found;
  if (proc == nullptr) return found;
  while (const dirent* entry = readdir(proc)) {
    const pid_t pid = std::atoi(entry->d_name);
    if (pid <= 0 || read_file("/proc/" + std::to_string(pid) + "/comm").rfind("WebKitWebProces", 0) != 0) continue;
    pid_t above = parent_of(pid);
    while (above > 1 && above != root) above = parent_of(above);
    if (above != root) continue;
    std::istringstream environment(read_file("/proc/" + std::to_string(pid) + "/environ"));
    for (std::string line; std::getline(environment, line, '\0');) found.insert(line);
    break;
  }
  closedir(proc);
  return found;
}

std::set<std::string> environment_of_the_web_process(ChildProcess& app) {
  const auto xid = wait_for_window(kTitle, 60);
  EXPECT_TRUE(xid) << app.error_output();
  for (int tries = 0; tries < 100; ++tries) {
    std::set<std::string> environment = web_process_environment(app.pid());
    if (!environment.empty()) return environment;
    std::this_thread::sleep_for(100ms);
  }
  return {};
}

TEST(MemoryPolicy, TheWebProcessPaintsOnTheCpuWithAFixedMmapThreshold) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under with_display.sh";
  ChildProcess app(gavelry_program(), {},
                   {{{"WEBKIT_SKIA_ENABLE_CPU_RENDERING", std::nullopt},
                     {"GLIBC_TUNABLES", std::nullopt},
                     {"GSK_RENDERER", std::nullopt}}});
  const std::set<std::string> environment = environment_of_the_web_process(app);
  ASSERT_FALSE(environment.empty()) << "no web process below the application";
  EXPECT_TRUE(environment.contains("WEBKIT_SKIA_ENABLE_CPU_RENDERING=1"));
  EXPECT_TRUE(environment.contains("GLIBC_TUNABLES=glibc.malloc.mmap_threshold=131072"));
  // The web process inherits what the window was drawn with.
  EXPECT_EQ(environment.contains("GSK_RENDERER=cairo"), !shell::gtk::has_gpu_device());
}

TEST(MemoryPolicy, TheUsersOwnChoicesHold) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under with_display.sh";
  ChildProcess app(gavelry_program(), {},
                   {{{"WEBKIT_SKIA_ENABLE_CPU_RENDERING", "0"},
                     {"GLIBC_TUNABLES", "glibc.malloc.mmap_threshold=65536"},
                     {"GSK_RENDERER", "gl"}}});
  const std::set<std::string> environment = environment_of_the_web_process(app);
  ASSERT_FALSE(environment.empty()) << "no web process below the application";
  EXPECT_TRUE(environment.contains("WEBKIT_SKIA_ENABLE_CPU_RENDERING=0"));
  EXPECT_TRUE(environment.contains("GLIBC_TUNABLES=glibc.malloc.mmap_threshold=65536"));
  EXPECT_TRUE(environment.contains("GSK_RENDERER=gl"));
}

}  // namespace
}  // namespace gavelry::window_test
