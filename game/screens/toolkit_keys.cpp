#include "game/screens/toolkit_keys.h"

#include "common/services.h"

void flush_keys() {
    while (key_waiting()) {
        read_key();
    }
}
