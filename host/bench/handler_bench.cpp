// Time per request through the app-origin handler for every stored asset and
// for "/api/stats", beside plain Brotli decompression of the same bytes, and
// the store's stored and served sizes. Prints Google Benchmark's table, then
// a summary with the handler's overhead as a ratio.

#include <benchmark/benchmark.h>
#include <brotli/decode.h>

#include <cstdio>
#include <map>
#include <string>

#include "app/app_handler.hpp"
#include "assets/embedded.hpp"
#include "config/app_context.hpp"

namespace {

using namespace gavelry;

// The shipped build's figures, for comparison.
constexpr std::size_t kShippedStored = 512847;
constexpr std::size_t kShippedServed = 1203673;

// Built on the first call and kept for the whole run, so repeated calls of handle by the library
// share one context.
const config::AppContext& app_context() {
  static const config::AppContext ctx = config::make_app_context().value();
  return ctx;
}

void handle(benchmark::State& state, std::string path, std::size_t stored) {
  // The handler and the request are made before the timing loop, so the figure covers only the
  // answering itself.
  const serve::AppOriginHandler handler = app::make_app_origin_handler(app_context()).value();
  const serve::Request request{"gavelry://localhost" + path, "GET", {}, {}};
  std::size_t bytes = 0;
  for (auto _ : state) {
    serve::Response response = handler(request).value();
    bytes = response.body.size();
    benchmark::DoNotOptimize(response);
  }
  // Takes the length of the last response for each pass, which relies on the same request giving
  // the same length.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["stored_bytes"] = static_cast<double>(stored);
  state.counters["served_bytes"] = static_cast<double>(bytes);
}

// One-shot decompression into a buffer of the known size: the least any
// handler must do to serve the asset.
void decompress(benchmark::State& state, std::span<const std::uint8_t> compressed, std::size_t size) {
  std::vector<std::uint8_t> out(size);
  for (auto _ : state) {
    // The decoder reads this as the buffer's capacity and overwrites it with the decoded length,
    // so it is set afresh each pass.
    std::size_t out_size = out.size();
    const auto result = BrotliDecoderDecompress(compressed.size(), compressed.data(), &out_size, out.data());
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

// Prints the usual table and also keeps each run's time under its benchmark name, where main looks
// it up for the summary. A later run of the same name replaces the earlier one.
class Collector : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ns;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) ns[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const auto& store = assets::embedded_store();
  std::size_t stored = 0, served = 0;
  std::vector<std::pair<std::string, std::size_t>> assets_served;
  for (const auto& entry : store.entries()) {
    const std::size_t size = store.get(entry.key)->size();
    stored += entry.brotli.size();
    served += size;
    assets_served.emplace_back(std::string(entry.key), size);
    // The names double as lookup keys: both prefixes, with the two spaces after "brotli", must
    // match those in the summary loop.
    benchmark::RegisterBenchmark(("handler " + std::string(entry.key)).c_str(), handle, std::string(entry.key),
                                 entry.brotli.size());
    benchmark::RegisterBenchmark(("brotli  " + std::string(entry.key)).c_str(), decompress, entry.brotli, size);
  }
  // The stats path is paired with /index.html: its brotli row decompresses that asset's bytes, and
  // its stored size is that asset's.
  for (const auto& entry : store.entries()) {
    if (entry.key == "/index.html") {
      benchmark::RegisterBenchmark("handler /api/stats", handle, std::string("/api/stats"), entry.brotli.size());
      benchmark::RegisterBenchmark("brotli  /api/stats", decompress, entry.brotli, store.get(entry.key)->size());
    }
  }

  benchmark::Initialize(&argc, argv);
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  std::printf("\n%-34s %10s %10s %12s %12s %9s\n", "asset", "stored B", "served B", "handler us", "brotli us",
              "overhead");
  // Added after the totals were summed, so /index.html's bytes do not count twice.
  assets_served.emplace_back("/api/stats", store.get("/index.html")->size());
  for (const auto& [key, size] : assets_served) {
    // A benchmark left out by a filter has no entry, so its lookup yields 0, and the check on b
    // avoids dividing by that. With h = 120000 ns and b = 100000 ns the row shows 120.00 us,
    // 100.00 us and 20.0% overhead.
    const double h = collector.ns["handler " + key], b = collector.ns["brotli  " + key];
    std::size_t packed = 0;
    for (const auto& entry : store.entries()) {
      if (entry.key == key || (key == "/api/stats" && entry.key == "/index.html")) packed = entry.brotli.size();
    }
    std::printf("%-34s %10zu %10zu %12.2f %12.2f %8.1f%%\n", key.c_str(), packed, size, h / 1000, b / 1000,
                b > 0 ? (h / b - 1) * 100 : 0.0);
  }
  // The factor 100.0 makes the division floating-point: 601837 served bytes print as 50.0%.
  std::printf("\nwhole store: %zu bytes stored, %zu served (shipped build: %zu / %zu; %.1f%% / %.1f%% of it)\n",
              stored, served, kShippedStored, kShippedServed, 100.0 * stored / kShippedStored,
              100.0 * served / kShippedServed);
  return 0;
}
