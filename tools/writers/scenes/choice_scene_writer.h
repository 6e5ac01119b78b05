// Writes the members of ISETS.IFF, the choice scenes of one location (one
// member a location, picked by gamevar 16):
//   FORM TORF
//     FORM named by the choice id as "%04u", one a choice scene:
//       INIT  the script run as the scene opens
//       SPCH  a sound bank: entry 0 speaks the first answer, entry 1 the second
//       FORM TRUE  { TEXT (u16 index into the label texts), CODE (script) }
//       FORM FALS  { the same for the second answer }
// Scripts are their words without the end token, which the game appends.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/writers/containers/byte_writer.h"

namespace ves::tools {

struct CHOICE_ANSWER {
  uint16_t m_Text = 0;
  std::vector<uint16_t> m_Code;
};

struct CHOICE_SCENE {
  uint32_t m_Id = 0;  // 0-9999
  std::vector<uint16_t> m_Init;
  Bytes m_Speech;
  CHOICE_ANSWER m_True;   // the first answer, shown in the top band
  CHOICE_ANSWER m_False;  // the second, in the bottom band
};

Bytes choice_scene_member(const std::vector<CHOICE_SCENE>& scenes);

}  // namespace ves::tools
