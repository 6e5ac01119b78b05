/*
 * Packs the credits into one FORM: both fonts as given, then the pictures and texts, optionally
 * deflated. The text source is parsed first, so a malformed one fails before anything is written.
 */
#include "tools/writers/game/credits_writer.h"

#include "tools/writers/packing/deflate_writer.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/writers/gfx/shape_writer.h"
#include "tools/writers/game/text_table_writer.h"

namespace ves::tools {

Bytes write_credit_pictures(const CreditsSource& source) {
  ShapeSetWriter set;
  set.add_palette(source.palette);
  set.add_encoded(Bytes(source.colour_map.begin(), source.colour_map.end()));
  // Stops one short: the last picture must follow its own palette, which takes the entry in
  // between.
  for (size_t n = 0; n + 1 < CREDIT_PICTURE_COUNT; ++n)
    set.add_shape(source.pictures[n].image, source.pictures[n].transparent, 0, 0);
  set.add_palette(source.closing_palette);
  const CreditPicture& last = source.pictures[CREDIT_PICTURE_COUNT - 1];
  set.add_shape(last.image, last.transparent, 0, 0);
  return set.finish();
}

std::optional<Bytes> write_credits(const CreditsSource& source, std::string* error) {
  const auto texts = parse_text_source(source.texts, error);
  if (!texts) return std::nullopt;
  // Applies to pictures and texts alike; the fonts bypass it.
  const auto packed = [&](const Bytes& data) { return source.deflate ? deflate_chunk(data) : data; };
  IffWriter w;
  w.begin_form("CRED");
  w.chunk("FNT1", source.font1);
  w.chunk("FNT2", source.font2);
  w.chunk("PICS", packed(write_credit_pictures(source)));
  w.chunk("CRAP", packed(write_text_table(*texts)));
  w.end_form();
  return w.finish();
}

}  // namespace ves::tools
