// The front end: the main menu, the credits, the load screen and the new-voyage form.
#pragma once

// Runs until QUIT TO DOS, Esc or Q; sets mouse_present when it starts.
void run_main_menu();
void run_credits_screen();
void run_load_screen();
void run_new_voyage_form();
