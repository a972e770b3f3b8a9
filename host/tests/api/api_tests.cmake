# The REST layer: money, date-times, bodies, request targets, JSON and whole answers
# over a small fake store; the exports' ZIP files.
set(GAVELRY_API_TEST_DIR "${CMAKE_CURRENT_LIST_DIR}")
add_executable(gavelry_api_tests
  "${GAVELRY_API_TEST_DIR}/api_analytics_test.cpp"
  "${GAVELRY_API_TEST_DIR}/api_csv_test.cpp"
  "${GAVELRY_API_TEST_DIR}/api_test.cpp"
  "${GAVELRY_API_TEST_DIR}/csv_test.cpp"
  "${GAVELRY_API_TEST_DIR}/date_time_test.cpp"
  "${GAVELRY_API_TEST_DIR}/json_object_test.cpp"
  "${GAVELRY_API_TEST_DIR}/json_writing_test.cpp"
  "${GAVELRY_API_TEST_DIR}/lot_import_test.cpp"
  "${GAVELRY_API_TEST_DIR}/money_test.cpp"
  "${GAVELRY_API_TEST_DIR}/platforms_api_test.cpp"
  "${GAVELRY_API_TEST_DIR}/report_formats_test.cpp"
  "${GAVELRY_API_TEST_DIR}/request_bodies_test.cpp"
  "${GAVELRY_API_TEST_DIR}/request_target_test.cpp"
  "${GAVELRY_API_TEST_DIR}/settings_api_test.cpp"
  "${GAVELRY_API_TEST_DIR}/zip_archive_test.cpp")
target_include_directories(gavelry_api_tests PRIVATE "${GAVELRY_API_TEST_DIR}")
# libzip (Debian's libzip-dev), another reader, reads the ZIP files back;
# zlib checks their CRCs on its own.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
find_package(ZLIB REQUIRED)
target_link_libraries(gavelry_api_tests PRIVATE gavelry_api PkgConfig::LIBZIP ZLIB::ZLIB GTest::gtest_main)
gavelry_discover_tests(gavelry_api_tests DISCOVERY_TIMEOUT 60)

# The same ZIP files read by another reader, Python's zipfile.
add_executable(gavelry_zip_archive_tool "${GAVELRY_API_TEST_DIR}/zip_archive_tool.cpp")
target_link_libraries(gavelry_zip_archive_tool PRIVATE gavelry_api)
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND AND NOT GAVELRY_SANITIZE)
  add_test(NAME zip_archive_python
           COMMAND Python3::Interpreter "${GAVELRY_API_TEST_DIR}/zip_archive_check.py"
                   $<TARGET_FILE:gavelry_zip_archive_tool>)
endif()

# A bounded run of the API's fuzz target, from the clang tree (see fuzz/).
if(GAVELRY_FUZZ_TREE)
  add_test(NAME api_fuzz
           COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/run_fuzz.sh" "${GAVELRY_FUZZ_TREE}/fuzz/gavelry_api_fuzz"
                   "${CMAKE_CURRENT_SOURCE_DIR}/../fuzz/api_corpus" 60)
endif()
