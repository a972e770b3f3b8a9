#pragma once
// How the shell has the requests under the app scheme answered: each request
// goes out with a Reply, and the shell finishes it in the web view once the
// Reply runs. The answer may come at once or later, from any thread.

#include <functional>

#include "core/result.hpp"
#include "serve/http_types.hpp"

namespace gavelry::shell {

// Delivers the answer to one request. Safe to call from any thread: the shell
// carries the answer to the main loop and finishes the request there. An error
// finishes it as a failed load. Only the first call counts; a Reply whose last
// copy is destroyed without being called fails its request, so the page never
// waits for an answer that will not come.
using Reply = std::function<void(Result<serve::Response>)>;

// Answers one request. Called on the main loop; must not block it.
using AnswerRequest = std::function<void(serve::Request, Reply)>;

}  // namespace gavelry::shell
