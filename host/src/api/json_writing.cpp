/*
 * Builds the JSON for lots, bids, photos, statistics and backups, one function per record, with
 * larger records calling the functions of the records they hold. A lot therefore looks the same
 * alone and among the recent lots of the statistics. Members appear in the order they are
 * assigned, because ordered_json keeps insertion order; moving a line changes the output. The
 * functions share no state and check nothing.
 */
#include "api/json_writing.hpp"

#include "codecs/date_time.hpp"
#include "codecs/money.hpp"

namespace gavelry::api {

using codecs::format_utc;
using codecs::money_json;
using nlohmann::ordered_json;

ordered_json lot_json(const domain::Lot& lot) {
  ordered_json out;
  // Record ids go out as strings, so a client that holds numbers as doubles cannot round an id
  // above 2^53.
  out["id"] = std::to_string(lot.id);
  out["lotId"] = lot.lot_number;
  out["platform"] = domain::to_string(lot.platform);
  out["title"] = lot.title;
  if (lot.description) out["description"] = *lot.description;
  out["itemCount"] = lot.item_count;
  out["startingPrice"] = money_json(lot.starting_price);
  if (lot.reserve_price) out["reservePrice"] = money_json(*lot.reserve_price);
  if (lot.current_bid) out["currentBid"] = money_json(*lot.current_bid);
  out["bidCount"] = lot.bid_count;
  out["status"] = domain::to_string(lot.status);
  if (lot.scheduled_at) out["scheduledAt"] = format_utc(*lot.scheduled_at);
  out["createdAt"] = format_utc(lot.created_at);
  out["updatedAt"] = format_utc(lot.updated_at);
  if (lot.winning_bid) out["winningBid"] = money_json(*lot.winning_bid);
  if (lot.winner_name) out["winnerName"] = *lot.winner_name;
  out["photoCount"] = lot.photo_count;
  if (lot.cover_photo_id) out["coverPhotoId"] = std::to_string(*lot.cover_photo_id);
  if (lot.listing_type) out["listingType"] = domain::to_string(*lot.listing_type);
  if (lot.buy_now_price) out["buyNowPrice"] = money_json(*lot.buy_now_price);
  if (lot.quantity) out["quantity"] = *lot.quantity;
  // Unlike the optional members, listings is written even when empty, so a reader can loop over it
  // without testing for it.
  ordered_json listings = ordered_json::array();
  for (const domain::Listing& listing : lot.listings) listings.push_back(listing_json(listing));
  out["listings"] = std::move(listings);
  return out;
}

ordered_json listing_json(const domain::Listing& listing) {
  ordered_json out;
  out["platform"] = domain::to_string(listing.platform);
  if (listing.lot_number) out["lotNumber"] = *listing.lot_number;
  if (listing.category) out["category"] = *listing.category;
  if (listing.condition) out["condition"] = *listing.condition;
  if (listing.shipping_profile) out["shippingProfile"] = *listing.shipping_profile;
  if (listing.listing_id) out["listingId"] = *listing.listing_id;
  if (listing.title) out["title"] = *listing.title;
  if (listing.description) out["description"] = *listing.description;
  // Aspects keep the order in which the record holds them. With none, the member is left out
  // instead of being written as an empty object.
  if (!listing.aspects.empty()) {
    ordered_json aspects = ordered_json::object();
    for (const auto& [name, value] : listing.aspects) aspects[name] = value;
    out["aspects"] = std::move(aspects);
  }
  // Written only when true, so a missing withoutReserve means false.
  if (listing.without_reserve) out["withoutReserve"] = true;
  if (listing.exported_at) out["exportedAt"] = format_utc(*listing.exported_at);
  if (listing.export_hash) out["exportHash"] = *listing.export_hash;
  return out;
}

ordered_json photo_json(const domain::Photo& photo) {
  ordered_json out;
  out["id"] = std::to_string(photo.id);
  out["position"] = photo.position;
  out["width"] = photo.width;
  out["height"] = photo.height;
  out["bytes"] = photo.bytes;
  return out;
}

ordered_json bid_json(const domain::Bid& bid) {
  ordered_json out;
  out["id"] = std::to_string(bid.id);
  out["lotId"] = bid.lot_number;
  out["bidderId"] = bid.bidder_id;
  if (bid.bidder_name) out["bidderName"] = *bid.bidder_name;
  out["platform"] = domain::to_string(bid.platform);
  out["amount"] = money_json(bid.amount);
  out["bidAt"] = format_utc(bid.bid_at);
  out["isWinning"] = bid.is_winning;
  out["isAutoBid"] = bid.is_auto_bid;
  return out;
}

// Works in whole cents. 1001 cents over 2 sales gives 500 with remainder 1; 1 >= 2 - 1 adds a
// cent, making 501. 1000 over 3 gives 333 with remainder 1; 1 >= 2 fails, so it stays 333. The
// zero test also keeps the division from dividing by zero.
domain::Cents average_sale_price(domain::Cents revenue, std::int64_t sold) {
  if (sold <= 0) return 0;
  // Quotient and remainder rather than (2 * revenue + sold) / (2 * sold),
  // which could overflow.
  return revenue / sold + (revenue % sold >= sold - revenue % sold ? 1 : 0);
}

// The counts carry no names of their own: entry i of by_status belongs to kStatuses[i], and entry
// i of by_platform to kPlatforms[i]. Reordering either constant without the code that fills the
// counts would put numbers under the wrong names. A status or platform with a count of zero is
// still listed.
ordered_json stats_json(const domain::Stats& stats) {
  ordered_json by_status = ordered_json::object();
  for (std::size_t i = 0; i < domain::kStatuses.size(); ++i) {
    by_status[std::string(domain::to_string(domain::kStatuses[i]))] = stats.by_status[i];
  }
  ordered_json by_platform = ordered_json::object();
  for (std::size_t i = 0; i < domain::kPlatforms.size(); ++i) {
    by_platform[std::string(domain::to_string(domain::kPlatforms[i]))] = stats.by_platform[i];
  }
  ordered_json recent_lots = ordered_json::array();
  for (const auto& lot : stats.recent_lots) recent_lots.push_back(lot_json(lot));
  ordered_json recent_bids = ordered_json::array();
  for (const auto& bid : stats.recent_bids) recent_bids.push_back(bid_json(bid));

  ordered_json out;
  out["lotsCreatedToday"] = stats.lots_created_today;
  out["bidsToday"] = stats.bids_today;
  out["activeLots"] = stats.active_lots;
  out["totalLots"] = stats.total_lots;
  out["totalBids"] = stats.total_bids;
  out["totalSold"] = stats.total_sold;
  out["totalNoSale"] = stats.total_no_sale;
  out["totalRevenue"] = money_json(stats.total_revenue);
  // Derived here from the two totals written above, so the three figures agree within one answer.
  out["averageSalePrice"] = money_json(average_sale_price(stats.total_revenue, stats.total_sold));
  out["byStatus"] = std::move(by_status);
  out["byPlatform"] = std::move(by_platform);
  out["recentLots"] = std::move(recent_lots);
  out["recentBids"] = std::move(recent_bids);
  return out;
}

ordered_json backup_json(const store::BackupEntry& backup) {
  ordered_json out;
  out["name"] = backup.name;
  out["createdAt"] = format_utc(backup.created_at);
  out["bytes"] = backup.bytes;
  // An unknown lot count is sent as null, not left out, and is also what marks the backup as
  // damaged. A count of 0 is a known count, so an empty backup is not damaged.
  if (backup.lots) out["lots"] = *backup.lots;
  else out["lots"] = nullptr;
  out["kind"] = backup.kind;
  out["damaged"] = !backup.lots.has_value();
  return out;
}

ordered_json backup_list_json(const store::BackupList& list) {
  ordered_json backups = ordered_json::array();
  for (const auto& backup : list.backups) backups.push_back(backup_json(backup));
  ordered_json out;
  out["supported"] = list.supported;
  // The folder appears only where backups are supported; the list and its total size are written
  // either way.
  if (list.supported) out["folder"] = list.folder;
  out["backups"] = std::move(backups);
  out["totalBytes"] = list.total_bytes;
  return out;
}

ordered_json restore_json(const store::RestoreOutcome& outcome) {
  ordered_json out;
  out["restored"] = outcome.restored;
  // savedAs is null when the outcome names no saved backup, so the member is present in both
  // cases.
  if (outcome.saved_as) out["savedAs"] = backup_json(*outcome.saved_as);
  else out["savedAs"] = nullptr;
  return out;
}

}  // namespace gavelry::api
