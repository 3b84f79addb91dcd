#pragma once

#include <X11/Xlib.h>

#include <chrono>

// The next X event, or false when none arrives before `deadline`.
bool NextEvent(Display* display, XEvent& event, std::chrono::steady_clock::time_point deadline);
