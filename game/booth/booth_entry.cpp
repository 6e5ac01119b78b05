/*
 * Wraps the caller's screens function in the setup and release that every booth visit shares. The
 * order is fixed: the file must be open before a form is entered, and the assets loaded before the
 * screens draw with them.
 */
#include "engine/core/settings.h"
#include "engine/input/mouse.h"
#include "game/booth/booth_entries.h"
#include "game/booth/booth_transitions.h"

namespace {

constexpr const char* BOOTH_FILE = "booth.iff";
constexpr IFF_ID ID_BOOT = ves::make_id("BOOT");
constexpr int16_t POINTER_X = 320, POINTER_Y = 300;

}  // namespace

void run_booth_entry(BOOTH_TERMINAL* booth, int32_t direct, void (*screens)(BOOTH_TERMINAL* booth)) {
  // Cleared first, because booth_load_assets sets it to 1 only when booth sound is enabled.
  booth->m_AmbientOn = 0;
  booth->m_DirectEntry = direct;
  booth->m_BoothFile.iff_open_read(BOOTH_FILE);
  enter_booth_form(booth, ID_BOOT);
  mouse_warp(POINTER_X, POINTER_Y);
  booth_logo(booth);
  booth_load_assets(booth);
  if (game_settings.m_AnimTrans) booth_open_anim(booth);
  screens(booth);
  if (game_settings.m_AnimTrans) booth_close_anim(booth);
  release_booth_assets(booth);
}
