/*
 * Answers a results import over HTTP, as a dry run or applied, and serves and replaces the saved
 * column mappings. An import is first checked for its body, query and mapping name; then the file
 * is parsed into rows, hashed and handed to the store, which returns a plan and the state the run
 * ended in. That state picks the HTTP status, and the plan is written as one JSON preview, sent as
 * the 200 body or inside a 409. An apply must also send an If-Match tag that starts with the hash
 * of the same file, so it cannot be confirmed with the preview of another.
 */
#include "api/results_answer.hpp"

#include <array>
#include <string>

#include "api/import_json.hpp"
#include "api/mappings_json.hpp"
#include "api/problem.hpp"
#include "api/report_formats.hpp"
#include "api/request_body.hpp"
#include "api/request_target.hpp"
#include "codecs/date_time.hpp"
#include "codecs/money.hpp"
#include "domain/listings.hpp"
#include "domain/text.hpp"
#include "photo/photo.hpp"

namespace gavelry::api {

using codecs::format_utc;
using codecs::money_json;

namespace {

using nlohmann::ordered_json;
using domain::RowOutcome;

// Nothing saved yet gives an empty list, not an error. A document that read_mappings refuses
// becomes an Internal error with a text of its own: the same reader checks a PUT's body, and its
// message would blame a caller who sent nothing wrong.
Result<std::vector<ColumnMapping>> saved_mappings(store::Store& store) {
  auto document = store.import_mappings_document();
  if (!document) return fail(std::move(document.error()));
  if (!*document) return std::vector<ColumnMapping>{};
  auto mappings = read_mappings(**document);
  if (!mappings) return fail(ErrorKind::Internal, "the saved column mappings could not be read");
  return mappings;
}

// A problem with members of its own beside the usual ones.
serve::Response problem_with(int status, std::string detail, const ordered_json& extra,
                             std::vector<FieldError> errors = {}) {
  serve::Response answer = problem(status, std::move(detail), std::move(errors));
  // The body problem() wrote is parsed back so that members can be added to it. New keys go after
  // the usual ones, and a key the body already has is overwritten.
  ordered_json body = ordered_json::parse(answer.body.begin(), answer.body.end());
  for (const auto& [key, value] : extra.items()) body[key] = value;
  answer.body = json_body(body);
  return answer;
}

ordered_json money_or_null(const std::optional<domain::Cents>& cents) {
  return cents ? money_json(*cents) : ordered_json(nullptr);
}
ordered_json text_or_null(const std::optional<std::string>& text) {
  return text ? ordered_json(*text) : ordered_json(nullptr);
}

// Each field of the lot that the row changes, {from, to} as the lot's JSON
// writes them. Compared field by field: a preview of ten thousand rows
// cannot afford two whole lots' JSON a row.
ordered_json changes(const domain::Lot& before, const domain::Lot& after, std::optional<domain::Platform> platform) {
  // Starts as an object, so that a row that changes nothing gives {} and not null.
  ordered_json out = ordered_json::object();
  const auto change = [&](const char* key, ordered_json from, ordered_json to) {
    // Compared once more as JSON, since two values that differ in the lot can still be written
    // alike, and such a pair is no change to show.
    if (from != to) out[key] = {{"from", std::move(from)}, {"to", std::move(to)}};
  };
  if (before.status != after.status) {
    change("status", domain::to_string(before.status), domain::to_string(after.status));
  }
  if (before.winning_bid != after.winning_bid) {
    change("winningBid", money_or_null(before.winning_bid), money_or_null(after.winning_bid));
  }
  if (before.winner_name != after.winner_name) {
    change("winnerName", text_or_null(before.winner_name), text_or_null(after.winner_name));
  }
  if (before.current_bid != after.current_bid) {
    change("currentBid", money_or_null(before.current_bid), money_or_null(after.current_bid));
  }
  if (before.bid_count != after.bid_count) change("bidCount", before.bid_count, after.bid_count);
  // Both lots are looked up on one platform: the report's, or without one the platform the lot had
  // before the row. Otherwise a change of platform could pass for a change of listing id.
  const domain::Platform on = platform.value_or(before.platform);
  const auto id_on = [&](const domain::Lot& lot) {
    const domain::Listing* listing = domain::listing_on(lot, on);
    // No listing on the platform and a listing without an id both come out as nothing, so going
    // from one to the other is not reported.
    return listing ? listing->listing_id : std::nullopt;
  };
  if (id_on(before) != id_on(after)) change("listingId", text_or_null(id_on(before)), text_or_null(id_on(after)));
  return out;
}

// The JSON name each outcome is counted under, in the order the counts are written. An outcome
// without an entry here would still appear among the rows but in no count, so a new one needs an
// entry and a larger array size.
constexpr std::array<std::pair<RowOutcome, const char*>, 8> kCountNames = {{
    {RowOutcome::Sold, "sold"},
    {RowOutcome::Updated, "updated"},
    {RowOutcome::Unchanged, "unchanged"},
    {RowOutcome::Unmatched, "unmatched"},
    {RowOutcome::ImportedBefore, "importedBefore"},
    {RowOutcome::Conflict, "conflicts"},
    {RowOutcome::Skipped, "skipped"},
    {RowOutcome::Fault, "faults"},
}};

ordered_json preview_json(const ReadReport& report, const std::string& hash, const store::ResultsRun& run) {
  ordered_json counts;
  // Each name is set to 0 first, so a client finds all of them: two sold rows and one fault give
  // sold 2, faults 1 and 0 for the rest.
  for (const auto& [outcome, name] : kCountNames) counts[name] = 0;
  ordered_json rows = ordered_json::array();
  for (const domain::PlannedRow& planned : run.plan) {
    for (const auto& [outcome, name] : kCountNames) {
      if (outcome == planned.outcome) counts[name] = counts[name].get<int>() + 1;
    }
    ordered_json row;
    row["line"] = planned.line;
    row["outcome"] = domain::to_string(planned.outcome);
    // The record's id goes out as text, which keeps its digits exact for clients that read JSON
    // numbers as doubles. "lotId" below is the lot number, not this id.
    row["lot"] = planned.before ? ordered_json(std::to_string(planned.before->id)) : ordered_json(nullptr);
    row["lotId"] = planned.before ? ordered_json(planned.before->lot_number) : ordered_json(nullptr);
    // A matched row shows the lot's own title, an unmatched one the title the report gave, if it
    // gave one.
    row["title"] = planned.before ? ordered_json(planned.before->title)
                                  : planned.title ? ordered_json(*planned.title) : ordered_json(nullptr);
    row["message"] = planned.message;
    // A difference needs both sides, so a row without a lot before or after it gets an empty
    // object.
    row["changes"] = planned.before && planned.after ? changes(*planned.before, *planned.after, report.source.platform)
                                                     : ordered_json::object();
    rows.push_back(std::move(row));
  }
  ordered_json out;
  out["hash"] = hash;
  out["previewTag"] = run.tag;
  out["report"] = report.kind;
  out["reportName"] = report.name;
  out["platform"] = report.source.platform ? ordered_json(domain::to_string(*report.source.platform))
                                           : ordered_json(nullptr);
  out["mapping"] = report.kind == kMappedReport ? ordered_json(report.name) : ordered_json(nullptr);
  out["importedBefore"] = run.imported_before ? ordered_json(format_utc(*run.imported_before)) : ordered_json(nullptr);
  out["counts"] = std::move(counts);
  out["rows"] = std::move(rows);
  return out;
}

// "mapping" names a saved mapping; "dryRun" is read as everywhere else.
Result<std::optional<std::string>> mapping_param(const std::vector<QueryParam>& query) {
  std::optional<std::string> name;
  for (const QueryParam& param : query) {
    // Skipped without a look at its value: the caller has read_dry_run judge it before coming
    // here.
    if (param.name == "dryRun") continue;
    if (param.name != "mapping") {
      return fail(ErrorKind::InvalidArgument, "The query has invalid parameters.",
                  {{param.name, "is not a parameter of the results import"}});
    }
    // A repeated name is refused because neither value could be preferred. An empty value counts
    // as given too, as the optional is then set.
    if (name) return fail(ErrorKind::InvalidArgument, "The query has invalid parameters.",
                          {{"mapping", "is given more than once"}});
    name = param.value;
  }
  // No "mapping" at all is a success that holds nothing, which the caller must tell apart from an
  // error.
  return name;
}

// An If-Match value, its quotes (an entity tag's) taken off.
std::string unquoted(std::string_view value) {
  value = domain::trim(value);
  // The length test keeps a lone quote from serving as both the opening and the closing one.
  // "ab.1" in quotes becomes ab.1, while a weak tag, with W/ before its quotes, stays as it is.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return std::string(value);
}

}  // namespace

serve::Response results_import_answer(store::Store& store, const serve::Request& request, domain::TimeMs now) {
  // A refused body comes back as a finished response, so it is returned as is; the errors below
  // still have to go through problem_for.
  const auto file = RequestBody::admit(request, kReportFileBody);
  if (!file) return file.error();
  const auto query = parse_query(split_target(request.url).query);
  const auto dry_run = read_dry_run(query);
  if (!dry_run) return problem_for(dry_run.error());
  const auto mapping_name = mapping_param(query);
  if (!mapping_name) return problem_for(mapping_name.error());

  const auto saved = saved_mappings(store);
  if (!saved) return problem_for(saved.error());
  // Stays null when the query names no mapping. Otherwise it points into `saved`, which therefore
  // has to live until read_report is done.
  const ColumnMapping* chosen = nullptr;
  if (*mapping_name) {
    for (const ColumnMapping& mapping : *saved) {
      // Names match whatever their ASCII case. The loop does not stop at a match, so of several
      // names that differ only in case the last one is taken.
      if (domain::ascii_lower(mapping.name) == domain::ascii_lower(**mapping_name)) chosen = &mapping;
    }
    if (chosen == nullptr) return problem(404, "There is no saved mapping named \"" + **mapping_name + "\".");
  }

  auto report = read_report(file->text(), chosen, *saved);
  if (!report) {
    ReportRefusal& refusal = report.error();
    // A refusal that carries the file's header is one a column mapping can solve, so the answer
    // hands the header back with needsMapping for the client to build one from.
    if (!refusal.header) return problem(422, std::move(refusal.message));
    return problem_with(422, std::move(refusal.message), {{"needsMapping", true}, {"header", *refusal.header}});
  }

  // Taken over the file's raw bytes, so the same rows saved with other line ends, say, make
  // another file.
  const std::string hash = photo::content_hash(file->bytes());
  // The rows are moved out, but source and kind are copied: preview_json still reads them from
  // `report` later and takes its rows from the run's plan.
  store::ResultsImport import{.rows = std::move(report->rows), .source = report->source, .file_hash = hash,
                              .report = report->kind, .apply = !*dry_run,
                              .expected_tag = {}};
  if (import.apply) {
    const std::string* if_match = request.header("If-Match");
    if (if_match == nullptr) {
      return problem(428, "Applying a report needs If-Match: the previewTag of the preview the user confirmed.");
    }
    import.expected_tag = unquoted(*if_match);
    // The dot is part of the test, so that the whole hash has to match: with hash ab12, the tag
    // ab12.x passes and ab123.x does not. The full tag goes on to the store.
    if (!import.expected_tag.starts_with(hash + ".")) {
      return problem(412, "If-Match names a preview of another file: preview this one first.");
    }
  }
  auto run = store.import_results(import, now);
  if (!run) return problem_for(run.error());
  ordered_json preview = preview_json(*report, hash, *run);

  using State = store::ResultsRun::State;
  // The switch has no default, so that a compiler that warns about unhandled enumerators points at
  // a state added later; until it has a case, it ends in the 500 below.
  switch (run->state) {
    case State::Preview: return json_response(200, preview);
    case State::Applied:
      preview["applied"] = true;
      return json_response(200, preview);
    case State::Stale:
      // The new plan travels with the refusal, its own previewTag included, so the client can show
      // it and confirm it without asking for another preview.
      return problem_with(409, "The lots changed since this preview: check the new one and apply it again.",
                          {{"preview", preview}});
    case State::ImportedBefore:
      // This state relies on the store having set imported_before, which is dereferenced here
      // without a test.
      return problem_with(409, "This file was imported on " + format_utc(*run->imported_before) +
                                   ": it is not applied twice.",
                          {{"preview", preview}});
    case State::Faulty: {
      std::vector<FieldError> errors;
      for (const domain::PlannedRow& row : run->plan) {
        if (row.outcome == RowOutcome::Fault) errors.push_back({"line " + std::to_string(row.line), row.message});
      }
      return problem(422, "Rows of the report cannot be read: fix them, and nothing is written until then.",
                     std::move(errors));
    }
  }
  return problem(500, "The import ended in a state Gavelry does not know.");
}

serve::Response mappings_answer(store::Store& store) {
  auto mappings = saved_mappings(store);
  if (!mappings) return problem_for(mappings.error());
  return json_response(200, mappings_json(*mappings));
}

serve::Response save_mappings_answer(store::Store& store, const serve::Request& request, domain::TimeMs now) {
  const auto mappings = read_json_body(request, read_mappings);
  if (!mappings) return mappings.error();
  // What is stored and sent back is the parsed mappings written anew, not the text received, so
  // the saved document has the form mappings_json gives it.
  const ordered_json kept = mappings_json(*mappings);
  if (auto saved = store.save_import_mappings_document(kept.dump(), now); !saved) return problem_for(saved.error());
  return json_response(200, kept);
}

}  // namespace gavelry::api
