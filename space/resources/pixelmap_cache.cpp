#include "space/resources/pixelmap_cache.h"

#include <cstdio>
#include <algorithm>
#include <cstring>

#include "engine/data/inflate_chunk.h"
#include "engine/data/iff_packed.h"
#include "space/resources/resource_chunks.h"

PIXELMAP_CACHE_ENTRY pixelmap_cache[PIXELMAP_CACHE_SIZE];

namespace {

constexpr IFF_ID ID_BRPM = ves::make_id("BRPM");
constexpr IFF_ID ID_PMIF = ves::make_id("PMIF");
constexpr IFF_ID ID_PMDT = ves::make_id("PMDT");
constexpr int32_t PMIF_SIZE = 14;

struct PIXELMAP_INFO {
  uint16_t m_RowBytes;
  uint8_t m_Type, m_Flags;
  uint16_t m_BaseX, m_Width, m_Height, m_AnchorX, m_AnchorY;
};

PIXELMAP_INFO read_info(IFF_FILE* file) {
  uint8_t b[PMIF_SIZE];
  ves::read_fixed_chunk(file, ID_PMIF, b, PMIF_SIZE);
  return {ves::read_le16(b),     b[2],
          b[3],                  ves::read_le16(b + 4),
          ves::read_le16(b + 6), ves::read_le16(b + 8),
          ves::read_le16(b + 10), ves::read_le16(b + 12)};
}

// The pixels: exactly row bytes x height of them, inflated or raw behind 4
// bytes.
void read_pixels(IFF_FILE* file, uint8_t* out, uint32_t size) {
  ves::need_resource_chunk(file, ID_PMDT);
  uint8_t magic[4] = {};
  if (file->m_ChunkSize < 4 || file->iff_read(magic, 4) != 4) ves::bad_resource_chunk(file, ID_PMDT, "too short");
  if (ves::is_deflate_magic(magic)) {
    file->iff_find_chunk(ID_PMDT, iff_chunk_from_start());  // back to its data
    ves::read_deflated_exact(file, out, size);
    return;
  }
  if (uint32_t(file->m_ChunkSize) - 4 != size || file->iff_read(out, int32_t(size)) != int32_t(size))
    ves::bad_resource_chunk(file, ID_PMDT, "size does not match the pixelmap");
}

// A shade table's name has an extension starting with t.
bool is_shade_table(const char* name) {
  const char* dot = std::strchr(name, '.');
  return dot && (dot[1] == 't' || dot[1] == 'T');
}

}  // namespace

void clear_pixelmap_cache() { std::memset(pixelmap_cache, 0, sizeof pixelmap_cache); }

int32_t first_free_pixelmap() {
  for (int32_t i = 0; i < PIXELMAP_CACHE_SIZE; ++i)
    if (!pixelmap_cache[i].m_pPixelmap) return i;
  return -1;
}

int32_t find_pixelmap_slot(const KIT_PIXELMAP* pm) {
  if (!pm) return -1;
  for (int32_t i = 0; i < PIXELMAP_CACHE_SIZE; ++i)
    if (pixelmap_cache[i].m_pPixelmap == pm) return i;
  return -1;
}

KIT_PIXELMAP* find_or_load_pixelmap(const char* name) {
  for (const PIXELMAP_CACHE_ENTRY& e : pixelmap_cache)
    if (e.m_pPixelmap && e.m_Count > 0 && std::strcmp(e.m_Name, name) == 0) return e.m_pPixelmap;
  return load_pixelmap_file(name);
}

void add_pixelmap_ref(KIT_PIXELMAP* pm) {
  if (const int32_t i = find_pixelmap_slot(pm); i >= 0) ++pixelmap_cache[i].m_Count;
}

void release_pixelmap(KIT_PIXELMAP* pm) {
  const int32_t i = find_pixelmap_slot(pm);
  if (i < 0 || pixelmap_cache[i].m_Count <= 0) return;
  PIXELMAP_CACHE_ENTRY& e = pixelmap_cache[i];
  if (--e.m_Count > 0) return;
  if (e.m_Kind == PIXELMAP_SHADE_TABLE)
    kit_table_remove(pm);
  else
    kit_map_remove(pm);
  kit_pixelmap_free(pm);
  e.m_pPixelmap = nullptr;
  e.m_Name[0] = 0;
}

KIT_PIXELMAP* load_pixelmap_file(const char* name) {
  const int32_t slot = first_free_pixelmap();
  if (slot < 0) return nullptr;
  // The member: the name up to its first ".", then ".iff" (a name without
  // one is used whole).
  char member[IFF_PATH_SIZE];
  const size_t stem = std::min(std::strcspn(name, "."), size_t(IFF_PATH_SIZE - 5));
  std::snprintf(member, sizeof member, "%.*s.iff", int(stem), name);
  IFF_FILE* file = &space_tex_file;
  file->iff_open(member, "rb", 1);
  if (!file->iff_find_form(ID_BRPM, iff_form_from_start())) ves::bad_resource_chunk(file, ID_BRPM, "missing form");
  const PIXELMAP_INFO info = read_info(file);
  const int32_t pixel_size = kit_pixelmap_bytes_per_pixel(info.m_Type);
  // The rows as the file lays them out: each must hold the pixelmap's row
  // from its base x, or drawing would read beyond the pixels.
  if (pixel_size > 0 && (info.m_RowBytes % pixel_size != 0 ||
                         int32_t(info.m_BaseX + info.m_Width) * pixel_size > info.m_RowBytes))
    ves::bad_resource_chunk(file, ID_PMIF, "rows shorter than the pixelmap");
  // Allocated with the file's row bytes, then given its own width. Pixels
  // the 3D heap cannot hold would end the program in its assertion: they
  // fail like any allocation.
  const bool fits = ves::render_heap_fits(ves::render_heap_part(size_t(info.m_RowBytes) * info.m_Height));
  KIT_PIXELMAP* pm = pixel_size > 0 && fits ? kit_pixelmap_allocate(name, info.m_Type, uint16_t(info.m_RowBytes / pixel_size),
                                                            info.m_Height, nullptr, info.m_Flags)
                                    : nullptr;
  if (!pm) {
    std::printf("Error! cannot allocate pixelmap %s!\n", name);
    file->iff_close();
    return nullptr;
  }
  read_pixels(file, static_cast<uint8_t*>(pm->m_pPixels), uint32_t(info.m_RowBytes) * info.m_Height);
  file->iff_close();
  pm->m_RowBytes = info.m_RowBytes;
  pm->m_Type = info.m_Type;
  pm->m_Flags = info.m_Flags;
  pm->m_BaseX = info.m_BaseX;
  pm->m_Width = info.m_Width;
  pm->m_Height = info.m_Height;
  pm->m_AnchorX = int16_t(info.m_AnchorX);
  pm->m_AnchorY = int16_t(info.m_AnchorY);
  PIXELMAP_CACHE_ENTRY& e = pixelmap_cache[slot];
  e.m_pPixelmap = pm;
  e.m_Count = 0;
  std::snprintf(e.m_Name, sizeof e.m_Name, "%s", name);
  e.m_Kind = is_shade_table(name) ? PIXELMAP_SHADE_TABLE : PIXELMAP_TEXTURE;
  if (e.m_Kind == PIXELMAP_SHADE_TABLE)
    kit_table_add(pm);
  else
    kit_map_add(pm);
  return pm;
}
