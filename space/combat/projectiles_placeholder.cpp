// Placeholder of the projectiles until they are built: nothing is fired.
#include "space/combat/projectiles.h"

void move_projectiles(SPACE_WORLD*) {}
