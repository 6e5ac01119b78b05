// The demo's voices: the lines of voices.txt spoken by the speech
// synthesiser at 22050 Hz, shaped by our own filters (the ship's computer
// ring-modulated and band-limited, the pilots through a radio band with
// crackle) and stored one line a member as a one-sample IMA ADPCM sound
// bank in VOXL.BIG (the computer, members 0-30) and SPEECH.BIG (the pilots,
// members 0-353). A member without a line is a short silence. A line that
// would not fit a speech channel's buffer stops the build, named.
//
// Speaking takes a while: the archives are only written again when the
// source or this builder's filters change (a stamp beside the install).
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/common/file_bytes.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_sound.h"
#include "tools/writers/containers/bigf_writer.h"
#include "tools/writers/sound/sound_bank_writer.h"
#include "tools/writers/sound/voice_source.h"

namespace {

using ves::tools::Bytes;

constexpr int32_t SPEECH_BUFFER_BYTES = 36864;  // a speech channel's buffer
constexpr int32_t RATE = 22050;
constexpr int32_t SILENCE_SAMPLES = RATE / 10;
constexpr uint8_t RATE_22050 = 1;
constexpr int32_t PRIORITY = 5;
// Raised whenever the filters or the synthesis change, so the stamp no
// longer matches.
constexpr const char* BUILDER_VERSION = "voices 1";

std::string read_source(const std::string& name) {
  const std::string path = std::string(VES_DEMO_SOURCES) + "/" + name;
  const auto bytes = ves::tools::read_file(path);
  if (!bytes) {
    std::fprintf(stderr, "make_demo: %s: cannot read\n", path.c_str());
    std::exit(1);
  }
  return std::string(bytes->begin(), bytes->end());
}

// A second-order filter (the cookbook's low and high passes).
struct BIQUAD {
  double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  static BIQUAD pass(double hz, bool high) {
    const double w = 2.0 * M_PI * hz / RATE, c = std::cos(w), alpha = std::sin(w) / (2.0 * 0.7071);
    const double a0 = 1.0 + alpha;
    BIQUAD f{};
    f.b0 = (high ? (1.0 + c) : (1.0 - c)) / 2.0 / a0;
    f.b1 = (high ? -(1.0 + c) : (1.0 - c)) / a0;
    f.b2 = f.b0;
    f.a1 = -2.0 * c / a0;
    f.a2 = (1.0 - alpha) / a0;
    return f;
  }
  double step(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

std::vector<double>* capture = nullptr;

int on_samples(short* wav, int count, espeak_EVENT*) {
  if (wav && capture)
    for (int i = 0; i < count; ++i) capture->push_back(double(wav[i]) / 32768.0);
  return 0;
}

std::vector<double> speak(const ves::tools::VoiceDef& voice, const std::string& text, const std::string& name) {
  if (espeak_SetVoiceByName(voice.variant.c_str()) != EE_OK) {
    std::fprintf(stderr, "make_demo: voices.txt: %s: no synthesiser voice '%s'\n", name.c_str(), voice.variant.c_str());
    std::exit(1);
  }
  espeak_SetParameter(espeakRATE, voice.rate, 0);
  espeak_SetParameter(espeakPITCH, voice.pitch, 0);
  std::vector<double> out;
  capture = &out;
  espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
  espeak_Synchronize();
  capture = nullptr;
  return out;
}

// The ship's computer: half of it ring-modulated at 90 Hz, kept within
// 400-3200 Hz.
void computer_filter(std::vector<double>& s) {
  BIQUAD high = BIQUAD::pass(400.0, true), low = BIQUAD::pass(3200.0, false);
  for (size_t i = 0; i < s.size(); ++i) {
    const double ring = s[i] * std::sin(2.0 * M_PI * 90.0 * double(i) / RATE);
    s[i] = low.step(high.step(0.55 * s[i] + 0.8 * ring));
  }
}

// A pilot on the radio: 300-2800 Hz, driven into soft clipping, with a hiss
// and a crackle of clicks.
void radio_filter(std::vector<double>& s, uint32_t seed) {
  BIQUAD high = BIQUAD::pass(300.0, true), low = BIQUAD::pass(2800.0, false);
  ves::demo::NOISE noise{seed * 2654435761u + 1u};
  for (double& v : s) {
    double x = std::tanh(2.2 * low.step(high.step(v)));
    x += 0.02 * noise.next();
    if (noise.next() > 0.996) x += 0.35 * noise.next();
    v = x;
  }
}

Bytes bank_of(const std::vector<double>& s) {
  std::vector<int16_t> pcm(s.size());
  for (size_t i = 0; i < s.size(); ++i) pcm[i] = int16_t(std::lround(std::clamp(s[i], -1.0, 1.0) * 26000.0));
  return ves::tools::write_sound_bank({ves::tools::pcm16_sound(pcm, false, RATE_22050, PRIORITY, true)});
}

Bytes silence() { return bank_of(std::vector<double>(SILENCE_SAMPLES, 0.0)); }

Bytes spoken(const ves::tools::VoiceDef& voice, const std::string& text, const std::string& name, bool computer,
             uint32_t seed) {
  std::vector<double> s = speak(voice, text, name);
  if (computer)
    computer_filter(s);
  else
    radio_filter(s, seed);
  Bytes bank = bank_of(s);
  if (bank.size() > size_t(SPEECH_BUFFER_BYTES)) {
    std::fprintf(stderr, "make_demo: voices.txt: %s \"%s\" takes %zu bytes, more than a speech buffer's %d\n",
                 name.c_str(), text.c_str(), bank.size(), SPEECH_BUFFER_BYTES);
    std::exit(1);
  }
  return bank;
}

uint64_t fnv(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

void write_voices(const ves::demo::Paths& paths) {
  const std::string text = read_source("voices.txt");
  std::string error;
  const auto source = ves::tools::parse_voice_source(text, &error);
  if (!source) {
    std::fprintf(stderr, "make_demo: voices.txt: %s\n", error.c_str());
    std::exit(1);
  }
  const auto computer = source->voices.find("computer");
  if (computer == source->voices.end()) {
    std::fprintf(stderr, "make_demo: voices.txt: no voice 'computer' for the computer's lines\n");
    std::exit(1);
  }
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%s %016llx\n", BUILDER_VERSION, static_cast<unsigned long long>(fnv(text)));
  const std::string stamp_path = paths.root + "/voices.stamp";
  const std::string voxl = paths.install + "/VOXL.BIG", speech = paths.install + "/SPEECH.BIG";
  const auto old = ves::tools::read_file(stamp_path);
  if (old && std::string(old->begin(), old->end()) == stamp && std::filesystem::exists(voxl) &&
      std::filesystem::exists(speech))
    return;
  if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 500, nullptr, 0) != RATE) {
    std::fprintf(stderr, "make_demo: the speech synthesiser does not speak at %d Hz\n", RATE);
    std::exit(1);
  }
  espeak_SetSynthCallback(on_samples);
  std::vector<ves::tools::BIGF_MEMBER> voxl_members, speech_members;
  const Bytes quiet = silence();
  for (int32_t n = 0; n < ves::tools::COMPUTER_LINE_COUNT; ++n) {
    const auto it = source->computer.find(n);
    const std::string name = "computer " + std::to_string(n);
    voxl_members.push_back({std::to_string(n),
                            it == source->computer.end() ? quiet : spoken(computer->second, it->second.text, name, true, 0)});
  }
  for (int32_t n = 0; n < ves::tools::PILOT_SPEECH_COUNT; ++n) {
    const auto it = source->pilots.find(n);
    const std::string name = "pilot " + std::to_string(n);
    speech_members.push_back(
        {std::to_string(n), it == source->pilots.end()
                                ? quiet
                                : spoken(source->voices.at(it->second.voice), it->second.text, name, false, uint32_t(n))});
  }
  espeak_Terminate();
  ves::tools::write_file(voxl, ves::tools::bigf_archive(voxl_members));
  ves::tools::write_file(speech, ves::tools::bigf_archive(speech_members));
  ves::tools::write_file(stamp_path, Bytes(stamp, stamp + std::strlen(stamp)));
}

}  // namespace

DEMO_STEP(voices, "voices", write_voices);
