# The domain rules (pure) and the stores behind the API.
set(GAVELRY_STORE_TESTS_DIR "${CMAKE_CURRENT_LIST_DIR}")

add_executable(gavelry_domain_tests
  "${GAVELRY_STORE_TESTS_DIR}/analytics_test.cpp"
  "${GAVELRY_STORE_TESTS_DIR}/text_test.cpp"
  "${GAVELRY_STORE_TESTS_DIR}/rules_test.cpp")
target_link_libraries(gavelry_domain_tests PRIVATE gavelry_domain GTest::gtest_main)
gavelry_discover_tests(gavelry_domain_tests DISCOVERY_TIMEOUT 60)

# The Store contract (any implementation), reusable by the next store.
add_library(gavelry_store_contract STATIC
  "${GAVELRY_STORE_TESTS_DIR}/store_analytics_contract_test.cpp"
  "${GAVELRY_STORE_TESTS_DIR}/store_checks.cpp"
  "${GAVELRY_STORE_TESTS_DIR}/store_contract_test.cpp"
  "${GAVELRY_STORE_TESTS_DIR}/store_stats_contract_test.cpp")
target_include_directories(gavelry_store_contract PUBLIC "${GAVELRY_STORE_TESTS_DIR}")
target_link_libraries(gavelry_store_contract PUBLIC gavelry_domain GTest::gtest Threads::Threads)

if(TARGET gavelry_store_sqlite)
  add_executable(gavelry_sqlite_store_tests
    "${GAVELRY_STORE_TESTS_DIR}/sqlite_contract_test.cpp"
    "${GAVELRY_STORE_TESTS_DIR}/sqlite_group_commit_test.cpp"
    "${GAVELRY_STORE_TESTS_DIR}/sqlite_store_test.cpp"
    "${GAVELRY_STORE_TESTS_DIR}/sqlite_migration_test.cpp"
    "${GAVELRY_STORE_TESTS_DIR}/sqlite_processes_test.cpp")
  # The contract's tests live in a library no symbol of this program refers
  # to: link all of it, or the linker would leave them out.
  target_link_libraries(gavelry_sqlite_store_tests PRIVATE
    "$<LINK_LIBRARY:WHOLE_ARCHIVE,gavelry_store_contract>" gavelry_store_sqlite GTest::gtest_main)
  target_compile_definitions(gavelry_sqlite_store_tests PRIVATE
    GAVELRY_STORE_FIXTURES="${GAVELRY_STORE_TESTS_DIR}/fixtures")
  gavelry_discover_tests(gavelry_sqlite_store_tests DISCOVERY_TIMEOUT 60)
endif()
