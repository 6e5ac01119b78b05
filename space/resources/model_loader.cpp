// Loading one BR3D level of detail into a model slot (model_cache.h).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/data/iff_packed.h"
#include "space/render/render_memory.h"
#include "space/resources/model_cache.h"
#include "space/resources/pixelmap_cache.h"
#include "space/resources/resource_chunks.h"
#include "space/world/space_world.h"

namespace {

constexpr IFF_ID ID_BR3D = ves::make_id("BR3D");
constexpr IFF_ID ID_3DNM = ves::make_id("3DNM");
constexpr IFF_ID ID_3PVT = ves::make_id("3PVT");
constexpr IFF_ID ID_3VTS = ves::make_id("3VTS");
constexpr IFF_ID ID_3FCS = ves::make_id("3FCS");
constexpr IFF_ID ID_3FLG = ves::make_id("3FLG");
constexpr IFF_ID ID_VERS = ves::make_id("VERS");
constexpr IFF_ID ID_FACS = ves::make_id("FACS");
constexpr IFF_ID ID_FMTS = ves::make_id("FMTS");
constexpr IFF_ID ID_MATS = ves::make_id("MATS");
constexpr IFF_ID ID_BMAT = ves::make_id("BMAT");
constexpr IFF_ID ID_MNAM = ves::make_id("MNAM");
constexpr IFF_ID ID_MINF = ves::make_id("MINF");
constexpr IFF_ID ID_MSNM = ves::make_id("MSNM");
constexpr IFF_ID ID_MBNM = ves::make_id("MBNM");
constexpr IFF_ID ID_MCMP = ves::make_id("MCMP");

constexpr int32_t NAME_CAPACITY = 36;      // 35 characters and the NUL
constexpr int32_t MAP_NAME_CAPACITY = 32;  // 31 characters and the NUL
constexpr int32_t VERTEX_SIZE = 40;
constexpr int32_t FACE_SIZE = 36;
constexpr int32_t FACE_NAME_SIZE = 32;
constexpr int32_t MINF_SIZE = 50;
// Asked of free_model_memory before a load, when the model's size is not yet known. It is a
// request, not a guarantee: check_model_room later tests the model's real needs.
constexpr int32_t MAKE_ROOM = 307200;

// Builds the bits from little-endian bytes and copies them into the float, so p needs no alignment
// and no type-punned pointer is read.
float f32_at(const uint8_t* p) {
  const uint32_t u = ves::read_le32(p);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

KIT_VECTOR3 vector_at(const uint8_t* p) { return {f32_at(p), f32_at(p + 4), f32_at(p + 8)}; }

// Scratch memory from the flight's 3D memory, given back on leaving.
struct SCRATCH {
  // A size of 0 becomes 1, so a model without vertices or faces still asks for a real block.
  explicit SCRATCH(size_t n) : m_p(static_cast<uint8_t*>(render_pool_allocate(n ? n : 1, MEM_CLASS))) {}
  ~SCRATCH() { render_pool_free(m_p); }
  // A copy would give the same block back twice.
  SCRATCH(const SCRATCH&) = delete;
  SCRATCH& operator=(const SCRATCH&) = delete;
  uint8_t* m_p;
};

// The 3D heap ends the program through its assertion when a block does not
// fit: a file claiming more than it can hold ends here instead, named.
void check_room(IFF_FILE* file, IFF_ID id, size_t heap_bytes) {
  if (!ves::render_heap_fits(heap_bytes)) ves::bad_resource_chunk(file, id, "larger than the 3D memory");
}

// Tests the peak need: the arrays that stay with the model, with three edges a face as the upper
// bound, plus only the largest scratch buffer, as no two of them are held at once. For 100
// vertices and 150 faces the raw buffers are 4000, 5400 and 4800 bytes, so the one for the faces
// counts.
void check_model_room(IFF_FILE* file, size_t vertices, size_t faces) {
  const size_t kept = ves::render_heap_part(vertices * sizeof(KIT_VERTEX)) + ves::render_heap_part(faces * sizeof(KIT_FACE)) +
                      ves::render_heap_part(3 * faces * sizeof(KIT_EDGE));
  const size_t scratch = std::max({ves::render_heap_part(vertices * VERTEX_SIZE), ves::render_heap_part(faces * FACE_SIZE),
                                   ves::render_heap_part(faces * FACE_NAME_SIZE)});
  check_room(file, ID_3VTS, kept + scratch);
}

uint16_t read_count(IFF_FILE* file, IFF_ID id) {
  uint8_t b[2];
  ves::read_fixed_chunk(file, id, b, 2);
  return ves::read_le16(b);
}

// Fills the array made by kit_model_allocate, taking the count from the model. The raw buffer goes
// back on return, before read_faces takes its own; check_model_room relies on that.
void read_vertices(IFF_FILE* file, KIT_MODEL* model) {
  // At most 65535 * 40 = 2621400, so the product cannot overflow.
  const uint32_t size = uint32_t(model->m_nVertices) * VERTEX_SIZE;
  SCRATCH raw(size);
  ves::need_resource_chunk(file, ID_VERS);
  ves::read_deflated_exact(file, raw.m_p, size);
  for (uint32_t i = 0; i < model->m_nVertices; ++i) {
    const uint8_t* r = raw.m_p + size_t(i) * VERTEX_SIZE;
    KIT_VERTEX& v = model->m_pVertices[i];
    v.m_Position = vector_at(r);
    v.m_Map = {f32_at(r + 12), f32_at(r + 16)};
    v.m_Index = r[20];
    v.m_Red = r[21];
    v.m_Green = r[22];
    v.m_Blue = r[23];
    v.m_Reserved = ves::read_le16(r + 24);
    v.m_Normal = vector_at(r + 28);
  }
}

void read_faces(IFF_FILE* file, KIT_MODEL* model) {
  const uint32_t size = uint32_t(model->m_nFaces) * FACE_SIZE;
  SCRATCH raw(size);
  ves::need_resource_chunk(file, ID_FACS);
  ves::read_deflated_exact(file, raw.m_p, size);
  for (uint32_t i = 0; i < model->m_nFaces; ++i) {
    const uint8_t* r = raw.m_p + size_t(i) * FACE_SIZE;
    KIT_FACE& f = model->m_pFaces[i];
    for (int k = 0; k < 3; ++k) {
      f.m_Vertices[k] = ves::read_le16(r + 2 * k);
      f.m_Edges[k] = ves::read_le16(r + 6 + 2 * k);
      // A corner beyond the vertices would be read out of bounds.
      if (f.m_Vertices[k] >= model->m_nVertices) ves::bad_resource_chunk(file, ID_FACS, "vertex beyond the count");
    }
    f.m_pMaterial = nullptr;  // bytes 12-15: filled in from the face's name
    f.m_Smoothing = ves::read_le16(r + 16);
    f.m_Flags = r[18];
    f.m_Reserved = r[19];
    f.m_Normal = vector_at(r + 20);
    f.m_Distance = f32_at(r + 32);
  }
}

void read_minf(IFF_FILE* file, KIT_MATERIAL* m) {
  uint8_t b[MINF_SIZE];
  ves::read_fixed_chunk(file, ID_MINF, b, MINF_SIZE);
  m->m_Ambient = f32_at(b);
  m->m_Diffuse = f32_at(b + 4);
  m->m_Specular = f32_at(b + 8);
  m->m_Power = f32_at(b + 12);
  m->m_Flags = ves::read_le32(b + 16);
  // Row k / 2, column k % 2: k = 3 reads bytes 32-35 into m[1][1].
  for (int k = 0; k < 6; ++k) m->m_MapTransform.m[k / 2][k % 2] = f32_at(b + 20 + 4 * k);
  m->m_Colour = ves::read_le32(b + 44);
  m->m_IndexBase = b[48];
  m->m_IndexRange = b[49];
}

// The pixelmap a map chunk names, found or loaded, with a reference added;
// null when it is absent or cannot be had.
KIT_PIXELMAP* read_map(IFF_FILE* file, IFF_ID id) {
  if (!file->iff_find_chunk(id, iff_chunk_from_start())) return nullptr;
  char name[MAP_NAME_CAPACITY];
  ves::read_name_chunk(file, name, MAP_NAME_CAPACITY);
  // The member is opened by the same file object only for pixelmaps; this
  // one is the model archive's.
  KIT_PIXELMAP* pm = find_or_load_pixelmap(name);
  // A newly loaded pixelmap has a count of 0, and find_or_load_pixelmap matches only entries with
  // a count above 0. Without this reference the next material naming the same map would load a
  // second copy.
  if (pm) add_pixelmap_ref(pm);
  return pm;
}

KIT_MATERIAL* read_material(SPACE_WORLD* world, IFF_FILE* file, const char* model_name) {
  ves::need_resource_chunk(file, ID_MNAM);
  char name[NAME_CAPACITY];
  ves::read_name_chunk(file, name, NAME_CAPACITY);
  // Running out of slots does not stop the load: the material is still made and returned for the
  // model's own list, but world->m_Materials has no record of it.
  const int32_t slot = first_free_material(world);
  if (slot < 0) ves::print_100("Error! Out of material slots!\n");
  KIT_MATERIAL* m = kit_material_allocate(name);
  if (!m) iff_fatal("Cannot allocate material %s of %s\n", name, file->m_Path);
  read_minf(file, m);
  m->m_PrepFlags = 0;
  m->m_pShadeTable = read_map(file, ID_MSNM);
  m->m_pBlendTable = read_map(file, ID_MBNM);
  m->m_pColourMap = read_map(file, ID_MCMP);
  // A refused registration is only reported. The material is still recorded and returned, though
  // faces look theirs up by name in the registry.
  if (kit_material_add(m) != m) {
    for (int i = 0; i < 100; ++i) {
      std::printf("Error! Cannot register material %s\n", name);
      std::printf("       (Model %s)\n", model_name);
    }
  }
  if (slot >= 0) world->m_Materials[slot] = m;
  return m;
}

}  // namespace

// The slot is not reserved: a second call returns the same index until the caller stores a pointer
// there.
int32_t first_free_material(const SPACE_WORLD* world) {
  for (int32_t i = 0; i < MATERIAL_SLOT_COUNT; ++i)
    if (!world->m_Materials[i]) return i;
  return -1;
}

void load_model_file(SPACE_WORLD* world, int32_t slot, const char* file_name, KIT_MODEL_CALLBACK callback) {
  // Must come before check_model_room, so that the memory of evicted models counts as free.
  free_model_memory(world, MAKE_ROOM);
  IFF_FILE* file = &space_geo_file;
  file->iff_open(file_name, "rb", 1);
  if (!file->iff_find_form(ID_BR3D, iff_form_from_start())) ves::bad_resource_chunk(file, ID_BR3D, "missing form");

  char name[NAME_CAPACITY];
  ves::need_resource_chunk(file, ID_3DNM);
  ves::read_name_chunk(file, name, NAME_CAPACITY);
  uint8_t pivot[12];
  ves::read_fixed_chunk(file, ID_3PVT, pivot, 12);
  const uint16_t vertices = read_count(file, ID_3VTS);
  const uint16_t faces = read_count(file, ID_3FCS);
  // Must come before the allocation, which would otherwise end the program without naming the
  // member.
  check_model_room(file, vertices, faces);
  KIT_MODEL* model = kit_model_allocate(name, vertices, faces);
  if (!model) iff_fatal("Cannot allocate model %s of %s\n", name, file->m_Path);
  MODEL_SLOT& s = world->m_ModelSlots[slot];
  s.m_pModel = model;
  model->m_Pivot = {float(ves::read_le32s(pivot)), float(ves::read_le32s(pivot + 4)),
                    float(ves::read_le32s(pivot + 8))};
  // Read only so that a missing or wrongly sized 3FLG is caught. The value is dropped, and
  // KIT_MODEL_CUSTOM is the one flag that may be set below.
  model->m_Flags = read_count(file, ID_3FLG);
  model->m_Flags = 0;

  read_vertices(file, model);
  read_faces(file, model);
  // Held until the function returns, because the names can be resolved only after the materials
  // below are registered.
  SCRATCH face_names(size_t(faces) * FACE_NAME_SIZE);
  ves::need_resource_chunk(file, ID_FMTS);
  ves::read_deflated_exact(file, face_names.m_p, uint32_t(faces) * FACE_NAME_SIZE);

  uint8_t count[4];
  ves::read_fixed_chunk(file, ID_MATS, count, 4);
  const uint32_t materials = ves::read_le32(count);
  // Each material is a form of at least its header and type.
  if (materials > uint64_t(file->iff_bytes_left()) / 12) ves::bad_resource_chunk(file, ID_MATS, "count past the end");
  // Covers the pointer array only, not the materials or their pixelmaps.
  check_room(file, ID_MATS, ves::render_heap_part(sizeof(KIT_MATERIAL*) * materials));
  s.m_nMaterials = int32_t(materials);
  s.m_ppMaterials = static_cast<KIT_MATERIAL**>(
      render_pool_allocate(sizeof(KIT_MATERIAL*) * (materials ? materials : 1), MEM_CLASS));
  for (uint32_t i = 0; i < materials; ++i) {
    if (!file->iff_find_form(ID_BMAT, 1)) ves::bad_resource_chunk(file, ID_BMAT, "missing form");
    s.m_ppMaterials[i] = read_material(world, file, name);
    // Pairs with iff_find_form above: without it the next search would start inside this BMAT.
    file->iff_leave_form();
  }

  // Links faces to materials by name through the kit's registry, not through m_ppMaterials, so the
  // loop above must have finished.
  for (uint32_t i = 0; i < faces; ++i) {
    // The extra zero byte ends a name that fills all 32 bytes.
    char face_material[FACE_NAME_SIZE + 1] = {};
    std::memcpy(face_material, face_names.m_p + size_t(i) * FACE_NAME_SIZE, FACE_NAME_SIZE);
    KIT_MATERIAL* m = kit_material_find(face_material);
    // An unknown name does not stop the load: the face keeps a null material.
    if (!m) {
      for (int k = 0; k < 100; ++k) {
        std::printf("Error! Material %s not in Registry.\n", face_material);
        std::printf("       (Model %s)\n", name);
      }
    }
    model->m_pFaces[i].m_pMaterial = m;
  }

  file->iff_close();
  if (callback) {
    model->m_pCustom = callback;
    model->m_Flags |= KIT_MODEL_CUSTOM;
  }
  // Comes last, so the kit receives the model with its vertices, faces, materials and callback
  // already in place.
  kit_model_add(model);
}
