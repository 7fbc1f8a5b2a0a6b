// The letter grid: a panel of the characters a captain's name may hold, with DEL and OK, for a
// player with a game pad and no keyboard. It works with the pointer and the keyboard too:
// typed characters go into the name, Backspace deletes, Enter keeps the name, Esc gives back
// the name as it was.
#pragma once

// Runs the grid over what draw_under draws; name holds up to NAME_MAX_CHARS characters.
void run_name_grid(char* name, void (*draw_under)());
