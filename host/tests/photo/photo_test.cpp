/*
 * Feeds uploads built in memory to process() and decodes what comes back. In the suites for
 * accepted images, a case's function makes the encoded file, process_cleanly() runs it and checks
 * both JPEGs for format, size and leftover metadata, and the test then looks at pixels or
 * dimensions. Pictures with a red corner block show turning and cropping, while plain ones show
 * colour. The remaining tests cover refusals and their messages, calls from several threads at
 * once, and the content hash. Tests that go on to use the outputs stop first if process_cleanly()
 * has recorded a failure, because the images may then be empty.
 */
#include "photo/photo.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "test_images.hpp"

namespace gavelry::photo {
namespace {

using test::Bytes;
using test::Decoded;
using test::Image;
using test::Rgb;
using testing::HasSubstr;

const Rgb kRed = {255, 0, 0};
const Rgb kBlue = {0, 0, 255};
const Rgb kWhite = {255, 255, 255};

std::string name_of(const Rgb& c) {
  return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

// Each channel within `tolerance` of the expected one.
testing::AssertionResult near(const Rgb& actual, const Rgb& expected, int tolerance) {
  // Channels are judged one by one, and a difference equal to the tolerance still passes. The
  // first channel that is out decides, and the message shows both whole colours.
  for (int i = 0; i < 3; ++i) {
    if (std::abs(actual[i] - expected[i]) > tolerance) {
      return testing::AssertionFailure() << name_of(actual) << " is not within " << tolerance << " of "
                                         << name_of(expected);
    }
  }
  return testing::AssertionSuccess();
}

// Takes exactly the characters in the view, so no terminating NUL ends up in the upload.
Bytes bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// Works on its own copy, so the caller's bytes stay whole. The new length is rounded down: 1001
// bytes at 0.5 leave 500. The fraction must not exceed 1, or resize would append zeros instead of
// cutting.
Bytes cut(Bytes bytes, double kept) {
  bytes.resize(static_cast<std::size_t>(static_cast<double>(bytes.size()) * kept));
  return bytes;
}

// Blue, with a red block on the stored top-left quarter of each edge: where
// it ends up shows how the image was turned.
Image marked(int width, int height) {
  // At 320 x 160 the block measures 80 x 40.
  return test::painted(test::solid(width, height, {0, 0, 255}), 0, 0, width / 4, height / 4, {255, 0, 0});
}

enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

// For 320 x 160 the sampled columns are 40 and 279 and the rows 20 and 139, so the top-left sample
// falls in the middle of the 80 x 40 block.
Rgb at_corner(const Decoded& image, Corner corner) {
  // An eighth of each edge in: inside the quarter-edge block, clear of the
  // block's blurred border.
  const int left = image.width() / 8, right = image.width() - 1 - image.width() / 8;
  const int top = image.height() / 8, bottom = image.height() - 1 - image.height() / 8;
  switch (corner) {
    case Corner::TopLeft: return image.pixel(left, top);
    case Corner::TopRight: return image.pixel(right, top);
    case Corner::BottomLeft: return image.pixel(left, bottom);
    case Corner::BottomRight: return image.pixel(right, bottom);
  }
  // Not reached for the four enumerators; it gives the function a value on every path.
  return {};
}

// The red block in `red` and blue in the three other corners.
void expect_marked_at(const Decoded& image, Corner red) {
  // All four corners are checked, so a picture that was cropped to the block or mirrored the wrong
  // way fails as well. The tolerance is wide enough for lossy coding, yet red and blue lie 255
  // apart in two channels and cannot be confused.
  for (Corner corner : {Corner::TopLeft, Corner::TopRight, Corner::BottomLeft, Corner::BottomRight}) {
    EXPECT_TRUE(near(at_corner(image, corner), corner == red ? kRed : kBlue, 60))
        << "corner " << static_cast<int>(corner) << " of " << image.width() << " x " << image.height();
  }
}

// What every output must be: a baseline 8-bit sRGB JPEG with no metadata at
// all, of the size process() reported.
Decoded expect_clean_jpeg(const Bytes& jpeg, int width, int height) {
  // Segments that are not of the APP kind pass the first check, and of the APP ones only APP0, the
  // JFIF header, may stay. EXIF and XMP travel in APP1, colour profiles in APP2 and IPTC in APP13,
  // so each of them fails here.
  for (const std::string& marker : test::jpeg_markers(jpeg)) {
    EXPECT_TRUE(marker.rfind("APP", 0) != 0 || marker == "APP0") << "metadata segment " << marker;
    EXPECT_NE(marker, "COM") << "a comment segment";
  }
  Decoded decoded = test::decode(jpeg);
  // The loader's name shows that libvips recognised the bytes as JPEG from their content.
  EXPECT_EQ(decoded.loader, "jpegload_buffer");
  EXPECT_EQ(decoded.bands(), 3);
  EXPECT_EQ(decoded.image->Type, VIPS_INTERPRETATION_sRGB);
  EXPECT_EQ(decoded.width(), width);
  EXPECT_EQ(decoded.height(), height);
  // A second look, through the fields libvips finds when decoding. Names are lower-cased first so
  // that "GPS" and "Comment" are caught in any spelling, and the unsigned char parameter keeps
  // tolower defined for all bytes.
  for (const std::string& field : decoded.fields) {
    std::string lower = field;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(lower.rfind("exif", 0), std::string::npos) << field;
    EXPECT_EQ(lower.find("gps"), std::string::npos) << field;
    EXPECT_EQ(lower.find("comment"), std::string::npos) << field;
    // A leftover orientation would do harm beyond being metadata: the pixels are already upright,
    // and a viewer would turn them again.
    EXPECT_THAT(field, testing::Not(testing::AnyOf("xmp-data", "iptc-data", "icc-profile-data", "orientation")));
  }
  return decoded;
}

// Both decoded copies of one upload. A default-constructed pair stands for a refusal and holds no
// images.
struct Outputs {
  Decoded display, thumb;
};

Outputs process_cleanly(const Bytes& input) {
  auto result = process(input);
  if (!result) {
    // A non-fatal failure, since the fatal macros cannot be used in a function that returns a
    // value. The caller has to ask HasFailure() before touching the images.
    ADD_FAILURE() << "refused: " << result.error().message;
    return {};
  }
  // Each copy is held to the dimensions that process() reported for it.
  return {expect_clean_jpeg(result->display, result->width, result->height),
          expect_clean_jpeg(result->thumb, result->thumb_width, result->thumb_height)};
}

// ---- every accepted format ---------------------------------------------------

struct FormatCase {
  const char* name;
  // A plain function rather than ready bytes, so the image is encoded when its test runs and not
  // while the tests are being registered. The lambdas in the tables capture nothing, which lets
  // them convert to it.
  Bytes (*make)();  // 320 x 160, marked
};

class PhotoFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(PhotoFormat, BecomesTwoCleanJpegsOfTheSamePicture) {
  const Bytes input = GetParam().make();
  Outputs out = process_cleanly(input);
  if (HasFailure()) return;
  // Smaller than both edges: neither copy is enlarged.
  EXPECT_EQ(out.display.width(), 320);
  EXPECT_EQ(out.display.height(), 160);
  EXPECT_EQ(out.thumb.width(), 320);
  EXPECT_EQ(out.thumb.height(), 160);
  // The block in its place shows that the picture itself survived, not just its size.
  expect_marked_at(out.display, Corner::TopLeft);
  expect_marked_at(out.thumb, Corner::TopLeft);
}

// The case names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Accepted, PhotoFormat,
    testing::Values(FormatCase{"Jpeg", [] { return test::encode(marked(320, 160).get(), ".jpg[Q=95]"); }},
                    FormatCase{"ProgressiveJpeg",
                               [] { return test::encode(marked(320, 160).get(), ".jpg[Q=95,interlace]"); }},
                    FormatCase{"Png", [] { return test::encode(marked(320, 160).get(), ".png"); }},
                    FormatCase{"PalettePng", [] { return test::encode(marked(320, 160).get(), ".png[palette]"); }},
                    FormatCase{"Png16Bit",
                               [] { return test::encode(test::as_16_bit(marked(320, 160)).get(), ".png"); }},
                    FormatCase{"WebpLossy", [] { return test::encode(marked(320, 160).get(), ".webp[Q=95]"); }},
                    FormatCase{"WebpLossless", [] { return test::encode(marked(320, 160).get(), ".webp[lossless]"); }},
                    FormatCase{"Heic", [] { return test::encode(marked(320, 160).get(), ".heic[Q=95]"); }},
                    FormatCase{"HeicByImageMagick",
                               [] {
                                 // Goes through PNG to a second HEIC writer, so that the format is
                                 // not tested only with files libvips wrote itself.
                                 return test::convert(test::encode(marked(320, 160).get(), ".png"), ".png",
                                                      "-quality 95", ".heic");
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- EXIF orientation, and the EXIF and GPS it came with ---------------------

struct OrientationCase {
  // One EXIF orientation value and what the upright result must look like.
  const char* name;
  int orientation;
  Corner red;  // where the stored top-left corner belongs
  bool turned;  // the stored width becomes the height
};

class PhotoOrientation : public testing::TestWithParam<OrientationCase> {};

TEST_P(PhotoOrientation, TurnsUprightAndDropsExifAndGps) {
  // Stored at 160 x 80 with a 40 x 20 block at the top left. With orientation 6 the picture is
  // turned a quarter to the right, giving 80 x 160 with the block at the top right.
  Image stored = marked(160, 80);
  vips_image_set_int(stored.get(), VIPS_META_ORIENTATION, GetParam().orientation);
  // libvips writes fields with these names into the EXIF block when it saves. The ifd3 ones form
  // the GPS directory, where a position is three fractions: degrees, minutes and seconds.
  vips_image_set_string(stored.get(), "exif-ifd0-Make", "Phone");
  vips_image_set_string(stored.get(), "exif-ifd3-GPSLatitudeRef", "N");
  vips_image_set_string(stored.get(), "exif-ifd3-GPSLatitude", "51/1 30/1 12/1");
  vips_image_set_string(stored.get(), "exif-ifd3-GPSLongitudeRef", "W");
  vips_image_set_string(stored.get(), "exif-ifd3-GPSLongitude", "0/1 7/1 39/1");
  const Bytes input = test::encode(stored.get(), ".jpg[Q=95]");
  {
    // The upload really carries what must go.
    Decoded original = test::decode(input);
    // Without these checks the test would pass for nothing if the encoder had dropped the fields.
    // They are fatal because the rest means little without them.
    ASSERT_TRUE(original.has_field("exif-ifd3-GPSLatitude"));
    ASSERT_TRUE(original.has_field("exif-ifd3-GPSLongitude"));
    ASSERT_TRUE(original.has_field("exif-ifd0-Make"));
    int orientation = 0;
    ASSERT_EQ(vips_image_get_int(original.image.get(), VIPS_META_ORIENTATION, &orientation), 0);
    ASSERT_EQ(orientation, GetParam().orientation);
    ASSERT_THAT(test::jpeg_markers(input), testing::Contains("APP1"));
  }

  Outputs out = process_cleanly(input);
  if (HasFailure()) return;
  // Orientations 5 to 8 include a quarter turn, so the edges swap.
  const int width = GetParam().turned ? 80 : 160, height = GetParam().turned ? 160 : 80;
  EXPECT_EQ(out.display.width(), width);
  EXPECT_EQ(out.display.height(), height);
  expect_marked_at(out.display, GetParam().red);
  expect_marked_at(out.thumb, GetParam().red);
}

// Covers all eight EXIF values. Transposed leaves the block at the top left, as Upright does, so
// it is the swapped size that tells the two apart.
INSTANTIATE_TEST_SUITE_P(
    Exif, PhotoOrientation,
    testing::Values(OrientationCase{"Upright", 1, Corner::TopLeft, false},
                    OrientationCase{"Mirrored", 2, Corner::TopRight, false},
                    OrientationCase{"UpsideDown", 3, Corner::BottomRight, false},
                    OrientationCase{"UpsideDownMirrored", 4, Corner::BottomLeft, false},
                    OrientationCase{"Transposed", 5, Corner::TopLeft, true},
                    OrientationCase{"TurnedRight", 6, Corner::TopRight, true},
                    OrientationCase{"Transversed", 7, Corner::BottomRight, true},
                    OrientationCase{"TurnedLeft", 8, Corner::BottomLeft, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the other metadata an upload may carry ----------------------------------

Image with_gps(Image image) {
  // Only the latitude and its reference are set, which is enough for has_gps() to find. The image
  // is passed through by value, so the helpers can be nested.
  vips_image_set_string(image.get(), "exif-ifd3-GPSLatitudeRef", "N");
  vips_image_set_string(image.get(), "exif-ifd3-GPSLatitude", "51/1 30/1 12/1");
  return image;
}

Image with_blob(Image image, const char* field, const std::string& blob) {
  // libvips makes its own copy of the bytes, so a temporary string such as the result of
  // iptc_block() may go away afterwards.
  vips_image_set_blob_copy(image.get(), field, blob.data(), blob.size());
  return image;
}

// An XMP packet with a GPS latitude inside, so a position can leak this way even when the EXIF
// block is gone.
const std::string kXmp =
    "<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>"
    "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
    "<rdf:Description xmlns:exif='http://ns.adobe.com/exif/1.0/' exif:GPSLatitude='51,30.2N'/>"
    "</rdf:RDF></x:xmpmeta><?xpacket end='w'?>";

// A Photoshop resource block holding one IPTC record (2:120, the caption).
std::string iptc_block() {
  // The length argument keeps the NUL byte. After the marker byte come record 2, dataset 0x78 =
  // 120 and a two-byte length, 0x000B = 11, which must match the text "Walnut desk". Change the
  // text and this length has to follow.
  const std::string record = std::string("\x1C\x02\x78\x00\x0B", 5) + "Walnut desk";
  // The 14 bytes are the 13 characters of the header and its NUL. After "8BIM" come the resource
  // number for IPTC, 0x0404, and an empty name padded to two bytes.
  std::string block = std::string("Photoshop 3.0\0", 14) + "8BIM" + std::string("\x04\x04\x00\x00", 4);
  // A four-byte big-endian size whose upper three bytes are fixed at zero, so the record must stay
  // under 256 bytes. Here it is 5 + 11 = 16.
  block += std::string("\x00\x00\x00", 3) + static_cast<char>(record.size());
  block += record;
  // Resource data is padded to an even length, and the pad byte is not counted in the size. The
  // present 16 bytes need none.
  if (record.size() % 2 != 0) block.push_back('\0');
  return block;
}

// An upload with one kind of metadata, and a probe that finds it there.
struct MetadataCase {
  const char* name;
  Bytes (*make)();
  bool (*present)(const Bytes&);  // the item is really in the upload
};

class PhotoMetadata : public testing::TestWithParam<MetadataCase> {};

TEST_P(PhotoMetadata, LeavesNoneOfItInEitherCopy) {
  const Bytes input = GetParam().make();
  // If the item never made it into the upload, its absence from the output would prove nothing.
  ASSERT_TRUE(GetParam().present(input)) << "the upload lacks what the case is about";
  // The checks inside process_cleanly() are the test, so its result is not needed.
  process_cleanly(input);
}

// A named function, since both the WebP and the HEIC case use it.
bool has_gps(const Bytes& bytes) { return test::decode(bytes).has_field("exif-ifd3-GPSLatitude"); }

INSTANTIATE_TEST_SUITE_P(
    Items, PhotoMetadata,
    testing::Values(
        MetadataCase{"JpegXmp", [] { return test::encode(with_blob(marked(64, 64), "xmp-data", kXmp).get(), ".jpg"); },
                     [](const Bytes& b) { return test::decode(b).has_field("xmp-data"); }},
        MetadataCase{"JpegIptc",
                     [] { return test::encode(with_blob(marked(64, 64), "iptc-data", iptc_block()).get(), ".jpg"); },
                     [](const Bytes& b) { return test::decode(b).has_field("iptc-data"); }},
        MetadataCase{"JpegComment",
                     [] {
                       // ImageMagick turns the comment into a COM segment, so the probe below
                       // searches the JPEG's markers, not the decoded fields.
                       return test::convert(test::encode(marked(64, 64).get(), ".png"), ".png",
                                            "-set comment 'Taken at 51.5N 0.1W'", ".jpg");
                     },
                     [](const Bytes& b) {
                       auto markers = test::jpeg_markers(b);
                       return std::find(markers.begin(), markers.end(), "COM") != markers.end();
                     }},
        MetadataCase{"WebpExifAndXmp",
                     [] { return test::encode(with_blob(with_gps(marked(64, 64)), "xmp-data", kXmp).get(), ".webp"); },
                     has_gps},
        MetadataCase{"HeicExif", [] { return test::encode(with_gps(marked(64, 64)).get(), ".heic"); }, has_gps},
        MetadataCase{"PngText",
                     [] {
                       Image image = marked(64, 64);
                       // libvips uses names of this form for PNG text chunks. A surviving one
                       // would be caught by the search for "comment" in expect_clean_jpeg().
                       vips_image_set_string(image.get(), "png-comment-0-Comment", "Taken at 51.5N 0.1W");
                       return test::encode(image.get(), ".png");
                     },
                     [](const Bytes& b) { return test::decode(b).has_field("png-comment-0-Comment"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- colour -----------------------------------------------------------------

struct ColourCase {
  // The colour serves twice, as the input to the maker and as the expected result. The tolerance
  // depends on how much the route through the other colour space loses.
  const char* name;
  Bytes (*make)(const Rgb& colour);
  Rgb colour;
  int tolerance;
};

Image solid_rgb(const Rgb& c) { return test::solid(64, 64, {double(c[0]), double(c[1]), double(c[2])}); }

// The sRGB image in another colour space, that space's profile attached.
Image icc_transformed(Image image, const char* profile) {
  VipsImage* out = nullptr;
  // The input profile is named because the image, freshly made, carries none. The output profile
  // is attached to the result, so the encoded file says how its numbers are to be read. A failed
  // transform gives a null image.
  if (vips_icc_transform(image.get(), &out, profile, "input_profile", "srgb", nullptr) != 0) return nullptr;
  return Image(out);
}

class PhotoColour : public testing::TestWithParam<ColourCase> {};

TEST_P(PhotoColour, ComesOutAsTheSameSrgbColour) {
  const Bytes input = GetParam().make(GetParam().colour);
  Outputs out = process_cleanly(input);
  if (HasFailure()) return;
  // The centre of a 64 x 64 picture, which is too small to be reduced in either copy. Since the
  // picture is one flat colour, scaling or block borders could not disturb the sample anyway.
  EXPECT_TRUE(near(out.display.pixel(32, 32), GetParam().colour, GetParam().tolerance)) << "display";
  EXPECT_TRUE(near(out.thumb.pixel(32, 32), GetParam().colour, GetParam().tolerance)) << "thumbnail";
}

INSTANTIATE_TEST_SUITE_P(
    Sources, PhotoColour,
    testing::Values(
        // Stored as Display P3 with its profile: read as if sRGB, the red
        // would be off by far more than the tolerance.
        ColourCase{"DisplayP3Profile",
                   [](const Rgb& c) {
                     Bytes jpeg = test::encode(icc_transformed(solid_rgb(c), "p3").get(), ".jpg[Q=98]");
                     Decoded raw = test::decode(jpeg);
                     // Both conditions are needed for the case to mean something: the profile is
                     // in the file, and the raw numbers differ from the wanted colour by more than
                     // 16 in some channel. That is twice the tolerance allowed afterwards, so
                     // ignoring the profile cannot pass.
                     EXPECT_TRUE(raw.has_field("icc-profile-data"));
                     EXPECT_FALSE(near(raw.pixel(32, 32), c, 16)) << "the P3 values look like sRGB already";
                     return jpeg;
                   },
                   Rgb{230, 20, 20}, 8},
        ColourCase{"CmykWithProfile",
                   [](const Rgb& c) {
                     Bytes jpeg = test::encode(icc_transformed(solid_rgb(c), "cmyk").get(), ".jpg[Q=98]");
                     // Four bands show that the file really stores CMYK, while the output must
                     // come back with three.
                     EXPECT_EQ(test::decode(jpeg).bands(), 4);
                     return jpeg;
                   },
                   Rgb{200, 120, 60}, 12},
        ColourCase{"CmykWithoutProfile",
                   [](const Rgb& c) {
                     Bytes jpeg = test::convert(test::encode(solid_rgb(c).get(), ".png"), ".png",
                                                "-colorspace CMYK -quality 98", ".jpg");
                     Decoded raw = test::decode(jpeg);
                     EXPECT_EQ(raw.bands(), 4);
                     // Confirms that the conversion attached no profile, which would otherwise
                     // turn this into the previous case.
                     EXPECT_FALSE(raw.has_field("icc-profile-data"));
                     return jpeg;
                   },
                   // ImageMagick's CMYK is naive arithmetic, read back through a
                   // press profile: the hue survives, not the exact value.
                   Rgb{200, 120, 60}, 40},
        ColourCase{"Grey",
                   [](const Rgb& c) {
                     // One value makes a single-band image, and only the first channel of the
                     // colour is used, so the expected colour must have three equal channels. The
                     // output still has to be three-band sRGB.
                     Bytes jpeg = test::encode(test::solid(64, 64, {double(c[0])}).get(), ".jpg[Q=98]");
                     EXPECT_EQ(test::decode(jpeg).bands(), 1);
                     return jpeg;
                   },
                   Rgb{128, 128, 128}, 3},
        ColourCase{"Png16Bit",
                   [](const Rgb& c) { return test::encode(test::as_16_bit(solid_rgb(c)).get(), ".png"); },
                   Rgb{200, 120, 60}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- transparency -------------------------------------------------------------

struct TransparencyCase {
  // A picture in three stripes and the colours the first two must have once they lie on white. The
  // third must simply be white, so it needs no field.
  const char* name;
  Bytes (*make)();  // 300 x 100: opaque, half transparent, transparent (black beneath)
  Rgb opaque;       // the left third
  Rgb half;         // the middle third, on white
};

// Thirds of 300 x 100: `colour` opaque, `colour` at half opacity, nothing.
Image thirds(std::vector<double> colour) {
  // One value more than the colour has, for the alpha band: {60} gives {0, 0}. The clear stripe is
  // black underneath, so code that merely dropped the alpha would show black where white is
  // expected.
  std::vector<double> clear(colour.size() + 1, 0.0);
  std::vector<double> opaque = colour, half = colour;
  opaque.push_back(255);
  // An alpha of 128 out of 255 leaves 127/255 of the white showing. Blue becomes (127, 127, 255),
  // and grey 60 becomes 60 x 128/255 + 127, about 157.
  half.push_back(128);
  Image image = test::painted(test::solid(300, 100, clear), 0, 0, 100, 100, opaque);
  image = test::painted(std::move(image), 100, 0, 100, 100, half);
  VipsImage* out = nullptr;
  // States how the bands are to be read. With one colour band declared as grey, or three as sRGB,
  // libvips takes the extra band as alpha.
  vips_copy(image.get(), &out, "interpretation",
            colour.size() == 1 ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_sRGB, nullptr);
  return Image(out);
}

class PhotoTransparency : public testing::TestWithParam<TransparencyCase> {};

TEST_P(PhotoTransparency, IsLaidOnWhite) {
  const Bytes input = GetParam().make();
  // An upload without alpha would make the test pointless, so this is fatal.
  ASSERT_TRUE(vips_image_hasalpha(test::decode(input).image.get()));
  Outputs out = process_cleanly(input);
  if (HasFailure()) return;
  for (const Decoded* copy : {&out.display, &out.thumb}) {
    // On a width of 300 the samples sit at columns 50, 150 and 250, the centre of each stripe, as
    // far as possible from the blurred borders between them.
    const int y = copy->height() / 2;
    EXPECT_TRUE(near(copy->pixel(copy->width() / 6, y), GetParam().opaque, 6)) << "opaque";
    EXPECT_TRUE(near(copy->pixel(copy->width() / 2, y), GetParam().half, 8)) << "half transparent";
    EXPECT_TRUE(near(copy->pixel(copy->width() * 5 / 6, y), kWhite, 4)) << "transparent";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Alpha, PhotoTransparency,
    testing::Values(
        TransparencyCase{"PngRgba", [] { return test::encode(thirds({0, 0, 255}).get(), ".png"); }, kBlue,
                         Rgb{127, 127, 255}},
        TransparencyCase{"Png16BitRgba", [] { return test::encode(test::as_16_bit(thirds({0, 0, 255})).get(), ".png"); },
                         kBlue, Rgb{127, 127, 255}},
        TransparencyCase{"PngGreyAlpha", [] { return test::encode(thirds({60}).get(), ".png"); }, Rgb{60, 60, 60},
                         Rgb{157, 157, 157}},
        TransparencyCase{"WebpRgba", [] { return test::encode(thirds({0, 0, 255}).get(), ".webp[lossless]"); }, kBlue,
                         Rgb{127, 127, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- sizes --------------------------------------------------------------------

struct SizeCase {
  // The dimensions of an upload and the libvips suffix that picks its format and quality.
  const char* name;
  int width, height;
  const char* suffix;
};

// The rule itself: the long edge at most `edge`, never enlarged, the short
// edge in proportion.
std::pair<int, int> fitted(int width, int height, int edge) {
  // With an edge of 1500, 3000 x 2000 becomes 1500 x 1000. The long edge is set to the limit
  // itself rather than calculated, so rounding cannot push it over. A square meets both conditions
  // and gets the limit twice.
  const int longest = std::max(width, height);
  if (longest <= edge) return {width, height};
  const double scale = double(edge) / longest;
  return {width >= height ? edge : int(std::lround(width * scale)),
          height >= width ? edge : int(std::lround(height * scale))};
}

class PhotoSize : public testing::TestWithParam<SizeCase> {};

TEST_P(PhotoSize, FitsTheLongEdgeWithoutEnlargingAndKeepsTheAspect) {
  const auto& c = GetParam();
  Outputs out = process_cleanly(test::encode(marked(c.width, c.height).get(), c.suffix));
  if (HasFailure()) return;
  // Shrunk whole, not cropped.
  expect_marked_at(out.display, Corner::TopLeft);
  expect_marked_at(out.thumb, Corner::TopLeft);
  const auto [width, height] = fitted(c.width, c.height, kDisplayEdge);
  // One pixel of slack allows for the scaler rounding the short edge differently from fitted().
  // The limit on the long edge, checked next, has no slack.
  EXPECT_NEAR(out.display.width(), width, 1);
  EXPECT_NEAR(out.display.height(), height, 1);
  EXPECT_LE(std::max(out.display.width(), out.display.height()), kDisplayEdge);
  // The thumbnail is made from the display copy.
  const auto [thumb_width, thumb_height] = fitted(out.display.width(), out.display.height(), kThumbEdge);
  // The expectation starts from the display copy's actual size, because rounding twice can end a
  // pixel away from rounding once.
  EXPECT_NEAR(out.thumb.width(), thumb_width, 1);
  EXPECT_NEAR(out.thumb.height(), thumb_height, 1);
  EXPECT_LE(std::max(out.thumb.width(), out.thumb.height()), kThumbEdge);
  // The thumbnail is also compared with the upload itself, so that errors from the two steps
  // cannot add up unnoticed. Its width times the original ratio must give its height to within a
  // pixel.
  EXPECT_NEAR(double(out.thumb.width()) * c.height / c.width, out.thumb.height(), 1.0) << "aspect";
}

INSTANTIATE_TEST_SUITE_P(
    Edges, PhotoSize,
    testing::Values(SizeCase{"Landscape3000x2000", 3000, 2000, ".jpg[Q=90]"},
                    SizeCase{"Portrait1800x2700", 1800, 2700, ".png"},
                    SizeCase{"AtTheEdge2048x1365", 2048, 1365, ".jpg[Q=90]"},
                    SizeCase{"JustOver2049x1000", 2049, 1000, ".webp[Q=90]"},
                    SizeCase{"Medium1000x700", 1000, 700, ".webp[Q=90]"},
                    SizeCase{"Small300x200", 300, 200, ".jpg[Q=90]"},
                    SizeCase{"Panorama4100x300", 4100, 300, ".jpg[Q=90]"},
                    SizeCase{"Heic2600x1200", 2600, 1200, ".heic"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- refusals -------------------------------------------------------------------

struct RefusalCase {
  // A file that must be turned down, with the kind of error and a piece of the text. The kind is
  // Unsupported for formats that are not accepted, and InvalidArgument for accepted ones that are
  // damaged or too large.
  const char* name;
  Bytes (*make)();
  ErrorKind kind;
  const char* message;  // a part of it
};

class PhotoRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(PhotoRefusal, SaysWhatIsWrongWithTheFile) {
  auto result = process(GetParam().make());
  // Fatal, because the result holds an error to read only if the call was refused.
  ASSERT_FALSE(result) << "accepted";
  // Compared as text so that a mismatch prints the names of the kinds.
  EXPECT_EQ(to_string(result.error().kind), to_string(GetParam().kind));
  EXPECT_THAT(result.error().message, HasSubstr(GetParam().message));
}

constexpr const char* kNotAnImage = "The file is not a JPEG, PNG, WebP or HEIC image.";
constexpr const char* kDamaged = "The image is damaged or incomplete.";

// A detailed 600 x 400 picture for the cases that cut a file or alter its header.
Bytes detailed_as(const char* suffix) { return test::encode(test::detailed(600, 400).get(), suffix); }

// In the size cases, 10000 x 10001 is 100.01 megapixels but is reported as 100.1. The figure is
// therefore rounded up: rounding to the nearest tenth would read 100.0 and make the refusal look
// wrong.
INSTANTIATE_TEST_SUITE_P(
    Uploads, PhotoRefusal,
    testing::Values(
        RefusalCase{"Empty", [] { return Bytes{}; }, ErrorKind::Unsupported, kNotAnImage},
        RefusalCase{"Text", [] { return bytes_of("Lot 42: a walnut desk, 120 x 60 cm.\n"); }, ErrorKind::Unsupported,
                    kNotAnImage},
        RefusalCase{"Gif", [] { return test::encode(marked(64, 64).get(), ".gif"); }, ErrorKind::Unsupported,
                    kNotAnImage},
        RefusalCase{"Tiff", [] { return test::encode(marked(64, 64).get(), ".tif"); }, ErrorKind::Unsupported,
                    kNotAnImage},
        RefusalCase{"Bmp", [] { return test::convert(detailed_as(".png"), ".png", "", ".bmp"); },
                    ErrorKind::Unsupported, kNotAnImage},
        RefusalCase{"Svg",
                    [] {
                      // libvips can be built with loaders for SVG and PDF, and it also opens GIF
                      // and TIFF. These cases show that being readable by the library is not
                      // enough to be accepted.
                      return bytes_of("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
                                      "<rect width=\"64\" height=\"64\" fill=\"red\"/></svg>");
                    },
                    ErrorKind::Unsupported, kNotAnImage},
        RefusalCase{"Pdf",
                    [] {
                      return bytes_of("%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                                      "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                                      "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 64 64]>>endobj\n"
                                      "trailer<</Root 1 0 R>>\n%%EOF\n");
                    },
                    ErrorKind::Unsupported, kNotAnImage},
        RefusalCase{"OverTheUploadLimit",
                    [] {
                      Bytes bytes = detailed_as(".jpg");
                      // Zeros are appended to a real JPEG until it is a single byte over the
                      // limit. The start of the file stays valid, so the length is the reason for
                      // the refusal.
                      bytes.resize(kMaxUploadBytes + 1);
                      return bytes;
                    },
                    ErrorKind::InvalidArgument, "40 MiB"},
        RefusalCase{"JpegSignatureOnly", [] { return Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'}; },
                    ErrorKind::InvalidArgument, kDamaged},
        RefusalCase{"JpegCutInHalf", [] { return cut(detailed_as(".jpg[Q=90]"), 0.5); }, ErrorKind::InvalidArgument,
                    kDamaged},
        RefusalCase{"JpegCutNearTheEnd", [] { return cut(detailed_as(".jpg[Q=90]"), 0.9); },
                    ErrorKind::InvalidArgument, kDamaged},
        RefusalCase{"ProgressiveJpegCutInHalf", [] { return cut(detailed_as(".jpg[Q=90,interlace]"), 0.5); },
                    ErrorKind::InvalidArgument, kDamaged},
        RefusalCase{"PngCutInHalf", [] { return cut(detailed_as(".png"), 0.5); }, ErrorKind::InvalidArgument, kDamaged},
        RefusalCase{"WebpCutInHalf", [] { return cut(detailed_as(".webp[Q=90]"), 0.5); }, ErrorKind::InvalidArgument,
                    kDamaged},
        RefusalCase{"HeicCutInHalf", [] { return cut(detailed_as(".heic"), 0.5); }, ErrorKind::InvalidArgument,
                    kDamaged},
        // A real PNG of 900 megapixels in about 100 kB.
        RefusalCase{"PngBomb30000x30000", [] { return test::png_bomb(30000, 30000); }, ErrorKind::InvalidArgument,
                    "30000 x 30000 pixels"},
        RefusalCase{"JpegDeclaring30000x30000", [] { return test::with_jpeg_size(detailed_as(".jpg"), 30000, 30000); },
                    ErrorKind::InvalidArgument, "30000 x 30000 pixels"},
        RefusalCase{"PngJustOverTheLimit", [] { return test::with_png_size(detailed_as(".png"), 10000, 10001); },
                    ErrorKind::InvalidArgument, "10000 x 10001 pixels (100.1 megapixels)"},
        // Exactly 100 megapixels passes the size check, and then is found
        // to hold only 600 x 400 pixels' worth of data.
        RefusalCase{"PngAtTheLimitButShort", [] { return test::with_png_size(detailed_as(".png"), 10000, 10000); },
                    ErrorKind::InvalidArgument, kDamaged}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- many threads at once ---------------------------------------------------------

TEST(PhotoThreads, ConcurrentCallsGiveWhatOneCallAtATimeGives) {
  // Different formats and sizes, including one large enough to take noticeably longer, and two
  // inputs that must be refused. The error path therefore runs alongside the successful one.
  const std::vector<Bytes> inputs = {
      detailed_as(".jpg[Q=90]"),
      test::encode(test::detailed(2500, 1600).get(), ".jpg[Q=90]"),
      detailed_as(".png"),
      detailed_as(".webp[Q=90]"),
      detailed_as(".heic"),
      test::encode(thirds({0, 0, 255}).get(), ".png"),
      cut(detailed_as(".jpg[Q=90]"), 0.5),
      bytes_of("not an image"),
  };
  // All that a call yields, in a form that can be compared. The images are compared byte for byte,
  // so the encoder has to give the same output each time.
  struct Outcome {
    bool ok = false;
    Bytes display, thumb;
    std::string error;
    bool operator==(const Outcome&) const = default;
  };
  auto run = [](const Bytes& input) {
    auto result = process(input);
    return result ? Outcome{true, result->display, result->thumb, {}} : Outcome{false, {}, {}, result.error().message};
  };
  // The reference results are made one after another, before any thread starts. After that they
  // are only read, so the threads need no lock.
  std::vector<Outcome> expected;
  for (const Bytes& input : inputs) expected.push_back(run(input));
  // Six succeed and two are refused. Without this check, a process() that refused everything would
  // agree with itself and pass.
  ASSERT_EQ(std::count_if(expected.begin(), expected.end(), [](const Outcome& o) { return o.ok; }), 6);

  constexpr int kThreads = 4, kRounds = 3;
  // Each thread writes only to its own list and the outer vector never changes size, so no lock is
  // needed. The assertions wait until the threads are done.
  std::vector<std::vector<std::size_t>> mismatched(kThreads);  // input indexes, per thread
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value because the loop goes on changing it. The rest is
    // captured by reference and outlives the threads, which are joined below.
    threads.emplace_back([&, t] {
      // Each thread its own order, so that different formats overlap.
      for (int round = 0; round < kRounds; ++round) {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
          // The factor 2t + 1 is odd and so shares no divisor with 8, which means that each round
          // visits every input once. Thread 1 starts with 1, 4, 7, 2, 5, 0, 3, 6. With another
          // number of inputs this may no longer hold: with 9, a factor of 3 would repeat some and
          // skip others.
          const std::size_t at = (i * (2 * t + 1) + t + round) % inputs.size();  // 8 inputs: a permutation
          if (!(run(inputs[at]) == expected[at])) mismatched[t].push_back(at);
        }
      }
    });
  }
  // The lists may be read only after every thread has finished.
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_THAT(mismatched[t], testing::IsEmpty()) << "thread " << t;
}

// ---- content hash ---------------------------------------------------------------------

struct HashCase {
  // The input is a string object because one of the cases is a million characters long.
  const char* name;
  std::string input;
  const char* sha256;  // the published test vector
};

class ContentHash : public testing::TestWithParam<HashCase> {};

TEST_P(ContentHash, IsTheSha256InLowerCaseHex) {
  EXPECT_EQ(content_hash(bytes_of(GetParam().input)), GetParam().sha256);
}

// The cases exercise the block handling of SHA-256, which works on 64 bytes at a time. The 56
// characters of TwoBlocks would fit in one block, but the padding byte and the 8-byte length bring
// them to 65, so a second is needed. A million bytes fill exactly 15,625 blocks, and the padding
// then gets one of its own.
INSTANTIATE_TEST_SUITE_P(
    Vectors, ContentHash,
    testing::Values(
        HashCase{"Empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        HashCase{"Abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        HashCase{"TwoBlocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                 "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        HashCase{"MillionA", std::string(1'000'000, 'a'),
                 "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gavelry::photo
