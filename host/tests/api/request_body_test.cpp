// The one reader of request bodies: each kind's size and type refusals with
// their details, the limit itself taken, and a reader's verdict as 400, 422
// or the failure it is.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "api/body_limits.hpp"
#include "api/problem.hpp"
#include "api/request_body.hpp"
#include "api/request_bodies.hpp"

namespace gavelry::api {
namespace {

using nlohmann::json;

// The body is all spaces, so it suits checks of size and type but holds no JSON to parse. An empty
// content_type leaves the header out altogether, which is how a row asks for a request without a
// type.
serve::Request with_body(std::size_t bytes, std::string content_type) {
  serve::Request request;
  request.method = "POST";
  request.url = "/api/x";
  if (!content_type.empty()) request.headers.push_back({"Content-Type", std::move(content_type)});
  request.body.assign(bytes, ' ');
  return request;
}

// The literal 0 picks the overload above, since an integer conversion ranks before the conversion
// to string_view. That overload sets up the method, URL and header; the empty body is then
// replaced by the text.
serve::Request with_body(std::string_view text, std::string content_type = "application/json") {
  serve::Request request = with_body(0, std::move(content_type));
  request.body.assign(text.begin(), text.end());
  return request;
}

// The type check is an EXPECT, so the body is still parsed after a mismatch. A body that is not
// JSON makes json::parse throw, which gtest reports as a failure of the test.
json problem_of(const serve::Response& response) {
  EXPECT_EQ(*response.header("Content-Type"), "application/problem+json");
  return json::parse(response.body.begin(), response.body.end());
}

// Size is judged before type: the JSON body of 1048577 bytes sent as text/plain gets 413, not 415.
// Limits are inclusive, so 1048576 bytes are admitted and one more is refused. Types match without
// regard to case, surrounding spaces or parameters, but "text/csvx" does not pass as "text/csv".
TEST(RequestBody, EachKindRefusesItsOwnWay) {
  const struct {
    const char* name;
    const BodyKind& kind;
    std::size_t bytes;
    std::string content_type;
    int status;  // 0: admitted
    std::string detail;
  } cases[] = {
      {"json at the limit", kJsonBody, kMaxJsonBody, "application/json", 0, ""},
      {"json over it", kJsonBody, kMaxJsonBody + 1, "application/json", 413, "The body is larger than 1048576 bytes."},
      {"json over it and of a wrong type", kJsonBody, kMaxJsonBody + 1, "text/plain", 413,
       "The body is larger than 1048576 bytes."},
      {"json as text", kJsonBody, 2, "text/plain", 415, "The body must be sent as application/json."},
      {"json without a type", kJsonBody, 2, "", 415, "The body must be sent as application/json."},
      {"json with parameters", kJsonBody, 2, " Application/JSON ; charset=utf-8", 0, ""},
      {"lots file at the limit", kLotsFileBody, kMaxCsvBody, "text/csv", 0, ""},
      {"lots file over it", kLotsFileBody, kMaxCsvBody + 1, "text/csv", 413, "The file is larger than 33554432 bytes."},
      {"lots file as json", kLotsFileBody, 2, "application/json", 415, "The file must be sent as text/csv."},
      {"report over the limit", kReportFileBody, kMaxCsvBody + 1, "text/csv", 413,
       "The file is larger than 33554432 bytes."},
      {"report as a near miss", kReportFileBody, 2, "text/csvx", 415, "The report must be sent as text/csv."},
      {"report with a charset", kReportFileBody, 2, "TEXT/CSV; charset=utf-8", 0, ""},
      {"photo at the limit", kPhotoBody, kMaxPhotoBody, "image/jpeg", 0, ""},
      {"photo over it", kPhotoBody, kMaxPhotoBody + 1, "image/jpeg", 413, "The photo is larger than 40 MiB."},
      {"photo as text", kPhotoBody, 2, "text/plain", 415, "The body must be an image: JPEG, PNG, WebP or HEIC."},
      {"photo of no type", kPhotoBody, 2, "", 0, ""},
      {"photo of any bytes", kPhotoBody, 2, "application/octet-stream", 0, ""},
      {"photo of a type the bytes will check", kPhotoBody, 2, "IMAGE/HEIC", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const serve::Request request = with_body(c.bytes, c.content_type);
    const auto body = RequestBody::admit(request, c.kind);
    // An admitted body gives the same bytes in two forms, so both must have the length that was
    // sent. The detail column is not read for these rows.
    if (c.status == 0) {
      ASSERT_TRUE(body);
      EXPECT_EQ(body->bytes().size(), c.bytes);
      EXPECT_EQ(body->text().size(), c.bytes);
      continue;
    }
    ASSERT_FALSE(body);
    EXPECT_EQ(body.error().status, c.status);
    const json problem = problem_of(body.error());
    EXPECT_EQ(problem["detail"], c.detail);
    // A refusal for size or type blames no field, yet the member is there as an empty array.
    EXPECT_EQ(problem["errors"], json::array());
  }
}

// A reader of the whole text that fails as told.
Result<std::string> text_reader(std::string_view text) {
  // The kind of error and its field list together decide the status: InvalidArgument without
  // fields becomes 400, the same kind with fields 422, and Internal 500.
  if (text == "unreadable") return fail(ErrorKind::InvalidArgument, "The body is not a list.");
  if (text == "faulty") {
    return fail(ErrorKind::InvalidArgument, "The list has invalid fields.", {{"order", "is empty"}});
  }
  // These words must not reach the client: the row for this text expects the general detail of a
  // 500 instead.
  if (text == "broken") return fail(ErrorKind::Internal, "the reader lost its place");
  return std::string(text);
}

TEST(RequestBody, TheReadersVerdictIs400Or422OrTheFailureItIs) {
  const struct {
    const char* name;
    std::string body;
    bool of_a_lot;  // read_new_lot, else text_reader
    int status;     // 0: read
    std::string detail;
    // Rows that are read hold a null here; they continue before it would be compared.
    json errors;
  } cases[] = {
      {"text read", "[1,2]", false, 0, "", nullptr},
      {"text unreadable", "unreadable", false, 400, "The body is not a list.", json::array()},
      {"text with a field at fault", "faulty", false, 422, "The list has invalid fields.",
       json::parse(R"([{"field":"order","message":"is empty"}])")},
      {"text whose reader fails", "broken", false, 500, "The server could not complete the request.", json::array()},
      {"lot read", R"({"title":"Lamp","platform":"HIBID","startingPrice":5})", true, 0, "", nullptr},
      {"lot not JSON", "{", true, 400, "", json::array()},  // the parser's own words follow the detail
      {"lot not an object", "[]", true, 400, "The body must be a JSON object.", json::array()},
      {"lot with a number too large", R"({"startingPrice":1e400})", true, 422,
       "The body holds a number too large to read.",
       json::parse(R"([{"field":"startingPrice","message":"is a number out of range"}])")},
      {"lot with fields at fault", R"({"title":"","platform":"HIBID","startingPrice":5})", true, 422,
       "The lot has invalid fields.", json::parse(R"([{"field":"title","message":"must not be blank"}])")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const serve::Request request = with_body(c.body);
    if (c.of_a_lot) {
      // The lambda supplies the time zone so that the reader takes the body alone. Its JsonObject
      // parameter makes read_json_body parse first, whereas text_reader takes a string_view and is
      // handed the raw text, even "unreadable", which is no JSON.
      const auto new_lot = [](const JsonObject& body) { return read_new_lot(body, domain::system_local_time()); };
      const auto lot = read_json_body(request, new_lot);
      if (c.status == 0) {
        ASSERT_TRUE(lot);
        EXPECT_EQ(lot->title, "Lamp");
        // The price is held in hundredths: 5 in the body is read as 500.
        EXPECT_EQ(lot->starting_price, 500);
        continue;
      }
      ASSERT_FALSE(lot);
      EXPECT_EQ(lot.error().status, c.status);
      const json problem = problem_of(lot.error());
      // An empty detail marks the row for "{", where only the fixed opening is compared, because
      // the rest is the JSON library's wording.
      if (c.detail.empty()) {
        EXPECT_TRUE(problem["detail"].get<std::string>().starts_with("The body is not valid JSON: ")) << problem;
      } else {
        EXPECT_EQ(problem["detail"], c.detail);
      }
      // Unlike a refusal for type or size, a 422 names each field at fault, while a 400 leaves the
      // array empty.
      EXPECT_EQ(problem["errors"], c.errors);
      continue;
    }
    const auto text = read_json_body(request, text_reader);
    if (c.status == 0) {
      ASSERT_TRUE(text);
      EXPECT_EQ(*text, c.body);
      continue;
    }
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error().status, c.status);
    const json problem = problem_of(text.error());
    EXPECT_EQ(problem["detail"], c.detail);
    EXPECT_EQ(problem["errors"], c.errors);
  }
}

// The reader counts its calls through a captured reference, which shows whether the type and size
// checks come before it.
TEST(RequestBody, ABodyRefusedBeforeReadingIsNeverRead) {
  int reads = 0;
  const auto reader = [&](std::string_view) -> Result<int> {
    ++reads;
    return 1;
  };
  EXPECT_EQ(read_json_body(with_body("{}", "text/plain"), reader).error().status, 415);
  EXPECT_EQ(read_json_body(with_body(kMaxJsonBody + 1, "application/json"), reader).error().status, 413);
  EXPECT_EQ(reads, 0);
  // An admitted body must move the counter to 1; without this step the zero above could also come
  // from a reader that is not wired up at all.
  EXPECT_EQ(read_json_body(with_body("{}"), reader), 1);
  EXPECT_EQ(reads, 1);
}

}  // namespace
}  // namespace gavelry::api
