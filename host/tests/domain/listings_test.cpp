// A listing's own title and description, its item specifics and its reserve
// choice, merged from a patch: kept as the lot's own texts are, checked
// against the one table of limits, each fault under the member it is of.

#include "domain/listings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/field_limits.hpp"

namespace gavelry::domain {
namespace {

using Text = std::optional<std::optional<std::string>>;

std::string repeat(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// The names differ in their number, so a long list meets the limit on the count and not the rule
// against repeated names.
Aspects numbered_aspects(std::size_t count) {
  Aspects out;
  for (std::size_t i = 0; i < count; ++i) out.emplace_back("Name " + std::to_string(i), "Value");
  return out;
}

// The eBay listing every case starts from.
Listing before() {
  // The title, description and aspects start filled and without_reserve starts true, so a case
  // that clears one or turns it off gives a result that differs from this listing.
  Listing listing;
  listing.platform = Platform::Ebay;
  listing.category = "15230";
  listing.title = "Old title";
  listing.description = "Old text";
  listing.aspects = {{"Brand", "Canon"}};
  listing.without_reserve = true;
  return listing;
}

struct MergeCase {
  const char* name;
  // A plain function pointer, which a lambda converts to only if it captures nothing. Title and
  // description are optionals within optionals: the outer one empty means the member was not
  // given, the inner one empty means it was given as null.
  void (*patch)(ListingPatch&);  // on an EBAY patch that changes nothing
  void (*after)(Listing&);       // on before(): what the merge gives; nullptr when it is refused
  // The whole list in the order the merge reports it, so a fault too many fails the case as much
  // as one missing. Accepted cases leave it empty.
  std::vector<FieldError> faults;
};

// The plain TEST at the end of the file shares this name but not this fixture; the cases of the
// table are registered under Table/ListingMerge.
class ListingMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(ListingMerge, KeepsOrRefuses) {
  const MergeCase& c = GetParam();
  ListingPatch patch;
  // The same platform as before(), which is what ties the patch to the stored listing: one listing
  // comes back, changed, and not two.
  patch.platform = Platform::Ebay;
  c.patch(patch);
  FieldFaults faults;
  // Faults are collected in the argument while the merge goes on, so one call can report several.
  // The returned list is looked at only for accepted cases.
  const std::vector<Listing> merged = merge_listings({before()}, {patch}, faults);
  EXPECT_EQ(faults.list(), c.faults);
  if (c.after != nullptr) {
    // Starts from a fresh before() and applies just the expected difference. The whole listing is
    // then compared, so a change to a member the patch did not name is caught as well.
    Listing expected = before();
    c.after(expected);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0], expected);
  }
}

// For the case whose patch gives nothing; nullptr would mean a refusal and skip the comparison.
void unchanged(Listing&) {}
// One character over the limit. At namespace scope a lambda can use it without capturing it, and
// the expected path can repeat it.
const std::string kRefusedName = repeat("n", 101);

// A title or description of blanks alone, like a null, resets the member so that the lot's own is
// used. Aspects are not merged one by one: the list given replaces the old one, and an empty list
// clears it. A fault's path carries the trimmed name, so " BRAND" is reported under aspects.BRAND;
// an aspect without a name has no path of its own and is reported under aspects. "Br\x01" is split
// from "and" because the hex escape would otherwise take in the a.
INSTANTIATE_TEST_SUITE_P(
    Table, ListingMerge,
    ::testing::Values(
        MergeCase{"absent_members_stay", [](ListingPatch&) {}, unchanged, {}},
        MergeCase{"title_trimmed", [](ListingPatch& p) { p.title = Text("  Nikon F3 body \t"); },
                  [](Listing& l) { l.title = "Nikon F3 body"; }, {}},
        MergeCase{"title_blank_is_the_lots_own", [](ListingPatch& p) { p.title = Text(" \t "); },
                  [](Listing& l) { l.title.reset(); }, {}},
        MergeCase{"title_null_is_the_lots_own", [](ListingPatch& p) { p.title = Text(std::in_place); },
                  [](Listing& l) { l.title.reset(); }, {}},
        MergeCase{"title_200_characters", [](ListingPatch& p) { p.title = Text(repeat("\u00e9", 200)); },
                  [](Listing& l) { l.title = repeat("\u00e9", 200); }, {}},
        MergeCase{"title_201_characters", [](ListingPatch& p) { p.title = Text(repeat("t", 201)); }, nullptr,
                  {{"listings[0].title", std::string(kTitle.message)}}},
        MergeCase{"title_on_two_lines", [](ListingPatch& p) { p.title = Text("Nikon\nF3"); }, nullptr,
                  {{"listings[0].title", std::string(kControlMessage)}}},
        MergeCase{"description_keeps_its_blanks_and_lf_line_ends",
                  [](ListingPatch& p) { p.description = Text("  Works.\r\nNo lens.\r\n"); },
                  [](Listing& l) { l.description = "  Works.\nNo lens.\n"; }, {}},
        MergeCase{"description_blank_is_the_lots_own", [](ListingPatch& p) { p.description = Text("\r\n  "); },
                  [](Listing& l) { l.description.reset(); }, {}},
        MergeCase{"description_5001_characters", [](ListingPatch& p) { p.description = Text(repeat("d", 5001)); },
                  nullptr, {{"listings[0].description", std::string(kDescription.message)}}},
        MergeCase{"description_nul", [](ListingPatch& p) { p.description = Text(std::string("a\0b", 3)); }, nullptr,
                  {{"listings[0].description", std::string(kControlMessage)}}},
        MergeCase{"aspects_replaced_whole_in_the_order_given_and_trimmed",
                  [](ListingPatch& p) { p.aspects = Aspects{{" Type ", " SLR "}, {"Brand", "Nikon"}, {"Année", "1980"}}; },
                  [](Listing& l) { l.aspects = {{"Type", "SLR"}, {"Brand", "Nikon"}, {"Année", "1980"}}; }, {}},
        MergeCase{"aspects_empty_clears_them", [](ListingPatch& p) { p.aspects = Aspects{}; },
                  [](Listing& l) { l.aspects.clear(); }, {}},
        MergeCase{"aspects_60", [](ListingPatch& p) { p.aspects = numbered_aspects(60); },
                  [](Listing& l) { l.aspects = numbered_aspects(60); }, {}},
        MergeCase{"aspects_61", [](ListingPatch& p) { p.aspects = numbered_aspects(61); }, nullptr,
                  {{"listings[0].aspects", "must hold at most 60 item specifics"}}},
        MergeCase{"aspect_name_and_value_100_characters",
                  [](ListingPatch& p) { p.aspects = Aspects{{repeat("n", 100), repeat("v", 100)}}; },
                  [](Listing& l) { l.aspects = {{repeat("n", 100), repeat("v", 100)}}; }, {}},
        MergeCase{"aspect_name_101_characters", [](ListingPatch& p) { p.aspects = Aspects{{kRefusedName, "v"}}; },
                  nullptr, {{"listings[0].aspects." + kRefusedName, "'s name " + std::string(kAspectName.message)}}},
        MergeCase{"aspect_value_101_characters", [](ListingPatch& p) { p.aspects = Aspects{{"Brand", repeat("v", 101)}}; },
                  nullptr, {{"listings[0].aspects.Brand", std::string(kAspectValue.message)}}},
        MergeCase{"aspect_name_blank", [](ListingPatch& p) { p.aspects = Aspects{{"Brand", "Nikon"}, {"  ", "x"}}; },
                  nullptr, {{"listings[0].aspects", "must not hold an item specific without a name"}}},
        MergeCase{"aspect_value_blank", [](ListingPatch& p) { p.aspects = Aspects{{"Brand", " "}}; }, nullptr,
                  {{"listings[0].aspects.Brand", std::string(kBlankMessage)}}},
        MergeCase{"aspect_value_on_two_lines", [](ListingPatch& p) { p.aspects = Aspects{{"Brand", "Ni\nkon"}}; },
                  nullptr, {{"listings[0].aspects.Brand", std::string(kControlMessage)}}},
        MergeCase{"aspect_name_with_a_control", [](ListingPatch& p) { p.aspects = Aspects{{"Br\x01" "and", "Nikon"}}; },
                  nullptr, {{"listings[0].aspects.Br\x01" "and", "'s name " + std::string(kControlMessage)}}},
        MergeCase{"aspect_name_twice_ignoring_case",
                  [](ListingPatch& p) { p.aspects = Aspects{{"Brand", "Nikon"}, {" BRAND", "Canon"}}; }, nullptr,
                  {{"listings[0].aspects.BRAND", "is given more than once (names ignore case)"}}},
        MergeCase{"without_reserve_off", [](ListingPatch& p) { p.without_reserve = false; },
                  [](Listing& l) { l.without_reserve = false; }, {}},
        MergeCase{"every_fault_at_once",
                  [](ListingPatch& p) {
                    // One character too many here and in the description, with an empty aspect
                    // value last. A fault in one member does not hide those in the next, and they
                    // are listed as title, description, aspects.
                    p.title = Text(repeat("t", 201));
                    p.description = Text(repeat("d", 5001));
                    // An empty value gets the same message as one made of blanks.
                    p.aspects = Aspects{{"Brand", ""}};
                  },
                  nullptr,
                  {{"listings[0].title", std::string(kTitle.message)},
                   {"listings[0].description", std::string(kDescription.message)},
                   {"listings[0].aspects.Brand", std::string(kBlankMessage)}}}),
    [](const auto& info) { return std::string(info.param.name); });

// With no stored listing for the platform the merge makes one. The patch names only the platform
// and the reserve choice, so everything else shows what a new listing starts with.
TEST(ListingMerge, ANewListingStartsWithTheLotsOwnTextAndItsReserve) {
  FieldFaults faults;
  ListingPatch patch;
  patch.platform = Platform::Hibid;
  patch.without_reserve = true;
  const auto merged = merge_listings({}, {patch}, faults);
  // Ends the test on a fault, before the checks that read merged[0].
  ASSERT_TRUE(faults.empty());
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(merged[0].platform, Platform::Hibid);
  EXPECT_TRUE(merged[0].without_reserve);
  // Tests that both optionals are unset, which stands for the lot's own text, and not that they
  // hold empty strings.
  EXPECT_FALSE(merged[0].title || merged[0].description);
  EXPECT_TRUE(merged[0].aspects.empty());
}

}  // namespace
}  // namespace gavelry::domain
