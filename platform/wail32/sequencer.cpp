/*
 * Plays a MIDI_SONG through a MIDI_SINK against a clock counted in output frames. The caller asks
 * frames_to_next how far it may go, renders that much, then calls advance_sequence, which steps a
 * volume ramp, sends the events now due through send_message and loops or ends the song.
 * SEQUENCE_STATE remembers the channels used and their unscaled controller values, so a volume
 * change or a pause reaches just those channels.
 */
#include "platform/wail32/sequencer.h"

#include <algorithm>
#include <limits>

namespace wail32 {

namespace {

// A quarter of the maximum leaves a caller room to add to it without overflow.
constexpr int64_t NEVER = std::numeric_limits<int64_t>::max() / 4;
constexpr uint8_t CONTROL = 0xB0;
constexpr uint8_t VOLUME = 7;
constexpr uint8_t ALL_NOTES_OFF = 123;
// A volume change under way is stepped this often.
constexpr int64_t RAMP_STEP = 256;

uint8_t scaled_volume(const SEQUENCE_STATE& s, int channel) {
  // The controller value scaled by the sequence volume: 100 at volume 64 gives 6400 / 127 = 50.
  return static_cast<uint8_t>(s.m_controllers[channel][VOLUME] * s.m_volume / 127);
}

void send_volumes(SEQUENCE_STATE& s, MIDI_SINK& sink) {
  for (int c = 0; c < 16; ++c)
    if (s.m_channels & (1u << c)) sink.send(uint8_t(CONTROL | c), VOLUME, scaled_volume(s, c));
}

void notes_off(SEQUENCE_STATE& s, MIDI_SINK& sink) {
  for (int c = 0; c < 16; ++c)
    if (s.m_channels & (1u << c)) sink.send(uint8_t(CONTROL | c), ALL_NOTES_OFF, 0);
}

// Sets only the remembered values; nothing is sent to the sink.
void reset_controllers(SEQUENCE_STATE& s) {
  for (auto& channel : s.m_controllers) {
    std::fill(std::begin(channel), std::end(channel), uint8_t(0));
    channel[VOLUME] = 100;
    channel[10] = 64;   // pan
    channel[11] = 127;  // expression
  }
}

void step_volume(SEQUENCE_STATE& s, MIDI_SINK& sink, int64_t frames) {
  if (s.m_ramp_frames <= 0) return;
  s.m_ramp_done = std::min(s.m_ramp_frames, s.m_ramp_done + frames);
  // From 127 to 0 over 1024 frames, the first 256 give 127 - 31 = 96, the division cutting 31.75
  // towards zero. At the end the fraction is exactly 1, so the target is met.
  const int32_t v = s.m_volume_from + static_cast<int32_t>((s.m_volume_to - s.m_volume_from) *
                                                           s.m_ramp_done / s.m_ramp_frames);
  // Cleared only after the division above has used it; 0 marks that no ramp is under way.
  if (s.m_ramp_done == s.m_ramp_frames) s.m_ramp_frames = 0;
  if (v != s.m_volume) {
    s.m_volume = v;
    send_volumes(s, sink);
  }
}

}  // namespace

void init_sequence(SEQUENCE_STATE& s, std::shared_ptr<const MIDI_SONG> song) {
  s = SEQUENCE_STATE{};
  s.m_song = std::move(song);
  reset_controllers(s);
}

void set_sequence_loops(SEQUENCE_STATE& s, int32_t loops) {
  s.m_loops = std::max(loops, 0);
  s.m_loops_left = s.m_loops;
}

void set_sequence_volume(SEQUENCE_STATE& s, MIDI_SINK& sink, int32_t volume, int64_t frames) {
  volume = std::clamp(volume, 0, 127);
  if (frames > 0) {
    // Starts from the volume reached so far, so a new ramp may replace an unfinished one without a
    // jump. Nothing is sent until advance_sequence steps it, which needs a playing sequence.
    s.m_volume_from = s.m_volume;
    s.m_volume_to = volume;
    s.m_ramp_frames = frames;
    s.m_ramp_done = 0;
    return;
  }
  s.m_ramp_frames = 0;
  s.m_volume = s.m_volume_to = volume;
  send_volumes(s, sink);
}

void start_sequence(SEQUENCE_STATE& s, MIDI_SINK& sink) {
  // Notes of the earlier run would otherwise hang, since their note-offs are skipped by the
  // rewind.
  if (s.m_status != STATUS_DONE) notes_off(s, sink);
  s.m_position = 0;
  s.m_next = 0;
  s.m_loops_left = s.m_loops;
  s.m_status = s.m_song ? STATUS_PLAYING : STATUS_DONE;
}

void stop_sequence(SEQUENCE_STATE& s, MIDI_SINK& sink) {
  if (s.m_status != STATUS_PLAYING) return;
  s.m_status = STATUS_STOPPED;
  notes_off(s, sink);
}

void resume_sequence(SEQUENCE_STATE& s) {
  if (s.m_status == STATUS_STOPPED) s.m_status = STATUS_PLAYING;
}

void end_sequence(SEQUENCE_STATE& s, MIDI_SINK& sink) {
  // The old status must be tested before it is overwritten; a sequence already done sends nothing.
  if (s.m_status != STATUS_DONE) notes_off(s, sink);
  s.m_status = STATUS_DONE;
  s.m_position = 0;
  s.m_next = 0;
}

void send_message(SEQUENCE_STATE* s, MIDI_SINK& sink, uint8_t status, uint8_t data_1,
                  uint8_t data_2) {
  // Lets through channel messages only, 0x80 to 0xEF.
  if (status < 0x80 || status >= 0xF0) return;
  data_1 &= 0x7F;
  data_2 &= 0x7F;
  if (s) {
    const int channel = status & 0x0F;
    s->m_channels = static_cast<uint16_t>(s->m_channels | (1u << channel));
    if ((status & 0xF0) == CONTROL) {
      // The value is kept unscaled and only the sent copy is scaled, so later volume changes do
      // not compound.
      s->m_controllers[channel][data_1] = data_2;
      if (data_1 == VOLUME) data_2 = scaled_volume(*s, channel);
    }
  }
  sink.send(status, data_1, data_2);
}

int32_t controller_value(const SEQUENCE_STATE& s, int32_t channel, int32_t controller) {
  if (channel < 1 || channel > 16 || controller < 0 || controller > 127) return 0;
  return s.m_controllers[channel - 1][controller];
}

int64_t frames_to_next(const SEQUENCE_STATE& s) {
  if (s.m_status != STATUS_PLAYING || !s.m_song) return NEVER;
  const auto& events = s.m_song->m_events;
  // The song's end counts as something to wait for, even after the last event.
  int64_t next = s.m_song->m_length;
  if (s.m_next < events.size()) next = std::min(next, events[s.m_next].m_frame);
  int64_t frames = std::max<int64_t>(0, next - s.m_position);
  // With the next event 500 frames off, a ramp shortens the wait to 256.
  if (s.m_ramp_frames > 0) frames = std::min(frames, RAMP_STEP);
  return frames;
}

void advance_sequence(SEQUENCE_STATE& s, MIDI_SINK& sink, int64_t frames) {
  if (s.m_status != STATUS_PLAYING || !s.m_song) return;
  // Runs ahead of the events, so a volume controller due now is scaled by the new volume.
  step_volume(s, sink, frames);
  s.m_position += frames;
  const MIDI_SONG& song = *s.m_song;
  // A pass may end and the next begin within one call; an empty song ends.
  for (int passes = 0; passes < 2; ++passes) {
    while (s.m_next < song.m_events.size() && song.m_events[s.m_next].m_frame <= s.m_position) {
      const MIDI_EVENT& e = song.m_events[s.m_next++];
      send_message(&s, sink, e.m_status, e.m_data_1, e.m_data_2);
    }
    if (s.m_position < song.m_length || s.m_next < song.m_events.size()) return;
    if (song.m_length == 0 || (s.m_loops != 0 && --s.m_loops_left <= 0)) {
      end_sequence(s, sink);
      return;
    }
    // Keeps the overshoot: position 1010 in a song of 1000 frames becomes 10, and the second pass
    // sends the events up to frame 10.
    s.m_position -= song.m_length;
    s.m_next = 0;
  }
}

}  // namespace wail32
