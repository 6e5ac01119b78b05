// Inside the platform: what the input script does to the display.
#pragma once

#include <string>

namespace ves::dd {

enum class Fault {
  Display,       // the next device start fails
  RestoreFront,  // restores of the primary surface fail from now on
  RestoreBack,   // restores of the back buffer fail from now on
  LoseSurfaces,  // every surface is lost
};
void inject_fault(Fault fault);
bool fault_set(Fault fault);

// Writes $VESSARION_SHOTS/NAME.png of the picture the screen shows.
void write_shot(const std::string& name);

}  // namespace ves::dd
