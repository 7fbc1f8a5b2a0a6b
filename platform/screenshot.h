// The window's screenshot key: the screen as a PNG file named after the time it was taken.
#pragma once

#include "platform/frontend.h"

#include <filesystem>

namespace pc {

// Writes the screen into `directory` (made when missing) and answers the file's path: the
// graphics screen as its 320 x 200 palette indexes with the DAC's colours, the text screen as
// the window draws it. Never replaces a file; throws std::runtime_error when it cannot write.
std::filesystem::path save_screenshot(const ScreenView& screen,
                                      const std::filesystem::path& directory);

} // namespace pc
