/*
 * Turns environment variables and command-line arguments into calls of each option's apply
 * function. The options become a getopt_long table, the arguments are parsed into a list, and only
 * then are values applied: the environment first, the command line after it, so that the command
 * line has the last word. Help and version return 0 and a complaint returns 2; RUN_PROGRAM tells
 * the caller to go on.
 */
#include "command_line.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <getopt.h>

namespace pc {
namespace {

constexpr int HELP = 'h';
constexpr int VERSION = 1;
// Lies above every character code, so that an option's number cannot be mistaken for HELP, VERSION
// or getopt's own '?' and ':'. The third option is answered as 258.
constexpr int FIRST_OPTION = 256; // getopt_long answers FIRST_OPTION + the option's index

std::string option_text(const char* name, const char* value_name) {
    std::string text = std::string("--") + name;
    if (value_name)
        text += std::string(" ") + value_name;
    return text;
}

// The name the program was started under, which an installed copy may have changed from the
// one it was built with.
std::string started_as(int argc, char** argv, const CommandLine& line) {
    // Whoever starts the process chooses argv, so it may be empty or hold an empty name.
    if (argc < 1 || argv[0] == nullptr || *argv[0] == '\0')
        return line.program;
    const char* slash = std::strrchr(argv[0], '/');
    return slash ? slash + 1 : argv[0];
}

void print_help(const CommandLine& line, const std::string& name) {
    std::vector<std::pair<std::string, const char*>> rows;
    for (const CommandOption& option : line.options)
        rows.emplace_back(option_text(option.name, option.value_name), option.help);
    rows.emplace_back("-h, --help", "show this help and exit");
    rows.emplace_back("--version", "show the version and exit");
    size_t width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size());
    std::printf("Usage: %s [OPTION]...\n%s\n\nOptions:\n", name.c_str(), line.summary);
    // The * in the format reads an int, hence the cast of the size_t width.
    for (const auto& [text, help] : rows)
        std::printf("  %-*s  %s\n", static_cast<int>(width), text.c_str(), help);
    std::vector<std::pair<std::string, std::string>> variables;
    for (const CommandOption& option : line.options)
        if (option.variable)
            variables.emplace_back(option.variable, std::string("as --") + option.name);
    if (!variables.empty()) {
        size_t variable_width = 0;
        for (const auto& row : variables)
            variable_width = std::max(variable_width, row.first.size());
        std::printf("\nEnvironment:\n");
        for (const auto& [name, meaning] : variables)
            std::printf("  %-*s  %s\n", static_cast<int>(variable_width), name.c_str(),
                        meaning.c_str());
    }
    if (line.epilogue)
        std::printf("\n%s", line.epilogue);
}

// Returns the exit status, so that a caller can report and leave in one statement.
int complain(const std::string& name, const std::string& what) {
    std::fprintf(stderr, "%s: %s (try '%s --help')\n", name.c_str(), what.c_str(), name.c_str());
    return 2;
}

// "--name=value" for an option that takes no value reads better as such than as unknown.
std::string not_understood(const CommandLine& line, const std::string& argument) {
    const size_t equals = argument.find('=');
    if (equals != std::string::npos && argument.compare(0, 2, "--") == 0) {
        // For "--mute=1" the equals sign is at 6, so four characters from position 2 give "mute".
        const std::string name = argument.substr(2, equals - 2);
        for (const CommandOption& option : line.options)
            if (name == option.name && !option.value_name)
                return "option '--" + name + "' takes no value";
    }
    return "unknown option '" + argument + "'";
}

} // namespace

int read_command_line(int argc, char** argv, const CommandLine& line) {
    const std::string name = started_as(argc, argv, line);
    std::vector<option> table;
    for (size_t i = 0; i < line.options.size(); ++i) {
        const CommandOption& o = line.options[i];
        table.push_back({o.name, o.value_name ? required_argument : no_argument, nullptr,
                         FIRST_OPTION + static_cast<int>(i)});
    }
    table.push_back({"help", no_argument, nullptr, HELP});
    table.push_back({"version", no_argument, nullptr, VERSION});
    // getopt_long has no length argument: this all-zero entry ends the table.
    table.push_back({nullptr, 0, nullptr, 0});

    // Everything is read before anything is taken, so that --help always helps.
    std::vector<std::pair<const CommandOption*, const char*>> given;
    opterr = 0; // the complaints are ours, in one line
    // Zero, unlike 1, makes glibc reset its hidden scanning state as well.
    optind = 0; // from the start, also when called again
    for (;;) {
        // The leading colon makes a missing value come back as ':' rather than '?', which keeps
        // the two complaints apart.
        const int got = getopt_long(argc, argv, ":h", table.data(), nullptr);
        if (got == -1)
            break;
        // A short option is known by its letter alone; a long one is the argument just read.
        const std::string argument = got == '?' && optopt > 0 && optopt < FIRST_OPTION
                                         ? std::string("-") + static_cast<char>(optopt)
                                         : std::string(argv[optind - 1]);
        if (got == HELP) {
            print_help(line, name);
            return 0;
        }
        if (got == VERSION) {
            std::printf("%s %s\n", name.c_str(), program_version());
            return 0;
        }
        if (got == ':')
            return complain(name, "option '" + argument + "' needs a value");
        if (got == '?')
            return complain(name, not_understood(line, argument));
        // 257 leads back to options[1]. optarg points into argv, so it stays valid without a copy,
        // and is null for an option that takes no value.
        given.emplace_back(&line.options[static_cast<size_t>(got - FIRST_OPTION)], optarg);
    }
    // getopt_long has by now moved past the options, so whatever is left is an operand, and none
    // is accepted.
    if (optind < argc)
        return complain(name, std::string("unexpected argument '") + argv[optind] + "'");

    // A variable that is set but empty counts as unset.
    for (const CommandOption& o : line.options) {
        const char* value = o.variable ? std::getenv(o.variable) : nullptr;
        if (value && *value && !o.apply(value))
            return complain(name, std::string("invalid value '") + value + "' in " + o.variable);
    }
    // Applied in the order given, so a repeated option calls apply again. A refused value stops
    // here, with the earlier ones already applied.
    for (const auto& [o, value] : given) {
        if (!o->apply(value))
            return complain(name, std::string("invalid value '") + (value ? value : "") +
                                      "' for --" + o->name);
    }
    return RUN_PROGRAM;
}

const char* program_version() {
    return VELMARO_VERSION;
}

// The lambdas hold a reference to places, which must therefore outlive the returned options. An
// empty directory, as in "--data=", is refused.
std::vector<CommandOption> file_place_options(FilePlaces& places) {
    return {
        {"data", "DIR", "read the game's data files from DIR", "VELMARO_DATA_DIR",
         [&places](const char* dir) {
             places.data_dir = dir;
             return *dir != '\0';
         }},
        {"user-dir", "DIR", "keep saved games and VELMARO.CFG in DIR", "VELMARO_USER_DIR",
         [&places](const char* dir) {
             places.user_dir = dir;
             return *dir != '\0';
         }},
    };
}

} // namespace pc
