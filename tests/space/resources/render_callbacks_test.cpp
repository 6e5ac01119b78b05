// The render callbacks, called by the 3D kit while it draws a scene: the
// screen position they store, the overlay shape, and the animated texture's
// frame swapped in and out.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/display.h"
#include "platform/render3d/render3d.h"
#include "space/effects/effect_records.h"
#include "space/resources/render_callbacks.h"
#include "space/resources/space_resources.h"
#include "tests/space/resources/resources_fixture.h"
#include "tools/common/shape_set_memory.h"
#include "tools/writers/gfx/shape_writer.h"

namespace {

using ves::test::ResourcesTest;

// With 65536 units to a full turn, this is 10010 / 65536 of 360 degrees.
constexpr KIT_ANGLE FOV = 0x271A;  // 55 degrees as the game gives it
constexpr uint8_t BACK = 0;
constexpr uint8_t OVERLAY = 200;

// The 2D drawing's screen bitmap and the kit's colour pixelmap are laid over one buffer, so a
// shape drawn by a callback and a model drawn by the kit land in the same pixels and pixel() reads
// both.
class CallbackTest : public ResourcesTest {
 protected:
  void SetUp() override {
    ResourcesTest::SetUp();
    ves::tools::ModelMaterialSource frames = ves::test::plain_material("FRAMES", 0);
    frames.flags = 0x08;  // textured, unlit
    frames.map = "FR0.pix";
    // These entries must be in place before open_archives writes them out. The colours 90, 91, 50
    // and 60 all differ, so a single pixel tells what was drawn there.
    models["OV.IFF"] = ves::tools::model_file(ves::test::square_model("OV", 4.0f, ves::test::plain_material("OVM", 90)));
    models["SP.IFF"] = ves::tools::model_file(ves::test::square_model("SP", 4.0f, ves::test::plain_material("SPM", 91)));
    models["AN.IFF"] = ves::tools::model_file(ves::test::square_model("AN", 4.0f, frames));
    pixelmaps["FR0.iff"] = ves::tools::pixelmap_file(ves::test::filled_pixelmap(8, 8, 50));
    pixelmaps["FR1.iff"] = ves::tools::pixelmap_file(ves::test::filled_pixelmap(8, 8, 60));
    open_archives();
    clear_caches();
    // The bitmap and the pixelmaps below hold pointers into these two vectors, so both get their
    // full size first; the tests only refill them in place.
    colour.assign(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT, BACK);
    depth.assign(colour.size(), 0xFFFF);
    saved_bitmap = screen_bitmap;
    saved_canvas = screen_canvas;
    screen_bitmap = GFX_BITMAP{colour.data(), SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
    screen_canvas = CANVAS{&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
    colour_map = kit_pixelmap_allocate("colour", KIT_PIXELMAP_INDEX_8, SCREEN_WIDTH, SCREEN_HEIGHT, colour.data(), 0);
    depth_map = kit_pixelmap_allocate("depth", KIT_PIXELMAP_DEPTH_16, SCREEN_WIDTH, SCREEN_HEIGHT, depth.data(), 0);
    BrZbBegin(KIT_PIXELMAP_INDEX_8, KIT_PIXELMAP_DEPTH_16);
    // The camera hangs from the same root as the models and is not moved, so the points given to
    // show() count as camera-frame points, with negative z in front.
    camera = kit_actor_add(root, kit_actor_allocate(KIT_ACTOR_CAMERA));
    kit_actor_camera(camera)->m_FieldOfView = FOV;
    // Shape 0 of the space shapes: a 3 x 3 block.
    ves::tools::ShapeSetWriter shapes;
    ves::tools::IndexedImage block{3, 3, std::vector<uint8_t>(9, OVERLAY)};
    shapes.add_shape(block, 0, 0, 0);
    shape_memory = std::make_unique<ves::tools::ShapeSetMemory>(shapes.finish());
    space_shapes = shape_memory->set();
  }
  void TearDown() override {
    // The globals must let go of this fixture's memory, since the buffers and the shape set are
    // members and die with it after TearDown.
    space_shapes = nullptr;
    screen_bitmap = saved_bitmap;
    screen_canvas = saved_canvas;
    ResourcesTest::TearDown();
  }
  // A loaded model with the callback, on the object's actor at the point.
  KIT_ACTOR* show(int32_t slot, int32_t model_slot, const char* file, KIT_MODEL_CALLBACK callback, float x, float y,
                  float z) {
    load_model_file(world.get(), model_slot, file, callback);
    KIT_ACTOR* a = object(slot).m_pActor;
    a->m_Kind = KIT_ACTOR_MODEL;
    a->m_pModel = world->m_ModelSlots[model_slot].m_pModel;
    a->m_Matrix.m[3][0] = x;
    a->m_Matrix.m[3][1] = y;
    a->m_Matrix.m[3][2] = z;
    return a;
  }
  void render() {
    ASSERT_EQ(BrZbSceneRender(root, camera, colour_map, depth_map), 0);
    kit_zb_scene_add(root);
    kit_zb_scene_end();
  }
  // Where the game's projection puts a camera-frame point.
  static double screen_x(double x, double z) { return 320.0 + focal() * x / -z; }
  static double screen_y(double y, double z) { return 240.0 - focal() * y / -z; }
  // Half the screen height over the tangent of half the field of view. Multiplying by pi rather
  // than two pi halves the angle: about 27.5 degrees here, which gives about 461 pixels.
  static double focal() { return 240.0 / std::tan(double(FOV) / 65536.0 * M_PI); }
  uint8_t pixel(int32_t x, int32_t y) const { return colour[size_t(y) * SCREEN_WIDTH + size_t(x)]; }

  std::vector<uint8_t> colour;
  std::vector<uint16_t> depth;
  GFX_BITMAP saved_bitmap{};
  CANVAS saved_canvas{};
  KIT_PIXELMAP* colour_map = nullptr;
  KIT_PIXELMAP* depth_map = nullptr;
  KIT_ACTOR* camera = nullptr;
  std::unique_ptr<ves::tools::ShapeSetMemory> shape_memory;
};

// The point (10, 5, -100) projects to about (366, 217). The square of half size 4 reaches some 18
// pixels to either side there, so five pixels from the stored position is still model but outside
// the 3 x 3 shape.
TEST_F(CallbackTest, OverlayStoresTheScreenPositionAndDrawsTheShapeThere) {
  show(30, 0, "ov.iff", overlay_callback, 10.0f, 5.0f, -100.0f);
  SPACE_OBJECT& o = object(30);
  o.m_Ship = 1;
  o.m_Overlay = 0;
  render();
  const double x = screen_x(10.0, -100.0), y = screen_y(5.0, -100.0);
  EXPECT_NEAR(o.m_ScreenX, x, 1.0);
  EXPECT_NEAR(o.m_ScreenY, y, 1.0);
  EXPECT_EQ(o.m_OnScreen, 2);
  EXPECT_EQ(pixel(o.m_ScreenX + 1, o.m_ScreenY + 1), OVERLAY);
  EXPECT_EQ(pixel(o.m_ScreenX + 5, o.m_ScreenY + 5), 90) << "the model drawn around it";

  // Not a craft: the model is not drawn, the position still taken.
  std::fill(colour.begin(), colour.end(), BACK);
  // The first pass left its depths behind. Without this they could hide a second drawing, and the
  // count of untouched pixels would prove nothing.
  std::fill(depth.begin(), depth.end(), uint16_t(0xFFFF));
  o.m_Ship = 0;
  o.m_Overlay = -1;
  o.m_ScreenX = o.m_ScreenY = 0;
  render();
  EXPECT_NEAR(o.m_ScreenX, x, 1.0);
  EXPECT_EQ(std::count(colour.begin(), colour.end(), BACK), std::ptrdiff_t(colour.size()));
}

TEST_F(CallbackTest, ScreenPositionGoesToTheFoeAndAggressorWords) {
  show(31, 1, "sp.iff", screen_position_callback, -20.0f, -8.0f, -60.0f);
  render();
  EXPECT_NEAR(object(31).m_Foe, screen_x(-20.0, -60.0), 1.0);
  EXPECT_NEAR(object(31).m_Aggressor, screen_y(-8.0, -60.0), 1.0);
  EXPECT_EQ(pixel(int32_t(screen_x(-20.0, -60.0)), int32_t(screen_y(-8.0, -60.0))), 91);
}

TEST_F(CallbackTest, TheAnimatedTextureShowsTheCurrentFrameAndPutsFrameZeroBack) {
  load_model_file(world.get(), 2, "an.iff", animated_texture_callback);
  // The model's material names FR0.pix as its map, so the model is loaded before the frame is
  // looked up. Frame 1 is named by no material and is loaded by hand.
  KIT_PIXELMAP* frame0 = kit_map_find("FR0.pix");
  ASSERT_TRUE(frame0);
  KIT_PIXELMAP* frame1 = find_or_load_pixelmap("FR1.pix");
  ASSERT_TRUE(frame1);
  void* own = frame0->m_pPixels;
  ANIM_GROUP group{};
  group.m_pFrames[0] = frame0;
  group.m_pFrames[1] = frame1;
  group.m_fLoaded[0] = group.m_fLoaded[1] = 1;
  group.m_pSavedPixels = own;
  group.m_nFrames = 2;
  EFFECT_SLOT slot;
  slot.m_pGroup = &group;
  slot.m_Frame = 1;
  KIT_ACTOR* a = kit_actor_add(root, kit_actor_allocate(KIT_ACTOR_MODEL));
  a->m_pModel = world->m_ModelSlots[2].m_pModel;
  a->m_pUser = &slot;
  a->m_Matrix.m[3][2] = -30.0f;
  struct CASE {
    uint8_t frame, loaded;
    uint8_t shown;
  };
  // Frame 1 shows its 60 when loaded, frame 0 its own 50, and frame 1 marked as not loaded falls
  // back to the 50 of frame 0.
  for (const CASE& c : {CASE{1, 1, 60}, CASE{0, 1, 50}, CASE{1, 0, 50}}) {
    slot.m_Frame = c.frame;
    group.m_fLoaded[1] = c.loaded;
    render();
    EXPECT_EQ(pixel(320, 240), c.shown) << int(c.frame) << " " << int(c.loaded);
    EXPECT_EQ(frame0->m_pPixels, own);
    // The pointer being back is not enough: the pixels behind it must also be unchanged, so
    // copying a frame over frame 0 would fail here.
    EXPECT_EQ(static_cast<uint8_t*>(own)[0], 50);
    std::fill(depth.begin(), depth.end(), uint16_t(0xFFFF));
  }
}

}  // namespace
