// The window tests run on a display of their own (see with_display.sh). A
// window manager makes them realistic: it places, focuses and constrains
// windows and sends the close request of the title bar.

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <memory>
#include <thread>

#include "child_process.hpp"

namespace {

class WindowManager : public testing::Environment {
 public:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) return;  // the tests that need one say so
    manager_ = std::make_unique<gavelry::window_test::ChildProcess>("openbox", std::vector<std::string>{});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  void TearDown() override {
    if (manager_) kill(manager_->pid(), SIGTERM);
    if (manager_) manager_->wait(std::chrono::seconds(5));
    manager_.reset();
  }

 private:
  std::unique_ptr<gavelry::window_test::ChildProcess> manager_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new WindowManager);
  return RUN_ALL_TESTS();
}
