// Stand-in for libFuzzer's main when the compiler has none: replays every file of the seed
// corpus, then a fixed number of inputs mutated from those seeds (or random when there are
// none). Deterministic, so a failure found in CI reproduces. It takes libFuzzer's arguments:
// corpus directories, -runs=N (default 10000) and -max_len=N (the longest random input,
// default 4096); a target's LLVMFuzzerInitialize may add to them as under libFuzzer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<Bytes> read_corpus(const char* dir) {
    std::vector<Bytes> seeds;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return seeds;
}

Bytes mutate(const Bytes& seed, std::mt19937& rng) {
    Bytes out = seed;
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int i = 0; i < edits; ++i) {
        switch (rng() % 5) {
        case 0: // flip a byte
            if (!out.empty()) {
                out[rng() % out.size()] = static_cast<uint8_t>(rng());
            }
            break;
        case 1: // truncate
            if (!out.empty()) {
                out.resize(rng() % out.size());
            }
            break;
        case 2: // append noise
            for (int n = static_cast<int>(rng() % 64); n > 0; --n) {
                out.push_back(static_cast<uint8_t>(rng()));
            }
            break;
        case 3: // extreme 16-bit value
            if (out.size() >= 2) {
                const size_t at = rng() % (out.size() - 1);
                const uint16_t v = (rng() % 2) ? 0x7FFF : 0x8000;
                out[at] = static_cast<uint8_t>(v);
                out[at + 1] = static_cast<uint8_t>(v >> 8);
            }
            break;
        default: // duplicate a slice
            if (out.size() > 2) {
                const size_t from = rng() % out.size();
                const size_t len = rng() % (out.size() - from);
                out.insert(out.end(), out.begin() + static_cast<long>(from),
                           out.begin() + static_cast<long>(from + len));
            }
            break;
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) {
        LLVMFuzzerInitialize(&argc, &argv);
    }
    long runs = 10000;
    size_t max_len = 4096;
    std::vector<Bytes> seeds;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("-runs=", 0) == 0) {
            runs = std::strtol(argument.c_str() + 6, nullptr, 10);
        } else if (argument.rfind("-max_len=", 0) == 0) {
            max_len = std::max<size_t>(1, std::strtoul(argument.c_str() + 9, nullptr, 10));
        } else if (argument.empty() || argument[0] != '-') {
            auto more = read_corpus(argv[i]);
            seeds.insert(seeds.end(), more.begin(), more.end());
        }
    }
    for (const Bytes& seed : seeds) {
        LLVMFuzzerTestOneInput(seed.data(), seed.size());
    }
    std::mt19937 rng(12345);
    for (long i = 0; i < runs; ++i) {
        Bytes input;
        if (seeds.empty() || rng() % 4 == 0) {
            input.resize(rng() % max_len);
            // Four bytes from each draw: inputs run to 64 KiB.
            for (size_t at = 0; at < input.size(); at += 4) {
                const uint32_t word = rng();
                std::memcpy(input.data() + at, &word, std::min<size_t>(4, input.size() - at));
            }
        } else {
            input = mutate(seeds[rng() % seeds.size()], rng);
        }
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("%ld inputs and %zu seeds ran clean\n", runs, seeds.size());
    return 0;
}
