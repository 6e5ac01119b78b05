// The name registries: for each, 64 chains of entries by the hash of the
// name, the latest added first.
#include <cstring>

#include "platform/render3d/kit_internal.h"

namespace ves::kit {

namespace {

// m_pName is the caller's pointer, not a copy, so the string must stay alive and unchanged while
// the entry exists.
struct REGISTRY_ENTRY {
  REGISTRY_ENTRY* m_pNext;
  void* m_pItem;
  const char* m_pName;
  uint32_t m_Hash;
};
static_assert(sizeof(void*) != 8 || sizeof(REGISTRY_ENTRY) <= 56, "an entry fits the Registry pool");

constexpr int BUCKETS = 64;
REGISTRY_ENTRY* g_buckets[REGISTRY_COUNT][BUCKETS];

// FNV-1a over the bytes. A null name hashes like an empty one, so it can be added, but
// registry_find never returns its entry.
uint32_t hash_of(const char* name) {
  uint32_t h = 2166136261u;
  for (const char* c = name; c && *c; ++c) h = (h ^ uint8_t(*c)) * 16777619u;
  return h;
}

}  // namespace

bool registry_add(REGISTRY registry, void* item, const char* name) {
  auto* entry = static_cast<REGISTRY_ENTRY*>(allocate(sizeof(REGISTRY_ENTRY), KIT_CLASS_REGISTRY));
  if (!entry) return false;
  const uint32_t h = hash_of(name);
  // A reference to the chain's head: the new entry goes in front, so of two equal names the later
  // one is found.
  REGISTRY_ENTRY*& head = g_buckets[registry][h % BUCKETS];
  *entry = {head, item, name, h};
  head = entry;
  return true;
}

// Looks through all 64 chains, since the item alone does not give the name's hash, and takes out
// at most one entry.
bool registry_remove(REGISTRY registry, void* item) {
  for (REGISTRY_ENTRY*& head : g_buckets[registry]) {
    // link points at the pointer to change, so removing the head needs no special case.
    for (REGISTRY_ENTRY** link = &head; *link; link = &(*link)->m_pNext) {
      if ((*link)->m_pItem != item) continue;
      REGISTRY_ENTRY* entry = *link;
      *link = entry->m_pNext;
      release(entry);
      return true;
    }
  }
  return false;
}

void* registry_find(REGISTRY registry, const char* name) {
  if (!name) return nullptr;
  const uint32_t h = hash_of(name);
  for (const REGISTRY_ENTRY* e = g_buckets[registry][h % BUCKETS]; e; e = e->m_pNext)
    if (e->m_Hash == h && e->m_pName && std::strcmp(e->m_pName, name) == 0) return e->m_pItem;
  return nullptr;
}

void registry_forget(void* item) {
  for (int r = 0; r < REGISTRY_COUNT; ++r)
    while (registry_remove(REGISTRY(r), item)) {
    }
}

void registry_clear() {
  for (auto& registry : g_buckets) {
    for (REGISTRY_ENTRY*& head : registry) {
      while (head) {
        // Read before release, as the block is gone afterwards.
        REGISTRY_ENTRY* next = head->m_pNext;
        release(head);
        head = next;
      }
    }
  }
}

}  // namespace ves::kit
