// The model table: for each model number of the object types, the files of
// its levels of detail in spacegeo.iff, the distances at which the next
// level is taken, and the render callback. Row m's level l is the member
// "mMMM_dL.iff" (L = l + 1). Ordinary craft switch levels at 80 and 160
// units, large ships, bases and the gate ring at 240 and 480; everything
// else has one level.
#include "space/resources/model_table.h"

const MODEL_ENTRY model_table[MODEL_COUNT] = {
    {{nullptr, nullptr, nullptr, nullptr}, 0.0f, 0.0f, 0, 0},  // 0 none
    {{"m001_d1.iff", "m001_d2.iff", "m001_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 1 player ship
    {{"m002_d1.iff", "m002_d2.iff", "m002_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 2 player ship
    {{"m003_d1.iff", "m003_d2.iff", "m003_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 3 player ship
    {{"m004_d1.iff", "m004_d2.iff", "m004_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 4 player ship
    {{"m005_d1.iff", "m005_d2.iff", "m005_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 5 player ship
    {{"m006_d1.iff", "m006_d2.iff", "m006_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 6 player ship
    {{"m007_d1.iff", "m007_d2.iff", "m007_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 7 player ship
    {{"m008_d1.iff", "m008_d2.iff", "m008_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 8 player ship
    {{"m009_d1.iff", "m009_d2.iff", "m009_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 9 player ship
    {{"m010_d1.iff", "m010_d2.iff", "m010_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 10 player ship
    {{"m011_d1.iff", "m011_d2.iff", "m011_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 11 player ship
    {{"m012_d1.iff", "m012_d2.iff", "m012_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 12 player ship
    {{"m013_d1.iff", "m013_d2.iff", "m013_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 13 player ship
    {{"m014_d1.iff", "m014_d2.iff", "m014_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 14 player ship
    {{"m015_d1.iff", "m015_d2.iff", "m015_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 15 player ship
    {{"m016_d1.iff", "m016_d2.iff", "m016_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 16 player ship
    {{"m017_d1.iff", "m017_d2.iff", "m017_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 17 player ship
    {{"m018_d1.iff", "m018_d2.iff", "m018_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 18 player ship
    {{"m019_d1.iff", "m019_d2.iff", "m019_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 19 cargo hold
    {{"m020_d1.iff", "m020_d2.iff", "m020_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 20 cargo hold
    {{"m021_d1.iff", "m021_d2.iff", "m021_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 21 cargo hold
    {{"m022_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 1},  // 22 missile
    {{"m023_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 1},  // 23 missile
    {{"m024_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 1},  // 24 missile
    {{"m025_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 1},  // 25 missile
    {{"m026_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 1},  // 26 missile
    {{"m027_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 1},  // 27 missile
    {{"m028_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 1},  // 28 missile
    {{"m029_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 1},  // 29 missile
    {{"m030_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 1},  // 30 missile
    {{"m031_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 1},  // 31 mine, decoy
    {{"m032_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 1},  // 32 mine, decoy
    {{"m033_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 33 bolt
    {{"m034_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 34 bolt
    {{"m035_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 35 bolt
    {{"m036_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 36 bolt
    {{"m037_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 37 bolt
    {{"m038_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 38 bolt
    {{"m039_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 39 bolt
    {{"m040_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 40 bolt
    {{"m041_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 41 bolt
    {{"m042_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 42 debris
    {{"m043_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 43 debris
    {{"m044_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 44 debris
    {{"m045_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 45 debris
    {{"m046_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 46 debris
    {{"m047_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 47 debris
    {{"m048_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 48 debris
    {{"m049_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 4},  // 49 afterburner flame
    {{"m050_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 4},  // 50 afterburner flame
    {{"m051_d1.iff", "m051_d2.iff", "m051_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 51 craft
    {{"m052_d1.iff", "m052_d2.iff", "m052_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 52 craft
    {{"m053_d1.iff", "m053_d2.iff", "m053_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 53 craft
    {{"m054_d1.iff", "m054_d2.iff", "m054_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 54 craft
    {{"m055_d1.iff", "m055_d2.iff", "m055_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 55 craft
    {{"m056_d1.iff", "m056_d2.iff", "m056_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 56 craft
    {{"m057_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 57 ring light
    {{"m058_d1.iff", "m058_d2.iff", "m058_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 58 craft
    {{"m059_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 59 turret base
    {{"m060_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 60 turret barrel
    {{"m061_d1.iff", "m061_d2.iff", "m061_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 61 craft
    {{"m062_d1.iff", "m062_d2.iff", "m062_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 62 craft
    {{"m063_d1.iff", "m063_d2.iff", "m063_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 63 craft
    {{"m064_d1.iff", "m064_d2.iff", "m064_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 64 craft
    {{"m065_d1.iff", "m065_d2.iff", "m065_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 65 craft
    {{"m066_d1.iff", "m066_d2.iff", "m066_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 66 craft
    {{"m067_d1.iff", "m067_d2.iff", "m067_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 67 craft
    {{"m068_d1.iff", "m068_d2.iff", "m068_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 68 craft
    {{"m069_d1.iff", "m069_d2.iff", "m069_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 69 craft
    {{"m070_d1.iff", "m070_d2.iff", "m070_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 70 craft
    {{"m071_d1.iff", "m071_d2.iff", "m071_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 71 craft
    {{"m072_d1.iff", "m072_d2.iff", "m072_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 72 craft
    {{"m073_d1.iff", "m073_d2.iff", "m073_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 73 craft
    {{"m074_d1.iff", "m074_d2.iff", "m074_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 74 craft
    {{"m075_d1.iff", "m075_d2.iff", "m075_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 75 craft
    {{"m076_d1.iff", "m076_d2.iff", "m076_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 76 craft
    {{"m077_d1.iff", "m077_d2.iff", "m077_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 77 craft
    {{"m078_d1.iff", "m078_d2.iff", "m078_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 78 craft
    {{"m079_d1.iff", "m079_d2.iff", "m079_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 79 craft
    {{"m080_d1.iff", "m080_d2.iff", "m080_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 80 craft
    {{"m081_d1.iff", "m081_d2.iff", "m081_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 81 craft
    {{"m082_d1.iff", "m082_d2.iff", "m082_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 82 craft
    {{"m083_d1.iff", "m083_d2.iff", "m083_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 83 craft
    {{"m084_d1.iff", "m084_d2.iff", "m084_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 84 craft
    {{"m085_d1.iff", "m085_d2.iff", "m085_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 85 craft
    {{"m086_d1.iff", "m086_d2.iff", "m086_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 86 craft
    {{"m087_d1.iff", "m087_d2.iff", "m087_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 87 craft
    {{"m088_d1.iff", "m088_d2.iff", "m088_d3.iff", nullptr}, 240.0f, 480.0f, 3, 1},  // 88 large ship
    {{"m089_d1.iff", "m089_d2.iff", "m089_d3.iff", nullptr}, 240.0f, 480.0f, 3, 1},  // 89 large ship
    {{"m090_d1.iff", "m090_d2.iff", "m090_d3.iff", nullptr}, 240.0f, 480.0f, 3, 1},  // 90 large ship
    {{"m091_d1.iff", "m091_d2.iff", "m091_d3.iff", nullptr}, 240.0f, 480.0f, 3, 1},  // 91 large ship
    {{"m092_d1.iff", "m092_d2.iff", "m092_d3.iff", nullptr}, 240.0f, 480.0f, 3, 1},  // 92 large ship
    {{"m093_d1.iff", "m093_d2.iff", "m093_d3.iff", nullptr}, 240.0f, 480.0f, 3, 1},  // 93 large ship
    {{"m094_d1.iff", "m094_d2.iff", "m094_d3.iff", nullptr}, 240.0f, 480.0f, 3, 1},  // 94 large ship
    {{"m095_d1.iff", "m095_d2.iff", "m095_d3.iff", nullptr}, 240.0f, 480.0f, 3, 1},  // 95 large ship
    {{"m096_d1.iff", "m096_d2.iff", "m096_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 96 craft
    {{"m097_d1.iff", "m097_d2.iff", "m097_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 97 craft
    {{"m098_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 98 turret base
    {{"m099_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 99 turret barrel
    {{"m100_d1.iff", "m100_d2.iff", "m100_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 100 craft
    {{"m101_d1.iff", "m101_d2.iff", "m101_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 101 craft
    {{"m102_d1.iff", "m102_d2.iff", "m102_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 102 craft
    {{"m103_d1.iff", "m103_d2.iff", "m103_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 103 craft
    {{"m104_d1.iff", "m104_d2.iff", "m104_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 104 craft
    {{"m105_d1.iff", "m105_d2.iff", "m105_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 105 craft
    {{"m106_d1.iff", "m106_d2.iff", "m106_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 106 craft
    {{"m107_d1.iff", "m107_d2.iff", "m107_d3.iff", nullptr}, 80.0f, 160.0f, 3, 1},  // 107 craft
    {{"m108_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 108 planet
    {{"m109_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 109 planet
    {{"m110_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 110 planet
    {{"m111_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 111 planet
    {{"m112_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 112 planet
    {{"m113_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 113 planet
    {{"m114_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 114 planet
    {{"m115_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 115 planet
    {{"m116_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 116 planet
    {{"m117_d1.iff", "m117_d2.iff", "m117_d3.iff", nullptr}, 240.0f, 480.0f, 3, 2},  // 117 base
    {{"m118_d1.iff", "m118_d2.iff", "m118_d3.iff", nullptr}, 240.0f, 480.0f, 3, 2},  // 118 base
    {{"m119_d1.iff", "m119_d2.iff", "m119_d3.iff", nullptr}, 240.0f, 480.0f, 3, 2},  // 119 base
    {{"m120_d1.iff", "m120_d2.iff", "m120_d3.iff", nullptr}, 240.0f, 480.0f, 3, 2},  // 120 base
    {{"m121_d1.iff", "m121_d2.iff", "m121_d3.iff", nullptr}, 240.0f, 480.0f, 3, 2},  // 121 base
    {{"m122_d1.iff", "m122_d2.iff", "m122_d3.iff", nullptr}, 240.0f, 480.0f, 3, 2},  // 122 base
    {{"m123_d1.iff", "m123_d2.iff", "m123_d3.iff", nullptr}, 240.0f, 480.0f, 3, 2},  // 123 base
    {{"m124_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 0},  // 124 stellar body
    {{"m125_d1.iff", "m125_d2.iff", "m125_d3.iff", nullptr}, 240.0f, 480.0f, 3, 2},  // 125 gate ring
    {{"m126_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 4},  // 126 animated flash
    {{"m127_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 4},  // 127 animated flash
    {{"m128_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 4},  // 128 animated flash
    {{"m129_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 4},  // 129 animated flash
    {{"m130_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 4},  // 130 animated flash
    {{"m131_d1.iff", nullptr, nullptr, nullptr}, 0.0f, 0.0f, 1, 4},  // 131 animated flash
};

// The models loaded at every flight's start: the commonest craft, missiles,
// bolts, flames and turret parts, then the first player ships.
const int16_t preload_models[PRELOAD_COUNT] = {
    19, 20, 21, 22, 23, 24, 25, 26, 27, 34, 51, 52, 53, 54, 55, 56, 35, 49, 50, 44, 57,
    1,  2,  3,  4,  33, 36, 40, 41, 42, 43, 61, 62,
    59, 60, 78, 98, 99, 100,
};
