// The game's window as --fullscreen and --window start it, on a private X display.
#include "platform/sdl_frontend.h"
#include "tests/platform_frontends/virtual_display.h"

#include <gtest/gtest.h>

#include <cstdlib>

// SDL keeps one D-Bus connection for the life of the process and never closes it; that is
// not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

TEST(WindowOptions, FullScreenAndSizeAsAsked) {
    if (!VirtualDisplay::installed())
        GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.started());
    setenv("SDL_VIDEODRIVER", "x11", 1);

    pc::WindowOptions sized;
    sized.width = 800;
    sized.height = 600;
    {
        pc::SdlFrontend frontend("Window options", sized);
        int width = 0, height = 0;
        SDL_GetWindowSize(frontend.window(), &width, &height);
        EXPECT_EQ(width, 800);
        EXPECT_EQ(height, 600);
        EXPECT_FALSE(SDL_GetWindowFlags(frontend.window()) & SDL_WINDOW_FULLSCREEN);
    }
    pc::WindowOptions full;
    full.fullscreen = true;
    {
        // Xvfb has no window manager: the window covers the display itself, as Alt+Enter does.
        pc::SdlFrontend frontend("Window options", full);
        SDL_Rect bounds;
        ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
        int width = 0, height = 0;
        SDL_GetWindowSize(frontend.window(), &width, &height);
        EXPECT_EQ(width, bounds.w);
        EXPECT_EQ(height, bounds.h);
    }
}

} // namespace
