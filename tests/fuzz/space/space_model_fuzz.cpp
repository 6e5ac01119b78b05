// A BR3D model and the BRPM pixelmaps it names, from any bytes, read as a
// flight loads them: the model loads, or the load ends through a named
// fatal exit (which the fuzz build lets this target catch); never a crash
// or a read out of bounds. The input is split in two at its first "BRPM":
// the model member, then the pixelmap member every map name opens.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/data/fatal_exit_hook.h"
#include "engine/data/iff_packed.h"
#include "engine/memory/memory.h"
#include "platform/render3d/render3d.h"
#include "space/render/render_memory.h"
#include "space/resources/model_cache.h"
#include "space/resources/pixelmap_cache.h"
#include "space/world/space_world.h"
#include "tools/common/file_bytes.h"
#include "tools/common/scratch_dir.h"

namespace {

ves::tools::ScratchDir* g_dir;
SPACE_WORLD* g_world;

void reset_world() {
  for (MODEL_CACHE_ENTRY& e : g_world->m_ModelCache) e = {0, 0, {-1, -1, -1}, {-1, -1, -1}};
  for (MODEL_SLOT& s : g_world->m_ModelSlots) s = {};
  std::memset(g_world->m_Materials, 0, sizeof g_world->m_Materials);
  clear_pixelmap_cache();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  mem_init();
  init_inflate();
  if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
  g_dir = new ves::tools::ScratchDir(true);
  g_world = new SPACE_WORLD();
  ves::catch_fatal_exits(true);
  // The error lines of a model go on by the hundred: not to the terminal.
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char SPLIT[] = "BRPM";
  const uint8_t* split = std::search(data, data + size, SPLIT, SPLIT + 4);
  const size_t model_size = split == data + size || split - data < 8 ? size : size_t(split - data) - 8;
  ves::tools::write_file(g_dir->file("M.IFF"), ves::tools::Bytes(data, data + model_size));
  // Every pixelmap name "X..." opens member "X.iff": one for every first
  // letter the input may give.
  const ves::tools::Bytes pixelmap(data + model_size, data + size);
  for (char c : {'T', 'S', 'B', 'A'}) ves::tools::write_file(g_dir->file(std::string(1, c) + ".IFF"), pixelmap);

  build_render_memory(g_world);
  kit_begin();
  reset_world();
  try {
    load_model_file(g_world, 0, "m.iff", nullptr);
  } catch (const ves::FATAL_EXIT&) {
  }
  space_geo_file.iff_close();
  space_tex_file.iff_close();
  kit_end();
  free_render_memory(g_world);
  return 0;
}
