// A decompression bomb is refused from its header: fast, and without the
// memory its pixels would take. A binary of its own, so that no other test's
// allocations sit in the peak memory it measures.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "photo/photo.hpp"
#include "test_images.hpp"

namespace gavelry::photo {
namespace {

// VmRSS or VmHWM (the peak since the last reset) from /proc/self/status, in kB.
long status_kb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  }
  return -1;
}

// Writing 5 to clear_refs resets the peak to the present size.
bool reset_peak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.close();
  return static_cast<bool>(clear);
}

TEST(PhotoBomb, IsRefusedFromItsHeaderQuicklyAndInLittleMemory) {
  test::started();
  const test::Bytes bomb = test::png_bomb(30000, 30000);
  // What it is: a valid PNG of 900 megapixels (a gigabyte decoded) in a
  // file a ten-thousandth of that.
  ASSERT_LT(bomb.size(), std::size_t{1} << 20);
  {
    VipsImage* image = vips_image_new_from_buffer(bomb.data(), bomb.size(), "", nullptr);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(vips_image_get_width(image), 30000);
    EXPECT_EQ(vips_image_get_height(image), 30000);
    g_object_unref(image);
  }
  // A warm-up refusal, so that the one measured does not pay for libvips
  // loading its modules.
  ASSERT_FALSE(process(test::png_bomb(12000, 12000)));

  ASSERT_TRUE(reset_peak()) << "cannot reset the peak memory of this process";
  const long before_kb = status_kb("VmRSS");
  const auto start = std::chrono::steady_clock::now();
  auto result = process(bomb);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  const long growth_kb = status_kb("VmHWM") - before_kb;

  ASSERT_FALSE(result) << "a 900-megapixel image was accepted";
  EXPECT_EQ(to_string(result.error().kind), to_string(ErrorKind::InvalidArgument));
  EXPECT_THAT(result.error().message, testing::HasSubstr("30000 x 30000 pixels"));
  // Decoding even a tenth of it would take seconds and hundreds of MiB; a
  // header costs well under a millisecond and a few kB.
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 100);
  EXPECT_LT(growth_kb, 64 * 1024);
  std::printf("refused in %.2f ms, peak memory grew by %ld kB\n",
              std::chrono::duration<double, std::milli>(elapsed).count(), growth_kb);
}

}  // namespace
}  // namespace gavelry::photo
