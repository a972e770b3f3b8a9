/*
 * Checks a reseller's settings before they are used, adding each fault to the caller's FieldFaults
 * under the field's full path instead of stopping at the first. check_settings drives the work,
 * handing free texts, fixed choices and the photo address to one helper each. The helpers for
 * optional values accept an absent one. ebay_policies stands apart because its rule spans three
 * fields, and callers can also use it to learn whether any policy is named.
 */
#include "domain/settings.hpp"

#include <algorithm>

#include "domain/field_limits.hpp"
#include "domain/text.hpp"

namespace gavelry::domain {
namespace {

bool has_control(std::string_view text) {
  // The cast matters where char is signed: bytes of non-ASCII UTF-8 would be negative there and
  // count as control characters.
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// A name or place the user typed: one line, no blanks around it, within the limit.
void check_text(const std::optional<std::string>& value, std::string_view field, FieldFaults& faults) {
  if (!value) return;
  // An empty result means the bytes are not valid UTF-8, so this goes before the checks that treat
  // the value as text. Each check returns at its first fault, giving a field one message from
  // here.
  const auto length = utf8_length(*value);
  if (!length) return faults.add(field, "must be UTF-8 text");
  if (*length == 0 || trim(*value).size() != value->size()) {
    return faults.add(field, "must not be empty or start or end with a blank (leave it out instead)");
  }
  if (has_control(*value)) return faults.add(field, "must be one line");
  if (*length > kMaxSettingTextLength) {
    faults.add(field, "must be at most " + std::to_string(kMaxSettingTextLength) + " characters");
  }
}

template <std::size_t N>
void check_choice(std::string_view value, const std::array<std::string_view, N>& choices, std::string_view field,
                  FieldFaults& faults) {
  if (std::find(choices.begin(), choices.end(), value) != choices.end()) return;
  std::string allowed;
  // For the choices Buyer and Seller this builds "Buyer", "Seller", each in its quotes; the comma
  // goes in once the list has begun.
  for (const std::string_view choice : choices) allowed += (allowed.empty() ? "\"" : ", \"") + std::string(choice) + "\"";
  faults.add(field, "must be one of " + allowed);
}

void check_base_url(const std::optional<std::string>& url, FieldFaults& faults) {
  if (!url) return;
  constexpr std::string_view kField = "photoBaseUrl";
  constexpr std::string_view kScheme = "https://";
  if (url->size() > kMaxPhotoBaseUrlLength) {
    return faults.add(kField, "must be at most " + std::to_string(kMaxPhotoBaseUrlLength) + " characters");
  }
  // The platforms fetch the photos themselves, from a public https address.
  const std::string_view rest = std::string_view(*url).substr(std::min(url->size(), kScheme.size()));
  const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  const bool plain = std::none_of(url->begin(), url->end(), [](char c) {
    return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '"' || c == '<' || c == '>' || c == '\\';
  });
  if (!url->starts_with(kScheme) || host.empty() || !plain || url->find_first_of("?#") != std::string::npos) {
    faults.add(kField, "must be an https address such as https://example.com/photos/, without spaces, query or fragment");
  }
}

}  // namespace

EbayPolicies ebay_policies(const EbayDefaults& ebay) {
  // Holds pointers, so the optionals are not copied; the names are literals, so the views in
  // `missing` outlive this call.
  const std::pair<std::string_view, const std::optional<std::string>*> policies[] = {
      {"shippingProfile", &ebay.shipping_profile},
      {"returnProfile", &ebay.return_profile},
      {"paymentProfile", &ebay.payment_profile}};
  EbayPolicies out;
  for (const auto& [member, value] : policies) {
    if (*value && !trim(**value).empty()) out.any = true;
    else out.missing.push_back(member);
  }
  // No policy at all is a valid choice, so nothing is missing then. With just a return profile,
  // `missing` keeps shippingProfile and paymentProfile.
  if (!out.any) out.missing.clear();
  return out;
}

void check_settings(const Settings& settings, FieldFaults& faults) {
  check_base_url(settings.photo_base_url, faults);
  check_text(settings.whatnot.shipping_profile, "platforms.WHATNOT.shippingProfile", faults);
  check_choice(settings.whatnot.hazmat, kWhatnotHazmat, "platforms.WHATNOT.hazmat", faults);
  check_text(settings.ebay.location, "platforms.EBAY.location", faults);
  check_choice(settings.ebay.duration, kEbayAuctionDurations, "platforms.EBAY.duration", faults);
  if (!checked_number(kDispatchTimeMax, settings.ebay.dispatch_time_max)) {
    // Added by hand to report the full path along with the limit's own message.
    faults.add("platforms.EBAY.dispatchTimeMax", std::string(kDispatchTimeMax.message));
  }
  check_text(settings.ebay.shipping_profile, "platforms.EBAY.shippingProfile", faults);
  check_text(settings.ebay.return_profile, "platforms.EBAY.returnProfile", faults);
  check_text(settings.ebay.payment_profile, "platforms.EBAY.paymentProfile", faults);
  // Adds nothing when all three policies are named or none is.
  for (const std::string_view member : ebay_policies(settings.ebay).missing) {
    faults.add("platforms.EBAY." + std::string(member), std::string(kEbayPolicyMissing));
  }
  check_choice(settings.ebay.returns_within, kEbayReturnsWithin, "platforms.EBAY.returnsWithin", faults);
  check_choice(settings.ebay.return_shipping_paid_by, kEbayReturnShippingPaidBy, "platforms.EBAY.returnShippingPaidBy",
               faults);
  check_text(settings.ebay.shipping_service, "platforms.EBAY.shippingService", faults);
  if (settings.ebay.shipping_cost && !checked_number(kShippingCost, *settings.ebay.shipping_cost)) {
    faults.add("platforms.EBAY.shippingCost", std::string(kShippingCost.message));
  }
}

}  // namespace gavelry::domain
