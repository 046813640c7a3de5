// Small X11 look-ups shared by the test helpers: finding a mapped top-level
// window by its title, with a bounded wait that polls every 50 ms.
#pragma once

#include <X11/Xlib.h>

/* The first viewable window below the root (depth first) whose title is
 * `name`, or 0. */
Window FindWindowByName(Display* d, const char* name);
/* FindWindowByName, retried until it answers or `seconds` have passed. */
Window WaitForWindow(Display* d, const char* name, double seconds);
/* 1 once no such window is viewable, 0 when `seconds` pass first. */
int WaitForNoWindow(Display* d, const char* name, double seconds);
/* The fixed size range a window asks its window manager for (WM_NORMAL_HINTS
 * minimum and maximum); 0 when it sets none. */
int WindowSizeLimits(Display* d, Window w, int* minW, int* minH, int* maxW, int* maxH);
