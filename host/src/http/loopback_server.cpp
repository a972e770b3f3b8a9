#include "http/loopback_server.hpp"

#include <algorithm>
#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <charconv>
#include <cstring>
#include <memory>
#include <string_view>

namespace gavelry::http {
namespace {

// One request while its body arrives; freed when the request completes.
struct PendingRequest {
  serve::Request request;
  Admission admission;
  bool too_large = false;
};

// A request URL's path, for the log: never its query.
std::string_view path_of(std::string_view url) { return url.substr(0, url.find('?')); }

serve::Response plain_text(int status, const std::string& text) {
  return {status, {{"Content-Type", "text/plain"}}, {text.begin(), text.end()}};
}

serve::Response too_large_answer(const Admission& admission) {
  if (admission.too_large) return *admission.too_large;
  return plain_text(413, "request body larger than " + std::to_string(admission.max_body) + " bytes");
}

// The declared body length, when the request declares a valid one.
std::optional<std::size_t> content_length(const serve::Request& request) {
  const std::string* value = request.header("Content-Length");
  if (value == nullptr) return std::nullopt;
  std::size_t length = 0;
  const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), length);
  if (error != std::errc{} || end != value->data() + value->size()) return std::nullopt;
  return length;
}

// A streamed body while libmicrohttpd sends it, and what names its request in
// the log should the stream fail part-way.
struct StreamedBody {
  std::shared_ptr<serve::BodyStream> stream;
  log::Sink* log;
  std::string method;
  std::string path;
};

// Chunks the stream is asked for at a time: large enough that a syscall moves
// a good share of a photo, small enough to stay in the cache.
constexpr std::size_t kStreamBlock = 256 * 1024;

// libmicrohttpd's pull: the stream's next bytes, or the end with an error,
// which closes the connection short of the Content-Length already sent.
ssize_t read_stream(void* cls, std::uint64_t, char* buffer, std::size_t max) noexcept {
  auto* body = static_cast<StreamedBody*>(cls);
  std::string why;
  try {
    Result<std::size_t> n = body->stream->read({reinterpret_cast<std::uint8_t*>(buffer), max});
    if (n && *n > 0) return static_cast<ssize_t>(*n);
    why = n ? "the streamed body ended short of its length" : n.error().message;
  } catch (const std::exception& thrown) {
    why = std::string("the streamed body threw: ") + thrown.what();
  } catch (...) {
    why = "the streamed body threw something that is not an exception";
  }
  try {
    body->log->write({log::Level::Error, {}, body->method, body->path, 200, {}, "cut off: " + why});
  } catch (...) {
  }
  return MHD_CONTENT_READER_END_WITH_ERROR;
}

}  // namespace

struct ConnectionCallbacks {
  static MHD_Result collect_header(void* cls, MHD_ValueKind, const char* name, const char* value) {
    auto* request = static_cast<serve::Request*>(cls);
    request->headers.push_back({name, value ? value : ""});
    return MHD_YES;
  }

  // libmicrohttpd hands the path without its query and keeps the arguments
  // apart, still escaped (the unescape callback keeps them so) but with "+"
  // already turned into a space; put the query back as it came.
  static MHD_Result collect_argument(void* cls, MHD_ValueKind, const char* key, const char* value) {
    auto* url = static_cast<std::string*>(cls);
    const auto append_escaped = [url](std::string_view text) {
      for (const char c : text) url->push_back(c == ' ' ? '+' : c);
    };
    url->push_back(url->find('?') == std::string::npos ? '?' : '&');
    append_escaped(key);
    if (value != nullptr) {
      url->push_back('=');
      append_escaped(value);
    }
    return MHD_YES;
  }

  // `method` and `path` name the request in the log when a streamed body fails.
  static MHD_Result send(MHD_Connection* connection, serve::Response response, log::Sink* log = nullptr,
                         std::string_view method = {}, std::string_view path = {}) {
    MHD_Response* reply = nullptr;
    if (response.stream) {
      auto* body = new StreamedBody{std::move(response.stream), log != nullptr ? log : &log::standard_error(),
                                    std::string(method), std::string(path)};
      reply = MHD_create_response_from_callback(body->stream->size(), kStreamBlock, read_stream, body,
                                                [](void* cls) { delete static_cast<StreamedBody*>(cls); });
      if (reply == nullptr) delete body;
    } else if (response.static_body.data() != nullptr) {
      // MHD only reads persistent memory; the cast does not make it writable.
      reply = MHD_create_response_from_buffer(response.static_body.size(),
                                              const_cast<std::uint8_t*>(response.static_body.data()),
                                              MHD_RESPMEM_PERSISTENT);
    } else {
      auto* body = new std::vector<std::uint8_t>(std::move(response.body));
      reply = MHD_create_response_from_buffer_with_free_callback_cls(
          body->size(), body->data(), [](void* cls) { delete static_cast<std::vector<std::uint8_t>*>(cls); }, body);
      if (reply == nullptr) delete body;
    }
    if (reply == nullptr) return MHD_NO;
    for (const serve::Header& header : response.headers) {
      MHD_add_response_header(reply, header.name.c_str(), header.value.c_str());
    }
    const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(response.status), reply);
    MHD_destroy_response(reply);
    return queued;
  }

  // libmicrohttpd is C: nothing may be thrown back into it. A throw answers
  // 500 and is logged; the connection and the server go on.
  static MHD_Result answer(void* cls, MHD_Connection* connection, const char* url, const char* method,
                           const char* version, const char* upload_data, size_t* upload_data_size,
                           void** state) noexcept {
    auto* server = static_cast<LoopbackServer*>(cls);
    std::string why;
    try {
      return answer_unguarded(cls, connection, url, method, version, upload_data, upload_data_size, state);
    } catch (const std::exception& thrown) {
      why = std::string("the request's work threw: ") + thrown.what();
    } catch (...) {
      why = "the request's work threw something that is not an exception";
    }
    try {
      server->log_.write({log::Level::Error, {}, method, path_of(url), 500, {}, why});
      return send(connection, plain_text(500, "The server could not complete the request."));
    } catch (...) {
      return MHD_NO;  // not even an answer could be made: close the connection
    }
  }

  static MHD_Result answer_unguarded(void* cls, MHD_Connection* connection, const char* url, const char* method,
                                     const char*, const char* upload_data, size_t* upload_data_size, void** state) {
    auto* server = static_cast<LoopbackServer*>(cls);
    auto* pending = static_cast<PendingRequest*>(*state);
    if (pending == nullptr) {
      // First call: headers are complete, the body (if any) follows in later calls.
      pending = new PendingRequest;
      pending->request.url = server->origin_ + url;
      MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, collect_argument, &pending->request.url);
      pending->request.method = method;
      MHD_get_connection_values(connection, MHD_HEADER_KIND, collect_header, &pending->request);
      *state = pending;
      if (server->admit_) pending->admission = server->admit_(pending->request);
      // Answering now, before the body is read, refuses it unread.
      if (pending->admission.refusal) return send(connection, std::move(*pending->admission.refusal));
      const std::optional<std::size_t> declared = content_length(pending->request);
      if (declared && *declared > pending->admission.max_body) {
        return send(connection, too_large_answer(pending->admission));
      }
      return MHD_YES;
    }
    if (*upload_data_size != 0) {
      auto& body = pending->request.body;
      if (body.size() + *upload_data_size > pending->admission.max_body) {
        pending->too_large = true;
      } else {
        body.insert(body.end(), upload_data, upload_data + *upload_data_size);
      }
      *upload_data_size = 0;
      return MHD_YES;
    }
    if (pending->too_large) return send(connection, too_large_answer(pending->admission));
    Result<serve::Response> answered = server->answer_(pending->request);
    if (!answered) {
      server->log_.write({log::Level::Error, {}, method, path_of(url), 500, answered.error().code,
                          answered.error().message});
      return send(connection, plain_text(500, answered.error().message));
    }
    return send(connection, std::move(*answered), &server->log_, method, path_of(url));
  }

  static void completed(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode) {
    delete static_cast<PendingRequest*>(*state);
    *state = nullptr;
  }

  // The answer decodes the path itself, exactly as the desktop scheme bridge
  // receives it, so the server passes the raw path on untouched.
  static size_t keep_escaped(void*, MHD_Connection*, char* text) { return std::strlen(text); }
};

LoopbackServer::LoopbackServer(Answer answer, std::string origin, Admit admit, log::Sink& log)
    : answer_(std::move(answer)), admit_(std::move(admit)), origin_(std::move(origin)), log_(log) {}

Result<std::unique_ptr<LoopbackServer>> LoopbackServer::start(Answer answer, std::string origin, std::uint16_t port,
                                                              Admit admit, unsigned threads, log::Sink& log) {
  std::unique_ptr<LoopbackServer> server(
      new LoopbackServer(std::move(answer), std::move(origin), std::move(admit), log));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);

  // poll() rather than epoll: with epoll, a worker that reached the connection
  // limit was seen to leave the listen socket unwatched long after the
  // connections had closed. The inter-thread channel lets a stop wake workers
  // that are not watching the listen socket.
  server->daemon_ = MHD_start_daemon(
      MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_POLL | MHD_USE_ITC, port, nullptr, nullptr, &ConnectionCallbacks::answer,
      server.get(), MHD_OPTION_SOCK_ADDR, &address, MHD_OPTION_THREAD_POOL_SIZE, std::max(1u, threads), MHD_OPTION_CONNECTION_LIMIT, 512u,
      MHD_OPTION_CONNECTION_TIMEOUT, 30u, MHD_OPTION_NOTIFY_COMPLETED, &ConnectionCallbacks::completed, nullptr,
      MHD_OPTION_UNESCAPE_CALLBACK, &ConnectionCallbacks::keep_escaped, nullptr, MHD_OPTION_END);
  if (server->daemon_ == nullptr) {
    return fail(ErrorKind::Unavailable,
                "cannot listen on 127.0.0.1:" + std::to_string(port) + " (is the port in use?)");
  }
  const MHD_DaemonInfo* info = MHD_get_daemon_info(server->daemon_, MHD_DAEMON_INFO_BIND_PORT);
  server->port_ = info ? info->port : port;
  return server;
}

LoopbackServer::~LoopbackServer() {
  if (daemon_) MHD_stop_daemon(daemon_);
}

}  // namespace gavelry::http
