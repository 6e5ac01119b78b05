// Gun bolts in flight.
#pragma once

struct SPACE_WORLD;

// Once a frame, before the strategies: each bolt's life counts down (the
// bolt is freed when it ends) and it moves by its velocity.
void move_projectiles(SPACE_WORLD* world);
