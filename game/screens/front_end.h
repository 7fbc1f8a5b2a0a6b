// The front end: the intro, the title, the main menu, the credits, the load screen and the
// new-voyage form.
#pragma once

#include "view_value.h"

// Where the new-voyage form's keys go: 1 while typed characters go into the name, and the row
// (0 port, 1 purse, 2 difficulty) Left and Right change. Name entry off and the port row again
// whenever the form is reset.
extern ViewValue form_name_entry;
extern ViewValue form_focused_row;

// Set at start-up when nothing can be written where saves go: the main menu says so, once.
extern bool saves_will_fail;

// The intro picture for ten seconds; a key or a click ends it sooner and is used up.
void run_intro_picture();
// The title with the intro song, until Enter, Space or a click.
void run_title_screen();
// Runs until QUIT TO DOS, Esc or Q; sets mouse_present when it starts.
void run_main_menu();
void run_credits_screen();
void run_load_screen();
void run_new_voyage_form();

// Takes the pointer off the screen and shows the menu picture in its colours: what the main
// menu, the credits and the load screen are drawn on.
void draw_menu_backdrop();
