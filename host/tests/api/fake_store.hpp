/*
 * Answers the store interface from public vectors that a test may fill or read directly. Lot, bid,
 * statistics and analytics calls copy what they were asked into public fields first, so a test can
 * read the arguments even after a forced failure. They then pass check(), which throws, returns
 * the chosen error or lets the call go on, and find() or slice() picks the records. An error
 * travels as a Result through map and and_then, which skip the remaining steps. Photo, settings,
 * mappings and results-import calls do not go through check().
 */
#pragma once
// A store in two vectors, for the API's own tests: enough behaviour to see
// what the API sends it and how it answers, none of the real rules.

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/store.hpp"

namespace gavelry::testing {

class FakeStore final : public store::Store {
 public:
  // find() hands out pointers into this vector, so adding or erasing a lot ends the use of such a
  // pointer.
  std::vector<domain::Lot> lots;
  std::vector<domain::Bid> bids;
  std::optional<Error> failure;  // when set, every call fails with it
  std::optional<Error> list_failure;  // when set, list_lots fails with it
  bool throws = false;           // when set, every call throws

  // What the API passed in its last calls.
  domain::LotFilter filter;
  domain::DayWindow window;
  std::string local_day;
  // Overwritten by each call that records its time, so after several writes it holds only the
  // latest.
  domain::TimeMs now = 0;
  domain::Span period;
  int buckets = 0;
  // Counted before check(), so a batch that is made to fail counts too. A direct create_lot()
  // leaves it alone.
  int create_lots_calls = 0;
  domain::Analytics figures;  // what analytics() answers, its spans set from the call

  std::string_view kind() const override { return "fake"; }
  Result<int> schema_version() override {
    return check().map([] { return 3; });
  }

  // Unless fixed, a new generation for every call, so the API never reuses
  // an answer built before a test changed the vectors.
  std::optional<std::int64_t> fixed_generation;
  // Shared by list_lots() and list_bids(). With fixed_generation set, a test can tell from it
  // whether the API asked the store again.
  int list_calls = 0;
  Result<std::int64_t> generation() override {
    // The argument of value_or is evaluated first, so the counter moves on even while a fixed
    // generation is given: after two fixed calls on a new store, the next free one answers 3. A
    // failed check leaves the counter as it was.
    return check().map([&] { return fixed_generation.value_or(++generations); });
  }

  Result<std::vector<domain::Lot>> list_lots(const domain::LotFilter& f) override {
    filter = f;
    ++list_calls;
    // Tested ahead of check(), so with this set the call neither throws nor gives the general
    // failure, while list_bids() goes on as usual.
    if (list_failure) return tl::unexpected(*list_failure);
    // Only the limit and offset take effect. The rest of the filter is kept for the test to look
    // at, not applied to the lots.
    return check().map([&] { return slice(lots, f.limit, f.offset); });
  }
  Result<domain::Lot> get_lot(domain::RecordId id) override {
    // Copies the lot out, so the caller gets no pointer into the vector.
    return check().and_then([&] { return find(id); }).map([](domain::Lot* lot) { return *lot; });
  }
  Result<domain::Lot> create_lot(const domain::NewLot& in, domain::TimeMs at, std::string_view day) override {
    now = at;
    local_day = day;
    return check().map([&] {
      char number[32];
      // The view need not end in a NUL, hence the std::string. "%.8s" takes at most eight
      // characters of the day and "%04zu" pads the count: day "20261215" in an empty store gives
      // "AL-20261215-0001".
      std::snprintf(number, sizeof number, "AL-%.8s-%04zu", std::string(day).c_str(), lots.size() + 1);
      domain::Lot lot;
      lot.id = static_cast<domain::RecordId>(lots.size()) + 1;
      lot.lot_number = number;
      lot.platform = in.platform;
      lot.title = in.title;
      lot.description = in.description;
      lot.item_count = in.item_count;
      lot.starting_price = in.starting_price;
      lot.reserve_price = in.reserve_price;
      lot.scheduled_at = in.scheduled_at;
      // A lot given a start time is scheduled at once; one without stays a draft.
      lot.status = in.scheduled_at ? domain::LotStatus::Scheduled : domain::LotStatus::Draft;
      lot.created_at = lot.updated_at = at;
      lots.push_back(lot);
      return lot;
    });
  }
  Result<std::vector<domain::Lot>> create_lots(const std::vector<domain::NewLot>& in, domain::TimeMs at,
                                               std::string_view day) override {
    ++create_lots_calls;
    return check().and_then([&]() -> Result<std::vector<domain::Lot>> {
      std::vector<domain::Lot> created;
      for (const auto& lot : in) {
        // Each lot is numbered from the size the vector has by then: with two stored, a batch of
        // three ends in 0003, 0004 and 0005.
        auto one = create_lot(lot, at, day);
        if (!one) return fail(std::move(one.error()));
        created.push_back(*one);
      }
      return created;
    });
  }
  Result<domain::Lot> update_lot(domain::RecordId id, const domain::LotPatch& patch, domain::TimeMs at) override {
    now = at;
    return check().and_then([&] { return find(id); }).map([&](domain::Lot* lot) {
      // A member absent from the patch leaves the lot's value alone. A new start time does not
      // move the status.
      if (patch.title) lot->title = *patch.title;
      if (patch.reserve_price) lot->reserve_price = *patch.reserve_price;
      if (patch.scheduled_at) lot->scheduled_at = *patch.scheduled_at;
      lot->updated_at = at;
      return *lot;
    });
  }
  // The lots named, as they stand: the changes are only recorded.
  std::vector<domain::LotListingsPatch> listing_changes;
  Result<std::vector<domain::Lot>> update_listings(const std::vector<domain::LotListingsPatch>& changes,
                                                   domain::TimeMs at) override {
    now = at;
    listing_changes = changes;
    return check().and_then([&]() -> Result<std::vector<domain::Lot>> {
      std::vector<domain::Lot> out;
      for (std::size_t i = 0; i < changes.size(); ++i) {
        auto lot = find(changes[i].lot_id);
        if (!lot) {
          // Stops at the first unknown id and names it by its zero-based place in the request: a
          // bad second change gives "lots[1].id".
          return fail(ErrorKind::InvalidArgument, "The change has invalid fields.",
                      {{"lots[" + std::to_string(i) + "].id", "names no lot"}});
        }
        (*lot)->updated_at = at;
        out.push_back(**lot);
      }
      return out;
    });
  }
  Result<std::vector<domain::Lot>> get_lots(const std::vector<domain::RecordId>& ids) override {
    std::vector<domain::Lot> out;
    for (const domain::RecordId id : ids) {
      // Answers in the order of the ids, with a repeated id giving its lot twice and one unknown
      // id failing the whole call. The check sits inside the loop, so an empty list of ids does
      // not consult it.
      auto lot = check().and_then([&] { return find(id); });
      if (!lot) return fail(std::move(lot.error()));
      out.push_back(**lot);
    }
    return out;
  }
  Result<void> record_export(domain::Platform, const std::vector<domain::ExportedLot>&, domain::TimeMs at,
                             const std::string&) override {
    now = at;
    return check();
  }
  Result<std::vector<std::string>> listing_numbers(domain::Platform platform) override {
    return check().map([&] {
      std::vector<std::string> numbers;
      for (const domain::Lot& lot : lots) {
        for (const domain::Listing& listing : lot.listings) {
          // Entries without a number are skipped, and a number held twice is listed twice.
          if (listing.platform == platform && listing.lot_number) numbers.push_back(*listing.lot_number);
        }
      }
      return numbers;
    });
  }
  Result<domain::Lot> change_status(domain::RecordId id, const domain::StatusChange& change,
                                    domain::TimeMs at) override {
    now = at;
    return check().and_then([&] { return find(id); }).and_then([&](domain::Lot* lot) -> Result<domain::Lot> {
      // This is the one transition refused; a move between two different statuses is accepted,
      // whatever they are.
      if (lot->status == change.to) return fail(ErrorKind::Conflict, "the lot already has this status");
      lot->status = change.to;
      return *lot;
    });
  }
  Result<void> delete_lot(domain::RecordId id) override {
    return check().and_then([&] { return find(id); }).map([&](domain::Lot* lot) {
      // The pointer's distance from data() is the lot's index, 2 for the third lot. Bids on the
      // erased lot stay in their vector.
      lots.erase(lots.begin() + (lot - lots.data()));
    });
  }
  domain::Page bid_page;
  Result<std::vector<domain::Bid>> list_bids(const domain::Page& page) override {
    bid_page = page;
    ++list_calls;
    return check().map([&] { return slice(bids, page.limit, page.offset); });
  }
  Result<std::vector<domain::Bid>> list_lot_bids(domain::RecordId lot_id) override {
    // The lot itself is not used, but looking it up makes an unknown id a NotFound error, where a
    // known lot without bids gives an empty list.
    return check().and_then([&] { return find(lot_id); }).map([&](domain::Lot*) {
      std::vector<domain::Bid> out;
      for (const auto& bid : bids) {
        if (bid.lot_id == lot_id) out.push_back(bid);
      }
      return out;
    });
  }
  Result<domain::Bid> place_bid(domain::RecordId lot_id, const domain::NewBid& in, domain::TimeMs at) override {
    now = at;
    return check().and_then([&] { return find(lot_id); }).map([&](domain::Lot* lot) {
      domain::Bid bid;
      bid.id = static_cast<domain::RecordId>(bids.size()) + 1;
      bid.lot_id = lot_id;
      bid.lot_number = lot->lot_number;
      bid.bidder_id = in.bidder_id;
      bid.bidder_name = in.bidder_name;
      bid.platform = lot->platform;
      bid.amount = in.amount;
      bid.bid_at = in.bid_at.value_or(at);
      // Each new bid is marked as winning and earlier bids keep their mark. The lot's own bid
      // count and current bid do not change.
      bid.is_winning = true;
      bid.is_auto_bid = in.is_auto_bid;
      bids.push_back(bid);
      return bid;
    });
  }
  Result<domain::Stats> stats(domain::DayWindow today) override {
    window = today;
    return check().map([&] {
      domain::Stats s;
      // Only this total is computed; the other figures keep their defaults.
      s.total_lots = static_cast<std::int64_t>(lots.size());
      return s;
    });
  }
  // The photo routes are tested against real stores, with real images.
  Result<std::vector<domain::Photo>> list_photos(domain::RecordId) override { return no_photos(); }
  Result<std::optional<domain::Photo>> find_photo(domain::RecordId, std::string_view) override { return no_photos(); }
  Result<store::PhotoAdded> add_photo(domain::RecordId, const domain::NewPhoto&, domain::TimeMs) override {
    return no_photos();
  }
  Result<store::PhotoFile> photo_file(domain::RecordId, domain::PhotoSize) override { return no_photos(); }
  Result<std::vector<domain::Photo>> reorder_photos(domain::RecordId, const std::vector<domain::RecordId>&) override {
    return no_photos();
  }
  Result<void> delete_photo(domain::RecordId) override { return no_photos(); }
  // The results import runs only on the real stores (store tests, HTTP tests).
  Result<store::ResultsRun> import_results(const store::ResultsImport&, domain::TimeMs) override {
    return fail(ErrorKind::Unsupported, "the fake store imports no results");
  }
  Result<std::optional<std::string>> import_mappings_document() override { return std::optional<std::string>(); }
  Result<void> save_import_mappings_document(const std::string&, domain::TimeMs) override {
    return fail(ErrorKind::Unsupported, "the fake store keeps no mappings");
  }
  Result<std::optional<std::string>> settings_document() override { return settings; }
  Result<void> save_settings_document(const std::string& document, domain::TimeMs) override {
    settings = document;
    return {};
  }

  std::optional<std::string> settings;  // the document as last saved
  Result<domain::Analytics> analytics(domain::Span span, int parts) override {
    period = span;
    buckets = parts;
    return check().map([&] {
      // Works on a copy, so the figures a test set stay as they were for the next call.
      domain::Analytics out = figures;
      out.current = span;
      out.previous = domain::previous_span(span);
      return out;
    });
  }

 private:
  std::int64_t generations = 0;

  // The bare error converts to whichever Result a photo method returns, so one helper serves them
  // all.
  static tl::unexpected<Error> no_photos() { return fail(ErrorKind::Internal, "the fake store keeps no photos"); }

  template <class Record>
  static std::vector<Record> slice(const std::vector<Record>& all, std::optional<std::int64_t> limit,
                                   std::int64_t offset) {
    // Both ends are clamped to the size. Of five records, offset 3 with limit 4 gives the last
    // two, and offset 9 gives none.
    const auto first = std::min(all.size(), static_cast<std::size_t>(offset));
    const auto last = limit ? std::min(all.size(), first + static_cast<std::size_t>(*limit)) : all.size();
    return {all.begin() + static_cast<std::ptrdiff_t>(first), all.begin() + static_cast<std::ptrdiff_t>(last)};
  }

  Result<void> check() const {
    // Comes first, so when both switches are set the call throws.
    if (throws) throw std::runtime_error("disk on fire");
    if (failure) return tl::unexpected(*failure);
    return {};
  }
  Result<domain::Lot*> find(domain::RecordId id) {
    for (auto& lot : lots) {
      if (lot.id == id) return &lot;
    }
    return fail(ErrorKind::NotFound, "no lot " + std::to_string(id));
  }
};

}  // namespace gavelry::testing
