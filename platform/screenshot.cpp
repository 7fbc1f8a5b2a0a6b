/*
 * Saves the screen as a new PNG: the screen becomes a PngImage, a free name is claimed from the
 * local time, and the picture is written to it. Graphics keep their palette indexes, while text is
 * drawn first and stored as RGB. Failures leave as exceptions.
 */
#include "platform/screenshot.h"

#include "platform/png_file.h"
#include "platform/screen_image.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>

namespace pc {
namespace {

PngImage screen_png(const ScreenView& screen) {
    PngImage image;
    image.width = screen_pixel_width(screen);
    image.height = screen_pixel_height(screen);
    if (screen.graphics) {
        image.pixels.assign(screen.pixels, screen.pixels + SCREEN_WIDTH * SCREEN_HEIGHT);
        for (int i = 0; i < 256 * 3; ++i)
            image.palette.push_back(dac_to_8bit(screen.dac[i]));
        return image;
    }
    std::vector<uint32_t> argb(static_cast<size_t>(image.width) * image.height);
    render_text(screen, argb.data());
    // The palette stays empty and channels at its default of 3, so the alpha byte is dropped.
    for (uint32_t pixel : argb)
        image.pixels.insert(image.pixels.end(),
                            {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                             static_cast<uint8_t>(pixel)});
    return image;
}

std::string time_stamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
    return text;
}

} // namespace

std::filesystem::path save_screenshot(const ScreenView& screen,
                                      const std::filesystem::path& directory) {
    std::filesystem::create_directories(directory);
    // Shots taken within one second get a number after the time.
    std::string stamp = time_stamp();
    for (int number = 1; number < 1000; ++number) {
        std::filesystem::path path =
            directory / (stamp + (number > 1 ? "_" + std::to_string(number) : "") + ".png");
        // The x mode creates the file or fails with EEXIST in one step, so another process cannot
        // slip in between a check and the creation; the second shot of a second ends in _2.
        std::FILE* file = std::fopen(path.c_str(), "wbx");
        if (file == nullptr && errno == EEXIST)
            continue;
        if (file == nullptr)
            throw std::runtime_error("cannot create " + path.string() + ": " +
                                     std::strerror(errno));
        bool written = write_png(file, screen_png(screen));
        // Closing comes first in the test so that it happens after a failed write too; the partial
        // file is then removed.
        if (std::fclose(file) != 0 || !written) {
            std::remove(path.c_str());
            throw std::runtime_error("cannot write " + path.string());
        }
        return path;
    }
    throw std::runtime_error("too many screenshots named " + stamp + " in " + directory.string());
}

} // namespace pc
