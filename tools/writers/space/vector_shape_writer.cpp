#include "tools/writers/space/vector_shape_writer.h"

#include <algorithm>

#include "tools/common/table_source.h"

namespace ves::tools {

namespace {

// A command's source name, its word and its arguments; the first argument
// of a pen command is a pen number.
struct COMMAND_FORM {
  const char* name;
  int32_t code;
  int32_t arguments;
  bool pen_first;
};
constexpr COMMAND_FORM COMMANDS[] = {
    {"colour", VECTOR_COLOUR, 1, false},  {"levels", VECTOR_LEVELS, 1, false}, {"bits", VECTOR_BITS, 1, false},
    {"pen", VECTOR_PEN_0, 3, true},       {"pen", VECTOR_PEN_1, 3, true},      {"rotate", VECTOR_ROTATE, 2, false},
    {"turn", VECTOR_TURN, 1, true},       {"move", VECTOR_MOVE, 3, true},      {"lerp", VECTOR_LERP, 5, true},
    {"gate", VECTOR_GATE, 2, false},      {"save", VECTOR_SAVE, 1, true},      {"restore", VECTOR_RESTORE, 1, true},
    {"mark", VECTOR_MARK, 1, true},       {"recall", VECTOR_RECALL, 1, true},  {"line", VECTOR_LINE, 0, false},
    {"endgate", VECTOR_END_GATE, 0, false}, {"end", VECTOR_END, 0, false},
};
constexpr int64_t WORD_LIMIT = 1000000;

// The argument words that follow the command word (a pen command's pen is
// in its code).
int32_t word_arguments(const COMMAND_FORM& f) {
  return f.arguments - (f.code == VECTOR_PEN_0 || f.code == VECTOR_PEN_1 ? 1 : 0);
}

const COMMAND_FORM* form_of_name(const std::string& name) {
  for (const COMMAND_FORM& f : COMMANDS)
    if (name == f.name) return &f;
  return nullptr;
}
const COMMAND_FORM* form_of_code(int32_t code) {
  for (const COMMAND_FORM& f : COMMANDS)
    if (code == f.code) return &f;
  return nullptr;
}

// The commands from line *at up to the end outside a gate, which is taken.
bool assemble_lines(const std::vector<SourceLine>& lines, size_t* at, std::vector<int32_t>* words, std::string* error) {
  int gate_line = 0;
  for (; *at < lines.size(); ++*at) {
    SourceCursor c(lines[*at]);
    std::string name;
    if (!c.word("command", &name)) return *error = c.error(), false;
    const COMMAND_FORM* f = form_of_name(name);
    if (!f) return c.fail("unknown command " + name), *error = c.error(), false;
    int32_t code = f->code;
    std::vector<int32_t> args;
    for (int32_t k = 0; k < f->arguments; ++k) {
      int32_t v = 0;
      const bool pen = k == 0 && f->pen_first;
      if (!c.integer(pen ? "pen" : "argument", pen ? 0 : -WORD_LIMIT, pen ? 1 : WORD_LIMIT, &v))
        return *error = c.error(), false;
      // pen P X Y is command 4 for pen 0 and 5 for pen 1.
      if (pen && code == VECTOR_PEN_0) code += v;
      else args.push_back(v);
    }
    if (!c.end()) return *error = c.error(), false;
    if (code == VECTOR_GATE) {
      if (gate_line) return c.fail("gate inside the gate of line " + std::to_string(gate_line)), *error = c.error(), false;
      gate_line = c.line();
    }
    if (code == VECTOR_END_GATE) {
      if (!gate_line) return c.fail("endgate without a gate"), *error = c.error(), false;
      gate_line = 0;
    }
    words->push_back(code);
    words->insert(words->end(), args.begin(), args.end());
    if (code == VECTOR_END && !gate_line) {
      ++*at;
      return true;
    }
  }
  *error = gate_line ? "line " + std::to_string(gate_line) + ": gate not closed" : "end of source: the shape has no end";
  return false;
}

bool parse_brackets(const std::vector<SourceLine>& lines, size_t* at, BracketTable* table, std::string* error) {
  size_t n = 0;
  const int header = lines[*at - 1].number;
  for (; *at < lines.size() && lines[*at].words[0].text == "segment"; ++*at, ++n) {
    SourceCursor c(lines[*at]);
    BRACKET_SEGMENT s{};
    c.expect("segment");
    if (!c.integer("x0", -1000, 1000, &s.m_X0) || !c.integer("y0", -1000, 1000, &s.m_Y0) ||
        !c.integer("x1", -1000, 1000, &s.m_X1) || !c.integer("y1", -1000, 1000, &s.m_Y1) || !c.end())
      return *error = c.error(), false;
    if (n < table->size()) (*table)[n] = s;
  }
  if (n == size_t(BRACKET_SEGMENTS)) return true;
  *error = "line " + std::to_string(header) + ": " + std::to_string(n) + " segments, not " +
           std::to_string(BRACKET_SEGMENTS);
  return false;
}

std::string bracket_rows(const char* name, const BracketTable& t) {
  std::string out = "const BRACKET_SEGMENT " + std::string(name) + "[BRACKET_SEGMENTS] = {\n";
  for (const BRACKET_SEGMENT& s : t) append_format(out, "    {%d, %d, %d, %d},\n", s.m_X0, s.m_Y0, s.m_X1, s.m_Y1);
  return out + "};\n";
}

}  // namespace

std::optional<std::vector<int32_t>> assemble_vector_shape(const std::string& text, std::string* error) {
  const auto lines = split_source(text, error);
  if (!lines) return std::nullopt;
  std::vector<int32_t> words;
  size_t at = 0;
  if (!assemble_lines(*lines, &at, &words, error)) return std::nullopt;
  if (at < lines->size()) {
    *error = "line " + std::to_string((*lines)[at].number) + ": command after the end";
    return std::nullopt;
  }
  return words;
}

std::optional<VectorShapeSource> parse_vector_shape_source(const std::string& text, std::string* error) {
  const auto lines = split_source(text, error);
  if (!lines) return std::nullopt;
  VectorShapeSource s;
  struct PART {
    const char* keyword;
    const char* name;
    int line = 0;
  };
  PART parts[] = {{"shape", "lock"}, {"brackets", "in-range"}, {"brackets", "out-of-range"}, {"brackets", "nav"}};
  BracketTable* tables[] = {nullptr, &s.in_range, &s.out_of_range, &s.nav};
  for (size_t at = 0; at < lines->size();) {
    SourceCursor c((*lines)[at]);
    std::string keyword, name;
    if (!c.word("keyword", &keyword) || !c.word("name", &name) || !c.end()) return *error = c.error(), std::nullopt;
    PART* part = nullptr;
    for (PART& p : parts)
      if (keyword == p.keyword && name == p.name) part = &p;
    if (!part) return c.fail("unknown " + keyword + " " + name), *error = c.error(), std::nullopt;
    if (part->line)
      return c.fail(name + " given twice (first on line " + std::to_string(part->line) + ")"), *error = c.error(),
             std::nullopt;
    part->line = c.line();
    ++at;
    const size_t index = size_t(part - parts);
    const bool ok = index == 0 ? assemble_lines(*lines, &at, &s.lock, error)
                               : parse_brackets(*lines, &at, tables[index], error);
    if (!ok) return std::nullopt;
  }
  for (const PART& p : parts)
    if (!p.line) return *error = std::string("end of source: no ") + p.keyword + " " + p.name, std::nullopt;
  const int32_t commands = count_vector_commands(s.lock.data(), int32_t(s.lock.size()));
  if (s.lock.size() != size_t(LOCK_SHAPE_WORDS) || commands != LOCK_SHAPE_COMMANDS) {
    *error = "line " + std::to_string(parts[0].line) + ": the lock has " + std::to_string(commands) + " commands in " +
             std::to_string(s.lock.size()) + " words, not " + std::to_string(LOCK_SHAPE_COMMANDS) + " in " +
             std::to_string(LOCK_SHAPE_WORDS);
    return std::nullopt;
  }
  return s;
}

int32_t count_vector_commands(const int32_t* words, int32_t count) {
  int32_t commands = 0;
  for (int32_t at = 0; at < count; ++commands) {
    const COMMAND_FORM* f = form_of_code(words[at]);
    at += 1 + (f ? word_arguments(*f) : 0);
  }
  return commands;
}

std::string format_vector_shape(const int32_t* words, int32_t count) {
  std::string out;
  int depth = 0;
  for (int32_t at = 0; at < count;) {
    const COMMAND_FORM* f = form_of_code(words[at]);
    const int32_t arguments = f ? word_arguments(*f) : 0;
    if (!f || at + arguments >= count) {
      append_format(out, "word %d\n", words[at++]);
      continue;
    }
    if (f->code == VECTOR_END_GATE) depth = 0;
    std::string line = std::string(depth ? "  " : "") + f->name;
    if (f->code == VECTOR_PEN_0 || f->code == VECTOR_PEN_1) line += f->code == VECTOR_PEN_0 ? " 0" : " 1";
    for (int32_t k = 1; k <= arguments; ++k) append_format(line, " %d", words[at + k]);
    if (line.size() < 24) line.resize(24, ' ');
    line += " #";
    for (int32_t k = 0; k <= arguments; ++k) append_format(line, " %d", words[at + k]);
    out += line + "\n";
    if (f->code == VECTOR_GATE) depth = 1;
    at += 1 + arguments;
  }
  return out;
}

std::string format_bracket_table(const BRACKET_SEGMENT* table) {
  std::string out;
  for (int32_t k = 0; k < BRACKET_SEGMENTS; ++k)
    append_format(out, "segment %d %d %d %d\n", table[k].m_X0, table[k].m_Y0, table[k].m_X1, table[k].m_Y1);
  return out;
}

std::string write_vector_shape_tables(const VectorShapeSource& source) {
  std::string out =
      "// Written by make_tables from the vector shape source; do not edit.\n"
      "#include \"space/cockpit/vector_shapes.h\"\n\n"
      "const int32_t LOCK_SHAPE[LOCK_SHAPE_WORDS] = {\n";
  for (size_t k = 0; k < source.lock.size(); k += 12) {
    out += "   ";
    for (size_t j = k; j < std::min(k + 12, source.lock.size()); ++j) append_format(out, " %d,", source.lock[j]);
    out += "\n";
  }
  out += "};\n";
  out += bracket_rows("IN_RANGE_BRACKETS", source.in_range);
  out += bracket_rows("OUT_OF_RANGE_BRACKETS", source.out_of_range);
  out += bracket_rows("NAV_BRACKETS", source.nav);
  return out;
}

}  // namespace ves::tools
