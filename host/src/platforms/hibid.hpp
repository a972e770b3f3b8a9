#pragma once
// HiBid, as the rest of the program sees it: its Marketplace (hibid.cpp).
#include "platforms/marketplace.hpp"

namespace gavelry::platforms {
const Marketplace& hibid();
}  // namespace gavelry::platforms
