// Writes the save fuzzers' seed corpus into the given directory: one file of every version,
// and two followed by bytes that the loaded-game fuzzer plays as actions.
#include <string>

#include "save_fixtures.h"
#include "seed_corpus.h"

namespace {

// Every action once, with arguments that reach valid and refused ports and long waits.
Bytes action_script() {
    Bytes script;
    for (int round = 0; round < 3; ++round) {
        for (int action = 0; action < 20; ++action) {
            script += static_cast<char>(action);
            script += static_cast<char>(round * 97 + action * 5);
        }
    }
    return script;
}

bool write(const std::string& dir, const std::string& name, const Bytes& bytes) {
    return write_seed(dir, name, bytes.data(), bytes.size());
}

bool write_corpus(const std::string& dir) {
    const GameState state = sample_state();
    bool ok = true;
    for (int16_t version = 1; version <= 6; ++version) {
        const Bytes file = version == 6 ? encode(state) : old_version_file(state, version);
        ok = write(dir, "v" + std::to_string(version) + ".sav", file) && ok;
    }
    ok = write(dir, "v6-play.sav", encode(state) + action_script()) && ok;
    ok = write(dir, "v1-play.sav", old_version_file(state, 1) + action_script()) && ok;
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    return seed_corpus_main(argc, argv, write_corpus);
}
