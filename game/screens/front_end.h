// The front end: the main menu, the credits, the load screen and the new-voyage form.
#pragma once

// Runs until QUIT TO DOS, Esc or Q; sets mouse_present when it starts.
void run_main_menu();
void run_credits_screen();
void run_load_screen();
void run_new_voyage_form();

// Takes the pointer off the screen and shows the menu picture in its colours: what the main
// menu, the credits and the load screen are drawn on.
void draw_menu_backdrop();
