/*
 * Gives the scene loader its access to SETS.IFF and its fatal exits. A caller opens a member,
 * searches it and loads script chunks from the current position, then closes member and archive
 * together. scene_absence makes the same searches on a file object of its own, so a caller can
 * learn beforehand that a scene is missing. The exits take the scene's name and number from the
 * globals that load_scene sets.
 */
#include "game/scenes/scene_member.h"

#include <cstdio>

#include "engine/core/fatal_error.h"
#include "engine/data/bigfile.h"
#include "game/scenes/location_sets.h"
#include "game/scenes/scene_format.h"
#include "game/scenes/scenes.h"
#include "game/script/script.h"

namespace {

constexpr const char* SETS_FILE = "SETS.IFF";

}  // namespace

void open_scene_member(IFF_FILE* file, const char* member) {
  if (!file->iff_open_archive(SETS_FILE)) {
    if (file->m_ArchiveStatus == BIGF_CANNOT_OPEN) iff_fatal("Open failed on file: %s\n", SETS_FILE);
    iff_fatal("Bad archive (status %d): %s\n", file->m_ArchiveStatus, SETS_FILE);
  }
  file->iff_open(member, "rb", 1);
}

void close_scene_member(IFF_FILE* file) {
  file->iff_close();
  file->iff_close_archive();
}

std::string scene_absence(int32_t location, int32_t scene) {
  IFF_FILE file;
  if (!file.iff_open_archive(SETS_FILE)) return {};
  const char* member = location_set_member(location);
  std::string why;
  // The 0 lets a missing member come back as false; open_scene_member passes 1 and leaves that
  // case to the file object's exit.
  if (!file.iff_open(member, "rb", 0)) {
    why = std::string(member) + " not found in " + SETS_FILE;
  } else {
    char text[64];
    if (!file.iff_find_form(ID_ROOM, iff_form_from_start()))
      std::snprintf(text, sizeof text, "ID_ROOM not found in %s", member);
    else if (!file.iff_find_form(iff_number_id(uint32_t(scene)), iff_form_from_start()))
      std::snprintf(text, sizeof text, "scene (%04d) not found in %s", scene, member);
    else
      text[0] = 0;
    why = text;
    file.iff_close();
  }
  file.iff_close_archive();
  return why;
}

uint8_t* load_script_chunk(IFF_FILE* file) {
  const int32_t n = file->m_ChunkSize;
  if (n < 0 || n > file->iff_bytes_left())
    iff_fatal("Bad size %d of chunk %s in file: %s\n", n, iff_id_text(file->m_ChunkId).text, file->m_Path);
  auto* script = static_cast<uint8_t*>(file->iff_chunk_memory(size_t(n) + 2));
  file->iff_read(script, n);
  // Scripts are read as words, so the token goes at an even offset: a chunk of 6 bytes gets it at
  // 6, and one of 7 also at 6, over its odd last byte.
  ves::write_le16(script + (n & ~1), SCRIPT_END_TOKEN);
  return script;
}

namespace {

[[noreturn]] void refuse(const char* part, int32_t index, const char* problem) {
  char text[256];
  format_scene_problem(text, sizeof text, scene_member, scene_number, part, index, problem);
  fatal_error("%s", text);
}

}  // namespace

void scene_fatal(const char* problem) { refuse(nullptr, 0, problem); }

void object_fatal(int32_t object, const char* problem) { refuse("object", object, problem); }

void channel_fatal(int32_t channel, const char* problem) { refuse("channel", channel, problem); }
