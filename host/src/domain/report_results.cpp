/*
 * Works out what a platform's results report would do to the lots, without storing anything.
 * plan_report matches each row to a lot through the LotFinder and plan_row turns the pair into an
 * outcome with the lot before and after. Later rows build on the lot as earlier rows left it, so
 * row order matters. From the finished plan, plan_tag makes a fingerprint and lots_to_write
 * gathers one change per lot.
 */
#include "domain/report_results.hpp"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <utility>
#include <variant>

#include "core/field_faults.hpp"
#include "domain/field_limits.hpp"
#include "domain/listings.hpp"

namespace gavelry::domain {
namespace {

std::string dollars(Cents cents) {
  std::string whole = std::to_string(cents / 100);
  // Commas go in from the right, so the positions still to come do not shift: 123456789 cents
  // gives "1234567", then "1234,567", then "1,234,567", and "$1,234,567.89" in the end.
  for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(static_cast<std::size_t>(at), ",");
  char fraction[4];
  std::snprintf(fraction, sizeof fraction, "%02d", static_cast<int>(cents % 100));
  return "$" + whole + "." + fraction;
}


// A row that names no usable lot change: before and after stay empty, so lots_to_write passes it
// over.
PlannedRow unplanned(const ReportRow& row, RowOutcome outcome, std::string message) {
  return PlannedRow{.line = row.line, .outcome = outcome, .title = row.title, .before = {}, .after = {},
                    .message = std::move(message)};
}

// The lot the row names, or why there is none.
Result<std::variant<Lot, std::string>> find(const ReportRow& row, const ReportSource& source, LotFinder& finder) {
  using Found = std::variant<Lot, std::string>;
  // A lot number decides alone: when no lot has it, the title is not tried.
  if (row.lot_number && !row.lot_number->empty()) {
    // On a platform that takes listings the report's number is the listing's number there;
    // otherwise it is the lot's own.
    const bool listed = source.platform && takes_listings(*source.platform);
    auto lot = listed ? finder.by_listing_number(*source.platform, *row.lot_number)
                      : finder.by_lot_number(*row.lot_number);
    // A failed lookup is an error that ends the whole plan, whereas a lookup that finds nothing
    // becomes the text of an unmatched row.
    if (!lot) return fail(std::move(lot.error()));
    if (*lot) return Found(std::move(**lot));
    return Found(listed ? "No lot has the " + source.platform_name + " lot number " + *row.lot_number
                        : "No lot has the number " + *row.lot_number);
  }
  if (source.by_title && row.title && !row.title->empty()) {
    auto lots = finder.by_title(*row.title);
    if (!lots) return fail(std::move(lots.error()));
    // Titles can repeat, so only a single match is taken.
    if (lots->size() == 1) return Found(std::move(lots->front()));
    if (lots->empty()) return Found("No lot has the title \"" + *row.title + "\"");
    return Found("More than one lot has the title \"" + *row.title + "\": give the row the lot's number");
  }
  return Found(std::string(source.by_title ? "The row has neither a lot number nor a title"
                                           : "The row has no lot number"));
}

// The listing id the report gives, set on the lot's listing there; false
// (with the fault in `message`) when it is no id Gavelry keeps.
bool set_listing_id(Lot& lot, Platform platform, const std::optional<std::string>& id, std::string& message) {
  // An absent or empty id leaves the known one alone, and on a platform without listings the id is
  // ignored.
  if (!id || id->empty() || !takes_listings(platform)) return true;
  FieldFaults faults;
  // Going through merge_listings applies the same rules as a user's edit, and adds a listing if
  // the lot has none there. The platform was checked above and only the id is set, so a fault can
  // only concern the id.
  lot.listings = merge_listings(std::move(lot.listings),
                                {ListingPatch{.platform = platform, .lot_number = {}, .category = {}, .condition = {},
                                              .shipping_profile = {}, .listing_id = std::optional<std::string>(*id)}},
                                faults);
  if (auto verdict = std::move(faults).verdict("listing id"); !verdict) {
    message = "The listing id " + std::string(kListingId.message);
    return false;
  }
  return true;
}

// The route's transitions on the way to SOLD, each with its time: the lot
// goes live when the report says the listing started (or when it sold), and
// ends when it sold.
void sell(Lot& lot, const ReportRow::Sale& sale, std::optional<TimeMs> started_at, TimeMs now) {
  // The steps below fall through: a draft passes Live and Ended to reach Sold in one call. A lot
  // already live keeps its started_at, and one already ended or unsold keeps its ended_at.
  const TimeMs sold_at = sale.at.value_or(now);
  if (lot.status == LotStatus::Draft || lot.status == LotStatus::Scheduled) {
    // The start is capped at the sale time so that a lot never starts after it ended: a start of
    // 10:00 with a sale at 09:00 is stored as 09:00.
    lot.started_at = std::min(started_at.value_or(sold_at), sold_at);
    lot.status = LotStatus::Live;
  }
  if (lot.status == LotStatus::Live) {
    lot.ended_at = sold_at;
    lot.status = LotStatus::Ended;
  }
  lot.status = LotStatus::Sold;  // from ENDED, or from NO_SALE: the platform sold it after all
  lot.winning_bid = sale.price;
  lot.winner_name = sale.buyer;
}

std::string sold_message(const ReportRow::Sale& sale) {
  return "Sold at " + dollars(sale.price) + (sale.buyer ? " to " + *sale.buyer : std::string());
}

// Works on a copy and sets planned.after only when something changes, which is how the callers
// tell a row that needs writing. The sale checks come first because a lot already sold is only
// compared with the report, never altered.
PlannedRow plan_row(const ReportRow& row, const ReportSource& source, Lot lot, TimeMs now) {
  PlannedRow planned{.line = row.line, .outcome = RowOutcome::Unchanged, .title = row.title, .before = lot,
                     .after = {}, .message = {}};
  const Platform platform = source.platform.value_or(lot.platform);
  const Listing* listing = listing_on(lot, platform);
  const std::optional<std::string> known_id = listing ? listing->listing_id : std::nullopt;

  if (row.sale) {
    const ReportRow::Sale& sale = *row.sale;
    if (sale.buyer) {
      if (auto buyer = checked_text(kWinnerName, *sale.buyer); !buyer) {
        return unplanned(row, RowOutcome::Fault, "The buyer's name " + std::string(kWinnerName.message));
      }
    }
    if (lot.status == LotStatus::Sold) {
      // The listings differ only when both ids are known and unequal; a missing id on either side
      // is not held against the row.
      const bool same_listing = !row.listing_id || !known_id || *known_id == *row.listing_id;
      // The same sale reported again is harmless, but another price or another listing is a
      // conflict left for the user to see.
      if (lot.winning_bid == sale.price && same_listing) {
        planned.outcome = RowOutcome::ImportedBefore;
        planned.message = "Already sold at " + dollars(sale.price);
      } else {
        planned.outcome = RowOutcome::Conflict;
        planned.message = "Already sold at " + dollars(lot.winning_bid.value_or(0)) + "; the report says " +
                          dollars(sale.price) +
                          (same_listing ? std::string() : " on listing " + *row.listing_id);
      }
      return planned;
    }
  }

  Lot after = lot;
  std::string fault;
  if (!set_listing_id(after, platform, row.listing_id, fault)) return unplanned(row, RowOutcome::Fault, fault);
  const bool settled = lot.status == LotStatus::Sold || lot.status == LotStatus::NoSale;
  // A settled lot's bids are frozen unless this row also sells it. A sold lot with a sale returned
  // above, so that case is an unsold lot the platform sold later.
  if (row.bidding && (!settled || row.sale)) {
    after.bid_count = row.bidding->count;
    // A report without a current bid leaves the stored one standing, although the count is
    // replaced.
    if (row.bidding->current) after.current_bid = row.bidding->current;
  }
  if (row.sale) {
    sell(after, *row.sale, row.started_at, now);
    planned.outcome = RowOutcome::Sold;
    planned.message = sold_message(*row.sale);
  } else if (after != lot) {
    planned.outcome = RowOutcome::Updated;
    // Only a new current bid gets the bid wording; a changed count or listing id alone reads
    // "Listing updated".
    planned.message = after.current_bid && after.current_bid != lot.current_bid
                          ? "Current bid " + dollars(*after.current_bid) + ", " + std::to_string(after.bid_count) +
                                (after.bid_count == 1 ? " bid" : " bids")
                          : std::string("Listing updated");
  } else {
    planned.message = settled && row.bidding ? "The lot is settled: its bids stay as they are" : "Nothing to change";
    return planned;
  }
  after.updated_at = now;
  planned.after = std::move(after);
  return planned;
}

// FNV-1a over the bytes, relying on unsigned 64-bit wraparound. The cast keeps bytes above 127
// from being sign-extended into the upper bits of the hash.
void mix(std::uint64_t& hash, std::string_view text) {
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  hash ^= 0xff;  // a separator, so "ab"+"c" and "a"+"bc" differ
  hash *= 1099511628211ull;
}

}  // namespace

std::string_view to_string(RowOutcome outcome) {
  switch (outcome) {
    case RowOutcome::Sold: return "SOLD";
    case RowOutcome::Updated: return "UPDATED";
    case RowOutcome::Unchanged: return "UNCHANGED";
    case RowOutcome::Unmatched: return "UNMATCHED";
    case RowOutcome::ImportedBefore: return "IMPORTED_BEFORE";
    case RowOutcome::Conflict: return "CONFLICT";
    case RowOutcome::Skipped: return "SKIPPED";
    case RowOutcome::Fault: return "FAULT";
  }
  // Reached only by a number outside the enumeration; the switch has no default, so compilers can
  // warn of an unhandled outcome.
  return "UNMATCHED";
}

Result<std::vector<PlannedRow>> plan_report(const std::vector<ReportRow>& rows, const ReportSource& source,
                                            LotFinder& finder, TimeMs now) {
  std::vector<PlannedRow> plan;
  plan.reserve(rows.size());
  std::unordered_map<RecordId, Lot> left;  // each lot as the rows so far leave it
  for (const ReportRow& row : rows) {
    // A fault is looked at before a skip, so a row carrying both is reported as a fault.
    if (row.fault) {
      plan.push_back(unplanned(row, RowOutcome::Fault, *row.fault));
      continue;
    }
    if (row.skip) {
      plan.push_back(unplanned(row, RowOutcome::Skipped, *row.skip));
      continue;
    }
    auto found = find(row, source, finder);
    if (!found) return fail(std::move(found.error()));
    if (auto* why = std::get_if<std::string>(&*found)) {
      plan.push_back(unplanned(row, RowOutcome::Unmatched, std::move(*why)));
      continue;
    }
    Lot lot = std::move(std::get<Lot>(*found));
    // The finder's copy does not include this plan's changes, so the version left by an earlier
    // row replaces it. If two rows report the same sale of a live lot, the first comes out as Sold
    // and the second as ImportedBefore, and the lot is not sold twice.
    if (const auto earlier = left.find(lot.id); earlier != left.end()) lot = earlier->second;
    PlannedRow planned = plan_row(row, source, std::move(lot), now);
    if (planned.after) left[planned.after->id] = *planned.after;
    plan.push_back(std::move(planned));
  }
  return plan;
}

// Covers the file's hash, each row's line and outcome, and the matched lot as it stood before the
// row. A different status, bid, listing number or listing id therefore feeds different text into
// the hash.
std::string plan_tag(std::string_view file_hash, const std::vector<PlannedRow>& plan) {
  std::uint64_t hash = 14695981039346656037ull;
  mix(hash, file_hash);
  for (const PlannedRow& row : plan) {
    mix(hash, std::to_string(row.line));
    mix(hash, to_string(row.outcome));
    if (!row.before) continue;
    const Lot& lot = *row.before;
    // -1 stands for an absent bid, which keeps it apart from a bid of zero.
    mix(hash, std::to_string(lot.id) + "/" + std::to_string(lot.updated_at) + "/" + std::string(to_string(lot.status)) +
                  "/" + std::to_string(lot.winning_bid.value_or(-1)) + "/" + std::to_string(lot.current_bid.value_or(-1)) +
                  "/" + std::to_string(lot.bid_count));
    for (const Listing& listing : lot.listings) {
      mix(hash, std::string(to_string(listing.platform)) + "=" + listing.lot_number.value_or("") + "/" +
                    listing.listing_id.value_or(""));
    }
  }
  // Sixteen hex digits and the terminator; zero padding keeps the part after the dot at a fixed
  // length.
  char digest[17];
  std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(hash));
  return std::string(file_hash) + "." + digest;
}

// One pair per changed lot, in the order the lots first change: before comes from the first row
// that changes the lot, after from the last. If rows 2 and 5 change lot 7, the pair is row 2's
// before and row 5's after.
std::vector<std::pair<Lot, Lot>> lots_to_write(const std::vector<PlannedRow>& plan) {
  std::vector<std::pair<Lot, Lot>> out;
  std::unordered_map<RecordId, std::size_t> place;
  for (const PlannedRow& row : plan) {
    if (!row.after) continue;
    // out.size() is the index the new pair is about to take; for a lot already placed, try_emplace
    // keeps the old index.
    const auto [at, added] = place.try_emplace(row.after->id, out.size());
    if (added) {
      // before can be read without a check because plan_row fills it in every row that has an
      // after.
      out.emplace_back(*row.before, *row.after);
    } else {
      out[at->second].second = *row.after;
    }
  }
  return out;
}

}  // namespace gavelry::domain
