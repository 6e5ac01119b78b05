// The demo's space.iff (install directory): the space shapes, the space
// sounds in both forms, the flight fonts, the strategies and the launch
// animation.
#pragma once

#include "tools/writers/containers/byte_writer.h"

namespace ves::demo {

// Entries of the space shape set: every index the flight's screens draw lies
// below it.
constexpr int SPACE_SHAPE_COUNT = 555;

// The space sound bank: SMP1 (small) or SMP2.
tools::Bytes space_sound_bank(bool small);

}  // namespace ves::demo
