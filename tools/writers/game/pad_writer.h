// Writes pad.iff (game/pad/pad.h, game/pad/pad_records.h) from its readable
// source, in the form of tools/writers/containers/chunk_source.h: its forms
// and chunks in the order given, one line each, with the records of text
// lists and map places in blocks.
//
//   # a comment; blank lines are left out
//   FORM BOOT
//     FORM FLIC
//       SHP1 shapes flic              # shapes, font and bank chunks name
//     END                             # their data: the resolver gives it
//     FORM FONT
//       FNT1 font 16
//       FNT2 font 12
//     END
//     FORM STD_
//       SHP1 shapes standard
//       SMP1 bank pad
//     END
//     FORM SCRN
//       SHP1 shapes pages
//       TXT1 texts                    # PAD_TEXT records
//         text=700 x=100 y=80 font=1 map=0 align=0
//       END
//       TXT2 texts
//         text=701 x=100 y=80 font=1 map=0 align=0
//         NEXT                        # the chunk's second list follows
//         text=702 x=100 y=80 font=1 map=2 align=0
//       END
//     END
//     FORM TMAP
//       SHP1 shapes map-marks         # frame, place, current place, selection
//       DAT1 places                   # map 0's MAP_PLACE records
//         text=420 place=3 flag=100 x=200 y=150 side=0
//       END
//       MAP0 shapes map-0             # its picture: build-up 0-10, highlights
//       PLA1 places                   # map 1's places, then its picture ...
//         text=421 place=1 flag=101 x=100 y=90 side=1
//       END
//       MAP1 shapes map-1
//     END
//   END
//
// Chunk kinds: shapes NAME (an LZ-packed shape set), font NAME (an
// LZ-packed font), bank NAME (an LZ-packed sound bank), data "BYTES" (the
// bytes as they stand), texts (one or two PAD_TEXT lists, each written with
// its end record) and places (MAP_PLACE records and their end record).
//
// The writer refuses what the game's readers refuse: a bad shape set or
// font, a text whose colour map lies outside 0-4 or whose alignment lies
// outside 0-2, more than two lists in a chunk, a map of no places or more
// than 10, and a FORM TMAP without SHP1 shapes or DAT1, or whose chunks
// after DAT1 are not places and picture (shapes) by turns, ending with a
// picture (unless the form holds a data chunk, whose bytes it does not
// judge).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/writers/containers/chunk_source.h"

namespace ves::tools {

enum class PAD_CHUNK_KIND { SHAPES, FONT, BANK, DATA, TEXTS, PLACES };

// The kind's word in the source, and the kind of a word (false when none).
const char* pad_kind_word(PAD_CHUNK_KIND kind);
bool pad_kind_of_word(const std::string& word, PAD_CHUNK_KIND* kind);
// The field names of the texts and places kinds, in file order.
const std::vector<std::string>& pad_record_fields(PAD_CHUNK_KIND kind);

// The line that separates a chunk's two text lists.
constexpr const char* PAD_SECOND_LIST = "NEXT";

using PadAssetResolver =
    std::function<std::optional<CHUNK_ASSET>(PAD_CHUNK_KIND kind, const std::string& name, std::string* error)>;

// The file; empty, with the line, the chunk and the reason in *error, when
// the source is malformed, a chunk is refused or an asset cannot be had.
std::optional<Bytes> write_pad_source(const std::string& source, const PadAssetResolver& assets, std::string* error);

// The records of a text or places chunk: the lists, each a list of records
// of six values (a places chunk has one list). Empty, with the reason, when
// the game would refuse it.
using PadRecord = std::array<int32_t, 6>;
std::optional<std::vector<std::vector<PadRecord>>> read_pad_records(PAD_CHUNK_KIND kind, const Bytes& bytes,
                                                                    std::string* why);
// A record's source line.
std::string pad_record_line(PAD_CHUNK_KIND kind, const PadRecord& record);

}  // namespace ves::tools
