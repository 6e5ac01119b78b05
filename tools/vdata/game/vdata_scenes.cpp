// vdata scenes [--json] NAME: a SETS.IFF member in its source form
// (tools/writers/scenes/scene_source.h), read and checked as the game loads it.
// vdata scenes NAME SCENE FILE.png [--boxes]: the scene as the game first
// shows it, every object at its first frame (gated and random ones present).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/lz_unpack.h"
#include "engine/gfx/shapes/shapes.h"
#include "game/scenes/scene_format.h"
#include "tools/common/png_image.h"
#include "tools/common/shape_set_memory.h"
#include "tools/vdata/data_names.h"
#include "tools/vdata/json_text.h"
#include "tools/vdata/game/scene_listing.h"
#include "tools/vdata/vdata_command.h"

namespace {

using namespace ves::tools;

constexpr int32_t WIDTH = SCENE_PICTURE_WIDTH, HEIGHT = SCENE_PICTURE_HEIGHT;
constexpr uint8_t HOT_RGB[3] = {255, 220, 0};  // the CORD hot boxes
constexpr uint8_t HIT_RGB[3] = {0, 220, 255};  // the CBOX hit boxes

int usage() {
  std::fprintf(stderr, "usage: vdata scenes [--json] NAME\n       vdata scenes NAME SCENE FILE.png [--boxes]\n");
  return 2;
}

// Ends the program with code 1. Callers rely on it not returning: they use a value straight after
// the test that would have refused it. The newline is added only when the message lacks one, as
// some messages here bring their own.
[[noreturn]] void refuse(const std::string& message) {
  std::fputs(message.c_str(), stderr);
  if (message.empty() || message.back() != '\n') std::fputc('\n', stderr);
  std::exit(1);
}

std::string json_words(const SCRIPT_WORDS& words) {
  std::string s = "[";
  for (size_t i = 0; i < words.size(); ++i) s += (i ? ", " : "") + std::to_string(words[i]);
  return s + "]";
}

template <class T>
std::string json_numbers(const T& values) {
  // Works on anything a range-for can walk whose elements convert to int32_t, so it needs a flag
  // rather than an index to place the separators. An empty range gives [].
  std::string s = "[";
  bool first = true;
  for (int32_t v : values) {
    s += (first ? "" : ", ") + std::to_string(v);
    first = false;
  }
  return s + "]";
}

template <class T>
std::string json_optional(const std::optional<T>& v) {
  if (!v) return "null";
  // The choice must be made at compile time: a list has no to_string and a plain number cannot be
  // walked, so only the branch that fits T may be compiled.
  if constexpr (std::is_same_v<T, int32_t>)
    return std::to_string(*v);
  else
    return json_numbers(*v);
}

std::string json_fade(const std::optional<FADE_SOURCE>& f) {
  if (!f) return "null";
  return "{\"target\": " + std::to_string(f->m_Target) + ", \"step\": " + std::to_string(f->m_Step) +
         ", \"interval\": " + std::to_string(f->m_Interval) + "}";
}

std::string json_channel(const CHANNEL_SOURCE& c) {
  std::string s = "{\"start\": " + std::to_string(c.m_Start) + ", \"commands\": [";
  for (size_t i = 0; i < c.m_Commands.size(); ++i) {
    const CHANNEL_COMMAND_SOURCE& p = c.m_Commands[i];
    // The std::string around the separator is needed because two plain character literals cannot
    // be joined with +.
    s += std::string(i ? ", " : "") + "{\"long\": " + (p.m_Long ? "true" : "false") +
         ", \"sample\": " + std::to_string(p.m_Sample) + ", \"pan\": " + std::to_string(p.m_Pan) +
         ", \"loops\": " + std::to_string(p.m_Loops) + ", \"pitch\": " + std::to_string(p.m_Pitch) +
         ", \"volume\": " + json_optional(p.m_Volume) + ", \"delay\": " + json_optional(p.m_Delay) +
         ", \"pan_fade\": " + json_fade(p.m_PanFade) + ", \"volume_fade\": " + json_fade(p.m_VolumeFade) + "}";
  }
  return s + "]}";
}

std::string json_object(const OBJECT_SOURCE& o) {
  // Absent parts are written as null, which keeps them apart from empty ones: an object without a
  // table has "table": null, one with an empty table has [].
  std::string s = "{\"x\": " + std::to_string(o.m_X) + ", \"y\": " + std::to_string(o.m_Y) +
                  ", \"depth\": " + std::to_string(o.m_Depth) + ", \"hot\": " + json_optional(o.m_Hot) +
                  ", \"box\": " + json_optional(o.m_Box) + ", \"label\": " + json_optional(o.m_Label) +
                  ", \"flags\": " + json_optional(o.m_Flags) + ", \"type\": " + std::to_string(o.m_Type) +
                  ", \"random\": " + (o.m_Random ? "true" : "false") + ", \"pause\": " + (o.m_Pause ? "true" : "false") +
                  ", \"pause_frames\": " + json_optional(o.m_PauseFrames) +
                  ", \"restore\": " + (o.m_Restore ? "true" : "false") + ", \"frames\": " + json_numbers(o.m_Frames) +
                  ", \"table\": " + (o.m_Table ? json_numbers(*o.m_Table) : "null") +
                  ", \"speed\": " + json_optional(o.m_Speed) + ", \"sounds\": [";
  for (size_t i = 0; i < o.m_Sounds.size(); ++i) {
    const SOUND_SOURCE& n = o.m_Sounds[i];
    s += std::string(i ? ", " : "") + "{\"sample\": " + std::to_string(n.m_Sample) +
         ", \"frame\": " + std::to_string(n.m_Frame) + ", \"volume\": " + std::to_string(n.m_Volume) +
         ", \"pan\": " + std::to_string(n.m_Pan) + ", \"loops\": " + std::to_string(n.m_Loops) +
         ", \"when\": " + std::to_string(n.m_When) + "}";
  }
  return s + "], \"click\": " + (o.m_Click ? json_words(*o.m_Click) : "null") + "}";
}

void print_json(const std::string& name, const SCENE_LISTING& listing) {
  const LOCATION_SOURCE& l = listing.m_Source;
  std::printf("{\"name\": %s, \"bank\": ", json_string(name).c_str());
  if (l.m_Bank)
    std::printf("{\"data\": %s, \"entries\": %d}", json_string(*l.m_Bank).c_str(),
                listing.m_Notes.m_BankEntries.value_or(0));
  else
    std::printf("null");
  std::printf(", \"scenes\": [");
  // The index i serves the scenes and m_Notes.m_ShapeCounts alike, so the two lists must stay in
  // the same order.
  for (size_t i = 0; i < l.m_Scenes.size(); ++i) {
    const SCENE_SOURCE& scene = l.m_Scenes[i];
    std::printf("%s{\"number\": %d, \"film\": %s, \"intro\": %s", i ? ", " : "", scene.m_Number,
                scene.m_Film ? json_words(*scene.m_Film).c_str() : "null",
                scene.m_Intro ? json_words(*scene.m_Intro).c_str() : "null");
    // A film scene stops after its number, film and intro; the picture, shapes, channels and
    // objects keys are left out.
    if (scene.m_Film) {
      std::printf("}");
      continue;
    }
    std::printf(", \"picture\": {\"data\": %s, \"width\": %d, \"height\": %d}, \"shapes\": {\"data\": %s, \"count\": %d}",
                json_string(scene.m_Picture).c_str(), WIDTH, HEIGHT, json_string(scene.m_Shapes).c_str(),
                listing.m_Notes.m_ShapeCounts[i].value_or(0));
    std::printf(", \"channels\": [");
    for (size_t c = 0; c < scene.m_Channels.size(); ++c)
      std::printf("%s%s", c ? ", " : "", json_channel(scene.m_Channels[c]).c_str());
    std::printf("], \"objects\": [");
    for (size_t o = 0; o < scene.m_Objects.size(); ++o)
      std::printf("%s%s", o ? ", " : "", json_object(scene.m_Objects[o]).c_str());
    std::printf("]}");
  }
  std::printf("]}\n");
}

Bytes data_or_exit(const std::string& name) {
  std::string why;
  auto bytes = load_data(name, &why);
  if (!bytes) refuse(name + ": " + why);
  return *bytes;
}

// The name is used only in messages. The header is read first because it gives the unpacked size,
// which the output buffer must have before unpacking starts.
Bytes unpack_or_exit(const std::string& name, const uint8_t* stream, size_t size) {
  ves::LZ_HEADER header;
  if (!ves::lz_read_header(stream, size, &header)) refuse(name + ": LZ stream shorter than its header");
  Bytes out(header.m_UnpackedSize);
  const ves::LZ_RESULT r = ves::lz_unpack(stream, size, out.data(), out.size(), 1);
  if (r.m_Status != ves::LZ_STATUS::OK) refuse(name + ": " + ves::lz_status_text(r.m_Status));
  return out;
}

// The object's frame after the load: its first FRAM word, its table's first
// entry (-1, no shape, for an empty table), else shape 0.
int32_t first_frame(const OBJECT_SOURCE& o) {
  // A table takes precedence over the frame list, even when the table is empty.
  if (o.m_Table) return o.m_Table->empty() ? -1 : o.m_Table->front();
  return o.m_Frames.empty() ? 0 : o.m_Frames.front();
}

// Draws a one-pixel frame into an RGB buffer of WIDTH by HEIGHT pixels. Both ends are included, so
// x = 10 and w = 5 touch columns 10 to 15, six in all.
void outline(std::vector<uint8_t>& rgb, int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* colour) {
  auto put = [&](int32_t px, int32_t py) {
    // Clipping is done pixel by pixel, so a box partly outside the picture still shows the part
    // that lies inside.
    if (px < 0 || py < 0 || px >= WIDTH || py >= HEIGHT) return;
    std::memcpy(&rgb[(size_t(py) * WIDTH + size_t(px)) * 3], colour, 3);
  };
  for (int32_t i = x; i <= x + w; ++i) put(i, y), put(i, y + h);
  for (int32_t j = y; j <= y + h; ++j) put(x, j), put(x + w, j);
}

// Draws the picture, then the shapes, then any boxes, and writes the PNG. It returns 0 or leaves
// through refuse(), so no failure comes back to the caller.
int render(const SCENE_SOURCE& scene, const std::string& member, const std::string& file, bool boxes) {
  if (scene.m_Film) {
    char text[96];
    std::snprintf(text, sizeof text, "Scene (%04d) in %s is a film scene: it has no picture", scene.m_Number,
                  member.c_str());
    refuse(text);
  }
  const Bytes base = data_or_exit(scene.m_Picture);
  IndexedImage image;
  image.width = WIDTH;
  image.height = HEIGHT;
  // The picture's data starts with the palette, and the packed pixels follow directly after it.
  image.pixels = unpack_or_exit(scene.m_Picture, base.data() + SCENE_PALETTE_BYTES, base.size() - SCENE_PALETTE_BYTES);
  // The palette as the game shows it: the label white and grey, then black.
  Palette6 palette;
  std::copy(base.begin(), base.begin() + SCENE_PALETTE_BYTES, palette.begin());
  // The nine bytes from 759 on are colours 253, 254 and 255: i = 0 to 2 sets 253 to 63, 3 to 5
  // sets 254 to 37, and 6 to 8 sets 255 to 0.
  for (int32_t i = 0; i < 9; ++i) palette[3 * 253 + size_t(i)] = uint8_t(i < 3 ? 63 : i < 6 ? 37 : 0);
  // Keeps each component within 0 to 63, the six-bit range that expand6 widens below.
  for (uint8_t& c : palette) c &= 63;

  const Bytes graf = data_or_exit(scene.m_Shapes);
  const ShapeSetMemory set(unpack_or_exit(scene.m_Shapes, graf.data(), graf.size()));
  if (!set.set()) refuse(scene.m_Shapes + ": " + set.problem());
  // The game's list order: by depth, the later of equal depths first.
  std::vector<const OBJECT_SOURCE*> order;
  for (const OBJECT_SOURCE& o : scene.m_Objects) {
    // Inserts before the first entry that is as deep or deeper. Depths 5, 3, 5 in file order end
    // up as second, third, first: the 3 leads, and the later 5 comes before the earlier one. As
    // drawing follows this order, the earlier 5 is painted over the later.
    auto at = std::find_if(order.begin(), order.end(), [&](const OBJECT_SOURCE* p) { return p->m_Depth >= o.m_Depth; });
    order.insert(at, &o);
  }
  // The bitmap is only a view of image.pixels, so the shapes are drawn straight into the image
  // that is written out. Its limits are the last column and row, not the sizes.
  GFX_BITMAP bitmap{image.pixels.data(), WIDTH - 1, HEIGHT - 1};
  const CANVAS canvas{&bitmap, 0, 0, WIDTH - 1, HEIGHT - 1};
  for (const OBJECT_SOURCE* o : order)
    if (o->m_Type != OBJECT_HOT_SPOT) draw_shape(&canvas, set.set(), first_frame(*o), o->m_X, o->m_Y);

  std::string why;
  if (!boxes) {
    if (!write_png_indexed(file, image, palette, &why)) refuse(file + ": " + why);
    return 0;
  }
  // The outline colours are plain RGB and not palette entries, so the indexed picture is widened
  // to three bytes a pixel first. A pixel of value 253 takes its components from palette bytes 759
  // to 761.
  std::vector<uint8_t> rgb(image.pixels.size() * 3);
  for (size_t i = 0; i < image.pixels.size(); ++i)
    for (size_t k = 0; k < 3; ++k) rgb[3 * i + k] = expand6(palette[3 * size_t(image.pixels[i]) + k]);
  for (const OBJECT_SOURCE* o : order) {
    // The hot box holds only a width and height and starts at the object's position, while the hit
    // box carries its own corner. Outlining comes after all the shapes, so none of them can cover
    // a box.
    if (o->m_Hot) outline(rgb, o->m_X, o->m_Y, (*o->m_Hot)[0], (*o->m_Hot)[1], HOT_RGB);
    if (o->m_Box) outline(rgb, (*o->m_Box)[0], (*o->m_Box)[1], (*o->m_Box)[2], (*o->m_Box)[3], HIT_RGB);
  }
  if (!write_png_rgb(file, WIDTH, HEIGHT, rgb, &why)) refuse(file + ": " + why);
  return 0;
}

int run(int argc, char** argv) {
  bool json = false, boxes = false;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--json"))
      json = true;
    else if (!std::strcmp(argv[i], "--boxes"))
      boxes = true;
    else
      args.emplace_back(argv[i]);
  }
  // The number of plain arguments picks the mode: one lists the member, three render a scene.
  // --json goes only with listing and --boxes only with rendering; other mixtures give the usage
  // text.
  const bool rendering = args.size() == 3;
  if ((args.size() != 1 && !rendering) || (json && rendering) || (boxes && !rendering)) return usage();
  std::string error;
  const auto name = parse_data_name(args[0], &error);
  // An offset names a chunk inside a file, and a scene member has to be read whole. The message
  // depends on which test failed, because error is only meaningful when the name did not parse.
  if (!name || name->offset) {
    std::fprintf(stderr, "vdata scenes: %s: %s\n", args[0].c_str(),
                 name ? "a scene member is a whole file or archive member" : error.c_str());
    return 2;
  }
  int32_t number = 0;
  if (rendering) {
    char* end = nullptr;
    const long n = std::strtol(args[1].c_str(), &end, 10);
    // The whole text must be a number, so "12a" is refused, and the range is what the four-digit
    // %04d of the messages can show.
    if (*end || args[1].empty() || n < 0 || n > 9999) {
      std::fprintf(stderr, "vdata scenes: %s is not a scene number\n", args[1].c_str());
      return 2;
    }
    number = int32_t(n);
  }
  // A plain file has no member name, so its file name without the directories takes that place in
  // the messages.
  const std::string member =
      name->member.empty() ? std::filesystem::path(name->file).filename().string() : name->member;
  IFF_FILE f;
  open_data(f, *name);
  const auto listing = read_scene_listing(f, args[0], member, &error);
  // The listing keeps all that the rest needs from the member, so the file is closed before the
  // result is even tested.
  f.iff_close();
  if (!listing) refuse(error);
  if (!rendering) {
    if (json)
      print_json(args[0], *listing);
    else
      std::fputs(format_scene_source(listing->m_Source, listing->m_Notes).c_str(), stdout);
    return 0;
  }
  // The first scene with the number is rendered, should it occur more than once.
  for (const SCENE_SOURCE& scene : listing->m_Source.m_Scenes)
    if (scene.m_Number == number) return render(scene, member, args[2], boxes);
  char text[96];
  std::snprintf(text, sizeof text, "Requested scene (%04d) in %s not found\n", number, member.c_str());
  // refuse() does not return, which is why run() needs no return statement here.
  refuse(text);
}

}  // namespace

VDATA_COMMAND(scenes, "scenes", "[--json] NAME | NAME SCENE FILE.png [--boxes]", run);
