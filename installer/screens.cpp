/*
 * Draws the pages of the installer as lists of texts at fixed places. draw_startup_screen has to
 * come first: it sets the text mode, hides the cursor and draws the frame, title and key help,
 * which stay because draw_page clears only the area inside. draw_copying_screen lays down the
 * labels and empty bars, and the field, status and bar functions then rewrite just the values on
 * it. Numbers are written after draw_page, which would otherwise erase them.
 */
#include "screens.h"

#include "pc.h"
#include "text_screen.h"

#include <cstdio>
#include <initializer_list>
#include <string>

namespace quilmor {
namespace {

// Double-line box characters of the PC's code page 437.
constexpr uint8_t VERTICAL = 0xBA, HORIZONTAL = 0xCD;
constexpr uint8_t TOP_LEFT = 0xC9, TOP_RIGHT = 0xBB, LEFT_TEE = 0xCC, RIGHT_TEE = 0xB9;
constexpr uint8_t BOTTOM_LEFT = 0xC8, BOTTOM_RIGHT = 0xBC;
// Each bar sits one row below its caption on the copying screen, so the two move together.
constexpr uint8_t FILE_BAR_ROW = 16, TOTAL_BAR_ROW = 20;

void frame_line(uint8_t row, uint8_t left, uint8_t right) {
    put_char(row, 0, WHITE_ON_BLUE, left);
    for (uint8_t column = 1; column < SCREEN_COLUMNS - 1; ++column)
        put_char(row, column, WHITE_ON_BLUE, HORIZONTAL);
    put_char(row, SCREEN_COLUMNS - 1, WHITE_ON_BLUE, right);
}

// A limit that shortens a text in the middle so that it ends at the frame: for paths, which
// are read by both ends.
constexpr size_t TO_FRAME = 0;

// A text of a screen at its place, at most limit characters.
struct Text {
    uint8_t row, column;
    Colour colour;
    // Borrowed, not copied: the text has to live until draw_page returns.
    const char* text;
    // By default the text runs to its NUL.
    size_t limit = SIZE_MAX;
};

// Clears the content area and writes a screen's texts in order.
void draw_page(std::initializer_list<Text> texts) {
    clear_content();
    for (const Text& t : texts) {
        // A limit of 0 would draw nothing, which leaves the value free to serve as this mark.
        if (t.limit == TO_FRAME)
            put_text_to_frame(t.row, t.column, t.colour, t.text);
        else
            put_text(t.row, t.column, t.colour, t.text, t.limit);
    }
}

} // namespace

void draw_startup_screen() {
    // Comes first because a BIOS mode set clears the screen and resets the cursor shape.
    pc::bios_set_video_mode(TEXT_MODE);
    // A scroll by 0 lines blanks the whole window and fills it with the given colour.
    pc::bios_scroll_up(0, GREY_ON_BLUE, 0, 0, SCREEN_ROWS - 1, SCREEN_COLUMNS - 1);
    pc::bios_set_cursor_shape(HIDDEN_CURSOR, 0);
    for (uint8_t row = 1; row <= 23; ++row) {
        put_char(row, 0, WHITE_ON_BLUE, VERTICAL);
        put_char(row, SCREEN_COLUMNS - 1, WHITE_ON_BLUE, VERTICAL);
    }
    // Drawn after the sides, so that the tees replace the plain verticals at both ends of row 3.
    frame_line(0, TOP_LEFT, TOP_RIGHT);
    frame_line(3, LEFT_TEE, RIGHT_TEE);
    frame_line(24, BOTTOM_LEFT, BOTTOM_RIGHT);
    put_text(1, 23, YELLOW_ON_BLUE, "QUILMOR - DOS INSTALLATION PROGRAM");
    put_text(23, 25, WHITE_ON_BLUE, "ENTER Confirm     ESC Cancel");
}

void draw_disk_prompt(const Installation& state) {
    draw_page({
        {6, 26, YELLOW_ON_BLUE, "INSTALLATION MEDIA REQUIRED"},
        {10, 20, WHITE_ON_BLUE, "Insert installation disk"},
        {12, 22, GREY_ON_BLUE, "into the current floppy drive."},
        {15, 20, WHITE_ON_BLUE, "Press ENTER when the disk is ready."},
        {17, 21, GREY_ON_BLUE, "Press ESC to cancel installation."},
    });
    // The sentence on row 10 ends in column 43, leaving a blank before the number.
    put_number(10, 45, YELLOW_ON_BLUE, state.disk);
    // With a count of 0 there is no total to show, and the prompt names the disk alone.
    if (state.disk_count != 0) {
        put_text(10, 48, GREY_ON_BLUE, "of");
        put_number(10, 51, YELLOW_ON_BLUE, state.disk_count);
    }
}

void draw_wrong_disk() {
    // Written over the standing prompt, which has nothing on row 20; the next page wipes it.
    put_text(20, 13, WHITE_ON_RED, "Wrong disk, damaged disk or missing installation data.");
}

void draw_setup_screen(const Installation& state) {
    // The limit of 45 from column 27 ends a text in column 71, inside the frame. Row 20 stays
    // empty for the typed destination, at ENTRY_ROW.
    draw_page({
        {5, 30, YELLOW_ON_BLUE, "INSTALLATION SETUP"},
        {8, 8, GREY_ON_BLUE, "Product:"},
        {8, 27, WHITE_ON_BLUE, state.product, 45},
        {11, 8, GREY_ON_BLUE, "Default directory:"},
        {11, 27, YELLOW_ON_BLUE, state.default_dir, 45},
        {13, 8, GREY_ON_BLUE, "Program file:"},
        {13, 27, WHITE_ON_BLUE, state.program_file, 45},
        {16, 8, WHITE_ON_BLUE, "Enter destination directory."},
        {18, 8, GREY_ON_BLUE, "Press ENTER without typing to use the default directory."},
    });
}

void draw_confirmation_screen(const Installation& state) {
    // A typed path can have 62 characters, but 51 fit from column 27, so a long one loses its
    // middle and keeps its drive and last directory.
    draw_page({
        {6, 30, YELLOW_ON_BLUE, "INSTALLATION SETUP"},
        {11, 12, GREY_ON_BLUE, "Destination:"},
        {11, 27, YELLOW_ON_BLUE, state.destination, TO_FRAME},
        {17, 14, WHITE_ON_BLUE, "Press ENTER to begin installation or ESC to cancel."},
    });
}

void draw_copying_screen(const Installation& state) {
    draw_page({
        {5, 31, YELLOW_ON_BLUE, "INSTALLING FILES"},
        {7, 7, GREY_ON_BLUE, "Destination:"},
        {7, 21, YELLOW_ON_BLUE, state.destination, TO_FRAME},
        {10, 7, GREY_ON_BLUE, "Installation disk:"},
        {11, 7, GREY_ON_BLUE, "File number:"},
        {13, 7, GREY_ON_BLUE, "Current file:"},
        {15, 18, GREY_ON_BLUE, "Current file progress"},
        {19, 18, GREY_ON_BLUE, "Total installation progress"},
        {22, 7, GREY_ON_BLUE, "Status:"},
    });
    // Both bars start empty whatever the state says; the caller draws the real values afterwards.
    // File number and name stay blank until draw_file_fields.
    draw_bar(FILE_BAR_ROW, 0);
    draw_bar(TOTAL_BAR_ROW, 0);
    draw_disk_fields(state);
}

void draw_disk_fields(const Installation& state) {
    // Clears to the right edge, including "of" and the count, so all three are written again.
    // Without it a shorter number would leave old digits behind.
    clear_field(10, 26);
    put_number(10, 26, YELLOW_ON_BLUE, state.disk);
    put_text(10, 29, GREY_ON_BLUE, "of");
    put_number(10, 32, YELLOW_ON_BLUE, state.disk_count);
}

void draw_file_fields(const Installation& state) {
    draw_disk_fields(state);
    clear_field(11, 26);
    put_number(11, 26, YELLOW_ON_BLUE, state.files_started);
    clear_field(13, 21);
    // This is the name as stored in the archive, not the path it was created under. 52 characters
    // from column 21 end in column 72.
    put_text(13, 21, WHITE_ON_BLUE, state.file_name, 52);
}

void draw_status(const char* text) {
    // A shorter status would otherwise keep the tail of the one before it.
    clear_field(22, 16);
    put_text(22, 16, WHITE_ON_BLUE, text);
}

void draw_file_bar(uint8_t filled) {
    draw_bar(FILE_BAR_ROW, filled);
}

void draw_total_bar(uint8_t filled) {
    draw_bar(TOTAL_BAR_ROW, filled);
}

void draw_completion_screen(const Installation& state) {
    // Where the DOS path landed on this computer, for finding the files outside DOS.
    const std::string host_directory = pc::dos_host_path(state.destination);
    // host_directory is a local variable so that its c_str() stays valid through this call.
    draw_page({
        {5, 28, YELLOW_ON_BLUE, "INSTALLATION COMPLETE"},
        {8, 18, WHITE_ON_BLUE, "The program was installed successfully."},
        {11, 12, GREY_ON_BLUE, "Installed directory:"},
        {11, 33, YELLOW_ON_BLUE, state.destination, TO_FRAME},
        {12, 12, GREY_ON_BLUE, "Linux directory:"},
        {12, 33, YELLOW_ON_BLUE, host_directory.c_str(), TO_FRAME},
        {14, 12, GREY_ON_BLUE, "Main program:"},
        {14, 33, YELLOW_ON_BLUE, state.program_file, 40},
        {17, 12, GREY_ON_BLUE, "Number of installed files:"},
        {21, 24, WHITE_ON_BLUE, "Press any key to return to DOS."},
    });
    // Counts the files that were ended properly, not those merely started.
    put_number(17, 43, YELLOW_ON_BLUE, state.files_completed);
}

void draw_damaged_screen() {
    draw_page({
        {7, 26, WHITE_ON_RED, "DAMAGED INSTALLATION DATA"},
        {11, 15, WHITE_ON_BLUE, "The installation archive has an invalid structure."},
        {14, 12, GREY_ON_BLUE, "The media may be damaged or belong to another version."},
        {19, 26, WHITE_ON_BLUE, "Press any key to return to DOS."},
    });
}

void draw_dos_error_screen(uint16_t code) {
    // Four hex digits, the h and the NUL fill the six bytes exactly; code 5 shows as 0005h.
    char hex[6];
    std::snprintf(hex, sizeof hex, "%04Xh", static_cast<unsigned>(code));
    draw_page({
        {7, 31, WHITE_ON_RED, "DOS FILE ERROR"},
        {11, 18, WHITE_ON_BLUE, "The installation operation could not be completed."},
        {14, 27, GREY_ON_BLUE, "DOS error code:"},
        {14, 44, YELLOW_ON_BLUE, hex},
        {19, 26, WHITE_ON_BLUE, "Press any key to return to DOS."},
    });
}

} // namespace quilmor
