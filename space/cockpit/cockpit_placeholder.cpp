// Placeholder of the cockpit displays until they are built: nothing drawn.
#include "space/cockpit/cockpit.h"

void update_hull_condition(SPACE_WORLD*) {}
void draw_cockpit(SPACE_WORLD*) {}
