# The stores behind the API. SQLite is the system's libsqlite3, the same copy
# the web engine in this process links: never a second, bundled one.
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)

# The store's logic, once, over the backend that each database implements.
add_library(gavelry_store_logic STATIC "${CMAKE_CURRENT_LIST_DIR}/store_logic.cpp"
                                      "${CMAKE_CURRENT_LIST_DIR}/listing_rows.cpp"
                                      "${CMAKE_CURRENT_LIST_DIR}/results_import.cpp")
target_link_libraries(gavelry_store_logic PUBLIC gavelry_domain)

add_library(gavelry_store_sqlite STATIC
  "${CMAKE_CURRENT_LIST_DIR}/sqlite/database_file.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/sqlite/connection.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/sqlite/connection_pool.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/sqlite/group_commit.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/sqlite/transaction.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/sqlite/schema.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/sqlite/rows.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/sqlite/queries.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/sqlite/analytics_queries.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/sqlite/file_check.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/sqlite/sqlite_store.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/sqlite/store_lock.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/sqlite/backup.cpp")
target_link_libraries(gavelry_store_sqlite PUBLIC gavelry_store_logic PkgConfig::SQLITE3 Threads::Threads)

# The shared store on PostgreSQL, through the client library only (libpq).
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)

add_library(gavelry_store_postgres STATIC
  "${CMAKE_CURRENT_LIST_DIR}/postgres/connection.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/postgres/connection_pool.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/postgres/transaction.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/postgres/schema.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/postgres/rows.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/postgres/queries.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/postgres/analytics_queries.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/postgres/postgres_store.cpp")
target_link_libraries(gavelry_store_postgres PUBLIC gavelry_store_logic PkgConfig::LIBPQ Threads::Threads)

# One SQLite store copied into an empty PostgreSQL store.
add_library(gavelry_store_copy STATIC "${CMAKE_CURRENT_LIST_DIR}/copy/sqlite_to_postgres.cpp")
target_link_libraries(gavelry_store_copy PUBLIC gavelry_store_sqlite gavelry_store_postgres)
