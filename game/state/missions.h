// Missions: the five mission slots, the 120 mission ships kept between
// flights and the links that tie ships to their missions, with the field
// lists they are saved by.
//
// Slot roles: 0 side missions of scene scripts, 1 the story missions (the
// plot triggers start them), 2-4 bulletin-board and encounter missions.
//
// MISSION_LINK (54 bytes): s16 slot (-1 none), s16 counter index for each of
// the 13 events (-1 none), s16 value for each of the 13 events.
//
// MISSION_SLOT as saved (chunk MISN, 5 records of 548 bytes); arrays per
// outcome hold the success entry first, then the failure entry:
//     0 reserved           4 state             8 script number
//    12 frame deadline    16 landings left    20 answer
//    24 mission system    28 ship release mode
//    32 counter[32] s16   96 counter in use[32] s16   160 counter kind[32] s16
//   224 needed s16       226 2 pad bytes (kept as they are)
//   228 follow-up[2]     236 reward[2]       244 command-35 value[2]
//   252 command-36 value[2]                  260 flags to set[2][8]
//   324 flags to clear[2][8]                 388 gamevar index[2][5]
//   428 gamevar value[2][5]                  468 message[2]
//   476 command-33 value[2]                  484 reward multiplier
//   488 MISSION_PARAMS (15 s32)
//
// MISSION_OBJECT as saved (chunk PUSH, 120 records of 652 bytes):
//     0 TYPE s16 (-1 free)   2 ID[32]            34 PILOT s16
//    36 role s16            38 formation s16    40 leader code s16
//    42 TARGET code s16     44 2 reserved       46 LIFE s16
//    48 2 reserved          50 STRAT s16        52 saved strategy s16
//    54 wingman pilot flags s16                 56 cell X, Y, Z s32
//    68 clan side s16       70 CLAN s16         72 damage flags s16
//    74 MISN (MISSION_LINK)                    128 bay contents[5] s16
//   138 bay names[5][16]   218 bay words[5] s16 228 bay words[5] s16
//   238 bay links[5] (MISSION_LINK)            508 bay pilots[5] s16
//   518 130 reserved       648 NAV s16         650 destination nav s16
// Leader and target codes: the record number difference to that record,
// 9999 none, 9998 the player. Reserved bytes keep what was there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/state/record_fields.h"

constexpr int32_t MISSION_SLOT_COUNT = 5;
constexpr int32_t STORY_MISSION_SLOT = 1;

// Mission slot states.
constexpr int32_t MISSION_FREE = 0;
constexpr int32_t MISSION_RUNNING = 1;
constexpr int32_t MISSION_SUCCEEDED = 2;
constexpr int32_t MISSION_FAILED = 3;

// Per-outcome entries.
constexpr int32_t OUTCOME_SUCCESS = 0;
constexpr int32_t OUTCOME_FAILURE = 1;
constexpr int32_t OUTCOME_COUNT = 2;

constexpr int32_t MISSION_COUNTER_COUNT = 32;
constexpr int32_t MISSION_EVENT_COUNT = 13;
constexpr int32_t OUTCOME_FLAG_COUNT = 8;
constexpr int32_t OUTCOME_GAMEVAR_COUNT = 5;
constexpr int32_t MISSION_PARAM_COUNT = 15;
// A follow-up that frees the slot instead of starting a script.
constexpr int32_t FOLLOW_UP_FREE = 0x7FFFFFFE;

struct MISSION_LINK {
  int16_t m_Slot = -1;
  int16_t m_Counter[MISSION_EVENT_COUNT] = {};  // -1 none
  int16_t m_Value[MISSION_EVENT_COUNT] = {};
};

constexpr size_t MISSION_LINK_SIZE = 54;

inline constexpr auto mission_link_fields = [](auto& io, auto& l) {
  io.s16("slot", l.m_Slot);
  io.s16("counter", l.m_Counter);
  io.s16("value", l.m_Value);
};

// The operands of a mission's script, rolled for each board posting.
struct MISSION_PARAMS {
  int32_t m_Param[MISSION_PARAM_COUNT] = {};
};

constexpr size_t MISSION_PARAMS_SIZE = 60;

inline constexpr auto mission_params_fields = [](auto& io, auto& p) { io.s32("param", p.m_Param); };

struct MISSION_SLOT {
  int32_t m_Reserved = -1;
  int32_t m_State = MISSION_FREE;
  int32_t m_ScriptNumber = -1;   // follow-ups are relative to it
  int32_t m_FrameDeadline = -1;  // flight frames
  int32_t m_LandingsLeft = -1;   // decremented at each arrival; fails at 0
  int32_t m_Answer = 0;          // 0 none, 1 question mode, 3 yes, 4 no
  int32_t m_MissionSystem = 0;   // the mission's nav point
  int32_t m_ReleaseMode = 0;     // how its ships go when it ends in flight
  int16_t m_Counter[MISSION_COUNTER_COUNT] = {};
  int16_t m_CounterInUse[MISSION_COUNTER_COUNT] = {};
  int16_t m_CounterKind[MISSION_COUNTER_COUNT] = {};  // -1 none
  int16_t m_Needed = 0;  // the counters' sum that means success
  uint8_t m_Pad[2] = {};
  int32_t m_FollowUp[OUTCOME_COUNT] = {};  // script offset, or FOLLOW_UP_FREE
  int32_t m_Reward[OUTCOME_COUNT] = {};    // credits, times the multiplier
  int32_t m_Command35[OUTCOME_COUNT] = {};  // kept and saved, read by nothing
  int32_t m_Command36[OUTCOME_COUNT] = {};  // kept and saved, read by nothing
  int32_t m_FlagsSet[OUTCOME_COUNT][OUTCOME_FLAG_COUNT] = {};    // -1 empty
  int32_t m_FlagsClear[OUTCOME_COUNT][OUTCOME_FLAG_COUNT] = {};  // -1 empty
  int32_t m_GamevarIndex[OUTCOME_COUNT][OUTCOME_GAMEVAR_COUNT] = {};  // -1 empty
  int32_t m_GamevarValue[OUTCOME_COUNT][OUTCOME_GAMEVAR_COUNT] = {};
  int32_t m_Message[OUTCOME_COUNT] = {};    // non-zero shows the outcome's text
  int32_t m_Command33[OUTCOME_COUNT] = {};  // kept and saved, read by nothing
  int32_t m_RewardMultiplier = 1;
  MISSION_PARAMS m_Params;
};

constexpr size_t MISSION_SLOT_SIZE = 548;

inline constexpr auto mission_slot_fields = [](auto& io, auto& s) {
  io.s32("reserved", s.m_Reserved);
  io.s32("state", s.m_State);
  io.s32("script_number", s.m_ScriptNumber);
  io.s32("frame_deadline", s.m_FrameDeadline);
  io.s32("landings_left", s.m_LandingsLeft);
  io.s32("answer", s.m_Answer);
  io.s32("mission_system", s.m_MissionSystem);
  io.s32("release_mode", s.m_ReleaseMode);
  io.s16("counter", s.m_Counter);
  io.s16("counter_in_use", s.m_CounterInUse);
  io.s16("counter_kind", s.m_CounterKind);
  io.s16("needed", s.m_Needed);
  io.bytes("pad", s.m_Pad);  // alignment of the s32 fields that follow
  io.s32("follow_up", s.m_FollowUp);
  io.s32("reward", s.m_Reward);
  io.s32("command35", s.m_Command35);
  io.s32("command36", s.m_Command36);
  io.s32("flags_set", s.m_FlagsSet);
  io.s32("flags_clear", s.m_FlagsClear);
  io.s32("gamevar_index", s.m_GamevarIndex);
  io.s32("gamevar_value", s.m_GamevarValue);
  io.s32("message", s.m_Message);
  io.s32("command33", s.m_Command33);
  io.s32("reward_multiplier", s.m_RewardMultiplier);
  io.record("params", s.m_Params, mission_params_fields);
};

constexpr int32_t MISSION_OBJECT_COUNT = 120;
constexpr int32_t BAY_COUNT = 5;
constexpr int32_t MISSION_OBJECT_ID_SIZE = 32;
constexpr int32_t BAY_NAME_SIZE = 16;
// Leader and target codes.
constexpr int16_t CODE_NONE = 9999;
constexpr int16_t CODE_PLAYER = 9998;

struct MISSION_OBJECT {
  int16_t m_Type = -1;  // ship type; -1 a free record
  char m_Id[MISSION_OBJECT_ID_SIZE] = {};  // name, NUL-terminated
  int16_t m_Pilot = 0;
  int16_t m_Role = 0;
  int16_t m_Formation = 0;
  int16_t m_Leader = 0;  // leader code
  int16_t m_Target = 0;  // target code
  uint8_t m_Reserved44[2] = {};
  int16_t m_Life = 0;
  uint8_t m_Reserved48[2] = {};
  int16_t m_Strat = 0;
  int16_t m_SavedStrat = 0;
  int16_t m_WingmanFlags = 0;  // wingman pilot flag word
  int32_t m_Cell[3] = {};      // X, Y, Z in cells of 16 world units
  int16_t m_ClanSide = 0;
  int16_t m_Clan = 0;
  int16_t m_DamageFlags = 0;
  MISSION_LINK m_Misn;
  int16_t m_BayType[BAY_COUNT] = {};  // -1 empty
  char m_BayName[BAY_COUNT][BAY_NAME_SIZE] = {};
  int16_t m_BayStrat[BAY_COUNT] = {};  // the bay's strategy word
  int16_t m_BayWord[BAY_COUNT] = {};
  MISSION_LINK m_BayLink[BAY_COUNT];
  int16_t m_BayPilot[BAY_COUNT] = {};
  uint8_t m_Reserved518[130] = {};
  int16_t m_Nav = 0;
  int16_t m_DestNav = 0;  // destination nav point
};

constexpr size_t MISSION_OBJECT_SIZE = 652;

inline constexpr auto mission_object_fields = [](auto& io, auto& o) {
  io.s16("type", o.m_Type);
  io.text("id", o.m_Id);
  io.s16("pilot", o.m_Pilot);
  io.s16("role", o.m_Role);
  io.s16("formation", o.m_Formation);
  io.s16("leader", o.m_Leader);
  io.s16("target", o.m_Target);
  io.bytes("reserved44", o.m_Reserved44);
  io.s16("life", o.m_Life);
  io.bytes("reserved48", o.m_Reserved48);
  io.s16("strat", o.m_Strat);
  io.s16("saved_strat", o.m_SavedStrat);
  io.s16("wingman_flags", o.m_WingmanFlags);
  io.s32("cell", o.m_Cell);
  io.s16("clan_side", o.m_ClanSide);
  io.s16("clan", o.m_Clan);
  io.s16("damage_flags", o.m_DamageFlags);
  io.record("misn", o.m_Misn, mission_link_fields);
  io.s16("bay_type", o.m_BayType);
  io.text("bay_name", o.m_BayName);
  io.s16("bay_strat", o.m_BayStrat);
  io.s16("bay_word", o.m_BayWord);
  io.record("bay_link", o.m_BayLink, mission_link_fields);
  io.s16("bay_pilot", o.m_BayPilot);
  io.bytes("reserved518", o.m_Reserved518);
  io.s16("nav", o.m_Nav);
  io.s16("dest_nav", o.m_DestNav);
};

extern MISSION_SLOT mission_slots[MISSION_SLOT_COUNT];
extern MISSION_OBJECT mission_objects[MISSION_OBJECT_COUNT];

// A free slot: state 0, no script, every counter unused, both outcomes
// empty (follow-up FOLLOW_UP_FREE, no reward, flags and gamevars -1),
// multiplier 1. The parameters keep their values.
void reset_mission_slot(MISSION_SLOT& slot);
// Slot -1, every event's counter -1 and value 0.
void reset_mission_link(MISSION_LINK& link);

// The operands of a board posting's mission, drawn at random: three
// different nav points, two different planets (0-7), base locations (19-32)
// and moon locations (8-17), two different values 5-8, then 0-1, 0-3, 0-5
// and 0-7.
void roll_mission_params(MISSION_PARAMS* params);
// The objectives the status pages count: slot 0 always, slot 1 when it runs
// or gamevar 46 names a story objective, and each running slot 2-4.
int32_t count_active_missions();
// Evaluates the slot: its counters, deadline, landings and answer decide
// success or failure, whose outcome is then given (rewards, message, flags,
// gamevars, the ships let go, the follow-up script). Its state afterwards,
// -1 for a free slot.
int32_t evaluate_mission_slot(int32_t slot);
// An event 0-12 that befell a flight object (slot, or -1) tied to a mission
// through the link: the event's counter moves by its kind and the slot is
// evaluated. A link, event or counter outside its table does nothing.
void mission_object_event(MISSION_LINK* link, int32_t event, int32_t object);
// Takes the first counter not in use for the link's event: needed grows by
// needed_increment. The counter's index, or -1 when all 32 are in use.
int32_t add_mission_counter(MISSION_SLOT& slot, MISSION_LINK& link, int32_t event, int32_t value,
                            int32_t needed_increment, int32_t kind);
// Removes the MISSION_OBJECT records tied to the slot; the others move down
// in order, their leader and target codes naming the same records (9999
// when that one went), and the places freed at the end get type -1.
void remove_mission_records(int32_t slot);
// The hops of the route from one nav point to another (0 for the same one,
// and for nav points outside the table).
int32_t mission_jumps(int32_t from, int32_t to);
// The first running slot after the slot, going round; -1 for none.
int32_t next_running_mission_slot(int32_t slot);
