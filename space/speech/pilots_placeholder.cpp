// Placeholders of the pilot records, pictures and speech until they are
// built: every pilot gives role 0, ship 0, flags 0 and skill 10, no picture is read
// and no line is said.
#include "engine/core/placeholder_log.h"
#include "space/speech/pilots.h"

int16_t pilot_role(int16_t) { return 0; }
int16_t pilot_ship(int16_t) { return 0; }
int16_t pilot_flags(int16_t) { return 0; }
int16_t pilot_skill(int16_t) { return 10; }

void acquire_pilot_picture(SPACE_WORLD*, int16_t pilot) { ves::placeholder_call("acquire_pilot_picture %d", pilot); }

void release_pilot_picture(SPACE_WORLD*, int16_t pilot) { ves::placeholder_call("release_pilot_picture %d", pilot); }

void play_speech(SPACE_WORLD*, BigFile*, int32_t, int32_t) {}
void stop_speech(SPACE_WORLD*) {}
void tick_speech(SPACE_WORLD*) {}
void tick_comms_reply(SPACE_WORLD*) {}
