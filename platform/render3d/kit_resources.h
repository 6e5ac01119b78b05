// The 3D kit's resources: pixelmaps, models and materials, and the name
// registries of models, materials, texture maps and shade tables.
//
// Pixelmaps. Pixel (x, y) lies at m_pPixels + (m_BaseY + y) m_RowBytes +
// (m_BaseX + x) bytes-per-pixel; the memory must hold that many rows. Type 3
// is 8-bit indexed colour (colour pixelmaps, textures, shade and blend
// tables), type 11 16-bit depth. The renderer reads m_pPixels at each draw,
// so a render callback may swap a texture's pixels (an animated texture) and
// put them back. m_Flags and the anchor are kept for the caller.
//
// Models. Vertices and faces are the caller's to fill between
// kit_model_allocate and kit_model_add (or kit_model_update after a change).
// A face's corners wind counter-clockwise seen from its front. A model point
// p is drawn at (p - pivot) M, M being its actor's matrix. kit_model_update
// (run by kit_model_add) prepares a model: each face's unit normal
// (v1 - v0) x (v2 - v0) and plane distance n . v0 are computed, vertex
// normals that are zero become the mean of their faces' normals and all are
// made unit length, the edge list is built (each pair of corners once, with
// the first face that has it), and the bounding box and radius of the
// vertices less the pivot are measured. A face naming a vertex beyond the
// model's count is never drawn. Flag KIT_MODEL_CUSTOM (0x20) makes the
// renderer call m_pCustom instead of drawing the model (kit_render.h).
//
// Materials. Intensity I = ambient + diffuse x sum(N.L x attenuation) +
// specular x sum(max(0, N.H)^power x attenuation) over the enabled lights (H
// the unit half-way vector between the light and the eye), kept in [0, 1);
// without KIT_MATERIAL_LIT, I is the top of that range. N is the face's
// normal (lit at its centre), or with KIT_MATERIAL_SMOOTH the vertex
// normals (lit at each vertex, interpolated); a two-sided face seen from
// behind is lit with its normals turned toward the eye. A point light whose
// attenuation sum is not above 0 gives no light. The colour level is
// L = index base + trunc(I x index range). Untextured faces take colour L;
// textured ones the texel, looked up through row L of the shade table when
// there is one; blended ones blend table [new colour][colour under it]. A
// colour map without KIT_MATERIAL_TEXTURED is ignored, and so is a map,
// shade table (256 columns, a row per level) or blend table (256 x 256) that
// is not 8-bit or too small. Texture coordinates: the vertex map
// coordinates (s, t) go through the map transform, u = s m[0][0] + t m[1][0]
// + m[2][0] and v = s m[0][1] + t m[1][1] + m[2][1], and one unit of u and v
// spans the colour map's width and height; texels wrap. m_Colour is kept
// (8-bit colour has no use for it).
//
// Registries hold items by their exact name (the resource's identifier):
// adding puts an entry in front, so the latest added of a name is found;
// removing takes the latest entry of that item. Freeing a resource removes
// it from every registry. A resource freed while a material or an actor
// still names it leaves that pointer dangling: take it out of them first.
#pragma once

#include <cstdint>

#include "platform/render3d/kit_math.h"

struct KIT_ACTOR;
struct KIT_MATERIAL;

// ---- pixelmaps

enum : uint8_t {
  KIT_PIXELMAP_INDEX_8 = 3,   // 8-bit indexed colour
  KIT_PIXELMAP_DEPTH_16 = 11, // 16-bit depth
};

struct KIT_PIXELMAP {
  char* m_pIdentifier;   // the name, or null
  void* m_pPixels;
  int32_t m_RowBytes;
  uint8_t m_Type;
  uint8_t m_Flags;
  uint16_t m_BaseX, m_BaseY;
  uint16_t m_Width, m_Height;
  int16_t m_AnchorX, m_AnchorY;
  uint8_t m_fOwnPixels;  // the pixels were allocated with the pixelmap
  KIT_PIXELMAP* m_pKitPrev;  // the kit's list of all pixelmaps
  KIT_PIXELMAP* m_pKitNext;
};

// A pixelmap of the type and size, with its name copied (null: none). With
// pixels null its pixels are allocated (zeroed, row bytes = width x bytes a
// pixel); else it lies over that caller memory, which it never frees. Null
// for another type or when memory runs out.
KIT_PIXELMAP* kit_pixelmap_allocate(const char* name, uint8_t type, uint16_t width, uint16_t height, void* pixels,
                                    uint8_t flags);
void kit_pixelmap_free(KIT_PIXELMAP* pm);
// Sets every pixel of the width x height area to value (its low 8 or 16 bits).
void kit_pixelmap_fill(KIT_PIXELMAP* pm, uint32_t value);
int32_t kit_pixelmap_bytes_per_pixel(uint8_t type);  // 1, 2, or 0 for an unknown type

// ---- models

struct KIT_VERTEX {
  KIT_VECTOR3 m_Position;
  KIT_VECTOR2 m_Map;  // s, t
  uint8_t m_Index;    // colour index, red, green, blue (kept)
  uint8_t m_Red, m_Green, m_Blue;
  uint16_t m_Reserved;
  KIT_VECTOR3 m_Normal;
};

struct KIT_FACE {
  uint16_t m_Vertices[3];
  uint16_t m_Edges[3];         // kept; the renderer uses its own edge list
  KIT_MATERIAL* m_pMaterial;   // null: the material the render is given
  uint16_t m_Smoothing;        // kept
  uint8_t m_Flags;             // kept
  uint8_t m_Reserved;
  KIT_VECTOR3 m_Normal;        // set by kit_model_update
  float m_Distance;            // plane: normal . p = distance
};

struct KIT_MODEL;
// A model's custom render (flag KIT_MODEL_CUSTOM): called once per drawing
// instead of the kit's own, with the actor, the model, the actor's material,
// its render style and the on-screen code (1 partly, 2 wholly inside).
using KIT_MODEL_CALLBACK = void (*)(KIT_ACTOR* actor, KIT_MODEL* model, KIT_MATERIAL* material, uint8_t style,
                                    int32_t on_screen);

constexpr uint16_t KIT_MODEL_CUSTOM = 0x20;

// An edge of a model: two corners and the first face that has it.
struct KIT_EDGE {
  uint16_t m_From, m_To;
  uint16_t m_Face;
};

struct KIT_MODEL {
  char* m_pIdentifier;
  KIT_VERTEX* m_pVertices;
  KIT_FACE* m_pFaces;
  uint16_t m_nVertices;
  uint16_t m_nFaces;
  uint16_t m_Flags;
  KIT_VECTOR3 m_Pivot;
  KIT_MODEL_CALLBACK m_pCustom;
  void* m_pUser;
  // Set by kit_model_update:
  KIT_VECTOR3 m_BoundsMin, m_BoundsMax;  // of the vertices less the pivot
  float m_Radius;                        // largest distance of a vertex from the pivot
  KIT_EDGE* m_pEdges;
  int32_t m_nEdges;
  KIT_MODEL* m_pKitPrev;  // the kit's list of all models
  KIT_MODEL* m_pKitNext;
};

// A model with zeroed vertices and faces, its name copied; null when
// memory runs out.
KIT_MODEL* kit_model_allocate(const char* name, uint16_t vertices, uint16_t faces);
void kit_model_free(KIT_MODEL* model);
KIT_MODEL* kit_model_add(KIT_MODEL* model);     // prepares and registers; returns the model
KIT_MODEL* kit_model_remove(KIT_MODEL* model);  // returns it, or null when not registered
void kit_model_update(KIT_MODEL* model);        // prepares again after a change
KIT_MODEL* kit_model_find(const char* name);

// ---- materials

// Material flags.
constexpr uint32_t KIT_MATERIAL_LIT = 0x01;        // lit by the enabled lights
constexpr uint32_t KIT_MATERIAL_SMOOTH = 0x02;     // lit at each vertex, else once per face
constexpr uint32_t KIT_MATERIAL_TWO_SIDED = 0x04;  // drawn from behind too
constexpr uint32_t KIT_MATERIAL_TEXTURED = 0x08;   // the colour map is used
constexpr uint32_t KIT_MATERIAL_BLENDED = 0x10;    // drawn through the blend table

struct KIT_MATERIAL {
  char* m_pIdentifier;
  float m_Ambient, m_Diffuse, m_Specular, m_Power;
  uint32_t m_Flags;
  KIT_MATRIX23 m_MapTransform;
  uint32_t m_Colour;
  uint8_t m_IndexBase, m_IndexRange;
  uint8_t m_PrepFlags;  // 1 once kit_material_update ran; the caller may clear it
  KIT_PIXELMAP* m_pColourMap;
  KIT_PIXELMAP* m_pShadeTable;
  KIT_PIXELMAP* m_pBlendTable;
  void* m_pUser;
  KIT_MATERIAL* m_pKitPrev;  // the kit's list of all materials
  KIT_MATERIAL* m_pKitNext;
};

// A material with everything zero but the identity map transform, its name
// copied; null when memory runs out.
KIT_MATERIAL* kit_material_allocate(const char* name);
void kit_material_free(KIT_MATERIAL* material);
KIT_MATERIAL* kit_material_add(KIT_MATERIAL* material);  // registers; returns the material
KIT_MATERIAL* kit_material_remove(KIT_MATERIAL* material);
void kit_material_update(KIT_MATERIAL* material);
KIT_MATERIAL* kit_material_find(const char* name);

// ---- texture maps and shade tables (pixelmaps by name)

KIT_PIXELMAP* kit_map_add(KIT_PIXELMAP* pm);
KIT_PIXELMAP* kit_map_remove(KIT_PIXELMAP* pm);
KIT_PIXELMAP* kit_map_find(const char* name);
KIT_PIXELMAP* kit_table_add(KIT_PIXELMAP* pm);
KIT_PIXELMAP* kit_table_remove(KIT_PIXELMAP* pm);
KIT_PIXELMAP* kit_table_find(const char* name);

// The records the flight's 3D pools hold fit the pool rows.
static_assert(sizeof(void*) != 8 || sizeof(KIT_PIXELMAP) <= 80, "a pixelmap fits the Pixelmap pool");
static_assert(sizeof(void*) != 8 || sizeof(KIT_MODEL) <= 160, "a model fits the Model pool");
static_assert(sizeof(void*) != 8 || sizeof(KIT_MATERIAL) <= 120, "a material fits the Material pool");
