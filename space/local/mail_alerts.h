// The pending mission messages in flight: mail posted by mission scripts
// waits 200 frames in one of the ten MAIL_SLOTs with the cockpit's mail
// lamp lit and the alert sounding, then its screen opens.
#pragma once

#include <cstdint>

struct SPACE_WORLD;

// Frames a posted message waits before its screen opens.
constexpr int16_t MAIL_COUNTDOWN = 200;

// The first free slot takes the message; with all ten pending it is dropped.
// Raises the mail lamp and, when no alert sounds yet, starts the alert.
void post_mail(SPACE_WORLD* world, int16_t script, int16_t text, int16_t mission_slot, int16_t answer);
// Every frame: each pending message counts down; at 0 its screen opens
// (the alert stopped and the lamp put out before the last one), and the
// frame clock starts again.
void tick_mail(SPACE_WORLD* world);
// The lamp lit, the looping alert sample (its voice kept) and computer
// line 8, as the options allow.
void start_mail_alert(SPACE_WORLD* world);
