# The start-up benchmark: Gavelry against a bare WebKitGTK program, on a
# display of its own. Run it with: cmake --build <tree> --target run_startup_bench

set(GAVELRY_STARTUP_BENCH_DIR "${CMAKE_CURRENT_LIST_DIR}")

add_library(gavelry_startup_probe_lib STATIC "${GAVELRY_STARTUP_BENCH_DIR}/startup_probe.cpp")
target_include_directories(gavelry_startup_probe_lib PUBLIC "${GAVELRY_STARTUP_BENCH_DIR}")
target_link_libraries(gavelry_startup_probe_lib PUBLIC PkgConfig::WEBKITGTK)

add_executable(gavelry_startup_probe "${GAVELRY_STARTUP_BENCH_DIR}/gavelry_startup_probe.cpp")
target_link_libraries(gavelry_startup_probe PRIVATE gavelry_app gavelry_startup_probe_lib)

add_executable(bare_webview "${GAVELRY_STARTUP_BENCH_DIR}/bare_webview.cpp")
target_link_libraries(bare_webview PRIVATE gavelry_startup_probe_lib PkgConfig::GTK4)

add_executable(gavelry_startup_bench
  "${GAVELRY_STARTUP_BENCH_DIR}/startup_bench.cpp"
  "${CMAKE_CURRENT_SOURCE_DIR}/tests/window/child_process.cpp")
target_include_directories(gavelry_startup_bench PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tests/window")
target_compile_definitions(gavelry_startup_bench PRIVATE
  GAVELRY_STARTUP_PROBE="$<TARGET_FILE:gavelry_startup_probe>"
  GAVELRY_BARE_WEBVIEW="$<TARGET_FILE:bare_webview>")
add_dependencies(gavelry_startup_bench gavelry_startup_probe bare_webview)

add_custom_target(run_startup_bench
  COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/tests/window/with_display.sh" "$<TARGET_FILE:gavelry_startup_bench>"
  DEPENDS gavelry_startup_bench
  USES_TERMINAL
  COMMENT "Start-up: Gavelry against a bare WebKitGTK program")
