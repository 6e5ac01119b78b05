// The system's MIDI output devices, as the sound code asks about them.
#pragma once

// The number of MIDI output devices.
int midi_output_device_count();
// Whether a device can change its volume.
bool midi_output_has_volume(int device);
