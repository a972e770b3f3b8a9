// A lot's listing fields and its listings on the platforms through the Store
// interface: kept on create, merged by platform on edit (one lot's, or
// several lots' at once: all or none), a number unique per platform, and an
// export recorded on every lot of the file or on none.

#include "store_contract.hpp"

#include <ostream>
#include <string>
#include <vector>

#include "domain/listings.hpp"
#include "test_support.hpp"

namespace gavelry::domain {
// What a failing comparison shows of a listing.
inline void PrintTo(const Listing& l, std::ostream* out) {
  // An absent value prints as a bare dash and a present one in quotes, so a stored empty string
  // and no value at all look different in a failure message.
  const auto text = [](const std::optional<std::string>& v) { return v ? "\"" + *v + "\"" : std::string("-"); };
  *out << "{" << to_string(l.platform) << " number " << text(l.lot_number) << " category " << text(l.category)
       << " condition " << text(l.condition) << " shipping " << text(l.shipping_profile) << " id "
       << text(l.listing_id) << " exported " << (l.exported_at ? std::to_string(*l.exported_at) : "-") << " hash "
       << text(l.export_hash) << " title " << text(l.title) << " description " << text(l.description)
       << " aspects [";
  // Aspects print in the order the listing holds them, so a mismatch of order alone can be seen.
  for (const auto& [name, value] : l.aspects) *out << "\"" << name << "\": \"" << value << "\" ";
  *out << "]" << (l.without_reserve ? " without reserve" : "") << "}";
}
}  // namespace gavelry::domain

namespace gavelry::testing {
namespace {

using domain::Listing;
using domain::ListingPatch;
using domain::ListingType;
using domain::Platform;

// The tests add small offsets to this base, such as kT0 + 5, so that a later write carries a time
// of its own and a stale one shows up in a comparison.
constexpr domain::TimeMs kT0 = 1'797'292'800'000;

// The least these tests need: a lot for Ebay with a starting price and no listings of its own. A
// lot's platform and its listings are separate things, so a test that wants a listing, even on
// Ebay, adds it itself.
domain::NewLot new_lot(std::string title) {
  domain::NewLot lot;
  lot.title = std::move(title);
  lot.platform = Platform::Ebay;
  lot.starting_price = 2500;
  return lot;
}

// A patch that names the platform and the number alone; every other member stays absent, which on
// an edit means "leave as it is".
ListingPatch set_number(Platform platform, std::string number) {
  return {.platform = platform, .lot_number = std::optional<std::string>(std::move(number))};
}

// A lot whose listing on `platform` goes under `number`.
domain::Lot numbered_lot(store::Store& store, std::string title, Platform platform, std::string number) {
  // The number goes in with the create call itself, so the lot returned already holds it and a
  // later claim by another lot on that platform has to conflict.
  domain::NewLot fields = new_lot(std::move(title));
  fields.listings = {set_number(platform, std::move(number))};
  return must(store.create_lot(fields, kT0, "20261216"));
}

// The lot is for Ebay but has listings on Whatnot and Hibid only, which is allowed. They are given
// as Hibid, Whatnot and come back as Whatnot, Hibid, and "  Cameras  " comes back as "Cameras".
TEST_P(StoreContract, ListingFieldsAreKeptOnCreateAndReadBackEverywhere) {
  domain::NewLot fields = new_lot("Camera lot");
  fields.listing_type = ListingType::BuyNow;
  fields.buy_now_price = 4999;
  fields.quantity = 3;
  fields.listings = {
      {.platform = Platform::Hibid, .category = std::optional<std::string>("  Cameras  ")},
      {.platform = Platform::Whatnot,
       .lot_number = std::optional<std::string>("W-1"),
       .shipping_profile = std::optional<std::string>("1-2 lbs")},
  };
  const domain::Lot created = must(store().create_lot(fields, kT0, "20261216"));
  EXPECT_EQ(created.platform, Platform::Ebay);
  EXPECT_EQ(created.listing_type, ListingType::BuyNow);
  EXPECT_EQ(created.buy_now_price, 4999);
  EXPECT_EQ(created.quantity, 3);
  const std::vector<Listing> expected = {
      {.platform = Platform::Whatnot, .lot_number = "W-1", .shipping_profile = "1-2 lbs"},
      {.platform = Platform::Hibid, .category = "Cameras"},  // trimmed, and in the platforms' order
  };
  EXPECT_EQ(created.listings, expected);
  // The create call must answer with what was stored, not with an echo of its input: an untrimmed
  // category or the given order of listings would fail against this second read.
  EXPECT_EQ(must(store().get_lot(created.id)), created);
  // The filter goes by the lot's own platform: this lot is found under Ebay although it has no
  // listing there.
  const auto listed = must(store().list_lots({.platform = Platform::Ebay}));
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0], created);
  // The counts are indexed by the enum's numeric value, and the lot counts under its own platform.
  EXPECT_EQ(must(store().stats({kT0, kT0 + 1})).by_platform[static_cast<std::size_t>(Platform::Ebay)], 1);
}

// A patch member has three states: absent keeps the stored value, null clears it, a value replaces
// it. Here the Whatnot category is absent and stays "Home > Lamps", the condition is null and
// goes, and the listing id is new and is added.
TEST_P(StoreContract, EditsMergeListingsByPlatformAndNullClears) {
  domain::NewLot fields = new_lot("Lamp");
  fields.listings = {{.platform = Platform::Whatnot,
                      .category = std::optional<std::string>("Home > Lamps"),
                      .condition = std::optional<std::string>("Used")}};
  const domain::Lot lot = must(store().create_lot(fields, kT0, "20261216"));
  // Read after the create and before the edit, so that a difference at the end can come only from
  // the edit.
  const auto generation = must(store().generation());

  // The outer optional says whether the patch names the member, the inner one whether it has a
  // value. Building with std::in_place gives a present outer holding an empty inner, that is null;
  // std::nullopt would leave the outer empty and so change nothing.
  domain::LotPatch patch;
  patch.listings = {
      {.platform = Platform::Whatnot,
       .condition = std::optional<std::optional<std::string>>(std::in_place),  // null: cleared
       .listing_id = std::optional<std::optional<std::string>>(std::string("wn-77"))},
      {.platform = Platform::Ebay, .category = std::optional<std::optional<std::string>>(std::string("   "))},
      set_number(Platform::Proxibid, "12A"),
  };
  patch.quantity = std::optional<std::int64_t>(2);
  const domain::Lot edited = must(store().update_lot(lot.id, patch, kT0 + 1));
  // Platforms the lot had no listing on are added by the edit. The Ebay entry carries only a blank
  // category, yet it still makes a listing, one with no values.
  const std::vector<Listing> expected = {
      {.platform = Platform::Whatnot, .category = "Home > Lamps", .listing_id = "wn-77"},
      {.platform = Platform::Ebay},  // a blank is no value
      {.platform = Platform::Proxibid, .lot_number = "12A"},
  };
  EXPECT_EQ(edited.listings, expected);
  EXPECT_EQ(edited.quantity, 2);
  EXPECT_EQ(must(store().get_lot(lot.id)), edited);
  EXPECT_NE(must(store().generation()), generation) << "a listing's change must reach the cached answers";
}

// What must be unique is the pair of platform and number: "101" on Hibid is taken by the first
// lot, while "101" on Whatnot stays free for the second.
TEST_P(StoreContract, AListingNumberBelongsToOneLotPerPlatform) {
  const domain::Lot a = numbered_lot(store(), "First", Platform::Hibid, "101");
  const domain::Lot b = must(store().create_lot(new_lot("Second"), kT0, "20261216"));

  // The patch mixes a new title and a free Whatnot number with the taken Hibid one, so the refusal
  // has good changes to hold back as well.
  domain::LotPatch taken;
  taken.title = "Second, renamed";
  taken.listings = {set_number(Platform::Whatnot, "101"), set_number(Platform::Hibid, "101")};
  const Error refused = must_fail(store().update_lot(b.id, taken, kT0 + 1), ErrorKind::Conflict);
  ASSERT_EQ(refused.fields.size(), 1u);
  // The path counts the patch's own entries from zero: the Whatnot entry is 0 and passes, the
  // Hibid entry is 1 and is the one named.
  EXPECT_EQ(refused.fields[0].field, "listings[1].lotNumber");
  // The message names the holder by its lot number in the store, which is not the listing number
  // "101" that was fought over.
  EXPECT_NE(refused.fields[0].message.find(a.lot_number), std::string::npos) << refused.fields[0].message;
  EXPECT_EQ(must(store().get_lot(b.id)), b) << "a refused edit changes nothing, its title included";

  domain::LotPatch other_platform;
  other_platform.listings = {set_number(Platform::Whatnot, "101")};
  EXPECT_EQ(must(store().update_lot(b.id, other_platform, kT0 + 2)).listings.at(0).lot_number, "101");
  // Its own number again is no conflict.
  EXPECT_TRUE(store().update_lot(a.id, {.listings = {set_number(Platform::Hibid, "101")}}, kT0 + 3));
}

// Recording an export writes the number, the time and the hash to each lot's listing on that
// platform, and makes the listing where there is none. One bad entry refuses the whole list, so
// each refusal below is followed by reads that look for traces of it.
TEST_P(StoreContract, AnExportIsRecordedOnEveryLotOrNone) {
  const domain::Lot a = must(store().create_lot(new_lot("A"), kT0, "20261216"));
  domain::NewLot with_number = new_lot("B");
  // B starts with a Hibid listing that has a category and no number. The export must fill in the
  // number and leave "Tools" in place, while A starts with no listing at all.
  with_number.listings = {{.platform = Platform::Hibid, .category = std::optional<std::string>("Tools")}};
  const domain::Lot b = must(store().create_lot(with_number, kT0, "20261216"));

  must(store().record_export(Platform::Hibid, {{a.id, "202612160001"}, {b.id, "202612160002"}}, kT0 + 5, "f00d"));
  const domain::Lot b_after = must(store().get_lot(b.id));
  const Listing* on_b = domain::listing_on(b_after, Platform::Hibid);
  // ASSERT ends the test on a null pointer, which the next line would otherwise dereference.
  ASSERT_NE(on_b, nullptr);
  EXPECT_EQ(*on_b, (Listing{.platform = Platform::Hibid, .lot_number = "202612160002", .category = "Tools",
                            .exported_at = kT0 + 5, .export_hash = "f00d"}));

  // A number another lot holds there refuses the whole record.
  const domain::Lot c = must(store().create_lot(new_lot("C"), kT0, "20261216"));
  // C comes first and its number is free; the clash is only in the second entry, since B holds
  // "202612160002". A store that wrote entry by entry and did not roll back would leave "777" on
  // C.
  must_fail(store().record_export(Platform::Hibid, {{c.id, "777"}, {a.id, "202612160002"}}, kT0 + 9, "beef"),
            ErrorKind::Conflict);
  EXPECT_TRUE(must(store().get_lot(c.id)).listings.empty());
  EXPECT_EQ(must(store().get_lot(a.id)).listings.at(0).export_hash, "f00d");

  // So do two of the file's lots under one number, and one lot twice.
  must_fail(store().record_export(Platform::Hibid, {{c.id, "555"}, {a.id, "555"}}, kT0 + 9, "beef"),
            ErrorKind::Conflict);
  // This list repeats both the lot and the number, and the answer is InvalidArgument, not
  // Conflict: the repeated lot is judged ahead of the repeated number.
  must_fail(store().record_export(Platform::Hibid, {{c.id, "555"}, {c.id, "555"}}, kT0 + 9, "beef"),
            ErrorKind::InvalidArgument);
  // A lot that is not there refuses it too, wherever it stands in the file.
  must_fail(store().record_export(Platform::Hibid, {{a.id, "1"}, {9999, "2"}}, kT0 + 9, "beef"), ErrorKind::NotFound);
  // With the missing lot first and then last, neither order may leave "1" on A, which the reads
  // below confirm.
  must_fail(store().record_export(Platform::Hibid, {{9999, "2"}, {a.id, "1"}}, kT0 + 9, "beef"), ErrorKind::NotFound);
  EXPECT_TRUE(must(store().get_lot(c.id)).listings.empty());
  EXPECT_EQ(must(store().get_lot(a.id)).listings.at(0).lot_number, "202612160001");
  // The lot exists and an export to Hibid went through before, so the platform is what is refused
  // here. An edit of listings names the same platform as a fault in the cases further down.
  must_fail(store().record_export(Platform::Pellora, {{a.id, "1"}}, kT0 + 9, "beef"), ErrorKind::InvalidArgument);

  // The answer follows the order of the ids asked for, here B before A although A was made first.
  // One unknown id fails the whole call instead of giving a shorter list.
  const auto both = must(store().get_lots({b.id, a.id}));
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].id, b.id);
  EXPECT_EQ(both[1].id, a.id);
  must_fail(store().get_lots({a.id, 9999}), ErrorKind::NotFound);

  // Deleting the lot takes its listings with it, and frees its numbers.
  must(store().delete_lot(b.id));
  // This is the number that was refused to A while B held it.
  EXPECT_TRUE(store().update_lot(c.id, {.listings = {set_number(Platform::Hibid, "202612160002")}}, kT0 + 10));
}

// Going live freezes the terms, such as the buy-now price, but not the listings, so a platform's
// listing id can still be stored on a live lot.
TEST_P(StoreContract, TermsLockOnceLiveButListingsStayEditable) {
  const domain::Lot lot = must(store().create_lot(new_lot("Live one"), kT0, "20261216"));
  must(store().change_status(lot.id, {.to = domain::LotStatus::Live}, kT0 + 1));
  domain::LotPatch terms;
  terms.buy_now_price = std::optional<domain::Cents>(100);
  const Error locked = must_fail(store().update_lot(lot.id, terms, kT0 + 2), ErrorKind::Conflict);
  // Only the locked term is reported, under its own name without an index, since it belongs to the
  // lot and not to an entry of a list.
  ASSERT_EQ(locked.fields.size(), 1u);
  EXPECT_EQ(locked.fields[0].field, "buyNowPrice");
  domain::LotPatch listing;
  listing.listings = {{.platform = Platform::Ebay,
                       .listing_id = std::optional<std::optional<std::string>>(std::string("1234567890123"))}};
  EXPECT_EQ(must(store().update_lot(lot.id, listing, kT0 + 3)).listings.at(0).listing_id, "1234567890123");
}

using Text = std::optional<std::optional<std::string>>;

// Fills both layers of the optional, so the title is named and has a value; a blank string given
// here would clear it instead.
ListingPatch ebay_title(std::string title) { return {.platform = Platform::Ebay, .title = Text(std::move(title))}; }

// The description is kept almost as given: its leading spaces and last newline stay, and only
// "\r\n" becomes "\n". The quotes, the backslash and the accented letter in the aspects must
// survive storage unchanged.
TEST_P(StoreContract, AListingsOwnTextAspectsAndReserveAreKeptMergedAndCleared) {
  domain::NewLot fields = new_lot("Nikon F3 35mm film camera body with its original strap, tested");
  // The lot has a reserve while its Ebay listing is marked as without one, and the Hibid listing
  // is not: the mark belongs to the single listing.
  fields.reserve_price = 5000;
  fields.listings = {{.platform = Platform::Ebay,
                      .title = Text("Nikon F3 body"),
                      .description = Text("  Tested.\r\nNo lens.\n"),
                      .aspects = domain::Aspects{{"Type", "SLR"}, {"Brand", "Nikon"}, {"Note", "\"mint\" \\ \u00e9"}},
                      .without_reserve = true},
                     {.platform = Platform::Hibid, .title = Text("Nikon F3")}};
  const domain::Lot created = must(store().create_lot(fields, kT0, "20261216"));
  const std::vector<Listing> expected = {
      {.platform = Platform::Ebay,
       .title = "Nikon F3 body",
       .description = "  Tested.\nNo lens.\n",
       .aspects = {{"Type", "SLR"}, {"Brand", "Nikon"}, {"Note", "\"mint\" \\ \u00e9"}},  // in the order given
       .without_reserve = true},
      {.platform = Platform::Hibid, .title = "Nikon F3"},
  };
  EXPECT_EQ(created.listings, expected);
  // Reads of one lot, of a page and of named lots must each give the listings in full, so a reader
  // that skips the newer members fails here.
  EXPECT_EQ(must(store().get_lot(created.id)), created);
  EXPECT_EQ(must(store().list_lots({})).at(0), created);
  EXPECT_EQ(must(store().get_lots({created.id})).at(0), created);

  // Absent members stay, null and blanks clear, aspects are replaced whole.
  domain::LotPatch patch;
  // On Ebay the title is absent and stays, the null description goes, and the mark is switched off
  // by an explicit false. The aspects are not merged by name: "Type" and "Note" vanish because the
  // new set lacks them. On Hibid the blank title is cleared and the bare listing remains.
  patch.listings = {{.platform = Platform::Ebay,
                     .description = Text(std::in_place),
                     .aspects = domain::Aspects{{"Model", "F3"}, {"Brand", "Nikon"}},
                     .without_reserve = false},
                    {.platform = Platform::Hibid, .title = Text("  ")}};
  const domain::Lot edited = must(store().update_lot(created.id, patch, kT0 + 1));
  const std::vector<Listing> merged = {
      {.platform = Platform::Ebay, .title = "Nikon F3 body", .aspects = {{"Model", "F3"}, {"Brand", "Nikon"}}},
      {.platform = Platform::Hibid},
  };
  EXPECT_EQ(edited.listings, merged);
  EXPECT_EQ(must(store().get_lot(created.id)), edited);

  // An export leaves them be; no aspects at all clears them.
  must(store().record_export(Platform::Ebay, {{created.id, "N-1"}}, kT0 + 2, "cafe"));
  const Listing exported = must(store().get_lot(created.id)).listings.at(0);
  EXPECT_EQ(exported.title, merged[0].title);
  EXPECT_EQ(exported.aspects, merged[0].aspects);
  // An empty set of aspects is still a value, so it clears them; leaving the member out would keep
  // them.
  patch.listings = {{.platform = Platform::Ebay, .aspects = domain::Aspects{}}};
  EXPECT_TRUE(must(store().update_lot(created.id, patch, kT0 + 3)).listings.at(0).aspects.empty());
  EXPECT_TRUE(must(store().get_lot(created.id)).listings.at(0).aspects.empty());
}

// B is named before A, against the order they were made in, so an answer sorted by creation would
// fail.
TEST_P(StoreContract, SeveralLotsListingsChangeAtOnceInTheOrderNamed) {
  const domain::Lot a = must(store().create_lot(new_lot("A"), kT0, "20261216"));
  const domain::Lot b = must(store().create_lot(new_lot("B"), kT0, "20261216"));
  must(store().change_status(b.id, {.to = domain::LotStatus::Live}, kT0 + 1));  // a LIVE lot's listings still change
  // Read after the status change, which is a write of its own and must not be what makes the last
  // check pass.
  const auto generation = must(store().generation());

  const auto changed = must(store().update_listings(
      {{b.id, {{.platform = Platform::Ebay, .aspects = domain::Aspects{{"Brand", "Nikon"}}}}},
       {a.id, {ebay_title("A on eBay"), {.platform = Platform::Hibid, .without_reserve = true}}}},
      kT0 + 2));
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_EQ(changed[0].id, b.id);
  EXPECT_EQ(changed[0].status, domain::LotStatus::Live);
  EXPECT_EQ(changed[0].listings, (std::vector<Listing>{{.platform = Platform::Ebay, .aspects = {{"Brand", "Nikon"}}}}));
  EXPECT_EQ(changed[1].id, a.id);
  EXPECT_EQ(changed[1].listings, (std::vector<Listing>{{.platform = Platform::Ebay, .title = "A on eBay"},
                                                       {.platform = Platform::Hibid, .without_reserve = true}}));
  // Every lot of the batch carries the time of the one call, and the answer equals what is stored.
  for (const domain::Lot& lot : changed) {
    EXPECT_EQ(lot.updated_at, kT0 + 2);
    EXPECT_EQ(must(store().get_lot(lot.id)), lot);
  }
  EXPECT_NE(must(store().generation()), generation) << "the change must reach the cached answers";
}

// Apart from the case with several faults, the first lot's change is good by itself, so a store
// that saved lot by lot would leave B altered.
TEST_P(StoreContract, SeveralLotsListingsChangeAllOrNone) {
  const domain::Lot a = numbered_lot(store(), "Numbered", Platform::Hibid, "101");
  const domain::Lot b = must(store().create_lot(new_lot("B"), kT0, "20261216"));
  const domain::Lot c = must(store().create_lot(new_lot("C"), kT0, "20261216"));
  // A blank aspect value is a fault, unlike a blank category or title, which just clears the
  // member.
  const ListingPatch blank_aspect{.platform = Platform::Ebay, .aspects = domain::Aspects{{"Brand", " "}}};
  // An unknown lot is InvalidArgument here, with its place in the list, whereas recording an
  // export answers NotFound. For a repeated lot or number it is the later entry that is named: "B
  // again" is reported as lots[2].id.
  const struct {
    const char* what;
    std::vector<domain::LotListingsPatch> lots;
    ErrorKind kind;
    // The paths expected, complete and in the order of the request; comparing whole vectors also
    // catches a fault too many.
    std::vector<std::string> fields;
  } cases[] = {
      {"a lot that is not there",
       {{b.id, {ebay_title("B")}}, {9999, {ebay_title("None")}}, {c.id, {ebay_title("C")}}},
       ErrorKind::InvalidArgument,
       {"lots[1].id"}},
      {"a value out of bounds", {{b.id, {ebay_title("B")}}, {c.id, {blank_aspect}}}, ErrorKind::InvalidArgument,
       {"lots[1].listings[0].aspects.Brand"}},
      {"faults of several lots, all named",
       {{b.id, {{.platform = Platform::Pellora}}}, {9999, {}}, {c.id, {ebay_title(std::string(201, 't'))}}},
       ErrorKind::InvalidArgument,
       {"lots[0].listings[0].platform", "lots[1].id", "lots[2].listings[0].title"}},
      {"a lot named twice", {{b.id, {ebay_title("B")}}, {c.id, {}}, {b.id, {ebay_title("B again")}}},
       ErrorKind::InvalidArgument,
       {"lots[2].id"}},
      {"a number another lot holds",
       {{b.id, {ebay_title("B")}}, {c.id, {set_number(Platform::Whatnot, "7"), set_number(Platform::Hibid, "101")}}},
       ErrorKind::Conflict,
       {"lots[1].listings[1].lotNumber"}},
      {"one number for two of its lots",
       {{b.id, {set_number(Platform::Hibid, "202")}}, {c.id, {set_number(Platform::Hibid, "202")}}},
       ErrorKind::Conflict,
       {"lots[1].listings[0].lotNumber"}},
  };
  // The lots are shared by all the cases, so a trace left by one refusal would also upset those
  // after it.
  for (const auto& refused : cases) {
    SCOPED_TRACE(refused.what);
    const Error error = must_fail(store().update_listings(refused.lots, kT0 + 5), refused.kind);
    std::vector<std::string> fields;
    for (const FieldError& field : error.fields) fields.push_back(field.field);
    EXPECT_EQ(fields, refused.fields);
    for (const domain::Lot& lot : {a, b, c}) EXPECT_EQ(must(store().get_lot(lot.id)), lot) << "every lot as it was";
  }
}

}  // namespace
}  // namespace gavelry::testing
