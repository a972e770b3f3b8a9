// A lot's photos through the Store interface: order, the same file twice,
// the limit, reordering, deleting, and what the lot shows of them.

#include "store_contract.hpp"

#include <string>
#include <vector>

#include "test_support.hpp"

namespace gavelry::testing {
namespace {

using namespace domain;

constexpr TimeMs kT0 = 1'797'292'800'000;
constexpr const char* kDay = "20261215";

// Stand-in bytes: the store keeps whatever it is given, image or not.
NewPhoto photo_of(const std::string& name) {
  // The name decides everything: the same name gives the same hash and bytes, which is how the
  // tests send "the same file" again. For "a" the display bytes are 'a', 0, 0xff.
  NewPhoto photo;
  photo.source_hash = "hash-" + name;
  photo.width = 2048;
  photo.height = 1536;
  photo.display.assign(name.begin(), name.end());
  photo.display.push_back(0);  // a zero byte, which text columns would cut
  // 0xff cannot occur in valid UTF-8, so storage that treats the bytes as text would be caught by
  // it.
  photo.display.push_back(0xff);
  // The thumb starts differently from the display image of the names used here, so handing back
  // the wrong size is noticed. The cast is needed because braces refuse to narrow a size.
  photo.thumb = {'t', 0, static_cast<std::uint8_t>(name.size())};
  return photo;
}

std::vector<RecordId> ids_of(const std::vector<Photo>& photos) {
  std::vector<RecordId> ids;
  for (const Photo& photo : photos) ids.push_back(photo.id);
  return ids;
}

std::vector<std::int64_t> positions_of(const std::vector<Photo>& photos) {
  std::vector<std::int64_t> positions;
  for (const Photo& photo : photos) positions.push_back(photo.position);
  return positions;
}

// A lot made on first use, and photos added to it by name.
class PhotoLot {
 public:
  // Only a reference is kept, so the store has to outlive this object.
  explicit PhotoLot(store::Store& store) : store_(store) {}
  RecordId operator()() {
    // An id of 0 means "not made yet", which relies on the store not giving 0 to a lot. Later
    // calls return the same id and make nothing.
    if (id_ == 0) id_ = must(store_.create_lot(new_lot("Camera", Platform::Whatnot, 100), kT0, kDay)).id;
    return id_;
  }
  // Drops the flag that tells a new photo from one already there, so a test that cares about it
  // calls add_photo directly.
  Photo add(const std::string& name) { return must(store_.add_photo((*this)(), photo_of(name), kT0)).photo; }

 private:
  store::Store& store_;
  RecordId id_ = 0;
};

// Positions count from 1, and the lot's cover is the photo at position 1, both when read alone and
// in a page of lots.
TEST_P(StoreContract, PhotosAppendInOrderAndTheFirstIsTheCover) {
  PhotoLot lot(store());
  const Photo a = lot.add("a");
  const Photo b = lot.add("b");
  const Photo c = lot.add("c");
  EXPECT_EQ(positions_of({a, b, c}), (std::vector<std::int64_t>{1, 2, 3}));
  const auto listed = must(store().list_photos(lot()));
  EXPECT_EQ(ids_of(listed), (std::vector<RecordId>{a.id, b.id, c.id}));
  EXPECT_EQ(listed[1], b);
  // One letter plus the two bytes photo_of appends; the thumb's bytes are not added in.
  EXPECT_EQ(b.bytes, 3);
  EXPECT_EQ(b.width, 2048);

  const Lot shown = must(store().get_lot(lot()));
  EXPECT_EQ(shown.photo_count, 3);
  EXPECT_EQ(shown.cover_photo_id, a.id);
  const auto page = must(store().list_lots({}));
  ASSERT_EQ(page.size(), 1u);
  EXPECT_EQ(page[0].photo_count, 3);
  EXPECT_EQ(page[0].cover_photo_id, a.id);
}

TEST_P(StoreContract, PhotosBytesComeBackExactlyPerSize) {
  PhotoLot lot(store());
  const Photo a = lot.add("a");
  const NewPhoto sent = photo_of("a");
  const auto display = must(store().photo_file(a.id, PhotoSize::Display));
  EXPECT_EQ(display.bytes, sent.display);
  EXPECT_EQ(display.source_hash, "hash-a");
  EXPECT_EQ(must(store().photo_file(a.id, PhotoSize::Thumb)).bytes, sent.thumb);
  // No photo has this id, as the test stored just one.
  must_fail(store().photo_file(a.id + 100, PhotoSize::Thumb), ErrorKind::NotFound);
}

// A file is recognised by its source hash within one lot. The second call brings a later time, yet
// it returns the first photo unchanged with created false.
TEST_P(StoreContract, PhotosTheSameFileTwiceIsThePhotoAlreadyThere) {
  PhotoLot lot(store());
  const Photo a = lot.add("a");
  const auto again = must(store().add_photo(lot(), photo_of("a"), kT0 + 5));
  EXPECT_FALSE(again.created);
  EXPECT_EQ(again.photo, a);
  EXPECT_EQ(must(store().list_photos(lot())).size(), 1u);
  EXPECT_EQ(must(store().find_photo(lot(), "hash-a")), std::optional<Photo>(a));
  // Finding nothing is a successful answer holding no photo, not a NotFound error.
  EXPECT_EQ(must(store().find_photo(lot(), "hash-b")), std::nullopt);

  // The same file on another lot is a photo of that lot.
  const RecordId other = must(store().create_lot(new_lot("Other", Platform::Hibid, 100), kT0, kDay)).id;
  EXPECT_TRUE(must(store().add_photo(other, photo_of("a"), kT0)).created);
}

// A file already on the lot is looked up before the limit is applied, so sending "p3" again
// succeeds on a full lot while a new name is refused.
TEST_P(StoreContract, PhotosTheLimitRefusesOneMoreAndKeepsTheRest) {
  PhotoLot lot(store());
  for (int i = 0; i < kMaxPhotos; ++i) lot.add("p" + std::to_string(i));
  const std::int64_t generation = must(store().generation());
  must_fail(store().add_photo(lot(), photo_of("one too many"), kT0), ErrorKind::Conflict);
  // A refused photo must not move the generation, since nothing that was read before has changed.
  EXPECT_EQ(must(store().generation()), generation);
  EXPECT_EQ(must(store().list_photos(lot())).size(), static_cast<std::size_t>(kMaxPhotos));
  // A file already there is still answered with its photo.
  EXPECT_FALSE(must(store().add_photo(lot(), photo_of("p3"), kT0)).created);
}

// The new order must be a full permutation of the lot's photos. For c, a, b the positions become
// 1, 2, 3 in that order, and c becomes the cover.
TEST_P(StoreContract, PhotosReorderTakesEveryPhotoOnceAndMovesTheCover) {
  PhotoLot lot(store());
  const Photo a = lot.add("a");
  const Photo b = lot.add("b");
  const Photo c = lot.add("c");
  const auto ordered = must(store().reorder_photos(lot(), {c.id, a.id, b.id}));
  EXPECT_EQ(ids_of(ordered), (std::vector<RecordId>{c.id, a.id, b.id}));
  EXPECT_EQ(positions_of(ordered), (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(ids_of(must(store().list_photos(lot()))), ids_of(ordered));
  EXPECT_EQ(must(store().get_lot(lot())).cover_photo_id, c.id);

  // The third list has the right length, so counting the ids is not enough to refuse it; the empty
  // one fails because the lot has three photos.
  const std::vector<std::vector<RecordId>> refused = {
      {c.id, a.id},               // one left out
      {c.id, a.id, b.id, b.id},   // one twice
      {c.id, a.id, b.id + 1000},  // not this lot's
      {},
  };
  for (const auto& order : refused) {
    const Error error = must_fail(store().reorder_photos(lot(), order), ErrorKind::InvalidArgument);
    ASSERT_EQ(error.fields.size(), 1u);
    EXPECT_EQ(error.fields[0].field, "order");
  }
  EXPECT_EQ(ids_of(must(store().list_photos(lot()))), ids_of(ordered));
  // The missing lot is reported ahead of the empty order, which alone would be InvalidArgument.
  must_fail(store().reorder_photos(lot() + 100, {}), ErrorKind::NotFound);
}

// The photos behind the deleted one move up: b goes from 2 to 1 and c from 3 to 2, so b becomes
// the cover.
TEST_P(StoreContract, PhotosDeletingAPhotoClosesTheGap) {
  PhotoLot lot(store());
  const Photo a = lot.add("a");
  const Photo b = lot.add("b");
  const Photo c = lot.add("c");
  must(store().delete_photo(a.id));
  const auto rest = must(store().list_photos(lot()));
  EXPECT_EQ(ids_of(rest), (std::vector<RecordId>{b.id, c.id}));
  EXPECT_EQ(positions_of(rest), (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(must(store().get_lot(lot())).cover_photo_id, b.id);
  must_fail(store().photo_file(a.id, PhotoSize::Display), ErrorKind::NotFound);
  must_fail(store().delete_photo(a.id), ErrorKind::NotFound);

  // The deleted file may come back, as a new photo at the end.
  const Photo again = lot.add("a");
  // The old id is not used again, so an id kept from before cannot come to mean another photo.
  EXPECT_NE(again.id, a.id);
  EXPECT_EQ(again.position, 3);
}

TEST_P(StoreContract, PhotosDeletingALotTakesItsPhotos) {
  PhotoLot lot(store());
  const Photo a = lot.add("a");
  // The helper keeps its id after this, so the calls below still name the deleted lot and no new
  // one is made.
  must(store().delete_lot(lot()));
  must_fail(store().photo_file(a.id, PhotoSize::Display), ErrorKind::NotFound);
  must_fail(store().list_photos(a.lot_id), ErrorKind::NotFound);
  must_fail(store().add_photo(a.lot_id, photo_of("b"), kT0), ErrorKind::NotFound);
}

TEST_P(StoreContract, PhotoChangesMoveTheGeneration) {
  PhotoLot lot(store());
  std::int64_t generation = must(store().generation());
  // Compares with the last reading and then stores the new one, so each call covers just the steps
  // since the call before it.
  const auto moved = [&] {
    const std::int64_t now = must(store().generation());
    const bool changed = now != generation;
    generation = now;
    return changed;
  };
  const Photo a = lot.add("a");
  EXPECT_TRUE(moved());
  const Photo b = lot.add("b");
  EXPECT_TRUE(moved());
  must(store().reorder_photos(lot(), {b.id, a.id}));
  EXPECT_TRUE(moved());
  must(store().delete_photo(b.id));
  EXPECT_TRUE(moved());
  // Reads must leave the generation alone, or every look at a photo would make cached answers
  // stale.
  must(store().list_photos(lot()));
  must(store().photo_file(a.id, PhotoSize::Thumb));
  EXPECT_FALSE(moved());
}

// No cover is an empty optional, not an id of 0. An empty list means the lot exists without
// photos; an unknown lot is NotFound.
TEST_P(StoreContract, PhotosALotWithoutPhotosShowsNone) {
  PhotoLot lot(store());
  const Lot shown = must(store().get_lot(lot()));
  EXPECT_EQ(shown.photo_count, 0);
  EXPECT_EQ(shown.cover_photo_id, std::nullopt);
  EXPECT_TRUE(must(store().list_photos(lot())).empty());
  must_fail(store().list_photos(lot() + 100), ErrorKind::NotFound);
}

}  // namespace
}  // namespace gavelry::testing
