// The player's company at launch: the hired wingman, the towed cargo hold
// and the list of escorts.
#pragma once

struct SPACE_WORLD;

// At 3, -4, 20 beside the player: strategy 60, role wingman, its pilot's
// line as its ID. m_WingmanObject is its slot, or -1.
void add_wingman(SPACE_WORLD* world);
// At 4, 6, 60 behind the player: strategy 86, role towed hold, ID text 620.
// m_HoldObject is its slot, or -1.
void add_towed_hold(SPACE_WORLD* world);
// Every object of role escort in slot order; an eleventh ends the program.
void list_escorts(SPACE_WORLD* world);
