// The installer's screens inside the frame drawn at start-up; each one clears the content area
// and writes its texts at fixed places.
#pragma once

#include "media.h"

namespace quilmor {

void draw_startup_screen();
void draw_disk_prompt(const Installation& state);
void draw_wrong_disk();
void draw_setup_screen(const Installation& state);
void draw_confirmation_screen(const Installation& state);
void draw_copying_screen(const Installation& state);
void draw_disk_fields(const Installation& state);
void draw_file_fields(const Installation& state);
void draw_status(const char* text);
void draw_file_bar(uint8_t filled);
void draw_total_bar(uint8_t filled);
void draw_completion_screen(const Installation& state);
void draw_damaged_screen();
void draw_dos_error_screen(uint16_t code);

// Where the destination is typed on the setup screen.
constexpr uint8_t ENTRY_ROW = 20, ENTRY_COLUMN = 8;

} // namespace quilmor
