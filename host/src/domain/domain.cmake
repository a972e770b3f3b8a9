# The error convention (header-only) and the domain records and rules: pure,
# no I/O, shared by the stores and the API; the one exception is the
# machine's zone, read through the C library (local_time.cpp).
find_path(TL_EXPECTED_INCLUDE_DIR tl/expected.hpp REQUIRED)
add_library(gavelry_core INTERFACE)
target_include_directories(gavelry_core INTERFACE "${CMAKE_CURRENT_LIST_DIR}/.." "${TL_EXPECTED_INCLUDE_DIR}")

add_library(gavelry_domain STATIC
  "${CMAKE_CURRENT_LIST_DIR}/records.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/text.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/field_limits.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/rules.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/listings.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/analytics.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/tallies.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/backup_policy.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/local_time.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/photos.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/settings.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/report_results.cpp")
target_link_libraries(gavelry_domain PUBLIC gavelry_core)
