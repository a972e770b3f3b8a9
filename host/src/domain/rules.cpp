#include "domain/rules.hpp"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "domain/text.hpp"

namespace gavelry::domain {
namespace {

// Collects every offending field so that one answer names them all.
class FieldChecks {
 public:
  void add(std::string field, std::string message) { errors_.push_back({std::move(field), std::move(message)}); }

  // Well-formed UTF-8 of at most `limit` characters.
  void text(const char* field, std::string_view value, std::size_t limit) {
    const auto length = utf8_length(value);
    if (!length) {
      add(field, "must be valid UTF-8 text");
    } else if (*length > limit) {
      add(field, "must be at most " + std::to_string(limit) + " characters");
    }
  }

  void title(std::string_view trimmed) {
    if (trimmed.empty()) {
      add("title", "must not be blank");
    } else {
      text("title", trimmed, kMaxTitleLength);
    }
  }

  void money(const char* field, Cents value) {
    if (value < 0) {
      add(field, "must not be negative");
    } else if (value > kMaxMoney) {
      add(field, "must be at most 1,000,000,000.00 dollars");
    }
  }

  void item_count(std::int64_t value) {
    if (value < 1 || value > kMaxItemCount) add("itemCount", "must be between 1 and 100,000");
  }

  void time(const char* field, TimeMs value) {
    if (value < kMinTime || value > kMaxTime) add(field, "must lie between the years 1970 and 9999");
  }

  // InvalidArgument naming every collected field, or nothing when all passed.
  Result<void> verdict(std::string_view what) && {
    if (errors_.empty()) return {};
    std::string message = "invalid " + std::string(what) + ":";
    for (std::size_t i = 0; i < errors_.size(); ++i) {
      message += (i == 0 ? " " : ", ") + errors_[i].field;
    }
    return fail(ErrorKind::InvalidArgument, std::move(message), std::move(errors_));
  }

 private:
  std::vector<FieldError> errors_;
};

std::string trimmed(const std::string& text) { return std::string(trim(text)); }

// Every transition a lot may take; anything else is a conflict.
constexpr std::pair<LotStatus, LotStatus> kTransitions[] = {
    {LotStatus::Draft, LotStatus::Scheduled}, {LotStatus::Scheduled, LotStatus::Draft},
    {LotStatus::Draft, LotStatus::Live},      {LotStatus::Scheduled, LotStatus::Live},
    {LotStatus::Live, LotStatus::Ended},      {LotStatus::Ended, LotStatus::Sold},
    {LotStatus::Ended, LotStatus::NoSale},
};

bool allowed(LotStatus from, LotStatus to) {
  return std::find(std::begin(kTransitions), std::end(kTransitions), std::pair{from, to}) != std::end(kTransitions);
}

bool editable_in_full(LotStatus status) { return status == LotStatus::Draft || status == LotStatus::Scheduled; }

}  // namespace

bool valid_local_day(std::string_view day) {
  if (day.size() != 8 || !std::all_of(day.begin(), day.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  const int month = (day[4] - '0') * 10 + (day[5] - '0');
  const int dom = (day[6] - '0') * 10 + (day[7] - '0');
  return month >= 1 && month <= 12 && dom >= 1 && dom <= 31;
}

std::string lot_number(std::string_view local_day, std::int64_t sequence) {
  std::string digits = std::to_string(sequence);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return "AL-" + std::string(local_day) + "-" + digits;
}

Result<NewLot> check_new_lot(NewLot lot) {
  lot.title = trimmed(lot.title);
  FieldChecks checks;
  checks.title(lot.title);
  if (lot.description) checks.text("description", *lot.description, kMaxDescriptionLength);
  checks.money("startingPrice", lot.starting_price);
  if (lot.reserve_price) checks.money("reservePrice", *lot.reserve_price);
  if (lot.scheduled_at) checks.time("scheduledAt", *lot.scheduled_at);
  checks.item_count(lot.item_count);
  if (auto verdict = std::move(checks).verdict("lot"); !verdict) return fail(std::move(verdict.error()));
  return lot;
}

Result<Lot> apply_patch(Lot lot, const LotPatch& patch, TimeMs now) {
  const std::optional<std::string> title = patch.title ? std::optional(trimmed(*patch.title)) : std::nullopt;
  FieldChecks checks;
  if (title) checks.title(*title);
  if (patch.description && *patch.description) {
    checks.text("description", **patch.description, kMaxDescriptionLength);
  }
  if (patch.starting_price) checks.money("startingPrice", *patch.starting_price);
  if (patch.reserve_price && *patch.reserve_price) checks.money("reservePrice", **patch.reserve_price);
  if (patch.scheduled_at && *patch.scheduled_at) checks.time("scheduledAt", **patch.scheduled_at);
  if (patch.item_count) checks.item_count(*patch.item_count);
  if (auto verdict = std::move(checks).verdict("lot edit"); !verdict) return fail(std::move(verdict.error()));

  // Once a lot has gone live its terms are fixed; only what describes the
  // goods may still be corrected. Resending an unchanged value is no change.
  if (!editable_in_full(lot.status)) {
    std::vector<FieldError> locked;
    const std::string why = "cannot change once the lot is " + std::string(to_string(lot.status));
    if (patch.platform && *patch.platform != lot.platform) locked.push_back({"platform", why});
    if (patch.starting_price && *patch.starting_price != lot.starting_price) {
      locked.push_back({"startingPrice", why});
    }
    if (patch.reserve_price && *patch.reserve_price != lot.reserve_price) locked.push_back({"reservePrice", why});
    if (patch.scheduled_at && *patch.scheduled_at != lot.scheduled_at) locked.push_back({"scheduledAt", why});
    if (!locked.empty()) {
      std::string message = "a " + std::string(to_string(lot.status)) +
                            " lot allows changes to its title, description and itemCount only, not to";
      for (std::size_t i = 0; i < locked.size(); ++i) message += (i == 0 ? " " : ", ") + locked[i].field;
      return fail(ErrorKind::Conflict, std::move(message), std::move(locked));
    }
  }

  const bool date_changed = patch.scheduled_at && *patch.scheduled_at != lot.scheduled_at;
  if (title) lot.title = *title;
  if (patch.description) lot.description = *patch.description;
  if (patch.platform) lot.platform = *patch.platform;
  if (patch.starting_price) lot.starting_price = *patch.starting_price;
  if (patch.reserve_price) lot.reserve_price = *patch.reserve_price;
  if (patch.scheduled_at) lot.scheduled_at = *patch.scheduled_at;
  if (patch.item_count) lot.item_count = *patch.item_count;

  if (lot.status == LotStatus::Draft && date_changed && lot.scheduled_at) lot.status = LotStatus::Scheduled;
  if (lot.status == LotStatus::Scheduled && !lot.scheduled_at) lot.status = LotStatus::Draft;
  lot.updated_at = now;
  return lot;
}

Result<Lot> apply_status_change(Lot lot, const StatusChange& change, TimeMs now) {
  const std::string from_to = "from " + std::string(to_string(lot.status)) + " to " + std::string(to_string(change.to));
  if (!allowed(lot.status, change.to)) {
    return fail(ErrorKind::Conflict, "a lot cannot go " + from_to);
  }
  if (change.to == LotStatus::Scheduled && !lot.scheduled_at) {
    return fail(ErrorKind::Conflict, "a lot cannot go " + from_to + " without a scheduled time",
                {{"scheduledAt", "must be set before the lot is scheduled"}});
  }
  if (change.to == LotStatus::Sold) {
    FieldChecks checks;
    if (change.winning_bid) checks.money("winningBid", *change.winning_bid);
    if (change.winner_name) checks.text("winnerName", *change.winner_name, kMaxNameLength);
    if (auto verdict = std::move(checks).verdict("sale"); !verdict) return fail(std::move(verdict.error()));

    // No amount (or zero) means "sold at the current bid".
    const Cents price = change.winning_bid.value_or(0) > 0 ? *change.winning_bid : lot.current_bid.value_or(0);
    if (price <= 0) {
      return fail(ErrorKind::Conflict, "a lot without bids can be sold only with a winning bid amount above zero",
                  {{"winningBid", "required when the lot has no bids"}});
    }
    lot.winning_bid = price;
    lot.winner_name = change.winner_name;
  }
  if (change.to == LotStatus::Live) lot.started_at = now;
  if (change.to == LotStatus::Ended) lot.ended_at = now;
  lot.status = change.to;
  lot.updated_at = now;
  return lot;
}

Result<BidOutcome> apply_bid(Lot lot, const NewBid& bid, TimeMs now) {
  const std::string bidder_id = trimmed(bid.bidder_id);
  FieldChecks checks;
  if (bidder_id.empty()) {
    checks.add("bidderId", "must not be blank");
  } else {
    checks.text("bidderId", bidder_id, kMaxBidderIdLength);
  }
  if (bid.bidder_name) checks.text("bidderName", *bid.bidder_name, kMaxNameLength);
  if (bid.amount <= 0) {
    checks.add("amount", "must be above zero");
  } else {
    checks.money("amount", bid.amount);
  }
  if (bid.bid_at) checks.time("bidAt", *bid.bid_at);
  if (auto verdict = std::move(checks).verdict("bid"); !verdict) return fail(std::move(verdict.error()));

  if (lot.status != LotStatus::Live) {
    return fail(ErrorKind::Conflict,
                "bids are taken only on LIVE lots; this lot is " + std::string(to_string(lot.status)));
  }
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
  stored.bidder_id = bidder_id;
  stored.bidder_name = bid.bidder_name;
  stored.platform = lot.platform;
  stored.amount = bid.amount;
  stored.bid_at = bid.bid_at.value_or(now);
  stored.is_winning = true;
  stored.is_auto_bid = bid.is_auto_bid;

  lot.current_bid = bid.amount;
  lot.bid_count += 1;
  lot.updated_at = now;
  return BidOutcome{std::move(lot), std::move(stored)};
}

}  // namespace gavelry::domain
