// Writes the streamed ZIP archive of the given files, for zip_archive_check.py
// to read with Python's zipfile.
//
// Usage: gavelry_zip_archive_tool OUT.zip MODIFIED_MS [NAME FILE]...
// A FILE of the form ":zeros:SIZE" stands for SIZE zero bytes, made without a
// file and written as a hole in OUT.zip, so that an archive of several
// gigabytes fits any disk. Exit status 2, with the message on stderr and no
// OUT.zip, when the entries are refused.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "codecs/zip_stream.hpp"

namespace {

using namespace gavelry;

constexpr std::string_view kZeros = ":zeros:";

struct Source {
  std::string path;     // empty for zeros
  std::uint64_t size = 0;
};

// Each file read when its turn comes; zeros from one shared block that is
// never written to, so that its pages stay the kernel's zero page.
class FileContents final : public codecs::ZipContents {
 public:
  explicit FileContents(std::vector<Source> sources) : sources_(std::move(sources)) {}

  Result<codecs::EntryBytes> bytes(std::size_t index) override {
    const Source& source = sources_[index];
    if (source.path.empty()) {
      if (zeros_size_ < source.size) {
        // calloc hands over fresh pages without writing them.
        zeros_.reset(static_cast<std::uint8_t*>(std::calloc(source.size, 1)));
        if (!zeros_) return fail(ErrorKind::System, "out of memory");
        zeros_size_ = source.size;
      }
      return codecs::EntryBytes{nullptr, {zeros_.get(), source.size}};
    }
    std::ifstream in(source.path, std::ios::binary);
    auto held = std::make_shared<std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                            std::istreambuf_iterator<char>());
    if (!in && !in.eof()) return fail(ErrorKind::System, "cannot read " + source.path);
    return codecs::EntryBytes{held, *held};
  }

 private:
  std::vector<Source> sources_;
  struct Free {
    void operator()(std::uint8_t* bytes) const { std::free(bytes); }
  };
  std::unique_ptr<std::uint8_t, Free> zeros_;
  std::uint64_t zeros_size_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 != 1) {
    std::cerr << "usage: " << argv[0] << " OUT.zip MODIFIED_MS [NAME FILE]...\n";
    return 64;
  }
  std::vector<codecs::ZipItem> items;
  std::vector<Source> sources;
  for (int i = 3; i < argc; i += 2) {
    const std::string_view file = argv[i + 1];
    Source source;
    if (file.starts_with(kZeros)) {
      source.size = std::strtoull(argv[i + 1] + kZeros.size(), nullptr, 10);
    } else {
      std::ifstream in(argv[i + 1], std::ios::binary | std::ios::ate);
      if (!in) {
        std::cerr << "cannot read " << file << "\n";
        return 66;
      }
      source = {std::string(file), static_cast<std::uint64_t>(in.tellg())};
    }
    items.push_back({argv[i], source.size});
    sources.push_back(std::move(source));
  }
  auto layout = codecs::plan_zip(std::move(items), std::strtoll(argv[2], nullptr, 10));
  if (!layout) {
    std::cerr << layout.error().message << "\n";
    return 2;
  }
  const std::uint64_t total = layout->total_size;
  codecs::ZipStream stream(std::move(*layout), std::make_unique<FileContents>(std::move(sources)));

  const int out = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) {
    std::cerr << "cannot write " << argv[1] << "\n";
    return 73;
  }
  std::vector<std::uint8_t> block(1 << 20);
  std::uint64_t at = 0;
  while (true) {
    Result<std::size_t> n = stream.read(block);
    if (!n) {
      std::cerr << n.error().message << "\n";
      return 1;
    }
    if (*n == 0) break;
    const bool hole = std::all_of(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(*n),
                                  [](std::uint8_t byte) { return byte == 0; });
    if (hole ? lseek(out, static_cast<off_t>(*n), SEEK_CUR) < 0
             : write(out, block.data(), *n) != static_cast<ssize_t>(*n)) {
      std::cerr << "cannot write " << argv[1] << "\n";
      return 73;
    }
    at += *n;
  }
  if (at != total || ftruncate(out, static_cast<off_t>(at)) != 0 || close(out) != 0) {
    std::cerr << "wrote " << at << " bytes of " << total << " to " << argv[1] << "\n";
    return 73;
  }
  return 0;
}
