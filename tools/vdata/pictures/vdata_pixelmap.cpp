// vdata pixelmap [--json] ARCHIVE:NAME: a BRPM pixelmap as a flight loads
// it (size, base, row bytes, anchor, type, flags, how its pixels are
// stored, and whether the game takes it as a texture map or a shade table).
// vdata pixelmap ARCHIVE:NAME FILE.png [--palette FILE]: its pixels, from
// base x, as a paletted picture.
// NAME is the member ("PLATE.iff") or the name a material gives
// ("PLATE.pix", "SPACE.tab"), which names the member "PLATE.iff" or
// "SPACE.iff" and decides the kind as the game does.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/directories.h"
#include "engine/data/inflate_chunk.h"
#include "engine/memory/memory.h"
#include "platform/render3d/render3d.h"
#include "space/render/render_memory.h"
#include "space/resources/pixelmap_cache.h"
#include "space/world/space_world.h"
#include "tools/common/png_image.h"
#include "tools/vdata/data_names.h"
#include "tools/vdata/json_text.h"
#include "tools/vdata/pictures/ramp_palette.h"
#include "tools/vdata/vdata_command.h"
#include "tools/writers/space/pixelmap_writer.h"

namespace {

namespace fs = std::filesystem;

int usage() {
  std::fprintf(stderr,
               "usage: vdata pixelmap [--json] ARCHIVE:NAME\n"
               "       vdata pixelmap ARCHIVE:NAME FILE.png [--palette FILE]\n");
  return 2;
}

// "deflated" or "raw": how the member's PMDT holds the pixels (the load
// before has checked it).
const char* packing(const std::string& name) {
  const std::string member = ves::tools::pixelmap_member(name);
  IFF_FILE& file = space_tex_file;
  uint8_t magic[4] = {};
  file.iff_open(member.c_str(), "rb", 1);
  if (file.iff_find_form(ves::make_id("BRPM"), iff_form_from_start()) &&
      file.iff_find_chunk(ves::make_id("PMDT"), iff_chunk_from_start()))
    file.iff_read(magic, 4);
  file.iff_close();
  return ves::is_deflate_magic(magic) ? "deflated" : "raw";
}

const char* type_text(uint8_t type) {
  switch (type) {
    case KIT_PIXELMAP_INDEX_8: return "8-bit indexed";
    case KIT_PIXELMAP_DEPTH_16: return "16-bit depth";
  }
  return "unknown";
}

void list(const std::string& name, const PIXELMAP_CACHE_ENTRY& entry, bool json) {
  const KIT_PIXELMAP* pm = entry.m_pPixelmap;
  const std::string member = ves::tools::pixelmap_member(name);
  const char* kind = entry.m_Kind == PIXELMAP_SHADE_TABLE ? "shade table" : "texture map";
  const char* pixels = packing(name);
  const long bytes = long(pm->m_RowBytes) * pm->m_Height;
  if (json) {
    std::printf("{\"name\": %s, \"member\": %s, \"kind\": \"%s\", \"type\": %d, \"flags\": %d, \"row_bytes\": %d, "
                "\"base_x\": %d, \"width\": %d, \"height\": %d, \"anchor_x\": %d, \"anchor_y\": %d, "
                "\"pixels\": \"%s\", \"bytes\": %ld}\n",
                ves::tools::json_string(name).c_str(), ves::tools::json_string(member).c_str(), kind, pm->m_Type,
                pm->m_Flags, pm->m_RowBytes, pm->m_BaseX, pm->m_Width, pm->m_Height, pm->m_AnchorX, pm->m_AnchorY,
                pixels, bytes);
    return;
  }
  std::printf("pixelmap %s (member %s): %s, type %d (%s), flags 0x%02x\n", name.c_str(), member.c_str(), kind,
              pm->m_Type, type_text(pm->m_Type), pm->m_Flags);
  std::printf("%dx%d from base x %d, row bytes %d, anchor %d,%d, pixels %s (%ld bytes)\n", pm->m_Width,
              pm->m_Height, pm->m_BaseX, pm->m_RowBytes, pm->m_AnchorX, pm->m_AnchorY, pixels, bytes);
}

bool draw(const KIT_PIXELMAP* pm, const std::string& png, const ves::tools::Palette6& palette) {
  if (pm->m_Type != KIT_PIXELMAP_INDEX_8) {
    std::fprintf(stderr, "vdata pixelmap: only 8-bit indexed pixelmaps are drawn (this is type %d)\n", pm->m_Type);
    return false;
  }
  ves::tools::IndexedImage image{pm->m_Width, pm->m_Height, {}};
  image.pixels.reserve(size_t(pm->m_Width) * pm->m_Height);
  // The loader has checked that base x + width fits in every row.
  const auto* pixels = static_cast<const uint8_t*>(pm->m_pPixels);
  for (int32_t y = 0; y < pm->m_Height; ++y) {
    const uint8_t* row = pixels + size_t(y) * size_t(pm->m_RowBytes) + pm->m_BaseX;
    image.pixels.insert(image.pixels.end(), row, row + pm->m_Width);
  }
  std::string error;
  if (!ves::tools::write_png_indexed(png, image, palette, &error)) {
    std::fprintf(stderr, "vdata pixelmap: %s\n", error.c_str());
    return false;
  }
  return true;
}

int run(int argc, char** argv) {
  bool json = false;
  std::vector<std::string> args;
  std::string palette_file;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--json") json = true;
    else if (a == "--palette" && i + 1 < argc) palette_file = argv[++i];
    else if (!a.empty() && a[0] == '-') return usage();
    else args.push_back(a);
  }
  if (args.empty() || args.size() > 2 || (json && args.size() == 2) || (!palette_file.empty() && args.size() != 2))
    return usage();
  std::string error;
  const auto name = ves::tools::parse_data_name(args[0], &error);
  if (!name || name->member.empty() || name->offset) {
    std::fprintf(stderr, "vdata pixelmap: %s\n", name ? "name an archive member" : error.c_str());
    return 2;
  }
  ves::tools::Palette6 palette = ves::tools::hue_ramp_palette();
  if (!palette_file.empty() && !ves::tools::read_palette_file(palette_file, palette)) {
    std::fprintf(stderr, "vdata pixelmap: %s is no 768-byte palette\n", palette_file.c_str());
    return 1;
  }
  const std::string png = args.size() == 2 ? fs::absolute(args[1]).string() : "";
  const fs::path archive = fs::absolute(name->file);

  // The pixelmap is loaded as a flight loads it, into the flight's 3D memory.
  mem_init();
  auto world = std::make_unique<SPACE_WORLD>();
  build_render_memory(world.get());
  kit_begin();
  change_dir(archive.parent_path().string().c_str());
  if (space_tex_file.iff_open_archive(archive.filename().string().c_str()) != 1) {
    std::fprintf(stderr, "vdata pixelmap: %s is no archive\n", name->file.c_str());
    return 1;
  }
  clear_pixelmap_cache();
  int rc = 1;
  if (const KIT_PIXELMAP* pm = load_pixelmap_file(name->member.c_str())) {
    const PIXELMAP_CACHE_ENTRY& entry = pixelmap_cache[find_pixelmap_slot(pm)];
    if (png.empty()) {
      list(name->member, entry, json);
      rc = 0;
    } else {
      rc = draw(pm, png, palette) ? 0 : 1;
    }
  }
  kit_end();
  free_render_memory(world.get());
  space_tex_file.iff_close_archive();
  return rc;
}

}  // namespace

VDATA_COMMAND(pixelmap, "pixelmap", "[--json] ARCHIVE:NAME | ARCHIVE:NAME FILE.png [--palette FILE]", run);
