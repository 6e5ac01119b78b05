// The pixelmap cache of a flight: 200 entries of texture maps and shade
// tables loaded from BRPM members of spacetex.iff, shared by name with
// reference counts and registered with the 3D kit.
//
// BRPM (FORM BRPM): PMIF {u16 row bytes, byte type, byte flags, u16 base x,
// u16 width, u16 height, u16 anchor x, u16 anchor y}, then PMDT, the pixels:
// a "Def!" chunk, or 4 bytes other than "Def!" and the pixels as they are.
// Both must give exactly row bytes x height bytes, with each row holding
// base x + width pixels. A pixelmap named "NAME.EXT" is the member
// "NAME.iff"; an extension starting with t or T (".tab") makes it a shade
// table, anything else (".pix", no extension) a texture map.
#pragma once

#include <cstdint>

#include "engine/data/iff_file.h"
#include "platform/render3d/kit_resources.h"

constexpr int32_t PIXELMAP_CACHE_SIZE = 200;
constexpr int32_t PIXELMAP_NAME_SIZE = 32;  // 31 characters and the NUL

enum : int32_t {
  PIXELMAP_TEXTURE = 0,
  PIXELMAP_SHADE_TABLE = 1,
};

struct PIXELMAP_CACHE_ENTRY {
  KIT_PIXELMAP* m_pPixelmap;  // null: free
  int32_t m_Count;            // references
  int32_t m_Kind;             // PIXELMAP_TEXTURE or PIXELMAP_SHADE_TABLE
  char m_Name[PIXELMAP_NAME_SIZE];
};

extern PIXELMAP_CACHE_ENTRY pixelmap_cache[PIXELMAP_CACHE_SIZE];
// The pixelmap archive, open for the whole run (space_resources.h).
extern IFF_FILE space_tex_file;

// Empties every entry (the flight's set-up; what they held went with the
// last flight's memory).
void clear_pixelmap_cache();
// The entry with a count above 0 and exactly that name, else the pixelmap
// loaded from its member; null when no entry is free or it cannot be made.
KIT_PIXELMAP* find_or_load_pixelmap(const char* name);
void add_pixelmap_ref(KIT_PIXELMAP* pm);
// One reference less; the last one takes the pixelmap out of the kit's
// registry and frees it.
void release_pixelmap(KIT_PIXELMAP* pm);
// Loads the named pixelmap into the first free entry with count 0 and
// registers it; null when no entry is free or the kit cannot allocate it.
KIT_PIXELMAP* load_pixelmap_file(const char* name);
int32_t first_free_pixelmap();                       // -1 when none
int32_t find_pixelmap_slot(const KIT_PIXELMAP* pm);  // -1 when not cached
