# Formats, not HTTP: CSV both ways (the RFC 4180 reader and writer, the
# spreadsheet-formula guard), ZIP archives made as they are sent (the one
# piece of HTTP here is the body stream a ZIP is sent as), exact decimals and
# money, and dates in UTC and in local time.
find_package(nlohmann_json REQUIRED)
# libcsv (Debian's libcsv-dev): a strict RFC 4180 reader; it ships no
# pkg-config file.
find_path(LIBCSV_INCLUDE_DIR csv.h REQUIRED)
find_library(LIBCSV_LIBRARY csv REQUIRED)
# libdeflate (Debian's libdeflate-dev): the CRC-32 of the ZIP entries.
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)

add_library(gavelry_codecs STATIC
  "${CMAKE_CURRENT_LIST_DIR}/csv_reader.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/csv_writer.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/date_time.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/decimal.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/formula_guard.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/money.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/report_dates.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/zip_archive.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/zip_stream.cpp")
# gavelry_http_types brings the body stream a ZIP is sent as.
target_include_directories(gavelry_codecs PRIVATE "${LIBCSV_INCLUDE_DIR}")
target_link_libraries(gavelry_codecs PUBLIC gavelry_domain gavelry_http_types nlohmann_json::nlohmann_json
                      PRIVATE "${LIBCSV_LIBRARY}" PkgConfig::LIBDEFLATE Threads::Threads)
