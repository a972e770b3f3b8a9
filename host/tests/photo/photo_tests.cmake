# A lot's photos, on real images made by the tests with libvips, zlib and
# ImageMagick's convert.
set(GAVELRY_PHOTO_TESTS_DIR "${CMAKE_CURRENT_LIST_DIR}")
pkg_check_modules(ZLIB_PC REQUIRED IMPORTED_TARGET zlib)

add_library(gavelry_photo_test_images STATIC "${GAVELRY_PHOTO_TESTS_DIR}/test_images.cpp")
target_link_libraries(gavelry_photo_test_images PUBLIC gavelry_photo PkgConfig::VIPS PkgConfig::ZLIB_PC)

add_executable(gavelry_photo_tests "${GAVELRY_PHOTO_TESTS_DIR}/photo_test.cpp")
target_link_libraries(gavelry_photo_tests PRIVATE gavelry_photo_test_images GTest::gmock GTest::gtest_main)
gavelry_discover_tests(gavelry_photo_tests DISCOVERY_TIMEOUT 60)

# The bomb's time and peak memory, measured in a process of its own.
add_executable(gavelry_photo_bomb_test "${GAVELRY_PHOTO_TESTS_DIR}/photo_bomb_test.cpp")
target_link_libraries(gavelry_photo_bomb_test PRIVATE gavelry_photo_test_images GTest::gmock GTest::gtest_main)
gavelry_discover_tests(gavelry_photo_bomb_test DISCOVERY_TIMEOUT 60)
