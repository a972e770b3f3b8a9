/*
 * Carries out the store's operations over a Backend: a request is checked, a read or write unit is
 * opened, and inside it the domain rules are applied to what Queries returns. An error returned
 * from inside a write unit is what undoes the writes made before it, so the helpers that write
 * must run within one. Updates, bids and photo changes lock the lot before reading the state they
 * build on. Reads that need several queries ask for a snapshot, and those with a single query for
 * Reading::OneStatement.
 */
#include "store/store_logic.hpp"

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "domain/listings.hpp"
#include "domain/photos.hpp"
#include "domain/rules.hpp"
#include "domain/tallies.hpp"
#include "store/results_import.hpp"

namespace gavelry::store {
namespace {

using namespace domain;
using Reading = Backend::Reading;

// The dashboard's lists of newest lots and bids.
constexpr std::int64_t kRecent = 5;

// Methods without a value return this as it is; those that return one pass on its error() through
// fail().
Result<void> no_lot(RecordId id) {
  return fail(ErrorKind::NotFound, "there is no lot with id " + std::to_string(id));
}

// "is already the number of AL-… on HIBID": whose the number is.
std::string number_taken(Queries& queries, RecordId owner, Platform platform) {
  // A failed lookup only makes the wording vaguer ("another lot"): the caller has already found
  // the number taken and refuses it either way.
  auto other = queries.lot(owner);
  return "is already the number of " + (other ? other->lot_number : std::string("another lot")) + " on " +
         std::string(to_string(platform));
}

// A listing's number on its platform belongs to one lot: the platform's file
// and its reports find the lot by it.
Result<void> check_number_free(Queries& queries, RecordId lot_id, const Listing& listing, std::size_t index) {
  // A listing without a number claims nothing, so there is nothing to look up.
  if (!listing.lot_number) return {};
  auto owner = queries.listing_owner(listing.platform, *listing.lot_number);
  if (!owner) return fail(std::move(owner.error()));
  // The outer value is the query's result, the inner one the optional owner. Nobody holding the
  // number, or this same lot holding it, both count as free, so saving a lot under its own number
  // is no conflict.
  if (!*owner || **owner == lot_id) return {};
  const std::string message = number_taken(queries, **owner, listing.platform);
  // The message stands twice: as a full sentence for the whole request, and as a fragment for the
  // field. The third listing of a request (index 2) is named "listings[2].lotNumber", and a
  // request over several lots puts its own prefix before that through within().
  return fail(ErrorKind::Conflict, "The lot number " + *listing.lot_number + " " + message + ".",
              {{"listings[" + std::to_string(index) + "].lotNumber", message}});
}

// Writes the listings of `after` that differ from `before`'s, each checked
// for its number first. `patches` gives the place each platform had in the
// request, for naming a field.
Result<void> save_changed_listings(Queries& queries, const Lot& before, const Lot& after,
                                   const std::vector<ListingPatch>& patches) {
  // Checks and writes alternate, so a refusal at the second listing comes after the first may have
  // been saved; only the caller's write unit takes that back. The loop walks `after` alone: a
  // listing that only `before` has is not touched.
  for (const Listing& listing : after.listings) {
    const Listing* old = listing_on(before, listing.platform);
    if (old && *old == listing) continue;
    // Finds the listing's place in the request, since `after` may hold its listings in another
    // order. With the platform second in `patches` the index is 1; a platform that `patches` does
    // not name keeps 0.
    std::size_t index = 0;
    for (std::size_t i = 0; i < patches.size(); ++i) {
      if (patches[i].platform == listing.platform) index = i;
    }
    // An unchanged number is not looked up again, so changing only a listing's other fields costs
    // no query for the owner.
    if (!old || old->lot_number != listing.lot_number) {
      if (auto free = check_number_free(queries, after.id, listing, index); !free) return free;
    }
    if (auto saved = queries.save_listing(after.id, listing); !saved) return saved;
  }
  return {};
}

// `error` with each field it names taken as a field of `at` ("lots[2]"),
// for a request that changes several lots at once.
Error within(const std::string& at, Error error) {
  // With `at` as "lots[2]", the field "listings[0].lotNumber" becomes
  // "lots[2].listings[0].lotNumber". The message and the kind stay as they were.
  for (FieldError& field : error.fields) field.field = at + "." + field.field;
  return error;
}

// A request that changes several lots names each once: a lot named twice
// would have its second change written over its first.
Result<void> check_named_once(const std::vector<LotListingsPatch>& lots) {
  FieldFaults faults;
  std::unordered_set<RecordId> named;
  for (std::size_t i = 0; i < lots.size(); ++i) {
    // insert() reports false for an id already seen. For lots 4, 9, 4 the fault goes to the later
    // place, "lots[2].id", and the loop goes on, so one answer names every repeat.
    if (!named.insert(lots[i].lot_id).second) {
      faults.add("lots[" + std::to_string(i) + "].id",
                 "names lot " + std::to_string(lots[i].lot_id) + " a second time");
    }
  }
  return std::move(faults).verdict(kChangeFaults);
}

// A checked new lot numbered and written, inside the caller's write unit.
Result<Lot> insert_new_lot(Queries& queries, NewLot checked, TimeMs now, std::string_view local_day) {
  // The sequence is taken in the same unit that writes the lot, and the lot number is built from
  // it and the day, so this must come before new_lot().
  auto sequence = queries.take_sequence(local_day);
  if (!sequence) return fail(std::move(sequence.error()));
  // Copied before `checked` is moved from on the next line; save_changed_listings needs the
  // request's order to name a field.
  const std::vector<ListingPatch> patches = checked.listings;
  Lot lot = new_lot(std::move(checked), lot_number(local_day, *sequence), now);
  auto id = queries.add_lot(lot);
  if (!id) return fail(std::move(id.error()));
  // Set before the listings are saved, because they are written and checked under after.id.
  lot.id = *id;
  // Compared with an empty lot, each listing of the new one counts as changed, so creating and
  // updating share the same number check and the same write.
  if (auto saved = save_changed_listings(queries, Lot{}, lot, patches); !saved) return fail(std::move(saved.error()));
  return lot;
}

// Every lot checked, or the first refusal naming which lot it was.
Result<std::vector<NewLot>> check_new_lots(const std::vector<NewLot>& lots) {
  std::vector<NewLot> checked;
  checked.reserve(lots.size());
  for (std::size_t i = 0; i < lots.size(); ++i) {
    auto lot = check_new_lot(lots[i]);
    if (!lot) {
      Error error = std::move(lot.error());
      // Counted from 1 for the reader: a refusal at index 2 of 12 lots starts with "lot 3 of 12:
      // ". The first refusal ends the check, unlike update_listings, which gathers faults over all
      // its lots.
      error.message = "lot " + std::to_string(i + 1) + " of " + std::to_string(lots.size()) + ": " + error.message;
      return fail(std::move(error));
    }
    checked.push_back(std::move(*lot));
  }
  return checked;
}

// Tells two outcomes apart: an error when the photos cannot be read, and a successful empty
// optional when none of them has this hash. It does not check that the lot exists; find_photo does
// that first.
Result<std::optional<Photo>> photo_with_hash(Queries& queries, RecordId lot_id, std::string_view hash) {
  auto photos = queries.photos(lot_id);
  if (!photos) return fail(std::move(photos.error()));
  for (Photo& photo : *photos) {
    if (photo.source_hash == hash) return std::optional<Photo>(std::move(photo));
  }
  return std::optional<Photo>();
}

// A span's figures, added up from the rows the database reads for it.
Result<PeriodSums> period_sums(Queries& queries, Span span) {
  // Three separate queries make up one set of figures, so the caller has to run this in a
  // snapshot; otherwise a write between them could count in one and not in another.
  auto ended = queries.ended_lots(span);
  if (!ended) return fail(std::move(ended.error()));
  auto created = queries.created_lots(span);
  if (!created) return fail(std::move(created.error()));
  auto bids = queries.bid_counts(span);
  if (!bids) return fail(std::move(bids.error()));
  return add_up_period(*ended, *created, *bids);
}

// Holds no data but the backend, and no lock of its own: calls from several threads meet only in
// the backend's units. The value-returning methods go through read() or write() below, while those
// returning nothing call the backend's write directly.
class LogicStore final : public Store {
 public:
  explicit LogicStore(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {}

  std::string_view kind() const override { return backend_->kind(); }

  Result<int> schema_version() override {
    return read<int>(Reading::OneStatement, [](Queries& q) { return q.schema_version(); });
  }

  Result<std::int64_t> generation() override {
    return read<std::int64_t>(Reading::OneStatement, [](Queries& q) { return q.generation(); });
  }

  Result<std::vector<Lot>> list_lots(const LotFilter& filter) override {
    // Refused here, before any unit is opened, so a bad filter never reaches the database.
    if (auto checked = check_lot_filter(filter); !checked) return fail(std::move(checked.error()));
    return read<std::vector<Lot>>(Reading::OneStatement, [&](Queries& q) { return q.lots(filter); });
  }

  Result<Lot> get_lot(RecordId id) override {
    return read<Lot>(Reading::OneStatement, [&](Queries& q) { return q.lot(id); });
  }

  Result<Lot> create_lot(const NewLot& fields, TimeMs now, std::string_view local_day) override {
    if (auto day = check_local_day(local_day); !day) return fail(std::move(day.error()));
    auto checked = check_new_lot(fields);
    if (!checked) return fail(std::move(checked.error()));
    // The day and the fields are checked before the unit opens, which keeps the time the write
    // unit is held down to the numbering and the writes.
    return write<Lot>([&](Queries& q) { return insert_new_lot(q, *checked, now, local_day); });
  }

  Result<std::vector<Lot>> create_lots(const std::vector<NewLot>& fields, TimeMs now,
                                       std::string_view local_day) override {
    if (auto day = check_local_day(local_day); !day) return fail(std::move(day.error()));
    auto checked = check_new_lots(fields);
    if (!checked) return fail(std::move(checked.error()));
    return write<std::vector<Lot>>([&](Queries& q) -> Result<std::vector<Lot>> {
      std::vector<Lot> created;
      created.reserve(checked->size());
      // Lots are inserted in the order given, each taking its own sequence as its turn comes, so
      // their numbers follow the order of the request.
      for (const NewLot& lot : *checked) {
        auto inserted = insert_new_lot(q, lot, now, local_day);
        if (!inserted) return fail(std::move(inserted.error()));  // the unit is undone: none of them
        created.push_back(std::move(*inserted));
      }
      return created;
    });
  }

  Result<Lot> update_lot(RecordId id, const LotPatch& patch, TimeMs now) override {
    return write<Lot>([&](Queries& q) -> Result<Lot> {
      auto lot = q.locked_lot(id);
      if (!lot) return lot;
      // The patch is applied to the locked lot, not to a copy the caller read earlier, so fields
      // the patch leaves alone keep what the last writer gave them.
      auto changed = apply_patch(*lot, patch, now);
      if (!changed) return changed;
      if (auto written = q.save_lot(*changed); !written) return fail(std::move(written.error()));
      // Both versions are needed to see which listings changed. That is why this method does not
      // use rewrite_lot, which gives the old lot away to its rule.
      if (auto saved = save_changed_listings(q, *lot, *changed, patch.listings); !saved) {
        return fail(std::move(saved.error()));
      }
      return changed;
    });
  }

  Result<std::vector<Lot>> update_listings(const std::vector<LotListingsPatch>& lots, TimeMs now) override {
    if (auto named = check_named_once(lots); !named) return fail(std::move(named.error()));
    return write<std::vector<Lot>>([&](Queries& q) -> Result<std::vector<Lot>> {
      // Locked in the order of their ids, so that two such requests over the
      // same lots, from any program, wait for each other instead of
      // deadlocking.
      std::vector<std::size_t> by_id(lots.size());
      // Sorts places, not lots: for ids 9, 4, 7 `by_id` becomes 1, 2, 0, so the locks are taken as
      // 4, 7, 9. The results still land in `found` at their place in the request, which the faults
      // and the answer go by.
      std::iota(by_id.begin(), by_id.end(), std::size_t{0});
      std::sort(by_id.begin(), by_id.end(),
                [&](std::size_t x, std::size_t y) { return lots[x].lot_id < lots[y].lot_id; });
      std::vector<std::optional<Lot>> found(lots.size());
      for (const std::size_t i : by_id) {
        auto lot = q.locked_lot(lots[i].lot_id);
        // A missing lot leaves its place empty, to be reported with the other faults below. Any
        // other error ends the unit at once, as the rest could not be relied on.
        if (lot) found[i] = std::move(*lot);
        else if (lot.error().kind != ErrorKind::NotFound) return fail(std::move(lot.error()));
      }
      // Every lot is changed before any is written, so that one answer names
      // every fault of every lot.
      FieldFaults faults;
      std::vector<std::pair<Lot, Lot>> changes;  // before, after
      changes.reserve(lots.size());
      for (std::size_t i = 0; i < lots.size(); ++i) {
        const std::string at = "lots[" + std::to_string(i) + "]";
        if (!found[i]) {
          faults.add(at + ".id", "names no lot: there is no lot with id " + std::to_string(lots[i].lot_id));
          continue;
        }
        LotPatch patch;
        patch.listings = lots[i].listings;
        auto changed = apply_patch(*found[i], patch, now);
        // Only InvalidArgument is gathered, field by field under this lot's prefix; an error of
        // another kind ends the request by itself.
        if (!changed && changed.error().kind == ErrorKind::InvalidArgument) {
          for (const FieldError& fault : within(at, std::move(changed.error())).fields) {
            faults.add(fault.field, fault.message);
          }
          continue;
        }
        if (!changed) return fail(within(at, std::move(changed.error())));
        changes.emplace_back(std::move(*found[i]), std::move(*changed));
      }
      // Must stay between the two loops: nothing has been written yet. It also keeps changes[i] in
      // step with lots[i] below, which holds only as long as no lot was skipped.
      if (auto verdict = std::move(faults).verdict(kChangeFaults); !verdict) return fail(std::move(verdict.error()));
      std::vector<Lot> changed;
      changed.reserve(changes.size());
      for (std::size_t i = 0; i < changes.size(); ++i) {
        auto& [before, after] = changes[i];
        if (auto written = q.save_lot(after); !written) return fail(std::move(written.error()));
        // A number is checked when its lot's turn comes, after the lots before it in the request
        // have been written. This is also why a number conflict is reported alone, not gathered
        // with the faults above.
        if (auto saved = save_changed_listings(q, before, after, lots[i].listings); !saved) {
          return fail(within("lots[" + std::to_string(i) + "]", std::move(saved.error())));
        }
        changed.push_back(std::move(after));
      }
      return changed;
    });
  }

  Result<std::vector<Lot>> get_lots(const std::vector<RecordId>& ids) override {
    // One query per id, so a snapshot is asked for to keep the lots consistent with each other. An
    // id given twice yields its lot twice, and an empty list yields an empty answer.
    return read<std::vector<Lot>>(Reading::Snapshot, [&](Queries& q) -> Result<std::vector<Lot>> {
      std::vector<Lot> lots;
      lots.reserve(ids.size());
      for (const RecordId id : ids) {
        auto lot = q.lot(id);
        if (!lot) return fail(std::move(lot.error()));
        lots.push_back(std::move(*lot));
      }
      return lots;
    });
  }

  Result<void> record_export(Platform platform, const std::vector<ExportedLot>& lots, TimeMs now,
                             const std::string& hash) override {
    if (!takes_listings(platform)) {
      return fail(ErrorKind::InvalidArgument, "no listing file is written for " + std::string(to_string(platform)));
    }
    return backend_->write([&](Queries& q) -> Result<void> {
      // Proposed numbers come from the lots' own, which are unique; one the
      // user gave may still be another lot's by now. One read of the
      // platform's numbers answers that for every lot of the file.
      auto numbers = q.listing_numbers(platform);
      if (!numbers) return fail(std::move(numbers.error()));
      // Maps each number on the platform to the lot holding it, as it stands before this export.
      std::unordered_map<std::string, RecordId> owners(numbers->begin(), numbers->end());
      std::unordered_set<RecordId> in_file;
      for (const ExportedLot& exported : lots) {
        if (!in_file.insert(exported.lot_id).second) {
          return fail(ErrorKind::InvalidArgument, "lot " + std::to_string(exported.lot_id) + " is in the file twice");
        }
        // The file's own numbers join the map, so two of its lots under one
        // number are refused too.
        const auto [owner, added] = owners.try_emplace(exported.lot_number, exported.lot_id);
        // A number already in the map is fine when it is the lot's own, as in a second export. The
        // map keeps the old numbers throughout: if lot 1 holds "A" and lot 2 holds "B", a file
        // giving "B" to lot 1 is refused, even when it gives lot 2 another number.
        if (!added && owner->second != exported.lot_id) {
          return fail(ErrorKind::Conflict, "The lot number " + exported.lot_number + " " +
                                               number_taken(q, owner->second, platform) + ".");
        }
      }
      auto marked = q.mark_exported(platform, lots, now, hash);
      if (!marked) return fail(std::move(marked.error()));
      // `marked` lists the lots actually found. Comparing sizes works because a lot named twice
      // was refused above; the search for the first missing one runs only on a mismatch, and its
      // error undoes the marks already made.
      if (marked->size() != lots.size()) {
        const std::unordered_set<RecordId> found(marked->begin(), marked->end());
        for (const ExportedLot& exported : lots) {
          if (!found.contains(exported.lot_id)) return no_lot(exported.lot_id);
        }
      }
      return {};
    });
  }

  Result<std::vector<std::string>> listing_numbers(Platform platform) override {
    return read<std::vector<std::string>>(Reading::OneStatement, [&](Queries& q) -> Result<std::vector<std::string>> {
      auto numbers = q.listing_numbers(platform);
      if (!numbers) return fail(std::move(numbers.error()));
      std::vector<std::string> out;
      for (auto& entry : *numbers) out.push_back(std::move(entry.first));
      return out;
    });
  }

  Result<Lot> change_status(RecordId id, const StatusChange& change, TimeMs now) override {
    // Goes through rewrite_lot, which saves the lot itself but not its listings.
    return rewrite_lot(id, [&](Lot lot) { return apply_status_change(std::move(lot), change, now); });
  }

  Result<void> delete_lot(RecordId id) override {
    return backend_->write([&](Queries& q) -> Result<void> {
      auto deleted = q.remove_lot(id);
      if (!deleted) return fail(std::move(deleted.error()));
      // The query succeeds with false when there was no such lot; that is turned into NotFound
      // here, so deleting the same lot twice fails the second time.
      if (!*deleted) return no_lot(id);
      return {};
    });
  }

  Result<std::vector<Bid>> list_bids(const Page& page) override {
    if (auto checked = check_page(page); !checked) return fail(std::move(checked.error()));
    return read<std::vector<Bid>>(Reading::OneStatement,
                                  [&](Queries& q) { return q.bids(std::nullopt, page); });
  }

  Result<std::vector<Bid>> list_lot_bids(RecordId lot_id) override {
    return read<std::vector<Bid>>(Reading::Snapshot, [&](Queries& q) -> Result<std::vector<Bid>> {
      // Without this check an unknown lot would look like a lot with no bids. Both queries share a
      // snapshot, so the lot cannot vanish between them.
      auto exists = q.has_lot(lot_id);
      if (!exists) return fail(std::move(exists.error()));
      if (!*exists) return fail(no_lot(lot_id).error());
      return q.bids(lot_id, Page{});
    });
  }

  Result<Bid> place_bid(RecordId lot_id, const NewBid& fields, TimeMs now) override {
    return write<Bid>([&](Queries& q) -> Result<Bid> {
      // The lock makes racing bids on one lot take turns: the second is judged by apply_bid
      // against the lot as the first left it.
      auto lot = q.locked_lot(lot_id);
      if (!lot) return fail(std::move(lot.error()));
      auto outcome = apply_bid(std::move(*lot), fields, now);
      if (!outcome) return fail(std::move(outcome.error()));
      auto id = q.add_bid(outcome->bid);
      if (!id) return fail(std::move(id.error()));
      // The id exists only once the bid is stored; it is filled in for the caller. The bid and the
      // changed lot are written in one unit, so the lot's figures cannot run ahead of its bids.
      outcome->bid.id = *id;
      if (auto written = q.save_lot(outcome->lot); !written) return fail(std::move(written.error()));
      return std::move(outcome->bid);
    });
  }

  Result<Stats> stats(DayWindow today) override {
    // One snapshot, so the figures agree with each other.
    return read<Stats>(Reading::Snapshot, [&](Queries& q) -> Result<Stats> {
      auto counts = q.lot_counts();
      if (!counts) return fail(std::move(counts.error()));
      // Creates the whole Stats value, so it comes first; the steps below fill in the fields that
      // lot counts cannot give.
      Stats stats = add_up_lot_counts(*counts);
      auto bids = q.bid_total();
      if (!bids) return fail(std::move(bids.error()));
      stats.total_bids = *bids;
      auto lots_today = q.lots_created(today);
      if (!lots_today) return fail(std::move(lots_today.error()));
      stats.lots_created_today = *lots_today;
      auto bids_today = q.bids_placed(today);
      if (!bids_today) return fail(std::move(bids_today.error()));
      stats.bids_today = *bids_today;
      auto recent_lots = q.lots(LotFilter{{}, {}, kRecent, 0, {}});
      if (!recent_lots) return fail(std::move(recent_lots.error()));
      stats.recent_lots = std::move(*recent_lots);
      auto recent_bids = q.bids(std::nullopt, Page{kRecent, 0});
      if (!recent_bids) return fail(std::move(recent_bids.error()));
      stats.recent_bids = std::move(*recent_bids);
      return stats;
    });
  }

  Result<Analytics> analytics(Span period, int buckets) override {
    // A period of no length (from equal to to) passes; one that runs backwards, or a count of
    // buckets below 1, does not.
    if (period.to < period.from || buckets < 1) {
      return fail(ErrorKind::InvalidArgument, "an analytics period must not end before it starts, in one part or more");
    }
    // One snapshot, so the periods, parts and platforms agree.
    return read<Analytics>(Reading::Snapshot, [&](Queries& q) -> Result<Analytics> {
      Analytics out;
      out.current = period;
      out.previous = previous_span(period);
      auto current = period_sums(q, out.current);
      if (!current) return fail(std::move(current.error()));
      out.current_totals = current->totals;
      // Taken from the current period only; the previous one gives just its totals.
      out.platforms = current->platforms;
      auto previous = period_sums(q, out.previous);
      if (!previous) return fail(std::move(previous.error()));
      out.previous_totals = previous->totals;
      // Each part is asked for separately, so the number of revenue queries grows with the
      // buckets.
      for (const Span part : split_span(period, buckets)) {
        auto revenue = q.revenue(part);
        if (!revenue) return fail(std::move(revenue.error()));
        out.trend.push_back({part, *revenue});
      }
      return out;
    });
  }

  Result<std::vector<Photo>> list_photos(RecordId lot_id) override {
    return read<std::vector<Photo>>(Reading::Snapshot, [&](Queries& q) -> Result<std::vector<Photo>> {
      if (auto exists = lot_present(q, lot_id); !exists) return fail(std::move(exists.error()));
      return q.photos(lot_id);
    });
  }

  Result<std::optional<Photo>> find_photo(RecordId lot_id, std::string_view source_hash) override {
    return read<std::optional<Photo>>(Reading::Snapshot, [&](Queries& q) -> Result<std::optional<Photo>> {
      if (auto exists = lot_present(q, lot_id); !exists) return fail(std::move(exists.error()));
      return photo_with_hash(q, lot_id, source_hash);
    });
  }

  Result<PhotoAdded> add_photo(RecordId lot_id, const NewPhoto& fields, TimeMs now) override {
    return write<PhotoAdded>([&](Queries& q) -> Result<PhotoAdded> {
      // Held until the unit ends: uploads racing to one lot, from any
      // program, take their places one after the other.
      if (auto lot = q.locked_lot(lot_id); !lot) return fail(std::move(lot.error()));
      auto photos = q.photos(lot_id);
      if (!photos) return fail(std::move(photos.error()));
      // Looked for before the room is checked, so sending a photo again to a full lot finds the
      // one already there instead of a conflict.
      for (const Photo& photo : *photos) {
        if (photo.source_hash == fields.source_hash) return PhotoAdded{photo, false};
      }
      const auto count = static_cast<std::int64_t>(photos->size());
      if (auto room = check_room_for_photo(count); !room) return fail(std::move(room.error()));
      // With three photos the new one gets position 4. This relies on positions running from 1
      // without gaps, which delete_photo keeps up by closing the gap it makes.
      auto id = q.add_photo(lot_id, count + 1, fields, now);
      if (!id) return fail(std::move(id.error()));
      return PhotoAdded{Photo{*id, lot_id, count + 1, fields.width, fields.height,
                              static_cast<std::int64_t>(fields.display.size()), fields.source_hash, now},
                        true};
    });
  }

  Result<PhotoFile> photo_file(RecordId photo_id, PhotoSize size) override {
    return read<PhotoFile>(Reading::OneStatement, [&](Queries& q) { return q.photo_file(photo_id, size); });
  }

  Result<std::vector<Photo>> reorder_photos(RecordId lot_id, const std::vector<RecordId>& order) override {
    return write<std::vector<Photo>>([&](Queries& q) -> Result<std::vector<Photo>> {
      if (auto lot = q.locked_lot(lot_id); !lot) return fail(std::move(lot.error()));
      auto photos = q.photos(lot_id);
      if (!photos) return fail(std::move(photos.error()));
      // The search below uses its result without testing for "not found", so an id that is not one
      // of this lot's photos has to be refused here.
      if (auto checked = check_photo_order(*photos, order); !checked) return fail(std::move(checked.error()));
      std::vector<Photo> ordered;
      ordered.reserve(order.size());
      for (std::size_t i = 0; i < order.size(); ++i) {
        const auto photo = std::find_if(photos->begin(), photos->end(), [&](const Photo& p) { return p.id == order[i]; });
        ordered.push_back(*photo);
        ordered.back().position = static_cast<std::int64_t>(i) + 1;
      }
      // With photos 5, 7, 9 in order and 7, 5, 9 wanted, photo 7 moves to 1 and 5 to 2, while 9 is
      // already at 3 and is not written.
      if (auto placed = place(q, ordered, *photos); !placed) return fail(std::move(placed.error()));
      return ordered;
    });
  }

  Result<ResultsRun> import_results(const ResultsImport& import, TimeMs now) override {
    // Preview and apply share the same work, so both plan alike; only the unit differs. Applying
    // plans again inside the write unit, so the plan and its writes belong to one transaction.
    const auto run = [&](Queries& q) { return run_results_import(q, import, now); };
    if (!import.apply) return read<ResultsRun>(Reading::Snapshot, run);
    return write<ResultsRun>(run);
  }

  Result<std::optional<std::string>> import_mappings_document() override {
    return read<std::optional<std::string>>(Reading::OneStatement,
                                            [](Queries& q) { return q.document(kImportMappingsDocument); });
  }

  Result<void> save_import_mappings_document(const std::string& document, TimeMs now) override {
    return backend_->write([&](Queries& q) { return q.save_document(kImportMappingsDocument, document, now); });
  }

  Result<std::optional<std::string>> settings_document() override {
    return read<std::optional<std::string>>(Reading::OneStatement, [](Queries& q) { return q.settings_document(); });
  }

  Result<void> save_settings_document(const std::string& document, TimeMs now) override {
    return backend_->write([&](Queries& q) { return q.save_settings_document(document, now); });
  }

  Result<void> delete_photo(RecordId photo_id) override {
    return backend_->write([&](Queries& q) -> Result<void> {
      auto photo = q.photo(photo_id);
      if (!photo) return fail(std::move(photo.error()));
      // The photo is read first only to learn its lot. The list that the new positions are worked
      // out from is read after the lock, so another upload or reorder cannot change it meanwhile.
      if (auto lot = q.locked_lot(photo->lot_id); !lot) return fail(std::move(lot.error()));
      auto before = q.photos(photo->lot_id);
      if (!before) return fail(std::move(before.error()));
      if (auto removed = q.remove_photo(photo_id); !removed) return removed;
      std::vector<Photo> rest;
      for (const Photo& p : *before) {
        if (p.id == photo_id) continue;
        rest.push_back(p);
        // The size after the push is the new position: of photos at 1, 2, 3 with the second
        // removed, the first stays at 1 and the third gets 2. Only that one is then written by
        // place().
        rest.back().position = static_cast<std::int64_t>(rest.size());
      }
      return place(q, rest, *before);
    });
  }

  Result<BackupList> list_backups() override { return backend_->list_backups(); }
  Result<BackupEntry> back_up_now() override { return backend_->back_up_now(); }
  Result<RestoreOutcome> restore_backup(std::string_view name) override { return backend_->restore_backup(name); }

 private:
  // The backend's units of work carry no value; these carry `work`'s out.
  template <class T, class Work>
  Result<T> read(Reading reading, Work&& work) {
    // Filled by keep() only when `work` succeeded, so it may be dereferenced once the unit reports
    // success. The lambda refers to locals of this call, which is sound because the unit has ended
    // before they go.
    std::optional<T> out;
    auto done = backend_->read(reading, [&](Queries& q) { return keep(out, work(q)); });
    if (!done) return fail(std::move(done.error()));
    return std::move(*out);
  }

  template <class T, class Work>
  Result<T> write(Work&& work) {
    std::optional<T> out;
    auto done = backend_->write([&](Queries& q) { return keep(out, work(q)); });
    // The backend may still report a failure after `work` has succeeded; the value in `out` is
    // then dropped, so no caller gets a result for a write that failed.
    if (!done) return fail(std::move(done.error()));
    return std::move(*out);
  }

  // Splits a result in two: the value goes to `out`, and only success or the error goes to the
  // backend, whose units return Result<void>.
  template <class T>
  static Result<void> keep(std::optional<T>& out, Result<T> result) {
    if (!result) return fail(std::move(result.error()));
    out = std::move(*result);
    return {};
  }

  // Read the lot (locked where the database locks rows), apply a rule, write
  // it back: one write unit, so no other writer comes between.
  template <class Rule>
  Result<Lot> rewrite_lot(RecordId id, Rule rule) {
    return write<Lot>([&](Queries& q) -> Result<Lot> {
      auto lot = q.locked_lot(id);
      if (!lot) return lot;
      // The rule takes the lot by value and gives back the changed one or a refusal; on a refusal
      // nothing has been written.
      auto changed = rule(std::move(*lot));
      if (!changed) return changed;
      if (auto written = q.save_lot(*changed); !written) return fail(std::move(written.error()));
      return changed;
    });
  }

  static Result<void> lot_present(Queries& q, RecordId lot_id) {
    auto exists = q.has_lot(lot_id);
    if (!exists) return fail(std::move(exists.error()));
    if (!*exists) return no_lot(lot_id);
    return {};
  }

  // Writes the positions of `wanted` that differ from those in `before`.
  static Result<void> place(Queries& q, const std::vector<Photo>& wanted, const std::vector<Photo>& before) {
    for (const Photo& photo : wanted) {
      const auto old = std::find_if(before.begin(), before.end(), [&](const Photo& p) { return p.id == photo.id; });
      // Skips photos already in place, so `before` has to be the list as stored now, read under
      // the same lock.
      if (old != before.end() && old->position == photo.position) continue;
      if (auto moved = q.move_photo(photo.id, photo.position); !moved) return moved;
    }
    return {};
  }

  // Used without a null check in every method, so make_store must be given a real backend; it is
  // owned here for the store's whole life.
  std::unique_ptr<Backend> backend_;
};

}  // namespace

std::unique_ptr<Store> make_store(std::unique_ptr<Backend> backend) {
  return std::make_unique<LogicStore>(std::move(backend));
}

}  // namespace gavelry::store
