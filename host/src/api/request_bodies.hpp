#pragma once
// The JSON bodies of the lots and bids, read into domain requests. Each
// function fails with InvalidArgument listing every offending field (wire
// names) at once; an unknown member is a fault too. A date-time without an
// offset is a local time of `zone`.

#include "api/json_object.hpp"
#include "core/result.hpp"
#include "domain/local_time.hpp"
#include "domain/records.hpp"

namespace gavelry::api {

// {title, description?, platform, startingPrice, reservePrice?, scheduledAt?, itemCount?,
//  listingType?, buyNowPrice?, quantity?, listings?}
Result<domain::NewLot> read_new_lot(const JsonObject& body, const domain::LocalTime& zone);

// Any of the lot's editable fields; null clears description, reservePrice,
// scheduledAt, listingType, buyNowPrice or quantity. `listings` merge by
// platform.
Result<domain::LotPatch> read_lot_patch(const JsonObject& body, const domain::LocalTime& zone);

// {"lots": [{"id", "listings": [...]}, ...]}: several lots' listings, each
// lot's merged by platform as a lot patch's are; at most kMaxListingLots.
Result<std::vector<domain::LotListingsPatch>> read_lots_listings(const JsonObject& body);

// {status, winningBid?, winnerName?}
Result<domain::StatusChange> read_status_change(const JsonObject& body);

// {bidderId, bidderName?, amount, isAutoBid?, bidAt?}
Result<domain::NewBid> read_new_bid(const JsonObject& body, const domain::LocalTime& zone);

}  // namespace gavelry::api
