// The readable source of a SETS.IFF member (game/scenes/scene_format.h): one
// text per location, read by parse_scene_source and written back by
// format_scene_source; tools/writers/scenes/scene_writer.h turns it into the member.
// The pictures, shapes and sound bank are named in the source; the writer's
// caller gives their chunks' bytes.
//
//   # anything after # is a comment; indentation is free
//   bank NAME                         FATF (optional)
//   scene 2                           FORM 0002, in the order given
//     picture NAME                    BASE: palette and LZ picture
//     shapes NAME                     GRAF: the LZ-packed shape set
//     intro SCRIPT                    INTR
//     film SCRIPT                     FILM: a scene of nothing but it
//     channel START                   CHAN, then one command a line:
//       play N pan P loops L pitch T [volume V] [delay D] [pan-fade TARGET STEP INTERVAL]
//            [volume-fade TARGET STEP INTERVAL]
//       play-2 N pan P loops L pitch T delay D      (the -2 form of play N)
//     object                          FORM OBJ_, its lines after it:
//       at X Y depth D [hot W H]      CORD
//       box X Y W H                   CBOX
//       label N                       TEXT
//       flags PRESENT CLICKABLE       _ID_ (gameflow flags, -1 none)
//       type T [random] [pause [N]] [restore]   TYPE
//       frames F...                   FRAM, as many as the type reads
//       table F...                    TABL (the -1 is added)
//       speed N                       SPED
//       sound N frame F volume V pan P loops L when forward|backward|both   NOIS
//       click SCRIPT                  CODE
//
// A play command is written as its shortest form: the sample number as the
// command without a volume, -3 with one, -4, -5 or -6 with fades. The delay
// is given exactly when the loop count is not 0. A SCRIPT is the rest of its
// line: instructions of the text form of tools/writers/scenes/script_text.h
// separated by ';' (for example `click if flag 5 set; scene 2; end`), which
// the assembler checks; the end token is added by the game when it loads
// them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ves::tools {

struct FADE_SOURCE {
  int32_t m_Target = 0;
  int32_t m_Step = 0;
  int32_t m_Interval = 0;
  bool operator==(const FADE_SOURCE&) const = default;
};

struct CHANNEL_COMMAND_SOURCE {
  bool m_Long = false;  // the -2 form
  int32_t m_Sample = 0;
  int32_t m_Pan = 64;
  int32_t m_Loops = 1;
  int32_t m_Pitch = 0;
  std::optional<int32_t> m_Volume;
  std::optional<int32_t> m_Delay;
  std::optional<FADE_SOURCE> m_PanFade;
  std::optional<FADE_SOURCE> m_VolumeFade;
  bool operator==(const CHANNEL_COMMAND_SOURCE&) const = default;
};

struct CHANNEL_SOURCE {
  int32_t m_Start = 0;
  std::vector<CHANNEL_COMMAND_SOURCE> m_Commands;
  bool operator==(const CHANNEL_SOURCE&) const = default;
};

struct SOUND_SOURCE {
  int32_t m_Sample = 0;
  int32_t m_Frame = 0;
  int32_t m_Volume = 127;
  int32_t m_Pan = 64;
  int32_t m_Loops = 1;
  int32_t m_When = 2;  // 0 forward, 1 backward, 2 both
  bool operator==(const SOUND_SOURCE&) const = default;
};

using SCRIPT_WORDS = std::vector<uint16_t>;

struct OBJECT_SOURCE {
  int32_t m_X = 0, m_Y = 0, m_Depth = 0;
  std::optional<std::array<int32_t, 2>> m_Hot;
  std::optional<std::array<int32_t, 4>> m_Box;
  std::optional<int32_t> m_Label;
  std::optional<std::array<int32_t, 2>> m_Flags;  // presence, clickable
  int32_t m_Type = 2;
  bool m_Random = false;
  bool m_Pause = false;
  std::optional<int32_t> m_PauseFrames;  // the TYPE's second word
  bool m_Restore = false;
  std::vector<int32_t> m_Frames;            // FRAM
  std::optional<std::vector<int32_t>> m_Table;  // TABL without its -1
  std::optional<int32_t> m_Speed;
  std::vector<SOUND_SOURCE> m_Sounds;
  std::optional<SCRIPT_WORDS> m_Click;
  bool operator==(const OBJECT_SOURCE&) const = default;
};

struct SCENE_SOURCE {
  int32_t m_Number = 0;
  std::string m_Picture;  // names of the BASE and GRAF chunks' bytes
  std::string m_Shapes;
  std::vector<CHANNEL_SOURCE> m_Channels;
  std::optional<SCRIPT_WORDS> m_Intro;
  std::optional<SCRIPT_WORDS> m_Film;
  std::vector<OBJECT_SOURCE> m_Objects;
  bool operator==(const SCENE_SOURCE&) const = default;
};

struct LOCATION_SOURCE {
  std::optional<std::string> m_Bank;
  std::vector<SCENE_SOURCE> m_Scenes;
  bool operator==(const LOCATION_SOURCE&) const = default;
};

// Reads a source; empty with "line N: reason" in error when it is not one.
std::optional<LOCATION_SOURCE> parse_scene_source(const std::string& text, std::string* error = nullptr);

// Notes format_scene_source adds as comments after the lines they describe.
struct SCENE_SOURCE_NOTES {
  std::optional<int32_t> m_BankEntries;
  // Per scene, in order.
  std::vector<std::optional<std::array<int32_t, 2>>> m_PictureSizes;
  std::vector<std::optional<int32_t>> m_ShapeCounts;
};
std::string format_scene_source(const LOCATION_SOURCE& source, const SCENE_SOURCE_NOTES& notes = {});

}  // namespace ves::tools
