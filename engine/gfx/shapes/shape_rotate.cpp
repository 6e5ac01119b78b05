// Rotated and scaled shape drawing: the shape is drawn into a scratch
// bitmap, and the quadrilateral of its turned and stretched box is scan
// converted top to bottom, each pixel taking its texel from the scratch.
#include <algorithm>

#include "engine/gfx/angles.h"
#include "engine/gfx/shapes/shape_entry.h"

using namespace shape_detail;

namespace {

constexpr int32_t ONE = 65536;
constexpr uint8_t SCRATCH_CLEAR = 255;

struct CORNERS {
  int64_t m_X[4], m_Y[4], m_U[4], m_V[4];
};

// One side of the quadrilateral, walking from corner to corner in one
// direction; x, u and v are 16.16 values for the row m_Row.
struct EDGE_WALK {
  int m_Corner;      // the corner the current edge ends at
  int m_Step;        // +1 towards the next corners, 3 (= -1) towards the previous
  int64_t m_EndRow;  // the row where the current edge ends
  int64_t m_Row;
  int64_t m_X, m_U, m_V, m_DX, m_DU, m_DV;
};

int64_t fixed(int64_t v) { return v * ONE + ONE / 2; }

// Starts the next edge with height from corner `from`, passing over edges
// with no height. At the bottom (the next edge with height leads up) the walk
// stays on `from`; when all four corners share one row it ends on the last
// corner passed, so that the two walks end at either end of the row.
void next_edge(EDGE_WALK& e, const CORNERS& q, int from) {
  int i = from;
  for (int steps = 0; steps < 3; ++steps) {
    const int j = (i + e.m_Step) & 3;
    if (q.m_Y[j] < q.m_Y[i]) {
      i = from;
      break;
    }
    if (q.m_Y[j] > q.m_Y[i]) {
      const int64_t rows = q.m_Y[j] - q.m_Y[i];
      e = {j, e.m_Step, q.m_Y[j], q.m_Y[i], fixed(q.m_X[i]), fixed(q.m_U[i]), fixed(q.m_V[i]),
           (q.m_X[j] - q.m_X[i]) * ONE / rows, (q.m_U[j] - q.m_U[i]) * ONE / rows,
           (q.m_V[j] - q.m_V[i]) * ONE / rows};
      return;
    }
    i = j;
  }
  e = {i, e.m_Step, INT64_MAX, q.m_Y[i], fixed(q.m_X[i]), fixed(q.m_U[i]), fixed(q.m_V[i]), 0, 0, 0};
}

// Brings the walk to `row`, changing edges as they end.
void walk_to(EDGE_WALK& e, const CORNERS& q, int64_t row) {
  while (row >= e.m_EndRow) next_edge(e, q, e.m_Corner);
  const int64_t k = row - e.m_Row;
  e.m_X += e.m_DX * k;
  e.m_U += e.m_DU * k;
  e.m_V += e.m_DV * k;
  e.m_Row = row;
}

int outcode(int64_t x, int64_t y, const DRAWABLE_RECT& area) {
  return (x < area.m_Left ? 8 : 0) | (x > area.m_Right ? 4 : 0) | (y < area.m_Top ? 2 : 0) |
         (y > area.m_Bottom ? 1 : 0);
}

// One row of the quadrilateral between the two walks.
void draw_span(uint8_t* line, const DRAWABLE_RECT& area, const EDGE_WALK& a, const EDGE_WALK& b,
               const uint8_t* scratch, int64_t w) {
  const EDGE_WALK& l = (a.m_X >> 16) <= (b.m_X >> 16) ? a : b;
  const EDGE_WALK& r = &l == &a ? b : a;
  int64_t x0 = l.m_X >> 16;
  int64_t x1 = r.m_X >> 16;
  if (x1 < area.m_Left || x0 > area.m_Right) return;
  const int64_t span = x1 - x0;
  const int64_t du = span ? (r.m_U - l.m_U) / span : 0;
  const int64_t dv = span ? (r.m_V - l.m_V) / span : 0;
  int64_t u = l.m_U, v = l.m_V;
  if (x0 < area.m_Left) {
    u += du * (area.m_Left - x0);
    v += dv * (area.m_Left - x0);
    x0 = area.m_Left;
  }
  x1 = std::min<int64_t>(x1, area.m_Right);
  for (int64_t x = x0; x <= x1; ++x, u += du, v += dv) {
    const uint8_t texel = scratch[(v >> 16) * w + (u >> 16)];
    if (texel != SCRATCH_CLEAR) line[x] = texel;
  }
}

}  // namespace

int32_t draw_shape_rotated(const CANVAS* canvas, const SHAPE_FILE* set, int32_t n, int32_t x, int32_t y,
                           uint8_t* scratch, size_t scratch_size, int32_t angle, int32_t x_scale,
                           int32_t y_scale, uint32_t flags) {
  const uint8_t* shape = drawable_data(set, n);
  if (shape == nullptr) return GFX_EMPTY_BITMAP;
  const bool remapped = (flags & ROTATE_REMAPPED) != 0;
  if (angle == 0 && x_scale == ONE && y_scale == ONE)
    return remapped ? draw_shape_remapped(canvas, set, n, x, y) : draw_shape(canvas, set, n, x, y);

  // The scratch holds the shape's box, 255 where the shape has no pixel.
  const SHAPE_BOX box = read_box(shape);
  const uint32_t size = shape_size(set, n);
  const uint32_t offset = shape_offset(set, n);
  const int64_t w = size >> 16, h = size & 0xFFFF;
  const int32_t left = int16_t(offset >> 16), top = int16_t(offset & 0xFFFF);
  if (box.m_Right < box.m_Left || box.m_Bottom < box.m_Top || w == 0 || h == 0 || scratch == nullptr ||
      size_t(w * h) > scratch_size)
    return GFX_EMPTY_SOURCE;
  if ((flags & ROTATE_SCRATCH_READY) == 0) {
    GFX_BITMAP bitmap{scratch, int32_t(w - 1), int32_t(h - 1)};
    const CANVAS whole{&bitmap, 0, 0, int32_t(w - 1), int32_t(h - 1)};
    fill_canvas(&whole, SCRATCH_CLEAR);
    const int32_t logging = draw_log.m_Enabled;
    draw_log.m_Enabled = 0;
    if (remapped)
      draw_shape_remapped(&whole, set, n, -left, -top);
    else
      draw_shape(&whole, set, n, -left, -top);
    draw_log.m_Enabled = logging;
  }

  DRAWABLE_RECT area;
  if (int32_t rc = drawable_rect(canvas, area); rc != GFX_DONE) return rc;

  // The corners turn and stretch about the draw point.
  const POINT2D pivot{int32_t(int64_t(x) + canvas->m_Left), int32_t(int64_t(y) + canvas->m_Top)};
  CORNERS q;
  const int64_t tex_u[4] = {0, w - 1, w - 1, 0};
  const int64_t tex_v[4] = {0, 0, h - 1, h - 1};
  int common = 15;
  for (int i = 0; i < 4; ++i) {
    const POINT2D p{int32_t(pivot.m_X + tex_u[i] + left), int32_t(pivot.m_Y + tex_v[i] + top)};
    POINT2D out;
    rotate_scale_point(&p, &out, &pivot, angle, x_scale, y_scale);
    q.m_X[i] = out.m_X;
    q.m_Y[i] = out.m_Y;
    q.m_U[i] = tex_u[i];
    q.m_V[i] = tex_v[i];
    common &= outcode(q.m_X[i], q.m_Y[i], area);
  }
  if (common != 0) return GFX_OUTSIDE;

  // The top corner (the last of equal ones) starts both walks.
  int first = 0;
  for (int i = 1; i < 4; ++i)
    if (q.m_Y[i] <= q.m_Y[first]) first = i;
  const int64_t bottom = *std::max_element(q.m_Y, q.m_Y + 4);
  const int64_t row0 = std::max<int64_t>(q.m_Y[first], area.m_Top);
  const int64_t row1 = std::min<int64_t>(bottom, area.m_Bottom);
  if (row1 < row0) return GFX_OUTSIDE;
  if (draw_log.m_Enabled) {
    draw_log_add(int32_t(*std::min_element(q.m_X, q.m_X + 4)), int32_t(row0),
                 int32_t(*std::max_element(q.m_X, q.m_X + 4)), int32_t(row1));
  }

  EDGE_WALK back{}, ahead{};
  back.m_Step = 3;
  ahead.m_Step = 1;
  next_edge(back, q, first);
  next_edge(ahead, q, first);
  const size_t stride = size_t(canvas->m_pBitmap->m_LastX) + 1;
  for (int64_t row = row0; row <= row1; ++row) {
    walk_to(back, q, row);
    walk_to(ahead, q, row);
    draw_span(canvas->m_pBitmap->m_pPixels + size_t(row) * stride, area, back, ahead, scratch, w);
  }
  return GFX_DONE;
}
