// A shared library without DirectInputCreateA, for keymux's test of a dinput
// library that lacks its entry point.
extern "C" int bare_library_marker() { return 1; }
