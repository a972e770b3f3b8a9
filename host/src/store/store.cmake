# The stores behind the API. SQLite is the system's libsqlite3, the same copy
# the web engine in this process links: never a second, bundled one.
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)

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
  "${CMAKE_CURRENT_LIST_DIR}/sqlite/sqlite_store.cpp")
target_link_libraries(gavelry_store_sqlite PUBLIC gavelry_domain PkgConfig::SQLITE3 Threads::Threads)
