#pragma once
// What may happen to a lot, as pure functions. Every store applies them inside
// its own transaction, after it has read (and, where it can, locked) the lot,
// so the rules live once and the stores only keep the data.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "domain/field_limits.hpp"
#include "domain/records.hpp"

namespace gavelry::domain {

// True for a local day as the stores expect it: eight ASCII digits, YYYYMMDD.
bool valid_local_day(std::string_view day);
// The same as a result: InvalidArgument naming the day unless it is valid.
Result<void> check_local_day(std::string_view day);

// "AL-" + day (YYYYMMDD) + "-" + the sequence as four digits (more when it
// outgrows them): lot_number("20261215", 7) == "AL-20261215-0007".
std::string lot_number(std::string_view local_day, std::int64_t sequence);

// A new lot's fields checked (title not blank, prices not negative, ...);
// every offending field at once, as InvalidArgument.
Result<NewLot> check_new_lot(NewLot lot);

// The lot a checked new lot becomes under its number at `now`: SCHEDULED
// when it carries a date, else DRAFT. Its id is the store's to assign.
Lot new_lot(NewLot checked, std::string lot_number, TimeMs now);

// InvalidArgument naming a negative limit or offset.
Result<void> check_lot_filter(const LotFilter& filter);
Result<void> check_page(const Page& page);

// The lot as it is once `patch` is applied at `now`; InvalidArgument for bad
// values, Conflict for an edit its status forbids. A draft that gains a date
// becomes scheduled; a scheduled lot that loses its date becomes a draft.
Result<Lot> apply_patch(Lot lot, const LotPatch& patch, TimeMs now);

// The lot after the transition at `now`, or Conflict when the transition is
// not allowed (see the table in rules.cpp).
Result<Lot> apply_status_change(Lot lot, const StatusChange& change, TimeMs now);

// The bid as it will be stored on `lot`, and the lot after it; Conflict when
// the lot is not live or the amount does not beat the current bid.
struct BidOutcome {
  Lot lot;
  Bid bid;
};
Result<BidOutcome> apply_bid(Lot lot, const NewBid& bid, TimeMs now);

}  // namespace gavelry::domain
