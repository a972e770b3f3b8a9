// Store mode's composition: which requests go to the API, how served
// documents are marked, who gavelry-server lets reach the store, the desktop's
// command line, and the window's answers taken off the calling thread.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "app/api_admission.hpp"
#include "app/desktop_args.hpp"
#include "app/store_routing.hpp"
#include "app/worker_pool.hpp"

namespace gavelry::app {
namespace {

// One address and whether it belongs to the API. The name becomes part of the test's name, so it
// has to be unique and may hold only letters and digits.
struct RoutingCase {
  const char* name;
  const char* url;
  bool api;
};

class ApiRouting : public testing::TestWithParam<RoutingCase> {};

TEST_P(ApiRouting, SendsOnlyApiPathsToTheApi) {
  EXPECT_EQ(is_api_request(GetParam().url), GetParam().api) << GetParam().url;
}

// The path has to be /api itself or continue with a slash or a query. That leaves out /apis, which
// merely starts the same, as well as "api" deeper in the path or inside a query. The scheme and
// host differ between the cases without changing the answer.
INSTANTIATE_TEST_SUITE_P(
    Urls, ApiRouting,
    testing::Values(RoutingCase{"Bare", "gavelry://localhost/api", true},
                    RoutingCase{"Lots", "gavelry://localhost/api/lots?status=LIVE", true},
                    RoutingCase{"Http", "http://127.0.0.1:3018/api/stats", true},
                    RoutingCase{"QueryOnly", "http://127.0.0.1:3018/api?x=1", true},
                    RoutingCase{"Document", "gavelry://localhost/", false},
                    RoutingCase{"Route", "gavelry://localhost/lots", false},
                    RoutingCase{"Prefix", "gavelry://localhost/apis", false},
                    RoutingCase{"Nested", "gavelry://localhost/assets/api/x.js", false},
                    RoutingCase{"InQuery", "gavelry://localhost/lots?next=/api/x", false},
                    RoutingCase{"NoPath", "gavelry://localhost", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Content-Length matches the body at the start, so a test can tell whether a later change to the
// body kept the two in step.
serve::Response html(std::string body) {
  return {200, {{"Content-Type", "text/html; charset=utf-8"}, {"Content-Length", std::to_string(body.size())}},
          {body.begin(), body.end()}};
}

std::string text(const serve::Response& response) { return {response.body.begin(), response.body.end()}; }

TEST(StoreModeDocument, IsMarkedInItsHeadBeforeAnyScript) {
  // The head tag is in capitals and has an attribute, so finding it takes more than a search for
  // the plain text <head>. The mark belongs right behind the tag's closing bracket, ahead of the
  // script, which can then read it as it runs.
  serve::Response page = html("<!doctype html><html><HEAD lang=\"en\"><script>x</script></head><body></body></html>");
  mark_store_mode(page, "sqlite");
  EXPECT_EQ(text(page),
            "<!doctype html><html><HEAD lang=\"en\"><meta name=\"gavelry-store\" content=\"sqlite\"><script>x</script>"
            "</head><body></body></html>");
  // The inserted tag adds 44 bytes here, and a length left at the old value would cut the end off
  // the page.
  EXPECT_EQ(*page.header("Content-Length"), std::to_string(page.body.size()));
}

TEST(StoreModeDocument, OtherAnswersAndHeadlessDocumentsAreHandledWithoutGuessing) {
  // The body would match as a head tag, but the content type is JavaScript, so the bytes have to
  // stay as they are.
  serve::Response script{200, {{"Content-Type", "text/javascript"}}, {'<', 'h', 'e', 'a', 'd', '>'}};
  mark_store_mode(script, "sqlite");
  EXPECT_EQ(text(script), "<head>");

  // <header> begins with the same letters as <head> and must not be taken for it. Without a head,
  // the mark goes to the very front of the document.
  serve::Response headless = html("<header>x</header>");
  mark_store_mode(headless, "postgresql");
  EXPECT_EQ(text(headless), "<meta name=\"gavelry-store\" content=\"postgresql\"><header>x</header>");
}

// The URL names the same host in every case, so what a case says about the caller's host or origin
// comes from its headers alone.
serve::Request head(std::string method, std::string path, std::map<std::string, std::string> headers) {
  serve::Request request;
  request.method = std::move(method);
  request.url = "gavelry://localhost" + path;
  for (auto& [name, value] : headers) request.headers.push_back({name, value});
  return request;
}

struct AdmissionCase {
  const char* name;
  const char* method;
  const char* path;
  std::map<std::string, std::string> headers;
  int refused_with;  // 0: admitted
};

class ApiAdmission : public testing::TestWithParam<AdmissionCase> {};

TEST_P(ApiAdmission, RefusesForeignHostsAndOrigins) {
  const AdmissionCase& c = GetParam();
  const http::Admission admission = admit_api_request(head(c.method, c.path, c.headers), 3018, "sqlite");
  // An admitted request has no refusal to look into, so the test ends here. For the others, the
  // assertion below guards the reads that follow.
  if (c.refused_with == 0) {
    EXPECT_FALSE(admission.refusal);
    return;
  }
  ASSERT_TRUE(admission.refusal);
  EXPECT_EQ(admission.refusal->status, c.refused_with);
  EXPECT_EQ(*admission.refusal->header("Content-Type"), "application/problem+json");
  // A refusal also names the kind of store, the same text that was passed to admit_api_request().
  EXPECT_EQ(*admission.refusal->header("Gavelry-Store"), "sqlite");
}

// Host is compared without regard to case and has to carry the port 3018, and a missing Host is
// let through. A foreign Host matters only for API paths, so /lots is admitted with one. A foreign
// Origin is refused for POST and DELETE but not for GET. An own origin has to match in scheme,
// host and port, so https or port 3019 counts as foreign, and so does "null".
INSTANTIATE_TEST_SUITE_P(
    Heads, ApiAdmission,
    testing::Values(
        AdmissionCase{"OwnHost", "GET", "/api/lots", {{"Host", "127.0.0.1:3018"}}, 0},
        AdmissionCase{"Localhost", "GET", "/api/lots", {{"Host", "LocalHost:3018"}}, 0},
        AdmissionCase{"NoHost", "GET", "/api/lots", {}, 0},
        AdmissionCase{"RebindingHost", "GET", "/api/lots", {{"Host", "evil.example:3018"}}, 403},
        AdmissionCase{"OtherPort", "GET", "/api/lots", {{"Host", "127.0.0.1:8080"}}, 403},
        AdmissionCase{"LookalikeHost", "GET", "/api/lots", {{"Host", "localhost.evil.example:3018"}}, 403},
        AdmissionCase{"ForeignHostForDocument", "GET", "/lots", {{"Host", "evil.example"}}, 0},
        AdmissionCase{"ForeignOriginReads", "GET", "/api/lots", {{"Origin", "https://evil.example"}}, 0},
        AdmissionCase{"ForeignOriginWrites", "POST", "/api/lots", {{"Origin", "https://evil.example"}}, 403},
        AdmissionCase{"NullOriginDeletes", "DELETE", "/api/lots/1", {{"Origin", "null"}}, 403},
        AdmissionCase{"OwnOriginWrites", "PATCH", "/api/lots/1", {{"Origin", "http://localhost:3018"}}, 0},
        AdmissionCase{"OwnOriginOtherPort", "POST", "/api/lots", {{"Origin", "http://127.0.0.1:3019"}}, 403},
        AdmissionCase{"HttpsOwnHost", "POST", "/api/lots", {{"Origin", "https://127.0.0.1:3018"}}, 403},
        AdmissionCase{"NoOriginWrites", "POST", "/api/lots", {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The limit comes from the path: 1,048,576 bytes for ordinary API requests and 33,554,432 for the
// import, whose query must not get in the way. Outside the API there is no prepared 413 answer,
// only the default limit.
TEST(ApiAdmissionLimits, ApiBodiesAreCappedWithAProblemAnswerAndOthersKeepTheTransportDefault) {
  const http::Admission api = admit_api_request(head("POST", "/api/lots", {}), 3018, "sqlite");
  EXPECT_EQ(api.max_body, std::size_t{1} << 20);
  ASSERT_TRUE(api.too_large);
  EXPECT_EQ(api.too_large->status, 413);
  EXPECT_EQ(*api.too_large->header("Content-Type"), "application/problem+json");

  const http::Admission import = admit_api_request(head("POST", "/api/import/lots?dryRun=true", {}), 3018, "sqlite");
  EXPECT_EQ(import.max_body, std::size_t{32} << 20);

  const http::Admission page = admit_api_request(head("POST", "/lots", {}), 3018, "sqlite");
  EXPECT_EQ(page.max_body, http::kDefaultMaxBody);
  EXPECT_FALSE(page.too_large);
}

// Stands in for the process environment, so the cases don't depend on the machine. The lambda owns
// the map, and the pointers it returns hold only as long as the lambda does. A name that is not in
// the map gives null, as with std::getenv.
GetEnv environment(std::map<std::string, std::string> values) {
  return [values = std::move(values)](const char* name) -> const char* {
    const auto it = values.find(name);
    return it == values.end() ? nullptr : it->second.c_str();
  };
}

struct ArgsCase {
  const char* name;
  std::vector<std::string_view> args;
  std::map<std::string, std::string> env;
  std::string data;   // expected store, when accepted
  bool accepted;
};

class DesktopCommandLine : public testing::TestWithParam<ArgsCase> {};

TEST_P(DesktopCommandLine, NamesTheStore) {
  const ArgsCase& c = GetParam();
  const Result<DesktopArgs> parsed = parse_desktop_args(c.args, environment(c.env));
  // Stops the test on a mismatch, because the lines below read either the value or the error. The
  // message shows which of the two came back.
  ASSERT_EQ(parsed.has_value(), c.accepted) << (parsed ? parsed->data : parsed.error().message);
  if (parsed) {
    EXPECT_EQ(parsed->data, c.data);
  } else {
    EXPECT_EQ(parsed.error().kind, ErrorKind::InvalidArgument);
    // The message has to fit on one line.
    EXPECT_EQ(parsed.error().message.find('\n'), std::string::npos);
  }
}

// Both spellings of --data are taken, and a relative path is passed on unchanged. For --user-data,
// an absolute XDG_DATA_HOME wins over HOME, a relative one is passed over, and with neither there
// is no place to choose, so parsing fails. Naming two stores is refused even though each would do
// by itself, and a shortened option such as --dat is unknown.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopCommandLine,
    testing::Values(
        ArgsCase{"None", {}, {}, "", true},
        ArgsCase{"Data", {"--data", "/tmp/a.db"}, {}, "/tmp/a.db", true},
        ArgsCase{"DataEquals", {"--data=rel/a.db"}, {}, "rel/a.db", true},
        ArgsCase{"UserDataHome", {"--user-data"}, {{"HOME", "/home/ann"}}, "/home/ann/.local/share/gavelry/gavelry.db",
                 true},
        ArgsCase{"UserDataXdg",
                 {"--user-data"},
                 {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/data"}},
                 "/data/gavelry/gavelry.db",
                 true},
        ArgsCase{"RelativeXdgIgnored",
                 {"--user-data"},
                 {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "data"}},
                 "/home/ann/.local/share/gavelry/gavelry.db",
                 true},
        ArgsCase{"UserDataWithoutHome", {"--user-data"}, {}, "", false},
        ArgsCase{"DataWithoutValue", {"--data"}, {}, "", false},
        ArgsCase{"EmptyData", {"--data="}, {}, "", false},
        ArgsCase{"TwoStores", {"--data", "a.db", "--user-data"}, {{"HOME", "/h"}}, "", false},
        ArgsCase{"Unknown", {"--dat", "a.db"}, {}, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WorkerPool, RunsWorkOffTheCallingThreadAndFinishesWhatWasQueued) {
  const std::thread::id caller = std::this_thread::get_id();
  std::mutex mutex;
  std::condition_variable done;
  int finished = 0;
  bool on_caller = false;
  {
    // The pool sits in an inner block, after the variables its work refers to, so it is gone
    // before any of them. Two workers share 50 pieces of work, so most are likely still queued
    // when the block ends.
    WorkerPool pool(2);
    for (int i = 0; i < 50; ++i) {
      pool.post([&] {
        std::lock_guard lock(mutex);
        // Once true it stays true, so a single piece of work run on the calling thread is enough
        // to fail. That includes work left over for the destructor, which runs on that thread.
        on_caller = on_caller || std::this_thread::get_id() == caller;
        ++finished;
        done.notify_all();
      });
    }
  }  // the destructor lets every queued piece of work run
  // Both values are read without the lock, since no work is left that could change them.
  EXPECT_EQ(finished, 50);
  EXPECT_FALSE(on_caller);
}

}  // namespace
}  // namespace gavelry::app
