/*
 * Writes each seed as raw bytes, replacing a file of the same name, and turns the result of the
 * whole run into an exit code.
 */
#include "seed_corpus.h"

#include <cstdio>
#include <fstream>

bool write_seed(const std::string& dir, const std::string& name, const void* data, size_t size) {
    const std::string path = dir + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // A failed open leaves the stream failed too, so this one test covers both steps.
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    }
    return static_cast<bool>(out);
}

int seed_corpus_main(int argc, char** argv,
                     const std::function<bool(const std::string&)>& write_all) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s corpus-directory\n", argv[0]);
        return 2;
    }
    return write_all(argv[1]) ? 0 : 1;
}
