#pragma once
// The results import over HTTP: POST /api/import/results (a platform's report
// previewed, or applied against the preview the user confirmed), and the
// saved column mappings (GET/PUT /api/import/mappings).

#include "domain/records.hpp"
#include "serve/http_types.hpp"
#include "store/store.hpp"

namespace gavelry::api {

serve::Response results_import_answer(store::Store& store, const serve::Request& request, domain::TimeMs now);
serve::Response mappings_answer(store::Store& store);
serve::Response save_mappings_answer(store::Store& store, const serve::Request& request, domain::TimeMs now);

}  // namespace gavelry::api
