#include "store/results_import.hpp"

#include <algorithm>

#include "domain/listings.hpp"

namespace gavelry::store {
namespace {

using namespace domain;

class QueriesFinder final : public LotFinder {
 public:
  explicit QueriesFinder(Queries& queries) : q_(queries) {}

  Result<std::optional<Lot>> by_listing_number(Platform platform, std::string_view number) override {
    auto owner = q_.listing_owner(platform, number);
    if (!owner) return fail(std::move(owner.error()));
    if (!*owner) return std::optional<Lot>();
    auto lot = q_.lot(**owner);
    if (!lot) return fail(std::move(lot.error()));
    return std::optional<Lot>(std::move(*lot));
  }
  Result<std::optional<Lot>> by_lot_number(std::string_view number) override { return q_.lot_numbered(number); }
  Result<std::vector<Lot>> by_title(std::string_view title) override { return q_.lots_titled(title, 2); }

 private:
  Queries& q_;
};

bool has_fault(const std::vector<PlannedRow>& plan) {
  return std::any_of(plan.begin(), plan.end(), [](const PlannedRow& row) { return row.outcome == RowOutcome::Fault; });
}

// Each changed lot written once, as the last row left it; its listing on the
// report's platform too where a row gave it its listing id.
Result<void> write_plan(Queries& q, const std::vector<PlannedRow>& plan) {
  for (const auto& [before, after] : lots_to_write(plan)) {
    if (auto saved = q.save_lot(after); !saved) return saved;
    for (const Listing& listing : after.listings) {
      const Listing* was = listing_on(before, listing.platform);
      if (was != nullptr && *was == listing) continue;
      if (auto saved = q.save_listing(after.id, listing); !saved) return saved;
    }
  }
  return {};
}

}  // namespace

Result<ResultsRun> run_results_import(Queries& q, const ResultsImport& import, TimeMs now) {
  ResultsRun run;
  auto imported = q.results_imported(import.file_hash);
  if (!imported) return fail(std::move(imported.error()));
  run.imported_before = *imported;
  QueriesFinder finder(q);
  auto plan = plan_report(import.rows, import.source, finder, now);
  if (!plan) return fail(std::move(plan.error()));
  run.plan = std::move(*plan);
  run.tag = plan_tag(import.file_hash, run.plan);
  if (!import.apply) return run;

  if (run.imported_before) {
    run.state = ResultsRun::State::ImportedBefore;
  } else if (run.tag != import.expected_tag) {
    run.state = ResultsRun::State::Stale;
  } else if (has_fault(run.plan)) {
    run.state = ResultsRun::State::Faulty;
  } else {
    if (auto written = write_plan(q, run.plan); !written) return fail(std::move(written.error()));
    const auto rows = static_cast<std::int64_t>(run.plan.size());
    if (auto kept = q.add_results_import(import.file_hash, import.report, rows, now); !kept) {
      return fail(std::move(kept.error()));
    }
    run.state = ResultsRun::State::Applied;
  }
  return run;
}

}  // namespace gavelry::store
