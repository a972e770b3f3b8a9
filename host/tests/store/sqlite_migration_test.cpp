// An older store file opens, is upgraded to the current schema and keeps its
// data; the upgrade yields exactly the schema a new file gets.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "raw_sqlite.hpp"
#include "store/sqlite/schema.hpp"
#include "store/sqlite/sqlite_store.hpp"
#include "store_checks.hpp"
#include "test_support.hpp"

namespace gavelry::testing {
namespace {

using namespace domain;

constexpr TimeMs kDec1 = 1'796'083'200'000;  // 2026-12-01T00:00Z
constexpr TimeMs kDayMs = 86'400'000;

std::string read_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A temporary file holding the committed schema-1 fixture.
class V1Store {
 public:
  V1Store() : path_((temp_.path() / "v1.db").string()) {
    const std::string sql = read_text(GAVELRY_STORE_FIXTURES "/v1_store.sql");
    EXPECT_FALSE(sql.empty());
    RawSqlite(path_).exec(sql);
  }
  const std::string& path() const { return path_; }

 private:
  TempDir temp_;
  std::string path_;
};

// The file at `path` brought up to schema `version` only, as an older
// program left it.
void migrate_to(const std::string& path, int version) {
  auto connection = must(store::sqlite::Connection::open(path));
  must(store::sqlite::migrate(*connection, path, version));
  ASSERT_EQ(RawSqlite(path).text("PRAGMA user_version"), std::to_string(version));
}

std::vector<std::vector<std::string>> schema_of(const std::string& path) {
  return RawSqlite(path).rows(
      "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name");
}

TEST(SqliteMigration, TheFixtureIsAtSchemaOne) {
  V1Store v1;
  EXPECT_EQ(RawSqlite(v1.path()).text("PRAGMA user_version"), "1");
}

TEST(SqliteMigration, UpgradesAVersionOneStoreAndKeepsItsData) {
  V1Store v1;
  auto store = must(store::open_sqlite_store(v1.path()));
  EXPECT_EQ(must(store->schema_version()), store::sqlite::current_schema_version());

  const auto lots = must(store->list_lots({}));
  ASSERT_EQ(lots.size(), 5u);
  Lot clock;
  clock.id = 5;
  clock.lot_number = "AL-20261202-0001";
  clock.platform = Platform::Pellora;
  clock.title = "Clock";
  clock.description = "Brass";
  clock.item_count = 1;
  clock.starting_price = 5000;
  clock.reserve_price = 8000;
  clock.current_bid = 9000;
  clock.bid_count = 1;
  clock.status = LotStatus::Sold;
  clock.created_at = 1'796'202'000'000;
  clock.updated_at = 1'796'210'000'000;
  clock.winning_bid = 9000;
  clock.winner_name = "Ann";
  clock.started_at = clock.created_at;  // the best the old file knows: it had no scheduled time
  clock.ended_at = clock.updated_at;    // likewise
  EXPECT_EQ(must(store->get_lot(5)), clock);
  const struct {
    RecordId id;
    LotStatus status;
    bool ended;
  } expected[] = {{1, LotStatus::Draft, false},
                  {2, LotStatus::Live, false},
                  {4, LotStatus::Ended, true},
                  {6, LotStatus::NoSale, true}};
  for (const auto& e : expected) {
    const Lot lot = must(store->get_lot(e.id));
    EXPECT_EQ(lot.status, e.status) << e.id;
    EXPECT_EQ(lot.ended_at.has_value(), e.ended) << e.id;
    if (e.ended) {
      EXPECT_EQ(lot.ended_at, lot.updated_at) << e.id;
    }
  }

  const auto bids = must(store->list_lot_bids(2));
  ASSERT_EQ(bids.size(), 2u);
  EXPECT_EQ(bids[0].amount, 2500);
  EXPECT_TRUE(bids[0].is_winning);
  EXPECT_TRUE(bids[0].is_auto_bid);
  EXPECT_EQ(bids[0].lot_number, "AL-20261201-0002");
  EXPECT_EQ(bids[1].bidder_name, "Ann");
  EXPECT_FALSE(bids[1].is_winning);

  // The aggregates the upgrade introduced were filled from the old rows.
  const DayWindow first_day{kDec1, kDec1 + kDayMs};
  const Stats stats = must(store->stats(first_day));
  EXPECT_EQ(stats.total_lots, 5);
  EXPECT_EQ(stats.total_bids, 4);
  EXPECT_EQ(stats.total_revenue, 9000);
  EXPECT_EQ(stats.total_sold, 1);
  EXPECT_EQ(stats.total_no_sale, 1);
  EXPECT_EQ(stats.active_lots, 1);
  EXPECT_EQ(stats.lots_created_today, 3);
  EXPECT_EQ(stats.bids_today, 3);
  expect_same_stats(stats, recount(*store, first_day));
  expect_lots_agree_with_bids(*store);

  // Numbering goes on after the old file's last number, deleted one included.
  const Lot dec1 = must(store->create_lot(new_lot("New"), kDec1 + 1, "20261201"));
  const Lot dec2 = must(store->create_lot(new_lot("New"), kDec1 + 2, "20261202"));
  EXPECT_EQ(dec1.lot_number, "AL-20261201-0005");
  EXPECT_EQ(dec2.lot_number, "AL-20261202-0003");
  EXPECT_GT(dec1.id, 6);  // ids carry on after the old ones too
  EXPECT_GT(dec2.id, dec1.id);
}

TEST(SqliteMigration, OldLotsPastLiveGetTheBestKnownStart) {
  V1Store v1;
  // A live lot scheduled after its last change went live before its date:
  // the date is no start, the creation is.
  RawSqlite(v1.path())
      .exec("INSERT INTO lots (id, lot_number, platform, title, item_count, starting_price, bid_count, status, "
            "scheduled_at, created_at, updated_at) VALUES (7, 'AL-20261202-0003', 'OTHER', 'Vase', 1, 100, 0, "
            "'LIVE', 1796300000000, 1796203000000, 1796204000000)");
  auto store = must(store::open_sqlite_store(v1.path()));
  const struct {
    RecordId id;
    std::optional<TimeMs> started_at;
  } expected[] = {
      {1, std::nullopt},    // DRAFT: never live
      {2, 1796119200000},   // LIVE, scheduled before its last change
      {4, 1796115780000},   // ENDED, never scheduled: created
      {5, 1796202000000},   // SOLD, never scheduled: created
      {6, 1796202060000},   // NO_SALE, never scheduled: created
      {7, 1796203000000},   // LIVE, scheduled after its last change: created
  };
  for (const auto& e : expected) EXPECT_EQ(must(store->get_lot(e.id)).started_at, e.started_at) << e.id;
}

TEST(SqliteMigration, UpgradedFiguresKeepUpWithNewWrites) {
  V1Store v1;
  auto store = must(store::open_sqlite_store(v1.path()));
  const Bid bid = must(store->place_bid(2, new_bid("buyer5", 3000), kDec1 + 50));
  EXPECT_TRUE(bid.is_winning);
  for (const Bid& earlier : must(store->list_lot_bids(2))) EXPECT_EQ(earlier.is_winning, earlier.id == bid.id);
  must(store->change_status(4, {LotStatus::Sold, {}, {}}, kDec1 + 60));
  must(store->delete_lot(5));
  LotPatch move;
  move.platform = Platform::Whatnot;
  must(store->update_lot(1, move, kDec1 + 70));

  const DayWindow dec1{kDec1, kDec1 + kDayMs};
  const Stats stats = must(store->stats(dec1));
  EXPECT_EQ(stats.total_revenue, 1200);
  EXPECT_EQ(stats.total_bids, 4);
  expect_same_stats(stats, recount(*store, dec1));
  expect_lots_agree_with_bids(*store);
}

// Schema 7 rebuilds the lots table, which bids, photos and the id sequence
// hang on: none of them may be lost or reset by it.
TEST(SqliteMigration, RebuildingTheLotsTableKeepsBidsPhotosAndTheIdHighMark) {
  V1Store old;
  migrate_to(old.path(), 6);
  RawSqlite raw(old.path());
  raw.exec(
      "INSERT INTO photos (id, lot_id, position, width, height, bytes, source_hash, created_at) "
      "VALUES (40, 2, 1, 4, 3, 2, 'abc', 1796115700000);"
      "INSERT INTO photo_files (photo_id, display, thumb) VALUES (40, x'FFD8', x'FFD9');"
      // The newest lot is deleted: its id must never come back.
      "DELETE FROM lots WHERE id = 6;");
  ASSERT_EQ(raw.text("SELECT seq FROM sqlite_sequence WHERE name = 'lots'"), "6");

  auto store = must(store::open_sqlite_store(old.path()));
  EXPECT_EQ(must(store->schema_version()), store::sqlite::current_schema_version());
  EXPECT_EQ(must(store->list_lot_bids(2)).size(), 2u);
  const auto photos = must(store->list_photos(2));
  ASSERT_EQ(photos.size(), 1u);
  EXPECT_EQ(must(store->photo_file(40, PhotoSize::Display)).bytes, (std::vector<std::uint8_t>{0xFF, 0xD8}));
  EXPECT_EQ(must(store->get_lot(2)).cover_photo_id, 40);
  EXPECT_TRUE(raw.rows("PRAGMA foreign_key_check").empty());

  NewLot ebay = new_lot("Lens");
  ebay.platform = Platform::Ebay;
  const Lot created = must(store->create_lot(ebay, kDec1 + 1, "20261203"));
  EXPECT_GT(created.id, 6);
  const DayWindow day{kDec1, kDec1 + kDayMs};
  const Stats stats = must(store->stats(day));
  EXPECT_EQ(stats.by_platform[static_cast<std::size_t>(Platform::Ebay)], 1);
  expect_same_stats(stats, recount(*store, day));

  // Deleting a lot still takes its bids and photos: the foreign keys hold.
  must(store->delete_lot(2));
  EXPECT_EQ(raw.text("SELECT count(*) FROM bids WHERE lot_id = 2"), "0");
  EXPECT_EQ(raw.text("SELECT count(*) FROM photo_files"), "0");
}

// Schema 9 gives each listing its own title, description, item specifics
// and reserve choice: the listings a version-8 file holds are kept as they
// were, with none of them, and take them from then on.
TEST(SqliteMigration, AVersionEightFileKeepsItsListingsWithTheirNewFieldsEmpty) {
  V1Store old;
  migrate_to(old.path(), 8);
  RawSqlite raw(old.path());
  raw.exec(
      "INSERT INTO listings (lot_id, platform, lot_number, category, condition, shipping_profile, listing_id, "
      "exported_at, export_hash) VALUES "
      "(2, 'EBAY', 'AL-20261201-0002', '15230', '3000', 'Light', '1100', 1796115800000, 'beef'), "
      "(2, 'HIBID', '7', NULL, NULL, NULL, NULL, NULL, NULL)");

  auto store = must(store::open_sqlite_store(old.path()));
  EXPECT_EQ(raw.text("PRAGMA user_version"), std::to_string(store::sqlite::current_schema_version()));
  const std::vector<Listing> kept = {
      {.platform = Platform::Ebay, .lot_number = "AL-20261201-0002", .category = "15230", .condition = "3000",
       .shipping_profile = "Light", .listing_id = "1100", .exported_at = 1796115800000, .export_hash = "beef"},
      {.platform = Platform::Hibid, .lot_number = "7"},
  };
  EXPECT_EQ(must(store->get_lot(2)).listings, kept);
  const std::vector<std::vector<std::string>> empty = {{"NULL", "NULL", "NULL", "0"}, {"NULL", "NULL", "NULL", "0"}};
  EXPECT_EQ(raw.rows("SELECT title, description, aspects, without_reserve FROM listings ORDER BY platform"), empty);

  // The lot is LIVE: its listings still change, the new fields with them.
  LotPatch patch;
  patch.listings = {{.platform = Platform::Ebay,
                     .title = std::optional<std::optional<std::string>>(std::string("Nikon F3")),
                     .aspects = Aspects{{"Type", "SLR"}, {"Brand", "Nikon"}},
                     .without_reserve = true}};
  const Lot edited = must(store->update_lot(2, patch, kDec1 + kDayMs));
  EXPECT_EQ(edited.listings.at(0).lot_number, "AL-20261201-0002");
  EXPECT_EQ(edited.listings.at(0).aspects, (Aspects{{"Type", "SLR"}, {"Brand", "Nikon"}}));
  EXPECT_EQ(raw.rows("SELECT title, aspects, without_reserve FROM listings WHERE platform = 'EBAY'"),
            (std::vector<std::vector<std::string>>{{"Nikon F3", R"([["Type","SLR"],["Brand","Nikon"]])", "1"}}));
}

TEST(SqliteMigration, UpgradeGivesTheSchemaOfANewFile) {
  V1Store v1;
  TempDir fresh;
  const std::string fresh_path = (fresh.path() / "fresh.db").string();
  must(store::open_sqlite_store(v1.path()));
  must(store::open_sqlite_store(fresh_path));
  const auto upgraded = schema_of(v1.path());
  EXPECT_EQ(upgraded, schema_of(fresh_path));
  EXPECT_GE(upgraded.size(), 10u);  // tables, indexes and triggers all there
}

TEST(SqliteMigration, OpenersRacingOnAnOldFileUpgradeItOnce) {
  V1Store v1;
  std::vector<Result<std::unique_ptr<store::Store>>> opened;
  for (int i = 0; i < 4; ++i) opened.push_back(fail(ErrorKind::Internal, "not run"));
  {
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < opened.size(); ++i) {
      threads.emplace_back([&, i] { opened[i] = store::open_sqlite_store(v1.path()); });
    }
  }
  for (auto& store : opened) {
    ASSERT_TRUE(store.has_value()) << store.error().message;
    EXPECT_EQ(must((*store)->schema_version()), store::sqlite::current_schema_version());
  }
  EXPECT_EQ(must((*opened[0])->list_lots({})).size(), 5u);
  EXPECT_EQ(must((*opened[0])->stats({kDec1, kDec1 + kDayMs})).total_lots, 5);
}

}  // namespace
}  // namespace gavelry::testing
