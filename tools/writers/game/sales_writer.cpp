/*
 * Parses the sale source into four tables and writes them back as source or as C++. Parsing,
 * formatting and table writing all loop over the list from sale_kinds, whose entries point into a
 * SalesSource, so one piece of code serves every kind. The tables are indexed by item and then
 * location, while a source line names a location and then its items, so reading and formatting
 * swap the two.
 */
#include "tools/writers/game/sales_writer.h"

#include <utility>
#include <vector>

#include "tools/common/table_source.h"

namespace ves::tools {

namespace {

// One kind of sale line: its keyword, what names a value, the rows and the
// bytes of its table, row by row.
template <class SOURCE>
struct SaleKind {
  const char* keyword;
  const char* value_name;
  const char* table_name;
  const char* count_name;
  int32_t rows;
  // The pointer type follows SOURCE: a const SalesSource gives pointers to const cells, so the
  // writers cannot change the tables.
  decltype(&std::declval<SOURCE&>().ships[0][0]) cells;

  // Treats the table as one run of cells: with 36 locations, row 2 at location 5 is cell 2 * 36 +
  // 5 = 77.
  auto& at(int32_t row, int32_t location) const { return cells[row * SALE_LOCATION_COUNT + location]; }
};

// The entries point into s, which must stay in place while they are used. Their order is also the
// order of the output.
template <class SOURCE>
std::vector<SaleKind<SOURCE>> sale_kinds(SOURCE& s) {
  return {{"ships", "ship type", "ship_sale_table", "SALE_SHIP_COUNT", SALE_SHIP_COUNT, &s.ships[0][0]},
          {"devices", "device", "equipment_sale_table", "SALE_EQUIPMENT_COUNT", SALE_EQUIPMENT_COUNT, &s.devices[0][0]},
          {"missiles", "missile", "missile_sale_table", "SALE_MISSILE_COUNT", SALE_MISSILE_COUNT, &s.missiles[0][0]},
          {"guns", "gun", "gun_sale_table", "SALE_GUN_COUNT", SALE_GUN_COUNT, &s.guns[0][0]}};
}

// "guns 4 0 2" sets cells [0][4] and [2][4] to 1. seen holds the line that first gave each
// location, with 0 for none yet.
bool parse_sale_line(SourceCursor& c, const SaleKind<SalesSource>& kind, std::vector<int>& seen) {
  int32_t location = 0;
  if (!c.integer("location", 0, SALE_LOCATION_COUNT - 1, &location)) return false;
  if (seen[size_t(location)])
    return c.fail(std::string(kind.keyword) + " of location " + std::to_string(location) + " given twice (first on line " +
                  std::to_string(seen[size_t(location)]) + ")");
  seen[size_t(location)] = c.line();
  if (c.at_end()) return c.fail(std::string(kind.keyword) + " line without a " + kind.value_name);
  while (!c.at_end()) {
    int32_t row = 0;
    if (!c.integer(kind.value_name, 0, kind.rows - 1, &row)) return false;
    // A location has one line per kind, so a cell already set can only come from this same line.
    if (kind.at(row, location)) return c.fail(std::string(kind.value_name) + " " + std::to_string(row) + " named twice");
    kind.at(row, location) = 1;
  }
  return true;
}

void write_table(std::string& out, const SaleKind<const SalesSource>& kind) {
  append_format(out, "\nconst uint8_t %s[%s][SALE_LOCATION_COUNT] = {\n", kind.table_name, kind.count_name);
  for (int32_t row = 0; row < kind.rows; ++row) {
    out += "    {";
    for (int32_t l = 0; l < SALE_LOCATION_COUNT; ++l) append_format(out, l ? ", %d" : "%d", kind.at(row, l));
    out += "},\n";
  }
  out += "};\n";
}

}  // namespace

std::optional<SalesSource> parse_sales_source(const std::string& text, std::string* error) {
  const auto lines = split_source(text, error);
  if (!lines) return std::nullopt;
  SalesSource s;
  auto kinds = sale_kinds(s);
  // One row of marks per kind, so a location may have both a ships line and a guns line.
  std::vector<std::vector<int>> seen(kinds.size(), std::vector<int>(SALE_LOCATION_COUNT, 0));
  for (const SourceLine& line : *lines) {
    SourceCursor c(line);
    bool known = false;
    for (size_t k = 0; k < kinds.size() && !known; ++k)
      if (c.accept(kinds[k].keyword)) {
        known = true;
        // The result is not needed: a failure stays in the cursor and c.ok() below finds it.
        parse_sale_line(c, kinds[k], seen[k]);
      }
    if (!known) c.fail("expected ships, devices, missiles or guns");
    if (!c.ok()) {
      *error = c.error();
      return std::nullopt;
    }
  }
  return s;
}

std::string format_sales_source(const SalesSource& s) {
  std::string out;
  for (const auto& kind : sale_kinds(s))
    for (int32_t l = 0; l < SALE_LOCATION_COUNT; ++l) {
      std::string line;
      for (int32_t row = 0; row < kind.rows; ++row)
        if (kind.at(row, l)) append_format(line, " %d", row);
      // A location that sells nothing gets no line, because the parser refuses a line without
      // values.
      if (!line.empty()) append_format(out, "%s %d%s\n", kind.keyword, l, line.c_str());
    }
  return out;
}

std::string write_sales_tables(const SalesSource& s) {
  std::string out =
      "// The sale tables, made by make_tables\n"
      "// from the sales source: edit the source, not this file.\n"
      "#include \"game/universe/sale_tables.h\"\n";
  for (const auto& kind : sale_kinds(s)) write_table(out, kind);
  return out;
}

}  // namespace ves::tools
