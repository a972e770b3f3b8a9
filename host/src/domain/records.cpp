#include "domain/records.hpp"

namespace gavelry::domain {
namespace {

constexpr std::array<std::string_view, kPlatforms.size()> kPlatformNames = {"WHATNOT", "HIBID", "PROXIBID", "PELLORA",
                                                                            "OTHER"};
constexpr std::array<std::string_view, kStatuses.size()> kStatusNames = {"DRAFT", "SCHEDULED", "LIVE",
                                                                         "ENDED", "SOLD",      "NO_SALE"};

}  // namespace

std::string_view to_string(Platform platform) { return kPlatformNames.at(static_cast<std::size_t>(platform)); }
std::string_view to_string(LotStatus status) { return kStatusNames.at(static_cast<std::size_t>(status)); }

std::optional<Platform> parse_platform(std::string_view text) {
  for (std::size_t i = 0; i < kPlatformNames.size(); ++i) {
    if (kPlatformNames[i] == text) return kPlatforms[i];
  }
  return std::nullopt;
}

std::optional<LotStatus> parse_status(std::string_view text) {
  for (std::size_t i = 0; i < kStatusNames.size(); ++i) {
    if (kStatusNames[i] == text) return kStatuses[i];
  }
  return std::nullopt;
}

}  // namespace gavelry::domain
