// Writes booth.iff (game/booth/booth_terminal.h, game/booth/panel/panel_records.h)
// from its readable source: its forms and chunks in the order given, one
// line each, with the contents of text and record chunks in blocks.
//
//   # a comment; blank lines are left out
//   FORM BOOT
//     FORM STD_
//       SMP1 bank booth            # shapes, font and bank chunks name their
//       SHP1 shapes standard       # data: the asset resolver gives it
//       TEXT texts                 # an offset text table (LZ-packed)
//         121: Welcome\xF9\x81     # "N: text" as text_table_writer.h reads it
//       END
//       TXT1 strings               # STD_ TXT1: 24 NUL-terminated strings, 0-23
//         0: first
//       END
//     END
//     FORM COMM
//       TXT1 labels                # PANEL_LABEL records
//         text=64 x=250 y=150 font=1 map=28 align=0
//       END
//       HOT1 hotspots              # x0= y0= x1= y1= id=
//       BUT1 buttons               # x= y= set= first= hover= click=
//     END
//   END
//
// Chunk kinds: shapes NAME (an LZ-packed shape set), turning NAME (a shape
// set of a turning picture, whose frames the screen draws through a scratch
// area of fixed size), font NAME (an LZ-packed
// font), bank NAME (an LZ-packed sound bank), data "BYTES" (the bytes as
// they stand; \\, \", \n and \xNN escapes), and the blocks texts, strings,
// huffman (a Huffman-coded string table, "N: text" lines), labels,
// hotspots, buttons, menu (MENU_ENTRY: x= y= id= link=) and cells (nine
// BBS_CELL records: board_x= board_y= screen_x= screen_y=). Record lines
// name every field of their kind once, in any order; the terminator is
// written for them. Any line but a text may end with a # comment.
//
// The writer refuses what the game's readers refuse (too many records, a
// label's font slot or colour map outside its range, a bad shape set or
// font), glow masks (STD_ SHP1 entries 15-24) with pixel values above 6, a
// BBS_ TXT2 short of two strings a wingman (0-25), and a RECD whose DAT1-DAT4
// hold fewer strings than entries x strings of their category or are
// followed by fewer chunks (their pictures) than the category has entries
// before the next of them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/booth/panel/panel_records.h"
#include "tools/writers/containers/byte_writer.h"

namespace ves::tools {

enum class BOOTH_CHUNK_KIND {
  SHAPES, FONT, BANK, DATA, TEXTS, STRINGS, HUFFMAN, LABELS, HOTSPOTS, BUTTONS, MENU, CELLS, TURNING
};

// The kind's word in the source, and the kind of a word (false when none).
const char* booth_kind_word(BOOTH_CHUNK_KIND kind);
bool booth_kind_of_word(const std::string& word, BOOTH_CHUNK_KIND* kind);
// The field names of a record kind, in file order (empty for other kinds).
const std::vector<std::string>& booth_record_fields(BOOTH_CHUNK_KIND kind);

// The game's list of a record kind (labels for any other kind).
BOOTH_RECORDS booth_game_records(BOOTH_CHUNK_KIND kind);

constexpr size_t BOOTH_MAX_FIELDS = 6;
using BoothRecord = std::array<int32_t, BOOTH_MAX_FIELDS>;  // fields in file order

// One FORM or chunk of a source.
struct BOOTH_NODE {
  bool form = false;
  std::string id;  // the chunk's ID, or the FORM's type
  BOOTH_CHUNK_KIND kind = BOOTH_CHUNK_KIND::DATA;
  std::string name;                  // shapes, font, bank: for the resolver
  std::vector<std::string> texts;    // texts, strings, huffman: text n at n
  std::vector<BoothRecord> records;  // record kinds
  Bytes data;                        // data
  std::vector<BOOTH_NODE> children;  // a FORM's
  int line = 0;
};

// What a shapes, font or bank chunk's name stands for.
struct BOOTH_ASSET {
  Bytes bytes;
  bool stored = false;  // the bytes as the chunk stores them (LZ-packed), else packed here
};
using BoothAssetResolver =
    std::function<std::optional<BOOTH_ASSET>(BOOTH_CHUNK_KIND kind, const std::string& name, std::string* error)>;

// The top FORM of a source; empty, with the line and the reason in *error,
// when it is malformed.
std::optional<BOOTH_NODE> parse_booth_source(const std::string& source, std::string* error);
// The file; empty, with the chunk and the reason in *error, when a chunk is
// refused or an asset cannot be had.
std::optional<Bytes> write_booth_iff(const BOOTH_NODE& top, const BoothAssetResolver& assets, std::string* error);
// Both steps.
std::optional<Bytes> write_booth_source(const std::string& source, const BoothAssetResolver& assets,
                                        std::string* error);

// Source lines, as the listing prints them: a record, a booth text (the
// bytes 0xF9, 0xFA and 0xFB written as escapes), and data bytes as a quoted
// literal.
std::string booth_record_line(BOOTH_CHUNK_KIND kind, const BoothRecord& record);
std::string booth_text_line(uint32_t n, const std::string& text);
std::string booth_data_literal(const Bytes& bytes);

// The scratch area of a form's turning pictures (BUY_: the dealer's ships,
// EQUP: the shop's items), which every frame's width x height must fit; 0
// for another form.
constexpr int32_t BOOTH_DEALER_SCRATCH = 39475, BOOTH_SHOP_SCRATCH = 34200;
int32_t booth_turning_scratch(const std::string& form);

// The highest pixel value of a glow mask; entries of STD_ SHP1.
constexpr int32_t BOOTH_GLOW_FIRST = 15, BOOTH_GLOW_LAST = 24, BOOTH_GLOW_MAX = 6;

}  // namespace ves::tools
