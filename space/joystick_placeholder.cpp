// Placeholder of the joystick reading until it is built: the buttons move to
// the previous buttons and the stick stays centred.
#include "space/joystick_calibration.h"

void poll_joystick(JOYSTICK_CALIBRATION* world) { world->m_JoyPrevButtons = world->m_JoyButtons; }
void normalise_joystick(JOYSTICK_CALIBRATION*) {}
