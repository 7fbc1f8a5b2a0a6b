// The native half of the browser build's acceptance test: plays scenario.txt on the headless
// machine and writes each named frame as the page's canvas holds it (320 x 200, red, green,
// blue, alpha) as NAME.rgba, and the saved game beside them, into <build>/tests/web-reference
// or $VELMARO_WEB_REFERENCE. A name that comes again must show the same picture (the port after
// loading is the port the captain was saved in).
#include "game_session.h"
#include "host_keys.h"
#include "machine.h"
#include "screen_image.h"
#include "startup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The intro picture stays ten seconds before the title.
constexpr int64_t INTRO_PASSED_MS = 11000;

// $VELMARO_WEB_REFERENCE, or the build's tests/web-reference.
std::filesystem::path reference_dir() {
    const char* set = std::getenv("VELMARO_WEB_REFERENCE");
    return set != nullptr && *set != '\0' ? set : WEB_REFERENCE_DIR;
}

std::vector<uint8_t> screen_rgba(pc::Machine& machine) {
    const pc::ScreenView view = machine.screen();
    std::vector<uint32_t> pixels(static_cast<size_t>(pc::screen_pixel_width(view)) *
                                 pc::screen_pixel_height(view));
    pc::render_screen(view, pixels.data());
    std::vector<uint8_t> rgba;
    rgba.reserve(pixels.size() * 4);
    for (const uint32_t p : pixels) {
        rgba.insert(rgba.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                 static_cast<uint8_t>(p), 0xFF});
    }
    return rgba;
}

class WebReference : public GameSession {
  protected:
    void start() {
        start_game_raw();
        wait_ms(INTRO_PASSED_MS);
    }

    void step(const std::string& line) {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        if (verb == "frame") {
            std::string name;
            words >> name;
            frame(name);
        } else if (verb == "key") {
            std::string name;
            int times = 1;
            words >> name >> times;
            const uint16_t bios = pc::bios_key_for_web_key(name, false, false);
            ASSERT_NE(bios, 0) << line;
            for (int i = 0; i < times; ++i) {
                press(bios);
            }
        } else if (verb == "type") {
            std::string text;
            words >> text;
            type(text);
        } else if (verb == "click" || verb == "hover") {
            int x = -1, y = -1;
            words >> x >> y;
            ASSERT_TRUE(x >= 0 && y >= 0) << line;
            if (verb == "click") {
                click(x, y);
            } else {
                hover(x, y);
            }
        } else if (verb == "reload") {
            restart();
            start();
        } else {
            FAIL() << "unknown step: " << line;
        }
    }

    void frame(const std::string& name) {
        const std::vector<uint8_t> rgba = screen_rgba(machine().machine());
        auto [seen, first] = frames_.emplace(name, rgba);
        if (!first) {
            EXPECT_TRUE(seen->second == rgba) << "frame " << name << " differs from before";
            return;
        }
        std::ofstream out(reference_dir() / (name + ".rgba"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(rgba.data()),
                  static_cast<std::streamsize>(rgba.size()));
        EXPECT_TRUE(out.good()) << name;
    }

    std::map<std::string, std::vector<uint8_t>> frames_;
};

TEST_F(WebReference, NewVoyageSavedAndLoadedAgain) {
    std::filesystem::remove_all(reference_dir());
    std::filesystem::create_directories(reference_dir());
    std::ifstream scenario(WEB_SCENARIO);
    ASSERT_TRUE(scenario) << WEB_SCENARIO;
    start();
    for (std::string line; std::getline(scenario, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        SCOPED_TRACE(line);
        step(line);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_FALSE(finished()) << "the game ended at: " << line;
    }
    // The page's save must match this one byte for byte.
    std::error_code error;
    std::filesystem::copy_file(dir_ / "MARCO.SAV", reference_dir() / "MARCO.SAV", error);
    EXPECT_FALSE(error) << error.message();
    EXPECT_EQ(frames_.size(), 14u);
}

} // namespace
