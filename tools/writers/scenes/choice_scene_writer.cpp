/*
 * Nests a FORM for each scene inside one outer FORM, with an answer FORM for each of the two
 * choices. Begin and end calls must stay paired, since they define the nesting.
 */
#include "tools/writers/scenes/choice_scene_writer.h"

#include <cstdio>

#include "tools/writers/containers/iff_writer.h"
#include "tools/writers/scenes/script_text.h"

namespace ves::tools {

namespace {

void answer_form(IffWriter& w, const char* type, const CHOICE_ANSWER& answer) {
  w.begin_form(type);
  w.begin_chunk("TEXT").le16(answer.m_Text);
  w.end_chunk();
  w.chunk("CODE", script_chunk(answer.m_Code));
  w.end_form();
}

}  // namespace

Bytes choice_scene_member(const std::vector<CHOICE_SCENE>& scenes) {
  IffWriter w;
  w.begin_form("TORF");
  for (const CHOICE_SCENE& scene : scenes) {
    char id[16];
    std::snprintf(id, sizeof id, "%04u", scene.m_Id);
    // The form name is exactly four characters, so id 7 becomes "0007"; a larger id than 9999
    // would lose its last digits.
    w.begin_form(std::string_view(id, 4));
    w.chunk("INIT", script_chunk(scene.m_Init));
    w.chunk("SPCH", scene.m_Speech);
    answer_form(w, "TRUE", scene.m_True);
    answer_form(w, "FALS", scene.m_False);
    w.end_form();
  }
  w.end_form();
  return w.finish();
}

}  // namespace ves::tools
