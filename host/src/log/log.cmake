# The program's log on standard error.
add_library(gavelry_log STATIC "${CMAKE_CURRENT_LIST_DIR}/log.cpp")
target_link_libraries(gavelry_log PUBLIC gavelry_core)
