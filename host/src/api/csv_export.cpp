/*
 * Writes lots and bids as CSV text, each call filling its own CsvWriter cell by cell and handing
 * the result over with take(). The column order stands twice, in the names given to header() and
 * in the chain of cell calls, so a new column must go into both at the same place.
 */
#include "api/csv_export.hpp"

#include "codecs/csv_writer.hpp"
#include "api/date_time.hpp"
#include "api/decimal.hpp"
#include "domain/text.hpp"

namespace gavelry::api {

using codecs::CsvWriter;
namespace {

// 1250 cents are written as 12.50.
std::string money(domain::Cents cents) { return format_scaled(cents, 2); }

// An absent value still writes a cell; without it the later cells of the row would move left under
// the wrong names.
template <class T, class Format>
CsvWriter& optional_cell(CsvWriter& out, const std::optional<T>& value, Format format) {
  return value ? out.plain(format(*value)) : out.empty();
}

CsvWriter& optional_text(CsvWriter& out, const std::optional<std::string>& value) {
  return value ? out.text(*value) : out.empty();
}

void header(CsvWriter& out, std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names) out.plain(name);
  out.end_row();
}

}  // namespace

// Sixteen names and sixteen cells per lot; no lots gives the header row alone.
std::string lots_csv(const std::vector<domain::Lot>& lots) {
  CsvWriter out;
  header(out, {"id", "lotId", "platform", "title", "description", "itemCount", "startingPrice", "reservePrice",
               "currentBid", "bidCount", "status", "scheduledAt", "createdAt", "updatedAt", "winningBid",
               "winnerName"});
  for (const domain::Lot& lot : lots) {
    out.plain(std::to_string(lot.id)).plain(lot.lot_number).plain(domain::to_string(lot.platform)).text(lot.title);
    optional_text(out, lot.description).plain(std::to_string(lot.item_count)).plain(money(lot.starting_price));
    optional_cell(out, lot.reserve_price, money);
    optional_cell(out, lot.current_bid, money);
    out.plain(std::to_string(lot.bid_count)).plain(domain::to_string(lot.status));
    optional_cell(out, lot.scheduled_at, format_utc);
    out.plain(format_utc(lot.created_at)).plain(format_utc(lot.updated_at));
    optional_cell(out, lot.winning_bid, money);
    optional_text(out, lot.winner_name);
    out.end_row();
  }
  return out.take();
}

// Nine cells per bid. The lotId column holds the lot number, not the lot's record id as the id
// column of lots_csv does.
std::string bids_csv(const std::vector<domain::Bid>& bids) {
  CsvWriter out;
  header(out, {"id", "lotId", "bidderId", "bidderName", "platform", "amount", "bidAt", "isWinning", "isAutoBid"});
  for (const domain::Bid& bid : bids) {
    out.plain(std::to_string(bid.id)).plain(bid.lot_number).text(bid.bidder_id);
    optional_text(out, bid.bidder_name).plain(domain::to_string(bid.platform)).plain(money(bid.amount));
    out.plain(format_utc(bid.bid_at)).plain(bid.is_winning ? "true" : "false");
    out.plain(bid.is_auto_bid ? "true" : "false");
    out.end_row();
  }
  return out.take();
}

std::string export_file_name(std::string_view what, domain::TimeMs now) {
  return "gavelry-" + std::string(what) + "-" + local_day(now) + ".csv";
}

std::string export_file_name(std::string_view platform, domain::TimeMs now, bool zip) {
  return "gavelry-" + domain::ascii_lower(platform) + "-" + local_stamp(now) + (zip ? ".zip" : ".csv");
}

}  // namespace gavelry::api
