// The programs that write a fuzzer's seed corpus at build time: each takes the corpus directory
// as its only argument.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Writes one seed file dir/name; false, after saying so on stderr, when it cannot.
bool write_seed(const std::string& dir, const std::string& name, const void* data, size_t size);

// main() of a corpus writer: checks the arguments and runs write_all on the directory; the exit
// code is 2 on a wrong call, 1 when write_all answers false.
int seed_corpus_main(int argc, char** argv,
                     const std::function<bool(const std::string&)>& write_all);
