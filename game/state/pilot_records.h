// The pilot records: one read-only record a pilot (PILOT 0-111; 112 is no
// pilot), compiled from their readable source. Twelve s16 header words:
// 1 the role of an object the pilot flies, 4 and 5 together the fee of a
// hireable wingman (low word first), 6 the wingman's ship type, 7 his flag,
// 8-11 four skills (0, 2 and 3 unused); then 12 line categories of
// {s16 count, eight s16 SPEECH.BIG members, -1 none}. 240 bytes a record.
//
// The bulletin board's wingman rows are these records from word 4 on:
// wingman n is pilot n.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t PILOT_RECORD_COUNT = 112;
constexpr int32_t PILOT_HEADER_WORDS = 12;
constexpr int32_t PILOT_LINE_CATEGORIES = 12;
constexpr int32_t PILOT_LINES_PER_CATEGORY = 8;
constexpr int32_t PILOT_SKILL_COUNT = 4;
constexpr size_t PILOT_RECORD_SIZE = 240;

// Header words.
constexpr int32_t PILOT_WORD_ROLE = 1;
constexpr int32_t PILOT_WORD_FEE_LOW = 4;
constexpr int32_t PILOT_WORD_FEE_HIGH = 5;
constexpr int32_t PILOT_WORD_SHIP = 6;
constexpr int32_t PILOT_WORD_FLAG = 7;
constexpr int32_t PILOT_WORD_SKILLS = 8;  // 8-11

struct PILOT_LINES {
  int16_t m_Count;
  int16_t m_Member[PILOT_LINES_PER_CATEGORY];
};

struct PILOT_RECORD {
  int16_t m_Header[PILOT_HEADER_WORDS];
  PILOT_LINES m_Lines[PILOT_LINE_CATEGORIES];
};

static_assert(sizeof(PILOT_RECORD) == PILOT_RECORD_SIZE);

extern const PILOT_RECORD pilot_records[PILOT_RECORD_COUNT];

// A wingman for hire as the bulletin board reads him.
struct WINGMAN_ROW {
  int32_t m_Fee;
  int16_t m_ShipType;
  int16_t m_Flag;
  int16_t m_Skills[PILOT_SKILL_COUNT];
};

// Wingman n's row (n within 0-111).
WINGMAN_ROW wingman_table(int32_t n);
