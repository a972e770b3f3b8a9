# What Gavelry knows of each platform that takes listing files, one file per
# platform, and the listing files made and checked through them. Pure.
find_package(nlohmann_json REQUIRED)

# Whatnot's category tree, built into the program from the published data.
set(GAVELRY_WHATNOT_TAXONOMY "${CMAKE_CURRENT_LIST_DIR}/data/whatnot_taxonomy.json")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${GAVELRY_WHATNOT_TAXONOMY}")
file(READ "${GAVELRY_WHATNOT_TAXONOMY}" WHATNOT_TAXONOMY_JSON)
configure_file("${CMAKE_CURRENT_LIST_DIR}/whatnot_taxonomy_data.cpp.in"
               "${CMAKE_CURRENT_BINARY_DIR}/generated/whatnot_taxonomy_data.cpp" @ONLY)

add_library(gavelry_platforms STATIC
  "${CMAKE_CURRENT_LIST_DIR}/listing_rules.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/listing_file.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/registry.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/whatnot.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/whatnot_taxonomy.cpp"
  "${CMAKE_CURRENT_BINARY_DIR}/generated/whatnot_taxonomy_data.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/ebay.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/hibid.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/proxibid.cpp")
target_link_libraries(gavelry_platforms PUBLIC gavelry_domain gavelry_codecs PRIVATE nlohmann_json::nlohmann_json)
