#pragma once
// Every platform that takes listing files, in the order the program shows
// them. Adding a platform is one file with its Marketplace and a line here.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platforms/marketplace.hpp"

namespace gavelry::platforms {

std::span<const Marketplace* const> marketplaces();

// The platform's Marketplace, or nullptr for one that takes no listing files.
const Marketplace* marketplace_for(domain::Platform platform);

// The platform a path segment names ("whatnot", "ebay"): its wire name in
// lower case.
const Marketplace* marketplace_at(std::string_view segment);
std::string path_segment(const Marketplace& platform);

// Every report any platform gives back, in the order they are tried.
std::span<const ReportFormat* const> report_formats();

// The platform's name for people: "eBay", "HiBid"; the ones without a file
// (Pellora, Other) as the wire's word in title case.
std::string display_name(domain::Platform platform);

}  // namespace gavelry::platforms
