#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gavelry::shell::gtk {

// Blocks at least this large are mapped on their own and unmapped when freed.
inline constexpr std::size_t kMmapThresholdBytes = 128 * 1024;

// The glibc tunables string `current` with a fixed mmap threshold of `bytes`
// added; a threshold the user already set stays as it is.
std::string tunables_with_mmap_threshold(std::string_view current, std::size_t bytes);

// Fixes malloc's mmap threshold in this process and, through GLIBC_TUNABLES,
// in the engine's processes started later. glibc otherwise raises the
// threshold to the largest block freed so far, so the frames and textures that
// software rendering allocates and frees by the megabyte end up in the heap
// and stay resident after they are freed. Call before any other thread starts
// (it changes the environment).
void return_large_blocks_promptly();

// Has the engine paint page content with its CPU rasteriser rather than
// through GL, unless WEBKIT_SKIA_ENABLE_CPU_RENDERING is already set (0 brings
// GL painting back). Compositing stays on the GPU, so blur, 3D transforms and
// the animations look and run the same, while GL painting cost about 50 MiB
// more in the web process on software GL.
// Call before any other thread starts and before the web process does.
void paint_page_content_on_the_cpu();

}  // namespace gavelry::shell::gtk
