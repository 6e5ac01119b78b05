#include "engine/sound/midi_device.h"

// The MIDI output is the sound library's own synthesiser: one device, with
// volume control.
int midi_output_device_count() { return 1; }

bool midi_output_has_volume(int device) { return device == 0; }
