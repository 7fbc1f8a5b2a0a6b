// What the X desktop's window manager does for the game's window.
#pragma once

struct _XDisplay;

namespace pc {

// Whether a running window manager takes windows to full screen. Without one, SDL reports the
// display's size for a full-screen window while the window keeps its own.
bool window_manager_does_full_screen(_XDisplay* display);

} // namespace pc
