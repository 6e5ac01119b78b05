/*
 * Builds, frees and registers the pixelmaps, models and materials that a scene is drawn from. An
 * allocate call returns either a complete object, linked into its list in kit_state, or null with
 * its partial work released. The add, remove and find calls work on separate registries of maps,
 * tables, models and materials. Adding a model or material first runs its update, which for a
 * model derives face planes, vertex normals, bounds and edges from the raw vertices and faces, so
 * a later change to those needs another update. The free calls drop an object from registry and
 * list before its memory goes.
 */
#include "platform/render3d/kit_resources.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "platform/render3d/kit_internal.h"

using namespace ves::kit;

// ---- pixelmaps

int32_t kit_pixelmap_bytes_per_pixel(uint8_t type) {
  switch (type) {
    case KIT_PIXELMAP_INDEX_8:
      return 1;
    case KIT_PIXELMAP_DEPTH_16:
      return 2;
    default:
      // Zero doubles as the sign of an unsupported type: allocation then returns null and a fill
      // does nothing.
      return 0;
  }
}

// With pixels given, the buffer stays the caller's and must have rows laid out as computed here;
// with null, the pixelmap gets its own buffer and m_fOwnPixels makes the free call release it.
KIT_PIXELMAP* kit_pixelmap_allocate(const char* name, uint8_t type, uint16_t width, uint16_t height, void* pixels,
                                    uint8_t flags) {
  const int32_t bpp = kit_pixelmap_bytes_per_pixel(type);
  if (bpp == 0) return nullptr;
  auto* pm = static_cast<KIT_PIXELMAP*>(allocate(sizeof(KIT_PIXELMAP), KIT_CLASS_PIXELMAP));
  if (!pm) return nullptr;
  pm->m_Type = type;
  pm->m_Flags = flags;
  pm->m_Width = width;
  pm->m_Height = height;
  // Rows are packed without padding: a 640 wide depth pixelmap has 640 * 2 = 1280 bytes a row.
  pm->m_RowBytes = int32_t(width) * bpp;
  if (!pixels) {
    pixels = allocate(size_t(pm->m_RowBytes) * height, KIT_CLASS_PIXELS);
    if (!pixels) {
      release(pm);
      return nullptr;
    }
    pm->m_fOwnPixels = 1;
  }
  pm->m_pPixels = pixels;
  if (name && !(pm->m_pIdentifier = copy_name(name))) {
    if (pm->m_fOwnPixels) release(pixels);
    release(pm);
    return nullptr;
  }
  // Linked only after the last step that can fail, so the error paths above never have to unlink.
  list_link(kit_state.m_pPixelmaps, pm);
  return pm;
}

void kit_pixelmap_free(KIT_PIXELMAP* pm) {
  if (!pm) return;
  registry_forget(pm);
  list_unlink(kit_state.m_pPixelmaps, pm);
  if (pm->m_fOwnPixels) release(pm->m_pPixels);
  release(pm->m_pIdentifier);
  release(pm);
}

// Fills just the m_Width x m_Height window that starts at (m_BaseX, m_BaseY), and uses only the
// low 8 or 16 bits of value. With base (10, 2), 1280 bytes a row and 2 bytes a pixel, the first
// row starts at 2 * 1280 + 10 * 2 = 2580.
void kit_pixelmap_fill(KIT_PIXELMAP* pm, uint32_t value) {
  const int32_t bpp = kit_pixelmap_bytes_per_pixel(pm->m_Type);
  if (!pm->m_pPixels || bpp == 0) return;
  for (int32_t y = 0; y < pm->m_Height; ++y) {
    uint8_t* row = static_cast<uint8_t*>(pm->m_pPixels) + (size_t(pm->m_BaseY) + size_t(y)) * size_t(pm->m_RowBytes) +
                   size_t(pm->m_BaseX) * size_t(bpp);
    if (bpp == 1) {
      std::memset(row, int(value & 0xFF), pm->m_Width);
    } else {
      const uint16_t v = uint16_t(value);
      for (int32_t x = 0; x < pm->m_Width; ++x) std::memcpy(row + 2 * x, &v, 2);
    }
  }
}

KIT_PIXELMAP* kit_map_add(KIT_PIXELMAP* pm) {
  return registry_add(REGISTRY_MAPS, pm, pm->m_pIdentifier) ? pm : nullptr;
}
KIT_PIXELMAP* kit_map_remove(KIT_PIXELMAP* pm) { return registry_remove(REGISTRY_MAPS, pm) ? pm : nullptr; }
KIT_PIXELMAP* kit_map_find(const char* name) { return static_cast<KIT_PIXELMAP*>(registry_find(REGISTRY_MAPS, name)); }
KIT_PIXELMAP* kit_table_add(KIT_PIXELMAP* pm) {
  return registry_add(REGISTRY_TABLES, pm, pm->m_pIdentifier) ? pm : nullptr;
}
KIT_PIXELMAP* kit_table_remove(KIT_PIXELMAP* pm) { return registry_remove(REGISTRY_TABLES, pm) ? pm : nullptr; }
KIT_PIXELMAP* kit_table_find(const char* name) {
  return static_cast<KIT_PIXELMAP*>(registry_find(REGISTRY_TABLES, name));
}

// ---- models

KIT_MODEL* kit_model_allocate(const char* name, uint16_t vertices, uint16_t faces) {
  auto* model = static_cast<KIT_MODEL*>(allocate(sizeof(KIT_MODEL), KIT_CLASS_MODEL));
  if (!model) return nullptr;
  model->m_nVertices = vertices;
  model->m_nFaces = faces;
  // After the first failure ok stays false and the later allocations are skipped. A count of zero
  // is no failure; it just allocates no array.
  bool ok = true;
  if (vertices)
    ok = (model->m_pVertices =
              static_cast<KIT_VERTEX*>(allocate(sizeof(KIT_VERTEX) * vertices, KIT_CLASS_VERTICES))) != nullptr;
  if (ok && faces)
    ok = (model->m_pFaces = static_cast<KIT_FACE*>(allocate(sizeof(KIT_FACE) * faces, KIT_CLASS_FACES))) != nullptr;
  if (ok && name) ok = (model->m_pIdentifier = copy_name(name)) != nullptr;
  if (!ok) {
    release(model->m_pVertices);
    release(model->m_pFaces);
    release(model);
    return nullptr;
  }
  list_link(kit_state.m_pModels, model);
  return model;
}

void kit_model_free(KIT_MODEL* model) {
  if (!model) return;
  registry_forget(model);
  list_unlink(kit_state.m_pModels, model);
  release(model->m_pVertices);
  release(model->m_pFaces);
  release(model->m_pEdges);
  release(model->m_pIdentifier);
  release(model);
}

namespace {

// The indices are unsigned, so the upper bound is the whole check. Repeated corners pass;
// build_edges deals with those itself.
bool face_valid(const KIT_MODEL* model, const KIT_FACE& f) {
  return f.m_Vertices[0] < model->m_nVertices && f.m_Vertices[1] < model->m_nVertices &&
         f.m_Vertices[2] < model->m_nVertices;
}

// Each pair of corners once, with the first face that has it: the pairs of
// all valid faces sorted, equal ones dropped.
void build_edges(KIT_MODEL* model) {
  // The old edges go first, so an update can be repeated. If the new array can't be allocated, the
  // model is left with no edges and the caller isn't told.
  release(model->m_pEdges);
  model->m_pEdges = nullptr;
  model->m_nEdges = 0;
  if (model->m_nFaces == 0) return;
  // The upper bound, three edges a face. Two triangles sharing an edge take 6 slots and keep 5;
  // the array isn't shrunk afterwards.
  const size_t most = size_t(model->m_nFaces) * 3;
  auto* edges = static_cast<KIT_EDGE*>(allocate(sizeof(KIT_EDGE) * most, KIT_CLASS_EDGES));
  if (!edges) return;
  size_t n = 0;
  for (uint16_t i = 0; i < model->m_nFaces; ++i) {
    const KIT_FACE& f = model->m_pFaces[i];
    if (!face_valid(model, f)) continue;
    for (int k = 0; k < 3; ++k) {
      uint16_t a = f.m_Vertices[k], b = f.m_Vertices[(k + 1) % 3];
      if (a == b) continue;
      // Neighbouring faces usually run along a shared edge in opposite directions. Ordering the
      // pair turns both 5 to 2 and 2 to 5 into (2, 5), so they compare equal.
      if (a > b) std::swap(a, b);
      edges[n++] = {a, b, i};
    }
  }
  // Sorted by (from, to, face), the first of equal pairs has the first face.
  auto less = [](const KIT_EDGE& x, const KIT_EDGE& y) {
    if (x.m_From != y.m_From) return x.m_From < y.m_From;
    if (x.m_To != y.m_To) return x.m_To < y.m_To;
    return x.m_Face < y.m_Face;
  };
  // Shell sort: in place and deterministic.
  for (size_t gap = n / 2; gap > 0; gap /= 2)
    for (size_t i = gap; i < n; ++i)
      for (size_t j = i; j >= gap && less(edges[j], edges[j - gap]); j -= gap) std::swap(edges[j], edges[j - gap]);
  // Compacts in place: kept never exceeds i, so no entry is overwritten before it is read.
  // Comparing with the last kept entry is enough because equal pairs are adjacent after the sort.
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i)
    if (kept == 0 || edges[i].m_From != edges[kept - 1].m_From || edges[i].m_To != edges[kept - 1].m_To)
      edges[kept++] = edges[i];
  model->m_pEdges = edges;
  model->m_nEdges = int32_t(kept);
}

}  // namespace

// The steps depend on their order, as the vertex normals are summed from the face normals computed
// first. Normals that are not zero are kept apart from their length, so a second update after
// moving vertices does not recompute them; set them to zero beforehand to have them derived again.
void kit_model_update(KIT_MODEL* model) {
  // Face planes.
  for (uint16_t i = 0; i < model->m_nFaces; ++i) {
    KIT_FACE& f = model->m_pFaces[i];
    if (!face_valid(model, f)) {
      // An invalid face stays in the array with a zero plane, so face indices, such as those in
      // the edges, don't shift.
      f.m_Normal = {0, 0, 0};
      f.m_Distance = 0;
      continue;
    }
    const KIT_VECTOR3& p0 = model->m_pVertices[f.m_Vertices[0]].m_Position;
    const KIT_VECTOR3& p1 = model->m_pVertices[f.m_Vertices[1]].m_Position;
    const KIT_VECTOR3& p2 = model->m_pVertices[f.m_Vertices[2]].m_Position;
    KIT_VECTOR3 e1, e2, n;
    kit_vector3_sub(&e1, &p1, &p0);
    kit_vector3_sub(&e2, &p2, &p0);
    kit_vector3_cross(&n, &e1, &e2);
    kit_vector3_normalise(&f.m_Normal, &n);
    // Points p of the plane satisfy normal . p = distance, in raw vertex coordinates with the
    // pivot not subtracted, unlike the bounds below. Corners (0,0,2), (1,0,2), (0,1,2) give normal
    // (0,0,1) and distance 2.
    f.m_Distance = kit_vector3_dot(&f.m_Normal, &p0);
  }
  // Vertex normals: zero ones from the faces, all of unit length.
  bool missing = false;
  for (uint16_t i = 0; i < model->m_nVertices; ++i) {
    const KIT_VECTOR3& n = model->m_pVertices[i].m_Normal;
    if (n.x == 0.0f && n.y == 0.0f && n.z == 0.0f) missing = true;
  }
  if (missing) {
    // Sum the face normals into the zero ones, marking them by a flag in the
    // reserved word while summing.
    for (uint16_t i = 0; i < model->m_nVertices; ++i) {
      KIT_VERTEX& v = model->m_pVertices[i];
      // The flag is needed because the first face added makes the normal nonzero, and testing it
      // again would then shut out the remaining faces.
      v.m_Reserved = (v.m_Normal.x == 0.0f && v.m_Normal.y == 0.0f && v.m_Normal.z == 0.0f) ? 1 : 0;
    }
    for (uint16_t i = 0; i < model->m_nFaces; ++i) {
      const KIT_FACE& f = model->m_pFaces[i];
      if (!face_valid(model, f)) continue;
      for (uint16_t k : f.m_Vertices) {
        KIT_VERTEX& v = model->m_pVertices[k];
        // Unit normals are summed, so a small face weighs as much as a large one.
        if (v.m_Reserved) kit_vector3_add(&v.m_Normal, &v.m_Normal, &f.m_Normal);
      }
    }
    for (uint16_t i = 0; i < model->m_nVertices; ++i) model->m_pVertices[i].m_Reserved = 0;
  }
  for (uint16_t i = 0; i < model->m_nVertices; ++i)
    kit_vector3_normalise(&model->m_pVertices[i].m_Normal, &model->m_pVertices[i].m_Normal);
  // Bounds and radius, of the vertices less the pivot.
  model->m_BoundsMin = model->m_BoundsMax = {0, 0, 0};
  model->m_Radius = 0;
  for (uint16_t i = 0; i < model->m_nVertices; ++i) {
    KIT_VECTOR3 p;
    kit_vector3_sub(&p, &model->m_pVertices[i].m_Position, &model->m_Pivot);
    // Starting from the first vertex keeps the origin out of the box unless the vertices reach it.
    // Without vertices, box and radius stay zero.
    if (i == 0) model->m_BoundsMin = model->m_BoundsMax = p;
    model->m_BoundsMin = {std::fmin(model->m_BoundsMin.x, p.x), std::fmin(model->m_BoundsMin.y, p.y),
                          std::fmin(model->m_BoundsMin.z, p.z)};
    model->m_BoundsMax = {std::fmax(model->m_BoundsMax.x, p.x), std::fmax(model->m_BoundsMax.y, p.y),
                          std::fmax(model->m_BoundsMax.z, p.z)};
    // Measured from the pivot, not the box centre: vertices at x = 3 and 5 with pivot x = 1 give a
    // box from 2 to 4 and a radius of 4.
    model->m_Radius = std::fmax(model->m_Radius, kit_vector3_length(&p));
  }
  build_edges(model);
}

KIT_MODEL* kit_model_add(KIT_MODEL* model) {
  kit_model_update(model);
  // When registration fails the result is null, but the model remains allocated and updated.
  return registry_add(REGISTRY_MODELS, model, model->m_pIdentifier) ? model : nullptr;
}

KIT_MODEL* kit_model_remove(KIT_MODEL* model) { return registry_remove(REGISTRY_MODELS, model) ? model : nullptr; }

// The cast relies on this registry holding nothing but models, which kit_model_add ensures by its
// parameter type.
KIT_MODEL* kit_model_find(const char* name) { return static_cast<KIT_MODEL*>(registry_find(REGISTRY_MODELS, name)); }

// ---- materials

KIT_MATERIAL* kit_material_allocate(const char* name) {
  auto* material = static_cast<KIT_MATERIAL*>(allocate(sizeof(KIT_MATERIAL), KIT_CLASS_MATERIAL));
  if (!material) return nullptr;
  if (name && !(material->m_pIdentifier = copy_name(name))) {
    release(material);
    return nullptr;
  }
  // The identity leaves texture coordinates unchanged until the caller sets another transform.
  kit_matrix23_identity(&material->m_MapTransform);
  list_link(kit_state.m_pMaterials, material);
  return material;
}

void kit_material_free(KIT_MATERIAL* material) {
  if (!material) return;
  registry_forget(material);
  list_unlink(kit_state.m_pMaterials, material);
  release(material->m_pIdentifier);
  release(material);
}

void kit_material_update(KIT_MATERIAL* material) { material->m_PrepFlags = 1; }

KIT_MATERIAL* kit_material_add(KIT_MATERIAL* material) {
  kit_material_update(material);
  return registry_add(REGISTRY_MATERIALS, material, material->m_pIdentifier) ? material : nullptr;
}

KIT_MATERIAL* kit_material_remove(KIT_MATERIAL* material) {
  return registry_remove(REGISTRY_MATERIALS, material) ? material : nullptr;
}

KIT_MATERIAL* kit_material_find(const char* name) {
  return static_cast<KIT_MATERIAL*>(registry_find(REGISTRY_MATERIALS, name));
}
