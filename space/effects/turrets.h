// The turrets' aim, turned each frame by the effects' update.
#pragma once

struct EFFECT_SLOT;
struct SPACE_WORLD;

// Arms a turret part when its object's target lies on its side and turns it
// toward the point ahead of the target (a base only about its own up
// axis); otherwise it rests.
void aim_turret(SPACE_WORLD* world, EFFECT_SLOT& e);
