// Loading and freeing a scene of SETS.IFF: its sound bank, channels,
// scripts, background and palette, and its objects.
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/core/directories.h"
#include "engine/core/display.h"
#include "engine/core/fatal_error.h"
#include "engine/core/settings.h"
#include "engine/data/lz_unpack.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/memory/memory.h"
#include "engine/sound/game_clock.h"
#include "engine/sound/sound.h"
#include "game/flow/chunk_loads.h"
#include "game/flow/game_objects.h"
#include "game/flow/texts/game_texts.h"
#include "game/flow/game_thread.h"
#include "game/flow/planet_screen.h"
#include "game/scenes/scene_chunks.h"
#include "game/scenes/scene_member.h"
#include "game/scenes/scenes.h"
#include "game/state/game_state.h"

// Three bytes a colour, red first. load_background fills it, prepare_palette changes the top three
// entries, and redraw_scene fades to it. A film scene leaves it as the last background load left
// it.
RGB_PALETTE scene_palette;
REMAP_TABLE dim_remap;
SOUND_BANK scene_sound_bank;
// Holds 15 characters and the NUL; load_scene cuts a longer name short here but still opens the
// member by the full one.
char scene_member[16] = "";
int32_t scene_number = 0;
uint8_t* intro_script = nullptr;
uint8_t* film_script = nullptr;
SCENE_OBJECT* scene_list = nullptr;
SCENE_OBJECT* cursor_object = nullptr;
SHAPE_FILE* scene_shapes = nullptr;

namespace {

constexpr int32_t PICTURE_BYTES = SCENE_PICTURE_WIDTH * SCENE_PICTURE_HEIGHT;
constexpr int32_t LABEL_WHITE = 253, LABEL_GREY = 254;
constexpr int32_t DIM_SHIFT = -5;

void set_colour(int32_t i, uint8_t r, uint8_t g, uint8_t b) {
  scene_palette[3 * i] = r;
  scene_palette[3 * i + 1] = g;
  scene_palette[3 * i + 2] = b;
}

// The background (BASE): the palette into scene_palette, the picture into
// the frame buffer.
void load_background(IFF_FILE* file) {
  const int32_t size = file->m_ChunkSize;
  if (size < 0 || size > file->iff_bytes_left())
    iff_fatal("Bad size %d of chunk BASE in file: %s\n", size, file->m_Path);
  if (size < SCENE_PALETTE_BYTES) scene_fatal("BASE shorter than its palette");
  file->iff_read(scene_palette, SCENE_PALETTE_BYTES);
  // The check above keeps this from going negative: a chunk of 768 bytes gives 0, a chunk of 1000
  // gives 232.
  const int32_t packed = size - SCENE_PALETTE_BYTES;
  auto* block = static_cast<uint8_t*>(file->iff_chunk_memory(size_t(packed)));
  file->iff_read(block, packed);
  // Anything else would be unpacked past the screen or leave it half drawn.
  ves::LZ_HEADER header;
  if (!ves::lz_read_header(block, size_t(packed), &header) || header.m_UnpackedSize != uint32_t(PICTURE_BYTES))
    scene_fatal("BASE picture is not 640x480");
  const ves::LZ_RESULT r = ves::lz_unpack(block, size_t(packed), FRAME_BUFFER, size_t(PICTURE_BYTES), 1);
  mem_free(block);
  if (r.m_Status != ves::LZ_STATUS::OK)
    iff_fatal("Bad packed chunk BASE in file: %s (%s)\n", file->m_Path, ves::lz_status_text(r.m_Status));
}

// 253-255 black while dim_remap is built from the other colours, then the
// label white and grey as stored (the fade keeps their low six bits: 63 and
// 37).
void prepare_palette() {
  // Nine bytes are three colours: 253, 254 and 255, the bytes 759 to 767 that end the palette.
  std::memset(scene_palette + 3 * LABEL_WHITE, 0, 9);
  build_tint_table(dim_remap, scene_palette, scene_palette, LABEL_WHITE, DIM_SHIFT, DIM_SHIFT, DIM_SHIFT, 256);
  // Colour 0 dims to 255, the one entry of the three that stays black once 253 and 254 take their
  // label colours. This has to follow build_tint_table, which fills the table.
  dim_remap[0] = 255;
  set_colour(LABEL_WHITE, 255, 255, 255);
  set_colour(LABEL_GREY, 101, 101, 101);
  std::memcpy(PALETTE.m_Colours6, scene_palette, sizeof scene_palette);
}

// mem_alloc gives plain memory, so the object is constructed in place to get its defaults, such as
// -1 for flags and samples. free_scene releases it with mem_free and runs no destructor, so a
// member that needs one would leak.
SCENE_OBJECT* new_object() {
  void* memory = mem_alloc(sizeof(SCENE_OBJECT));
  return new (memory) SCENE_OBJECT{};
}

// The animation state each type starts in, from its FRAM words or its
// table.
void start_animation(SCENE_OBJECT* o, const OBJECT_CHUNKS& c) {
  const int16_t* f = c.m_Frames;
  switch (o->type()) {
    case OBJECT_HOVER_PING_PONG:
    case OBJECT_PING_PONG:
      // Both types run first to last; type 0 also keeps that range as its normal one beside the
      // hover range. FRAM 0, 5, 6, 9 gives normal 0 to 5 and hover 6 to 9.
      o->m_Mode = MODE_PING_PONG;
      o->m_Clickable = o->type() == OBJECT_HOVER_PING_PONG;
      o->m_First = o->m_NormalFirst = o->m_Frame = f[0];
      o->m_Last = o->m_NormalLast = f[1];
      if (o->type() == OBJECT_HOVER_PING_PONG) {
        o->m_HoverFirst = f[2];
        o->m_HoverLast = f[3];
      }
      break;
    case OBJECT_TABLE:
      o->m_Mode = MODE_TABLE;
      o->m_TablePosition = 0;
      // Reads the first entry unchecked, so the table must already be loaded and have passed
      // frame_table_problem, which refuses one with no frame before its -1.
      o->m_Frame = ves::read_le16s(o->m_pTable);
      break;
    case OBJECT_LOOP:
      o->m_Mode = MODE_LOOP;
      o->m_First = o->m_Frame = f[0];
      o->m_Last = f[1];
      break;
    case OBJECT_HOVER_RUN:
      o->m_Mode = MODE_HELD_FIRST;
      o->m_Clickable = 1;
      o->m_First = o->m_Frame = f[0];
      o->m_Last = f[1];
      break;
    case OBJECT_HOT_SPOT:
      o->m_Clickable = 1;
      o->m_Kind = OBJECT_HOT_ONLY;
      break;
    case OBJECT_IDLE_HOVER:
      o->m_Mode = MODE_IDLE_HOVER;
      o->m_Clickable = 1;
      o->m_Direction = DIRECTION_FORWARD;
      o->m_First = o->m_Frame = f[0];
      // The two hover fields hold ends here, not a range: FRAM 0, 4, 9 gives m_First 0, m_Last and
      // m_HoverLast 4, and m_HoverFirst 9.
      o->m_Last = o->m_HoverLast = f[1];  // the idle end
      o->m_HoverFirst = f[2];             // the hover end
      break;
    // A still keeps the defaults: not clickable, frame 0, and mode 0, which is MODE_PING_PONG over
    // the range 0 to 0.
    default:
      break;
  }
}

// One FORM OBJ_, entered. Returns the next free voice.
int32_t load_object(IFF_FILE* file, int32_t index, int32_t frames, int32_t free_voice) {
  OBJECT_CHUNKS c;
  // An empty string means no problem. The values are judged only if the chunks could be read, and
  // the object is allocated only after both checks.
  const char* problem = read_object_chunks(file, &c);
  if (!*problem) problem = object_problem(c, frames, int32_t(text_table_count(label_texts)));
  if (*problem) object_fatal(index, problem);
  SCENE_OBJECT* o = new_object();
  o->m_X = c.m_X;
  o->m_Y = c.m_Y;
  o->m_Depth = c.m_Depth;
  o->m_HotWidth = c.m_HotWidth;
  o->m_HotHeight = c.m_HotHeight;
  if (c.m_HasBox) {
    o->m_BoxX = c.m_Box[0];
    o->m_BoxY = c.m_Box[1];
    o->m_BoxWidth = c.m_Box[2];
    o->m_BoxHeight = c.m_Box[3];
  }
  if (c.m_HasLabel) o->m_pLabel = label_text(c.m_Label);
  o->m_PresenceFlag = c.m_PresenceFlag;
  o->m_ClickableFlag = c.m_ClickableFlag;
  // c only records that the chunk was found, so the search starts again from the beginning of the
  // form to make CODE the current chunk for load_script_chunk.
  if (c.m_Code.m_Found) {
    file->iff_find_chunk(ID_CODE, iff_chunk_from_start());
    o->m_pScript = load_script_chunk(file);
  }
  if (c.m_HasSpeed) o->m_SpeedReload = o->m_SpeedCounter = c.m_Speed;
  o->m_TypeWord = c.m_TypeWord;
  if (c.m_HasPause) o->m_Pause = c.m_Pause;
  o->m_pShapes = scene_shapes;
  if (c.m_Table.m_Found) {
    file->iff_find_chunk(ID_TABL, iff_chunk_from_start());
    o->m_pTable = static_cast<uint8_t*>(file->iff_load_chunk());
    // The table is stepped until its -1, and each entry is drawn.
    problem = frame_table_problem(o->m_pTable, c.m_Table.m_Size, frames);
    if (*problem) object_fatal(index, problem);
  }
  start_animation(o, c);
  for (int32_t i = 0; i < c.m_SoundCount; ++i) {
    const NOISE_WORDS& s = c.m_Sounds[i];
    o->m_Noise[i] = OBJECT_NOISE{s.m_Sample, s.m_Volume, s.m_Loops, s.m_Pan, s.m_When, s.m_Frame};
    // The sounds of one object share one voice; an object without sounds uses up none.
    o->m_Channel = int16_t(free_voice);
  }
  // With 6 ambients the first sounding object gets voice 6 and the second 7; a third would take 8
  // and bring the count to 9, which ends the load. With 8 ambients the first sounding object
  // already does.
  if (c.m_SoundCount > 0 && ++free_voice == SCENE_VOICE_LIMIT)
    fatal_error("Too many Samples %d ambients, %d effects", ambient_count, SCENE_VOICE_LIMIT - ambient_count);
  // The flags come after start_animation because it sets the kind of a hot spot and the clickable
  // state, and would undo them. A clear flag takes presence or clickability away; a set one grants
  // nothing the type lacks.
  if (o->m_PresenceFlag != -1 && !test_gameflow_flag(o->m_PresenceFlag)) o->m_Kind = OBJECT_ABSENT;
  if (o->m_ClickableFlag != -1 && !test_gameflow_flag(o->m_ClickableFlag)) o->m_Clickable = 0;
  insert_scene_object(o);
  return free_voice;
}

void load_objects(IFF_FILE* file) {
  if (!file->iff_find_form(ID_OBJS, iff_form_from_start())) fatal_error("ID_OBJS not found\n");
  if (!file->iff_find_form(ID_SHAP, iff_form_from_start())) fatal_error("ID_SHAP not found\n");
  if (!file->iff_find_chunk(ID_GRAF, iff_chunk_from_start())) fatal_error("ID_GRAF not found\n");
  // Loaded before the objects, since each of them stores this pointer and has its frames checked
  // against the set's count.
  scene_shapes = ves::load_lz_shape_set(file);
  const int32_t frames = shape_set_count(scene_shapes);
  // Object voices begin after the ambient ones, so load_ambient_channels must have run first.
  int32_t free_voice = ambient_count;
  int32_t index = 0;
  // The first search starts at the beginning of the form, later ones continue. Finding a form
  // enters it, so it must be left again before the next OBJ_ beside it can be found.
  for (int cont = 0; file->iff_find_form(ID_OBJ_, cont); cont = 1) {
    free_voice = load_object(file, index++, frames, free_voice);
    file->iff_leave_form();
  }
}

}  // namespace

void free_scene_sound_bank() {
  // The scene's ambient and object sounds play from the bank: a voice left
  // playing would go on reading freed memory (a timed event frees the bank
  // between two frames, with the voices still playing).
  if (scene_sound_bank.m_pData) stop_all_voices();
  mem_free(const_cast<uint8_t*>(scene_sound_bank.m_pData));
  scene_sound_bank = SOUND_BANK{};
}

// Replaces the loaded scene. The old one is freed first, then the member is read from the outer
// form inwards: bank, channels, scripts, picture, objects. A problem on the way ends the program,
// so no caller sees a half-loaded scene.
void load_scene(const char* member, int32_t scene) {
  // The number and name are stored before anything is read because the fatal exits put them in
  // their messages.
  scene_number = scene;
  std::snprintf(scene_member, sizeof scene_member, "%s", member);
  free_scene();
  stop_ambients();
  change_dir(game_settings.cd_path.c_str());
  IFF_FILE* file = &scene_reader;
  open_scene_member(file, member);
  if (!file->iff_find_form(ID_ROOM, iff_form_from_start())) fatal_error("ID_ROOM not found\n");
  landed_location = int16_t(player_state.m_Location);
  // FATF lies in FORM ROOM itself, so the bank is read before the next search enters the scene's
  // form.
  load_scene_bank(file);
  if (!file->iff_find_form(iff_number_id(uint32_t(scene)), iff_form_from_start()))
    fatal_error("Requested scene (%04d) in %s not found\n", scene, member);
  load_ambient_channels(file);
  if (file->iff_find_chunk(ID_INTR, iff_chunk_from_start())) intro_script = load_script_chunk(file);
  if (file->iff_find_chunk(ID_FILM, iff_chunk_from_start())) {
    // A film scene stops here with an empty scene_list and no shapes; redraw_scene returns early
    // while film_script is set.
    film_script = load_script_chunk(file);
    close_scene_member(file);
    return;
  }
  if (!file->iff_find_chunk(ID_BASE, iff_chunk_from_start())) fatal_error("ID_BASE set not found\n");
  load_background(file);
  prepare_palette();
  load_objects(file);
  cursor_object = first_clickable_object();
  roll_random_objects();
  keep_background();
  file->iff_close();
  timer_ticks = 0;
  file->iff_close_archive();
}

// Leaves the scene empty, with its pointers null, so a repeated call finds nothing to free twice.
// Shapes are shared by the objects and freed once, after the list; labels belong to the label
// texts and are left alone. The sound bank is freed separately.
void free_scene() {
  for (SCENE_OBJECT* o = scene_list; o;) {
    SCENE_OBJECT* next = o->m_pNext;
    mem_free(o->m_pTable);
    mem_free(o->m_pScript);
    mem_free(o);
    o = next;
  }
  scene_list = nullptr;
  cursor_object = nullptr;
  hover_label = nullptr;
  mem_free(intro_script);
  mem_free(film_script);
  intro_script = film_script = nullptr;
  mem_free(scene_shapes);
  scene_shapes = nullptr;
}

void insert_scene_object(SCENE_OBJECT* object) {
  SCENE_OBJECT* previous = nullptr;
  SCENE_OBJECT* at = scene_list;
  // Strictly less, so an equal depth stops the walk: adding 20 to 10, 20, 30 links it between 10
  // and the old 20, which is then drawn over it.
  while (at && at->m_Depth < object->m_Depth) {
    previous = at;
    at = at->m_pNext;
  }
  object->m_pPrevious = previous;
  object->m_pNext = at;
  if (at) at->m_pPrevious = object;
  if (previous)
    previous->m_pNext = object;
  else
    scene_list = object;
}

// The list ascends by depth, so this finds the lowest depth number, not the topmost object. Hot
// spots count, as only absent objects are passed over.
SCENE_OBJECT* first_clickable_object() {
  for (SCENE_OBJECT* o = scene_list; o; o = o->m_pNext)
    if (o->m_Kind != OBJECT_ABSENT && o->m_Clickable) return o;
  return nullptr;
}
