# Each platform's knowledge: its listing file to the byte, its checks and
# warnings, its lot numbers, Whatnot's category tree and the registry.
set(GAVELRY_PLATFORMS_TEST_DIR "${CMAKE_CURRENT_LIST_DIR}")
add_executable(gavelry_platforms_tests
  "${GAVELRY_PLATFORMS_TEST_DIR}/listing_file_test.cpp"
  "${GAVELRY_PLATFORMS_TEST_DIR}/platform_rules_test.cpp"
  "${GAVELRY_PLATFORMS_TEST_DIR}/whatnot_taxonomy_test.cpp")
target_link_libraries(gavelry_platforms_tests PRIVATE gavelry_platforms gavelry_codecs GTest::gtest_main)
gavelry_discover_tests(gavelry_platforms_tests DISCOVERY_TIMEOUT 60)
