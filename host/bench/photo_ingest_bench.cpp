// Photo ingest: process() over phone-like 12-megapixel JPEGs, beside the
// vipsthumbnail command making the same two sizes. Prints photos per second;
// not a test (figures depend on the machine).
//
// usage: gavelry_photo_ingest_bench [--photos N] [--rounds N] [--json]
//
// Each contender runs --rounds times over the same N files and keeps its
// best round, the one least disturbed by the rest of the machine.

#include <sys/stat.h>
#include <unistd.h>
#include <vips/vips.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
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

// The best of `rounds` runs of `once`, in seconds.
template <class F>
double best_of(int rounds, F once) {
  double best = 1e9;
  for (int round = 0; round < rounds; ++round) {
    const auto start = Clock::now();
    once();
    best = std::min(best, seconds_since(start));
  }
  return best;
}

void process_all(const std::vector<Bytes>& photos, std::size_t first, std::size_t step) {
  for (std::size_t i = first; i < photos.size(); i += step) {
    auto result = gavelry::photo::process(photos[i]);
    if (!result) die("process() refused a photo: " + result.error().message);
  }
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
  // As configured by start(): one thread per pipeline.
  process_all(photos, 0, 1);  // warm-up: modules loaded, pages touched
  const double ours = n / best_of(rounds, [&] { process_all(photos, 0, 1); });
  // As the server runs it: two uploads at once on two workers.
  const double ours_two_workers = n / best_of(rounds, [&] {
                                    std::thread other([&] { process_all(photos, 1, 2); });
                                    process_all(photos, 0, 2);
                                    other.join();
                                  });
  // libvips' default, a thread per core for one pipeline, for comparison.
  const int default_concurrency = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  vips_concurrency_set(default_concurrency);
  const double ours_default_concurrency = n / best_of(rounds, [&] { process_all(photos, 0, 1); });
  const double ours_two_workers_default_concurrency = n / best_of(rounds, [&] {
                                                        std::thread other([&] { process_all(photos, 1, 2); });
                                                        process_all(photos, 0, 2);
                                                        other.join();
                                                      });
  vips_concurrency_set(1);

  // vipsthumbnail at its defaults (a thread per core): each size over every
  // file in one invocation, so that the figure is not start-up time.
  const std::string out = dir + "/out/%s";
  const std::string batch = "vipsthumbnail" + files + " -s '2048x2048>' -o '" + out + "_display.jpg[Q=85,strip]' && " +
                            "vipsthumbnail" + files + " -s '480x480>' -o '" + out + "_thumb.jpg[Q=85,strip]'";
  run(batch);  // warm-up
  const double theirs = n / best_of(rounds, [&] { run(batch); });
  // And as a script would call it: twice per file.
  std::string per_file;
  for (int i = 0; i < photos_count; ++i) {
    const std::string path = "'" + dir + "/photo" + std::to_string(i) + ".jpg'";
    per_file += (i ? " && " : "") + std::string("vipsthumbnail ") + path + " -s '2048x2048>' -o '" + out +
                "_display.jpg[Q=85,strip]' && vipsthumbnail " + path + " -s '480x480>' -o '" + out +
                "_thumb.jpg[Q=85,strip]'";
  }
  const double theirs_per_file = n / best_of(rounds, [&] { run(per_file); });
  run("rm -rf '" + dir + "'");

  const double ratio = ours / theirs;
  if (json) {
    std::printf(
        "{\"photos\": %d, \"mean_bytes\": %.0f, \"ours\": %.3f, \"ours_two_workers\": %.3f, "
        "\"ours_default_concurrency\": %.3f, \"ours_two_workers_default_concurrency\": %.3f, "
        "\"default_concurrency\": %d, \"vipsthumbnail\": %.3f, \"vipsthumbnail_per_file\": %.3f, \"ratio\": %.3f}\n",
        photos_count, total_bytes / n, ours, ours_two_workers, ours_default_concurrency,
        ours_two_workers_default_concurrency, default_concurrency, theirs, theirs_per_file, ratio);
  } else {
    std::printf("%d photos of 4000 x 3000 (JPEG, EXIF orientation 6), %.1f MB each on average; best of %d rounds\n",
                photos_count, total_bytes / n / 1e6, rounds);
    std::printf("process(), one thread, concurrency 1 (as configured) %8.2f photos/s\n", ours);
    std::printf("process(), two worker threads, concurrency 1         %8.2f photos/s\n", ours_two_workers);
    std::printf("process(), one thread, concurrency %d (libvips' default)  %6.2f photos/s\n", default_concurrency,
                ours_default_concurrency);
    std::printf("process(), two worker threads, concurrency %d          %8.2f photos/s\n", default_concurrency,
                ours_two_workers_default_concurrency);
    std::printf("vipsthumbnail -s 2048 and -s 480, each over all files  %8.2f photos/s\n", theirs);
    std::printf("vipsthumbnail, two invocations per file                %8.2f photos/s\n", theirs_per_file);
    std::printf("ratio %.2f (goal >= 0.8): %s\n", ratio, ratio >= 0.8 ? "met" : "NOT met");
  }
  return 0;
}
