#include "space/combat/projectiles.h"

#include "space/world/space_world.h"

void move_projectiles(SPACE_WORLD* world) {
  for (PROJECTILE& p : world->m_Projectiles) {
    if (p.m_Type == 0) continue;
    if (--p.m_Frames == 0) {
      p.m_Type = 0;
      p.m_pActor->m_Kind = KIT_ACTOR_NONE;
    }
    // A bolt freed this frame still moves once.
    for (int a = 0; a < 3; ++a) p.m_pPosition[a] += p.m_Velocity[a];
  }
}
