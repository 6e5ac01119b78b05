// Placeholder of collisions and damage until they are built: nothing hits.
#include "space/combat/collisions.h"

void detect_collisions(SPACE_WORLD*) {}
