// The strategy scheduler: every object's strategy program, once a frame,
// and the operations the flight uses to give an object a program.
#pragma once

#include <cstdint>

#include "space/world/space_object.h"

struct SPACE_WORLD;

// Strategies with a role the flight's set-up gives.
constexpr int16_t STRAT_PLAYER_CONTROL = 2;
constexpr int16_t STRAT_FOLLOWER = 12;
constexpr int16_t STRAT_ARRIVING = 14;
constexpr int16_t STRAT_PLANET_APPROACH = 42;  // 43 parked
constexpr int16_t STRAT_BASE_APPROACH = 44;    // 45 parked
constexpr int16_t STRAT_WINGMAN = 60;          // 61 parked
constexpr int16_t STRAT_TOWED_HOLD = 86;
constexpr int16_t STRAT_CARRIER_LAUNCH = 146;
constexpr int16_t STRAT_CAMERA = 4;

// Instructions one object may run without a yield before the program is
// taken as stuck.
constexpr int32_t STRATEGY_RUN_LIMIT = 65536;

void run_strategies(SPACE_WORLD* world);

// STRAT = strategy, STAGE 0, LEV 0.
void set_strategy(SPACE_WORLD* world, int32_t slot, int16_t strategy);
// Pushes STRAT and STAGE and continues in strategy at stage.
void call_strategy(SPACE_WORLD* world, int32_t slot, int16_t strategy, int16_t stage);

// Execute the world's current instruction for the object.
void run_strategy_flow_opcodes(SPACE_WORLD* world, int32_t slot);
void run_strategy_test_opcodes(SPACE_WORLD* world, int32_t slot);
void run_strategy_action_opcodes(SPACE_WORLD* world, int32_t slot);

// TARGET = the object of the worst clan relation above 0 (ties: the later
// with a chance of 1 in 4), when the object is local and has none.
void choose_hostile_target(SPACE_WORLD* world, int32_t slot);
// A random destination when the destination is the object's nav point.
void pick_random_destination(SPACE_WORLD* world, int32_t slot);

// The live clan relations from the geography's starting table.
void copy_clan_relations(SPACE_WORLD* world);

// A program fault: a line naming the object's strategy, stage and the fault
// on the standard output, then "Strategy error - object ID".
[[noreturn]] void strategy_error(SPACE_WORLD* world, int32_t slot, const char* fault);

// The object a subject code names for the object: -1 none (a field holding
// no object number), SUBJECT_UNKNOWN for a code the caller does not take.
constexpr int32_t SUBJECT_UNKNOWN = -2;
int32_t strategy_subject(const SPACE_WORLD* world, int32_t slot, int16_t code);
// Whether the value names an object of the table.
inline bool is_object(int32_t value) { return value >= 0 && value < SPACE_OBJECT_COUNT; }
