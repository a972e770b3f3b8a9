// Photo ingest: process() over phone-like 12-megapixel JPEGs, beside the
// vipsthumbnail command making the same two sizes. Prints photos per second;
// not a test (figures depend on the machine).
//
// usage: gavelry_photo_ingest_bench [--photos N] [--rounds N] [--json]
//
// Each contender runs once a round, interleaved with the others, over the
// same N files, and keeps its best round: the one least disturbed by the
// rest of the machine.

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vips/vips.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "photo/photo.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

[[noreturn]] void die(const std::string& what) {
  std::fprintf(stderr, "photo_ingest_bench: %s %s\n", what.c_str(), vips_error_buffer());
  std::exit(1);
}

void check(int status, const char* what) {
  if (status != 0) die(what);
}

// 4000 x 3000, as a phone stores a portrait photo: sideways, with EXIF
// orientation 6. Gradients, fine stripes and sensor-like noise, so that it
// is as costly to decode as a real photo (about 4 MB at quality 92).
Bytes phone_jpeg(int index) {
  const int width = 4000, height = 3000;
  VipsImage *xy, *x, *y, *r, *g, *b, *rgb, *noise, *stripes, *sum, *with_stripes, *cast, *srgb;
  check(vips_xyz(&xy, width, height, nullptr), "xyz");
  check(vips_extract_band(xy, &x, 0, nullptr), "x");
  check(vips_extract_band(xy, &y, 1, nullptr), "y");
  check(vips_linear1(x, &r, 200.0 / width, 20.0 + index, nullptr), "r");
  check(vips_linear1(y, &g, 180.0 / height, 40.0, nullptr), "g");
  check(vips_add(x, y, &sum, nullptr), "sum");
  check(vips_linear1(sum, &b, 150.0 / (width + height), 60.0, nullptr), "b");
  VipsImage* bands[] = {r, g, b};
  check(vips_bandjoin(bands, &rgb, 3, nullptr), "bandjoin");
  check(vips_sines(&stripes, width, height, "hfreq", 0.5 + index * 0.1, "vfreq", 0.3, nullptr), "sines");
  VipsImage* scaled_stripes;
  check(vips_linear1(stripes, &scaled_stripes, 18.0, 0.0, nullptr), "stripes");
  check(vips_add(rgb, scaled_stripes, &with_stripes, nullptr), "add stripes");
  check(vips_gaussnoise(&noise, width, height, "sigma", 9.0, "mean", 0.0, nullptr), "noise");
  VipsImage* noisy;
  check(vips_add(with_stripes, noise, &noisy, nullptr), "add noise");
  check(vips_cast_uchar(noisy, &cast, nullptr), "cast");
  check(vips_copy(cast, &srgb, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr), "copy");
  vips_image_set_int(srgb, VIPS_META_ORIENTATION, 6);
  vips_image_set_string(srgb, "exif-ifd0-Make", "Phone");
  vips_image_set_string(srgb, "exif-ifd3-GPSLatitudeRef", "N");
  vips_image_set_string(srgb, "exif-ifd3-GPSLatitude", "51/1 30/1 12/1");
  void* buffer = nullptr;
  size_t length = 0;
  if (vips_jpegsave_buffer(srgb, &buffer, &length, "Q", 92, nullptr) != 0) die("jpegsave");
  Bytes bytes(static_cast<std::uint8_t*>(buffer), static_cast<std::uint8_t*>(buffer) + length);
  g_free(buffer);
  for (VipsImage* image :
       {xy, x, y, r, g, b, rgb, noise, stripes, scaled_stripes, sum, with_stripes, noisy, cast, srgb}) {
    g_object_unref(image);
  }
  return bytes;
}

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void process_all(const std::vector<Bytes>& photos, std::size_t first, std::size_t step) {
  for (std::size_t i = first; i < photos.size(); i += step) {
    auto result = gavelry::photo::process(photos[i]);
    if (!result) die("process() refused a photo: " + result.error().message);
  }
}

// User and system time of this process and of its finished children.
double cpu_seconds() {
  double total = 0;
  for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage usage{};
    getrusage(who, &usage);
    total += usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  }
  return total;
}

void run(const std::string& command) {
  if (std::system(command.c_str()) != 0) die("failed: " + command);
}

}  // namespace

int main(int argc, char** argv) {
  int photos_count = 12, rounds = 3;
  bool json = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--photos") == 0 && i + 1 < argc) {
      photos_count = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--json") == 0) {
      json = true;
    } else {
      std::fprintf(stderr, "usage: %s [--photos N] [--rounds N] [--json]\n", argv[0]);
      return 2;
    }
  }
  if (auto started = gavelry::photo::start(); !started) die(started.error().message);

  char folder[] = "/tmp/gavelry-photo-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) die("mkdtemp");
  const std::string dir = folder;
  std::vector<Bytes> photos;
  std::string files;
  std::size_t total_bytes = 0;
  for (int i = 0; i < photos_count; ++i) {
    photos.push_back(phone_jpeg(i));
    total_bytes += photos.back().size();
    const std::string path = dir + "/photo" + std::to_string(i) + ".jpg";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(photos.back().data()), static_cast<std::streamsize>(photos.back().size()));
    files += " '" + path + "'";
  }
  mkdir((dir + "/out").c_str(), 0700);

  const double n = photos_count;
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  auto one_thread = [&] { process_all(photos, 0, 1); };
  // As the server runs it: two uploads at once on two workers.
  auto two_workers = [&] {
    std::thread other([&] { process_all(photos, 1, 2); });
    process_all(photos, 0, 2);
    other.join();
  };
  // vipsthumbnail at its defaults (a thread per core): each size over every
  // file in one invocation, so that the figure is not start-up time; and as
  // a script would call it, twice per file.
  const std::string out = dir + "/out/%s";
  const std::string display = " -s '2048x2048>' -o '" + out + "_display.jpg[Q=85,strip]'";
  const std::string thumb = " -s '480x480>' -o '" + out + "_thumb.jpg[Q=85,strip]'";
  const std::string batch = "vipsthumbnail" + files + display + " && vipsthumbnail" + files + thumb;
  std::string per_file = "true";
  for (int i = 0; i < photos_count; ++i) {
    const std::string path = " '" + dir + "/photo" + std::to_string(i) + ".jpg'";
    per_file += " && vipsthumbnail" + path + display + " && vipsthumbnail" + path + thumb;
  }

  struct Contender {
    std::string name;
    int concurrency;  // libvips' threads per pipeline in this process
    std::function<void()> once;
    double best = 1e9;      // wall seconds
    double best_cpu = 1e9;  // CPU seconds, this process's or its children's
  };
  std::vector<Contender> contenders = {
      {"process(), one thread, concurrency 1 (as configured)", 1, one_thread},
      {"process(), two worker threads, concurrency 1", 1, two_workers},
      {"process(), one thread, concurrency " + std::to_string(cores) + " (libvips' default)", cores, one_thread},
      {"process(), two worker threads, concurrency " + std::to_string(cores), cores, two_workers},
      {"vipsthumbnail -s 2048 and -s 480, each over all files", 1, [&] { run(batch); }},
      {"vipsthumbnail, two invocations per file", 1, [&] { run(per_file); }},
  };
  // A warm-up, then the rounds, every contender once a round so that a slow
  // spell of the machine hits them alike; each keeps its best round.
  one_thread();
  run(batch);
  for (int round = 0; round < rounds; ++round) {
    for (Contender& contender : contenders) {
      vips_concurrency_set(contender.concurrency);
      const double cpu_before = cpu_seconds();
      const auto start = Clock::now();
      contender.once();
      contender.best = std::min(contender.best, seconds_since(start));
      contender.best_cpu = std::min(contender.best_cpu, cpu_seconds() - cpu_before);
    }
  }
  vips_concurrency_set(1);
  run("rm -rf '" + dir + "'");

  auto rate = [&](std::size_t i) { return n / contenders[i].best; };
  auto cpu_rate = [&](std::size_t i) { return n / contenders[i].best_cpu; };
  const double ratio = rate(0) / rate(4);
  if (json) {
    std::printf(
        "{\"photos\": %d, \"mean_bytes\": %.0f, \"ours\": %.3f, \"ours_two_workers\": %.3f, "
        "\"ours_default_concurrency\": %.3f, \"ours_two_workers_default_concurrency\": %.3f, "
        "\"default_concurrency\": %d, \"vipsthumbnail\": %.3f, \"vipsthumbnail_per_file\": %.3f, \"ratio\": %.3f, "
        "\"ours_per_cpu_second\": %.3f, \"vipsthumbnail_per_cpu_second\": %.3f}\n",
        photos_count, total_bytes / n, rate(0), rate(1), rate(2), rate(3), cores, rate(4), rate(5), ratio, cpu_rate(0),
        cpu_rate(4));
  } else {
    std::printf("%d photos of 4000 x 3000 (JPEG, EXIF orientation 6), %.1f MB each on average; best of %d rounds\n",
                photos_count, total_bytes / n / 1e6, rounds);
    for (std::size_t i = 0; i < contenders.size(); ++i) {
      std::printf("%-56s %6.2f photos/s %6.2f per CPU second\n", contenders[i].name.c_str(), rate(i), cpu_rate(i));
    }
    std::printf("ratio %.2f (goal >= 0.8): %s\n", ratio, ratio >= 0.8 ? "met" : "NOT met");
  }
  return 0;
}
