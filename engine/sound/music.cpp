// Music cues: slots, cue scripts, bound controllers, pause and resume.
#include "engine/sound/music.h"

#include <algorithm>
#include <cstdint>

#include "engine/sound/music_state.h"
#include "engine/sound/sound_state.h"
#include "platform/os/files.h"

MUSIC_BANK g_music;

namespace {

using Lock = std::lock_guard<std::mutex>;

// State 0 marks a free slot. Handles last from open_music_slots to close_music_slots, while the
// states follow the cues.
MUSIC_SLOT slots[MUSIC_SLOT_COUNT];

// Reads shared state, so the caller must hold audio_lock().
bool music_usable() { return g_audio.m_MidiReady && g_music.m_Loaded; }

void enter_music_dir() { ves::files::set_current_dir(g_audio.m_MusicDir); }

// Operands a command takes.
int operand_count(int32_t command) {
  // An unknown command takes no operands, so the walk moves on by one word.
  switch (command) {
    case CUE_TRACK:
    case CUE_VOLUME:
      return 1;
    case CUE_CONTROL:
      return 5;
    case CUE_MESSAGE:
      return 3;
    default:
      return 0;
  }
}

// Walks a script command by command, stopping at CUE_START or at the end of
// its words (a command cut short by the end is not run). The visitor gets the
// command and a pointer to its operands.
template <typename F>
void walk_script(const std::vector<int32_t>& words, F visit) {
  // The words 1, 3, 2, 100, 666 are visited at indexes 0, 2 and 4: track 3, volume 100, start.
  size_t i = 0;
  while (i < words.size()) {
    const int32_t command = words[i];
    const size_t n = size_t(operand_count(command));
    if (words.size() - i - 1 < n) return;
    visit(command, &words[i + 1]);
    if (command == CUE_START) return;
    i += 1 + n;
  }
}

// A cue's volume times the music volume, / 128: a product of a script word
// and a byte, computed wide so that no word of a script overflows it.
int32_t scaled_volume(int32_t volume) {
  // A music volume of 128 leaves a cue's volume unchanged; cue volume 100 becomes 50 at 64 and 199
  // at 255.
  const int64_t v = (int64_t(volume) * g_music.m_Volume) >> 7;
  return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// A control change on the script's channel, masked to the 16 channels.
int32_t control_status(int32_t channel) { return 0xB0 | (channel & 15); }

void free_bank_data() {
  g_music.m_Scripts.clear();
  g_music.m_Tracks.clear();
  g_music.m_ScriptCount = 0;
  g_music.m_TrackCount = 0;
}

// The caller must already hold audio_lock(), which is a plain mutex and cannot be taken twice.
// Stopping at the first match is enough, because play_music_cue starts nothing while a slot plays.
void stop_music_locked() {
  for (MUSIC_SLOT& slot : slots) {
    if (slot.m_State & MUSIC_SLOT_PLAYING) {
      if (slot.m_hSequence) AIL_stop_sequence(slot.m_hSequence);
      slot.m_State = 0;
      return;
    }
  }
}

void run_cue(MUSIC_SLOT& slot, const std::vector<int32_t>& script) {
  // Without volume control, the volume, control and message commands are still stepped over but
  // send nothing; track and start still act.
  const bool volume = !g_audio.m_MidiNoVolume;
  AIL_SEQUENCE* seq = slot.m_hSequence;
  walk_script(script, [&](int32_t command, const int32_t* op) {
    switch (command) {
      case CUE_TRACK: {
        // Only this command occupies the slot: a script without it leaves the state at 0, and the
        // next cue can take the same slot.
        slot.m_State = MUSIC_SLOT_SET_UP;
        int32_t track = op[0];
        // An out-of-range number falls back to track 1. In a bank without tracks that is still out
        // of range, hence the size test below.
        if (track < 1 || track > g_music.m_TrackCount) track = 1;
        if (seq && size_t(track) <= g_music.m_Tracks.size()) {
          AIL_init_sequence(seq, g_music.m_Tracks[size_t(track - 1)].data(), 0);
          AIL_set_sequence_loop_count(seq, 0);
        }
        break;
      }
      case CUE_VOLUME:
        if (volume && seq) AIL_set_sequence_volume(seq, scaled_volume(op[0]), 0);
        break;
      case CUE_CONTROL:
        // Operands 3 and 4, the variable and the mode, are left to update_music; here the script's
        // own value goes out as the starting one.
        if (volume)
          AIL_send_channel_voice_message(g_audio.m_pMidi, seq, control_status(op[0]), op[1], op[2]);
        break;
      case CUE_MESSAGE:
        if (volume) AIL_send_channel_voice_message(g_audio.m_pMidi, seq, op[0], op[1], op[2]);
        break;
      case CUE_START:
        if (seq) AIL_start_sequence(seq);
        break;
      default:
        break;
    }
  });
}

}  // namespace

// Goes on after a failed allocation, so every slot is reset; false means at least one has no
// handle.
bool open_music_slots(AIL_MIDI_DRIVER* driver) {
  bool ok = true;
  for (MUSIC_SLOT& slot : slots) {
    slot.m_State = 0;
    slot.m_hSequence = AIL_allocate_sequence_handle(driver);
    if (!slot.m_hSequence) ok = false;
  }
  return ok;
}

void close_music_slots() {
  // The driver's close frees the sequences: no handle outlives it.
  for (MUSIC_SLOT& slot : slots) slot.m_hSequence = nullptr;
}

void load_music(const char* name, int volume) {
  Lock hold(audio_lock());
  if (g_music.m_Loaded && g_audio.m_MidiReady) {
    // The music stops before its data is freed, since the sequence was given a pointer into
    // m_Tracks.
    stop_music_locked();
    free_bank_data();
  }
  if (!g_audio.m_MidiReady) {
    g_music.m_Loaded = false;
    return;
  }
  // Keeps the low 8 bits: 256 would become 0.
  g_music.m_Volume = uint8_t(volume);
  g_music.m_Loaded = true;
  free_bank_data();
  enter_music_dir();
  // Every load that gets this far drops the bindings, so variables must be bound after loading.
  std::fill(std::begin(g_music.m_Variables), std::end(g_music.m_Variables), nullptr);
  // A failed read can leave some scripts or tracks behind; they are cleared, and the bank counts
  // as not loaded.
  if (!name || !read_music_file(name, g_music)) {
    free_bank_data();
    g_music.m_Loaded = false;
  }
}

void unload_music() {
  Lock hold(audio_lock());
  if (!music_usable()) return;
  enter_music_dir();
  stop_music_locked();
  free_bank_data();
  g_music.m_Loaded = false;
}

void play_music_cue(int cue) {
  Lock hold(audio_lock());
  if (!music_usable() || cue < 0) return;
  // Cue 3 is script 6 with volume control and script 7 without, so a full bank of 8 scripts holds
  // cues 0 to 3.
  const int script = 2 * cue + (g_audio.m_MidiNoVolume ? 1 : 0);
  if (script >= g_music.m_ScriptCount) return;
  enter_music_dir();
  g_music.m_CurrentScript = script;
  int chosen = -1;
  for (int i = 0; i < MUSIC_SLOT_COUNT; ++i) {
    // Set-up state 11 contains bit 3, so a cue is ignored while another holds a slot; stop_music
    // has to free it first.
    if (slots[i].m_State & (4 | MUSIC_SLOT_PLAYING)) return;
    if (slots[i].m_State == 0) {
      chosen = i;
      break;
    }
  }
  if (chosen < 0) return;
  g_music.m_CurrentSlot = chosen;
  run_cue(slots[chosen], g_music.m_Scripts[size_t(script)]);
}

void stop_music() {
  Lock hold(audio_lock());
  if (!music_usable()) return;
  enter_music_dir();
  stop_music_locked();
}

void update_music() {
  Lock hold(audio_lock());
  if (!music_usable() || g_music.m_CurrentScript >= int32_t(g_music.m_Scripts.size())) return;
  AIL_SEQUENCE* seq = slots[g_music.m_CurrentSlot].m_hSequence;
  walk_script(g_music.m_Scripts[size_t(g_music.m_CurrentScript)],
              [&](int32_t command, const int32_t* op) {
                if (command != CUE_CONTROL) return;
                const int32_t variable = op[3];
                // A variable number outside 0..39, or one with nothing bound, leaves the
                // controller as the cue set it.
                if (variable < 0 || variable >= MUSIC_VARIABLE_COUNT) return;
                const int32_t* bound = g_music.m_Variables[variable];
                if (!bound) return;
                // Any mode other than the two below sends 127.
                int64_t value = 127;
                if (op[4] == CUE_MODE_DIRECT) value = *bound;
                // A variable at 27 gives 100; one at -10 gives 137, which is clamped to 127. The
                // 64-bit subtraction cannot overflow.
                if (op[4] == CUE_MODE_INVERTED) value = 127 - int64_t(*bound);
                const int32_t sent = int32_t(std::clamp<int64_t>(value, 0, 127));
                // Channels count from 1 in this query but from 0 in the status byte, hence the +
                // 1. Comparing first avoids sending an unchanged value every frame.
                if (seq && AIL_controller_value(seq, (op[0] & 15) + 1, op[1]) != sent)
                  AIL_send_channel_voice_message(g_audio.m_pMidi, seq, control_status(op[0]), op[1], sent);
              });
}

// Stores the pointer, not the value: the variable must outlive the binding, since update_music
// reads through it. Null unbinds; without a usable bank the call does nothing.
void bind_music_variable(int variable, const int32_t* value) {
  Lock hold(audio_lock());
  if (music_usable() && variable >= 0 && variable < MUSIC_VARIABLE_COUNT)
    g_music.m_Variables[variable] = value;
}

// Also 0 when no bank is loaded or MIDI is closed.
int music_has_volume() {
  Lock hold(audio_lock());
  if (!music_usable()) return 0;
  return g_audio.m_MidiNoVolume ? 0 : 1;
}

// The slot state stays as it is, unlike in stop_music, so resume_music can find the slot and new
// cues are still refused during the pause.
void pause_music() {
  Lock hold(audio_lock());
  for (MUSIC_SLOT& slot : slots)
    if ((slot.m_State & MUSIC_SLOT_PLAYING) && slot.m_hSequence) AIL_stop_sequence(slot.m_hSequence);
}

void resume_music() {
  Lock hold(audio_lock());
  if (!g_audio.m_MidiReady) return;
  for (MUSIC_SLOT& slot : slots)
    if ((slot.m_State & MUSIC_SLOT_PLAYING) && slot.m_hSequence)
      AIL_resume_sequence(slot.m_hSequence);
}
