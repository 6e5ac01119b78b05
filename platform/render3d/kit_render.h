// The 3D kit's z-buffer renderer: 8-bit indexed colour with 16-bit depth.
//
// A scene is drawn in three calls: BrZbSceneRender(root, camera, colour,
// depth) begins it, kit_zb_scene_add(actor) draws an actor's tree, and
// kit_zb_scene_end ends it. Actors are drawn parents first, children in the
// order they were added, each model at its turn, so that a callback sees
// the frame as drawn so far. A scene never clears a pixelmap.
//
// Projection: with the colour pixelmap W x H, the camera's field of view fov
// and f = (H / 2) / tan(fov / 2) on both axes, a point (x, y, z) of the
// camera's frame (looking along -Z) lies at sx = W / 2 + f x / -z,
// sy = H / 2 - f y / -z; pixel (i, j) covers [i, i + 1) x [j, j + 1) and is
// sampled at its centre. At 640 x 480 and 55 degrees f = 461.0357.
//
// Faces: back faces (the eye on the back side of the face's plane) are not
// drawn unless the material is two-sided. Faces are clipped in 3D at the
// hither and yon planes and at the sides of a guard band 4096 pixels beyond
// the pixelmap, so that screen positions stay small: vertices are snapped to
// 1/256 of a pixel and coverage is decided by 64-bit edge functions with the
// top-left rule, so faces that share an edge cover each pixel once, with no
// gap, also where the edge is clipped. Depth is 65534 (1/hither - 1/z) /
// (1/hither - 1/yon): 0 at the hither plane, 65534 at the yon plane, exact
// (never 65535, the cleared value), and a pixel is written (colour and
// depth) only when its depth is strictly less than the one stored: a tie
// keeps what was drawn first. Textures are perspective-correct within a
// quarter texel: u and v are divided exactly every 8 pixels or fewer and
// stepped linearly between, or stepped across the whole face where its
// corners show that this alone stays within that (small or face-on faces). Intensity is interpolated across the face in
// screen space (smooth materials) or constant (others); colours as in
// kit_resources.h. The edges style draws each edge of the model once,
// depth-tested and written like faces, in the colour its first face would
// have untextured with the face's own (flat) intensity.
//
// Callbacks. The render-bounds callback is called once after each model
// actor whose model wrote at least one pixel, with the inclusive rectangle
// of every pixel it wrote. Each model actor's on-screen code tells where its
// model's bounding box lies: 0 wholly outside the view (hither, yon or a
// side of the pixelmap), 1 partly inside, 2 wholly inside. Code 0 actors
// are skipped (no custom call, no bounds). A model with flag
// KIT_MODEL_CUSTOM calls its m_pCustom instead of being drawn; inside it,
// kit_zb_model_render draws any model with that actor's placement and
// kit_zb_point_project projects a point of it. The same scene gives the
// same bytes in every run and build; once its work arrays have grown, a
// frame allocates nothing.
#pragma once

#include <cstdint>

#include "platform/render3d/kit_actors.h"

// Starts the z-buffer renderer for the colour and depth pixelmap types
// (KIT_PIXELMAP_INDEX_8 and KIT_PIXELMAP_DEPTH_16, the only pair there is).
// 0 on success, -1 for any other pair.
int32_t BrZbBegin(uint8_t colour_type, uint8_t depth_type);
// Ends it and frees its work arrays.
void kit_zb_end();

struct KIT_BOUNDS {
  int32_t m_MinX, m_MinY, m_MaxX, m_MaxY;  // inclusive
};
using KIT_BOUNDS_CALLBACK = void (*)(KIT_ACTOR* actor, KIT_MODEL* model, const KIT_BOUNDS* bounds);
// Installs the render-bounds callback (null: none) and returns the previous.
KIT_BOUNDS_CALLBACK kit_zb_set_bounds_callback(KIT_BOUNDS_CALLBACK callback);

// Begins a scene of root's tree seen by camera (a camera actor, in that
// tree or not) into the colour and depth pixelmaps (types 3 and 11, the
// same size). The lights are the enabled ones in root's tree. 0 on success;
// -1, and no scene, when the renderer is not started, a scene is open, the
// camera is no camera or has hither <= 0 or yon <= hither, or the
// pixelmaps do not fit.
int32_t BrZbSceneRender(KIT_ACTOR* root, KIT_ACTOR* camera, KIT_PIXELMAP* colour, KIT_PIXELMAP* depth);
// Draws actor and its subtree (placed by its chain of parents). Nothing
// without an open scene.
void kit_zb_scene_add(KIT_ACTOR* actor);
void kit_zb_scene_end();

// Inside a custom render: draws model with the placement of the actor being
// drawn, in the style, faces without a material taking material (null: a
// material of all zeros). Its pixels count for that actor's bounds. The
// on-screen code may be the one the callback got (2 skips the clipping) or
// 1. Nothing outside a custom render.
void kit_zb_model_render(KIT_ACTOR* actor, KIT_MODEL* model, KIT_MATERIAL* material, uint8_t style,
                         int32_t on_screen);
// Inside a custom render: the screen position (x, y) and the camera-frame
// distance -z of a point of the model being drawn (pivot included, as its
// vertices). 1 when the point lies in front of the hither plane; 0 (and out
// unchanged) behind it or outside a custom render.
int32_t kit_zb_point_project(KIT_VECTOR3* out, const KIT_VECTOR3* point);
