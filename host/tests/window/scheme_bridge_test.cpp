// The scheme bridge in-process: a real web view on a display, an answer that
// records what reaches it and replies with what the page should receive, at
// once or later from a thread of its own.

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "json.hpp"
#include "shell/gtk/scheme_bridge.hpp"

namespace gavelry::window_test {
namespace {

// Runs the main loop until `done` or the time limit.
bool spin_until(const bool& done, std::chrono::seconds limit) {
  // `done` is a reference because the callbacks that g_main_context_iteration dispatches change it
  // while this loop runs. The iteration doesn't block (FALSE), so the deadline is still checked
  // when no event arrives.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, FALSE);
  return done;
}

serve::Response text_response(int status, std::string content_type, const std::string& body,
                              std::vector<serve::Header> extra = {}) {
  serve::Response response{status, {{"Content-Type", std::move(content_type)}}, {body.begin(), body.end()}};
  for (auto& header : extra) response.headers.push_back(std::move(header));
  return response;
}

// The answers that need no delay, chosen by URL: the start page, an echo of the request, and a 500
// for everything else. It touches no fixture state.
serve::Response respond(const serve::Request& request) {
  const std::string& url = request.url;
  if (url == "bridge://localhost/") {
    return text_response(200, "text/html", "<!doctype html><title>bridge</title><p>bridge</p>");
  }
  // A prefix test, so /echo?x=1 matches as well as /echo. The method and the body size go back as
  // headers, which lets the page report what the handler was given.
  if (url.rfind("bridge://localhost/echo", 0) == 0) {
    serve::Response echo{201, {{"Content-Type", "application/octet-stream"}}, request.body};
    echo.headers.push_back({"X-Method", request.method});
    echo.headers.push_back({"X-Received-Length", std::to_string(request.body.size())});
    return echo;
  }
  return text_response(500, "text/plain", "asset not found: " + url.substr(19), {{"X-Served-By", "bridge"}});
}

// Each test gets a fresh web context, view and window with the start page already loaded. A test
// passes a script to run(), whose fetches arrive at the answer function registered in SetUp; it
// then checks both sides: the value the page returned and the request recorded in seen_.
class SchemeBridge : public testing::Test {
 protected:
  // Replies from a thread of its own, only after the answer function has
  // returned and the main loop has gone on without the response.
  void reply_later(serve::Request request, shell::Reply reply) {
    // Cleared before the worker starts; a true left from an earlier request would let the worker
    // reply before this answer function has returned.
    answer_returned_ = false;
    workers_.emplace_back([this, request = std::move(request), reply = std::move(reply)] {
      while (!answer_returned_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      serve::Response response = text_response(202, "text/plain", "later: " + request.method);
      response.headers.push_back({"X-Replied-By", "worker"});
      reply(std::move(response));
      reply(text_response(200, "text/plain", "a second reply is ignored"));
    });
  }

  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under with_display.sh";
    ASSERT_TRUE(gtk_init_check());
    web_context_ = webkit_web_context_new();
    // The scheme is registered before the view loads its first page, since that page is itself
    // served through it.
    shell::gtk::register_app_scheme(web_context_, "bridge", [this](serve::Request request, shell::Reply reply) {
      // Copied before the branches below, because the /later branch moves the request away.
      seen_.push_back(request);
      const std::string& url = request.url;
      if (url.rfind("bridge://localhost/later", 0) == 0) {
        reply_later(std::move(request), std::move(reply));
        answer_returned_ = true;
        return;
      }
      // Returning destroys `reply` without a call, which is the case the dropped-reply test is
      // about.
      if (url == "bridge://localhost/never") return;  // the reply goes unanswered
      reply(respond(request));
    });
    web_view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_, nullptr));
    window_ = GTK_WINDOW(gtk_window_new());
    gtk_window_set_child(window_, GTK_WIDGET(web_view_));
    gtk_window_present(window_);

    bool loaded = false;
    g_signal_connect(web_view_, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer flag) {
                       if (event == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(flag) = true;
                     }),
                     &loaded);
    webkit_web_view_load_uri(web_view_, "bridge://localhost/");
    ASSERT_TRUE(spin_until(loaded, std::chrono::seconds(60)));
    // The handler holds a pointer to the local `loaded`. Left connected, a later load would write
    // through it after SetUp has returned.
    g_signal_handlers_disconnect_by_data(web_view_, &loaded);
  }

  void TearDown() override {
    // Workers are joined first: they use this fixture, and destroying a std::thread that is still
    // joinable ends the program.
    for (std::thread& worker : workers_) worker.join();
    if (window_ != nullptr) gtk_window_destroy(window_);
    if (web_context_ != nullptr) g_object_unref(web_context_);
  }

  // Runs `body` as an async function in the page and returns its result as Json. The call only
  // starts the script; spin_until then turns the main loop, which serves the script's fetches and
  // finally runs the callback that fills `outcome`. Must be called on the main loop's thread.
  Json run(const std::string& body) {
    struct Outcome {
      bool done = false;
      std::string json;
    } outcome;
    // The -1 says the body is null-terminated. The callback is a C function pointer, so its lambda
    // can't capture and gets `outcome` through the data argument.
    webkit_web_view_call_async_javascript_function(
        web_view_, body.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          auto* out = static_cast<Outcome*>(data);
          GError* error = nullptr;
          JSCValue* value =
              webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
          if (value != nullptr) {
            char* json = jsc_value_to_json(value, 0);
            // A value with no JSON form, such as undefined, gives a null pointer here and is
            // stored as "null".
            out->json = json != nullptr ? json : "null";
            g_free(json);
            g_object_unref(value);
          } else {
            // A script that throws comes back as an object with an `error` member, so the reason
            // can be read from the result.
            out->json = std::string("{\"error\":\"") + error->message + "\"}";
            g_error_free(error);
          }
          out->done = true;
        },
        &outcome);
    EXPECT_TRUE(spin_until(outcome.done, std::chrono::seconds(30)));
    return Json::parse(outcome.json).value_or(Json(nullptr));
  }

  // The null defaults matter when an ASSERT in SetUp fails: GoogleTest still calls TearDown, which
  // tests these pointers before releasing them.
  WebKitWebContext* web_context_ = nullptr;
  WebKitWebView* web_view_ = nullptr;
  GtkWindow* window_ = nullptr;
  std::vector<serve::Request> seen_;
  std::vector<std::thread> workers_;
  // Atomic because the worker polls it while the main thread sets it.
  std::atomic<bool> answer_returned_ = false;
};

// The body holds bytes that a text or C-string conversion would damage: 0, values above 127, and
// the line-break codes 10 and 13. They are compared twice, as the page got them back and as the
// handler received them.
TEST_F(SchemeBridge, DeliversMethodHeadersAndBodyToTheHandler) {
  const Json answer = run(R"(
    const body = new Uint8Array([0, 1, 2, 127, 128, 254, 255, 10, 13]);
    const response = await fetch('/echo?x=1', {method: 'PUT', headers: {'X-Probe': 'lot-7'}, body});
    return {status: response.status, method: response.headers.get('x-method'),
            length: response.headers.get('x-received-length'),
            type: response.headers.get('content-type'),
            bytes: Array.from(new Uint8Array(await response.arrayBuffer()))};)");
  // The echo answers 201 rather than the usual 200, so this shows that the status really came from
  // the handler.
  EXPECT_EQ(answer["status"].integer(), 201);
  EXPECT_EQ(answer["method"].str(), "PUT");
  EXPECT_EQ(answer["length"].str(), "9");
  EXPECT_EQ(answer["type"].str(), "application/octet-stream");
  const std::vector<int> expected = {0, 1, 2, 127, 128, 254, 255, 10, 13};
  ASSERT_EQ(answer["bytes"].size(), expected.size());
  for (unsigned i = 0; i < expected.size(); ++i) EXPECT_EQ(answer["bytes"][i].integer(), expected[i]);

  const serve::Request& put = seen_.back();
  EXPECT_EQ(put.url, "bridge://localhost/echo?x=1");
  EXPECT_EQ(put.method, "PUT");
  EXPECT_EQ(put.body, std::vector<std::uint8_t>(expected.begin(), expected.end()));
  bool probe_header = false;
  // Other headers may come along with the request, so the loop looks for this one among them
  // instead of comparing the whole list.
  for (const auto& header : put.headers) probe_header |= header.name == "X-Probe" && header.value == "lot-7";
  EXPECT_TRUE(probe_header);
}

// The pattern repeats every 251 bytes, which doesn't divide block sizes that are powers of two. A
// lost or swapped 4096-byte block shifts the values by 80 (4096 % 251) and shows up in `same`,
// even if the length is right.
TEST_F(SchemeBridge, LargeBodiesArriveWhole) {
  const Json answer = run(R"(
    const body = new Uint8Array(3 * 1024 * 1024).map((_, i) => i % 251);
    const response = await fetch('/echo', {method: 'POST', body});
    const back = new Uint8Array(await response.arrayBuffer());
    return {length: back.length, same: back.every((v, i) => v === body[i])};)");
  EXPECT_EQ(answer["length"].integer(), 3 * 1024 * 1024);
  EXPECT_TRUE(answer["same"].boolean());
  EXPECT_EQ(seen_.back().method, "POST");
  EXPECT_EQ(seen_.back().body.size(), 3u * 1024 * 1024);
}

TEST_F(SchemeBridge, DeliversErrorStatusesWithAllTheirHeaders) {
  const Json answer = run(R"(
    const response = await fetch('/missing.js');
    return {status: response.status, type: response.headers.get('content-type'),
            servedBy: response.headers.get('x-served-by'), text: await response.text()};)");
  EXPECT_EQ(answer["status"].integer(), 500);
  EXPECT_EQ(answer["type"].str(), "text/plain");
  EXPECT_EQ(answer["servedBy"].str(), "bridge");
  EXPECT_EQ(answer["text"].str(), "asset not found: missing.js");
  EXPECT_EQ(seen_.back().method, "GET");
  EXPECT_TRUE(seen_.back().body.empty());
}

// Status 202 and the "later:" text belong to the worker's first reply. Its second one carries 200
// and another text, so these checks fail if that one reaches the page instead.
TEST_F(SchemeBridge, AReplyFromAnotherThreadLaterReachesThePage) {
  const Json answer = run(R"(
    const response = await fetch('/later', {method: 'POST', body: 'x'});
    return {status: response.status, repliedBy: response.headers.get('x-replied-by'), text: await response.text()};)");
  EXPECT_EQ(answer["status"].integer(), 202);
  EXPECT_EQ(answer["repliedBy"].str(), "worker");
  EXPECT_EQ(answer["text"].str(), "later: POST");
  EXPECT_EQ(seen_.back().method, "POST");
}

// fetch rejects only when the request itself fails; an error status such as 500 would still
// resolve and give 'answered'. 'failed' therefore means that the dropped reply ended the request.
TEST_F(SchemeBridge, ARequestWhoseReplyIsDroppedFailsInsteadOfHanging) {
  const Json answer = run(R"(
    try { await fetch('/never'); return {outcome: 'answered'}; } catch (error) { return {outcome: 'failed'}; })");
  EXPECT_EQ(answer["outcome"].str(), "failed");
  EXPECT_EQ(seen_.back().url, "bridge://localhost/never");
}

}  // namespace
}  // namespace gavelry::window_test
