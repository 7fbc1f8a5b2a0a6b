// Calls of start-up, shutdown and the fatal-error path whose owners are not in this build yet.
// Each definition in pending_*.cpp goes when its owner's module arrives.
#pragma once

// Shipyard: frees its ship sprite if one is held.
void release_ship_sprite();
