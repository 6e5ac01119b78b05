// Writes the sale tables (game/universe/sale_tables.h)
// as a C++ file from their readable source, one record a line
// (tools/common/table_source.h gives the words, comments and quoted texts):
//
//   ships L TYPE...          ship types 0-17 on sale at location L
//   devices L ITEM...        equipment items 0-21 on sale at L
//   missiles L ITEM...       missile launchers 0-8 on sale at L
//   guns L ITEM...           guns 0-6 on sale at L
//
// Locations are 0-35. Each kind has at most one line a location, and a line
// names at least one value and none twice. A location without a line of a
// kind sells nothing of it. (Which board missions may be offered again is
// the flag of the mission offer table, board_table_writer.h.)
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "game/universe/sale_tables.h"

namespace ves::tools {

template <size_t ROWS>
using SaleTable = std::array<std::array<uint8_t, SALE_LOCATION_COUNT>, ROWS>;

struct SalesSource {
  SaleTable<SALE_SHIP_COUNT> ships{};
  SaleTable<SALE_EQUIPMENT_COUNT> devices{};
  SaleTable<SALE_MISSILE_COUNT> missiles{};
  SaleTable<SALE_GUN_COUNT> guns{};
};

// Empty, with "line N: reason" in *error, when the source is malformed.
std::optional<SalesSource> parse_sales_source(const std::string& text, std::string* error);

// The source of the tables, the kinds in the order above and the locations
// ascending; parsing it gives the same tables back.
std::string format_sales_source(const SalesSource& source);

// The C++ file that defines the tables of sale_tables.h.
std::string write_sales_tables(const SalesSource& source);

}  // namespace ves::tools
