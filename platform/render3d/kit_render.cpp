// The scene walk and the drawing of a model: transform, on-screen test,
// lighting, back-face culling, clipping, projection, then the rasteriser.
#include "platform/render3d/kit_render.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "platform/render3d/kit_internal.h"
#include "platform/render3d/raster.h"

namespace ves::kit {

RENDER_STATS render_stats;

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr int PLANES = 6;  // hither, yon, left, right, top, bottom
// Clipping a convex polygon at one plane adds at most one corner, so a triangle ends with at most
// 9.
constexpr int MAX_POLYGON = 3 + PLANES;

// A light in the frame it is used in: the unit direction toward a
// directional light, or a point light's position.
struct FRAME_LIGHT {
  uint8_t m_Type;
  KIT_VECTOR3 m_V;
  float m_Constant, m_Linear, m_Quadratic;
};

// A model's vertex in the camera's frame, with its outcode and, when it lies
// in front of the hither plane, its projection; and the level it was last
// lit to, for which material and side.
struct VIEW_VERTEX {
  double x, y, z;
  uint32_t m_Out;
  // Its projection (position, depth, 1 / distance), its smooth level and,
  // for the material it was mapped for, u / w and v / w: what the
  // rasteriser takes, made once for all the faces that share the vertex.
  RASTER_VERTEX m_R;
  // These fields are cache keys: m_R.m_Level holds for this material and side, m_U and m_V for
  // m_pMappedFor. render_model clears the material keys for each model, since the array is reused.
  const KIT_MATERIAL* m_pLitFor;
  bool m_fLitBack;
  const KIT_MATERIAL* m_pMappedFor;
  double m_U, m_V;  // map coordinates in texels
};

struct CLIP_VERTEX {
  double x, y, z, m_Level, u, v;
};

struct ZB_STATE {
  bool m_fBegun, m_fScene, m_fCustom;
  KIT_BOUNDS_CALLBACK m_pBoundsCallback;
  KIT_ACTOR* m_pRoot;
  RASTER_TARGET m_Target;
  double m_F, m_Cx, m_Cy, m_Hither, m_Yon;
  double m_InvHither, m_InvYon, m_DepthScale;  // DEPTH_FAR / (1/hither - 1/yon)
  KIT_MATRIX34 m_WorldToView;
  FRAME_LIGHT m_Lights[KIT_MAX_LIGHTS];
  int32_t m_nLights;
  // The actor being drawn.
  KIT_ACTOR* m_pActor;
  KIT_MATRIX34 m_ActorToView;
  KIT_BOUNDS m_Bounds;
  // Work arrays, grown to the largest model drawn.
  VIEW_VERTEX* m_pVertices;
  int32_t m_Capacity;
};
ZB_STATE zb;

const KIT_MATERIAL ZERO_MATERIAL = {};

// Signed distances to the six clip planes; inside >= 0. The sides are the
// target's (guard 0) or the guard band's.
void plane_distances(double x, double y, double z, double guard, double d[PLANES]) {
  // Each side test is the screen inequality multiplied by w, which avoids a division and stays
  // linear for points behind the eye. With f = 120, m_Cx = 160, x = -1, w = 1 and no guard, d[2] =
  // -120 + 160 = 40: the pixel column times w.
  const double w = -z, f = zb.m_F;
  const double W = zb.m_Target.m_Width, H = zb.m_Target.m_Height;
  d[0] = w - zb.m_Hither;
  d[1] = zb.m_Yon - w;
  d[2] = f * x + (zb.m_Cx + guard) * w;
  d[3] = (W + guard - zb.m_Cx) * w - f * x;
  d[4] = (zb.m_Cy + guard) * w - f * y;
  d[5] = f * y + (H + guard - zb.m_Cy) * w;
}

uint32_t outcode(double x, double y, double z, double guard) {
  double d[PLANES];
  plane_distances(x, y, z, guard, d);
  uint32_t out = 0;
  for (int k = 0; k < PLANES; ++k)
    if (!(d[k] >= 0.0)) out |= 1u << k;  // NaN is outside everything
  return out;
}

// The chain of matrices from an actor's frame to its tree's top.
void actor_to_top(KIT_MATRIX34* out, const KIT_ACTOR* actor) {
  // Starts with the actor's own matrix and post-multiplies by each parent, innermost first,
  // because a row vector meets the leftmost matrix first.
  kit_matrix34_copy(out, &actor->m_Matrix);
  for (const KIT_ACTOR* a = actor->m_pParent; a; a = a->m_pParent) kit_matrix34_post(out, &a->m_Matrix);
}

bool in_tree(const KIT_ACTOR* actor, const KIT_ACTOR* root) {
  for (const KIT_ACTOR* a = actor; a; a = a->m_pParent)
    if (a == root) return true;
  return false;
}

bool grow_vertices(int32_t n) {
  if (n <= zb.m_Capacity) return true;
  // The new array is taken before the old one is released, so a failed allocation leaves the old
  // one in use. Nothing is copied: render_model refills the vertices it needs.
  auto* v = static_cast<VIEW_VERTEX*>(allocate(sizeof(VIEW_VERTEX) * size_t(n), KIT_CLASS_SCRATCH));
  if (!v) return false;
  release(zb.m_pVertices);
  zb.m_pVertices = v;
  zb.m_Capacity = n;
  return true;
}

// An 8-bit pixelmap's first pixel, when it holds at least min_w x min_h.
const uint8_t* pixels_8(const KIT_PIXELMAP* pm, int32_t min_w, int32_t min_h) {
  if (!pm || pm->m_Type != KIT_PIXELMAP_INDEX_8 || !pm->m_pPixels) return nullptr;
  if (pm->m_Width < min_w || pm->m_Height < min_h || pm->m_Width == 0 || pm->m_Height == 0) return nullptr;
  if (pm->m_RowBytes < int32_t(pm->m_BaseX) + pm->m_Width) return nullptr;
  return static_cast<const uint8_t*>(pm->m_pPixels) + size_t(pm->m_BaseY) * size_t(pm->m_RowBytes) + pm->m_BaseX;
}

// What a material draws with.
struct FACE_SHADING {
  RASTER_SHADING m_Raster;
  RASTER_PREPARED m_Prepared;  // m_Raster made ready for the rasteriser
  bool m_fLit;
  double m_Range;
  int32_t m_LevelTop;  // in 1/65536
  float m_MapScaleU, m_MapScaleV;
};

void shading_of(const KIT_MATERIAL* m, FACE_SHADING* fs) {
  RASTER_SHADING& s = fs->m_Raster;
  s = RASTER_SHADING{};
  s.m_Base = m->m_IndexBase;
  fs->m_Range = m->m_IndexRange;
  // One step short of the full range, so a truncated level stays below it: a range of 32 gives
  // 2097151 / 65536 = 31.99998, which truncates to 31, the last of 32 colours.
  fs->m_LevelTop = m->m_IndexRange ? int32_t(m->m_IndexRange) * 65536 - 1 : 0;
  fs->m_fLit = (m->m_Flags & KIT_MATERIAL_LIT) != 0;
  if (m->m_Flags & KIT_MATERIAL_TEXTURED) {
    // Without a usable colour map the material draws as an untextured one; an unusable shade or
    // blend table likewise drops only its own effect.
    if (const uint8_t* t = pixels_8(m->m_pColourMap, 1, 1)) {
      s.m_fTextured = true;
      s.m_pTexture = t;
      s.m_TextureStride = m->m_pColourMap->m_RowBytes;
      s.m_TextureWidth = m->m_pColourMap->m_Width;
      s.m_TextureHeight = m->m_pColourMap->m_Height;
      fs->m_MapScaleU = float(s.m_TextureWidth);
      fs->m_MapScaleV = float(s.m_TextureHeight);
      if (const uint8_t* shade = pixels_8(m->m_pShadeTable, 256, 1)) {
        s.m_fShaded = true;
        s.m_pShade = shade;
        s.m_ShadeStride = m->m_pShadeTable->m_RowBytes;
        s.m_ShadeLast = m->m_pShadeTable->m_Height - 1;
      }
    }
  }
  if (m->m_Flags & KIT_MATERIAL_BLENDED) {
    if (const uint8_t* blend = pixels_8(m->m_pBlendTable, 256, 256)) {
      s.m_fBlended = true;
      s.m_pBlend = blend;
      s.m_BlendStride = m->m_pBlendTable->m_RowBytes;
    }
  }
  // The level matters to untextured faces and to shaded textures only.
  const bool levels = !s.m_fTextured || s.m_fShaded;
  s.m_fSmooth = levels && fs->m_fLit && (m->m_Flags & KIT_MATERIAL_SMOOTH) && m->m_IndexRange > 0;
  // Has to come last, because m_Prepared is made from the finished s.
  raster_prepare(s, fs->m_LevelTop, &fs->m_Prepared);
}

// The drawing of one model: the frame it is drawn in, the lights and the
// eye in the model's own coordinates.
struct MODEL_PASS {
  const KIT_MODEL* m_pModel;
  KIT_MATRIX34 m_ToView;  // a model point (pivot included) to the camera's frame
  // Taking the eye and the lights into model coordinates lets culling and lighting use the stored
  // normals and positions as they are.
  KIT_VECTOR3 m_Eye;
  FRAME_LIGHT m_Lights[KIT_MAX_LIGHTS];
  int32_t m_nLights;
  bool m_fClip;
};

// Intensity times range at a point with a normal, as a level in [0, top].
double level_at(const MODEL_PASS& pass, const KIT_MATERIAL* m, const FACE_SHADING& fs, const KIT_VECTOR3& p,
                KIT_VECTOR3 n, bool back) {
  const double top = double(fs.m_LevelTop) / 65536.0;
  if (!fs.m_fLit) return top;
  if (back) n = {-n.x, -n.y, -n.z};
  double diffuse = 0.0, specular = 0.0;
  KIT_VECTOR3 eye{0, 0, 0};
  if (m->m_Specular != 0.0f) {
    kit_vector3_sub(&eye, &pass.m_Eye, &p);
    kit_vector3_normalise(&eye, &eye);
  }
  for (int32_t i = 0; i < pass.m_nLights; ++i) {
    const FRAME_LIGHT& l = pass.m_Lights[i];
    KIT_VECTOR3 L = l.m_V;
    double att = 1.0;
    if (l.m_Type == KIT_LIGHT_POINT) {
      kit_vector3_sub(&L, &l.m_V, &p);
      const float d2 = kit_vector3_dot(&L, &L);
      const float d = std::sqrt(d2);
      // A light exactly at the point, or too far away for a float, has no usable direction; the
      // zero vector makes its diffuse term 0.
      if (d > 0.0f && d <= 3.4e38f)
        kit_vector3_scale(&L, &L, 1.0f / d);
      else
        L = {0, 0, 0};
      // Constant 1, linear 0 and quadratic 0.25 at distance 2 give den = 2 and half the light. A
      // divisor that is not positive turns the light off for this point.
      const double den = l.m_Constant + l.m_Linear * d + l.m_Quadratic * double(d2);
      att = den > 0.0 ? 1.0 / den : 0.0;
    }
    const double ndl = kit_vector3_dot(&n, &L);
    if (ndl > 0.0) diffuse += ndl * att;
    if (m->m_Specular != 0.0f) {
      // The half vector between light and eye: the highlight peaks where it lines up with the
      // normal.
      KIT_VECTOR3 h;
      kit_vector3_add(&h, &L, &eye);
      kit_vector3_normalise(&h, &h);
      const double ndh = kit_vector3_dot(&n, &h);
      if (ndh > 0.0) specular += std::pow(ndh, double(m->m_Power)) * att;
    }
  }
  const double intensity = m->m_Ambient + m->m_Diffuse * diffuse + m->m_Specular * specular;
  // For example, ambient 0.2 and diffuse 0.8, with one unattenuated light at ndl = 0.5 and a range
  // of 32, give intensity 0.6 and level 19.2. NaN fails the test below and becomes 0.
  const double level = intensity * fs.m_Range;
  if (!(level > 0.0)) return 0.0;
  return level < top ? level : top;
}

// The flat level of a face, lit at its centre.
double face_level(const MODEL_PASS& pass, const KIT_MATERIAL* m, const FACE_SHADING& fs, const KIT_FACE& face,
                  bool back) {
  if (!fs.m_fLit) return double(fs.m_LevelTop) / 65536.0;
  const KIT_VERTEX* v = pass.m_pModel->m_pVertices;
  const KIT_VECTOR3& p0 = v[face.m_Vertices[0]].m_Position;
  const KIT_VECTOR3& p1 = v[face.m_Vertices[1]].m_Position;
  const KIT_VECTOR3& p2 = v[face.m_Vertices[2]].m_Position;
  const KIT_VECTOR3 centre{(p0.x + p1.x + p2.x) / 3.0f, (p0.y + p1.y + p2.y) / 3.0f, (p0.z + p1.z + p2.z) / 3.0f};
  return level_at(pass, m, fs, centre, face.m_Normal, back);
}

// The smooth level of a vertex, lit once per material and side.
double vertex_level(const MODEL_PASS& pass, const KIT_MATERIAL* m, const FACE_SHADING& fs, uint16_t index,
                    bool back) {
  VIEW_VERTEX& vv = zb.m_pVertices[index];
  // A vertex shared by a front and a back face of one two-sided material is lit again whenever the
  // side changes. The result lands in m_R, which draw_faces passes on to draw_triangle.
  if (vv.m_pLitFor != m || vv.m_fLitBack != back) {
    const KIT_VERTEX& v = pass.m_pModel->m_pVertices[index];
    vv.m_R.m_Level = level_at(pass, m, fs, v.m_Position, v.m_Normal, back);
    vv.m_pLitFor = m;
    vv.m_fLitBack = back;
  }
  return vv.m_R.m_Level;
}

// A strict order on all six values. It serves to give an edge the same first end whichever way a
// face runs along it.
bool clip_less(const CLIP_VERTEX& a, const CLIP_VERTEX& b) {
  const double ka[6] = {a.x, a.y, a.z, a.m_Level, a.u, a.v};
  const double kb[6] = {b.x, b.y, b.z, b.m_Level, b.u, b.v};
  for (int i = 0; i < 6; ++i)
    if (ka[i] != kb[i]) return ka[i] < kb[i];
  return false;
}

// Clips a polygon at one plane. A crossing point is computed from the
// edge's two ends taken in one fixed order, so that the faces on both sides
// of an edge get the same point.
int32_t clip_polygon(const CLIP_VERTEX* in, int32_t n, CLIP_VERTEX* out, int plane) {
  int32_t m = 0;
  for (int32_t i = 0; i < n; ++i) {
    CLIP_VERTEX a = in[i], b = in[(i + 1) % n];
    double da[PLANES], db[PLANES];
    plane_distances(a.x, a.y, a.z, GUARD_BAND, da);
    plane_distances(b.x, b.y, b.z, GUARD_BAND, db);
    double ta = da[plane], tb = db[plane];
    const bool a_in = ta >= 0.0, b_in = tb >= 0.0;
    if (a_in) out[m++] = a;
    if (a_in == b_in) continue;
    if (clip_less(b, a)) {
      std::swap(a, b);
      std::swap(ta, tb);
    }
    // One end is inside and the other outside, so the divisor is not 0. Distances 3 and -1 give t
    // = 0.75.
    const double t = ta / (ta - tb);
    out[m++] = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z),
                a.m_Level + t * (b.m_Level - a.m_Level), a.u + t * (b.u - a.u), a.v + t * (b.v - a.v)};
  }
  return m;
}

// Projection of a camera-frame point (distance w > 0) to subpixels and
// depth; false for a point that cannot be drawn.
bool project(double x, double y, double w, RASTER_POINT* p, double* iw, double* depth) {
  if (!(w > 0.0)) return false;
  // 1 / w varies linearly across the screen, which is why depth and the map coordinates are built
  // on it. With hither 1 and yon 2, w = 4/3 gives k = 0.75 and (1 - 0.75) / (1 - 0.5), half of
  // DEPTH_FAR.
  const double k = 1.0 / w;
  const double sx = zb.m_Cx + zb.m_F * x * k, sy = zb.m_Cy - zb.m_F * y * k;
  if (!std::isfinite(sx) || !std::isfinite(sy)) return false;
  // Clamping to two pixels beyond the guard band bounds the value before the conversion to
  // int32_t, which is undefined for numbers out of its range.
  const double lo = -GUARD_BAND - 2.0;
  auto snap = [&](double s, double hi) {
    s = (s < lo ? lo : s > hi ? hi : s) * SUBPIXEL;
    return int32_t(s < 0.0 ? s - 0.5 : s + 0.5);  // to the nearest, halves away from 0
  };
  p->x = snap(sx, zb.m_Target.m_Width + GUARD_BAND + 2.0);
  p->y = snap(sy, zb.m_Target.m_Height + GUARD_BAND + 2.0);
  *iw = k;
  // 0 at the hither plane and DEPTH_FAR at the yon one, exactly.
  const double d = k <= zb.m_InvYon ? double(DEPTH_FAR) : (zb.m_InvHither - k) * zb.m_DepthScale;
  *depth = d < 0.0 ? 0.0 : d > DEPTH_FAR ? DEPTH_FAR : d;
  return true;
}

void draw_triangle(const RASTER_VERTEX& v0, const RASTER_VERTEX& v1, const RASTER_VERTEX& v2, bool two_sided,
                   const FACE_SHADING& fs) {
  const int64_t a2 = raster_area2(v0.m_P, v1.m_P, v2.m_P);
  // A negative area is a front face here. draw_faces has already culled by the face's plane, but
  // snapping to subpixels can flatten or flip a thin triangle, so the test is repeated on the
  // snapped corners.
  if (a2 == 0 || (a2 > 0 && !two_sided)) return;
  render_stats.m_Triangles++;
  // Seen from the front the corners run the other way: turned for the rasteriser.
  render_stats.m_Pixels += a2 < 0 ? raster_prepared_triangle(zb.m_Target, fs.m_Prepared, v0, v2, v1, &zb.m_Bounds)
                                  : raster_prepared_triangle(zb.m_Target, fs.m_Prepared, v0, v1, v2, &zb.m_Bounds);
}

void draw_faces(const MODEL_PASS& pass, const KIT_MATERIAL* fallback) {
  const KIT_MODEL* model = pass.m_pModel;
  const KIT_MATERIAL* current = nullptr;
  FACE_SHADING fs{};
  for (uint16_t fi = 0; fi < model->m_nFaces; ++fi) {
    const KIT_FACE& face = model->m_pFaces[fi];
    const uint16_t* ix = face.m_Vertices;
    // An index past the vertices would read outside both the model's array and zb.m_pVertices.
    if (ix[0] >= model->m_nVertices || ix[1] >= model->m_nVertices || ix[2] >= model->m_nVertices) continue;
    const KIT_MATERIAL* m = face.m_pMaterial ? face.m_pMaterial : fallback;
    const bool two_sided = (m->m_Flags & KIT_MATERIAL_TWO_SIDED) != 0;
    // Tells which side of the face's plane the eye is on, in model coordinates; an eye lying in
    // the plane counts as behind.
    const bool back = kit_vector3_dot(&face.m_Normal, &pass.m_Eye) - face.m_Distance <= 0.0f;
    if (back && !two_sided) continue;
    const VIEW_VERTEX* vv[3] = {&zb.m_pVertices[ix[0]], &zb.m_pVertices[ix[1]], &zb.m_pVertices[ix[2]]};
    // A common bit means all three corners are beyond one same plane, so nothing can show. Corners
    // beyond different planes go on to clipping.
    if (vv[0]->m_Out & vv[1]->m_Out & vv[2]->m_Out) continue;
    // The shading is prepared again only when the material changes, so runs of faces with the same
    // one are cheaper.
    if (m != current) {
      shading_of(m, &fs);
      current = m;
    }
    // Levels: per vertex, or one for the face at its centre.
    double level[3];
    if (fs.m_Raster.m_fSmooth) {
      for (int k = 0; k < 3; ++k) level[k] = vertex_level(pass, m, fs, ix[k], back);
    } else {
      const double l = face_level(pass, m, fs, face, back);
      // fs serves several faces, so the flat level has to be set anew for each, in m_Raster and in
      // its prepared form.
      fs.m_Raster.m_FlatLevel = int32_t(l);
      raster_set_flat_level(&fs.m_Prepared, fs.m_Raster.m_FlatLevel);
      level[0] = level[1] = level[2] = l;
    }
    double u[3] = {0, 0, 0}, v[3] = {0, 0, 0};
    if (fs.m_Raster.m_fTextured) {
      for (int k = 0; k < 3; ++k) {
        VIEW_VERTEX& c = zb.m_pVertices[ix[k]];
        // Texel coordinates are worked out once per vertex and material: a map value of 0.5 under
        // the identity on a 64-wide texture gives u = 32. The products with m_W count only for
        // projected vertices; clipped faces start from m_U and m_V instead.
        if (c.m_pMappedFor != m) {
          const KIT_MATRIX23& t = m->m_MapTransform;
          const KIT_VECTOR2& st = model->m_pVertices[ix[k]].m_Map;
          c.m_U = (double(st.x) * t.m[0][0] + double(st.y) * t.m[1][0] + t.m[2][0]) * fs.m_MapScaleU;
          c.m_V = (double(st.x) * t.m[0][1] + double(st.y) * t.m[1][1] + t.m[2][1]) * fs.m_MapScaleV;
          c.m_R.m_Uw = c.m_U * c.m_R.m_W;
          c.m_R.m_Vw = c.m_V * c.m_R.m_W;
          c.m_pMappedFor = m;
        }
        u[k] = c.m_U;
        v[k] = c.m_V;
      }
    }
    // No corner lies outside, so the shared, already projected vertices can go straight to the
    // rasteriser.
    if ((vv[0]->m_Out | vv[1]->m_Out | vv[2]->m_Out) == 0) {
      // The level of a flat face is not read by the rasteriser.
      draw_triangle(vv[0]->m_R, vv[1]->m_R, vv[2]->m_R, two_sided, fs);
      continue;
    }
    CLIP_VERTEX poly[2][MAX_POLYGON];
    int32_t n = 3, which = 0;
    for (int k = 0; k < 3; ++k) poly[0][k] = {vv[k]->x, vv[k]->y, vv[k]->z, level[k], u[k], v[k]};
    const uint32_t crossing = vv[0]->m_Out | vv[1]->m_Out | vv[2]->m_Out;
    for (int plane = 0; plane < PLANES && n >= 3; ++plane) {
      // A plane with all three corners inside needs no pass, because points cut on the triangle's
      // edges stay inside it too.
      if (!(crossing & (1u << plane))) continue;
      n = clip_polygon(poly[which], n, poly[which ^ 1], plane);
      which ^= 1;
    }
    if (n < 3) continue;
    RASTER_VERTEX r[MAX_POLYGON];
    bool ok = true;
    for (int32_t k = 0; k < n && ok; ++k) {
      const CLIP_VERTEX& c = poly[which][k];
      double iw, depth;
      // The cuts made new corners, so each one is projected afresh; z is negated because the
      // camera looks along -Z.
      ok = project(c.x, c.y, -c.z, &r[k].m_P, &iw, &depth);
      r[k].m_Depth = depth;
      r[k].m_Level = c.m_Level;
      r[k].m_Uw = c.u * iw;
      r[k].m_Vw = c.v * iw;
      r[k].m_W = iw;
    }
    if (!ok) continue;
    // The clipped polygon is convex, so a fan from corner 0 covers it: 5 corners give (0,1,2),
    // (0,2,3) and (0,3,4).
    for (int32_t k = 1; k + 1 < n; ++k) draw_triangle(r[0], r[k], r[k + 1], two_sided, fs);
  }
}

// Draws a model as lines, each in one colour taken from the flat level of the face listed with the
// edge. Nothing is culled by facing: back only flips the normal for lighting.
void draw_edges(const MODEL_PASS& pass, const KIT_MATERIAL* fallback) {
  const KIT_MODEL* model = pass.m_pModel;
  for (int32_t i = 0; i < model->m_nEdges; ++i) {
    const KIT_EDGE& e = model->m_pEdges[i];
    if (e.m_From >= model->m_nVertices || e.m_To >= model->m_nVertices || e.m_Face >= model->m_nFaces) continue;
    const KIT_FACE& face = model->m_pFaces[e.m_Face];
    const uint16_t* ix = face.m_Vertices;  // the model may have changed since its edges were listed
    if (ix[0] >= model->m_nVertices || ix[1] >= model->m_nVertices || ix[2] >= model->m_nVertices) continue;
    const KIT_MATERIAL* m = face.m_pMaterial ? face.m_pMaterial : fallback;
    FACE_SHADING fs{};
    shading_of(m, &fs);
    const bool back = kit_vector3_dot(&face.m_Normal, &pass.m_Eye) - face.m_Distance <= 0.0f;
    const uint8_t colour = uint8_t(m->m_IndexBase + int32_t(face_level(pass, m, fs, face, back)));
    // Clip the segment (Liang-Barsky) at the guard band's planes.
    const VIEW_VERTEX& a = zb.m_pVertices[e.m_From];
    const VIEW_VERTEX& b = zb.m_pVertices[e.m_To];
    double da[PLANES], db[PLANES];
    plane_distances(a.x, a.y, a.z, GUARD_BAND, da);
    plane_distances(b.x, b.y, b.z, GUARD_BAND, db);
    // The visible part runs from t0 to t1 on the way from a to b. Entering a plane raises t0 and
    // leaving one lowers t1: distances -1 and 3 give t0 = 0.25. If t0 passes t1, no part lies
    // inside all the planes.
    double t0 = 0.0, t1 = 1.0;
    bool visible = true;
    for (int k = 0; k < PLANES && visible; ++k) {
      const bool a_in = da[k] >= 0.0, b_in = db[k] >= 0.0;
      if (!a_in && !b_in) visible = false;
      else if (!a_in) t0 = std::fmax(t0, da[k] / (da[k] - db[k]));
      else if (!b_in) t1 = std::fmin(t1, da[k] / (da[k] - db[k]));
    }
    if (!visible || !(t0 <= t1)) continue;
    RASTER_POINT p[2];
    double iw[2], depth[2];
    bool ok = true;
    const double ts[2] = {t0, t1};
    for (int k = 0; k < 2 && ok; ++k) {
      const double t = ts[k];
      ok = project(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), -(a.z + t * (b.z - a.z)), &p[k], &iw[k], &depth[k]);
    }
    if (!ok) continue;
    render_stats.m_Pixels +=
        raster_line(zb.m_Target, double(p[0].x) / SUBPIXEL, double(p[0].y) / SUBPIXEL, depth[0],
                    double(p[1].x) / SUBPIXEL, double(p[1].y) / SUBPIXEL, depth[1], colour, fs.m_Raster, &zb.m_Bounds);
  }
}

// Where a model's bounding box lies: 0 outside, 1 partly, 2 wholly inside.
int32_t on_screen_code(const KIT_MODEL* model, const KIT_MATRIX34& actor_to_view) {
  // A bit left in all means the 8 corners are beyond one same plane; no bit in any means they are
  // all inside. A box that surrounds the view has corners beyond opposite planes and gets 1. The
  // guard is 0, so the target's own edges count.
  uint32_t all = ~0u, any = 0;
  for (int c = 0; c < 8; ++c) {
    const KIT_VECTOR3 corner{(c & 1) ? model->m_BoundsMax.x : model->m_BoundsMin.x,
                             (c & 2) ? model->m_BoundsMax.y : model->m_BoundsMin.y,
                             (c & 4) ? model->m_BoundsMax.z : model->m_BoundsMin.z};
    KIT_VECTOR3 v;
    kit_matrix34_apply_point(&v, &corner, &actor_to_view);
    const uint32_t out = outcode(v.x, v.y, v.z, 0.0);
    all &= out;
    any |= out;
  }
  return all ? 0 : any ? 1 : 2;
}

void model_to_view(KIT_MATRIX34* out, const KIT_MODEL* model, const KIT_MATRIX34& actor_to_view) {
  // (p - pivot) A + t = p A + (t - pivot A).
  *out = actor_to_view;
  // The pivot goes through the 3x3 part only, since it is a shift made before the matrix applies.
  KIT_VECTOR3 shift;
  kit_matrix34_apply_vector(&shift, &model->m_Pivot, &actor_to_view);
  out->m[3][0] -= shift.x;
  out->m[3][1] -= shift.y;
  out->m[3][2] -= shift.z;
}

void render_model(KIT_MODEL* model, const KIT_MATERIAL* material, uint8_t style, int32_t code) {
  if (code == 0 || model->m_nVertices == 0 || !grow_vertices(model->m_nVertices)) return;
  MODEL_PASS pass{};
  pass.m_pModel = model;
  pass.m_fClip = code != 2;
  model_to_view(&pass.m_ToView, model, zb.m_ActorToView);
  KIT_MATRIX34 to_model;
  // A model flattened by its matrix has no inverse, hence no eye or lights in its own coordinates,
  // and is not drawn.
  if (kit_matrix34_inverse(&to_model, &pass.m_ToView) == 0.0f) return;
  // The eye is the origin of the camera's frame, and (0, 0, 0) maps to the inverse's translation
  // row.
  pass.m_Eye = {to_model.m[3][0], to_model.m[3][1], to_model.m[3][2]};
  for (int32_t i = 0; i < zb.m_nLights; ++i) {
    FRAME_LIGHT l = zb.m_Lights[i];
    if (l.m_Type == KIT_LIGHT_POINT) {
      kit_matrix34_apply_point(&l.m_V, &l.m_V, &to_model);
    } else {
      // Scaling in the matrix changes the vector's length, so it is made unit again for the dot
      // products.
      kit_matrix34_apply_vector(&l.m_V, &l.m_V, &to_model);
      kit_vector3_normalise(&l.m_V, &l.m_V);
    }
    pass.m_Lights[pass.m_nLights++] = l;
  }
  for (uint16_t i = 0; i < model->m_nVertices; ++i) {
    KIT_VECTOR3 p;
    kit_matrix34_apply_point(&p, &model->m_pVertices[i].m_Position, &pass.m_ToView);
    VIEW_VERTEX& v = zb.m_pVertices[i];
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
    // Measured against the guard band, not the target's edge, so a face that only slightly spills
    // over is not clipped here. A model wholly on screen skips the test.
    v.m_Out = pass.m_fClip ? outcode(v.x, v.y, v.z, GUARD_BAND) : 0;
    // Cleared because the array may still hold the previous model's marks, and the same material
    // pointer would make them look current.
    v.m_pLitFor = nullptr;
    v.m_pMappedFor = nullptr;
    v.m_R.m_Level = 0;
    v.m_R.m_Uw = v.m_R.m_Vw = 0;
    // Points nearer than the hither plane are not projected. Bit 6 marks a vertex whose projection
    // failed: it is no clip plane, but it keeps the face off the direct path in draw_faces.
    if (!(v.m_Out & 1) && !project(v.x, v.y, -v.z, &v.m_R.m_P, &v.m_R.m_W, &v.m_R.m_Depth)) v.m_Out |= 1u << PLANES;
  }
  // The zeroed material draws unlit, untextured and at level 0.
  const KIT_MATERIAL* fallback = material ? material : &ZERO_MATERIAL;
  if (style == KIT_STYLE_EDGES)
    draw_edges(pass, fallback);
  else
    draw_faces(pass, fallback);
}

void report_bounds(KIT_ACTOR* actor) {
  const KIT_BOUNDS& b = zb.m_Bounds;
  // draw_actor starts the box inverted, minimum above maximum, so a model that left it that way is
  // not reported.
  if (b.m_MinX <= b.m_MaxX && zb.m_pBoundsCallback) zb.m_pBoundsCallback(actor, actor->m_pModel, &b);
}

void draw_actor(KIT_ACTOR* actor, const KIT_MATRIX34& actor_to_view) {
  KIT_MODEL* model = actor->m_pModel;
  const int32_t code = on_screen_code(model, actor_to_view);
  if (code == 0) return;
  // Held until report_bounds returns, so kit_zb_scene_add does nothing when called from either
  // callback.
  zb.m_pActor = actor;
  zb.m_ActorToView = actor_to_view;
  zb.m_Bounds = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  if ((model->m_Flags & KIT_MODEL_CUSTOM) && model->m_pCustom) {
    // Opens kit_zb_model_render and kit_zb_point_project, which do nothing outside a custom
    // callback.
    zb.m_fCustom = true;
    model->m_pCustom(actor, model, actor->m_pMaterial, actor->m_Style, code);
    zb.m_fCustom = false;
  } else {
    render_model(model, actor->m_pMaterial, actor->m_Style, code);
  }
  report_bounds(actor);
  zb.m_pActor = nullptr;
}

void draw_tree(KIT_ACTOR* actor, const KIT_MATRIX34& parent_to_view) {
  KIT_MATRIX34 to_view;
  kit_matrix34_mul(&to_view, &actor->m_Matrix, &parent_to_view);
  // Children are visited whatever became of this actor's own model, as an off-screen parent may
  // have visible children.
  if (actor->m_Kind == KIT_ACTOR_MODEL && actor->m_pModel) draw_actor(actor, to_view);
  for (KIT_ACTOR* c = actor->m_pFirstChild; c; c = c->m_pNext) draw_tree(c, to_view);
}

bool target_fits(const KIT_PIXELMAP* pm, uint8_t type) {
  const int32_t bpp = kit_pixelmap_bytes_per_pixel(type);
  // The remainder test matters for the 16-bit depth map, whose stride is later counted in entries,
  // not bytes.
  return pm && pm->m_Type == type && pm->m_pPixels && pm->m_Width > 0 && pm->m_Height > 0 &&
         pm->m_RowBytes >= (int32_t(pm->m_BaseX) + pm->m_Width) * bpp && pm->m_RowBytes % bpp == 0;
}

}  // namespace

void zb_release() {
  release(zb.m_pVertices);
  // The callback outlives a release, so it can be installed before BrZbBegin and stays through
  // kit_begin and kit_end.
  const KIT_BOUNDS_CALLBACK callback = zb.m_pBoundsCallback;
  zb = ZB_STATE{};
  zb.m_pBoundsCallback = callback;
}

}  // namespace ves::kit

using namespace ves::kit;

int32_t BrZbBegin(uint8_t colour_type, uint8_t depth_type) {
  if (colour_type != KIT_PIXELMAP_INDEX_8 || depth_type != KIT_PIXELMAP_DEPTH_16) return -1;
  zb.m_fBegun = true;
  return 0;
}

void kit_zb_end() { zb_release(); }

KIT_BOUNDS_CALLBACK kit_zb_set_bounds_callback(KIT_BOUNDS_CALLBACK callback) {
  const KIT_BOUNDS_CALLBACK previous = zb.m_pBoundsCallback;
  zb.m_pBoundsCallback = callback;
  return previous;
}

// Opens a scene: checks the inputs, sets up target, projection and lights, and draws nothing
// itself. The drawing comes from calls to kit_zb_scene_add until kit_zb_scene_end. Returns 0, or
// -1 without opening a scene.
int32_t BrZbSceneRender(KIT_ACTOR* root, KIT_ACTOR* camera, KIT_PIXELMAP* colour, KIT_PIXELMAP* depth) {
  if (!zb.m_fBegun || zb.m_fScene || !root) return -1;
  const KIT_CAMERA* cam = kit_actor_camera(camera);
  // The negated comparisons also refuse NaN.
  if (!cam || !(cam->m_Hither > 0.0f) || !(cam->m_Yon > cam->m_Hither) || !std::isfinite(cam->m_Yon)) return -1;
  // Half this angle goes into a tangent below, so it has to stay under a quarter turn.
  if (cam->m_FieldOfView == 0 || cam->m_FieldOfView >= KIT_ANGLE_TURN / 2) return -1;
  if (!target_fits(colour, KIT_PIXELMAP_INDEX_8) || !target_fits(depth, KIT_PIXELMAP_DEPTH_16)) return -1;
  if (colour->m_Width != depth->m_Width || colour->m_Height != depth->m_Height) return -1;
  KIT_MATRIX34 camera_to_world;
  actor_to_top(&camera_to_world, camera);
  if (kit_matrix34_inverse(&zb.m_WorldToView, &camera_to_world) == 0.0f) return -1;

  RASTER_TARGET& t = zb.m_Target;
  t.m_pColour = static_cast<uint8_t*>(colour->m_pPixels) + size_t(colour->m_BaseY) * size_t(colour->m_RowBytes) +
                colour->m_BaseX;
  t.m_ColourStride = colour->m_RowBytes;
  t.m_pDepth = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(depth->m_pPixels) +
                                           size_t(depth->m_BaseY) * size_t(depth->m_RowBytes)) +
               depth->m_BaseX;
  t.m_DepthStride = depth->m_RowBytes / 2;
  t.m_Width = colour->m_Width;
  t.m_Height = colour->m_Height;
  zb.m_Cx = t.m_Width / 2.0;
  zb.m_Cy = t.m_Height / 2.0;
  // The field of view is vertical, and multiplying by pi rather than 2 pi halves it. 16384 units
  // (90 degrees) on a 240-line target give 120 / tan(45 degrees) = 120 pixels.
  zb.m_F = zb.m_Cy / std::tan(double(cam->m_FieldOfView) * PI / KIT_ANGLE_TURN);
  zb.m_Hither = cam->m_Hither;
  zb.m_Yon = cam->m_Yon;
  zb.m_InvHither = 1.0 / zb.m_Hither;
  zb.m_InvYon = 1.0 / zb.m_Yon;
  zb.m_DepthScale = DEPTH_FAR / (zb.m_InvHither - zb.m_InvYon);

  // The enabled lights of the root's tree, in the camera's frame.
  zb.m_nLights = 0;
  for (int32_t i = 0; i < kit_state.m_nLights; ++i) {
    KIT_ACTOR* actor = kit_state.m_pLights[i];
    const KIT_LIGHT* light = kit_actor_light(actor);
    // An enabled light in another tree does not light this scene. The lights kept here must fit
    // the KIT_MAX_LIGHTS places of m_Lights.
    if (!light || !in_tree(actor, root)) continue;
    KIT_MATRIX34 to_view;
    actor_to_top(&to_view, actor);
    kit_matrix34_post(&to_view, &zb.m_WorldToView);
    FRAME_LIGHT& l = zb.m_Lights[zb.m_nLights++];
    l = {light->m_Type, {}, light->m_Constant, light->m_Linear, light->m_Quadratic};
    if (light->m_Type == KIT_LIGHT_POINT) {
      l.m_V = {to_view.m[3][0], to_view.m[3][1], to_view.m[3][2]};
    } else {
      const KIT_VECTOR3 z{to_view.m[2][0], to_view.m[2][1], to_view.m[2][2]};  // it shines along -Z
      kit_vector3_normalise(&l.m_V, &z);
    }
  }
  zb.m_pRoot = root;
  zb.m_fScene = true;
  return 0;
}

void kit_zb_scene_add(KIT_ACTOR* actor) {
  if (!zb.m_fScene || zb.m_pActor || !actor) return;
  // draw_tree multiplies in the actor's own matrix, so only its parents' matrices are gathered
  // here; a top actor starts from the world.
  KIT_MATRIX34 parent_to_view = zb.m_WorldToView;
  if (actor->m_pParent) {
    actor_to_top(&parent_to_view, actor->m_pParent);
    kit_matrix34_post(&parent_to_view, &zb.m_WorldToView);
  }
  draw_tree(actor, parent_to_view);
}

void kit_zb_scene_end() {
  zb.m_fScene = false;
  zb.m_pRoot = nullptr;
}

void kit_zb_model_render(KIT_ACTOR*, KIT_MODEL* model, KIT_MATERIAL* material, uint8_t style, int32_t) {
  if (!zb.m_fCustom || !model) return;
  // The actor and the code passed in are ignored: the frame is that of the actor being drawn, and
  // the code is worked out again because model may differ from the actor's own.
  render_model(model, material, style, on_screen_code(model, zb.m_ActorToView));
}

int32_t kit_zb_point_project(KIT_VECTOR3* out, const KIT_VECTOR3* point) {
  if (!zb.m_fCustom || !zb.m_pActor) return 0;
  KIT_MATRIX34 to_view;
  // Includes the pivot of the actor's model, so point is in the same coordinates as that model's
  // vertices.
  model_to_view(&to_view, zb.m_pActor->m_pModel, zb.m_ActorToView);
  KIT_VECTOR3 v;
  kit_matrix34_apply_point(&v, point, &to_view);
  const double w = -double(v.z);
  // A point nearer than the hither plane returns 0 and leaves out alone; one beyond the sides is
  // still projected. out receives unsnapped pixel coordinates and the distance w.
  if (!(w >= zb.m_Hither)) return 0;
  *out = {float(zb.m_Cx + zb.m_F * v.x / w), float(zb.m_Cy - zb.m_F * v.y / w), float(w)};
  return 1;
}
