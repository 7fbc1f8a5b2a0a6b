// The command lines of the programs, read with getopt_long: long options in the GNU manner
// ("--window 960x720" or "--window=960x720", unambiguous abbreviations), "--help" and
// "--version" in every program, and environment variables that stand for options.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pc {

struct CommandOption {
    const char* name;       // without the leading "--"
    const char* value_name; // the value as the help shows it ("WxH"); null: takes no value
    const char* help;       // one line
    const char* variable;   // an environment variable meaning the same, or null; the option wins
    // Takes the value (null for an option without one); answers false for a value it refuses.
    std::function<bool(const char* value)> apply;
};

struct CommandLine {
    const char* program; // the name messages start with, when argv[0] gives none
    const char* summary; // the line under the usage
    std::vector<CommandOption> options;
    const char* epilogue; // the text after the options, or null
};

constexpr int RUN_PROGRAM = -1;

// Reads the environment's variables, then the arguments. Answers RUN_PROGRAM to go on, or the
// exit code to end with: 0 after the help or the version on standard output, 2 after a
// one-line complaint on standard error.
int read_command_line(int argc, char** argv, const CommandLine& line);

// The version of the programs, as --version prints it.
const char* program_version();

// Where the program's files are asked to live; empty: not asked.
struct FilePlaces {
    std::string data_dir;
    std::string user_dir;
};

// --data DIR and --user-dir DIR, or VELMARO_DATA_DIR and VELMARO_USER_DIR.
std::vector<CommandOption> file_place_options(FilePlaces& places);

} // namespace pc
