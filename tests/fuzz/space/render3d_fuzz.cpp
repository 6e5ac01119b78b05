// Draws an arbitrary model with an arbitrary camera, material and placement
// into a small target: whatever the numbers (huge, tiny, not finite), the
// renderer must stay in bounds and free of undefined behaviour.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/render3d/render3d.h"

namespace {

// Reads values from the input, zeros once it runs out.
struct Reader {
  const uint8_t* data;
  size_t size, at = 0;
  // A value that does not fit whole comes back as zero, yet the position still moves past the end,
  // so every later read is zero too: with 3 bytes left a float gives 0, and a byte read after it
  // also gives 0 rather than one of those 3.
  template <typename T>
  T get() {
    T v{};
    // Copying the raw bytes needs no alignment and lets a float be any bit pattern, NaN and
    // infinity included.
    if (at + sizeof(T) <= size) std::memcpy(&v, data + at, sizeof(T));
    at += sizeof(T);
    return v;
  }
};

constexpr int W = 64, H = 48;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in{data, size};
  std::vector<uint8_t> colour(W * H, 7);
  std::vector<uint16_t> depth(W * H, 0xFFFF);
  kit_begin();
  BrZbBegin(KIT_PIXELMAP_INDEX_8, KIT_PIXELMAP_DEPTH_16);
  KIT_PIXELMAP* cm = kit_pixelmap_allocate(nullptr, KIT_PIXELMAP_INDEX_8, W, H, colour.data(), 0);
  KIT_PIXELMAP* dm = kit_pixelmap_allocate(nullptr, KIT_PIXELMAP_DEPTH_16, W, H, depth.data(), 0);
  KIT_ACTOR* root = kit_actor_allocate(KIT_ACTOR_NONE);
  KIT_ACTOR* camera = kit_actor_add(root, kit_actor_allocate(KIT_ACTOR_CAMERA));
  KIT_CAMERA* cam = kit_actor_camera(camera);
  // The order of the reads from here on is the input's layout; moving one changes what existing
  // inputs mean.
  cam->m_FieldOfView = in.get<uint16_t>();
  cam->m_Hither = in.get<float>();
  cam->m_Yon = in.get<float>();

  KIT_MATERIAL* m = kit_material_allocate("m");
  m->m_Flags = in.get<uint8_t>();
  m->m_IndexBase = in.get<uint8_t>();
  m->m_IndexRange = in.get<uint8_t>();
  m->m_Ambient = in.get<float>();
  m->m_Diffuse = in.get<float>();
  m->m_Specular = in.get<float>();
  m->m_Power = in.get<float>();
  for (auto& row : m->m_MapTransform.m)
    for (float& v : row) v = in.get<float>();
  // Each is 1 to 40, never zero: a byte of 85 gives 1 + 5 = 6. The rows are drawn independently of
  // m_IndexRange, which may therefore exceed them.
  const int tw = 1 + in.get<uint8_t>() % 40, th = 1 + in.get<uint8_t>() % 40, rows = 1 + in.get<uint8_t>() % 40;
  m->m_pColourMap = kit_pixelmap_allocate(nullptr, KIT_PIXELMAP_INDEX_8, uint16_t(tw), uint16_t(th), nullptr, 0);
  m->m_pShadeTable = kit_pixelmap_allocate(nullptr, KIT_PIXELMAP_INDEX_8, 256, uint16_t(rows), nullptr, 0);
  m->m_pBlendTable = kit_pixelmap_allocate(nullptr, KIT_PIXELMAP_INDEX_8, 256, 256, nullptr, 0);

  KIT_ACTOR* light = kit_actor_add(root, kit_actor_allocate(KIT_ACTOR_LIGHT));
  kit_actor_light(light)->m_Type = in.get<uint8_t>() & 1;
  kit_actor_light(light)->m_Linear = in.get<float>();
  for (auto& row : light->m_Matrix.m)
    for (float& v : row) v = in.get<float>();
  kit_light_enable(light);

  const uint16_t nv = 3 + in.get<uint8_t>() % 10, nf = 1 + in.get<uint8_t>() % 12;
  KIT_MODEL* model = kit_model_allocate("fuzz", nv, nf);
  for (uint16_t i = 0; i < nv; ++i) {
    KIT_VERTEX& v = model->m_pVertices[i];
    // Braces fix the evaluation order left to right, so the coordinates take consecutive floats
    // from the input.
    v.m_Position = {in.get<float>(), in.get<float>(), in.get<float>()};
    v.m_Map = {in.get<float>(), in.get<float>()};
  }
  for (uint16_t i = 0; i < nf; ++i) {
    KIT_FACE& f = model->m_pFaces[i];
    // With 3 vertices the remainder is 0 to 4, so 3 and 4 name no vertex.
    for (uint16_t& k : f.m_Vertices) k = in.get<uint8_t>() % (nv + 2);  // some out of range
    f.m_pMaterial = in.get<uint8_t>() & 1 ? m : nullptr;
  }
  kit_model_add(model);
  KIT_ACTOR* actor = kit_actor_add(root, kit_actor_allocate(KIT_ACTOR_MODEL));
  actor->m_pModel = model;
  actor->m_pMaterial = m;
  actor->m_Style = in.get<uint8_t>() & 3;
  for (auto& row : actor->m_Matrix.m)
    for (float& v : row) v = in.get<float>();

  // Only a render that returns 0 is followed by the add and the end of the scene; kit_end runs
  // either way.
  if (BrZbSceneRender(root, camera, cm, dm) == 0) {
    kit_zb_scene_add(root);
    kit_zb_scene_end();
  }
  // The colour and depth vectors are still alive here, so the target pixelmaps never outlast their
  // pixels while the kit is up.
  kit_end();
  return 0;
}
