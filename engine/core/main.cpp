// The program entry. The game thread is not waited for: the process ends
// here, with a flush and at once.
#include "engine/core/program.h"
#include "platform/os/clock.h"
#include "platform/os/process.h"

int main() {
  ves::os::require_display();
  ves::os::exit_process(win_main());
}
