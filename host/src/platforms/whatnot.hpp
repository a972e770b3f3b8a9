#pragma once
// Whatnot, as the rest of the program sees it: its Marketplace (whatnot.cpp).
#include "platforms/marketplace.hpp"

namespace gavelry::platforms {
const Marketplace& whatnot();
}  // namespace gavelry::platforms
