#pragma once
// What the packing step compiled into the executable from the web build and
// the bundle icons. Defined by the generated source.

#include <cstdint>
#include <span>

#include "assets/asset_store.hpp"

namespace gavelry::assets {

struct EmbeddedImage {
  std::span<const std::uint8_t> rgba;  // 8-bit RGBA, row by row
  std::uint32_t width;
  std::uint32_t height;
};

const AssetStore& embedded_store();

// The default window icon, decoded from the first PNG of the bundle icon list.
EmbeddedImage embedded_window_icon();

}  // namespace gavelry::assets
