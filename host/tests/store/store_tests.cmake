# The domain rules (pure) and the stores behind the API.
set(GAVELRY_STORE_TESTS_DIR "${CMAKE_CURRENT_LIST_DIR}")

add_executable(gavelry_domain_tests
  "${GAVELRY_STORE_TESTS_DIR}/text_test.cpp"
  "${GAVELRY_STORE_TESTS_DIR}/rules_test.cpp")
target_link_libraries(gavelry_domain_tests PRIVATE gavelry_domain GTest::gtest_main)
gtest_discover_tests(gavelry_domain_tests DISCOVERY_TIMEOUT 60)
