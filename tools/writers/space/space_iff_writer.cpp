/*
 * Serialises the flight's assets, strategy programs and text lists into bytes. write_space_iff
 * nests the forms in a fixed order and takes its strategies as finished chunk data, which
 * strategy_chunk makes from instructions.
 */
#include "tools/writers/space/space_iff_writer.h"

#include <cstdio>

#include "tools/writers/packing/deflate_writer.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/writers/packing/lz_pack.h"

namespace ves::tools {

Bytes strategy_chunk(const std::vector<StrategyInstruction>& program) {
  ByteWriter w;
  for (const StrategyInstruction& i : program)
    w.le16(uint16_t(i.opcode)).le16(uint16_t(i.a1)).le16(uint16_t(i.a2)).le16(uint16_t(i.a3));
  return w.take();
}

std::vector<StrategyInstruction> idle_strategy() {
  constexpr int16_t YIELD = 0, RELATIVE_JUMP = 6, ALWAYS = 0, RESTART = 9999;
  return {{YIELD, 0, 0, 0}, {RELATIVE_JUMP, ALWAYS, RESTART, 0}};
}

Bytes write_space_iff(const SpaceIffSource& source) {
  // The deflate switch reaches just the shape and sound chunks; fonts are LZ-packed either way and
  // strategies go in as they are.
  auto packed = [&](const Bytes& data) { return source.deflate ? deflate_chunk(data) : data; };
  IffWriter w;
  w.begin_form("BOOT");
  w.begin_form("STD_");
  w.chunk("SHP1", packed(source.shapes));
  w.chunk("SMP1", packed(source.small_sounds));
  w.chunk("SMP2", packed(source.large_sounds));
  w.end_form();
  w.begin_form("FONT");
  w.chunk("FNT1", lz_pack(source.font1));
  w.chunk("FNT2", lz_pack(source.font2));
  w.end_form();
  w.begin_form("MAN_");
  for (size_t n = 0; n < source.strategies.size(); ++n) {
    char id[16];
    std::snprintf(id, sizeof id, "%04u", unsigned(n));
    w.chunk(std::string(id, 4), source.strategies[n]);
  }
  w.end_form();
  w.begin_form("TAKE");
  w.chunk("SHP1", packed(source.launch_shapes));
  w.end_form();
  w.end_form();
  return w.finish();
}

Bytes text_list(const std::vector<TextListEntry>& entries) {
  ByteWriter w;
  for (const TextListEntry& e : entries)
    w.le16(uint16_t(e.x)).le16(uint16_t(e.y)).u8(e.font).u8(e.colour).u8(e.align).zstring(e.text);
  // Eight zero bytes: x, y, font, colour, alignment and the NUL of an empty text. An entry with an
  // empty text earlier in the list would end it there for the reader.
  w.le16(0).le16(0).u8(0).u8(0).u8(0).u8(0);
  return w.take();
}

}  // namespace ves::tools
