#pragma once
// The queries of the paged lists: GET /api/lots (status, platform, q, limit,
// offset) and GET /api/bids (limit, offset), and the link to a list's next page.

#include <string>
#include <string_view>
#include <vector>

#include "api/request_target.hpp"
#include "core/result.hpp"
#include "domain/records.hpp"

namespace gavelry::api {

inline constexpr std::int64_t kMaxListLimit = 1000;
// A list asked for without a limit answers this many; the rest is a Link away.
inline constexpr std::int64_t kDefaultPageSize = 50;
inline constexpr std::size_t kMaxSearchLength = 200;

// An empty value means "not set"; other parameters are ignored. Fails with
// InvalidArgument naming each bad or repeated parameter. The limit is always
// set: kDefaultPageSize when the query names none.
Result<domain::LotFilter> read_lot_filter(const std::vector<QueryParam>& query);
Result<domain::Page> read_page(const std::vector<QueryParam>& query);

// The URL of another page of the list at `path`: every parameter of `query`
// kept but limit and offset, which are set anew; encoded for a URL.
std::string next_page_url(std::string_view path, const std::vector<QueryParam>& query, std::int64_t limit,
                          std::int64_t next_offset);

}  // namespace gavelry::api
