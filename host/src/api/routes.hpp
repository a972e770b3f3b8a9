#pragma once
// The API's routes as one table: each row a method, a path pattern and the
// handler that answers it. Matching a request against the table gives the
// row to call and the path's parameters; a path that no pattern takes is a
// 404, and one that some take, but not with the request's method, a 405
// whose Allow lists their methods in the table's order.

#include <span>
#include <string>
#include <string_view>

#include "api/request_body.hpp"
#include "domain/records.hpp"
#include "serve/http_types.hpp"

namespace gavelry::api {

// The parameters a path fills in its pattern's placeholders.
struct PathParams {
  domain::RecordId id = 0;  // {id}
  std::string name = {};    // {backup}, {platform}
  bool operator==(const PathParams&) const = default;
};

// What a handler is given: the request, its parameters and the API's
// services (api.cpp).
struct Call;

struct Route {
  std::string_view method;
  // "/"-separated segments, each literal or a placeholder the path's segment
  // must fit, as written, undecoded:
  //   {id}        a positive decimal integer in its plain form ("0", "-1",
  //               "07" and "1x" are none), as lots and photos are numbered;
  //   {backup}    a backup's file name: letters, digits, '.', '-' and '_',
  //               not starting with '.' (a name, never a path);
  //   {platform}  a platform that takes listing files ("whatnot", ...), as
//               platforms::marketplace_at names it.
  std::string_view pattern;
  serve::Response (*handler)(const Call& call) = nullptr;
  // What the route reads as its body; none for a route that reads none.
  const BodyKind* body = nullptr;
};

struct Routing {
  const Route* route = nullptr;  // the row to call, when one takes the method and the path
  PathParams params;             // of that row's pattern
  std::string allow;             // else, the methods of the rows that take the path ("GET, POST")
};

// The first row that takes both the method and the path; without one, the
// Allow of every row that takes the path. Neither: no resource is there.
Routing find_route(std::span<const Route> table, std::string_view method, std::string_view path);

// The API's own table (api.cpp).
std::span<const Route> api_routes();

}  // namespace gavelry::api
