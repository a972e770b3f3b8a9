#pragma once
// What a reseller sets once and every export uses: the notification
// switches, where the photos can be fetched from, and each platform's
// defaults. Platform API keys are not among them: they are never kept.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/field_faults.hpp"

namespace gavelry::domain {

struct NotificationSettings {
  bool new_bid = true;
  bool lot_ending = true;
  bool lot_sold = true;
  bool email_digest = false;
  bool operator==(const NotificationSettings&) const = default;
};

inline constexpr std::array<std::string_view, 3> kWhatnotHazmat = {"Not Hazmat", "Hazmat - Standard",
                                                                   "Hazmat - Lithium Battery"};
// An auction's length on eBay; a fixed-price listing always runs until it
// sells out or is ended (GTC). The settings and the export hold to this one list.
inline constexpr std::array<std::string_view, 5> kEbayAuctionDurations = {"Days_1", "Days_3", "Days_5", "Days_7",
                                                                          "Days_10"};
inline constexpr std::array<std::string_view, 3> kEbayReturnsWithin = {"Days_14", "Days_30", "Days_60"};
inline constexpr std::array<std::string_view, 2> kEbayReturnShippingPaidBy = {"Buyer", "Seller"};

struct WhatnotDefaults {
  std::optional<std::string> shipping_profile;  // a weight bucket ("1-3 oz") or the seller's own profile
  std::string hazmat = "Not Hazmat";
  bool operator==(const WhatnotDefaults&) const = default;
};

struct EbayDefaults {
  std::optional<std::string> location;  // "City, State"
  std::string duration = "Days_7";      // of an auction; fixed-price listings run until cancelled
  std::int64_t dispatch_time_max = 3;   // business days
  // The business policies the seller made on eBay, by name.
  std::optional<std::string> shipping_profile;
  std::optional<std::string> return_profile;
  std::optional<std::string> payment_profile;
  // Without business policies, the terms the file states itself.
  bool returns_accepted = true;
  std::string returns_within = "Days_30";
  std::string return_shipping_paid_by = "Buyer";
  std::optional<std::string> shipping_service;  // eBay's code of the domestic service: "USPSGroundAdvantage"
  std::optional<std::int64_t> shipping_cost;     // cents, a flat cost; none: calculated by eBay
  bool operator==(const EbayDefaults&) const = default;
};

struct Settings {
  NotificationSettings notifications;
  // Where the user puts the exported photos for the platforms to fetch:
  // https, photo n of a lot at {base}{lotNumber}-{n}.jpg.
  std::optional<std::string> photo_base_url;
  WhatnotDefaults whatnot;
  EbayDefaults ebay;
  bool operator==(const Settings&) const = default;
};

inline constexpr std::size_t kMaxPhotoBaseUrlLength = 500;
inline constexpr std::size_t kMaxSettingTextLength = 100;


// eBay takes all three business policies by name, or none: whether any is
// named, and the members a partial set leaves out ("returnProfile", ...). A
// blank name counts as none.
struct EbayPolicies {
  bool any = false;
  std::vector<std::string_view> missing;
};
EbayPolicies ebay_policies(const EbayDefaults& ebay);
inline constexpr std::string_view kEbayPolicyMissing =
    "is required beside the other business policies: eBay takes all three or none";

// Every fault of `settings` into `faults`, under the wire's field names
// ("photoBaseUrl", "platforms.EBAY.duration").
void check_settings(const Settings& settings, FieldFaults& faults);

}  // namespace gavelry::domain
