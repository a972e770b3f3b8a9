#pragma once
// The store's logic, written once over a database's backend: the checks, the
// numbering of new lots, the rules applied inside each unit of work, and the
// snapshots behind the dashboard's figures.

#include <memory>

#include "store/backend.hpp"
#include "store/store.hpp"

namespace gavelry::store {

std::unique_ptr<Store> make_store(std::unique_ptr<Backend> backend);

}  // namespace gavelry::store
