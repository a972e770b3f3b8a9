# The domain's records and rules: pure, no I/O. The field limits are also
# held against the page's copy of them (web/domain/fieldLimits.json).
set(GAVELRY_DOMAIN_TESTS_DIR "${CMAKE_CURRENT_LIST_DIR}")

find_package(nlohmann_json 3 REQUIRED)
add_executable(gavelry_domain_tests
  "${GAVELRY_DOMAIN_TESTS_DIR}/analytics_test.cpp"
  "${GAVELRY_DOMAIN_TESTS_DIR}/backup_policy_test.cpp"
  "${GAVELRY_DOMAIN_TESTS_DIR}/field_limits_test.cpp"
  "${GAVELRY_DOMAIN_TESTS_DIR}/listings_test.cpp"
  "${GAVELRY_DOMAIN_TESTS_DIR}/local_time_test.cpp"
  "${GAVELRY_DOMAIN_TESTS_DIR}/report_results_test.cpp"
  "${GAVELRY_DOMAIN_TESTS_DIR}/tallies_test.cpp"
  "${GAVELRY_DOMAIN_TESTS_DIR}/text_test.cpp"
  "${GAVELRY_DOMAIN_TESTS_DIR}/rules_test.cpp")
target_link_libraries(gavelry_domain_tests PRIVATE gavelry_domain nlohmann_json::nlohmann_json GTest::gtest_main)
target_compile_definitions(gavelry_domain_tests PRIVATE
  GAVELRY_WEB_FIELD_LIMITS="${GAVELRY_DOMAIN_TESTS_DIR}/../../../web/domain/fieldLimits.json")
gavelry_discover_tests(gavelry_domain_tests DISCOVERY_TIMEOUT 60)
