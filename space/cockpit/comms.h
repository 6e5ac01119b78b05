// The comms panel and its replies.
#pragma once

struct SPACE_WORLD;

// The C key: opens or closes the comms panel.
void open_comms_panel(SPACE_WORLD* world);
