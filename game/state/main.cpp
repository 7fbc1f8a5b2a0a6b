// Entry point of the game program.
#include <cstdio>

int main() {
    std::puts("VELMARO");
    return 0;
}
