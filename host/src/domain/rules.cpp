/*
 * Decides what a lot becomes when it is created, edited, moved to another status or bid on. Each
 * operation works on its own copy of the lot and returns either the changed copy or an error, so a
 * refusal never yields a half-changed lot. Edits and bids first check the request's own values,
 * gathering the faults in one FieldFaults, and after its verdict compare the request with the
 * lot's state, where a mismatch is a Conflict. check_new_lot must run before new_lot, which drops
 * any fault it meets. No clock is read here: the time comes in as `now`.
 */
#include "domain/rules.hpp"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "core/field_faults.hpp"
#include "domain/listings.hpp"
#include "domain/text.hpp"

namespace gavelry::domain {
namespace {

// The domain's checks, each recording its field's fault in `faults`.
std::optional<std::string> text(FieldFaults& faults, const TextLimit& limit, std::string_view value) {
  // The checked text comes back for the caller to store; after a fault the result is empty, and
  // the fault waits in `faults` for the verdict.
  return faults.take(limit.field, checked_text(limit, value));
}
void number(FieldFaults& faults, const NumberLimit& limit, std::int64_t value) {
  faults.take(limit.field, checked_number(limit, value));
}
void time(FieldFaults& faults, std::string_view field, TimeMs value) { faults.take(field, checked_time(value)); }

// Every transition a lot may take; anything else is a conflict.
constexpr std::pair<LotStatus, LotStatus> kTransitions[] = {
    {LotStatus::Draft, LotStatus::Scheduled}, {LotStatus::Scheduled, LotStatus::Draft},
    {LotStatus::Draft, LotStatus::Live},      {LotStatus::Scheduled, LotStatus::Live},
    {LotStatus::Live, LotStatus::Ended},      {LotStatus::Ended, LotStatus::Sold},
    {LotStatus::Ended, LotStatus::NoSale},
};

// A status is not listed as leading to itself, so repeating a change is refused too. Sold and
// NoSale begin no pair, which makes them final.
bool allowed(LotStatus from, LotStatus to) {
  return std::find(std::begin(kTransitions), std::end(kTransitions), std::pair{from, to}) != std::end(kTransitions);
}

// Before a lot goes live its terms can still change; apply_patch compares them field by field once
// this is false.
bool editable_in_full(LotStatus status) { return status == LotStatus::Draft || status == LotStatus::Scheduled; }

}  // namespace

bool valid_local_day(std::string_view day) {
  // The size is tested first, because the digit arithmetic below reads positions 4 to 7 without
  // further checks.
  if (day.size() != 8 || !std::all_of(day.begin(), day.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  // For "20261215" the characters '1' and '2' give month 12, and '1' and '5' give day 15.
  const int month = (day[4] - '0') * 10 + (day[5] - '0');
  const int dom = (day[6] - '0') * 10 + (day[7] - '0');
  // Days run to 31 whatever the month; the month's own length is not consulted.
  return month >= 1 && month <= 12 && dom >= 1 && dom <= 31;
}

Result<void> check_local_day(std::string_view day) {
  if (valid_local_day(day)) return {};
  return fail(ErrorKind::InvalidArgument, "the local day must be YYYYMMDD, not '" + std::string(day) + "'");
}

std::string lot_number(std::string_view local_day, std::int64_t sequence) {
  std::string digits = std::to_string(sequence);
  // Pads short numbers only: 7 becomes "0007", while 12345 keeps its five digits. The guard also
  // keeps the unsigned subtraction from wrapping round.
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return "AL-" + std::string(local_day) + "-" + digits;
}

Result<NewLot> check_new_lot(NewLot lot) {
  FieldFaults faults;
  // The checked text replaces the one sent, so later steps work with what checked_text returned.
  // After a fault the old text stays, but the verdict below then rejects the whole lot.
  if (auto title = text(faults, kTitle, lot.title)) lot.title = std::move(*title);
  if (lot.description) {
    if (auto description = text(faults, kDescription, *lot.description)) lot.description = std::move(*description);
  }
  number(faults, kStartingPrice, lot.starting_price);
  if (lot.reserve_price) number(faults, kReservePrice, *lot.reserve_price);
  if (lot.scheduled_at) time(faults, "scheduledAt", *lot.scheduled_at);
  number(faults, kItemCount, lot.item_count);
  if (lot.buy_now_price) number(faults, kBuyNowPrice, *lot.buy_now_price);
  if (lot.quantity) number(faults, kQuantity, *lot.quantity);
  // Called for its faults alone; the merged list is dropped here and built again in new_lot.
  merge_listings({}, lot.listings, faults);
  if (auto verdict = std::move(faults).verdict(kLotFaults); !verdict) return fail(std::move(verdict.error()));
  return lot;
}

// Expects fields that check_new_lot has passed, since nothing is validated again here.
Lot new_lot(NewLot checked, std::string lot_number, TimeMs now) {
  Lot lot;
  lot.lot_number = std::move(lot_number);
  lot.platform = checked.platform;
  lot.title = std::move(checked.title);
  lot.description = std::move(checked.description);
  lot.item_count = checked.item_count;
  lot.starting_price = checked.starting_price;
  lot.reserve_price = checked.reserve_price;
  lot.scheduled_at = checked.scheduled_at;
  lot.listing_type = checked.listing_type;
  lot.buy_now_price = checked.buy_now_price;
  lot.quantity = checked.quantity;
  FieldFaults ignored;  // checked_new_lot has seen them
  lot.listings = merge_listings({}, checked.listings, ignored);
  // Reads the date copied into `lot` above, so this has to follow that assignment.
  lot.status = lot.scheduled_at ? LotStatus::Scheduled : LotStatus::Draft;
  lot.created_at = now;
  lot.updated_at = now;
  return lot;
}

Result<void> check_lot_filter(const LotFilter& filter) { return check_page(Page{filter.limit, filter.offset}); }

Result<void> check_page(const Page& page) {
  FieldFaults faults;
  // A missing limit passes, and so does zero.
  if (page.limit && *page.limit < 0) faults.add("limit", "must not be negative");
  if (page.offset < 0) faults.add("offset", "must not be negative");
  return std::move(faults).verdict(kQueryFaults);
}

// Runs in three stages: check the values sent, refuse changes the status locks, then assign.
// Assigning last means both refusals come before any field of the lot is touched.
Result<Lot> apply_patch(Lot lot, const LotPatch& patch, TimeMs now) {
  FieldFaults faults;
  std::optional<std::string> title;
  if (patch.title) title = text(faults, kTitle, *patch.title);
  // Two layers of optional tell three requests apart: outer empty leaves the description alone,
  // inner empty clears it, and a text replaces it. The other clearable fields of the patch work
  // the same way.
  std::optional<std::optional<std::string>> description;
  if (patch.description) {
    // Engages the outer layer with an empty inner one, which is already the request to clear; the
    // next line fills it when a text was sent.
    description.emplace();
    if (*patch.description) *description = text(faults, kDescription, **patch.description);
  }
  if (patch.starting_price) number(faults, kStartingPrice, *patch.starting_price);
  if (patch.reserve_price && *patch.reserve_price) number(faults, kReservePrice, **patch.reserve_price);
  if (patch.scheduled_at && *patch.scheduled_at) time(faults, "scheduledAt", **patch.scheduled_at);
  if (patch.item_count) number(faults, kItemCount, *patch.item_count);
  if (patch.buy_now_price && *patch.buy_now_price) number(faults, kBuyNowPrice, **patch.buy_now_price);
  if (patch.quantity && *patch.quantity) number(faults, kQuantity, **patch.quantity);
  // Listings describe the lot on the platforms and may change at any status:
  // a listing id becomes known once the lot is up.
  std::vector<Listing> listings = merge_listings(lot.listings, patch.listings, faults);
  // Comes before the status check, so a bad value on a live lot is reported as a bad value, not as
  // a Conflict.
  if (auto verdict = std::move(faults).verdict(kChangeFaults); !verdict) return fail(std::move(verdict.error()));

  // Once a lot has gone live its terms are fixed; only what describes the
  // goods may still be corrected. Resending an unchanged value is no change.
  if (!editable_in_full(lot.status)) {
    std::vector<FieldError> locked;
    const std::string why = "cannot change once the lot is " + std::string(to_string(lot.status));
    if (patch.platform && *patch.platform != lot.platform) locked.push_back({"platform", why});
    if (patch.starting_price && *patch.starting_price != lot.starting_price) {
      locked.push_back({"startingPrice", why});
    }
    // Compares optional with optional: clearing a reserve that exists counts as a change, clearing
    // one that is absent does not.
    if (patch.reserve_price && *patch.reserve_price != lot.reserve_price) locked.push_back({"reservePrice", why});
    if (patch.scheduled_at && *patch.scheduled_at != lot.scheduled_at) locked.push_back({"scheduledAt", why});
    if (patch.listing_type && *patch.listing_type != lot.listing_type) locked.push_back({"listingType", why});
    if (patch.buy_now_price && *patch.buy_now_price != lot.buy_now_price) locked.push_back({"buyNowPrice", why});
    if (patch.quantity && *patch.quantity != lot.quantity) locked.push_back({"quantity", why});
    if (!locked.empty()) {
      std::string message = "a " + std::string(to_string(lot.status)) +
                            " lot allows changes to its title, description, itemCount and listings only, not to";
      // Names every locked field in one message: with two of them it ends "not to startingPrice,
      // quantity".
      for (std::size_t i = 0; i < locked.size(); ++i) message += (i == 0 ? " " : ", ") + locked[i].field;
      return fail(ErrorKind::Conflict, std::move(message), std::move(locked));
    }
  }

  // Has to be worked out before the assignments below overwrite the old date.
  const bool date_changed = patch.scheduled_at && *patch.scheduled_at != lot.scheduled_at;
  if (title) lot.title = *title;
  if (description) lot.description = std::move(*description);
  if (patch.platform) lot.platform = *patch.platform;
  if (patch.starting_price) lot.starting_price = *patch.starting_price;
  if (patch.reserve_price) lot.reserve_price = *patch.reserve_price;
  if (patch.scheduled_at) lot.scheduled_at = *patch.scheduled_at;
  if (patch.item_count) lot.item_count = *patch.item_count;
  if (patch.listing_type) lot.listing_type = *patch.listing_type;
  if (patch.buy_now_price) lot.buy_now_price = *patch.buy_now_price;
  if (patch.quantity) lot.quantity = *patch.quantity;
  lot.listings = std::move(listings);

  // A changed date is required, not just a present one: a scheduled lot moved back to draft keeps
  // its date, and resending that same date must not schedule it again.
  if (lot.status == LotStatus::Draft && date_changed && lot.scheduled_at) lot.status = LotStatus::Scheduled;
  // Keeps the rule that a scheduled lot has a date; apply_status_change guards the same rule from
  // its side.
  if (lot.status == LotStatus::Scheduled && !lot.scheduled_at) lot.status = LotStatus::Draft;
  lot.updated_at = now;
  return lot;
}

Result<Lot> apply_status_change(Lot lot, const StatusChange& change, TimeMs now) {
  // Built while lot.status still holds the old status; both refusals below use it.
  const std::string from_to = "from " + std::string(to_string(lot.status)) + " to " + std::string(to_string(change.to));
  if (!allowed(lot.status, change.to)) {
    return fail(ErrorKind::Conflict, "a lot cannot go " + from_to);
  }
  if (change.to == LotStatus::Scheduled && !lot.scheduled_at) {
    return fail(ErrorKind::Conflict, "a lot cannot go " + from_to + " without a scheduled time",
                {{"scheduledAt", "must be set before the lot is scheduled"}});
  }
  // The winning bid and winner name in the request are looked at for a sale only; other
  // transitions ignore them.
  if (change.to == LotStatus::Sold) {
    FieldFaults faults;
    if (change.winning_bid) number(faults, kWinningBid, *change.winning_bid);
    std::optional<std::string> winner_name;
    if (change.winner_name) winner_name = text(faults, kWinnerName, *change.winner_name);
    if (auto verdict = std::move(faults).verdict(kStatusChangeFaults); !verdict) {
      return fail(std::move(verdict.error()));
    }

    // No amount (or zero) means "sold at the current bid".
    const Cents price = change.winning_bid.value_or(0) > 0 ? *change.winning_bid : lot.current_bid.value_or(0);
    if (price <= 0) {
      return fail(ErrorKind::Conflict, "a lot without bids can be sold only with a winning bid amount above zero",
                  {{"winningBid", "required when the lot has no bids"}});
    }
    lot.winning_bid = price;
    // A sale without a name clears whatever winner name the lot held.
    lot.winner_name = std::move(winner_name);
  }
  // No transition leads back to Live, so a lot passing through here gets its start, and likewise
  // its end, stamped once.
  if (change.to == LotStatus::Live) lot.started_at = now;
  if (change.to == LotStatus::Ended) lot.ended_at = now;
  lot.status = change.to;
  lot.updated_at = now;
  return lot;
}

Result<BidOutcome> apply_bid(Lot lot, const NewBid& bid, TimeMs now) {
  FieldFaults faults;
  std::optional<std::string> bidder_id = text(faults, kBidderId, bid.bidder_id);
  std::optional<std::string> bidder_name;
  if (bid.bidder_name) bidder_name = text(faults, kBidderName, *bid.bidder_name);
  number(faults, kBidAmount, bid.amount);
  if (bid.bid_at) time(faults, "bidAt", *bid.bid_at);
  if (auto verdict = std::move(faults).verdict(kBidFaults); !verdict) return fail(std::move(verdict.error()));

  if (lot.status != LotStatus::Live) {
    return fail(ErrorKind::Conflict,
                "bids are taken only on LIVE lots; this lot is " + std::string(to_string(lot.status)));
  }
  // A bid equal to the starting price is accepted, but the current bid must be beaten. From a
  // start of 1000, a first bid of 1000 passes, a second 1000 is refused and 1001 passes.
  if (bid.amount < lot.starting_price) {
    return fail(ErrorKind::Conflict, "the bid is below the starting price", {{"amount", "below the starting price"}});
  }
  if (lot.current_bid && bid.amount <= *lot.current_bid) {
    return fail(ErrorKind::Conflict, "the bid does not beat the current bid",
                {{"amount", "must be above the current bid"}});
  }

  Bid stored;
  stored.lot_id = lot.id;
  stored.lot_number = lot.lot_number;
  // The dereference relies on the verdict above: a bidder id that failed its check has already
  // returned.
  stored.bidder_id = std::move(*bidder_id);
  stored.bidder_name = std::move(bidder_name);
  stored.platform = lot.platform;
  stored.amount = bid.amount;
  // A bid may carry its own time; the lot's updated_at takes `now` regardless.
  stored.bid_at = bid.bid_at.value_or(now);
  // Holds for this bid because it has just beaten the current one. Earlier bids are not at hand
  // here, so their flags are left to the caller.
  stored.is_winning = true;
  stored.is_auto_bid = bid.is_auto_bid;

  lot.current_bid = bid.amount;
  lot.bid_count += 1;
  lot.updated_at = now;
  return BidOutcome{std::move(lot), std::move(stored)};
}

}  // namespace gavelry::domain
