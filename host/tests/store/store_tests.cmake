# The stores behind the API.
set(GAVELRY_STORE_TESTS_DIR "${CMAKE_CURRENT_LIST_DIR}")

# The Store contract (any implementation), reusable by the next store.
add_library(gavelry_store_contract STATIC
  "${GAVELRY_STORE_TESTS_DIR}/store_analytics_contract_test.cpp"
  "${GAVELRY_STORE_TESTS_DIR}/store_checks.cpp"
  "${GAVELRY_STORE_TESTS_DIR}/store_contract_test.cpp"
  "${GAVELRY_STORE_TESTS_DIR}/store_photos_contract_test.cpp"
  "${GAVELRY_STORE_TESTS_DIR}/store_listings_contract_test.cpp"
  "${GAVELRY_STORE_TESTS_DIR}/store_settings_contract_test.cpp"
  "${GAVELRY_STORE_TESTS_DIR}/store_stats_contract_test.cpp")
target_include_directories(gavelry_store_contract PUBLIC "${GAVELRY_STORE_TESTS_DIR}")
target_link_libraries(gavelry_store_contract PUBLIC gavelry_domain GTest::gtest Threads::Threads)

if(TARGET gavelry_store_sqlite)
  add_executable(gavelry_sqlite_store_tests
    "${GAVELRY_STORE_TESTS_DIR}/sqlite_contract_test.cpp"
    "${GAVELRY_STORE_TESTS_DIR}/sqlite_group_commit_test.cpp"
    "${GAVELRY_STORE_TESTS_DIR}/sqlite_store_test.cpp"
    "${GAVELRY_STORE_TESTS_DIR}/sqlite_migration_test.cpp"
    "${GAVELRY_STORE_TESTS_DIR}/sqlite_processes_test.cpp"
    "${GAVELRY_STORE_TESTS_DIR}/sqlite_backup_test.cpp"
    "${GAVELRY_STORE_TESTS_DIR}/sqlite_restore_test.cpp")
  # The contract's tests live in a library no symbol of this program refers
  # to: link all of it, or the linker would leave them out.
  target_link_libraries(gavelry_sqlite_store_tests PRIVATE
    "$<LINK_LIBRARY:WHOLE_ARCHIVE,gavelry_store_contract>" gavelry_store_sqlite GTest::gtest_main)
  target_compile_definitions(gavelry_sqlite_store_tests PRIVATE
    GAVELRY_STORE_FIXTURES="${GAVELRY_STORE_TESTS_DIR}/fixtures")
  gavelry_discover_tests(gavelry_sqlite_store_tests DISCOVERY_TIMEOUT 60)
endif()

# The PostgreSQL store against a throwaway cluster: pg_virtualenv starts one
# (a few seconds), sets libpq's environment to it, runs the binary and drops
# it. One CTest test per binary, so the cluster is started once for all its
# cases. Clusters of pg_virtualenv share one name when run as root, so these
# tests never run at the same time as each other.
find_program(GAVELRY_PG_VIRTUALENV pg_virtualenv)
if(TARGET gavelry_store_postgres AND GAVELRY_PG_VIRTUALENV)
  add_executable(gavelry_postgres_store_tests
    "${GAVELRY_STORE_TESTS_DIR}/postgres_test_support.cpp"
    "${GAVELRY_STORE_TESTS_DIR}/postgres_contract_test.cpp")
  target_link_libraries(gavelry_postgres_store_tests PRIVATE
    "$<LINK_LIBRARY:WHOLE_ARCHIVE,gavelry_store_contract>" gavelry_store_postgres GTest::gtest_main)
  add_test(NAME postgres_store_tests
           COMMAND "${GAVELRY_PG_VIRTUALENV}" -v 15 $<TARGET_FILE:gavelry_postgres_store_tests>)
  set_tests_properties(postgres_store_tests PROPERTIES
    LABELS postgres RESOURCE_LOCK pg_virtualenv TIMEOUT 600)
endif()
