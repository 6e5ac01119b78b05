// A hold on the sound library's wave output for the booth tests: while it is
// refused every wave open fails, as on a machine without a sound device;
// otherwise the opens reach the library.
#pragma once

namespace booth_test {

void refuse_wave_output(bool refuse);

}  // namespace booth_test
