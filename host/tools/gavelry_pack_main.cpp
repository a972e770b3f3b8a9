// gavelry-pack --dist DIR --icon PNG --out FILE.cpp
// Packs the web build into the generated asset-store source. The output is
// rewritten only when its content changes, so unchanged builds recompile nothing.

#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "pack.hpp"
#include "png_rgba.hpp"

namespace {

// The error message in main spells this size out as 32 x 32, so the two must change together.
constexpr std::uint32_t kIconSide = 32;

// Status 2 marks a bad command line; failures while packing return 1.
int usage() {
  std::cerr << "usage: gavelry-pack --dist DIR --icon PNG --out FILE.cpp\n";
  return 2;
}

// Compares byte for byte in binary mode and returns without touching the file when equal, which
// keeps its timestamp. Otherwise the text goes to a neighbouring ".tmp" file that is renamed over
// the target.
void write_if_changed(const std::filesystem::path& out, const std::string& content) {
  {
    std::ifstream in(out, std::ios::binary);
    if (in && std::string{std::istreambuf_iterator<char>(in), {}} == content) return;
  }
  std::filesystem::create_directories(out.parent_path());
  const auto tmp = out.string() + ".tmp";
  {
    std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
    file << content;
    if (!file) throw gavelry::pack::PackError("cannot write " + tmp);
  }
  std::filesystem::rename(tmp, out);
}

}  // namespace

int main(int argc, char** argv) {
  std::string dist, icon, out;
  for (int i = 1; i < argc; ++i) {
    // Each option takes a value, so a trailing name is refused: with "--dist web --icon", i is 3
    // and argc is 4. A repeated option keeps its last value.
    if (i + 1 >= argc) return usage();
    if (!std::strcmp(argv[i], "--dist")) dist = argv[++i];
    else if (!std::strcmp(argv[i], "--icon")) icon = argv[++i];
    else if (!std::strcmp(argv[i], "--out")) out = argv[++i];
    else return usage();
  }
  if (dist.empty() || icon.empty() || out.empty()) return usage();

  // Writing comes last, so a bad build directory or icon leaves the previous output as it was.
  try {
    const auto store = gavelry::pack::pack_directory(dist);
    const auto image = gavelry::pack::decode_png_rgba(icon);
    if (image.width != kIconSide || image.height != kIconSide) {
      throw gavelry::pack::PackError("the window icon " + icon + " must be 32 x 32 pixels, it is " +
                                     std::to_string(image.width) + " x " + std::to_string(image.height));
    }
    write_if_changed(out, gavelry::pack::render_source(store, image.pixels, image.width, image.height));
  } catch (const std::exception& error) {
    std::cerr << "gavelry-pack: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
