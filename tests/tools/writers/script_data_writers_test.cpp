// The movie list and the choice-scene members, byte by byte against their
// layouts written out by hand.
#include <gtest/gtest.h>

#include "tools/writers/containers/byte_writer.h"
#include "tools/writers/scenes/choice_scene_writer.h"
#include "tools/writers/movie/movie_list_writer.h"

using namespace ves::tools;

namespace {

// A row is a two-byte disc number and a 13-byte name field, so four rows make 60 bytes. The FORM
// size adds 4 for "FILM" and 8 for the LIST header. Chunk sizes are big-endian, the disc numbers
// little-endian.
TEST(MovieListWriter, FifteenByteRows) {
  const Bytes file = movie_list_file({{1, "tarnel.tgv"}, {3, "x.tgv"}, {2, "thirteen_char"}, {2, "fourteen_chars"}});
  const Bytes expected = ByteWriter()
                             .text("FORM").be32(4 + 8 + 60).text("FILM")
                             .text("LIST").be32(60)
                             .le16(1).fixed_text("tarnel.tgv", 13)
                             .le16(3).fixed_text("x.tgv", 13)
                             .le16(2).text("thirteen_char")   // no room for its NUL
                             .le16(2).text("fourteen_char")   // cut
                             .take();
  EXPECT_EQ(file, expected);
}

// The disc prompt of a disc the game does not have never ends.
TEST(MovieListWriter, RefusesDiscsOtherThanOneToThree) {
  for (uint16_t disc : {0, 4, 7}) {
    std::string error;
    EXPECT_TRUE(movie_list_file({{1, "a.tgv"}, {disc, "b.tgv"}}, &error).empty()) << disc;
    // The message counts movies from 0, so the second row is movie 1.
    EXPECT_EQ(error, "movie 1: disc " + std::to_string(disc) + " is not one of the discs 1-3");
  }
}

// The sizes nest: the scene's 92 is 4 for its id, 12 for INIT, 12 for SPCH, 34 for TRUE and 30 for
// FALS, headers included. SPCH states 3 bytes, but the zero that pads it to an even length is
// counted in the forms around it.
TEST(ChoiceSceneWriter, OneFormAScene) {
  CHOICE_SCENE scene;
  scene.m_Id = 7;
  scene.m_Init = {0x0002, 5};
  scene.m_Speech = {1, 2, 3};
  scene.m_True = {40, {0x0002, 6}};
  // An empty script still gets its CODE chunk, with size 0.
  scene.m_False = {41, {}};
  const Bytes expected = ByteWriter()
                             .text("FORM").be32(4 + 8 + 92).text("TORF")
                             .text("FORM").be32(92).text("0007")
                             .text("INIT").be32(4).le16(2).le16(5)
                             .text("SPCH").be32(3).u8(1).u8(2).u8(3).u8(0)
                             .text("FORM").be32(26).text("TRUE")
                             .text("TEXT").be32(2).le16(40)
                             .text("CODE").be32(4).le16(2).le16(6)
                             .text("FORM").be32(22).text("FALS")
                             .text("TEXT").be32(2).le16(41)
                             .text("CODE").be32(0)
                             .take();
  EXPECT_EQ(choice_scene_member({scene}), expected);
}

}  // namespace
