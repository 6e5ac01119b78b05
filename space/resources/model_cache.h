// The model cache of a flight: models loaded on demand per model number
// from BR3D members of spacegeo.iff, in up to three levels of detail, with
// reference counts in the world's cache entries (MODEL_PRELOADED for the
// models loaded at the flight's start, never evicted), 396 model slots and
// the world's 1000 material pointers; and the shared default material
// handed to the render callbacks.
//
// BR3D (FORM BR3D, chunks found by ID): 3DNM the name (at most 35
// characters and a NUL), 3PVT three s32 (the pivot), 3VTS and 3FCS u16
// counts, 3FLG u16 flags (read, then replaced by 0), VERS, FACS and FMTS
// "Def!" chunks of exactly 40-byte vertices {f32 x, y, z; f32 s, t; bytes
// index, red, green, blue; u16; 2 bytes; f32 normal x, y, z}, 36-byte faces
// {u16 vertices[3] (below the vertex count), u16 edges[3], 4 bytes for the
// material, u16 smoothing, byte flags, byte, f32 normal x, y, z, f32 plane
// distance} and 32-byte face material names, one per counted record; MATS
// u32 the count of FORM BMAT that follow: MNAM the name (as 3DNM), MINF 50
// bytes {f32 ambient, diffuse, specular, power; u32 flags; f32 map
// transform[6]; u32 colour; byte index base, index range}, and the optional
// pixelmap names MSNM (shade table), MBNM (blend table), MCMP (colour map),
// each at most 31 characters and a NUL. Anything else ends the program
// through the file object's fatal exit naming the chunk and the member.
#pragma once

#include <cstdint>

#include "engine/data/iff_file.h"
#include "platform/render3d/kit_resources.h"

struct SPACE_WORLD;

// The model archive, open for the whole run (space_resources.h).
extern IFF_FILE space_geo_file;

// The shared default material: all fields zero, colour map the flight's
// colour pixelmap (null outside a flight).
extern KIT_MATERIAL* shared_material;
// The model of the flashes, which have none of their own: a point at the
// object's place, drawn by the overlay callback, which puts the flash's
// current frame there (null outside a flight).
extern KIT_MODEL* flash_point_model;
// The flight's colour pixelmap over the frame buffer (set by the flight's
// set-up; null until then).
extern KIT_PIXELMAP* flight_colour_pixelmap;

// Clears the pixelmap cache, the materials, the model cache and slots,
// registers a new shared material, then preloads the models of the preload
// list (a loading line before every second one) and marks their levels
// MODEL_PRELOADED.
void reset_model_caches(SPACE_WORLD* world);
// Loads every level of the model not yet loaded and counts a user of each;
// 0, or 1 when no model slot is free.
int32_t ensure_model(SPACE_WORLD* world, int32_t model);
// Drops a user of each loaded level; with free_flag, a level left without
// users is freed, and every actor that held it takes the model's level 0
// (none when that went too).
void release_model(SPACE_WORLD* world, int32_t model, int32_t free_flag);
// Evicts models until the "BR Mem" heap has wanted bytes free, as far as it
// can; returns its free bytes.
int32_t free_model_memory(SPACE_WORLD* world, int32_t wanted);
// Every frame: each object's and projectile's level of detail by its
// distance from the camera object.
void select_detail_levels(SPACE_WORLD* world);
// Reads one BR3D member into the model slot, with the render callback
// (null: none), and adds the model to the kit.
void load_model_file(SPACE_WORLD* world, int32_t slot, const char* file_name, KIT_MODEL_CALLBACK callback);
int32_t first_free_material(const SPACE_WORLD* world);  // -1 when none
