// Writes stored_zip's archive of the given files, for zip_archive_check.py to
// read with Python's zipfile.
//
// Usage: gavelry_zip_archive_tool OUT.zip MODIFIED_MS [NAME FILE]...
// Exit status 2, with the message on stderr and no OUT.zip, when stored_zip
// refuses the entries.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "api/zip_archive.hpp"

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 != 1) {
    std::cerr << "usage: " << argv[0] << " OUT.zip MODIFIED_MS [NAME FILE]...\n";
    return 64;
  }
  std::vector<std::vector<std::uint8_t>> contents;
  contents.reserve(static_cast<std::size_t>(argc - 3) / 2);
  std::vector<gavelry::api::ZipEntry> entries;
  for (int i = 3; i < argc; i += 2) {
    std::ifstream in(argv[i + 1], std::ios::binary | std::ios::ate);
    std::vector<std::uint8_t>& bytes = contents.emplace_back(in ? static_cast<std::size_t>(in.tellg()) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) {
      std::cerr << "cannot read " << argv[i + 1] << "\n";
      return 66;
    }
    entries.push_back({argv[i], contents.back()});
  }
  const auto archive = gavelry::api::stored_zip(entries, std::strtoll(argv[2], nullptr, 10));
  if (!archive) {
    std::cerr << archive.error().message << "\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(archive->data()), static_cast<std::streamsize>(archive->size()));
  out.close();
  if (!out) {
    std::cerr << "cannot write " << argv[1] << "\n";
    return 73;
  }
  return 0;
}
