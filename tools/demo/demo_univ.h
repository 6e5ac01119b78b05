// The demo's univ.iff tables: tools/demo/sources/univ.txt with the news items after
// the hourly ones added by a rule. Ends make_demo when the source is bad.
#pragma once

#include "tools/writers/game/univ_writer.h"

namespace ves::demo {

ves::tools::UnivSource demo_univ_source();

}  // namespace ves::demo
