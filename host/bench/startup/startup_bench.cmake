# The start-up benchmark: Gavelry against a bare WebKitGTK program, on a
# display of its own. Run it with: cmake --build <tree> --target run_startup_bench
# Beside it, the lots page on two stores (photo_figures.py makes them).

set(GAVELRY_STARTUP_BENCH_DIR "${CMAKE_CURRENT_LIST_DIR}")

add_library(gavelry_startup_probe_lib STATIC
  "${GAVELRY_STARTUP_BENCH_DIR}/startup_probe.cpp"
  "${GAVELRY_STARTUP_BENCH_DIR}/lots_page_probe.cpp")
target_include_directories(gavelry_startup_probe_lib PUBLIC "${GAVELRY_STARTUP_BENCH_DIR}")
target_link_libraries(gavelry_startup_probe_lib PUBLIC PkgConfig::WEBKITGTK)

add_executable(gavelry_startup_probe "${GAVELRY_STARTUP_BENCH_DIR}/gavelry_startup_probe.cpp")
target_link_libraries(gavelry_startup_probe PRIVATE gavelry_app gavelry_startup_probe_lib)

add_executable(bare_webview "${GAVELRY_STARTUP_BENCH_DIR}/bare_webview.cpp")
target_link_libraries(bare_webview PRIVATE gavelry_startup_probe_lib PkgConfig::GTK4)

# Memory and CPU time of a contender's process tree, read from /proc with the window tests' helpers.
add_library(gavelry_bench_launch STATIC
  "${GAVELRY_STARTUP_BENCH_DIR}/process_tree.cpp"
  "${CMAKE_CURRENT_SOURCE_DIR}/tests/window/child_process.cpp")
target_include_directories(gavelry_bench_launch PUBLIC
  "${GAVELRY_STARTUP_BENCH_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/tests/window")

add_executable(gavelry_startup_bench "${GAVELRY_STARTUP_BENCH_DIR}/startup_bench.cpp")
target_link_libraries(gavelry_startup_bench PRIVATE gavelry_bench_launch)
target_compile_definitions(gavelry_startup_bench PRIVATE
  GAVELRY_STARTUP_PROBE="$<TARGET_FILE:gavelry_startup_probe>"
  GAVELRY_BARE_WEBVIEW="$<TARGET_FILE:bare_webview>")
add_dependencies(gavelry_startup_bench gavelry_startup_probe bare_webview)

add_executable(gavelry_lots_page_bench "${GAVELRY_STARTUP_BENCH_DIR}/lots_page_bench.cpp")
target_link_libraries(gavelry_lots_page_bench PRIVATE gavelry_bench_launch)
target_compile_definitions(gavelry_lots_page_bench PRIVATE GAVELRY_STARTUP_PROBE="$<TARGET_FILE:gavelry_startup_probe>")
add_dependencies(gavelry_lots_page_bench gavelry_startup_probe)

add_custom_target(run_startup_bench
  COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/tests/window/with_display.sh" "$<TARGET_FILE:gavelry_startup_bench>"
  DEPENDS gavelry_startup_bench
  USES_TERMINAL
  COMMENT "Start-up: Gavelry against a bare WebKitGTK program")
