/*
 * Turns the parsed JSON objects of lot, status and bid requests into domain values. Each reader
 * wraps the body in one FieldReader, draws the members it knows by wire name through the field
 * converters, and hands the result to finish, which settles whether the caller gets the value or
 * the faults. So finish has to come last, after each member has been asked for. Creates and status
 * changes fold null into absence; lot patches keep the two apart.
 */
#include "api/request_bodies.hpp"

#include "api/field_reader.hpp"
#include "api/field_values.hpp"

namespace gavelry::api {
namespace {

// For a create request null means the same as leaving the field out.
template <class T>
std::optional<T> flatten(std::optional<std::optional<T>> value) {
  // The outer optional is empty for an absent member, the inner one for null; both come out as
  // nullopt.
  return value ? std::move(*value) : std::nullopt;
}

// The date-time fields, read in `zone`.
auto date_time_in(const domain::LocalTime& zone) {
  // Holds `zone` by reference, so the returned reader must not outlive it; each use below is
  // consumed within the call that was given the zone.
  return [&zone](const JsonValue& value) { return field::date_time(value, zone); };
}

}  // namespace

Result<domain::NewLot> read_new_lot(const JsonObject& body, const domain::LocalTime& zone) {
  FieldReader in(body);
  domain::NewLot lot;
  // A required member at fault leaves the default in place and reading goes on, so that finish can
  // report later faults too.
  if (auto v = in.required("title", field::title)) lot.title = std::move(*v);
  lot.description = flatten(in.nullable("description", field::description));
  if (auto v = in.required("platform", field::platform)) lot.platform = *v;
  if (auto v = in.required("startingPrice", field::starting_price)) lot.starting_price = *v;
  lot.reserve_price = flatten(in.nullable("reservePrice", field::reserve_price));
  lot.scheduled_at = flatten(in.nullable("scheduledAt", date_time_in(zone)));
  // Absent and null both count as one item.
  lot.item_count = flatten(in.nullable("itemCount", field::item_count)).value_or(1);
  lot.listing_type = flatten(in.nullable("listingType", field::listing_type));
  lot.buy_now_price = flatten(in.nullable("buyNowPrice", field::buy_now_price));
  lot.quantity = flatten(in.nullable("quantity", field::quantity));
  if (auto v = in.nested("listings", field::listings)) lot.listings = std::move(*v);
  return in.finish(std::move(lot), domain::kLotFaults);
}

Result<domain::LotPatch> read_lot_patch(const JsonObject& body, const domain::LocalTime& zone) {
  FieldReader in(body);
  domain::LotPatch patch;
  patch.title = in.optional("title", field::title);
  // Members read with nullable have three states: left out, null to clear, or a new value. Those
  // read with optional, such as the title, cannot be cleared.
  patch.description = in.nullable("description", field::description);
  patch.platform = in.optional("platform", field::platform);
  patch.starting_price = in.optional("startingPrice", field::starting_price);
  patch.reserve_price = in.nullable("reservePrice", field::reserve_price);
  patch.scheduled_at = in.nullable("scheduledAt", date_time_in(zone));
  patch.item_count = in.optional("itemCount", field::item_count);
  patch.listing_type = in.nullable("listingType", field::listing_type);
  patch.buy_now_price = in.nullable("buyNowPrice", field::buy_now_price);
  patch.quantity = in.nullable("quantity", field::quantity);
  if (auto v = in.nested("listings", field::listings)) patch.listings = std::move(*v);
  return in.finish(std::move(patch), domain::kChangeFaults);
}

Result<std::vector<domain::LotListingsPatch>> read_lots_listings(const JsonObject& body) {
  FieldReader in(body);
  auto lots = in.nested("lots", field::lot_listings, FieldReader::Presence::Required);
  // The empty list only fills the argument when `lots` could not be read; as the member is
  // required, its absence is a fault as well.
  return in.finish(lots.value_or(std::vector<domain::LotListingsPatch>{}), domain::kChangeFaults);
}

Result<domain::StatusChange> read_status_change(const JsonObject& body) {
  FieldReader in(body);
  domain::StatusChange change;
  if (auto v = in.required("status", field::status)) change.to = *v;
  change.winning_bid = flatten(in.nullable("winningBid", field::winning_bid));
  change.winner_name = flatten(in.nullable("winnerName", field::winner_name));
  return in.finish(std::move(change), domain::kStatusChangeFaults);
}

Result<domain::NewBid> read_new_bid(const JsonObject& body, const domain::LocalTime& zone) {
  FieldReader in(body);
  domain::NewBid bid;
  if (auto v = in.required("bidderId", field::bidder_id)) bid.bidder_id = std::move(*v);
  bid.bidder_name = flatten(in.nullable("bidderName", field::bidder_name));
  if (auto v = in.required("amount", field::bid_amount)) bid.amount = *v;
  bid.is_auto_bid = flatten(in.nullable("isAutoBid", field::flag)).value_or(false);
  // Stays empty when not given; no time is filled in here.
  bid.bid_at = flatten(in.nullable("bidAt", date_time_in(zone)));
  return in.finish(std::move(bid), domain::kBidFaults);
}

}  // namespace gavelry::api
