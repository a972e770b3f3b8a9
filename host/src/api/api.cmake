# The REST backend of store mode: routing, validation, JSON and problem
# answers over the store interface. Pure: no SQL, no sockets; photos are
# decoded and shrunk through photo/, CSV, ZIP, money and dates are codecs/.
find_package(nlohmann_json REQUIRED)

add_library(gavelry_api STATIC
  "${CMAKE_CURRENT_LIST_DIR}/analytics_json.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/answer_cache.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/api.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/body_limits.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/clock.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/csv_export.cpp"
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
  "${CMAKE_CURRENT_LIST_DIR}/routes.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/photo_answers.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/photo_order.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/platforms_json.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/problem.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/report_formats.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/request_bodies.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/request_body.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/request_target.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/settings_json.cpp")
# gavelry_serve brings the request and response types and percent decoding.
target_link_libraries(gavelry_api PUBLIC gavelry_codecs gavelry_domain gavelry_platforms gavelry_log gavelry_photo
                                         gavelry_serve nlohmann_json::nlohmann_json)
