// Keyboard helpers shared by the screens.
#pragma once

// Reads and throws away every keystroke that is waiting.
void flush_keys();
