/*
 * Passes every requested combat sound to an optional observer, then plays it from the flight bank
 * if the settings allow.
 */
#include "space/combat/combat_sound.h"

#include <utility>

#include "engine/core/settings.h"
#include "engine/sound/sound.h"
#include "space/resources/space_resources.h"

namespace {

std::function<void(int32_t, int32_t)>& observer() {
  static std::function<void(int32_t, int32_t)> f;
  return f;
}

}  // namespace

int32_t play_combat_sound(int32_t sound, int32_t volume) {
  // Runs before the settings check, so muted sounds are reported too.
  if (observer()) observer()(sound, volume);
  if (!game_settings.m_GlobalSound || !game_settings.m_SpaceSfx) return -1;
  return play_sound(&space_sounds, sound, volume, 1, 64, no_pitch_shift());
}

void ves::set_combat_sound_observer(std::function<void(int32_t, int32_t)> f) { observer() = std::move(f); }
