// A BRPM pixelmap from any bytes, read as a flight loads a texture: it
// loads with exactly its rows, the kit refuses it, or the load ends through
// a named fatal exit (which the fuzz build lets this target catch); never a
// crash. A loaded pixelmap is read whole, row by row from its base x.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/data/fatal_exit_hook.h"
#include "engine/data/iff_packed.h"
#include "engine/memory/memory.h"
#include "platform/render3d/render3d.h"
#include "space/render/render_memory.h"
#include "space/resources/pixelmap_cache.h"
#include "space/world/space_world.h"
#include "tools/common/file_bytes.h"
#include "tools/common/scratch_dir.h"

namespace {

ves::tools::ScratchDir* g_dir;
SPACE_WORLD* g_world;
volatile uint32_t g_sum;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  mem_init();
  init_inflate();
  if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
  g_dir = new ves::tools::ScratchDir(true);
  g_world = new SPACE_WORLD();
  ves::catch_fatal_exits(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ves::tools::write_file(g_dir->file("P.IFF"), ves::tools::Bytes(data, data + size));
  build_render_memory(g_world);
  kit_begin();
  clear_pixelmap_cache();
  try {
    if (KIT_PIXELMAP* pm = load_pixelmap_file("P.tab")) {
      const int32_t bytes = kit_pixelmap_bytes_per_pixel(pm->m_Type);
      const auto* p = static_cast<const uint8_t*>(pm->m_pPixels);
      uint32_t sum = 0;
      for (int32_t y = 0; y < pm->m_Height; ++y)
        for (int32_t x = 0; x < pm->m_Width * bytes; ++x)
          sum += p[size_t(pm->m_BaseY + y) * size_t(pm->m_RowBytes) + size_t(pm->m_BaseX) * size_t(bytes) + size_t(x)];
      g_sum = sum;
    }
  } catch (const ves::FATAL_EXIT&) {
  }
  space_tex_file.iff_close();
  kit_end();
  free_render_memory(g_world);
  return 0;
}
