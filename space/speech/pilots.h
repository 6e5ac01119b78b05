// The pilot records (one per PILOT, NO_PILOT none), the pilots' pictures
// shown on the comms display, shared by reference counts, and the speech
// channels that play computer and pilot lines.
#pragma once

#include <cstdint>

class BigFile;
struct SPACE_WORLD;

// The role an object flown by the pilot gets.
int16_t pilot_role(int16_t pilot);
// The ship type a hired pilot flies (the object is of type 19 + it), and the
// flag word of the pilot's record (0: the wingman retreats instead of dying).
int16_t pilot_ship(int16_t pilot);
int16_t pilot_flags(int16_t pilot);
// The pilot's skill (word 11 of the record): how much of its type's turn
// rates the pilot's craft reaches.
int16_t pilot_skill(int16_t pilot);
// Counts a user of the pilot's picture, reading it on the first; nothing
// for NO_PILOT.
void acquire_pilot_picture(SPACE_WORLD* world, int16_t pilot);
// Drops a user, freeing the picture with the last; nothing for NO_PILOT.
void release_pilot_picture(SPACE_WORLD* world, int16_t pilot);

// Bytes of a speech channel's buffer.
constexpr int32_t SPEECH_BUFFER_SIZE = 36864;

// Queues a line of the archive on a free channel, played after delay frames.
void play_speech(SPACE_WORLD* world, BigFile* archive, int32_t member, int32_t delay);
// Ends the line being played and empties the channels.
void stop_speech(SPACE_WORLD* world);
// Every frame: the channels' delays and voices.
void tick_speech(SPACE_WORLD* world);
// Every frame: a pending comms reply.
void tick_comms_reply(SPACE_WORLD* world);

// The pilot's anger decay, taken off an object's anger every frame.
int16_t pilot_anger_decay(int16_t pilot);
// The object's pilot says a line of the category (0-11); with the picture
// flag the comms display shows the pilot.
void say_pilot_line(SPACE_WORLD* world, int32_t slot, int16_t category, int32_t picture);
