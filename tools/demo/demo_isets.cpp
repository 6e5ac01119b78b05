// ISETS.IFF of the demo install: the archive of the interactive choice
// scenes, empty until scenes have choices.
#include "tools/common/file_bytes.h"
#include "tools/demo/demo_data.h"
#include "tools/writers/bigf_writer.h"

namespace {

void write_isets(const ves::demo::Paths& paths) {
  ves::tools::write_file(paths.install + "/ISETS.IFF", ves::tools::bigf_archive({}));
}

}  // namespace

DEMO_STEP(isets, "isets", write_isets);
