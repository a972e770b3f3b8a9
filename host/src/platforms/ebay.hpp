#pragma once
// eBay, as the rest of the program sees it: its Marketplace (ebay.cpp).
#include "platforms/marketplace.hpp"

namespace gavelry::platforms {
const Marketplace& ebay();
}  // namespace gavelry::platforms
