// A dinput library for keymux's tests: it records every call it receives
// and answers as the test tells it. The test copies it beside a copy of
// keymux under the real library's file name and reaches this state through
// fake_dinput_state().
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/dinput/dinput_api.h"

struct FAKE_DINPUT {
  std::vector<std::string> calls;  // "mouse SetCooperativeLevel 0x5", ...
  HRESULT create_result = DI_OK;   // of DirectInputCreateA
  HRESULT device_result = DI_OK;   // of CreateDevice
  std::deque<HRESULT> reads;       // results of the next state reads; DI_OK when empty
  uint8_t fill = 1;                // a successful read fills the buffer with this, then counts it up
  void* last_device = nullptr;     // the device CreateDevice made last
};

using FAKE_DINPUT_STATE = FAKE_DINPUT* (*)();
