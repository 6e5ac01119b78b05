// The 3D kit's memory: the allocator record through which the kit takes and
// gives back every block, the classes it names its requests by, and the
// kit's begin and end.
//
// Every block the kit uses comes from the installed allocator, with the class
// of what it holds; the kit keeps nothing on the run-time heap of its own.
// kit_end frees everything the kit still holds (actors, models, materials,
// pixelmaps, registry entries, the renderer's work arrays), so that an
// allocator that counts its blocks is back at zero afterwards. A block is
// freed through the allocator installed at the time, so install one before
// kit_begin and put the previous one back after kit_end.
//
// Records the pools of the flight's 3D memory hold are checked to fit their
// pool rows on 64-bit builds (kit_resources.h, kit_actors.h). Like the rest of
// the kit, this is for one thread only (the game thread).
#pragma once

#include <cstddef>
#include <cstdint>

// Allocation classes: what a block holds.
enum KIT_CLASS : int32_t {
  KIT_CLASS_SCRATCH = 1,     // the renderer's work arrays
  KIT_CLASS_PIXELMAP = 2,    // KIT_PIXELMAP
  KIT_CLASS_PIXELS = 3,      // a pixelmap's own pixels
  KIT_CLASS_VERTICES = 4,    // a model's vertices
  KIT_CLASS_FACES = 5,       // a model's faces
  KIT_CLASS_NAME = 6,        // a copy of a resource's name
  KIT_CLASS_MODEL = 7,       // KIT_MODEL
  KIT_CLASS_MATERIAL = 8,    // KIT_MATERIAL
  KIT_CLASS_EDGES = 9,       // a model's edge list (made by kit_model_update)
  KIT_CLASS_ACTOR = 10,      // KIT_ACTOR
  KIT_CLASS_LIGHT = 13,      // KIT_LIGHT
  KIT_CLASS_CAMERA = 14,     // KIT_CAMERA
  KIT_CLASS_REGISTRY = 18,   // one entry of a name registry
};

// An allocator: its name, and its three operations. allocate returns a
// block of at least size bytes aligned for any record, or null; free takes
// back a block that allocate gave (never null); inquire tells how many bytes
// are free for a class (an estimate; the kit never relies on it).
struct KIT_ALLOCATOR {
  const char* m_pIdentifier;
  void* (*m_pAllocate)(size_t size, int32_t mem_class);
  void (*m_pFree)(void* block);
  size_t (*m_pInquire)(int32_t mem_class);
};

// Installs an allocator (null: the default one, over the run-time heap) and
// returns the one installed before. The record must outlive its use.
const KIT_ALLOCATOR* kit_allocator_set(const KIT_ALLOCATOR* allocator);
const KIT_ALLOCATOR* kit_allocator_get();
// The default allocator's record ("Run-time heap"; inquire answers 0).
extern const KIT_ALLOCATOR kit_default_allocator;

// Starts the kit: empty registries, no enabled light, no z-buffer renderer.
void kit_begin();
// Ends the z-buffer renderer when it runs and frees every actor, model,
// material and pixelmap still allocated, the registries' entries and the
// renderer's work arrays.
void kit_end();
