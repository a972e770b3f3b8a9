# The REST backend of store mode: routing, validation, JSON and problem
# answers over the store interface. Pure: no SQL, no sockets; photos are
# decoded and shrunk through photo/.
find_package(nlohmann_json REQUIRED)
# libcsv (Debian's libcsv-dev): a strict RFC 4180 reader; it ships no
# pkg-config file.
find_path(LIBCSV_INCLUDE_DIR csv.h REQUIRED)
find_library(LIBCSV_LIBRARY csv REQUIRED)
# libdeflate (Debian's libdeflate-dev): the CRC-32 of the exports' ZIP entries.
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)

add_library(gavelry_api STATIC
  "${CMAKE_CURRENT_LIST_DIR}/analytics_json.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/answer_cache.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/api.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/body_limits.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/clock.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/csv_export.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/csv_reader.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/date_time.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/decimal.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/export_answer.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/export_plan.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/field_values.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/import_json.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/json_object.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/json_writing.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/lot_filter.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/lot_import.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/mappings_json.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/results_answer.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/money.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/photo_answers.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/photo_order.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/platforms_json.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/problem.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/report_dates.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/report_formats.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/request_bodies.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/request_target.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/settings_json.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/zip_archive.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/zip_stream.cpp")
# gavelry_serve brings the request and response types and percent decoding.
target_include_directories(gavelry_api PRIVATE "${LIBCSV_INCLUDE_DIR}")
target_link_libraries(gavelry_api PUBLIC gavelry_domain gavelry_codecs gavelry_platforms gavelry_log gavelry_photo gavelry_serve nlohmann_json::nlohmann_json
                      PRIVATE "${LIBCSV_LIBRARY}" PkgConfig::LIBDEFLATE)
