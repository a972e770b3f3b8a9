/*
 * Turns the JSON list of column mappings into ColumnMapping values and back. read_mappings parses
 * the text, hands the list's items to read_one and then compares the accepted mappings by name and
 * header. Both steps write into one shared FieldFaults that is judged at the end, so a caller
 * learns of faults in several mappings at once and gets either the whole list or an error. kRoles
 * ties the wire names to the members and drives both reading and writing.
 */
#include "api/mappings_json.hpp"

#include "domain/field_limits.hpp"

#include <algorithm>
#include <set>
#include <string>

#include "core/field_faults.hpp"
#include "domain/text.hpp"

namespace gavelry::api {
namespace {

using Json = nlohmann::json;

// The refusal texts below spell out 200 and 100, so a change here needs the same change there.
constexpr std::size_t kMaxHeaderCells = 200;
constexpr std::size_t kMaxMappings = 100;
constexpr std::string_view kFaults = "The column mappings are not valid.";

struct Role {
  std::string_view wire;
  std::optional<std::string> ColumnMapping::*member;
};
constexpr Role kRoles[] = {{"lotNumber", &ColumnMapping::lot_number},
                           {"title", &ColumnMapping::title},
                           {"price", &ColumnMapping::price},
                           {"buyer", &ColumnMapping::buyer},
                           {"date", &ColumnMapping::date}};

// Gives a mapping only if this call added no fault; otherwise none, with the faults left in the
// shared list. `at` is the item's path, such as mappings[2], and starts the field names.
std::optional<ColumnMapping> read_one(const Json& value, const std::string& at, FieldFaults& faults) {
  if (!value.is_object()) {
    faults.add(at, "must be an object");
    return std::nullopt;
  }
  // The list may already hold faults of earlier mappings, so success is judged by whether it has
  // grown since here.
  const std::size_t before = faults.list().size();
  ColumnMapping mapping;
  for (const auto& [key, member] : value.items()) {
    if (key != "name" && key != "header" && key != "platform" && key != "columns") {
      faults.add(at + "." + key, "is not a member of a mapping");
    }
  }
  const auto name = value.find("name");
  if (name == value.end() || !name->is_string() || domain::trim(name->get<std::string>()).empty()) {
    faults.add(at + ".name", "is required");
  } else {
    mapping.name = std::string(domain::trim(name->get<std::string>()));
    // The length is taken after trimming, and a name whose length cannot be found is refused like
    // one too long.
    const auto length = domain::utf8_length(mapping.name);
    if (!length || *length > domain::kMappingName.max_length) {
      faults.add(at + ".name", std::string(domain::kMappingName.message));
    }
  }

  const auto header = value.find("header");
  if (header == value.end() || !header->is_array() || header->empty()) {
    faults.add(at + ".header", "must be the file's header row: a list of its cells");
  } else if (header->size() > kMaxHeaderCells) {
    faults.add(at + ".header", "must have at most 200 cells");
  } else {
    std::set<std::string> seen;
    for (std::size_t i = 0; i < header->size(); ++i) {
      const Json& cell = (*header)[i];
      const std::string where = at + ".header[" + std::to_string(i) + "]";
      if (!cell.is_string() || domain::trim(cell.get<std::string>()).empty()) {
        faults.add(where, "must be a cell's text");
        continue;
      }
      // Cells are compared by header_key, so "Sale  Price" and "sale price" clash. A lookup stops
      // at the first match and would never reach the second.
      if (!seen.insert(header_key(cell.get<std::string>())).second) {
        faults.add(where, "is in the header twice: Gavelry could not tell the two columns apart");
      }
      mapping.header.push_back(cell.get<std::string>());
    }
  }

  if (const auto platform = value.find("platform"); platform != value.end() && !platform->is_null()) {
    // A value that is not a string ends up as none, just like an unknown name, and both get the
    // one message.
    const auto parsed = platform->is_string() ? domain::parse_platform(platform->get<std::string>()) : std::nullopt;
    if (!parsed) {
      faults.add(at + ".platform", "must be one of WHATNOT, EBAY, HIBID, PROXIBID, PELLORA, OTHER, or null");
    } else {
      mapping.platform = *parsed;
    }
  }

  const auto columns = value.find("columns");
  // The role checks below need this object, so reading ends here; faults found above are already
  // in the list.
  if (columns == value.end() || !columns->is_object()) {
    faults.add(at + ".columns", "must say which column holds what");
    return std::nullopt;
  }
  for (const auto& item : columns->items()) {
    const std::string key = item.key();
    if (std::none_of(std::begin(kRoles), std::end(kRoles), [&](const Role& role) { return role.wire == key; })) {
      faults.add(at + ".columns." + key, "is not one of lotNumber, title, price, buyer, date");
    }
  }
  for (const Role& role : kRoles) {
    const auto cell = columns->find(std::string(role.wire));
    if (cell == columns->end() || cell->is_null()) continue;
    const std::string where = at + ".columns." + std::string(role.wire);
    if (!cell->is_string()) {
      faults.add(where, "must name a cell of the header, or be null");
      continue;
    }
    const std::string wanted = cell->get<std::string>();
    if (std::none_of(mapping.header.begin(), mapping.header.end(),
                     [&](const std::string& h) { return header_key(h) == header_key(wanted); })) {
      faults.add(where, "names \"" + wanted + "\", which is not a cell of the header");
      continue;
    }
    // Stored as the role spells it, which may differ from the header in case or blanks; later
    // lookups go through header_key again.
    mapping.*(role.member) = wanted;
  }
  // A role whose cell was refused above is already named; one not given is named here.
  const auto given = [&](std::string_view role) { return columns->contains(std::string(role)) && !(*columns)[std::string(role)].is_null(); };
  if (!given("lotNumber") && !given("title")) {
    faults.add(at + ".columns.lotNumber", "or title is required: the column that finds each row's lot");
  }
  if (!given("price")) faults.add(at + ".columns.price", "is required");
  if (faults.list().size() != before) return std::nullopt;
  return mapping;
}

Json optional_cell(const std::optional<std::string>& cell) { return cell ? Json(*cell) : Json(nullptr); }

}  // namespace

Result<std::vector<ColumnMapping>> read_mappings(std::string_view text) {
  // With exceptions off, text that does not parse gives a discarded value, which fails the
  // is_object test as a list or a number would.
  const Json body = Json::parse(text, nullptr, false);
  if (!body.is_object() || !body.contains("mappings") || !body["mappings"].is_array()) {
    return fail(ErrorKind::InvalidArgument, "The body must be a JSON object whose \"mappings\" is a list.");
  }
  FieldFaults faults;
  for (const auto& [key, member] : body.items()) {
    if (key != "mappings") faults.add(key, "is not a member of the mappings");
  }
  const Json& list = body["mappings"];
  if (list.size() > kMaxMappings) faults.add("mappings", "must hold at most 100 mappings");
  std::vector<ColumnMapping> mappings;
  std::set<std::string> names;
  // Items past the hundredth are not read: the fault above already refuses the list, and this
  // bounds the work.
  for (std::size_t i = 0; i < list.size() && i < kMaxMappings; ++i) {
    const std::string at = "mappings[" + std::to_string(i) + "]";
    auto mapping = read_one(list[i], at, faults);
    if (!mapping) continue;
    // Names that differ only in ASCII case count as the same. Mappings refused by read_one never
    // get here, so their names clash with nothing.
    if (!names.insert(domain::ascii_lower(mapping->name)).second) {
      faults.add(at + ".name", "is the name of another mapping");
      continue;
    }
    // read_report takes the first saved mapping whose header matches, so a second one with that
    // header would never be chosen.
    for (const ColumnMapping& other : mappings) {
      if (same_header(other.header, mapping->header)) {
        faults.add(at + ".header", "is the header of the mapping \"" + other.name +
                                       "\": a header row is read by one mapping");
        break;
      }
    }
    mappings.push_back(std::move(*mapping));
  }
  if (auto verdict = std::move(faults).verdict(kFaults); !verdict) return fail(std::move(verdict.error()));
  return mappings;
}

nlohmann::ordered_json mappings_json(const std::vector<ColumnMapping>& mappings) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const ColumnMapping& mapping : mappings) {
    nlohmann::ordered_json columns;
    // An unset role is written as null rather than left out; read_one takes null as not given, so
    // the output reads back.
    for (const Role& role : kRoles) columns[std::string(role.wire)] = optional_cell(mapping.*(role.member));
    list.push_back({{"name", mapping.name},
                    {"header", mapping.header},
                    {"platform", mapping.platform ? Json(std::string(domain::to_string(*mapping.platform)))
                                                  : Json(nullptr)},
                    {"columns", columns}});
  }
  return {{"mappings", list}};
}

}  // namespace gavelry::api
