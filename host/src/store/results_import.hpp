#pragma once
// A report's rows planned against the lots through one unit of work's
// queries, and (when applying) written: the store's side of the results
// import, run inside the snapshot or write transaction the store lends.

#include "core/result.hpp"
#include "store/backend.hpp"
#include "store/store.hpp"

namespace gavelry::store {

// The mappings' document's name among the store's documents.
inline constexpr std::string_view kImportMappingsDocument = "import_mappings";

Result<ResultsRun> run_results_import(Queries& queries, const ResultsImport& import, domain::TimeMs now);

}  // namespace gavelry::store
