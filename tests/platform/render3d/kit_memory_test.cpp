// The kit's memory, registries, resources and actor trees.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "platform/render3d/render3d.h"
#include "tests/platform/render3d/scene_support.h"

namespace {

// An allocator that counts the blocks it has out and every request made.
struct Counting {
  // Static because KIT_ALLOCATOR holds plain function pointers, as the COUNTING table shows, with
  // no context argument to carry an object.
  static std::map<void*, int32_t> live;  // block -> class
  static int64_t requests;
  static std::set<int32_t> classes;
  static void* allocate(size_t size, int32_t mem_class) {
    void* p = std::malloc(size);
    live[p] = mem_class;
    classes.insert(mem_class);
    ++requests;
    return p;
  }
  // On an unknown block the assertion returns before std::free runs. Freeing a block twice fails
  // the same way, since the first call erased its key.
  static void free(void* p) {
    ASSERT_EQ(live.erase(p), 1u) << "a block the allocator never gave";
    std::free(p);
  }
  static size_t inquire(int32_t) { return 0; }
};
std::map<void*, int32_t> Counting::live;
int64_t Counting::requests = 0;
std::set<int32_t> Counting::classes;
const KIT_ALLOCATOR COUNTING = {"Counting", Counting::allocate, Counting::free, Counting::inquire};

class KitMemory : public ::testing::Test {
 protected:
  // The counters are static and outlive a test, so they are emptied first. The allocator goes in
  // before the test begins the kit, so that blocks taken from then on are counted.
  void SetUp() override {
    Counting::live.clear();
    Counting::requests = 0;
    Counting::classes.clear();
    previous_ = kit_allocator_set(&COUNTING);
  }
  // The value returned is the allocator being replaced, so this also checks that COUNTING stayed
  // installed throughout. The tests end the kit before this point, while their blocks can still go
  // back to the allocator that gave them.
  void TearDown() override { EXPECT_EQ(kit_allocator_set(previous_), &COUNTING); }
  const KIT_ALLOCATOR* previous_ = nullptr;
};

TEST_F(KitMemory, KitEndGivesBackEverything) {
  {
    kit_test::Scene scene;  // begins the kit, ends it at the end of the block
    std::vector<uint8_t> caller(64 * 64);
    // The pixels belong to the vector. Were the kit to free them, Counting::free would fail, as it
    // did not hand them out.
    KIT_PIXELMAP* over = kit_pixelmap_allocate("over.pix", KIT_PIXELMAP_INDEX_8, 64, 64, caller.data(), 0);
    KIT_PIXELMAP* own = kit_test::make_pixelmap("own.pix", 32, 32, [](int x, int y) { return x ^ y; });
    // One pixelmap goes into each of the two registries and the test frees neither, which leaves
    // both to kit_end.
    kit_map_add(over);
    kit_table_add(own);
    KIT_MATERIAL* m = kit_test::make_material("grey", KIT_MATERIAL_LIT | KIT_MATERIAL_TEXTURED, 0);
    m->m_pColourMap = over;
    KIT_MODEL* cube = kit_test::make_cube("cube", 1, m);
    KIT_ACTOR* a = scene.add_model(cube, 0, 0, -10);
    scene.add_model(cube, 1, 0, 0, a);  // a child
    KIT_MATRIX34 turn;
    kit_matrix34_rotate_y(&turn, 3000);
    scene.add_light(turn);
    // The returned pointer is dropped and no parent links to the actor, so only the kit's own
    // bookkeeping can find it at the end.
    kit_actor_allocate(KIT_ACTOR_LIGHT);  // never placed in a tree
    EXPECT_EQ(scene.render(), 0);
    EXPECT_GT(scene.count_not(kit_test::BACKGROUND), 0u);

    // Warm: another frame takes nothing.
    const int64_t before = Counting::requests;
    scene.clear();
    EXPECT_EQ(scene.render(), 0);
    // Requests only ever grow during a test, so even a block taken and given back within the frame
    // would show here. Comparing the live blocks would miss it.
    EXPECT_EQ(Counting::requests, before);
    // Shows that the kit really holds blocks from this allocator; without that, the empty map
    // expected after the scene would prove nothing.
    EXPECT_FALSE(Counting::live.empty());
  }
  EXPECT_TRUE(Counting::live.empty()) << Counting::live.size() << " blocks left after kit_end";
  // Every request named one of the kit's classes.
  const std::set<int32_t> known = {KIT_CLASS_SCRATCH, KIT_CLASS_PIXELMAP, KIT_CLASS_PIXELS, KIT_CLASS_VERTICES,
                                   KIT_CLASS_FACES,   KIT_CLASS_NAME,     KIT_CLASS_MODEL,  KIT_CLASS_MATERIAL,
                                   KIT_CLASS_EDGES,   KIT_CLASS_ACTOR,    KIT_CLASS_LIGHT,  KIT_CLASS_CAMERA,
                                   KIT_CLASS_REGISTRY};
  // The set keeps classes whose blocks are already freed, so short-lived requests are checked too.
  for (int32_t c : Counting::classes) EXPECT_TRUE(known.count(c)) << "class " << c;
}

TEST_F(KitMemory, RecordsComeWithTheirClasses) {
  kit_begin();
  struct ROW {
    void* block;
    int32_t mem_class;
  };
  KIT_ACTOR* light = kit_actor_allocate(KIT_ACTOR_LIGHT);
  KIT_ACTOR* camera = kit_actor_allocate(KIT_ACTOR_CAMERA);
  // Three vertices and one face, so that both arrays exist as blocks to look up.
  KIT_MODEL* model = kit_model_allocate("m", 3, 1);
  KIT_MATERIAL* material = kit_material_allocate("mat");
  KIT_PIXELMAP* pm = kit_pixelmap_allocate(nullptr, KIT_PIXELMAP_DEPTH_16, 4, 4, nullptr, 0);
  const ROW rows[] = {
      {light, KIT_CLASS_ACTOR},         {light->m_pTypeData, KIT_CLASS_LIGHT},
      {camera->m_pTypeData, KIT_CLASS_CAMERA}, {model, KIT_CLASS_MODEL},
      {model->m_pVertices, KIT_CLASS_VERTICES}, {model->m_pFaces, KIT_CLASS_FACES},
      {model->m_pIdentifier, KIT_CLASS_NAME},   {material, KIT_CLASS_MATERIAL},
      {pm, KIT_CLASS_PIXELMAP},                 {pm->m_pPixels, KIT_CLASS_PIXELS},
  };
  // at() throws for a key that is missing, so each pointer must be the very start of a block, not
  // an address inside a larger one.
  for (const ROW& r : rows) EXPECT_EQ(Counting::live.at(r.block), r.mem_class);
  // Four pixels of two bytes each: 4 * 2 = 8, with no padding.
  EXPECT_EQ(pm->m_RowBytes, 8);
  kit_end();
  EXPECT_TRUE(Counting::live.empty());
}

TEST_F(KitMemory, RegistriesFindTheLatestOfAName) {
  kit_begin();
  KIT_MATERIAL* first = kit_material_add(kit_material_allocate("hull"));
  KIT_MATERIAL* second = kit_material_add(kit_material_allocate("hull"));
  KIT_MATERIAL* other = kit_material_add(kit_material_allocate("hull2"));
  EXPECT_EQ(kit_material_find("hull"), second);
  EXPECT_EQ(kit_material_find("hull2"), other);
  EXPECT_EQ(kit_material_find("Hull"), nullptr);  // exact names
  EXPECT_EQ(kit_material_find("hul"), nullptr);
  // Removal takes out this one record, not the name, so the older "hull" is found again. The
  // removed material stays allocated until kit_end.
  EXPECT_EQ(kit_material_remove(second), second);
  EXPECT_EQ(kit_material_find("hull"), first);
  EXPECT_EQ(kit_material_remove(second), nullptr);  // no longer there
  kit_material_free(first);                         // freeing takes it out
  EXPECT_EQ(kit_material_find("hull"), nullptr);

  // Texture maps and shade tables are registries of their own.
  KIT_PIXELMAP* map = kit_pixelmap_allocate("MK2-1.pix", KIT_PIXELMAP_INDEX_8, 8, 8, nullptr, 0);
  KIT_PIXELMAP* table = kit_pixelmap_allocate("MK2-1.pix", KIT_PIXELMAP_INDEX_8, 256, 2, nullptr, 0);
  EXPECT_EQ(kit_map_add(map), map);
  EXPECT_EQ(kit_table_add(table), table);
  EXPECT_EQ(kit_map_find("MK2-1.pix"), map);
  EXPECT_EQ(kit_table_find("MK2-1.pix"), table);
  // The map shares its name with the table but is not in this registry, so removal goes by the
  // record and returns null.
  EXPECT_EQ(kit_table_remove(map), nullptr);
  kit_pixelmap_free(table);
  EXPECT_EQ(kit_table_find("MK2-1.pix"), nullptr);
  EXPECT_EQ(kit_map_find("MK2-1.pix"), map);

  KIT_MODEL* model = kit_model_add(kit_model_allocate("kn01_d1", 0, 0));
  EXPECT_EQ(kit_model_find("kn01_d1"), model);
  EXPECT_EQ(kit_model_remove(model), model);
  EXPECT_EQ(kit_model_find("kn01_d1"), nullptr);
  kit_end();
  // second and model were removed from their registries and not freed, so kit_end has to release
  // unregistered records as well.
  EXPECT_TRUE(Counting::live.empty());
}

TEST_F(KitMemory, ActorTrees) {
  kit_begin();
  KIT_ACTOR* root = kit_actor_allocate(KIT_ACTOR_NONE);
  KIT_ACTOR* a = kit_actor_add(root, kit_actor_allocate(KIT_ACTOR_MODEL));
  KIT_ACTOR* b = kit_actor_add(root, kit_actor_allocate(KIT_ACTOR_MODEL));
  KIT_ACTOR* c = kit_actor_add(root, kit_actor_allocate(KIT_ACTOR_MODEL));
  // Kept to check further down that relinking actors leaves the record where it is, so pointers
  // into its matrix stay good.
  const float* position = &a->m_Matrix.m[3][0];
  // Follows the forward links only; m_pLastChild is not used here and is checked separately.
  auto children = [](KIT_ACTOR* p) {
    std::vector<KIT_ACTOR*> v;
    for (KIT_ACTOR* k = p->m_pFirstChild; k; k = k->m_pNext) v.push_back(k);
    return v;
  };
  EXPECT_EQ(children(root), (std::vector<KIT_ACTOR*>{a, b, c}));  // in the order added
  // b is taken from the middle, so a must be linked on to c. The actor itself survives and is
  // added again below, at the end.
  EXPECT_EQ(kit_actor_remove(b), b);
  EXPECT_EQ(b->m_pParent, nullptr);
  EXPECT_EQ(children(root), (std::vector<KIT_ACTOR*>{a, c}));
  kit_actor_add(root, b);
  EXPECT_EQ(children(root), (std::vector<KIT_ACTOR*>{a, c, b}));
  kit_actor_add(a, c);  // moves from root to a
  EXPECT_EQ(children(root), (std::vector<KIT_ACTOR*>{a, b}));
  EXPECT_EQ(root->m_pLastChild, b);
  EXPECT_EQ(children(a), (std::vector<KIT_ACTOR*>{c}));
  // root is above c by way of a, so this add would close a ring. A refused add returns null and
  // leaves the existing links alone.
  EXPECT_EQ(kit_actor_add(c, root), nullptr);  // a loop is refused
  EXPECT_EQ(kit_actor_add(c, c), nullptr);
  EXPECT_EQ(c->m_pParent, a);
  EXPECT_EQ(position, &a->m_Matrix.m[3][0]);

  // Freeing a frees its subtree (c) and disables a light in it.
  KIT_ACTOR* light = kit_actor_add(c, kit_actor_allocate(KIT_ACTOR_LIGHT));
  EXPECT_EQ(kit_light_enable(light), 1);
  EXPECT_EQ(kit_light_enable(c), 0);  // not a light
  const size_t blocks = Counting::live.size();
  // The freed actor must also be unlinked from root, or the walk over root's children would read
  // freed memory.
  kit_actor_free(a);
  EXPECT_EQ(Counting::live.size(), blocks - 4);  // a, c, the light actor and its light
  EXPECT_EQ(children(root), (std::vector<KIT_ACTOR*>{b}));
  EXPECT_EQ(root->m_pLastChild, b);
  kit_end();
  EXPECT_TRUE(Counting::live.empty());
}

TEST_F(KitMemory, AtMostSixteenLights) {
  kit_begin();
  std::vector<KIT_ACTOR*> lights;
  for (int i = 0; i < KIT_MAX_LIGHTS + 1; ++i) lights.push_back(kit_actor_allocate(KIT_ACTOR_LIGHT));
  for (int i = 0; i < KIT_MAX_LIGHTS; ++i) EXPECT_EQ(kit_light_enable(lights[i]), 1);
  // Every place is taken by now, yet enabling a light that is already on succeeds, so it must be
  // recognised before the limit is applied.
  EXPECT_EQ(kit_light_enable(lights[0]), 1);  // already on
  EXPECT_EQ(kit_light_enable(lights[KIT_MAX_LIGHTS]), 0);
  // Any light may give up its place, not just the last one enabled; the one refused above then
  // fits.
  kit_light_disable(lights[3]);
  EXPECT_EQ(kit_light_enable(lights[KIT_MAX_LIGHTS]), 1);
  kit_end();
}

TEST_F(KitMemory, ModelUpdatePrepares) {
  kit_begin();
  // A tetrahedron-like fan with one vertex normal given and one face naming
  // a vertex the model does not have.
  KIT_MODEL* model = kit_model_allocate("fan", 4, 3);
  // Less this pivot the vertices are (0, 0, 0), (2, 0, 0), (0, 2, 0) and (0, 0, -4), the figures
  // behind the bounds and radius below.
  model->m_Pivot = {1, 0, 0};
  model->m_pVertices[0].m_Position = {1, 0, 0};
  model->m_pVertices[1].m_Position = {3, 0, 0};
  model->m_pVertices[2].m_Position = {1, 2, 0};
  model->m_pVertices[3].m_Position = {1, 0, -4};
  model->m_pVertices[3].m_Normal = {0, 0, -5};
  model->m_pFaces[0] = {{0, 1, 2}, {}, nullptr, 0, 0, 0, {}, 0};
  model->m_pFaces[1] = {{0, 3, 1}, {}, nullptr, 0, 0, 0, {}, 0};
  model->m_pFaces[2] = {{0, 1, 9}, {}, nullptr, 0, 0, 0, {}, 0};
  kit_model_update(model);
  const KIT_FACE& f = model->m_pFaces[0];
  // Edges (2, 0, 0) and (0, 2, 0) have the cross product (0, 0, 4), which is (0, 0, 1) made unit.
  // The plane passes through z = 0, hence the distance of 0.
  EXPECT_FLOAT_EQ(f.m_Normal.z, 1);
  EXPECT_FLOAT_EQ(f.m_Distance, 0);
  EXPECT_FLOAT_EQ(model->m_pFaces[1].m_Normal.y, -1);
  // Vertex 0 touches faces 0 and 1: (0, 0, 1) + (0, -1, 0), made unit.
  EXPECT_NEAR(model->m_pVertices[0].m_Normal.y, -std::sqrt(0.5f), 1e-6);
  EXPECT_NEAR(model->m_pVertices[0].m_Normal.z, std::sqrt(0.5f), 1e-6);
  // Computed from its only valid face, this normal would be (0, -1, 0) with z = 0, so -1 shows
  // that the given one was kept.
  EXPECT_FLOAT_EQ(model->m_pVertices[3].m_Normal.z, -1);  // given, made unit
  EXPECT_FLOAT_EQ(model->m_BoundsMin.z, -4);
  EXPECT_FLOAT_EQ(model->m_BoundsMax.x, 2);  // less the pivot
  // Measured from the pivot, where vertex 3 is farthest at 4. From the model's origin it would be
  // the root of 17, about 4.12.
  EXPECT_FLOAT_EQ(model->m_Radius, 4);
  // Two good faces have 3 + 3 edges, less the shared one: 5. Counting the bad face would add 1-9
  // and 9-0 and give 7.
  EXPECT_EQ(model->m_nEdges, 5);  // 0-1 shared; the bad face adds none
  kit_end();
}

TEST_F(KitMemory, PixelmapFillKeepsToItsArea) {
  kit_begin();
  std::vector<uint16_t> memory(10 * 6, 7);
  KIT_PIXELMAP* pm = kit_pixelmap_allocate(nullptr, KIT_PIXELMAP_DEPTH_16, 4, 3, memory.data(), 0);
  // Ten pixels of two bytes, the full width of memory, so each row of four steps over the six
  // pixels outside the map.
  pm->m_RowBytes = 20;
  pm->m_BaseX = 2;
  pm->m_BaseY = 1;
  // With the base at (2, 1) the fill starts at index 1 * 10 + 2 = 12 and ends at 3 * 10 + 5 = 35,
  // changing 12 of the 60 pixels.
  kit_pixelmap_fill(pm, 0xFFFF);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
      EXPECT_EQ(memory[size_t(y * 10 + x)], inside ? 0xFFFF : 7) << x << "," << y;
    }
  EXPECT_EQ(kit_pixelmap_allocate(nullptr, 4, 4, 4, nullptr, 0), nullptr);  // no such type
  kit_end();
}

}  // namespace
