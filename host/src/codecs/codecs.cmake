# Formats, not HTTP: the RFC 4180 writer and the spreadsheet-formula guard.
add_library(gavelry_codecs STATIC
  "${CMAKE_CURRENT_LIST_DIR}/csv_writer.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/formula_guard.cpp")
target_link_libraries(gavelry_codecs PUBLIC gavelry_core)
