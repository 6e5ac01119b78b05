/*
 * Holds the rows that rank_row() picks by using the clamped rank as the index, so their order is
 * the rank order.
 */
#include "space/ai/rank_table.h"

#include <algorithm>

// Rank 3 is the fourth row: gun chance 7, missile chance 2, missile limit 1, encounter limit 4,
// agility 10.
const RANK_ROW RANK_TABLE[RANK_COUNT] = {
    {2, 0, 0, 2, 7},     {4, 0, 0, 3, 8},     {6, 1, 1, 4, 9},     {7, 2, 1, 4, 10},
    {8, 3, 2, 5, 10},    {9, 4, 2, 5, 10},    {10, 5, 3, 5, 10},   {10, 6, 3, 6, 10},
    {10, 7, 4, 6, 10},   {10, 8, 5, 6, 10},   {10, 9, 6, 6, 10},   {10, 10, 7, 6, 10},
    {10, 10, 8, 6, 10},  {10, 10, 9, 6, 10},  {10, 10, 10, 6, 10}, {10, 10, 10, 6, 10},
};

const RANK_ROW& rank_row(int32_t rank) { return RANK_TABLE[std::clamp(rank, 0, RANK_COUNT - 1)]; }
