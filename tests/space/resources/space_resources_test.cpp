// The archives opened for the whole run, from the install directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/settings.h"
#include "space/lines/fast_sqrt.h"
#include "space/resources/space_resources.h"
#include "tests/space/resources/resources_fixture.h"
#include "tools/writers/containers/bigf_writer.h"

namespace {

using ves::test::ResourcesTest;

TEST_F(ResourcesTest, TheArchivesOpenFromTheInstallDirectory) {
  dir->write("SPACEGEO.IFF", ves::tools::bigf_archive({{"A.IFF", {1}}}));
  dir->write("SPACETEX.IFF", ves::tools::bigf_archive({{"B.IFF", {2}}}));
  game_settings.install_path = dir->path();
  sqrt_mantissa_table[128] = 0;
  open_space_resources();
  EXPECT_EQ(space_geo_file.m_ArchiveMode, 1);
  EXPECT_EQ(space_tex_file.m_ArchiveMode, 1);
  EXPECT_EQ(fast_sqrt(2.0f), 1.0f + 53.0f / 128.0f) << "the square-root tables are built";
  close_space_resources();
  EXPECT_EQ(space_geo_file.m_ArchiveMode, 0);
  EXPECT_EQ(space_tex_file.m_ArchiveMode, 0);

  // Without its archive a member would be looked for as a file of its own.
  dir->write("SPACETEX.IFF", {});
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(2, 1);
        open_space_resources();
        std::exit(0);
      },
      testing::ExitedWithCode(1), "Fatal Error - Open failed on file: SPACETEX.IFF");
}

}  // namespace
