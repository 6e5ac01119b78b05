// The comms panel: its lines (planet and base traffic, the crew, the
// target), the list, answer and talker displays of slide 0, the C key and
// the answer tables.
#include "space/cockpit/comms.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/core/random.h"
#include "engine/gfx/text/text.h"
#include "game/flow/texts/game_texts.h"
#include "space/cockpit/cockpit.h"
#include "space/cockpit/cockpit_draw.h"
#include "space/geo/geography.h"
#include "space/world/space_world.h"

namespace {

// Works out who can be called from the cockpit, draws the panel's three displays and supplies the
// answer rows. The C key puts the state back to COMMS_LISTING, and each drawing of that list
// rebuilds the lines from the current world. In COMMS_CHOSEN the answers follow m_ReplySpeaker and
// m_ReplyKind, with the variant rolled by the last rebuild. A ship that speaks takes the slide
// over through show_comms_talker, unless the pilot is using it.
constexpr int32_t FONT_SMALL = 1;
constexpr int32_t TEXT_WINGMAN = 56, TEXT_HOLD = 57, TEXT_ESCORT = 58, TEXT_PLANET = 60, TEXT_TARGET = 74;
constexpr int32_t TEXT_OUT_OF_RANGE = 168, TEXT_BASE = 590, TEXT_LIST = 593, TEXT_NO_ONE = 594;
constexpr int32_t TEXT_DOCK = 618, TEXT_LAND = 619;
constexpr float PLANET_REACH = 16.0f, BASE_REACH = 250.0f;
constexpr int16_t FIRST_TRAFFIC_TYPE = 11, LAST_TRAFFIC_TYPE = 14;
constexpr int16_t FIRST_SHIP_TYPE = 19;
constexpr int32_t PANEL_CENTRE_X = 54, LINE_X = 10, LINE_STEP = 10;
constexpr int32_t LIST_TITLE_Y = 30, FIRST_LINE_Y = 50, NO_ONE_Y = 50;
constexpr int32_t PICTURE_X = 13, PICTURE_Y = 24, SPEAKER_Y = 114, FIRST_ANSWER_Y = 134;
constexpr int32_t TALK_STEP = 440, REOPEN_STEP = 8;
constexpr int32_t SIGNAL_FRAMES = 50;

// The answer tables back to back: kind 1, 2, 3, then the four sets of
// kind 5 (one chosen by m_ReplyVariant); a key counts from 1 in its kind's
// table.
constexpr COMMS_REPLY REPLIES[] = {
    {597, 0, 2},   {598, -1, 10}, {599, -1, 7},                                    // wingman
    {597, 0, 2},   {600, -1, 3},  {601, -1, 4},                                    // towed hold
    {597, 0, 2},   {600, -1, 3},                                                   // escort
    {602, 1, -1},  {603, 1, -1},  {604, 1, -1},  {605, 1, -1},  {606, 1, -1},  {607, 1, -1},
    {608, 1, -1},  {609, 1, -1},  {610, 1, -1},  {611, 1, -1},  {612, 1, -1},  {613, 1, -1},
    {614, 1, -1},  {615, 1, -1},  {616, 1, -1},  {617, 1, -1},                     // role 5
};
// Where each kind's table starts and how many answers it shows.
struct REPLY_TABLE {
  int16_t m_Kind;
  // m_First is an index into REPLIES. For role 5, m_Count is the size of one set, not of all 16
  // rows.
  int32_t m_First, m_Count;
};
// The starts must follow the rows of REPLIES: 3 + 3 + 2 puts role 5 at 8. A row added to an
// earlier table shifts each m_First after it.
constexpr REPLY_TABLE REPLY_TABLES[] = {
    {COMMS_WINGMAN, 0, 3}, {COMMS_HOLD, 3, 3}, {COMMS_ESCORT, 6, 2}, {COMMS_ROLE_5, 8, 4}};
// Also sizes the text buffer in draw_answers, so it may not fall below the largest m_Count, which
// is 4 here.
constexpr int32_t ROLE_5_SETS = 4;

const REPLY_TABLE* reply_table(int32_t kind) {
  for (const REPLY_TABLE& t : REPLY_TABLES)
    if (t.m_Kind == kind) return &t;
  return nullptr;
}

bool valid_object(int32_t slot) { return slot >= 0 && slot < SPACE_OBJECT_COUNT; }

// The next free line gets the kind, the speaker and the text, cut to the
// record's 39 characters; lines past the eighth are dropped.
struct LINE_BUILDER {
  SPACE_WORLD* world;
  // Both the index of the next line and the count so far, so b.n + 1 in a caller is the number the
  // new line will show.
  int32_t n = 0;

  template <typename... ARGS>
  void add(int16_t kind, int32_t speaker, const char* format, ARGS... args) {
    if (n >= COMMS_LINE_COUNT) return;
    COMMS_LINE& line = world->m_CommsLines[n++];
    line.m_Kind = kind;
    // The planet is no object slot, so its line leaves m_Speaker as it was; readers must go by the
    // kind.
    if (kind != COMMS_PLANET) line.m_Speaker = int16_t(speaker);
    char text[sizeof line.m_Text];
    std::snprintf(text, sizeof text, format, args...);
    std::memcpy(line.m_Text, text, sizeof text);
  }
};

// Keeps a targeted wingman, hold or escort from getting a second line as the target.
bool in_crew(const SPACE_WORLD* world, int32_t slot) {
  if (slot == world->m_WingmanObject || slot == world->m_HoldObject) return true;
  for (int32_t e : world->m_Escorts)
    if (e == slot) return true;
  return false;
}

const char* speaker_name(const SPACE_OBJECT& o) { return o.m_fIdentified ? o.m_Id : "????"; }

void draw_small(SPACE_WORLD* world, int32_t x, int32_t y, const char* text, int32_t align) {
  draw_cockpit_text(world, FONT_SMALL, x, y, text, align);
}

// Answer k (from 0) as "k + 1. TEXT" down from the first answer's row.
void draw_answer_line(SPACE_WORLD* world, int32_t k, int32_t text) {
  char line[160];
  std::snprintf(line, sizeof line, "%d. %s", k + 1, game_text(text));
  draw_small(world, LINE_X, FIRST_ANSWER_Y + LINE_STEP * k, line, ALIGN_LEFT);
}

void draw_list(SPACE_WORLD* world) {
  if (build_comms_lines(world) == 0) {
    draw_small(world, PANEL_CENTRE_X, NO_ONE_Y, game_text(TEXT_NO_ONE), ALIGN_CENTRE);
    return;
  }
  draw_small(world, PANEL_CENTRE_X, LIST_TITLE_Y, game_text(TEXT_LIST), ALIGN_CENTRE);
  int32_t y = FIRST_LINE_Y;
  for (const COMMS_LINE& line : world->m_CommsLines) {
    if (line.m_Kind == -1) continue;
    draw_small(world, LINE_X, y, line.m_Text, ALIGN_LEFT);
    y += LINE_STEP;
  }
}


void draw_answers(SPACE_WORLD* world) {
  const int32_t speaker = world->m_ReplySpeaker;
  int32_t kind = world->m_ReplyKind;
  // The planet's speaker number stands for no slot, so it must bypass the object checks and the
  // name lookup below.
  if (speaker != COMMS_PLANET_SPEAKER) {
    // A ship without a role or a pilot has nothing to say: the slide closes.
    if (!valid_object(speaker) || world->m_Objects[speaker].m_Role == 0 ||
        world->m_Objects[speaker].m_Pilot == NO_PILOT) {
      world->m_Slides[SLIDE_COMMS].m_Step = SLIDE_CLOSING;
      return;
    }
    // A target answers by its role: role 5 gets the role 5 table, while role 4 has no table and
    // shows the name alone.
    if (kind == COMMS_TARGET) kind = world->m_Objects[speaker].m_Role;
  }
  const char* name =
      speaker == COMMS_PLANET_SPEAKER ? game_text(TEXT_PLANET) : speaker_name(world->m_Objects[speaker]);
  draw_small(world, PANEL_CENTRE_X, SPEAKER_Y, name, ALIGN_CENTRE);
  int16_t texts[ROLE_5_SETS];
  int32_t count = 0;
  if (const REPLY_TABLE* t = reply_table(kind)) {
    // The variant picks one of four sets: with m_ReplyVariant 2 the first row is 8 + 2 * 4 = 16,
    // so texts 610 to 613 are shown. The other kinds start at m_First.
    const int32_t first = t->m_First + (kind == COMMS_ROLE_5 ? (world->m_ReplyVariant & 3) * t->m_Count : 0);
    for (count = 0; count < t->m_Count; ++count) texts[count] = REPLIES[first + count].m_Text;
  } else if (kind == COMMS_BASE || kind == COMMS_PLANET) {
    // Dock and land are single answers kept outside REPLIES; comms_answer_count returns 1 for the
    // same two kinds and must stay in step.
    texts[count++] = kind == COMMS_BASE ? TEXT_DOCK : TEXT_LAND;
  }
  for (int32_t k = 0; k < count; ++k) draw_answer_line(world, k, texts[k]);
}

void draw_talker(SPACE_WORLD* world) {
  const int32_t talker = world->m_TalkingObject;
  if (!valid_object(talker) || world->m_Objects[talker].m_Role < 1 || world->m_Objects[talker].m_Pilot == NO_PILOT) {
    world->m_Slides[SLIDE_COMMS].m_Step = SLIDE_CLOSING;
    return;
  }
  draw_small(world, PANEL_CENTRE_X, SPEAKER_Y, world->m_Objects[talker].m_Id, ALIGN_CENTRE);
}

}  // namespace

int32_t build_comms_lines(SPACE_WORLD* world) {
  // Kind -1 marks a line as unused; without this, lines of an earlier, longer list would still be
  // drawn.
  for (COMMS_LINE& line : world->m_CommsLines) line.m_Kind = -1;
  // Rolled here and not in draw_answers, so the set stays the same from one drawing of the answers
  // to the next.
  world->m_ReplyVariant = int16_t(rand15() & 3);
  LINE_BUILDER b{world};
  const bool arriving = world->m_ArrivalMode != 0;
  // The planet's line is numbered 1 whatever comes before it.
  if (world->m_NearestPlanet != -1 && !arriving && world->m_PlanetDistance < PLANET_REACH)
    b.add(COMMS_PLANET, 0, "%d. %s", 1, game_text(TEXT_PLANET));
  const int32_t base = world->m_NearestBase;
  if (base >= 0 && base < BASE_COUNT && !arriving && world->m_BaseDistance < BASE_REACH &&
      base_table[base].m_Type >= FIRST_TRAFFIC_TYPE && base_table[base].m_Type <= LAST_TRAFFIC_TYPE)
    b.add(COMMS_BASE, base, "%d. %s", b.n + 1, game_text(TEXT_BASE));
  if (valid_object(world->m_WingmanObject))
    b.add(COMMS_WINGMAN, world->m_WingmanObject, "%d. %s", b.n + 1, game_text(TEXT_WINGMAN));
  if (valid_object(world->m_HoldObject)) {
    // A hold with m_Loc 0 stays on the list with an out-of-range note, whereas an escort in that
    // state is left out.
    if (world->m_Objects[world->m_HoldObject].m_Loc)
      b.add(COMMS_HOLD, world->m_HoldObject, "%d. %s", b.n + 1, game_text(TEXT_HOLD));
    else
      b.add(COMMS_HOLD, world->m_HoldObject, "%d. %s (%s)", b.n + 1, game_text(TEXT_HOLD),
            game_text(TEXT_OUT_OF_RANGE));
  }
  for (int32_t e : world->m_Escorts)
    if (valid_object(e) && world->m_Objects[e].m_Type > 0 && world->m_Objects[e].m_Loc)
      b.add(COMMS_ESCORT, e, "%d. %s - %s", b.n + 1, game_text(TEXT_ESCORT), world->m_Objects[e].m_Id);
  const int32_t target = world->m_PlayerObject >= 0 ? world->m_Objects[world->m_PlayerObject].m_Target : -1;
  if (valid_object(target) && !in_crew(world, target) && world->m_Objects[target].m_Type >= FIRST_SHIP_TYPE) {
    const SPACE_OBJECT& t = world->m_Objects[target];
    if (t.m_fIdentified) b.add(COMMS_TARGET, target, "%d. %s: %s", b.n + 1, game_text(TEXT_TARGET), t.m_Id);
    else b.add(COMMS_TARGET, target, "%d. %s: ????", b.n + 1, game_text(TEXT_TARGET));
  }
  return b.n;
}

void open_comms_panel(SPACE_WORLD* world) {
  COCKPIT_SLIDE& slide = world->m_Slides[SLIDE_COMMS];
  // Three cases: a closed slide opens from step 0 with the switch sound, a talking one is turned
  // into the list, and an open one in another state starts to close without a rebuild.
  if (!slide.m_Active) {
    slide.m_Active = 1;
    slide.m_Step = 0;
    play_cockpit_sound(SOUND_SWITCH);
  } else if (world->m_CommsState != COMMS_TALKING) {
    slide.m_Step = SLIDE_CLOSING;
    return;
  } else {
    slide.m_Step = REOPEN_STEP;
  }
  world->m_CommsState = COMMS_LISTING;
  build_comms_lines(world);
}

COMMS_REPLY comms_reply_row(int32_t kind, int32_t answer) {
  const REPLY_TABLE* t = reply_table(kind);
  // Answers count from 1: kind 2, answer 3 gives row 3 + 3 - 1 = 5. The check below covers REPLIES
  // as a whole, not the kind's own table, so the caller has to keep the answer within
  // comms_answer_count.
  const int32_t row = t ? t->m_First + answer - 1 : -1;
  if (row < 0 || row >= int32_t(std::size(REPLIES))) return {0, -1, -1};
  // The variant plays no part here: all 16 role 5 rows carry value 1 and order -1, so only m_Text
  // differs between the sets.
  return REPLIES[row];
}

int32_t comms_answer_count(int32_t kind) {
  if (const REPLY_TABLE* t = reply_table(kind)) return t->m_Count;
  return kind == COMMS_BASE || kind == COMMS_PLANET ? 1 : 0;
}

void set_comms_reply(SPACE_WORLD* world, int32_t speaker, int32_t order) {
  // Order -1 means the answer sends nothing, so a signal already pending stays untouched.
  if (order == -1 || !valid_object(speaker)) return;
  world->m_Objects[speaker].m_Signal = int16_t(order);
  world->m_Objects[speaker].m_SignalTime = SIGNAL_FRAMES;
}

void draw_comms_content(SPACE_WORLD* world) {
  switch (world->m_CommsState) {
    case COMMS_LISTING: draw_list(world); break;
    case COMMS_CHOSEN: draw_answers(world); break;
    case COMMS_TALKING: draw_talker(world); break;
    default: break;
  }
}

void draw_comms_answer_list(SPACE_WORLD* world, const COMMS_REPLY* rows, int32_t count) {
  for (int32_t k = 0; k < count; ++k) draw_answer_line(world, k, rows[k].m_Text);
}

void show_comms_talker(SPACE_WORLD* world, int32_t speaker) {
  COCKPIT_SLIDE& slide = world->m_Slides[SLIDE_COMMS];
  // The pilot's list or answers are not interrupted; a slide that is closed, already talking or
  // answered is taken over by the new speaker.
  const bool busy = slide.m_Active && (world->m_CommsState == COMMS_LISTING || world->m_CommsState == COMMS_CHOSEN);
  if (busy) return;
  world->m_TalkingObject = int16_t(speaker);
  world->m_CommsState = COMMS_TALKING;
  slide.m_Active = 1;
  slide.m_Step = TALK_STEP;
  slide.m_Value = 0;
}
