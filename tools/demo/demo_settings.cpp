// The demo install's GLOM.FIX: disc 1 in the drive, all sound and
// transitions on. Written only where none is: the player's options stay.
#include "engine/core/settings.h"
#include "space/joystick_calibration.h"
#include "tools/demo/demo_data.h"
#include "tools/common/file_bytes.h"

namespace {

void write_demo_settings(const ves::demo::Paths& paths) {
  GAME_SETTINGS s;
  s.cd_path = paths.disc[0];
  s.install_path = paths.install;
  s.m_VidTrans = s.m_AnimTrans = 1;
  s.m_GlobalSound = s.m_PlanetMusic = s.m_SpaceMusic = 1;
  s.m_SpaceSfx = s.m_BoothSfx = s.m_CompSpeech = s.m_EngineNoise = 1;
  s.m_GraphicDetail = 1;
  JOYSTICK_CALIBRATION c;
  const std::string text = format_settings(s, c);
  ves::demo::write_player_file(paths.install + "/GLOM.FIX", ves::tools::Bytes(text.begin(), text.end()));
}

}  // namespace

DEMO_STEP(settings, "settings", write_demo_settings);
