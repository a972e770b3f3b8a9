/*
 * Turns the query parameters of a paged list into a domain::LotFilter or a domain::Page, and
 * builds the link to another page. Both readers first pick one value per parameter with
 * single_values, then convert what they got, gathering faults in one FieldFaults instead of
 * stopping at the first. The verdict is taken last, once each parameter has had its turn, and a
 * refusal discards the half-filled result. The picked values are pointers into the caller's query,
 * which must stay unchanged while a reader runs.
 */
#include "api/lot_filter.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "api/field_values.hpp"
#include "codecs/decimal.hpp"
#include "core/field_faults.hpp"
#include "domain/field_limits.hpp"
#include "domain/text.hpp"

namespace gavelry::api {

using codecs::read_scaled;

namespace {

// Far below the 64-bit maximum of about 9.2e18, so adding a page size to an accepted offset cannot
// overflow.
constexpr std::int64_t kMaxOffset = 1'000'000'000'000'000;

// Plain decimal digits only: a query is not JSON, so no "1e2" or "-0".
Result<std::int64_t> read_count(std::string_view text, std::int64_t min, std::int64_t max) {
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  if (text.empty() || !std::all_of(text.begin(), text.end(), is_digit)) {
    return fail(ErrorKind::InvalidArgument, "must be a whole number");
  }
  // Drops zero padding: "007" becomes "7". For "000" the search finds nothing and returns npos, so
  // min() picks size() - 1 and one "0" remains. The empty check above keeps that subtraction from
  // wrapping.
  text.remove_prefix(std::min(text.find_first_not_of('0'), text.size() - 1));
  return read_scaled(text, {.scale = 0, .min = min, .max = max});
}

// The one value of each parameter named in `names`, in that order: nothing
// when absent or empty, a fault when given more than once.
template <std::size_t N>
std::array<const std::string*, N> single_values(const std::vector<QueryParam>& query,
                                                const std::array<std::string_view, N>& names,
                                                FieldFaults& faults) {
  std::array<const std::string*, N> values{};
  for (std::size_t i = 0; i < N; ++i) {
    bool repeated = false;
    for (const QueryParam& param : query) {
      // Empty values are skipped before the count, so "limit=&limit=20" is one value, 20, and no
      // repeat.
      if (param.name != names[i] || param.value.empty()) continue;
      if (values[i]) repeated = true;
      values[i] = &param.value;
    }
    if (repeated) {
      faults.add(names[i], "is given more than once");
      // Cleared so the caller treats the parameter as absent and adds no second fault for it. Two
      // equal values count as a repeat too.
      values[i] = nullptr;
    }
  }
  return values;
}

// Without an offset in the query, offset_out keeps the value the caller's struct started with,
// while limit_out is overwritten with the default before the query's own limit is looked at.
void read_paging(const std::string* limit, const std::string* offset, std::optional<std::int64_t>& limit_out,
                 std::int64_t& offset_out, FieldFaults& faults) {
  limit_out = kDefaultPageSize;
  if (limit) {
    if (auto n = faults.take("limit", read_count(*limit, 1, kMaxListLimit))) limit_out = *n;
  }
  if (offset) {
    if (auto n = faults.take("offset", read_count(*offset, 0, kMaxOffset))) offset_out = *n;
  }
}

// RFC 3986 unreserved characters stay; every other byte is %XX.
void append_encoded(std::string& out, std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : text) {
    // A plain char can be negative for bytes above 0x7F, and the shift would then index outside
    // kHex. Unsigned, 0xC3 splits into 0xC and 0x3 and is written "%C3".
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
}

}  // namespace

Result<domain::LotFilter> read_lot_filter(const std::vector<QueryParam>& query) {
  domain::LotFilter filter;
  FieldFaults faults;
  constexpr std::array<std::string_view, 5> kNames = {"status", "platform", "q", "limit", "offset"};
  const auto [status, platform, search, limit, offset] = single_values(query, kNames, faults);
  if (status) {
    filter.status = domain::parse_status(*status);
    // Without this fault an unknown word would leave the optional empty, which is the same as
    // asking for no status filter.
    if (!filter.status) faults.add("status", field::one_of_statuses());
  }
  if (platform) {
    filter.platform = domain::parse_platform(*platform);
    if (!filter.platform) faults.add("platform", field::one_of_platforms());
  }
  if (search) {
    const auto length = domain::utf8_length(*search);
    if (!length) faults.add("q", "must be UTF-8 text");
    else if (*length > kMaxSearchLength) {
      faults.add("q", "must be at most " + std::to_string(kMaxSearchLength) + " characters");
    } else {
      filter.search = *search;  // as typed: the search is not trimmed
    }
  }
  read_paging(limit, offset, filter.limit, filter.offset, faults);
  if (auto refused = std::move(faults).verdict(domain::kQueryFaults); !refused) return fail(std::move(refused.error()));
  return filter;
}

Result<domain::Page> read_page(const std::vector<QueryParam>& query) {
  domain::Page page;
  FieldFaults faults;
  constexpr std::array<std::string_view, 2> kNames = {"limit", "offset"};
  const auto [limit, offset] = single_values(query, kNames, faults);
  read_paging(limit, offset, page.limit, page.offset, faults);
  if (auto refused = std::move(faults).verdict(domain::kQueryFaults); !refused) return fail(std::move(refused.error()));
  return page;
}

// Each kept parameter ends in "&", so the new limit and offset can follow directly: "/api/lots"
// with q "red cup", limit 50 and next_offset 100 gives
// "/api/lots?q=red%20cup&limit=50&offset=100". The path is copied as it is, so it must already be
// fit for a URL.
std::string next_page_url(std::string_view path, const std::vector<QueryParam>& query, std::int64_t limit,
                          std::int64_t next_offset) {
  std::string url(path);
  url += '?';
  for (const QueryParam& param : query) {
    // Old paging values must go, or the link would carry limit and offset twice and single_values
    // would refuse it. Empty values mean "not set" to the readers, so dropping them changes
    // nothing.
    if (param.name == "limit" || param.name == "offset" || param.value.empty()) continue;
    append_encoded(url, param.name);
    url += '=';
    append_encoded(url, param.value);
    url += '&';
  }
  url += "limit=" + std::to_string(limit) + "&offset=" + std::to_string(next_offset);
  return url;
}

}  // namespace gavelry::api
