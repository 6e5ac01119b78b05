// Placeholder of the strategy scheduler until it is built: no object moves.
#include "space/ai/strategies.h"

void run_strategies(SPACE_WORLD*) {}
