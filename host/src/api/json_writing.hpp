#pragma once
// The records as the wire spells them: camelCase names in a fixed order,
// absent optional values left out, money in dollars, times in ISO 8601 UTC.

#include <nlohmann/json.hpp>

#include "domain/records.hpp"
#include "store/store.hpp"

namespace gavelry::api {

nlohmann::ordered_json lot_json(const domain::Lot& lot);
nlohmann::ordered_json listing_json(const domain::Listing& listing);
nlohmann::ordered_json bid_json(const domain::Bid& bid);
nlohmann::ordered_json photo_json(const domain::Photo& photo);
nlohmann::ordered_json stats_json(const domain::Stats& stats);
nlohmann::ordered_json backup_json(const store::BackupEntry& backup);
nlohmann::ordered_json backup_list_json(const store::BackupList& list);
nlohmann::ordered_json restore_json(const store::RestoreOutcome& outcome);

// revenue / sold rounded to the nearest cent (halves up); 0 when nothing sold.
domain::Cents average_sale_price(domain::Cents revenue, std::int64_t sold);

}  // namespace gavelry::api
