/*
 * Builds one member by walking the source once from the top: scenes, then their channels and
 * objects, are checked and written straight into one shared IffWriter. The first broken rule stops
 * the walk and the half-built output is dropped, so a caller gets a whole member or an error. Two
 * pieces of state tie the steps together: a prefix that says where the walk stands, and a frame
 * count that must be read from a scene's shapes before its objects are checked. The functions at
 * the end pack pictures and shapes into the form the walk unpacks to check.
 */
#include "tools/writers/scenes/scene_writer.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "engine/data/byte_order.h"
#include "engine/data/lz_unpack.h"
#include "engine/gfx/shapes/shapes.h"
#include "game/scenes/scene_format.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/writers/packing/lz_pack.h"

namespace ves::tools {

namespace {

bool fits16(int32_t v) { return v >= -32768 && v <= 32767; }

// Unpacks an LZ stream whole; empty when it is none.
std::optional<Bytes> unpack(const Bytes& stream) {
  LZ_HEADER header;
  if (!lz_read_header(stream.data(), stream.size(), &header)) return std::nullopt;
  Bytes out(header.m_UnpackedSize);
  if (lz_unpack(stream.data(), stream.size(), out.data(), out.size(), 1).m_Status != LZ_STATUS::OK) return std::nullopt;
  return out;
}

Bytes words_bytes(const std::vector<int32_t>& words) {
  ByteWriter w;
  // Keeps the low 16 bits, so -1 is written as FF FF. A value too wide would be cut silently;
  // range checks belong to the callers.
  for (int32_t v : words) w.le16(uint32_t(v) & 0xFFFF);
  return w.take();
}

Bytes script_bytes(const SCRIPT_WORDS& words) {
  ByteWriter w;
  for (uint16_t v : words) w.le16(v);
  return w.take();
}

// A refusal, as false or as an empty result.
struct FAILED {
  // The two conversions let `return fail(...)` serve functions that return bool and functions that
  // return an optional alike.
  operator bool() const { return false; }
  template <class T>
  operator std::optional<T>() const {
    return std::nullopt;
  }
};

// One object serves one member: the output and the first error are never reset.
class MemberWriter {
 public:
  MemberWriter(const SCENE_RESOURCES& resources, int32_t label_count) : m_Resources(resources), m_Labels(label_count) {}

  std::optional<Bytes> write(const LOCATION_SOURCE& source) {
    m_Out.begin_form("ROOM");
    if (source.m_Bank) {
      const auto bank = resource(*source.m_Bank);
      if (!bank) return std::nullopt;
      m_Out.chunk("FATF", *bank);
    }
    std::set<int32_t> numbers;
    for (const SCENE_SOURCE& scene : source.m_Scenes) {
      m_Where = "scene " + std::to_string(scene.m_Number) + ": ";
      if (scene.m_Number < 0 || scene.m_Number > 9999) return fail("its number is not 0-9999");
      if (!numbers.insert(scene.m_Number).second) return fail("given twice");
      if (!write_scene(scene)) return std::nullopt;
    }
    m_Out.end_form();
    return m_Out.finish();
  }

  std::string m_Error;

 private:
  FAILED fail(const std::string& why) {
    // The first error wins. A scene whose picture and shapes are both unknown looks up both before
    // giving up, and reports the picture.
    if (m_Error.empty()) m_Error = m_Where + why;
    return {};
  }

  std::optional<Bytes> resource(const std::string& name) {
    std::string why;
    auto bytes = m_Resources ? m_Resources(name, &why) : std::nullopt;
    if (!bytes) return fail(name + ": " + (why.empty() ? "no such data" : why));
    return bytes;
  }

  bool write_scene(const SCENE_SOURCE& scene) {
    // Four digits and the terminator fit because write has already held the number to 0-9999;
    // scene 2 becomes 0002.
    char form[8];
    std::snprintf(form, sizeof form, "%04d", scene.m_Number);
    if (scene.m_Film && (!scene.m_Picture.empty() || !scene.m_Shapes.empty() || !scene.m_Channels.empty() ||
                         scene.m_Intro || !scene.m_Objects.empty()))
      return fail("a film scene holds nothing else");
    if (!scene.m_Film && (scene.m_Picture.empty() || scene.m_Shapes.empty()))
      return fail("a scene needs its picture and its shapes");
    if (scene.m_Channels.size() > size_t(AMBIENT_CHANNEL_COUNT)) return fail("more than 8 channels");
    m_Out.begin_form(form);
    if (!scene.m_Channels.empty()) {
      m_Out.begin_form("AMBI");
      for (size_t c = 0; c < scene.m_Channels.size(); ++c)
        if (!write_channel(scene.m_Channels[c], c)) return false;
      m_Out.end_form();
    }
    if (scene.m_Intro) m_Out.chunk("INTR", script_bytes(*scene.m_Intro));
    if (scene.m_Film) {
      m_Out.chunk("FILM", script_bytes(*scene.m_Film));
      m_Out.end_form();
      return true;
    }
    const auto picture = resource(scene.m_Picture);
    const auto shapes = resource(scene.m_Shapes);
    if (!picture || !shapes) return false;
    // The palette stands unpacked in front of the LZ stream. The size test comes first because
    // stepping over the palette in a shorter chunk would leave the buffer.
    const auto pixels = picture->size() >= size_t(SCENE_PALETTE_BYTES)
                            ? unpack(Bytes(picture->begin() + SCENE_PALETTE_BYTES, picture->end()))
                            : std::nullopt;
    if (!pixels || pixels->size() != size_t(SCENE_PICTURE_WIDTH * SCENE_PICTURE_HEIGHT))
      return fail(scene.m_Picture + ": not a palette and an LZ picture of 640x480");
    const auto set = unpack(*shapes);
    if (!set || !shape_set_problem(set->data(), set->size()).empty())
      return fail(scene.m_Shapes + ": not an LZ-packed shape set");
    // The frame count is the 32-bit number at offset 4 of the unpacked set. It is read after the
    // set has passed its check and before the objects, whose frame numbers are tested against it.
    m_Frames = int32_t(read_le32(set->data() + 4));
    m_Out.chunk("BASE", *picture);
    // Objects go inside SHAP, after GRAF, so both forms stay open through the loop and are closed
    // together with the scene's own.
    m_Out.begin_form("OBJS").begin_form("SHAP");
    m_Out.chunk("GRAF", *shapes);
    // Each channel takes a voice, and an object with sounds takes one more however many sounds it
    // has. With 6 channels, two such objects bring the count to 8 and a third is refused.
    int32_t voices = int32_t(scene.m_Channels.size());
    for (size_t i = 0; i < scene.m_Objects.size(); ++i) {
      const std::string where = m_Where;
      m_Where += "object " + std::to_string(i) + ": ";
      if (!write_object(scene.m_Objects[i])) return false;
      m_Where = where;
      // As the game counts: the free voice reaching 9 ends the load.
      if (!scene.m_Objects[i].m_Sounds.empty() && ++voices == SCENE_VOICE_LIMIT) {
        char text[64];
        std::snprintf(text, sizeof text, "Too many Samples %d ambients, %d effects", int(scene.m_Channels.size()),
                      SCENE_VOICE_LIMIT - int(scene.m_Channels.size()));
        return fail(text);
      }
    }
    m_Out.end_form().end_form().end_form();
    return true;
  }

  // Puts the words in the order command, sample, pan, loops, pitch, volume, delay, pan fade,
  // volume fade, leaving out what is not given. Sample 7 at pan 64, loops 0, pitch 0 gives 7 64 0
  // 0; with volume 100 it becomes CHANNEL_PLAY_VOLUME 7 64 0 0 100.
  bool command_words(const CHANNEL_COMMAND_SOURCE& c, std::vector<int32_t>& words) {
    const bool fades = c.m_PanFade || c.m_VolumeFade;
    if (c.m_Long && (c.m_Volume || fades)) return fail("play-2 has no volume and no fades");
    if (fades && !c.m_Volume) return fail("a fade needs the volume it starts from");
    // Without a volume the sample number is itself the first word, where a negative number would
    // be taken for a command code.
    if (!c.m_Long && !c.m_Volume && c.m_Sample < 0) return fail("a sample below 0 needs play-2 or a volume");
    if (c.m_Delay.has_value() != (c.m_Loops != 0)) return fail("a delay is given exactly when loops is not 0");
    if (c.m_Long)
      words = {CHANNEL_PLAY, c.m_Sample};
    else if (!c.m_Volume)
      words = {c.m_Sample};
    else
      words = {c.m_PanFade && c.m_VolumeFade ? CHANNEL_BOTH_FADES
               : c.m_PanFade                 ? CHANNEL_PAN_FADE
               : c.m_VolumeFade              ? CHANNEL_VOLUME_FADE
                                             : CHANNEL_PLAY_VOLUME,
               c.m_Sample};
    words.insert(words.end(), {c.m_Pan, c.m_Loops, c.m_Pitch});
    if (c.m_Volume) words.push_back(*c.m_Volume);
    if (c.m_Delay) words.push_back(*c.m_Delay);
    for (const auto* f : {&c.m_PanFade, &c.m_VolumeFade})
      if (*f) words.insert(words.end(), {(*f)->m_Target, (*f)->m_Step, (*f)->m_Interval});
    for (int32_t w : words) {
      if (!fits16(w)) return fail(std::to_string(w) + " does not fit a word");
      // Holds for every word, so a pitch or fade step of -1 is refused too. The -1 that closes the
      // script is added by write_channel after the last command.
      if (w == CHANNEL_END) return fail("a -1 inside a channel command ends the script there");
    }
    return true;
  }

  bool write_channel(const CHANNEL_SOURCE& channel, size_t index) {
    const std::string where = m_Where;
    m_Where += "channel " + std::to_string(index) + ": ";
    if (!fits16(channel.m_Start)) return fail("the start tick does not fit a word");
    std::vector<int32_t> script;
    for (const CHANNEL_COMMAND_SOURCE& c : channel.m_Commands) {
      std::vector<int32_t> words;
      if (!command_words(c, words)) return false;
      script.insert(script.end(), words.begin(), words.end());
    }
    script.push_back(CHANNEL_END);
    // Counted with the closing -1 but before the start tick goes in front: 149 words of commands
    // pass, and the chunk then holds 151.
    if (script.size() > size_t(CHANNEL_SCRIPT_WORDS)) return fail("script over 150 words with its -1");
    script.insert(script.begin(), channel.m_Start);
    m_Out.chunk("CHAN", words_bytes(script));
    m_Where = where;
    return true;
  }

  bool frame_ok(int32_t frame) { return frame >= 0 && frame < m_Frames; }

  bool write_object(const OBJECT_SOURCE& o) {
    // Gathers the plain numbers for one width check. Type, flags and frames are left out because
    // they have range tests of their own below.
    std::vector<int32_t> values = {o.m_X, o.m_Y, o.m_Depth};
    if (o.m_Hot) values.insert(values.end(), o.m_Hot->begin(), o.m_Hot->end());
    if (o.m_Box) values.insert(values.end(), o.m_Box->begin(), o.m_Box->end());
    if (o.m_Label) values.push_back(*o.m_Label);
    if (o.m_Speed) values.push_back(*o.m_Speed);
    if (o.m_PauseFrames) values.push_back(*o.m_PauseFrames);
    for (const SOUND_SOURCE& s : o.m_Sounds)
      values.insert(values.end(), {s.m_Sample, s.m_Frame, s.m_Volume, s.m_Pan, s.m_Loops, s.m_When});
    for (int32_t v : values)
      if (!fits16(v)) return fail(std::to_string(v) + " does not fit a word");
    if (o.m_Type < 0 || o.m_Type >= SCENE_OBJECT_TYPE_COUNT) return fail("type is not 0-7");
    if (o.m_PauseFrames && !o.m_Pause) return fail("pause frames without the pause bit");
    const int32_t needed = frame_words_of_type(o.m_Type);
    if (int32_t(o.m_Frames.size()) != needed)
      return fail("type " + std::to_string(o.m_Type) + " takes " + std::to_string(needed) + " frames");
    if (o.m_Table.has_value() != (o.m_Type == OBJECT_TABLE)) return fail("a table is given exactly for type 1");
    for (int32_t f : o.m_Frames)
      if (!frame_ok(f)) return fail("frame " + std::to_string(f) + " outside the shapes");
    // The copy has no bound of its own: it relies on the count check above and on no type reading
    // more than four frames.
    int16_t frames[4] = {};
    std::copy(o.m_Frames.begin(), o.m_Frames.end(), frames);
    if (const char* order = frame_order_problem(o.m_Type, frames); *order) return fail(order);
    if (o.m_Table && o.m_Table->empty()) return fail("a table needs a frame before its -1");
    if (o.m_Table)
      for (int32_t f : *o.m_Table)
        if (!frame_ok(f)) return fail("table frame " + std::to_string(f) + " outside the shapes");
    if (o.m_Flags)
      for (int32_t f : *o.m_Flags)
        if (f < -1 || f >= SCENE_FLAG_COUNT) return fail("flag " + std::to_string(f) + " outside -1..543");
    // A negative label count turns this test off, leaving the label just the width check above.
    if (o.m_Label && m_Labels >= 0 && (*o.m_Label < 0 || *o.m_Label >= m_Labels))
      return fail("label " + std::to_string(*o.m_Label) + " past the label texts");
    if (o.m_Sounds.size() > size_t(OBJECT_SOUND_COUNT)) return fail("more than 3 sounds");

    m_Out.begin_form("OBJ_");
    std::vector<int32_t> cord = {o.m_X, o.m_Y, o.m_Depth};
    if (o.m_Hot) cord.insert(cord.end(), o.m_Hot->begin(), o.m_Hot->end());
    m_Out.chunk("CORD", words_bytes(cord));
    if (o.m_Box) m_Out.chunk("CBOX", words_bytes({o.m_Box->begin(), o.m_Box->end()}));
    if (o.m_Label) m_Out.chunk("TEXT", words_bytes({*o.m_Label}));
    if (o.m_Flags) m_Out.chunk("_ID_", words_bytes({o.m_Flags->begin(), o.m_Flags->end()}));
    if (o.m_Click) m_Out.chunk("CODE", script_bytes(*o.m_Click));
    if (o.m_Speed) m_Out.chunk("SPED", words_bytes({*o.m_Speed}));
    // The type number and the option bits share one word: type 2 with random is 2 | OBJECT_RANDOM.
    // A pause without a frame count sets its bit and leaves TYPE one word long.
    const int32_t type_word = o.m_Type | (o.m_Random ? OBJECT_RANDOM : 0) | (o.m_Pause ? OBJECT_PAUSE : 0) |
                              (o.m_Restore ? OBJECT_RESTORE : 0);
    std::vector<int32_t> type = {type_word};
    if (o.m_PauseFrames) type.push_back(*o.m_PauseFrames);
    m_Out.chunk("TYPE", words_bytes(type));
    if (!o.m_Frames.empty()) m_Out.chunk("FRAM", words_bytes(o.m_Frames));
    if (o.m_Table) {
      std::vector<int32_t> table = *o.m_Table;
      // The end mark goes on after the frame checks, which would refuse a -1 given in the table
      // itself.
      table.push_back(-1);
      m_Out.chunk("TABL", words_bytes(table));
    }
    for (const SOUND_SOURCE& s : o.m_Sounds)
      m_Out.chunk("NOIS", words_bytes({s.m_Sample, s.m_Frame, s.m_Volume, s.m_Pan, s.m_Loops, s.m_When}));
    m_Out.end_form();
    return true;
  }

  const SCENE_RESOURCES& m_Resources;
  int32_t m_Labels;
  IffWriter m_Out;
  std::string m_Where;
  // Frames in the current scene's shape set, replaced by each scene that is not a film.
  int32_t m_Frames = 0;
};

}  // namespace

std::optional<Bytes> write_scene_member(const LOCATION_SOURCE& source, const SCENE_RESOURCES& resources,
                                        std::string* error, int32_t label_count) {
  MemberWriter writer(resources, label_count);
  auto bytes = writer.write(source);
  // Set on failure alone; on success the caller's string keeps what it held.
  if (!bytes && error) *error = writer.m_Error;
  return bytes;
}

// The palette is copied as it is and the pixels alone are packed. The pixel count is not tested
// here; write_scene finds a wrong size when it unpacks the chunk.
Bytes scene_picture_chunk(const std::vector<uint8_t>& pixels, const std::array<uint8_t, 768>& palette) {
  Bytes out(palette.begin(), palette.end());
  const Bytes packed = lz_pack(pixels);
  out.insert(out.end(), packed.begin(), packed.end());
  return out;
}

Bytes scene_shapes_chunk(const Bytes& shape_set) { return lz_pack(shape_set); }

}  // namespace ves::tools
