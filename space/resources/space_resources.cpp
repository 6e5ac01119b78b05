#include "space/resources/space_resources.h"

#include <cfenv>

#include "engine/core/directories.h"
#include "engine/core/settings.h"
#include "space/lines/fast_sqrt.h"
#include "space/resources/model_cache.h"
#include "space/resources/pixelmap_cache.h"

namespace {

// Without its archive a member would be looked for as a file of its own.
void open_archive(IFF_FILE* file, const char* name) {
  if (!file->iff_open_archive(name)) iff_fatal("Open failed on file: %s\n", file->m_Path);
}

}  // namespace

void open_space_resources() {
  // Floats are single precision already; rounding to nearest.
  std::feclearexcept(FE_ALL_EXCEPT);
  std::fesetround(FE_TONEAREST);
  init_fast_sqrt();
  change_dir(game_settings.install_path.c_str());
  open_archive(&space_geo_file, "spacegeo.iff");
  open_archive(&space_tex_file, "spacetex.iff");
}

void close_space_resources() {
  space_geo_file.iff_close_archive();
  space_tex_file.iff_close_archive();
}
