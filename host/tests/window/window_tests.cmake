# Window tests: the real window on a display of its own (Xvfb, a window
# manager, a session bus), driven by a probe build of the application that
# takes commands on standard input. The shipped gavelry takes no arguments;
# only the probe has the hook. Also the desktop unit tests that need no display.

pkg_check_modules(JSONGLIB REQUIRED IMPORTED_TARGET json-glib-1.0)

set(GAVELRY_WINDOW_TEST_DIR "${CMAKE_CURRENT_LIST_DIR}")

add_executable(window_probe "${GAVELRY_WINDOW_TEST_DIR}/window_probe.cpp")
target_link_libraries(window_probe PRIVATE gavelry_app PkgConfig::JSONGLIB)

add_executable(gavelry_window_tests
  "${GAVELRY_WINDOW_TEST_DIR}/window_main.cpp"
  "${GAVELRY_WINDOW_TEST_DIR}/child_process.cpp"
  "${GAVELRY_WINDOW_TEST_DIR}/json.cpp"
  "${GAVELRY_WINDOW_TEST_DIR}/probe_client.cpp"
  "${GAVELRY_WINDOW_TEST_DIR}/x11.cpp"
  "${GAVELRY_WINDOW_TEST_DIR}/window_test.cpp"
  "${GAVELRY_WINDOW_TEST_DIR}/menu_test.cpp"
  "${GAVELRY_WINDOW_TEST_DIR}/editing_test.cpp"
  "${GAVELRY_WINDOW_TEST_DIR}/exit_status_test.cpp"
  "${GAVELRY_WINDOW_TEST_DIR}/scheme_bridge_test.cpp"
  "${GAVELRY_WINDOW_TEST_DIR}/memory_policy_test.cpp")
target_include_directories(gavelry_window_tests PRIVATE "${GAVELRY_WINDOW_TEST_DIR}")
target_link_libraries(gavelry_window_tests PRIVATE gavelry_app PkgConfig::JSONGLIB GTest::gtest)
target_compile_definitions(gavelry_window_tests PRIVATE
  GAVELRY_WINDOW_PROBE="$<TARGET_FILE:window_probe>"
  GAVELRY_EXECUTABLE="$<TARGET_FILE:gavelry>")
add_dependencies(gavelry_window_tests window_probe gavelry)
# Every test runs on a display of its own.
set_target_properties(gavelry_window_tests PROPERTIES
  CROSSCOMPILING_EMULATOR "${GAVELRY_WINDOW_TEST_DIR}/with_display.sh")
gavelry_discover_tests(gavelry_window_tests
  TEST_PREFIX "window."
  DISCOVERY_MODE PRE_TEST
  DISCOVERY_TIMEOUT 120
  PROPERTIES TIMEOUT 300 LABELS window RESOURCE_LOCK gavelry_window_display)

add_executable(gavelry_desktop_unit_tests "${GAVELRY_WINDOW_TEST_DIR}/desktop_unit_test.cpp")
target_link_libraries(gavelry_desktop_unit_tests PRIVATE gavelry_app gavelry_store_mode GTest::gtest_main)
gavelry_discover_tests(gavelry_desktop_unit_tests DISCOVERY_TIMEOUT 60)

# A user's walk through every page, and typing and the clipboard in the lots
# page's fields, with real pointer and keys.
target_sources(gavelry_window_tests PRIVATE
  "${GAVELRY_WINDOW_TEST_DIR}/console_messages.cpp"
  "${GAVELRY_WINDOW_TEST_DIR}/page_driver.cpp"
  "${GAVELRY_WINDOW_TEST_DIR}/journey_test.cpp"
  "${GAVELRY_WINDOW_TEST_DIR}/lots_fields_test.cpp"
  "${GAVELRY_WINDOW_TEST_DIR}/store_mode_test.cpp"
  "${GAVELRY_WINDOW_TEST_DIR}/downloads_test.cpp"
  "${GAVELRY_WINDOW_TEST_DIR}/export_test.cpp"
  "${GAVELRY_WINDOW_TEST_DIR}/save_dialog.cpp")

# A lot's photos: chosen in the file chooser, and dropped from another
# program, which is a small GTK program offering a file to drag.
add_executable(file_drag_source "${GAVELRY_WINDOW_TEST_DIR}/file_drag_source.cpp")
target_link_libraries(file_drag_source PRIVATE PkgConfig::GTK4)
target_sources(gavelry_window_tests PRIVATE
  "${GAVELRY_WINDOW_TEST_DIR}/file_chooser.cpp"
  "${GAVELRY_WINDOW_TEST_DIR}/photos_test.cpp"
  "${GAVELRY_WINDOW_TEST_DIR}/import_test.cpp")
target_compile_definitions(gavelry_window_tests PRIVATE GAVELRY_FILE_DRAG_SOURCE="$<TARGET_FILE:file_drag_source>")
add_dependencies(gavelry_window_tests file_drag_source)

# A lot's whole life and every page by real keys alone, on a store.
target_sources(gavelry_window_tests PRIVATE "${GAVELRY_WINDOW_TEST_DIR}/keyboard_journey_test.cpp")
