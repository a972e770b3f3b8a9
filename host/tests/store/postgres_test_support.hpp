#pragma once
// A PostgreSQL server for the store tests: the one libpq's environment names
// (PGHOST, PGPORT, PGUSER, ... as pg_virtualenv sets them). Each test gets a
// schema of its own, so it starts from an empty store.

#include <string>

namespace gavelry::testing {

// A new, empty schema; the conninfo that makes it the store's current one.
std::string fresh_postgres_schema();

// Runs one statement without parameters on the environment's database
// (test setup only); false when it failed, with the server's message on stderr.
bool run_admin_sql(const std::string& sql);

// The conninfo of the environment's database, for tools that want it spelt out.
std::string environment_conninfo();

}  // namespace gavelry::testing
