// Placeholder of the cockpit's target stepping until it is built: the
// player's target is dropped; no overlay is drawn; the panel keys only log
// and every frame passes the targeting gate.
#include "engine/core/placeholder_log.h"
#include "space/cockpit/targeting.h"
#include "space/world/space_world.h"

uint8_t gunsight_on_target = 0;

void step_target(SPACE_WORLD* world, int32_t start, int32_t direction, int32_t hostile_only) {
  ves::placeholder_call("step_target %d %d %d", start, direction, hostile_only);
  if (world->m_PlayerObject >= 0) world->m_Objects[world->m_PlayerObject].m_Target = -1;
}
void draw_target_overlay(SPACE_WORLD*) {}
void target_panel_key(SPACE_WORLD*, int32_t direction) { ves::placeholder_call("target_panel_key %d", direction); }
bool targeting_gate(SPACE_WORLD*) { return true; }
