// The demo's game texts that the compiled tables' sources name: the planets
// (text 425 + planet), the bases (445 + base) and the object types (their
// name texts), in the text source form of tools/writers/game/text_table_writer.h.
#pragma once

#include <string>

namespace ves::demo {

// Lines "N: name" for every name the universe and object type sources give.
std::string geography_texts();

}  // namespace ves::demo
