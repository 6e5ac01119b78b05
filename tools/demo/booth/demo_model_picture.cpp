/*
 * Turns a model source into a palette-indexed image by building a short-lived scene in the 3D kit.
 * kit_model_of copies the materials, vertices and faces into kit structures and registers them;
 * model_picture sets up a camera, a light and the posed actor around that model and renders into
 * two local buffers, of which the colour one becomes the result. Kit calls have to fall between
 * kit_begin and kit_end, so kit_model_of may run only inside model_picture's scene.
 */
#include "tools/demo/booth/demo_model_picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render3d/render3d.h"

namespace ves::demo {

namespace {

constexpr double PI = 3.141592653589793;
constexpr double FIELD_OF_VIEW = 20.0;  // degrees, narrow: nearly flat
constexpr uint8_t RAMP_LEVELS = 16;

KIT_MODEL* kit_model_of(const tools::ModelSource& src, const std::function<uint8_t(const std::string&)>& ramp_base) {
  std::vector<std::pair<std::string, KIT_MATERIAL*>> materials;
  for (const tools::ModelMaterialSource& m : src.materials) {
    KIT_MATERIAL* mat = kit_material_allocate(m.name.c_str());
    mat->m_Ambient = 0.3f;
    mat->m_Diffuse = 0.7f;
    mat->m_Flags = KIT_MATERIAL_LIT;
    mat->m_IndexBase = ramp_base(m.name);
    mat->m_IndexRange = RAMP_LEVELS;
    kit_material_add(mat);
    materials.emplace_back(m.name, mat);
  }
  KIT_MODEL* model = kit_model_allocate(src.name.c_str(), uint16_t(src.vertices.size()), uint16_t(src.faces.size()));
  // Centred on the middle of its bounds.
  float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
  for (const tools::ModelVertexSource& v : src.vertices) {
    const float p[3] = {v.x, v.y, v.z};
    for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
  }
  for (size_t i = 0; i < src.vertices.size(); ++i) {
    const tools::ModelVertexSource& v = src.vertices[i];
    model->m_pVertices[i].m_Position = {v.x, v.y, v.z};
  }
  // Bounds of -1 to 3 on an axis put the pivot at 1. With no vertices the start values cancel out
  // and the pivot is 0.
  model->m_Pivot = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
  for (size_t i = 0; i < src.faces.size(); ++i) {
    KIT_FACE& f = model->m_pFaces[i];
    for (int k = 0; k < 3; ++k) f.m_Vertices[k] = src.faces[i].v[k];
    // Faces name their material, so the link is a search by name. Where two materials share a name
    // the later one wins, and an unmatched face keeps the pointer it was allocated with.
    for (const auto& [name, mat] : materials)
      if (name == src.faces[i].material) f.m_pMaterial = mat;
  }
  return kit_model_add(model);
}

}  // namespace

tools::IndexedImage model_picture(const tools::ModelSource& src, int32_t w, int32_t h, const ModelView& view,
                                  const std::function<uint8_t(const std::string& material)>& ramp_base) {
  // The kit draws straight into these vectors, so they must outlive the render. Depth starts at
  // its largest value, so that the first surface drawn at a pixel passes.
  std::vector<uint8_t> colour(size_t(w) * size_t(h), 0);
  std::vector<uint16_t> depth(colour.size(), 0xFFFF);
  kit_begin();
  KIT_PIXELMAP* cm = kit_pixelmap_allocate("colour", KIT_PIXELMAP_INDEX_8, uint16_t(w), uint16_t(h), colour.data(), 0);
  KIT_PIXELMAP* dm = kit_pixelmap_allocate("depth", KIT_PIXELMAP_DEPTH_16, uint16_t(w), uint16_t(h), depth.data(), 0);
  BrZbBegin(KIT_PIXELMAP_INDEX_8, KIT_PIXELMAP_DEPTH_16);
  KIT_ACTOR* root = kit_actor_allocate(KIT_ACTOR_NONE);
  KIT_ACTOR* camera = kit_actor_add(root, kit_actor_allocate(KIT_ACTOR_CAMERA));
  KIT_CAMERA* cam = kit_actor_camera(camera);
  cam->m_FieldOfView = kit_angle_from_radians(FIELD_OF_VIEW * PI / 180.0);
  cam->m_Aspect = float(w) / float(h);
  cam->m_Yon = 4096.0f;
  KIT_ACTOR* light = kit_actor_add(root, kit_actor_allocate(KIT_ACTOR_LIGHT));
  KIT_MATRIX34 a, b;
  kit_matrix34_rotate_y(&a, kit_angle_from_radians(-0.6));
  kit_matrix34_rotate_x(&b, kit_angle_from_radians(-0.6));
  kit_matrix34_mul(&light->m_Matrix, &b, &a);
  kit_light_enable(light);
  KIT_ACTOR* actor = kit_actor_add(root, kit_actor_allocate(KIT_ACTOR_MODEL));
  actor->m_pModel = kit_model_of(src, ramp_base);
  kit_matrix34_rotate_y(&a, kit_angle_from_radians(view.yaw * PI / 180.0));
  kit_matrix34_rotate_x(&b, kit_angle_from_radians(view.pitch * PI / 180.0));
  kit_matrix34_mul(&actor->m_Matrix, &a, &b);
  // The distance at which the model's radius spans view.radius pixels of
  // the picture's height.
  const double half_tan = std::tan(FIELD_OF_VIEW * PI / 360.0);
  // view.radius must not be 0. With a model radius of 1, h 172 and view.radius 92 this gives 86 /
  // (92 * 0.1763), about 5.3.
  const double distance = actor->m_pModel->m_Radius * (h / 2.0) / (view.radius * half_tan);
  // Set after the multiplication, which writes the whole matrix. The minus sign moves the model in
  // front of the camera, which stays at the origin.
  actor->m_Matrix.m[3][2] = float(-distance);
  BrZbSceneRender(root, camera, cm, dm);
  kit_zb_scene_add(root);
  kit_zb_scene_end();
  kit_end();
  return tools::IndexedImage{w, h, colour};
}

}  // namespace ves::demo
