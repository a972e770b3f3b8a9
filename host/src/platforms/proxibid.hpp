#pragma once
// Proxibid, as the rest of the program sees it: its Marketplace (proxibid.cpp).
#include "platforms/marketplace.hpp"

namespace gavelry::platforms {
const Marketplace& proxibid();
}  // namespace gavelry::platforms
