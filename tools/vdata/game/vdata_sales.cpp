// vdata sales [--json]: the sale tables the program is built with, in the
// sales source form.
#include <cstdio>
#include <cstring>
#include <string>

#include "game/universe/sale_tables.h"
#include "tools/common/table_source.h"
#include "tools/vdata/vdata_command.h"
#include "tools/writers/game/sales_writer.h"

namespace {

using ves::tools::append_format;

// ROWS is deduced from both arguments, so a source table and a built-in table with different row
// counts do not compile.
template <size_t ROWS>
void copy_table(ves::tools::SaleTable<ROWS>& to, const uint8_t (&from)[ROWS][SALE_LOCATION_COUNT]) {
  for (size_t r = 0; r < ROWS; ++r)
    for (size_t l = 0; l < size_t(SALE_LOCATION_COUNT); ++l) to[r][l] = from[r][l];
}

ves::tools::SalesSource compiled_sales() {
  ves::tools::SalesSource s;
  copy_table(s.ships, ship_sale_table);
  copy_table(s.devices, equipment_sale_table);
  copy_table(s.missiles, missile_sale_table);
  copy_table(s.guns, gun_sale_table);
  return s;
}

// "NAME": [[rows on sale at location 0], ..., [at location 35]], the last
// without the separator.
template <size_t ROWS>
void table_json(std::string& out, const char* name, const ves::tools::SaleTable<ROWS>& t) {
  // The table is stored by row and then location, but is listed the other way round: one inner
  // array for each location. If only rows 0 and 2 are set at a location, its array is [0, 2], and
  // a location with nothing set gives [].
  append_format(out, "\"%s\": [", name);
  for (size_t l = 0; l < size_t(SALE_LOCATION_COUNT); ++l) {
    out += l ? ", [" : "[";
    const char* comma = "";
    for (size_t r = 0; r < ROWS; ++r)
      if (t[r][l]) {
        // Prints the row's number, not the stored value, which only has to be non-zero.
        append_format(out, "%s%zu", comma, r);
        comma = ", ";
      }
    out += "]";
  }
  out += "]";
}

// The only argument accepted is a single --json; anything else gives the usage text and 2.
int run(int argc, char** argv) {
  const bool json = argc == 2 && !std::strcmp(argv[1], "--json");
  if (argc > 2 || (argc == 2 && !json)) {
    std::fprintf(stderr, "usage: vdata sales [--json]\n");
    return 2;
  }
  const ves::tools::SalesSource s = compiled_sales();
  if (!json) {
    std::fputs(ves::tools::format_sales_source(s).c_str(), stdout);
    return 0;
  }
  // table_json writes no separator around its member, so the commas between the tables are added
  // here.
  std::string out = "{";
  table_json(out, "ships", s.ships);
  out += ", ";
  table_json(out, "devices", s.devices);
  out += ", ";
  table_json(out, "missiles", s.missiles);
  out += ", ";
  table_json(out, "guns", s.guns);
  std::printf("%s}\n", out.c_str());
  return 0;
}

}  // namespace

VDATA_COMMAND(sales, "sales", "[--json]", run);
