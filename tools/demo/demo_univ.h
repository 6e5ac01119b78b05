// The demo's univ.iff tables: tools/demo/sources/univ.txt with the news items after
// the hourly ones added by a rule, 260 in all, and their news texts. Ends make_demo when the source is bad.
#pragma once

#include <string>
#include <vector>

#include "tools/writers/game/univ_writer.h"

namespace ves::demo {

ves::tools::UnivSource demo_univ_source();

// The news booth's strings of the demo's 260 news items, four an item:
// headline, sub-headline, body (with the booth's escape bytes) and an empty
// fourth (tools/demo/demo_news.cpp).
std::vector<std::string> demo_news_strings();

}  // namespace ves::demo
