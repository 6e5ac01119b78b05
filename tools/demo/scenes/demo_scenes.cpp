// SETS.IFF on each demo disc: a member a location, written from the source
// sets_<location>.txt beside this file with the pictures, shapes and sounds
// of demo_scene_art.cpp and demo_scene_sounds.cpp.
#include <cstdio>
#include <cstdlib>

#include "tools/common/file_bytes.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/scenes/demo_scenes.h"
#include "tools/writers/containers/bigf_writer.h"
#include "tools/writers/scenes/scene_writer.h"
#include "tools/writers/game/text_table_writer.h"

namespace {

// Pairs a member's name in the archive with the source text it is built from.
struct MEMBER {
  const char* m_Name;
  const char* m_Source;
};

// Members enter the archive in this order, and a new row here adds its location to every disc.
constexpr MEMBER MEMBERS[] = {
    {"HERMES.IFF", "sets_hermes.txt"},
    {"MOON_01.IFF", "sets_moon_01.txt"},
    {"KRONOS.IFF", "sets_kronos.txt"},
};

// Ends the whole run with status 1. Callers rely on it not returning: they dereference their
// optional right after the check.
[[noreturn]] void stop(const std::string& source, const std::string& why) {
  std::fprintf(stderr, "make_demo: %s: %s\n", source.c_str(), why.c_str());
  std::exit(1);
}

// Takes the name relative to VES_DEMO_SOURCES and returns the bytes unchanged. An empty result
// means an empty file, since a failed read stops the run.
std::string read_source(const std::string& name) {
  const std::string path = std::string(VES_DEMO_SOURCES) + "/" + name;
  const auto bytes = ves::tools::read_file(path);
  if (!bytes) stop(path, "cannot read");
  return std::string(bytes->begin(), bytes->end());
}

// Every source is parsed and built before the first disc is written, so an error in the last one
// still leaves all discs untouched by this step.
void write_scenes(const ves::demo::Paths& paths) {
  std::map<std::string, ves::tools::Bytes> chunks = ves::demo::demo_scene_art();
  chunks["spaceport.bank"] = ves::demo::demo_spaceport_bank();
  // Holds chunks by reference, so it must not outlive this function. It hands out copies, which
  // lets several scenes name the same chunk.
  const ves::tools::SCENE_RESOURCES resources = [&](const std::string& name, std::string* error) {
    const auto found = chunks.find(name);
    if (found != chunks.end()) return std::optional<ves::tools::Bytes>(found->second);
    *error = "not made by the demo";
    return std::optional<ves::tools::Bytes>();
  };
  // Labels are checked against the demo's own label texts.
  std::string error;
  const auto labels = ves::tools::parse_text_source(read_source("gameflow_labels.txt"), &error);
  if (!labels) stop("gameflow_labels.txt", error);
  std::vector<ves::tools::BIGF_MEMBER> members;
  for (const MEMBER& m : MEMBERS) {
    const auto source = ves::tools::parse_scene_source(read_source(m.m_Source), &error);
    if (!source) stop(m.m_Source, error);
    const auto bytes = ves::tools::write_scene_member(*source, resources, &error, int32_t(labels->size()));
    if (!bytes) stop(m.m_Source, error);
    members.push_back({m.m_Name, *bytes});
  }
  const ves::tools::Bytes archive = ves::tools::bigf_archive(members);
  for (const std::string& disc : paths.disc) ves::tools::write_file(disc + "/SETS.IFF", archive);
}

}  // namespace

DEMO_STEP(scenes, "scenes", write_scenes);
