# The desktop application: the shell with its platform backend, the start-up
# routine, the gavelry executable, its window tests and the start-up benchmark.
# Included by CMakeLists.txt when GAVELRY_WITH_WINDOW is on.

pkg_check_modules(GTK4 REQUIRED IMPORTED_TARGET gtk4)
pkg_check_modules(WEBKITGTK REQUIRED IMPORTED_TARGET webkitgtk-6.0)

# ---- the shell: one interface, one backend per platform ---------------------
# It sees requests and responses (gavelry_http_types) and nothing else of the
# application: what it opens comes in as a description from app/.
add_library(gavelry_shell STATIC
  src/shell/fatal.cpp
  src/shell/menu.cpp
  src/shell/default_menu.cpp
  src/shell/navigation.cpp)
target_include_directories(gavelry_shell PUBLIC src)
target_link_libraries(gavelry_shell PUBLIC gavelry_core gavelry_log gavelry_http_types)

# Linux: GTK 4 and WebKitGTK 6.0.
add_library(gavelry_shell_gtk STATIC
  src/shell/gtk/gtk_app.cpp
  src/shell/gtk/memory_policy.cpp
  src/shell/gtk/render_policy.cpp
  src/shell/gtk/main_window.cpp
  src/shell/gtk/scheme_bridge.cpp
  src/shell/gtk/menu_bar.cpp
  src/shell/gtk/about_dialog.cpp
  src/shell/gtk/window_icon.cpp
  src/shell/gtk/downloads.cpp
  src/shell/gtk/navigation_policy.cpp)
target_link_libraries(gavelry_shell_gtk PUBLIC gavelry_shell PkgConfig::GTK4 PkgConfig::WEBKITGTK)
set(GAVELRY_SHELL_BACKEND gavelry_shell_gtk)

# ---- start-up, the composition of the desktop, and the executable -----------
add_library(gavelry_startup STATIC src/app/context_thread.cpp)
target_include_directories(gavelry_startup PUBLIC src)
target_link_libraries(gavelry_startup PUBLIC gavelry_core Threads::Threads)

# Where the store module is installed; the program finds it from its own folder.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(GAVELRY_MODULE_DIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}/gavelry")
else()
  set(GAVELRY_MODULE_DIR "lib/gavelry")
endif()
add_library(gavelry_app STATIC src/app/run.cpp src/app/shell_description.cpp src/app/window_store_opening.cpp)
target_link_libraries(gavelry_app PUBLIC gavelry_startup gavelry_app_handler ${GAVELRY_SHELL_BACKEND} ${CMAKE_DL_LIBS})
target_compile_definitions(gavelry_app PUBLIC GAVELRY_INSTALLED_MODULE_FOLDER="../${GAVELRY_MODULE_DIR}")

# Store mode for the window: loaded only when --data names a store, so that
# the demo never loads SQLite, libpq, libvips and the rest (window_store.hpp).
# Its libraries are linked in whole and kept out of its exported symbols.
add_library(gavelry_store_module MODULE src/app/window_store_module.cpp)
set_target_properties(gavelry_store_module PROPERTIES OUTPUT_NAME gavelry-store PREFIX "")
target_link_libraries(gavelry_store_module PRIVATE gavelry_store_mode)
target_link_options(gavelry_store_module PRIVATE -Wl,--exclude-libs,ALL -Wl,-z,defs)
add_dependencies(gavelry_app gavelry_store_module)

add_executable(gavelry src/app/main.cpp)
target_link_libraries(gavelry PRIVATE gavelry_app gavelry_args)

# ---- window tests (a display of their own under Xvfb) and desktop unit tests ---
if(GAVELRY_WITH_TESTS AND NOT GAVELRY_SANITIZE)
  include(tests/window/window_tests.cmake)
endif()

# ---- start-up benchmark: a command of its own, not a test -------------------
if(GAVELRY_WITH_BENCHMARKS AND NOT GAVELRY_SANITIZE)
  include(bench/startup/startup_bench.cmake)
endif()
