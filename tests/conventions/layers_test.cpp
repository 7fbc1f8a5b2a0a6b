// The layers the build keeps: no source file includes a header from a layer above its own or
// from a folder its part of the tree may not use. Headers are included by their names alone, so
// each name must stand for one header of the tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What the files of a folder may include besides their own folder's headers: whole folders, or
// single headers named with their folder. The game's layers come in the order state, rules,
// records, media, screens, app: each may use those before it.
struct Rule {
    std::string folder;
    std::vector<std::string> may_use;
};

std::vector<Rule> rules() {
    const std::vector<std::string> below_the_game = {"common", "platform/include"};
    const std::vector<std::string> game_layers = {"game/state", "game/rules",   "game/records",
                                                  "game/media", "game/screens", "game/app"};
    std::vector<Rule> rules = {
        {"platform/include", {}},
        {"platform/frontends", {"platform/include"}},
        // The test harness works the devices directly: it records what they did.
        {"platform/frontends/headless.cpp",
         {"platform/include", "platform/frontends", "platform/devices"}},
        {"platform/devices",
         {"platform/include", "platform/frontends/frontend.h", "platform/frontends/machine.h",
          "platform/frontends/keys.h", "platform/frontends/screen_changes.h",
          "platform/frontends/device_records.h"}},
        {"common", {"platform/include"}},
        {"setup", below_the_game},
        {"installer", {"platform/include"}},
        {"assets", {"platform/frontends/png_file.h", "game/media/interface_colours.h"}},
        {"tools", {"installer/archive_format.h"}},
    };
    // The rules and records never reach the machine; the media, screens and app reach it
    // through common, and the media and app through the programs' header as well.
    for (size_t layer = 0; layer < game_layers.size(); ++layer) {
        Rule rule{game_layers[layer], {}};
        rule.may_use.assign(game_layers.begin(), game_layers.begin() + static_cast<long>(layer));
        if (layer >= 2) {
            rule.may_use.push_back("common");
        }
        if (game_layers[layer] == "game/media" || game_layers[layer] == "game/app") {
            rule.may_use.push_back("platform/include");
        }
        rules.push_back(rule);
    }
    return rules;
}

bool is_source(const fs::path& path) {
    return path.extension() == ".cpp" || path.extension() == ".h";
}

// The tree's files by their path from the root ("game/rules/crew.h").
std::vector<std::string> source_files(const fs::path& root) {
    std::vector<std::string> files;
    for (const char* top : {"platform", "common", "game", "setup", "installer", "assets", "tools",
                            "tests", "bench", "fuzz", "web"}) {
        if (!fs::exists(root / top)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (entry.is_regular_file() && is_source(entry.path())) {
                files.push_back(fs::relative(entry.path(), root).generic_string());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The name in `#include "name"`, or empty for any other line.
std::string quoted_include(std::string_view line) {
    auto skip_spaces = [&] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
    };
    skip_spaces();
    if (line.empty() || line.front() != '#') {
        return {};
    }
    line.remove_prefix(1);
    skip_spaces();
    if (line.rfind("include", 0) != 0) {
        return {};
    }
    line.remove_prefix(7);
    skip_spaces();
    const size_t end = line.find('"', 1);
    if (line.empty() || line.front() != '"' || end == std::string_view::npos) {
        return {};
    }
    return std::string(line.substr(1, end - 1));
}

std::vector<std::string> quoted_includes(const fs::path& file) {
    std::vector<std::string> names;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (std::string name = quoted_include(line); !name.empty()) {
            names.push_back(name);
        }
    }
    return names;
}

bool within(const std::string& path, const std::string& folder_or_file) {
    return path == folder_or_file || path.rfind(folder_or_file + "/", 0) == 0;
}

const Rule* rule_for(const std::vector<Rule>& rules, const std::string& file) {
    const Rule* found = nullptr;
    for (const Rule& rule : rules) {
        if (within(file, rule.folder) &&
            (found == nullptr || rule.folder.size() > found->folder.size())) {
            found = &rule;
        }
    }
    return found;
}

class LayersTest : public ::testing::Test {
  protected:
    const fs::path root_ = VELMARO_SOURCE_DIR;
    const std::vector<std::string> files_ = source_files(root_);

    // Every header of the tree by its name.
    std::map<std::string, std::vector<std::string>> headers_by_name() const {
        std::map<std::string, std::vector<std::string>> headers;
        for (const std::string& file : files_) {
            if (fs::path(file).extension() == ".h") {
                headers[fs::path(file).filename().string()].push_back(file);
            }
        }
        return headers;
    }
};

TEST_F(LayersTest, EveryHeaderNameStandsForOneHeader) {
    for (const auto& [name, paths] : headers_by_name()) {
        EXPECT_EQ(paths.size(), 1u) << name << " is the name of " << testing::PrintToString(paths);
    }
}

TEST_F(LayersTest, NoFileIncludesAHeaderItsLayerMayNotUse) {
    const auto headers = headers_by_name();
    const std::vector<Rule> all_rules = rules();
    for (const std::string& file : files_) {
        const Rule* rule = rule_for(all_rules, file);
        if (rule == nullptr) {
            continue; // tests, benchmarks and fuzz targets reach across the layers they check
        }
        for (const std::string& name : quoted_includes(root_ / file)) {
            const auto header = headers.find(fs::path(name).filename().string());
            if (header == headers.end() || header->second.size() != 1) {
                continue; // generated by the build, or told by the test above
            }
            const std::string& included = header->second.front();
            const bool allowed =
                within(included, rule->folder) ||
                std::any_of(rule->may_use.begin(), rule->may_use.end(),
                            [&](const std::string& use) { return within(included, use); });
            EXPECT_TRUE(allowed) << file << " includes " << included << ", which " << rule->folder
                                 << " may not use";
        }
    }
}

} // namespace
