#include "game/booth/bbs/bbs_texts.h"

int32_t draw_mission_offer_text(const CANVAS*, int32_t, int32_t, const TEXT_FONT*, const uint8_t*, const BBS_POSTING&,
                                int32_t, int32_t, int32_t) {
  return 0;
}
