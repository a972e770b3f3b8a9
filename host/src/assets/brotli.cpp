#include <brotli/decode.h>

#include <cstdlib>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "assets/asset_store.hpp"

namespace gavelry::assets {
namespace {

// The decoder's one large allocation is its ring buffer, as big as the
// stream's window. Handing it back to malloc after every request lets the
// heap shrink and grow again, faulting fresh pages in on every response; so
// each thread keeps its last ring buffer for its next decode instead.
constexpr std::size_t kKeptBlockMin = 64 * 1024;
constexpr std::size_t kHeader = alignof(std::max_align_t);  // keeps the block's alignment

struct KeptBlock {
  void* block = nullptr;
  std::size_t size = 0;
  ~KeptBlock() { std::free(block); }
};
thread_local KeptBlock kept;

void* allocate(void*, std::size_t size) {
  void* block;
  if (size >= kKeptBlockMin && kept.block != nullptr && kept.size >= size) {
    block = std::exchange(kept.block, nullptr);
    size = kept.size;
  } else {
    block = std::malloc(size + kHeader);
    if (block == nullptr) return nullptr;
  }
  *static_cast<std::size_t*>(block) = size;
  return static_cast<char*>(block) + kHeader;
}

void release(void*, void* address) {
  if (address == nullptr) return;
  void* block = static_cast<char*>(address) - kHeader;
  const std::size_t size = *static_cast<std::size_t*>(block);
  if (size >= kKeptBlockMin && (kept.block == nullptr || kept.size <= size)) {
    std::free(std::exchange(kept.block, block));
    kept.size = size;
  } else {
    std::free(block);
  }
}

}  // namespace

Result<Bytes> brotli_decompress(std::span<const std::uint8_t> compressed) {
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> state(
      BrotliDecoderCreateInstance(allocate, release, nullptr), BrotliDecoderDestroyInstance);
  if (!state) return fail(ErrorKind::Unavailable, "no memory for a Brotli decoder");

  // Web text usually shrinks four- to tenfold; start there and grow as needed.
  Bytes out(compressed.size() * 4 + 64);
  std::size_t available_in = compressed.size();
  const std::uint8_t* next_in = compressed.data();
  std::size_t written = 0;
  for (;;) {
    std::size_t available_out = out.size() - written;
    std::uint8_t* next_out = out.data() + written;
    const BrotliDecoderResult result = BrotliDecoderDecompressStream(
        state.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    written = out.size() - available_out;
    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        if (available_in != 0) return fail(ErrorKind::Internal, "trailing bytes after the Brotli stream");
        out.resize(written);
        return out;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        out.resize(out.size() * 2);
        break;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
        return fail(ErrorKind::Internal, "the Brotli stream is truncated");
      case BROTLI_DECODER_RESULT_ERROR:
        return fail(ErrorKind::Internal, std::string("the Brotli stream is corrupt: ") +
                                             BrotliDecoderErrorString(BrotliDecoderGetErrorCode(state.get())));
    }
  }
}

}  // namespace gavelry::assets
