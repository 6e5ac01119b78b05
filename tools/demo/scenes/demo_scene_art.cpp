// The demo scenes' pictures and object shapes, painted here: the spaceport
// of Hermes (the plaza at dusk, the landing field, the bar) and a moon's
// surface. All share one palette layout, so that one shape set serves them.
#include <cmath>

#include "tools/demo/scenes/demo_scene_paint.h"
#include "tools/demo/scenes/demo_scenes.h"
#include "tools/writers/gfx/font_writer.h"
#include "tools/writers/scenes/scene_writer.h"
#include "tools/writers/gfx/shape_writer.h"

namespace ves::demo {

namespace {

constexpr double PI = 3.14159265358979;

// The palette layout: ramps of 6-bit colours, dark to light.
constexpr int SKY = 16, SKY_N = 48;
constexpr int GROUND = 64, GROUND_N = 32;
constexpr int WALL = 96, WALL_N = 32;
// The ramps lie end to end without overlapping, so an offset past a ramp's length lands in the
// next colour: WARM + 15 is the brightest warm tone, while WARM + 16 is already CYAN's darkest.
constexpr int WARM = 128, CYAN = 144, RED = 160, GREEN = 176, METAL = 192;  // 16 each
constexpr int STAR = 208, HILL = 216, DARK = 240;                           // 8 each
constexpr int GLASS = 224;                                                  // 16

// Fills the ramps that look the same in each scene. SKY, GROUND and HILL stay black until
// hermes_palette or moon_palette sets them. The object shapes use none of those three, so they
// keep their colours under either palette.
Palette6 base_palette() {
  Palette6 p{};
  ramp(p, WALL, WALL_N, 6, 9, 16, 36, 44, 54);
  ramp(p, WARM, 16, 24, 12, 2, 63, 56, 30);
  ramp(p, CYAN, 16, 0, 8, 12, 36, 63, 63);
  ramp(p, RED, 16, 12, 0, 0, 63, 36, 28);
  ramp(p, GREEN, 16, 0, 10, 4, 34, 63, 40);
  ramp(p, METAL, 16, 10, 10, 12, 56, 56, 58);
  ramp(p, STAR, 8, 28, 28, 34, 63, 63, 63);
  ramp(p, GLASS, 16, 4, 10, 20, 20, 40, 56);
  ramp(p, DARK, 8, 1, 1, 3, 6, 6, 10);
  return p;
}

// Dusk: the sky runs from dark violet at the top to orange at the horizon, because vertical_ramp
// lays SKY out from its first entry downward.
Palette6 hermes_palette() {
  Palette6 p = base_palette();
  ramp(p, SKY, SKY_N, 5, 3, 16, 60, 34, 16);
  ramp(p, GROUND, GROUND_N, 8, 8, 12, 30, 29, 34);
  ramp(p, HILL, 8, 7, 4, 14, 22, 12, 24);
  return p;
}

// Replaces the same three ramps with a nearly black sky, grey ground and a blue HILL. Changing a
// ramp's place here but not in hermes_palette would break the painters that both scenes share.
Palette6 moon_palette() {
  Palette6 p = base_palette();
  ramp(p, SKY, SKY_N, 0, 0, 2, 4, 4, 10);
  ramp(p, GROUND, GROUND_N, 10, 10, 10, 44, 43, 40);
  ramp(p, HILL, 8, 4, 10, 24, 20, 36, 60);  // the planet in the sky
  return p;
}

// Ground from its far (lighter, hazy) row to its near one, with the plaza's
// tiles drawn toward a vanishing point.
void plaza_ground(IndexedImage& img, int top, bool tiles) {
  // The shade falls from GROUND + 22 at the top row towards GROUND + 4. With top 300 and height
  // 480, the last row gives 179 * 18 / 180 = 17, so GROUND + 5. A top at or below the image's end
  // skips the loop, and with it the division.
  for (int y = top; y < img.height; ++y)
    fill_rect(img, 0, y, img.width - 1, y, uint8_t(GROUND + 22 - (y - top) * 18 / (img.height - top)));
  if (!tiles) return;
  // The lines meet ten rows above the ground's edge and run to points far outside the picture on
  // both sides. They rely on line() clipping each pixel, which keeps their slopes true.
  for (int x = -640; x <= 1280; x += 80) line(img, 320, top - 10, x, img.height - 1, uint8_t(GROUND + 26));
  // Squaring k widens the gaps toward the viewer: with top 300 the rows are 302, 308, 318, 332 and
  // so on to 462 at k = 9. The next one, 500, is below the picture.
  for (int k = 1; k < 12; ++k) {
    const int y = top + k * k * 2;
    if (y < img.height) line(img, 0, y, img.width - 1, y, uint8_t(GROUND + 25));
  }
}

// Paints back to front: sky, stars, far ridge, near ridge. The stars keep to the upper half of the
// sky, above the highest point the far ridge can reach, 69 rows over the horizon. The ridges are
// laid out for a picture 640 wide.
void sky_and_hills(IndexedImage& img, int horizon, uint32_t seed) {
  vertical_ramp(img, 0, 0, img.width - 1, horizon, SKY, SKY_N);
  speckle(img, 0, 0, img.width - 1, horizon / 2, 160, STAR, 8, seed);
  // Both outlines start and end on the horizon, so that the polygon closes along a flat base under
  // the wavy crest.
  std::vector<std::pair<double, double>> far = {{0, double(horizon)}}, near = {{0, double(horizon)}};
  for (int x = 0; x <= 640; x += 20) {
    far.emplace_back(x, horizon - 38 - 22 * std::sin(x * 0.013 + 1.0) - 9 * std::sin(x * 0.051));
    near.emplace_back(x, horizon - 16 - 12 * std::sin(x * 0.021 + 2.5) - 5 * std::sin(x * 0.09));
  }
  far.emplace_back(640, horizon);
  near.emplace_back(640, horizon);
  fill_polygon(img, far, HILL + 2);
  fill_polygon(img, near, HILL + 5);
}

// The post is four pixels wide with a light stripe one pixel in from its left side, and its foot
// spreads six pixels to either side.
void lamp_post(IndexedImage& img, int x, int top, int bottom) {
  fill_rect(img, x, top, x + 3, bottom, METAL + 4);
  fill_rect(img, x + 1, top, x + 1, bottom, METAL + 9);
  fill_rect(img, x - 6, bottom - 3, x + 9, bottom, METAL + 3);
}

// Corners are inclusive, so a crate covers w + 1 by h + 1 pixels. The frame goes on before the
// diagonals, which therefore show over it at the corners.
void crate(IndexedImage& img, int x, int y, int w, int h) {
  fill_rect(img, x, y, x + w, y + h, WARM + 1);
  frame_rect(img, x, y, x + w, y + h, WARM + 4);
  line(img, x, y, x + w, y + h, WARM + 3);
  line(img, x + w, y, x, y + h, WARM + 3);
}

// The control tower on the left of the plaza; the radar dish sits on its
// mast, the beacon beside it.
void tower(IndexedImage& img) {
  horizontal_ramp(img, 50, 110, 120, 430, WALL + 4, 18);
  // A window is dark when x + y divides by 5, which scatters a few dark ones among the lit: at y =
  // 154 the middle window has 76 + 154 = 230 and is dark, while its neighbours, 212 and 248, are
  // lit. The door painted below covers most of the lowest row of windows.
  for (int y = 130; y < 400; y += 24)
    for (int x = 58; x < 112; x += 18) fill_rect(img, x, y, x + 12, y + 9, uint8_t((x + y) % 5 ? WARM + 9 : WALL + 2));
  fill_rect(img, 30, 96, 140, 110, METAL + 6);
  line(img, 30, 96, 140, 96, METAL + 12);
  // The mast is five pixels wide, the same as the upright in the radar dish shapes, so that the
  // two can join.
  fill_rect(img, 83, 78, 87, 96, METAL + 8);
  fill_rect(img, 60, 395, 110, 430, DARK + 2);  // the bar's door
  text(img, 85, 380, tools::demo_font(12, true), "BAR", WARM + 12, true);
}

void trade_hall(IndexedImage& img) {
  horizontal_ramp(img, 330, 150, 625, 425, WALL + 6, 12);
  fill_polygon(img, {{320, 152}, {635, 152}, {610, 124}, {345, 124}}, METAL + 4);
  line(img, 345, 124, 610, 124, METAL + 11);
  for (int x = 345; x < 615; x += 45) vertical_ramp(img, x, 205, x + 35, 245, GLASS + 3, 10);
  // The dark opening is 91 x 146 pixels with its inclusive corners, exactly the size of the door
  // shapes in hermes_shapes. Resize both together.
  fill_rect(img, 435, 280, 525, 425, DARK + 1);
  frame_rect(img, 432, 277, 528, 425, METAL + 10);
  fill_rect(img, 420, 256, 540, 274, DARK + 2);
  text(img, 480, 257, tools::demo_font(15, true), "TRADE HALL", CYAN + 12, true);
}

// The smaller, lighter ellipse one row higher gives the pad a raised rim. Six red lights then
// cross its middle from x = 165 to 295, and the shuttle comes last so that it hides those behind
// it.
void launch_pad(IndexedImage& img) {
  fill_disc(img, 230, 300, 72, 10, METAL + 5);
  fill_disc(img, 230, 299, 60, 7, METAL + 7);
  for (int x = 165; x <= 295; x += 26) fill_rect(img, x, 300, x + 1, 301, RED + 10);
  // A shuttle standing on it.
  fill_polygon(img, {{215, 296}, {245, 296}, {238, 262}, {230, 246}, {222, 262}}, METAL + 10);
  fill_polygon(img, {{210, 296}, {218, 280}, {218, 296}}, METAL + 6);
  fill_polygon(img, {{250, 296}, {242, 280}, {242, 296}}, METAL + 6);
}

// The order is the depth: each call paints over the ones before. The ground must follow the sky,
// since both cover row 300, and the tower, hall, posts and crates must follow the ground to stand
// in front of its tiles.
IndexedImage hermes_plaza() {
  IndexedImage img = blank(640, 480);
  sky_and_hills(img, 300, 2024);
  plaza_ground(img, 300, true);
  launch_pad(img);
  tower(img);
  trade_hall(img);
  lamp_post(img, 200, 250, 432);
  lamp_post(img, 300, 250, 432);
  crate(img, 140, 388, 34, 30);
  crate(img, 178, 398, 24, 20);
  return img;
}

// A small shuttle lying on the ground, its box 120 x 60 from (x, y).
void moon_shuttle(IndexedImage& img, int x, int y) {
  // The hull comes first, then the cabin on its upper edge at y + 18, the window inside the cabin,
  // and the legs, which reach row y + 59. Both the field and the moon call this, so a change shows
  // in both pictures.
  fill_polygon(img, {{x, y + 50}, {x + 110, y + 50}, {x + 120, y + 36}, {x + 90, y + 18}, {x + 20, y + 18}}, METAL + 8);
  fill_polygon(img, {{x + 30, y + 18}, {x + 80, y + 18}, {x + 70, y}, {x + 40, y}}, METAL + 11);
  vertical_ramp(img, x + 45, y + 4, x + 66, y + 15, GLASS + 4, 8);
  fill_rect(img, x + 10, y + 50, x + 16, y + 59, METAL + 3);
  fill_rect(img, x + 96, y + 50, x + 102, y + 59, METAL + 3);
  for (int k = 0; k < 4; ++k) fill_rect(img, x + 28 + 16 * k, y + 32, x + 36 + 16 * k, y + 38, WARM + 12);
}

// The repair gantry left of the parked ship: a lattice tower with an arm
// reaching over the ship's nose.
void repair_gantry(IndexedImage& img) {
  fill_rect(img, 18, 168, 24, 372, METAL + 6);
  fill_rect(img, 66, 168, 72, 372, METAL + 6);
  // Seven bays of 28 rows: the last starts at 344, and its braces end at 372, level with the feet
  // of the legs. A new height for the tower should keep to whole bays.
  for (int y = 176; y < 372; y += 28) {
    line(img, 24, y, 66, y + 28, METAL + 4);
    line(img, 66, y, 24, y + 28, METAL + 4);
    fill_rect(img, 24, y, 66, y + 2, METAL + 8);
  }
  fill_rect(img, 12, 160, 190, 172, RED + 8);
  line(img, 12, 160, 190, 160, RED + 12);
  fill_rect(img, 176, 172, 180, 236, METAL + 9);  // the hoist's line
  fill_rect(img, 168, 236, 188, 244, METAL + 11);
  text(img, 110, 150, tools::demo_font(12, true), "REPAIRS", WARM + 12, true);
}

// The parts store in front of the ship, left of where the labels show.
void parts_store(IndexedImage& img) {
  fill_rect(img, 116, 418, 208, 470, WALL + 10);
  fill_polygon(img, {{108, 420}, {216, 420}, {206, 406}, {118, 406}}, METAL + 5);
  vertical_ramp(img, 122, 440, 164, 462, GLASS + 3, 10);
  fill_rect(img, 176, 436, 200, 470, DARK + 2);  // the door
  frame_rect(img, 174, 434, 202, 470, METAL + 10);
  // Centred on 143, the middle of the window from 122 to 164, not on the whole front, which leaves
  // the door's side clear.
  text(img, 143, 423, tools::demo_font(11, true), "PARTS", CYAN + 12, true);
}

IndexedImage hermes_field() {
  IndexedImage img = blank(640, 480);
  sky_and_hills(img, 280, 77);
  plaza_ground(img, 280, false);
  // The player's ship, parked.
  fill_polygon(img, {{120, 360}, {470, 360}, {520, 330}, {430, 300}, {200, 300}, {90, 335}}, METAL + 7);
  fill_polygon(img, {{200, 300}, {430, 300}, {400, 270}, {250, 270}}, METAL + 10);
  vertical_ramp(img, 290, 276, 370, 296, GLASS + 4, 10);
  fill_polygon(img, {{140, 360}, {170, 360}, {150, 400}, {130, 400}}, METAL + 3);
  fill_polygon(img, {{420, 360}, {450, 360}, {470, 400}, {450, 400}}, METAL + 3);
  // Three upright cylinders, at x = 520, 554 and 588, each closed by a lighter ellipse centred on
  // its top row.
  for (int x = 520; x < 620; x += 34) {
    fill_rect(img, x, 250, x + 24, 380, WALL + 10);
    fill_disc(img, x + 12, 250, 12, 5, WALL + 14);
  }
  // The mast stands within the columns of the third cylinder, 588 to 612, so it has to be painted
  // after the loop to show in front.
  fill_rect(img, 600, 180, 603, 380, METAL + 5);  // the beacon's mast
  fill_rect(img, 20, 380, 110, 430, WALL + 6);
  text(img, 65, 392, tools::demo_font(13, true), "PLAZA", CYAN + 12, true);
  repair_gantry(img);
  parts_store(img);
  moon_shuttle(img, 475, 385);
  text(img, 535, 452, tools::demo_font(12, true), "MOON SHUTTLE", WARM + 12, true);
  return img;
}

IndexedImage hermes_bar() {
  IndexedImage img = blank(640, 480);
  vertical_ramp(img, 0, 0, 639, 330, WALL, 14);
  for (int x = 0; x < 640; x += 64) fill_rect(img, x, 0, x + 3, 330, WALL + 2);
  plaza_ground(img, 330, false);
  fill_rect(img, 140, 260, 520, 340, WARM + 2);
  fill_rect(img, 140, 256, 520, 262, WARM + 7);
  for (int x = 170; x < 500; x += 22) {
    // As x grows by 22, its remainder by 3 moves on by one, so every third bottle is red: 170 is
    // green, 192 red, 214 and 236 green, 258 red.
    fill_rect(img, x, 170, x + 8, 210, uint8_t(x % 3 ? GREEN + 8 : RED + 9));
    fill_rect(img, x + 2, 160, x + 6, 170, METAL + 9);
  }
  fill_rect(img, 150, 212, 510, 216, METAL + 6);
  fill_rect(img, 560, 180, 620, 330, DARK + 3);  // the way out
  frame_rect(img, 558, 178, 622, 330, METAL + 10);
  fill_rect(img, 30, 200, 110, 330, METAL + 3);  // the jukebox
  fill_disc(img, 70, 205, 40, 22, METAL + 5);
  // The news screen, showing the planet.
  fill_rect(img, 400, 40, 520, 120, METAL + 4);
  vertical_ramp(img, 406, 46, 514, 114, GLASS + 1, 8);
  // The planet borrows the HILL ramp, so under hermes_palette it has the colours of the hills
  // outside. The caption comes after it because the two overlap.
  shaded_disc(img, 460, 82, 26, HILL, 8);
  text(img, 460, 100, tools::demo_font(11, true), "NEWS", CYAN + 12, true);
  // The light switch by the door.
  fill_rect(img, 534, 226, 550, 252, METAL + 9);
  frame_rect(img, 534, 226, 550, 252, METAL + 4);
  fill_rect(img, 540, 232, 544, 244, RED + 10);
  // The tip jar at the end of the counter.
  fill_rect(img, 458, 232, 480, 255, GLASS + 6);
  frame_rect(img, 458, 232, 480, 255, GLASS + 12);
  fill_rect(img, 462, 246, 476, 254, WARM + 12);
  return img;
}

IndexedImage moon_surface() {
  IndexedImage img = blank(640, 480);
  vertical_ramp(img, 0, 0, 639, 260, SKY, SKY_N);
  speckle(img, 0, 0, 639, 250, 260, STAR, 8, 909);
  // Painted after the stars, so that none shine through the planet.
  shaded_disc(img, 470, 110, 70, HILL, 8);
  plaza_ground(img, 260, false);
  uint32_t seed = 4242;
  for (int i = 0; i < 14; ++i) {
    // One step of the generator gives x, y and radius from different bits of the same seed. The
    // fixed start keeps the craters in place from run to run: rows 280 to 459, radius 8 to 33.
    seed = seed * 1103515245u + 12345u;
    const int x = int((seed >> 8) % 640), y = 280 + int((seed >> 16) % 180), r = 8 + int((seed >> 4) % 26);
    fill_disc(img, x, y, r, r * 0.3, uint8_t(GROUND + 4));
    // The lighter floor is smaller and shifted one pixel right and down, which leaves a dark rim
    // that is thicker at the upper left.
    fill_disc(img, x + 1, y + 1, r * 0.8, r * 0.22, uint8_t(GROUND + 12));
  }
  fill_disc(img, 200, 300, 120, 70, METAL + 8);  // the base's dome
  fill_rect(img, 80, 300, 320, 330, GROUND + 18);
  fill_rect(img, 180, 282, 220, 330, DARK + 2);  // its airlock
  fill_rect(img, 360, 170, 363, 300, METAL + 6);  // the antenna
  moon_shuttle(img, 475, 365);
  return img;
}

// The object shapes, indexed as the scene sources use them:
//   0        a hover car             1-4    the radar dish turning
//   5-8      a beacon, dark to flash 9-14   the hall's door, closed to open
//   15-18    the port sign glowing   19-22  the sign flickering (hovered)
//   23-26    a lamp head pulsing     27-30  the droid idling
//   31-33    the droid's arm out     34-35  a courier's lights
//   36       a glass of red wine     37     a jug of water
//   38       a lamp head unlit
tools::Bytes hermes_shapes() {
  // A shape's number is its place in the order of the add calls. Inserting or moving one renumbers
  // those after it, so a new shape belongs at the end, with the table above extended.
  tools::ShapeSetWriter set;
  auto add = [&](const IndexedImage& img) { set.add_shape(img, 0, 0, 0); };

  IndexedImage car = blank(110, 44);
  fill_disc(car, 55, 28, 54, 14, METAL + 6);
  fill_disc(car, 55, 24, 50, 10, METAL + 10);
  fill_disc(car, 62, 16, 24, 10, GLASS + 9);
  fill_rect(car, 4, 26, 10, 30, RED + 12);
  fill_rect(car, 100, 26, 106, 30, WARM + 14);
  fill_disc(car, 55, 41, 40, 3, DARK + 1);
  add(car);

  for (int k = 0; k < 4; ++k) {
    IndexedImage dish = blank(80, 60);
    // The half-width follows the turn: 40 facing the viewer, about 29 at 45 degrees, 4 edge-on,
    // then about 29 again. The added 4 keeps the edge-on dish visible.
    const double w = 36 * std::fabs(std::cos(k * PI / 4)) + 4;
    fill_disc(dish, 40, 24, w, 20, METAL + 9);
    fill_disc(dish, 40 + w * 0.15, 24, w * 0.7, 14, METAL + 6);
    fill_rect(dish, 38, 24, 42, 59, METAL + 8);
    line(dish, 40, 24, int(40 + w * 0.6), 10, METAL + 13);
    add(dish);
  }

  // Each pair holds the colour of the core, then that of the glow around it. The glow is drawn
  // first, since its disc covers the whole lamp.
  const int beacon[4][2] = {{RED + 1, RED + 1}, {RED + 6, RED + 4}, {RED + 12, RED + 8}, {STAR + 7, RED + 14}};
  for (const auto& b : beacon) {
    IndexedImage light = blank(14, 14);
    fill_disc(light, 7, 7, 7, 7, uint8_t(b[1]));
    fill_disc(light, 7, 7, 3.5, 3.5, uint8_t(b[0]));
    add(light);
  }

  for (int k = 0; k < 6; ++k) {
    IndexedImage door = blank(91, 146);
    vertical_ramp(door, 0, 0, 90, 145, WARM + 3, 10);  // the hall's lit inside
    // Each panel's width goes 45, 36, 27, 18, 9, 0. Closed, the panels cover columns 0 to 44 and
    // 46 to 90, leaving a one-pixel slit of light at column 45.
    const int panel = 45 - k * 9;
    fill_rect(door, 0, 0, panel - 1, 145, METAL + 7);
    fill_rect(door, 91 - panel, 0, 90, 145, METAL + 7);
    // At width 0 both fills above are empty, and the edge lines would fall outside the shape, at
    // columns -1 and 91.
    if (panel > 0) {
      line(door, panel - 1, 0, panel - 1, 145, METAL + 12);
      line(door, 91 - panel, 0, 91 - panel, 145, METAL + 12);
    }
    add(door);
  }

  const tools::Bytes sign_font = tools::demo_font(26, true);
  for (int k = 0; k < 8; ++k) {
    IndexedImage sign = blank(230, 46);
    fill_rect(sign, 0, 0, 229, 45, DARK + 1);
    frame_rect(sign, 0, 0, 229, 45, uint8_t(k < 4 ? CYAN + 4 + k : WARM + 8 + (k % 2) * 6));
    // The glow raises the ink through CYAN + 3, 5, 7 and 9. The flicker then alternates cyan and
    // warm letters, so frames 4 and 6 are alike, as are 5 and 7.
    const int ink = k < 4 ? CYAN + 6 + 2 * k - 3 : (k % 2 ? WARM + 12 : CYAN + 12);
    text(sign, 115, 8, sign_font, "HERMES PORT", ink, true);
    add(sign);
  }

  for (int k = 0; k < 4; ++k) {
    IndexedImage lamp = blank(18, 18);
    fill_disc(lamp, 9, 9, 9, 9, uint8_t(WARM + 4 + k));
    // The core goes through WARM + 10, 12, 14 and 15. Without the subtraction the last would be
    // WARM + 16, which is CYAN's darkest entry.
    fill_disc(lamp, 9, 9, 5, 5, uint8_t(WARM + 10 + 2 * k - (k == 3)));
    add(lamp);
  }

  for (int k = 0; k < 7; ++k) {
    IndexedImage droid = blank(70, 90);
    // Idle frames 1 and 2 lower the head and the body's top by one pixel while the feet stay put.
    // The reaching frames hold still.
    const int bob = k < 4 ? (k == 1 || k == 2) : 0;
    fill_rect(droid, 12, 30 + bob, 38, 78, METAL + 8);
    frame_rect(droid, 12, 30 + bob, 38, 78, METAL + 12);
    fill_disc(droid, 25, 18 + bob, 12, 11, METAL + 10);
    fill_rect(droid, 18, 14 + bob, 32, 19 + bob, DARK + 1);
    fill_rect(droid, 20 + (k < 4 ? k * 2 : 6), 15 + bob, 23 + (k < 4 ? k * 2 : 6), 18 + bob, GREEN + 14);
    line(droid, 25, 7 + bob, 25, 1, METAL + 13);
    fill_rect(droid, 14, 78, 20, 89, METAL + 5);
    fill_rect(droid, 30, 78, 36, 89, METAL + 5);
    // The arm grows by 7, 14 and 21 pixels in the last three frames. At the longest the cup ends
    // at column 67, just inside the 70-pixel shape.
    const int reach = k < 4 ? 0 : (k - 3) * 7;  // the arm reaches out with a cup
    fill_rect(droid, 38, 44, 41 + reach, 48, METAL + 6);
    if (reach) fill_rect(droid, 40 + reach, 36, 46 + reach, 48, WARM + 13);
    add(droid);
  }

  for (int k = 0; k < 2; ++k) {
    IndexedImage lights = blank(30, 8);
    // The two frames swap colours: red, green, red, then green, red, green.
    for (int i = 0; i < 3; ++i) fill_disc(lights, 5 + 10 * i, 4, 3, 3, uint8_t((i + k) % 2 ? GREEN + 14 : RED + 12));
    add(lights);
  }

  IndexedImage glass = blank(16, 30);
  fill_polygon(glass, {{1, 0}, {14, 0}, {12, 12}, {3, 12}}, GLASS + 10);
  // The wine goes inside the bowl drawn before it, starting four rows down so that a band of empty
  // glass shows above.
  fill_polygon(glass, {{2, 4}, {13, 4}, {12, 11}, {3, 11}}, RED + 8);
  fill_rect(glass, 7, 12, 8, 26, GLASS + 12);
  fill_rect(glass, 2, 27, 13, 29, GLASS + 11);
  add(glass);

  IndexedImage jug = blank(30, 40);
  fill_rect(jug, 4, 6, 22, 39, GLASS + 9);
  fill_rect(jug, 6, 14, 20, 37, CYAN + 7);
  frame_rect(jug, 4, 6, 22, 39, GLASS + 13);
  fill_rect(jug, 2, 2, 10, 6, GLASS + 12);  // the spout
  frame_rect(jug, 22, 12, 28, 30, GLASS + 13);  // the handle
  add(jug);

  IndexedImage unlit = blank(18, 18);
  fill_disc(unlit, 9, 9, 9, 9, METAL + 3);
  fill_disc(unlit, 9, 9, 5, 5, METAL + 6);
  add(unlit);
  return set.finish();
}

}  // namespace

// Paints everything afresh on each call and returns finished chunks keyed by name. Each picture
// must be paired with the palette it was painted for: the wrong one would recolour its sky, ground
// and hills.
std::map<std::string, tools::Bytes> demo_scene_art() {
  auto picture = [](const IndexedImage& img, const Palette6& palette) {
    return tools::scene_picture_chunk(img.pixels, palette);
  };
  std::map<std::string, tools::Bytes> art;
  art["hermes_1.picture"] = picture(hermes_field(), hermes_palette());
  art["hermes_2.picture"] = picture(hermes_plaza(), hermes_palette());
  art["hermes_3.picture"] = picture(hermes_bar(), hermes_palette());
  art["hermes.shapes"] = tools::scene_shapes_chunk(hermes_shapes());
  art["moon_01_1.picture"] = picture(moon_surface(), moon_palette());
  return art;
}

}  // namespace ves::demo
