// Placeholders of the pilot records, pictures and speech until they are
// built: every pilot gives role 0, ship 0, flags 0 and skill 10, no picture is read
// and no line is said (a line asked for is logged).
#include "engine/core/placeholder_log.h"
#include "space/speech/pilots.h"
#include "space/world/space_world.h"

int16_t pilot_role(int16_t) { return 0; }
int16_t pilot_ship(int16_t) { return 0; }
int16_t pilot_flags(int16_t) { return 0; }
int16_t pilot_skill(int16_t) { return 10; }

void acquire_pilot_picture(SPACE_WORLD*, int16_t pilot) { ves::placeholder_call("acquire_pilot_picture %d", pilot); }

void release_pilot_picture(SPACE_WORLD*, int16_t pilot) { ves::placeholder_call("release_pilot_picture %d", pilot); }

void play_speech(SPACE_WORLD* world, BigFile* archive, int32_t member, int32_t delay) {
  const char* name = archive == &world->m_VoxlBig ? "VOXL" : archive == &world->m_SpeechBig ? "SPEECH" : "other";
  ves::placeholder_call("play_speech %s %d %d", name, member, delay);
}
void tick_speech(SPACE_WORLD*) {}
void stop_speech(SPACE_WORLD*) { ves::placeholder_call("stop_speech"); }
void tick_comms_reply(SPACE_WORLD*) {}
