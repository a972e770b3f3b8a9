#pragma once
// Every field's bounds and the message that refuses a value beyond them, in
// one table that the rules, the API and (through web/domain/fieldLimits.json,
// held against this table by a test) the page's forms all use. A message
// completes "<field> ...".

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "domain/records.hpp"

namespace gavelry::domain {

struct TextLimit {
  std::string_view field;
  bool required;           // trimmed of surrounding blanks, and not blank
  bool multi_line;         // tab and line feed allowed; CR LF (or a lone CR) kept as LF
  std::size_t max_length;  // Unicode code points, after trimming
  std::string_view message;
};

struct NumberLimit {
  std::string_view field;
  int decimals;      // 0 for counts, 2 for dollars
  std::int64_t min;  // in units of 10^-decimals (cents for money)
  std::int64_t max;
  std::string_view message;
};

inline constexpr std::string_view kBlankMessage = "must not be blank";
inline constexpr std::string_view kControlMessage = "must not hold control characters";
inline constexpr std::string_view kUtf8Message = "must be valid UTF-8 text";

inline constexpr TextLimit kTitle{"title", true, false, 200, "must be at most 200 characters long"};
inline constexpr TextLimit kDescription{"description", false, true, 5000, "must be at most 5000 characters long"};
inline constexpr TextLimit kBidderId{"bidderId", true, false, 100, "must be at most 100 characters long"};
inline constexpr TextLimit kBidderName{"bidderName", false, false, 200, "must be at most 200 characters long"};
inline constexpr TextLimit kWinnerName{"winnerName", false, false, 200, "must be at most 200 characters long"};

inline constexpr Cents kMaxMoney = 100'000'000'000;  // 1,000,000,000.00 dollars
inline constexpr std::string_view kMoneyMessage = "must be from 0 to 1,000,000,000.00 dollars";

inline constexpr NumberLimit kItemCount{"itemCount", 0, 1, 100'000, "must be a whole number from 1 to 100,000"};
inline constexpr NumberLimit kStartingPrice{"startingPrice", 2, 0, kMaxMoney, kMoneyMessage};
inline constexpr NumberLimit kReservePrice{"reservePrice", 2, 0, kMaxMoney, kMoneyMessage};
inline constexpr NumberLimit kWinningBid{"winningBid", 2, 0, kMaxMoney, kMoneyMessage};
inline constexpr NumberLimit kBidAmount{"amount", 2, 1, kMaxMoney, "must be from 0.01 to 1,000,000,000.00 dollars"};

// A lot's listing on one platform. Lot numbers stay short enough for every
// platform's key column (eBay's custom label takes 50).
inline constexpr TextLimit kListingLotNumber{"lotNumber", false, false, 50, "must be at most 50 characters long"};
inline constexpr TextLimit kListingCategory{"category", false, false, 200, "must be at most 200 characters long"};
inline constexpr TextLimit kListingCondition{"condition", false, false, 100, "must be at most 100 characters long"};
inline constexpr TextLimit kListingShippingProfile{"shippingProfile", false, false, 200,
                                                   "must be at most 200 characters long"};
inline constexpr TextLimit kListingId{"listingId", false, false, 100, "must be at most 100 characters long"};
// A listing's own title and description take the lot's limits (kTitle,
// kDescription); a blank one is no value, so the lot's own stands.
// Its item specifics: each name and value trimmed, on one line. The
// platforms' own rules (eBay's 65 characters) are checked at export.
inline constexpr TextLimit kAspectName{"aspectName", true, false, 100, "must be at most 100 characters long"};
inline constexpr TextLimit kAspectValue{"aspectValue", true, false, 100, "must be at most 100 characters long"};
inline constexpr std::size_t kMaxAspects = 60;

inline constexpr NumberLimit kBuyNowPrice{"buyNowPrice", 2, 1, kMaxMoney, "must be from 0.01 to 1,000,000,000.00 dollars"};
inline constexpr NumberLimit kQuantity{"quantity", 0, 1, 100'000, "must be a whole number from 1 to 100,000"};

// A saved column mapping of a results report, by its name.
inline constexpr TextLimit kMappingName{"mappingName", true, false, 100, "must be at most 100 characters long"};

// The eBay settings' numbers: the handling time in business days, and a flat
// shipping cost.
inline constexpr NumberLimit kDispatchTimeMax{"dispatchTimeMax", 0, 0, 30,
                                              "must be a whole number of days from 0 to 30"};
inline constexpr NumberLimit kShippingCost{"shippingCost", 2, 0, 100'000,
                                           "must be from 0 to 1,000.00 dollars, or empty for shipping calculated by eBay"};

inline constexpr std::array kTextLimits = {kTitle,           kDescription,      kBidderId,
                                           kBidderName,      kWinnerName,       kListingLotNumber,
                                           kListingCategory, kListingCondition, kListingShippingProfile,
                                           kListingId,       kMappingName,      kAspectName,
                                           kAspectValue};
inline constexpr std::array kNumberLimits = {kItemCount, kStartingPrice, kReservePrice,   kWinningBid,     kBidAmount,
                                             kBuyNowPrice, kQuantity,    kDispatchTimeMax, kShippingCost};

// Points in time a lot or bid may carry: 1970-01-01 up to the end of 9999,
// the range an ISO 8601 date with a four-digit year can express.
inline constexpr TimeMs kMinTime = 0;
inline constexpr TimeMs kMaxTime = 253'402'300'799'999;
inline constexpr std::string_view kTimeMessage = "must lie between the years 1970 and 9999";

// The detail of a refusal, whichever layer finds the faults first.
inline constexpr std::string_view kLotFaults = "The lot has invalid fields.";
inline constexpr std::string_view kChangeFaults = "The change has invalid fields.";
inline constexpr std::string_view kStatusChangeFaults = "The status change has invalid fields.";
inline constexpr std::string_view kBidFaults = "The bid has invalid fields.";
inline constexpr std::string_view kQueryFaults = "The query has invalid parameters.";

// The text as it is kept (trimmed when required, line ends as LF when
// multi-line), or InvalidArgument with the message that refuses it.
Result<std::string> checked_text(const TextLimit& limit, std::string_view text);

// The value, or InvalidArgument with the limit's message.
Result<std::int64_t> checked_number(const NumberLimit& limit, std::int64_t value);

Result<TimeMs> checked_time(TimeMs value);

}  // namespace gavelry::domain
