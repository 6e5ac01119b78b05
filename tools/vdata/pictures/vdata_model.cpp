// vdata model [--json] ARCHIVE:MEMBER: a BR3D model as a flight loads it
// (counts, pivot, bounds, materials and the pixelmaps they name).
// vdata model ARCHIVE:MEMBER FILE.png [--textures ARCHIVE] [--palette FILE|N]
//   [--view YAW PITCH DISTANCE]: the model drawn by the 3D kit into a
//   640x480 paletted picture, turned by yaw and pitch (degrees) at the
//   distance in front of the camera, lit from the upper left front.
// The textures come from --textures, else from spacetex.iff beside the
// model archive when there is one. The palette is a file of 768 bytes of
// 6-bit colours, or the palette entry N of the space shapes of space.iff
// beside the model archive (entry 0 the space palette); without one, every
// 16 entries a ramp of a hue of its own.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/directories.h"
#include "engine/data/iff_packed.h"
#include "engine/memory/memory.h"
#include "platform/render3d/render3d.h"
#include "space/render/render_memory.h"
#include "space/resources/model_cache.h"
#include "space/resources/pixelmap_cache.h"
#include "space/resources/space_resources.h"
#include "space/world/space_world.h"
#include "tools/common/png_image.h"
#include "tools/common/table_source.h"
#include "tools/vdata/data_names.h"
#include "tools/vdata/json_text.h"
#include "tools/vdata/pictures/ramp_palette.h"
#include "tools/vdata/vdata_command.h"

namespace {

namespace fs = std::filesystem;
using ves::tools::append_format;
using ves::tools::float_text;

int usage() {
  std::fprintf(stderr,
               "usage: vdata model [--json] ARCHIVE:MEMBER\n"
               "       vdata model ARCHIVE:MEMBER FILE.png [--textures ARCHIVE] [--palette FILE|N] "
               "[--view YAW PITCH DISTANCE]\n");
  return 2;
}

// Opens an archive into a file object, its directory made current.
bool attach(IFF_FILE& file, const std::string& path) {
  const fs::path p = fs::absolute(path);
  change_dir(p.parent_path().string().c_str());
  return file.iff_open_archive(p.filename().string().c_str()) == 1;
}

std::string vec(const KIT_VECTOR3& v) {
  return "[" + float_text(v.x) + ", " + float_text(v.y) + ", " + float_text(v.z) + "]";
}

const char* map_name(const KIT_PIXELMAP* pm) { return pm && pm->m_pIdentifier ? pm->m_pIdentifier : ""; }

void list(const MODEL_SLOT& slot, bool json) {
  const KIT_MODEL* m = slot.m_pModel;
  std::string out;
  if (json) {
    append_format(out, "{\"name\": %s, \"vertices\": %d, \"faces\": %d, \"edges\": %d, \"pivot\": %s, ",
                  ves::tools::json_string(m->m_pIdentifier).c_str(), m->m_nVertices, m->m_nFaces, m->m_nEdges,
                  vec(m->m_Pivot).c_str());
    out += "\"bounds\": [" + vec(m->m_BoundsMin) + ", " + vec(m->m_BoundsMax) + "], \"radius\": " +
           float_text(m->m_Radius) + ", \"materials\": [";
    for (int32_t i = 0; i < slot.m_nMaterials; ++i) {
      const KIT_MATERIAL* mat = slot.m_ppMaterials[i];
      int32_t faces = 0;
      for (int32_t f = 0; f < m->m_nFaces; ++f) faces += m->m_pFaces[f].m_pMaterial == mat;
      append_format(out,
                    "%s{\"name\": %s, \"faces\": %d, \"flags\": %u, \"index_base\": %d, \"index_range\": %d, "
                    "\"colour_map\": %s, \"shade_table\": %s, \"blend_table\": %s}",
                    i ? ", " : "", ves::tools::json_string(mat->m_pIdentifier).c_str(), faces, mat->m_Flags,
                    mat->m_IndexBase, mat->m_IndexRange, ves::tools::json_string(map_name(mat->m_pColourMap)).c_str(),
                    ves::tools::json_string(map_name(mat->m_pShadeTable)).c_str(),
                    ves::tools::json_string(map_name(mat->m_pBlendTable)).c_str());
    }
    std::printf("%s]}\n", out.c_str());
    return;
  }
  std::printf("model %s: %d vertices, %d faces, %d edges\n", m->m_pIdentifier, m->m_nVertices, m->m_nFaces,
              m->m_nEdges);
  std::printf("pivot %s, bounds %s to %s, radius %s\n", vec(m->m_Pivot).c_str(), vec(m->m_BoundsMin).c_str(),
              vec(m->m_BoundsMax).c_str(), float_text(m->m_Radius).c_str());
  for (int32_t i = 0; i < slot.m_nMaterials; ++i) {
    const KIT_MATERIAL* mat = slot.m_ppMaterials[i];
    int32_t faces = 0;
    for (int32_t f = 0; f < m->m_nFaces; ++f) faces += m->m_pFaces[f].m_pMaterial == mat;
    std::printf("material %s: %d faces, flags 0x%02x, index %d+%d", mat->m_pIdentifier, faces, mat->m_Flags,
                mat->m_IndexBase, mat->m_IndexRange);
    if (mat->m_pColourMap) std::printf(", map %s", map_name(mat->m_pColourMap));
    if (mat->m_pShadeTable) std::printf(", shade %s", map_name(mat->m_pShadeTable));
    if (mat->m_pBlendTable) std::printf(", blend %s", map_name(mat->m_pBlendTable));
    std::printf("\n");
  }
}

bool draw(KIT_MODEL* model, const std::string& png, const ves::tools::Palette6& palette, float yaw, float pitch,
          float distance) {
  std::vector<uint8_t> colour(640 * 480, 0);
  std::vector<uint16_t> depth(colour.size(), 0xFFFF);
  KIT_PIXELMAP* cm = kit_pixelmap_allocate("colour", KIT_PIXELMAP_INDEX_8, 640, 480, colour.data(), 0);
  KIT_PIXELMAP* dm = kit_pixelmap_allocate("depth", KIT_PIXELMAP_DEPTH_16, 640, 480, depth.data(), 0);
  BrZbBegin(KIT_PIXELMAP_INDEX_8, KIT_PIXELMAP_DEPTH_16);
  KIT_ACTOR* root = kit_actor_allocate(KIT_ACTOR_NONE);
  KIT_ACTOR* camera = kit_actor_add(root, kit_actor_allocate(KIT_ACTOR_CAMERA));
  kit_actor_camera(camera)->m_FieldOfView = 0x271A;
  kit_actor_camera(camera)->m_Yon = 4096.0f;
  KIT_ACTOR* light = kit_actor_add(root, kit_actor_allocate(KIT_ACTOR_LIGHT));
  // The light's +Z points toward it: left, up and toward the camera.
  KIT_MATRIX34 a, b;
  kit_matrix34_rotate_y(&a, kit_angle_from_radians(-0.6));
  kit_matrix34_rotate_x(&b, kit_angle_from_radians(-0.5));
  kit_matrix34_mul(&light->m_Matrix, &b, &a);
  kit_light_enable(light);
  KIT_ACTOR* actor = kit_actor_add(root, kit_actor_allocate(KIT_ACTOR_MODEL));
  actor->m_pModel = model;
  kit_matrix34_rotate_y(&a, kit_angle_from_radians(double(yaw) * M_PI / 180.0));
  kit_matrix34_rotate_x(&b, kit_angle_from_radians(double(pitch) * M_PI / 180.0));
  kit_matrix34_mul(&actor->m_Matrix, &a, &b);
  actor->m_Matrix.m[3][2] = -distance;
  // A custom render would need the flight's objects: drawn plainly here.
  model->m_Flags &= uint16_t(~KIT_MODEL_CUSTOM);
  if (BrZbSceneRender(root, camera, cm, dm) != 0) return false;
  kit_zb_scene_add(root);
  kit_zb_scene_end();
  ves::tools::IndexedImage image{640, 480, colour};
  std::string error;
  if (!ves::tools::write_png_indexed(png, image, palette, &error)) {
    std::fprintf(stderr, "vdata model: %s\n", error.c_str());
    return false;
  }
  return true;
}

// Palette entry n of the space shapes of space.iff in the current
// directory, read as a flight reads them; false with a message when the
// entry holds no palette.
bool space_palette(SPACE_WORLD* world, int32_t n, ves::tools::Palette6& palette) {
  world->m_SpaceFile.iff_open_read("space.iff");
  enter_space_form(world, ves::make_id("BOOT"));
  load_space_std(world);
  const bool is_palette =
      shape_entry_kind(shape_bytes(space_shapes), shape_set_size(space_shapes), n) == SHAPE_ENTRY_KIND::PALETTE;
  const uint8_t* entry = is_palette ? shape_palette(space_shapes, n) : nullptr;
  if (entry) std::memcpy(palette.data(), entry, palette.size());
  else std::fprintf(stderr, "vdata model: entry %d of the space shapes is no palette\n", n);
  free_space_std(world);
  world->m_SpaceFile.iff_close();
  return entry != nullptr;
}

int run(int argc, char** argv) {
  bool json = false;
  std::vector<std::string> args;
  std::string textures, palette_file;
  float yaw = 30.0f, pitch = 20.0f, distance = 0.0f;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--json") json = true;
    else if (a == "--textures" && i + 1 < argc) textures = argv[++i];
    else if (a == "--palette" && i + 1 < argc) palette_file = argv[++i];
    else if (a == "--view" && i + 3 < argc) {
      yaw = std::strtof(argv[i + 1], nullptr);
      pitch = std::strtof(argv[i + 2], nullptr);
      distance = std::strtof(argv[i + 3], nullptr);
      i += 3;
    } else if (!a.empty() && a[0] == '-') return usage();
    else args.push_back(a);
  }
  if (args.empty() || args.size() > 2 || (json && args.size() == 2)) return usage();
  std::string error;
  const auto name = ves::tools::parse_data_name(args[0], &error);
  if (!name || name->member.empty() || name->offset) {
    std::fprintf(stderr, "vdata model: %s\n", name ? "name an archive member" : error.c_str());
    return 2;
  }
  ves::tools::Palette6 palette = ves::tools::hue_ramp_palette();
  // A number names a palette entry of the space shapes, read once the heaps
  // are up.
  const bool space_entry = !palette_file.empty() && palette_file.find_first_not_of("0123456789") == std::string::npos;
  if (!palette_file.empty() && !space_entry && !ves::tools::read_palette_file(palette_file, palette)) {
    std::fprintf(stderr, "vdata model: %s is no 768-byte palette\n", palette_file.c_str());
    return 1;
  }
  const std::string png = args.size() == 2 ? fs::absolute(args[1]).string() : "";
  if (textures.empty()) {
    const fs::path beside = fs::absolute(name->file).parent_path() / "spacetex.iff";
    if (fs::exists(beside)) textures = beside.string();
  } else {
    textures = fs::absolute(textures).string();
  }

  mem_init();
  auto world = std::make_unique<SPACE_WORLD>();
  build_render_memory(world.get());
  kit_begin();
  if (!attach(space_geo_file, name->file)) {
    std::fprintf(stderr, "vdata model: %s is no archive\n", name->file.c_str());
    return 1;
  }
  if (!textures.empty() && !attach(space_tex_file, textures)) {
    std::fprintf(stderr, "vdata model: %s is no archive\n", textures.c_str());
    return 1;
  }
  change_dir(fs::absolute(name->file).parent_path().string().c_str());
  if (space_entry && !space_palette(world.get(), std::atoi(palette_file.c_str()), palette)) return 1;
  clear_pixelmap_cache();
  for (MODEL_CACHE_ENTRY& e : world->m_ModelCache) e = {0, 0, {-1, -1, -1}, {-1, -1, -1}};
  load_model_file(world.get(), 0, name->member.c_str(), nullptr);
  const MODEL_SLOT& slot = world->m_ModelSlots[0];
  int rc = 0;
  if (png.empty()) {
    list(slot, json);
  } else {
    const KIT_MODEL* m = slot.m_pModel;
    if (distance <= 0.0f) distance = std::max(3.0f, m->m_Radius * 2.6f);
    rc = draw(slot.m_pModel, png, palette, yaw, pitch, distance) ? 0 : 1;
  }
  kit_end();
  free_render_memory(world.get());
  space_geo_file.iff_close_archive();
  space_tex_file.iff_close_archive();
  return rc;
}

}  // namespace

VDATA_COMMAND(model, "model", "[--json] ARCHIVE:MEMBER | ARCHIVE:MEMBER FILE.png [--textures ARCHIVE] "
                              "[--palette FILE|N] [--view YAW PITCH DISTANCE]", run);
