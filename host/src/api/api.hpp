#pragma once
// The REST backend of store mode: one request in, one response out, over a
// store. Its only state is a cache of read answers, keyed by the store's
// generation; any number of threads may call handle() at once (the store
// copes with its own concurrency).

#include <string>
#include <string_view>

#include "api/answer_cache.hpp"
#include "api/clock.hpp"
#include "log/log.hpp"
#include "serve/http_types.hpp"
#include "store/store.hpp"

namespace gavelry::api {

class Api {
 public:
  Api(store::Store& store, const Clock& clock, log::Sink& log = log::discard())
      : store_(store), clock_(clock), log_(log) {}

  // For a path that is "/api" or under "/api/". Every answer carries
  // Gavelry-Store, Cache-Control: no-store (a photo's bytes excepted: they
  // never change under their id, so they may be cached) and X-Request-Id, a new id per
  // request; errors are problem details that carry the same id as
  // `requestId`. Every failure of the server's own (5xx) is logged with that
  // id. A request whose work throws is answered 500.
  serve::Response handle(const serve::Request& request) const;

 private:
  // The answer of the route the request names (routes.hpp), or 404 or 405.
  serve::Response route(const serve::Request& request) const;

  store::Store& store_;
  const Clock& clock_;
  log::Sink& log_;
  mutable AnswerCache cache_;
};

}  // namespace gavelry::api
