// The area map: a pad screen on which the player picks a place to travel to
// on the ground. Map k of TMAP has its places in the chunk 2k chunks after
// DAT1 and its picture (build-up frames 0-10, then place i's highlight
// 11 + i) in the chunk after that.
#pragma once

#include <cstdint>

#include "game/pad/pad_records.h"

struct CANVAS;
struct PAD;

// Shows map number map with the current place marked; returns the place
// chosen. A map whose chunks are missing or whose places are not 1 to 10
// with their end inside the chunk ends the program naming the chunk and the
// map.
int32_t run_pad_map(PAD* pad, int32_t map, int32_t place);

// Inside TMAP: map number map's places (1-10, into places) read, and the
// file at its picture chunk. The count; a map whose chunks are missing or
// whose places are refused ends the program naming the chunk and the map.
int32_t pad_find_map(PAD* pad, int32_t map, MAP_PLACE* places);
// The record selected first: the last one of the current place with a flag
// number other than 0, else record 0.
int32_t initial_map_place(const MAP_PLACE* places, int32_t count, int32_t here);
// The known place (its gameflow flag set) nearest a pad point by
// |dx| + |dy|, the first of equal distances, nearer than 9999; -1 when none.
int32_t nearest_map_place(const MAP_PLACE* places, int32_t count, int32_t x, int32_t y);
// A place's name, left-aligned to the right of its point or right-aligned to
// the left of it, and its marker (TMAP shape mark) from the form shapes.
void draw_map_place(const PAD* pad, const CANVAS* canvas, const MAP_PLACE& place, const char* name, int32_t mark);

// Tests of the map's callers only: what run_pad_map calls instead of the map
// (null: the map itself).
using PAD_MAP_DOUBLE = int32_t (*)(PAD* pad, int32_t map, int32_t place);
void set_pad_map_double(PAD_MAP_DOUBLE map_double);
