// Movie sound: decoding sound chunks into 16-bit stereo frames as the reader
// meets them, the sound thread that hands queued chunks to the sound buffer
// behind its play cursor, and the audio clock the player paces against.
//
// The sound buffer is a looping DirectSound buffer of 16-bit stereo at the
// stream's rate (platform/dsound). Without a sound device the thread runs
// against an emulated play cursor that moves at the stream's rate on the
// platform clock, so the pictures are paced all the same.
#pragma once

#include <cstdint>

struct MOVIE_CONTROL;
struct MOVIE_STREAM;

// The sound buffer's size unless the caller asks for another.
constexpr int32_t MOVIE_SOUND_BUFFER_BYTES = 32768;
// Its flags: frequency, pan and volume control, the precise play cursor.
constexpr uint32_t MOVIE_SOUND_BUFFER_FLAGS = 0x100E0;

// Prepares the sound device at open (MOVIE_FLAG_SOUND). Returns 0.
int32_t movie_sound_setup(MOVIE_STREAM* stream);
// Starts the sound buffer, or the emulated cursor when there is none.
void movie_sound_start(MOVIE_STREAM* stream);
// Starts the sound thread: 0, or nonzero when it cannot be started.
int32_t movie_sound_thread_start(MOVIE_STREAM* stream);
// Asks the sound thread to end and waits until it has. 1 when there is none.
int32_t movie_sound_thread_stop(MOVIE_STREAM* stream);
void movie_sound_buffer_release(MOVIE_STREAM* stream);
void movie_sound_release(MOVIE_STREAM* stream);
// Pause and resume of the sound buffer, with the record's lock held.
void movie_sound_pause(MOVIE_CONTROL* movie);
void movie_sound_resume(MOVIE_CONTROL* movie);
// 1 while the sound buffer plays; with the emulated cursor there is no
// buffer to ask and the answer is 0.
int32_t movie_sound_playing(MOVIE_STREAM* stream);
// At the end of the data: a looping buffer is switched to play once.
void movie_sound_play_out(MOVIE_STREAM* stream);

// Bytes of the sound buffer that may be written now.
int32_t movie_sound_free_bytes(MOVIE_STREAM* stream);
// Writes the next queued chunk (or silence over the free bytes when nothing
// is queued) and moves the audio clock.
void movie_sound_feed(MOVIE_STREAM* stream, int32_t free);
// One step of the sound thread, after its sleep.
void movie_sound_step(MOVIE_STREAM* stream);

// Whether the stream's codec is one the library decodes (PCM, predictive or
// IMA ADPCM). Chunks of any other codec have no decoded size: they are
// dropped, while a chunk of a known codec is queued even when it holds no
// frames.
bool movie_sound_codec_known(const MOVIE_STREAM* stream);
// The most decoded bytes a sound payload of n bytes can give; 0 when the
// stream's codec is not decoded.
uint32_t movie_sound_decoded_bound(const MOVIE_STREAM* stream, uint32_t n);
// Decodes a sound payload into 16-bit stereo frames at out: the bytes
// written.
uint32_t movie_decode_sound(MOVIE_STREAM* stream, const uint8_t* payload, uint32_t n, uint8_t* out);
// Predictive ADPCM blocks (15 bytes mono, 30 stereo; 28 frames each), on
// the state of the stream; out gets stereo frames.
void adpcm_decode_mono(MOVIE_STREAM* stream, const uint8_t* blocks, uint32_t count, int16_t* out);
void adpcm_decode_stereo(MOVIE_STREAM* stream, const uint8_t* blocks, uint32_t count, int16_t* out);
// One predictive sample from a nibble with coefficient pair k and shift; the
// channel's current and previous samples move on.
int16_t predictive_sample(int32_t nibble, int32_t k, int32_t shift, int32_t& current, int32_t& previous);
// IMA ADPCM: each byte one stereo frame, the high nibble left; the state of
// both channels runs on from chunk to chunk.
void movie_ima_decode(MOVIE_STREAM* stream, const uint8_t* payload, uint32_t n, int16_t* out);
