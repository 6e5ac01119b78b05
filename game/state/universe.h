// The universe between flights: the records reset at each pass, the arrival
// update, the news counter and the hourly story kind waiting for the news.
#pragma once

#include <cstdint>

class IFF_FILE;

// The reader of univ.iff, built before the program's main function.
extern IFF_FILE universe_reader;

// Size of the news story pool (17 at a new game, 15 more per hourly event).
extern int32_t NUMS;
// -1, or the kind 0-7 of the last hourly event waiting to become the news
// item. Not saved.
extern int32_t latest_hourly_kind;

// Every mission ship record free and the mail countdowns 0; at each pass start.
void reset_universe_records();
// The arrival update, read from univ.iff; at each pass start and after landings.
void update_universe(IFF_FILE* reader);
