# The REST layer: bodies, request targets, JSON and whole answers over a small
# fake store; the lots' CSV export and import, the platforms' answers and
# reports.
set(GAVELRY_API_TEST_DIR "${CMAKE_CURRENT_LIST_DIR}")
add_executable(gavelry_api_tests
  "${GAVELRY_API_TEST_DIR}/api_analytics_test.cpp"
  "${GAVELRY_API_TEST_DIR}/api_csv_test.cpp"
  "${GAVELRY_API_TEST_DIR}/api_test.cpp"
  "${GAVELRY_API_TEST_DIR}/csv_export_test.cpp"
  "${GAVELRY_API_TEST_DIR}/json_object_test.cpp"
  "${GAVELRY_API_TEST_DIR}/json_writing_test.cpp"
  "${GAVELRY_API_TEST_DIR}/lot_import_test.cpp"
  "${GAVELRY_API_TEST_DIR}/platforms_api_test.cpp"
  "${GAVELRY_API_TEST_DIR}/report_formats_test.cpp"
  "${GAVELRY_API_TEST_DIR}/request_bodies_test.cpp"
  "${GAVELRY_API_TEST_DIR}/request_body_test.cpp"
  "${GAVELRY_API_TEST_DIR}/request_target_test.cpp"
  "${GAVELRY_API_TEST_DIR}/settings_api_test.cpp")
target_include_directories(gavelry_api_tests PRIVATE "${GAVELRY_API_TEST_DIR}")
target_link_libraries(gavelry_api_tests PRIVATE gavelry_api GTest::gtest_main)
gavelry_discover_tests(gavelry_api_tests DISCOVERY_TIMEOUT 60)

# A bounded run of the API's fuzz target, from the clang tree (see fuzz/).
if(GAVELRY_FUZZ_TREE)
  add_test(NAME api_fuzz
           COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/run_fuzz.sh" "${GAVELRY_FUZZ_TREE}/fuzz/gavelry_api_fuzz"
                   "${CMAKE_CURRENT_SOURCE_DIR}/../fuzz/api_corpus" 60)
endif()
