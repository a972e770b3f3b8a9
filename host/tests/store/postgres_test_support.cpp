/*
 * Runs setup SQL through libpq on the database the environment names, with a connection opened and
 * closed for each statement. A fresh schema is made that way, and its name goes back to the caller
 * inside a conninfo whose search_path points there, so a store opened with it finds its
 * unqualified tables in that schema.
 */
#include "postgres_test_support.hpp"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>

namespace gavelry::testing {
namespace {

using Conn = std::unique_ptr<PGconn, decltype(&PQfinish)>;

Conn admin_connection() {
  // Empty conninfo: everything from the environment.
  Conn conn(PQconnectdb(""), &PQfinish);
  // PQconnectdb reports failure through the connection's status, so that must be asked before use.
  if (PQstatus(conn.get()) != CONNECTION_OK) {
    throw std::runtime_error(std::string("cannot reach the test database: ") + PQerrorMessage(conn.get()));
  }
  return conn;
}

}  // namespace

bool run_admin_sql(const std::string& sql) {
  Conn conn = admin_connection();
  std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(conn.get(), sql.c_str()), &PQclear);
  const ExecStatusType status = PQresultStatus(result.get());
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return true;
  std::cerr << "admin SQL failed: " << PQresultErrorMessage(result.get());
  return false;
}

std::string fresh_postgres_schema() {
  // Counted from 1 within the process: process 4321 makes contract_4321_1, then contract_4321_2.
  static std::atomic<int> counter{0};
  // The process id keeps schemas of test processes sharing one server apart.
  const std::string schema =
      "contract_" + std::to_string(::getpid()) + "_" + std::to_string(counter.fetch_add(1) + 1);
  if (!run_admin_sql("CREATE SCHEMA " + schema)) throw std::runtime_error("cannot create schema " + schema);
  return "options='-c search_path=" + schema + "'";
}

std::string environment_conninfo() {
  std::string conninfo;
  for (const auto& [key, variable] : {std::pair{"host", "PGHOST"}, std::pair{"port", "PGPORT"},
                                      std::pair{"user", "PGUSER"}, std::pair{"dbname", "PGDATABASE"}}) {
    // An unset variable is left out, which leaves libpq to its own default.
    if (const char* value = std::getenv(variable)) conninfo += std::string(key) + "=" + value + " ";
  }
  return conninfo;
}

}  // namespace gavelry::testing
