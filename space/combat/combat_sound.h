// The sounds of shots, hits and explosions: the flight bank's entries,
// played once when sound and space effects are on.
#pragma once

#include <cstdint>
#include <functional>

// The voice, or -1 when nothing plays.
int32_t play_combat_sound(int32_t sound, int32_t volume);

namespace ves {

// Told every sound asked for, whether the options let it play (for tests;
// an empty function removes it).
void set_combat_sound_observer(std::function<void(int32_t sound, int32_t volume)> observer);

}  // namespace ves
