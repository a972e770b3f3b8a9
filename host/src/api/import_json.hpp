#pragma once
// The answers of POST /api/import/lots: the report of a good file (checked
// only, or imported), and the problem that lists a bad file's faults by row
// and column.

#include <vector>

#include <nlohmann/json.hpp>

#include "api/lot_import.hpp"
#include "api/request_target.hpp"
#include "core/result.hpp"
#include "domain/records.hpp"
#include "serve/http_types.hpp"

namespace gavelry::api {

// dryRun=true checks the file only; dryRun=false or no dryRun imports it.
// Fails with InvalidArgument naming "dryRun" for any other value.
Result<bool> read_dry_run(const std::vector<QueryParam>& query);

// {dryRun, created, lots, errors: [], note}. `created` holds the stored lots,
// one per row in order, after a real import; it is empty for a dry run.
nlohmann::ordered_json import_report_json(const LotImport& checked, const std::vector<domain::Lot>& created,
                                          bool dry_run);

// 422 with errors [{row, column, field, message}].
serve::Response import_problem(const LotImport& checked);

}  // namespace gavelry::api
