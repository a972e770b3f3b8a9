/*
 * Keeps one fixed list of platforms and answers lookups by walking it, by enum value or by path
 * segment. The report list is gathered from the same platforms, so their order also sets the order
 * of the reports.
 */
#include "platforms/registry.hpp"

#include <vector>

#include "domain/text.hpp"
#include "platforms/ebay.hpp"
#include "platforms/hibid.hpp"
#include "platforms/proxibid.hpp"
#include "platforms/whatnot.hpp"

namespace gavelry::platforms {

std::span<const Marketplace* const> marketplaces() {
  static const Marketplace* const kAll[] = {&whatnot(), &ebay(), &hibid(), &proxibid()};
  return kAll;
}

const Marketplace* marketplace_for(domain::Platform platform) {
  for (const Marketplace* market : marketplaces()) {
    if (market->platform() == platform) return market;
  }
  return nullptr;
}

std::string path_segment(const Marketplace& platform) {
  return domain::ascii_lower(domain::to_string(platform.platform()));
}

// The match is exact: "ebay" finds its platform, "eBay" gives nullptr.
const Marketplace* marketplace_at(std::string_view segment) {
  for (const Marketplace* market : marketplaces()) {
    if (path_segment(*market) == segment) return market;
  }
  return nullptr;
}

std::span<const ReportFormat* const> report_formats() {
  static const std::vector<const ReportFormat*> kAll = [] {
    std::vector<const ReportFormat*> all;
    for (const Marketplace* market : marketplaces()) {
      // These addresses are kept until the program ends, so reports() must return a span over
      // storage that lasts as long.
      for (const ReportFormat& format : market->reports()) all.push_back(&format);
    }
    return all;
  }();
  return kAll;
}

std::string display_name(domain::Platform platform) {
  if (const Marketplace* market = marketplace_for(platform)) return std::string(market->name());
  std::string word = domain::ascii_lower(domain::to_string(platform));
  // The shift is right only for a to z, hence the lower-casing first: 'p' gives 112 - 97 + 65 =
  // 80, 'P'.
  if (!word.empty()) word[0] = static_cast<char>(word[0] - 'a' + 'A');
  return word;
}

}  // namespace gavelry::platforms
