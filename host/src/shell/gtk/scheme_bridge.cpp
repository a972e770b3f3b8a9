#include "shell/gtk/scheme_bridge.hpp"

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "log/log.hpp"
#include "shell/gtk/gobject_ptr.hpp"

namespace gavelry::shell::gtk {
namespace {

// One request in flight while its body is read.
struct PendingRequest {
  GObjectPtr<WebKitURISchemeRequest> scheme_request;
  const AnswerRequest* answer;
  serve::Request request;
  GObjectPtr<GOutputStream> body_sink;
};

std::vector<serve::Header> request_headers(WebKitURISchemeRequest* scheme_request) {
  std::vector<serve::Header> headers;
  SoupMessageHeaders* soup_headers = webkit_uri_scheme_request_get_http_headers(scheme_request);
  if (soup_headers == nullptr) return headers;
  soup_message_headers_foreach(
      soup_headers,
      [](const char* name, const char* value, gpointer out) {
        static_cast<std::vector<serve::Header>*>(out)->push_back({name, value});
      },
      &headers);
  return headers;
}

// Main loop only: the web view's objects are not thread-safe.
void finish(WebKitURISchemeRequest* scheme_request, Result<serve::Response> answer) {
  if (!answer) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, answer.error().message.c_str());
    webkit_uri_scheme_request_finish_error(scheme_request, error);
    g_error_free(error);
    return;
  }
  GObjectPtr<WebKitURISchemeResponse> scheme_response = adopt(to_scheme_response(std::move(*answer)));
  webkit_uri_scheme_request_finish_with_response(scheme_request, scheme_response.get());
}

// An answer on its way to the main loop, with the reference to its request.
struct Delivery {
  WebKitURISchemeRequest* scheme_request;
  Result<serve::Response> answer;
};

gboolean finish_delivery(gpointer data) {
  auto* delivery = static_cast<Delivery*>(data);
  finish(delivery->scheme_request, std::move(delivery->answer));
  return G_SOURCE_REMOVE;
}

void drop_delivery(gpointer data) {
  auto* delivery = static_cast<Delivery*>(data);
  g_object_unref(delivery->scheme_request);
  delete delivery;
}

// Finishes the request on the main loop: at once when called from within it,
// otherwise through an idle source on the default context. Not
// g_main_context_invoke_full: from a thread without a context of its own it
// acquires the default context whenever the loop is between two iterations,
// and would then finish the request right there, off the main thread.
void deliver(WebKitURISchemeRequest* scheme_request, Result<serve::Response> answer) {
  auto* delivery = new Delivery{scheme_request, std::move(answer)};
  GMainContext* main_context = g_main_context_default();
  if (g_main_context_is_owner(main_context)) {
    finish_delivery(delivery);
    drop_delivery(delivery);
    return;
  }
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, finish_delivery, delivery, drop_delivery);
  g_source_attach(source, main_context);
  g_source_unref(source);
}

// The request while its answer is outstanding, shared by the copies of its
// Reply. The first reply takes the request; if none comes before the last
// copy goes, the request fails instead of leaving the page waiting.
class Outstanding {
 public:
  explicit Outstanding(WebKitURISchemeRequest* scheme_request)
      : scheme_request_(static_cast<WebKitURISchemeRequest*>(g_object_ref(scheme_request))) {}
  Outstanding(const Outstanding&) = delete;
  Outstanding& operator=(const Outstanding&) = delete;
  ~Outstanding() {
    if (WebKitURISchemeRequest* unanswered = scheme_request_.exchange(nullptr)) {
      deliver(unanswered, fail(ErrorKind::Internal, "the request was dropped without an answer"));
    }
  }

  void reply(Result<serve::Response> answer) {
    if (WebKitURISchemeRequest* taken = scheme_request_.exchange(nullptr)) deliver(taken, std::move(answer));
  }

 private:
  std::atomic<WebKitURISchemeRequest*> scheme_request_;  // a reference of our own until taken
};

// A streamed body is read whole here, on the thread that replies (a store
// worker, for the API's exports), never on the main loop; the page makes a
// download of it in memory anyway. A stream that fails fails the request.
Result<serve::Response> with_body_read(Result<serve::Response> answer) {
  if (!answer || !answer->stream) return answer;
  const std::shared_ptr<serve::BodyStream> stream = std::move(answer->stream);
  Result<std::vector<std::uint8_t>> body = serve::drain(*stream);
  if (!body) return fail(ErrorKind::Internal, "the answer's body could not be made: " + body.error().message);
  answer->body = std::move(*body);
  return answer;
}

Reply reply_for(WebKitURISchemeRequest* scheme_request) {
  return [outstanding = std::make_shared<Outstanding>(scheme_request)](Result<serve::Response> answer) {
    outstanding->reply(with_body_read(std::move(answer)));
  };
}

// A throw from the answer (which runs here, on the main loop) answers 500
// and is logged; the window goes on serving.
void answer(PendingRequest& pending) {
  const Reply reply = reply_for(pending.scheme_request.get());
  const std::string method = pending.request.method;
  std::string why;
  try {
    (*pending.answer)(std::move(pending.request), reply);
    return;
  } catch (const std::exception& thrown) {
    why = std::string("the request's work threw: ") + thrown.what();
  } catch (...) {
    why = "the request's work threw something that is not an exception";
  }
  log::standard_error().write({.method = method, .status = 500, .message = why});
  const std::string text = "The server could not complete the request.";
  reply(serve::Response{.status = 500,
                        .headers = {{"Content-Type", "text/plain; charset=utf-8"}, {"Cache-Control", "no-store"}},
                        .body = {text.begin(), text.end()}});
}

void body_read(GObject* sink, GAsyncResult* result, gpointer data) {
  std::unique_ptr<PendingRequest> pending(static_cast<PendingRequest*>(data));
  GError* error = nullptr;
  if (g_output_stream_splice_finish(G_OUTPUT_STREAM(sink), result, &error) < 0) {
    webkit_uri_scheme_request_finish_error(pending->scheme_request.get(), error);
    g_error_free(error);
    return;
  }
  auto* memory = G_MEMORY_OUTPUT_STREAM(sink);
  const auto* bytes = static_cast<const std::uint8_t*>(g_memory_output_stream_get_data(memory));
  pending->request.body.assign(bytes, bytes + g_memory_output_stream_get_data_size(memory));
  answer(*pending);
}

void on_scheme_request(WebKitURISchemeRequest* scheme_request, gpointer data) {
  auto pending = std::make_unique<PendingRequest>();
  pending->scheme_request.reset(static_cast<WebKitURISchemeRequest*>(g_object_ref(scheme_request)));
  pending->answer = static_cast<const AnswerRequest*>(data);
  pending->request.url = webkit_uri_scheme_request_get_uri(scheme_request);
  if (const char* method = webkit_uri_scheme_request_get_http_method(scheme_request)) pending->request.method = method;
  pending->request.headers = request_headers(scheme_request);

  GObjectPtr<GInputStream> body = adopt(webkit_uri_scheme_request_get_http_body(scheme_request));
  if (!body) {
    answer(*pending);
    return;
  }
  // The body may arrive from the network process; read it without blocking the loop.
  pending->body_sink = adopt(g_memory_output_stream_new_resizable());
  GOutputStream* sink = pending->body_sink.get();
  g_output_stream_splice_async(sink, body.get(), G_OUTPUT_STREAM_SPLICE_CLOSE_SOURCE, G_PRIORITY_DEFAULT, nullptr,
                               body_read, pending.release());
}

}  // namespace

WebKitURISchemeResponse* to_scheme_response(serve::Response response) {
  GBytes* bytes = nullptr;
  if (response.static_body.data() != nullptr) {
    bytes = g_bytes_new_static(response.static_body.data(), response.static_body.size());
  } else {
    auto* body = new std::vector<std::uint8_t>(std::move(response.body));
    bytes = g_bytes_new_with_free_func(
        body->data(), body->size(), [](gpointer owned) { delete static_cast<std::vector<std::uint8_t>*>(owned); },
        body);
  }
  GObjectPtr<GInputStream> stream = adopt(g_memory_input_stream_new_from_bytes(bytes));
  const auto length = static_cast<gint64>(g_bytes_get_size(bytes));
  g_bytes_unref(bytes);

  WebKitURISchemeResponse* scheme_response = webkit_uri_scheme_response_new(stream.get(), length);
  webkit_uri_scheme_response_set_status(scheme_response, static_cast<guint>(response.status),
                                        soup_status_get_phrase(static_cast<guint>(response.status)));

  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const serve::Header& header : response.headers) {
    soup_message_headers_append(headers, header.name.c_str(), header.value.c_str());
  }
  // The web view reads the content type from here for the page's own view of
  // the headers, and from set_content_type for its loader: both are needed.
  if (const std::string* content_type = response.header("Content-Type")) {
    webkit_uri_scheme_response_set_content_type(scheme_response, content_type->c_str());
  }
  webkit_uri_scheme_response_set_http_headers(scheme_response, headers);  // takes ownership
  return scheme_response;
}

void register_app_scheme(WebKitWebContext* web_context, const char* scheme, AnswerRequest answer) {
  webkit_web_context_register_uri_scheme(web_context, scheme, on_scheme_request, new AnswerRequest(std::move(answer)),
                                         [](gpointer owned) { delete static_cast<AnswerRequest*>(owned); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
}

}  // namespace gavelry::shell::gtk
