#pragma once
// How large a request body the API reads, per route: a transport that
// decides 413 from Content-Length before reading the body asks here.

#include <cstddef>
#include <string_view>

#include "api/problem.hpp"

namespace gavelry::api {

// A CSV file of lots to import.
inline constexpr std::size_t kMaxCsvBody = std::size_t{32} << 20;

// A photo as it comes from the camera or phone.
inline constexpr std::size_t kMaxPhotoBody = std::size_t{40} << 20;

// The limit of the body the route of `method` and `url` reads (kMaxCsvBody
// for the imports' files, kMaxPhotoBody for a photo), kMaxJsonBody for every
// other request. `url` is absolute or a bare path, as split_target takes it.
std::size_t max_body_bytes(std::string_view method, std::string_view url);

}  // namespace gavelry::api
