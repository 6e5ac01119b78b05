// The MIDI sequencer: one sequence's play state over a song, its loops,
// volume and the controller values it has sent, driving a synthesiser
// through a sink. Pure code: the caller locks and renders.
#pragma once

#include "platform/wail32/mixer.h"
#include "platform/wail32/smf.h"

#include <cstdint>
#include <memory>

namespace wail32 {

// Where channel messages go (the synthesiser, or a recorder in tests).
class MIDI_SINK {
 public:
  virtual ~MIDI_SINK() = default;
  virtual void send(uint8_t status, uint8_t data_1, uint8_t data_2) = 0;
};

struct SEQUENCE_STATE {
  std::shared_ptr<const MIDI_SONG> m_song;
  uint32_t m_status = STATUS_DONE;
  int64_t m_position = 0;  // frames into the song
  size_t m_next = 0;       // next event to send
  int32_t m_loops = 1;     // 0 for ever
  int32_t m_loops_left = 1;
  int32_t m_volume = 127;  // 0-127, scales each channel's volume controller
  int32_t m_volume_from = 127;
  int32_t m_volume_to = 127;
  int64_t m_ramp_frames = 0;  // length of a volume change under way
  int64_t m_ramp_done = 0;
  uint16_t m_channels = 0;  // channels this sequence has sent to
  uint8_t m_controllers[16][128] = {};
};

// A fresh sequence over a song (null for none): done, controllers at their
// General MIDI reset values, volume 127, played once.
void init_sequence(SEQUENCE_STATE& s, std::shared_ptr<const MIDI_SONG> song);
void set_sequence_loops(SEQUENCE_STATE& s, int32_t loops);
// The volume reaches its value over the given frames (0: at once).
void set_sequence_volume(SEQUENCE_STATE& s, MIDI_SINK& sink, int32_t volume, int64_t frames);
void start_sequence(SEQUENCE_STATE& s, MIDI_SINK& sink);   // from the start
void stop_sequence(SEQUENCE_STATE& s, MIDI_SINK& sink);    // pause; sounding notes end
void resume_sequence(SEQUENCE_STATE& s);                   // on from the paused position
void end_sequence(SEQUENCE_STATE& s, MIDI_SINK& sink);
// A channel voice message sent on behalf of the sequence (null state: sent
// as it is). Controller values are kept; the volume controller is scaled.
void send_message(SEQUENCE_STATE* s, MIDI_SINK& sink, uint8_t status, uint8_t data_1,
                  uint8_t data_2);
// The controller's value on a channel (1-16); 0 outside the ranges.
int32_t controller_value(const SEQUENCE_STATE& s, int32_t channel, int32_t controller);

// Frames until the sequence next needs to act (an event, its end or a
// volume step); a large number when it is not playing.
int64_t frames_to_next(const SEQUENCE_STATE& s);
// Moves a playing sequence on by frames and sends every event now due,
// looping or ending at the song's end.
void advance_sequence(SEQUENCE_STATE& s, MIDI_SINK& sink, int64_t frames);

}  // namespace wail32
