/*
 * Reads the scenes of a room from an open IFF file into source records, with notes on sizes and
 * counts beside them. The reader first counts the sound bank's entries, then gathers the offsets
 * of the scene forms, then enters them one by one for channels, scripts, picture and objects. All
 * steps share one file object with a current chunk and form level, so a form that was entered must
 * be left before the search goes on outside it. The first problem stops the reading and its text
 * goes to the caller.
 */
#include "tools/vdata/game/scene_listing.h"

#include <vector>

#include "engine/data/lz_unpack.h"
#include "engine/memory/memory.h"
#include "engine/sound/sound_bank.h"
#include "game/flow/chunk_loads.h"
#include "game/scenes/scene_chunks.h"
#include "game/scenes/scene_format.h"

namespace ves::tools {

namespace {

// The scene number of a FORM type of four digits; -1 for any other type.
int32_t scene_number_of(IFF_ID type) {
  // The highest byte is the first digit: 0x30303132, the type 0012, gives 0, 0, 1 and then 12.
  int32_t n = 0;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const int c = int((type >> shift) & 0xFF);
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

SCRIPT_WORDS chunk_script(IFF_FILE& f) {
  // Two bytes make a word, so an odd last byte is dropped, and a negative size gives an empty
  // script. Reading starts where f stands, so the chunk must just have been found.
  SCRIPT_WORDS words(size_t(std::max(f.m_ChunkSize, 0) / 2));
  for (uint16_t& w : words) w = f.iff_read_word();
  return words;
}

// Volume, delay and the two fades are copied only under their own condition and otherwise keep the
// source's defaults; with m_Loops 0, for instance, a delay in the command is not carried over.
CHANNEL_COMMAND_SOURCE command_source(const CHANNEL_COMMAND& c) {
  CHANNEL_COMMAND_SOURCE s;
  s.m_Long = c.m_Command == CHANNEL_PLAY;
  s.m_Sample = c.m_Sample;
  s.m_Pan = c.m_Pan;
  s.m_Loops = c.m_Loops;
  s.m_Pitch = c.m_Pitch;
  if (c.m_Command <= CHANNEL_PLAY_VOLUME) s.m_Volume = c.m_Volume;
  if (c.m_Loops != 0) s.m_Delay = c.m_Delay;
  if (c.m_PanFade) s.m_PanFade = FADE_SOURCE{c.m_Pan2.m_Target, c.m_Pan2.m_Step, c.m_Pan2.m_Interval};
  if (c.m_VolumeFade) s.m_VolumeFade = FADE_SOURCE{c.m_Volume2.m_Target, c.m_Volume2.m_Step, c.m_Volume2.m_Interval};
  return s;
}

// Reads one listing. The file is held by reference and must outlive the reader; m_Scene is the
// number of the scene being read, which refuse puts into its messages.
class ListingReader {
 public:
  ListingReader(IFF_FILE& f, const std::string& name, const std::string& member) : m_File(f), m_Name(name), m_Member(member) {}

  bool read(SCENE_LISTING& out) {
    IFF_FILE& f = m_File;
    if (!f.iff_find_form(ID_ROOM, iff_form_from_start())) return fail("ID_ROOM not found\n");
    if (f.iff_find_chunk(ID_FATF, iff_chunk_from_start())) {
      out.m_Source.m_Bank = chunk_name();
      // The bank only points into the loaded chunk, so its entries must be counted before the
      // memory is freed.
      SOUND_BANK bank{static_cast<const uint8_t*>(f.iff_load_chunk()), uint32_t(std::max(f.m_ChunkSize, 0))};
      out.m_Notes.m_BankEntries = sound_entry_count(bank);
      mem_free(const_cast<uint8_t*>(bank.m_pData));
    }
    // The scenes in file order: every FORM of the room typed by a number.
    std::vector<int64_t> forms;
    // Starts 12 bytes in, past the form's ID, size and type. The offsets are gathered before any
    // scene is read, because reading one moves the current chunk that chunk_after steps from.
    for (int64_t p = f.m_pForms->start + 12; p >= 0 && p < f.level_end();) {
      f.read_header(p);
      if (f.m_ChunkId == ID_FORM && scene_number_of(f.m_ChunkType) >= 0) forms.push_back(p);
      p = f.chunk_after();
    }
    for (int64_t at : forms) {
      // The header is read again to make this form the current one before it is entered.
      f.read_header(at);
      m_Scene = scene_number_of(f.m_ChunkType);
      f.iff_enter_form();
      SCENE_SOURCE scene;
      scene.m_Number = m_Scene;
      std::optional<std::array<int32_t, 2>> size;
      std::optional<int32_t> shapes;
      if (!read_scene(scene, size, shapes)) return false;
      f.iff_leave_form();
      out.m_Source.m_Scenes.push_back(scene);
      // Both notes are added for every scene, even when empty, so one index fits the scenes, sizes
      // and shape counts alike.
      out.m_Notes.m_PictureSizes.push_back(size);
      out.m_Notes.m_ShapeCounts.push_back(shapes);
    }
    return true;
  }

  std::string m_Error;

 private:
  bool fail(const std::string& message) {
    m_Error = message;
    return false;
  }
  bool refuse(const char* part, int32_t index, const char* problem) {
    char text[256];
    format_scene_problem(text, sizeof text, m_Member.c_str(), m_Scene, part, index, problem);
    return fail(text);
  }
  // Gives the FILE@OFFSET form that load_data takes, such as room.iff@128, so a listing can refer
  // to a chunk instead of holding its data.
  std::string chunk_name() const { return m_Name + "@" + std::to_string(m_File.m_ChunkStart); }

  bool read_channels(SCENE_SOURCE& scene) {
    IFF_FILE& f = m_File;
    // A scene without this form is valid and simply has no channels.
    if (!f.iff_find_form(ID_AMBI, iff_form_from_start())) return true;
    // With cont 0 the search starts afresh, with 1 it goes on from the last find.
    for (int cont = 0; f.iff_find_chunk(ID_CHAN, cont); cont = 1) {
      const int32_t index = int32_t(scene.m_Channels.size());
      if (index == AMBIENT_CHANNEL_COUNT) return refuse(nullptr, 0, "more than 8 CHAN chunks");
      CHANNEL_CHUNK chunk;
      const char* problem = read_channel_chunk(&f, &chunk);
      if (*problem) return refuse("channel", index, problem);
      CHANNEL_SOURCE channel;
      channel.m_Start = chunk.m_Start;
      CHANNEL_COMMAND c;
      // The script's last word is left out of the decoding. With a length of 9 and commands of 5
      // and 3 words, at goes 0, 5, 8 and stops. Each command must have at least one word for the
      // loop to move on.
      for (int32_t at = 0; at < chunk.m_Length - 1; at += c.m_Words) {
        decode_channel_command(chunk.m_Script, chunk.m_Length - 1, at, &c);
        channel.m_Commands.push_back(command_source(c));
      }
      scene.m_Channels.push_back(channel);
    }
    f.iff_leave_form();
    return true;
  }

  bool read_picture(SCENE_SOURCE& scene, std::optional<std::array<int32_t, 2>>& size) {
    IFF_FILE& f = m_File;
    if (!f.iff_find_chunk(ID_BASE, iff_chunk_from_start())) return fail("ID_BASE set not found\n");
    scene.m_Picture = chunk_name();
    uint8_t head[LZ_LONG_HEADER_SIZE] = {};
    LZ_HEADER header;
    if (f.m_ChunkSize < SCENE_PALETTE_BYTES) return refuse(nullptr, 0, "BASE shorter than its palette");
    // The palette comes first and the packed picture follows it. Only the picture's header is
    // read, and never beyond the chunk's end; nothing is unpacked to check the size.
    f.m_Logical += SCENE_PALETTE_BYTES;
    const int32_t got = f.iff_read(head, std::min<int32_t>(f.m_ChunkSize - SCENE_PALETTE_BYTES, sizeof head));
    if (!lz_read_header(head, size_t(got), &header) ||
        header.m_UnpackedSize != uint32_t(SCENE_PICTURE_WIDTH * SCENE_PICTURE_HEIGHT))
      return refuse(nullptr, 0, "BASE picture is not 640x480");
    size = std::array<int32_t, 2>{SCENE_PICTURE_WIDTH, SCENE_PICTURE_HEIGHT};
    return true;
  }

  bool read_object(OBJECT_SOURCE& o, int32_t index, int32_t frames) {
    IFF_FILE& f = m_File;
    OBJECT_CHUNKS c;
    const char* problem = read_object_chunks(&f, &c);
    // An empty string means no problem. The object is checked only once its chunks were read well,
    // so the first reason is the one reported.
    if (!*problem) problem = object_problem(c, frames, -1);
    if (*problem) return refuse("object", index, problem);
    o.m_X = c.m_X;
    o.m_Y = c.m_Y;
    o.m_Depth = c.m_Depth;
    // Optional parts are set only when their chunk was there, so a missing value can be told from
    // a stored zero.
    if (c.m_HasHot) o.m_Hot = std::array<int32_t, 2>{c.m_HotWidth, c.m_HotHeight};
    if (c.m_HasBox) o.m_Box = std::array<int32_t, 4>{c.m_Box[0], c.m_Box[1], c.m_Box[2], c.m_Box[3]};
    if (c.m_HasLabel) o.m_Label = c.m_Label;
    if (c.m_HasFlags) o.m_Flags = std::array<int32_t, 2>{c.m_PresenceFlag, c.m_ClickableFlag};
    if (c.m_HasSpeed) o.m_Speed = c.m_Speed;
    o.m_Type = c.type();
    o.m_Random = c.m_TypeWord & OBJECT_RANDOM;
    o.m_Pause = c.m_TypeWord & OBJECT_PAUSE;
    o.m_Restore = c.m_TypeWord & OBJECT_RESTORE;
    if (c.m_HasPause) o.m_PauseFrames = c.m_Pause;
    o.m_Frames.assign(c.m_Frames, c.m_Frames + c.m_FrameWords);
    if (c.m_Table.m_Found) {
      // The chunk is searched for again to make it current, as loading works on the current chunk.
      f.iff_find_chunk(ID_TABL, iff_chunk_from_start());
      auto* table = static_cast<uint8_t*>(f.iff_load_chunk());
      // The loop below has no bound but the -1 at the end, so the table must pass this check
      // first. Words 3, 4, -1 give two entries; the -1 is not kept.
      problem = frame_table_problem(table, c.m_Table.m_Size, frames);
      o.m_Table.emplace();
      for (int32_t at = 0; !*problem && read_le16s(table + at) != -1; at += 2) o.m_Table->push_back(read_le16s(table + at));
      mem_free(table);
      if (*problem) return refuse("object", index, problem);
    }
    for (int32_t i = 0; i < c.m_SoundCount; ++i) {
      const NOISE_WORDS& n = c.m_Sounds[i];
      o.m_Sounds.push_back({n.m_Sample, n.m_Frame, n.m_Volume, n.m_Pan, n.m_Loops, n.m_When});
    }
    if (c.m_Code.m_Found) {
      f.iff_find_chunk(ID_CODE, iff_chunk_from_start());
      o.m_Click = chunk_script(f);
    }
    return true;
  }

  bool read_objects(SCENE_SOURCE& scene, std::optional<int32_t>& shapes) {
    IFF_FILE& f = m_File;
    if (!f.iff_find_form(ID_OBJS, iff_form_from_start())) return fail("ID_OBJS not found\n");
    if (!f.iff_find_form(ID_SHAP, iff_form_from_start())) return fail("ID_SHAP not found\n");
    if (!f.iff_find_chunk(ID_GRAF, iff_chunk_from_start())) return fail("ID_GRAF not found\n");
    scene.m_Shapes = chunk_name();
    SHAPE_FILE* set = load_lz_shape_set(&f);
    // The count is taken while the set is still loaded, and each object's frames are checked
    // against it.
    const int32_t frames = shape_set_count(set);
    mem_free(set);
    shapes = frames;
    int32_t voices = int32_t(scene.m_Channels.size());
    for (int cont = 0; f.iff_find_form(ID_OBJ_, cont); cont = 1) {
      OBJECT_SOURCE o;
      if (!read_object(o, int32_t(scene.m_Objects.size()), frames)) return false;
      // An object with sounds takes one voice however many it has, and a silent one takes none.
      // With 3 channels the first object with sounds makes 4. Reaching the limit is already
      // refused, so one less is the most a scene can have.
      if (!o.m_Sounds.empty() && ++voices == SCENE_VOICE_LIMIT) {
        const int32_t ambients = int32_t(scene.m_Channels.size());
        return fail("Too many Samples " + std::to_string(ambients) + " ambients, " +
                    std::to_string(SCENE_VOICE_LIMIT - ambients) + " effects");
      }
      scene.m_Objects.push_back(o);
      f.iff_leave_form();
    }
    // Two forms were entered above, so two are left: first the shapes, then the objects.
    f.iff_leave_form();
    f.iff_leave_form();
    return true;
  }

  bool read_scene(SCENE_SOURCE& scene, std::optional<std::array<int32_t, 2>>& size, std::optional<int32_t>& shapes) {
    IFF_FILE& f = m_File;
    // The channels come first because read_objects starts its voice count from them.
    if (!read_channels(scene)) return false;
    if (f.iff_find_chunk(ID_INTR, iff_chunk_from_start())) scene.m_Intro = chunk_script(f);
    if (f.iff_find_chunk(ID_FILM, iff_chunk_from_start())) {
      scene.m_Film = chunk_script(f);
      // A film scene ends here without picture or objects, so size and shapes stay empty.
      return true;
    }
    return read_picture(scene, size) && read_objects(scene, shapes);
  }

  IFF_FILE& m_File;
  std::string m_Name;
  std::string m_Member;
  int32_t m_Scene = 0;
};

}  // namespace

std::optional<SCENE_LISTING> read_scene_listing(IFF_FILE& f, const std::string& name, const std::string& member,
                                                std::string* error) {
  ListingReader reader(f, name, member);
  SCENE_LISTING listing;
  // On failure the scenes read so far are dropped with the listing; the caller gets only the
  // reason.
  if (reader.read(listing)) return listing;
  if (error) *error = reader.m_Error;
  return std::nullopt;
}

}  // namespace ves::tools
