// Writes the cockpit's vector shapes and bracket tables
// (space/cockpit/vector_shapes.h) as a C++ file from their readable source
// (tools/common/table_source.h gives the words, comments and quoted texts):
//
//   shape lock                 # a vector shape, one command a line:
//     colour 111               #   1 c        the line colour
//     levels 16                #   2 v        the lines' shade levels
//     bits 4                   #   3 v        the lines' third parameter
//     pen 1 12 3               #   4/5 x y    pen 0 or 1 = (x, y)
//     rotate 0 720             #   6 a0 a1    the rotation by (a1 - a0) x t
//     turn 0                   #   7 p        pen p turned
//     move 0 -4 5              #   8 p dx dy  pen p moved
//     lerp 0 62 20 0 0         #   9 p x0 x1 y0 y1
//     gate 65470 65536         #   10 lo hi   skipped past endgate unless t x 65536 is in lo-hi
//     save 0 / restore 1       #   11 / 12 p  the saved point
//     mark 0 / recall 1        #   13 / 14 p  the mark
//     line                     #   0x4000     pen 0 to pen 1
//     endgate                  #   0x10001
//     end                      #   0x10000; outside a gate it closes the shape
//   brackets in-range          # a bracket table: 15 segments
//     segment X0 Y0 X1 Y1
//
// The source holds the shape lock (137 commands, 398 words) and the bracket
// tables in-range, out-of-range and nav, once each.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "space/cockpit/vector_shapes.h"

namespace ves::tools {

constexpr int32_t LOCK_SHAPE_COMMANDS = 137;

using BracketTable = std::array<BRACKET_SEGMENT, BRACKET_SEGMENTS>;

struct VectorShapeSource {
  std::vector<int32_t> lock;  // its words
  BracketTable in_range{}, out_of_range{}, nav{};
};

// One shape's commands, empty with "line N: reason" in *error when one is
// unknown, a pen is not 0 or 1, a gate is not closed or the end is missing.
std::optional<std::vector<int32_t>> assemble_vector_shape(const std::string& text, std::string* error);
std::optional<VectorShapeSource> parse_vector_shape_source(const std::string& text, std::string* error);

// A shape's words as source lines, one command a line followed by a comment
// with its words; the words of an unknown command are listed as "word N".
std::string format_vector_shape(const int32_t* words, int32_t count);
// The number of commands in the words.
int32_t count_vector_commands(const int32_t* words, int32_t count);
std::string format_bracket_table(const BRACKET_SEGMENT* table);

// The C++ file that defines LOCK_SHAPE and the bracket tables.
std::string write_vector_shape_tables(const VectorShapeSource& source);

}  // namespace ves::tools
