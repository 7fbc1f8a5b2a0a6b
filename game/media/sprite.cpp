/*
 * Loads square sprites from a file into one block of far memory and draws them, scaled and
 * clipped, into a pixel surface. sprite_load clears the record, has sprite_read_header check the
 * file's head, then allocates and fills the block that sprite_free later gives back. Single pixels
 * are read through pixel_in_sprite and block_pixel, which answer 0 outside the sprite, while
 * sprite_frame hands out a whole frame. Drawings share sprite_target, and failed steps leave their
 * reason in the shared sprite_error.
 */
#include "sprite.h"

#include <cstdio>
#include <cstring>

#include "display.h"
#include "error_text.h"
#include "files.h"
#include "services.h"

namespace {

constexpr uint8_t SPR_MAGIC[4] = {0x44, 0x53, 0x50, 0x52};
constexpr size_t SPRITE_FILE_HEAD_BYTES = SPRITE_HEADER_BYTES + SPRITE_PALETTE_BYTES;
constexpr int SPRITE_NAME_SIZE = 80;

ErrorText sprite_error;
pc::FarPtr sprite_target{};

// frame_size must be set first: 32 x 32 pixels in 8 frames, the largest a header allows, give 1024
// x 8 = 8192 bytes.
uint32_t pixel_block_bytes(const Sprite* sprite) {
    return static_cast<uint32_t>(sprite->frame_size) * static_cast<uint32_t>(sprite->frame_count);
}

// Where the sprite drawing goes; screen memory until a target is set.
uint8_t* target_pixels() {
    if (sprite_target.is_null()) {
        sprite_set_target(SCREEN_SEGMENT);
    }
    return pc::host_pointer(sprite_target, SCREEN_BYTES);
}

void fill_rect(SurfaceWriter& target, int16_t x0, int16_t y0, int16_t x1, int16_t y1,
               uint8_t colour) {
    // Both corners belong to the rectangle, so the far edges are cut to the last column and row.
    // One wholly off screen, or with swapped corners, leaves an empty range and the loops put
    // nothing.
    const int left = x0 < 0 ? 0 : x0;
    const int top = y0 < 0 ? 0 : y0;
    const int right = x1 > SCREEN_WIDTH - 1 ? SCREEN_WIDTH - 1 : x1;
    const int bottom = y1 > SCREEN_HEIGHT - 1 ? SCREEN_HEIGHT - 1 : y1;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            target.put(static_cast<int16_t>(x), static_cast<int16_t>(y), colour);
        }
    }
}

bool pixel_in_sprite(const Sprite* sprite, int16_t frame, int16_t x, int16_t y) {
    return sprite != nullptr && !sprite->pixels.is_null() && frame >= 0 &&
           frame < sprite->frame_count && x >= 0 && x < sprite->width && y >= 0 &&
           y < sprite->height;
}

// All frames' pixels as host memory; drawings look it up once, not for every pixel.
const uint8_t* pixel_block(const Sprite* sprite) {
    if (sprite == nullptr || sprite->pixels.is_null()) {
        return nullptr;
    }
    return pc::host_pointer(sprite->pixels, pixel_block_bytes(sprite));
}

// sprite_pixel from a pixel block already looked up.
uint8_t block_pixel(const Sprite* sprite, const uint8_t* block, int16_t frame, int16_t x,
                    int16_t y) {
    if (block == nullptr || !pixel_in_sprite(sprite, frame, x, y)) {
        return 0;
    }
    // Frames lie one after another, each row by row: in a 16 x 16 sprite, frame 2, x 3, y 1 gives
    // 2 x 256 + 1 x 16 + 3 = 531.
    const uint32_t offset = static_cast<uint32_t>(frame) * sprite->frame_size +
                            static_cast<uint32_t>(y * sprite->width + x);
    // The offset rests on frame_size while the range test used width and height, so it is held
    // against the block's size as well.
    return offset < pixel_block_bytes(sprite) ? block[offset] : 0;
}

} // namespace

// Drops the pixel pointer without freeing it, so a record that owns a block must go through
// sprite_free first. The palette keeps its old bytes.
void sprite_reset(Sprite* sprite) {
    sprite->width = 0;
    sprite->height = 0;
    sprite->frame_count = 0;
    sprite->transparent = 0;
    sprite->frame_size = 0;
    sprite->pixels = pc::FarPtr{};
    sprite_error.set("NO ERROR");
}

size_t sprite_read_header(const uint8_t* bytes, size_t size, Sprite* sprite) {
    // Each check stands for the point where reading the file field by field would stop.
    const char* error = nullptr;
    // The order matters: the memcmp needs four bytes and bytes[4] a fifth, so each length test
    // stands before the read it guards.
    if (size == 0) {
        error = "EMPTY FILE";
    } else if (size < 4) {
        error = "HEADER TOO SHORT";
    } else if (std::memcmp(bytes, SPR_MAGIC, sizeof SPR_MAGIC) != 0) {
        error = "BAD SPR MAGIC";
    } else if (size < 5) {
        error = "MISSING VERSION";
    } else if (bytes[4] != 1) {
        error = "UNSUPPORTED SPR VERSION";
    }
    if (error == nullptr) {
        static const char* const missing[4] = {"MISSING WIDTH", "MISSING HEIGHT",
                                               "MISSING FRAME COUNT", "MISSING TRANSPARENT COLOR"};
        int16_t* fields[4] = {&sprite->width, &sprite->height, &sprite->frame_count,
                              &sprite->transparent};
        for (size_t i = 0; i < 4 && error == nullptr; ++i) {
            // Field i is the single byte at 5 + i, which takes 6 + i bytes to be there: with 7
            // bytes, width and height are read and the frame count is reported missing.
            if (size < 6 + i) {
                error = missing[i];
            } else {
                *fields[i] = bytes[5 + i];
            }
        }
    }
    if (error == nullptr && size < SPRITE_HEADER_BYTES) {
        error = "RESERVED HEADER TOO SHORT";
    }
    if (error == nullptr && !(sprite->width == 16 && sprite->height == 16) &&
        !(sprite->width == 32 && sprite->height == 32)) {
        error = "BAD SPR SIZE";
    }
    if (error == nullptr && (sprite->frame_count < 1 || sprite->frame_count > 8)) {
        error = "BAD FRAME COUNT";
    }
    if (error == nullptr) {
        const size_t available = size - SPRITE_HEADER_BYTES;
        const size_t palette_bytes =
            available < SPRITE_PALETTE_BYTES ? available : SPRITE_PALETTE_BYTES;
        std::memcpy(sprite->palette, bytes + SPRITE_HEADER_BYTES, palette_bytes);
        if (palette_bytes < SPRITE_PALETTE_BYTES) {
            error = "PALETTE TOO SHORT";
        }
    }
    if (error != nullptr) {
        return sprite_error.fail(error);
    }
    return SPRITE_FILE_HEAD_BYTES;
}

int16_t sprite_load(const char* file_name, Sprite* sprite) {
    sprite_reset(sprite);
    char name[SPRITE_NAME_SIZE];
    // A dot anywhere in the name suppresses the extension: SHIP opens SHIP.SPR, SHIP.DAT stays as
    // it is. Longer names are cut to 79 characters.
    std::snprintf(name, sizeof name, std::strchr(file_name, '.') != nullptr ? "%s" : "%s.SPR",
                  file_name);
    File file;
    if (!file_open(file, name, FileMode::READ)) {
        return sprite_error.fail("FILE NOT FOUND");
    }
    uint8_t head[SPRITE_FILE_HEAD_BYTES];
    if (sprite_read_header(head, file_read(file, head, sizeof head), sprite) == 0) {
        file_close(file);
        return 0;
    }
    // Only now are width and height known to be 16 or 32, so the product is 256 or 1024 and fits
    // 16 bits.
    sprite->frame_size = static_cast<uint16_t>(sprite->width * sprite->height);
    const uint32_t block_bytes = pixel_block_bytes(sprite);
    sprite->pixels = far_alloc(block_bytes);
    uint8_t* block =
        sprite->pixels.is_null() ? nullptr : pc::host_pointer(sprite->pixels, block_bytes);
    if (block == nullptr) {
        sprite->pixels = pc::FarPtr{};
        file_close(file);
        return sprite_error.fail("NOT ENOUGH MEMORY");
    }
    // The file stands right after the palette here, so the next bytes are the pixels. A short read
    // gives the block back and leaves the record without one.
    if (file_read(file, block, block_bytes) < block_bytes) {
        ::far_free(sprite->pixels); // not pc::far_free, which the argument brings in
        sprite->pixels = pc::FarPtr{};
        file_close(file);
        return sprite_error.fail("SPR PIXEL DATA TOO SHORT");
    }
    file_close(file);
    sprite_error.set("NO ERROR");
    return 1;
}

void sprite_free(Sprite* sprite) {
    if (!sprite->pixels.is_null()) {
        ::far_free(sprite->pixels); // not pc::far_free, which the argument brings in
    }
    // The pointer is nulled after the release, so a second call frees nothing.
    sprite->pixels = pc::FarPtr{};
    sprite->width = 0;
    sprite->height = 0;
    sprite->frame_count = 0;
    sprite->transparent = 0;
    sprite->frame_size = 0;
}

const char* sprite_error_text() {
    return sprite_error.text;
}

uint8_t sprite_pixel(const Sprite* sprite, int16_t frame, int16_t x, int16_t y) {
    if (!pixel_in_sprite(sprite, frame, x, y)) {
        return 0;
    }
    return block_pixel(sprite, pixel_block(sprite), frame, x, y);
}

const uint8_t* sprite_frame(const Sprite* sprite, int16_t frame) {
    if (!pixel_in_sprite(sprite, frame, 0, 0)) {
        return nullptr;
    }
    const uint8_t* block = pixel_block(sprite);
    return block == nullptr ? nullptr : block + static_cast<uint32_t>(frame) * sprite->frame_size;
}

void sprite_set_target(uint16_t segment) {
    sprite_target = pc::FarPtr{segment, 0};
}

void sprite_fill_rect(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t colour) {
    SurfaceWriter target(target_pixels);
    fill_rect(target, x0, y0, x1, y1, colour);
}

void sprite_draw_scaled(const Sprite* sprite, int16_t x, int16_t y, int16_t frame, int16_t scale) {
    if (sprite == nullptr || sprite->pixels.is_null() || frame < 0 ||
        frame >= sprite->frame_count) {
        return;
    }
    if (scale < 1) {
        scale = 1;
    }
    const uint8_t* block = pixel_block(sprite);
    SurfaceWriter target(target_pixels);
    for (int16_t r = 0; r < sprite->height; ++r) {
        for (int16_t c = 0; c < sprite->width; ++c) {
            const uint8_t p = block_pixel(sprite, block, frame, c, r);
            if (p == sprite->transparent) {
                continue;
            }
            // Each source pixel becomes a square of scale x scale: with x 10 and scale 3, column 2
            // covers screen columns 16 to 18. Squares partly off the screen are cut by fill_rect,
            // so x and y may be negative.
            const int16_t left = static_cast<int16_t>(x + scale * c);
            const int16_t top = static_cast<int16_t>(y + scale * r);
            fill_rect(target, left, top, static_cast<int16_t>(left + scale - 1),
                      static_cast<int16_t>(top + scale - 1), p);
        }
    }
}
