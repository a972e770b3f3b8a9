/*
 * Plans a report's rows against the stored lots and, when asked to apply, writes the outcome.
 * Planning looks lots up through a finder over the same Queries that do the writing, so both
 * belong to one unit of work. A plan is written only if the file is new, its tag matches the one
 * the caller expects and no row is a fault; otherwise the run's state says why not. Failed queries
 * come back as errors instead.
 */
#include "store/results_import.hpp"

#include <algorithm>
#include <map>

#include "domain/listings.hpp"

namespace gavelry::store {
namespace {

using namespace domain;

class QueriesFinder final : public LotFinder {
 public:
  explicit QueriesFinder(Queries& queries) : q_(queries) {}

  // The number gives the owning lot's id, then the id gives the lot. An empty optional means no
  // lot owns the number; an error means a query failed.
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

// The fields of a lot that a report may change.
bool sale_changed(const Lot& before, const Lot& after) {
  // Current bid and bid count are not compared: a lot where only these moved goes to
  // save_bidding(), not save_sales().
  return before.status != after.status || before.winning_bid != after.winning_bid ||
         before.winner_name != after.winner_name || before.started_at != after.started_at ||
         before.ended_at != after.ended_at;
}

// Each changed lot written once, as the last row left it: the sales, the
// bidding and the listing ids, each kind in one statement.
Result<void> write_plan(Queries& q, const std::vector<PlannedRow>& plan) {
  std::vector<Lot> sales, bidding;
  std::map<Platform, std::vector<std::pair<RecordId, std::string>>> listing_ids;
  for (const auto& [before, after] : lots_to_write(plan)) {
    for (const Listing& listing : after.listings) {
      const Listing* was = listing_on(before, listing.platform);
      Listing expected;
      // For a platform new to the lot, the comparison starts from a default listing, so a new
      // listing may carry nothing but its platform and id.
      if (was != nullptr) expected = *was;
      expected.platform = listing.platform;
      expected.listing_id = listing.listing_id;
      if (expected != listing) return fail(ErrorKind::Internal, "a report's plan changed a listing beyond its id");
      if (listing.listing_id && (was == nullptr || was->listing_id != listing.listing_id)) {
        listing_ids[listing.platform].emplace_back(after.id, *listing.listing_id);
      }
    }
    // Only these are written: a plan that changed anything else would lose it.
    Lot expected = before;
    expected.status = after.status;
    expected.winning_bid = after.winning_bid;
    expected.winner_name = after.winner_name;
    expected.started_at = after.started_at;
    expected.ended_at = after.ended_at;
    expected.current_bid = after.current_bid;
    expected.bid_count = after.bid_count;
    expected.updated_at = after.updated_at;
    expected.listings = after.listings;
    // Every lot is checked before the first save below, so a plan refused here has written
    // nothing.
    if (expected != after) return fail(ErrorKind::Internal, "a report's plan changed a lot beyond its results");
    (sale_changed(before, after) ? sales : bidding).push_back(after);
  }
  // A failure from here on leaves earlier saves in the lent transaction, so the caller must not
  // commit after an error.
  if (auto saved = q.save_sales(sales); !saved) return saved;
  if (auto saved = q.save_bidding(bidding); !saved) return saved;
  for (const auto& [platform, ids] : listing_ids) {
    if (auto saved = q.save_listing_ids(platform, ids); !saved) return saved;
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

  // The order decides what is reported: a file imported before is told as such even if its tag
  // differs too, and a stale plan is not examined for faults.
  if (run.imported_before) {
    run.state = ResultsRun::State::ImportedBefore;
  } else if (run.tag != import.expected_tag) {
    run.state = ResultsRun::State::Stale;
  } else if (has_fault(run.plan)) {
    run.state = ResultsRun::State::Faulty;
  } else {
    if (auto written = write_plan(q, run.plan); !written) return fail(std::move(written.error()));
    // Counts planned rows, not lots: a plan of 5 rows touching 3 lots is recorded as 5.
    const auto rows = static_cast<std::int64_t>(run.plan.size());
    if (auto kept = q.add_results_import(import.file_hash, import.report, rows, now); !kept) {
      return fail(std::move(kept.error()));
    }
    run.state = ResultsRun::State::Applied;
  }
  return run;
}

}  // namespace gavelry::store
