#pragma once
// POST /api/export/{platform}: the chosen lots read, checked against the
// platform's rules, and (unless a dry run) the platform's file made, with the
// lots' photos in a ZIP beside it, and the export recorded on every lot.

#include <string_view>

#include "platforms/marketplace.hpp"
#include "serve/http_types.hpp"
#include "store/store.hpp"

namespace gavelry::api {

// 200 with the report (dry run) or the file; 422 for faults, naming each lot
// and field; 409 for lots exported before without allowDuplicates; nothing
// is recorded unless the file is answered.
serve::Response export_answer(store::Store& store, const serve::Request& request,
                              const platforms::Marketplace& platform, domain::TimeMs now);

}  // namespace gavelry::api
