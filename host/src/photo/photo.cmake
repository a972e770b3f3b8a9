# A lot's photos: decoding, orienting and shrinking uploads with libvips.
pkg_check_modules(VIPS REQUIRED IMPORTED_TARGET vips)

add_library(gavelry_photo STATIC "${CMAKE_CURRENT_LIST_DIR}/photo.cpp")
target_link_libraries(gavelry_photo PUBLIC gavelry_core PRIVATE PkgConfig::VIPS PkgConfig::LIBCRYPTO)
