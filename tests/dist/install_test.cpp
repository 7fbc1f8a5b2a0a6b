// `cmake --install` into a fresh prefix: the programs under their installed names, stripped,
// the game's data, the documents, and the files the desktop reads, which the desktop's own
// validators accept.
#include "dist_support.h"

#include <gtest/gtest.h>
#include <png.h>

#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Installs once for the whole suite, since the tests only read the result. SetUpTestSuite keeps
// the command's result instead of judging it, and SetUp asserts it before each test, so a failed
// install shows its output and no test body runs against a half-filled prefix.
class InstallTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        prefix_ = std::make_unique<TempDir>();
        installed_ =
            run_command(std::string(CMAKE_COMMAND) + " --install " + quoted(VELMARO_BUILD_DIR) +
                        " --prefix " + quoted(prefix_->path()));
    }
    // Removes the installed tree when the last test is done, not at the program's exit.
    static void TearDownTestSuite() { prefix_.reset(); }
    void SetUp() override { ASSERT_EQ(installed_.exit_code, 0) << installed_.output; }

    // Valid only between the suite's set-up and tear-down, while prefix_ holds a directory.
    static fs::path at(const std::string& relative) { return prefix_->path() / relative; }
    static fs::path desktop_entry() {
        return at(std::string("share/applications/") + VELMARO_APP_ID + ".desktop");
    }
    static fs::path metainfo() {
        return at(std::string("share/metainfo/") + VELMARO_APP_ID + ".metainfo.xml");
    }

    static std::unique_ptr<TempDir> prefix_;
    static CommandResult installed_;
};

std::unique_ptr<TempDir> InstallTest::prefix_;
CommandResult InstallTest::installed_;

TEST_F(InstallTest, PutsTheProgramsInBinUnderTheGamesNamesStripped) {
    for (const std::string name : {"velmaro", "velmaro-setup", "velmaro-install"}) {
        fs::path program = at("bin/" + name);
        ASSERT_TRUE(fs::exists(program)) << program;
        EXPECT_NE(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::none);
        // Stripped: the section names list neither debug information, a symbol table nor the
        // compilers' notes.
        std::string bytes = file_bytes(program);
        // Searches the whole file as plain bytes, so one of these names in an ordinary string
        // constant would fail the test too.
        for (const char* section : {".debug_info", ".symtab", ".comment"})
            EXPECT_EQ(bytes.find(section), std::string::npos) << name << ": " << section;
    }
    // The DOS names stay in the build tree and on the floppies; games/ is the package's.
    EXPECT_FALSE(fs::exists(at("bin/setup")));
    EXPECT_FALSE(fs::exists(at("bin/QUILMOR")));
    EXPECT_FALSE(fs::exists(at("games")));
}

TEST_F(InstallTest, PutsExactlyTheGameDataInShareVelmaro) {
    auto built = built_data_files();
    // Without a lower bound, an empty build directory and an empty installation would agree and
    // pass.
    ASSERT_GT(built.size(), 40u);
    std::vector<std::string> installed_names;
    for (const auto& entry : fs::directory_iterator(at("share/velmaro")))
        installed_names.push_back(entry.path().filename().string());
    // built_data_files answers in name order, so this list must be sorted the same way before the
    // two are compared.
    std::sort(installed_names.begin(), installed_names.end());
    std::vector<std::string> built_names;
    for (const auto& [name, bytes] : built) {
        built_names.push_back(name);
        // A file that was not installed reads as an empty string and shows up here as a
        // difference. Comparing inside EXPECT_TRUE keeps binary contents out of the failure
        // message.
        EXPECT_TRUE(file_bytes(at("share/velmaro/" + name)) == bytes) << name;
    }
    // Catches the opposite case, a file that was installed but is not game data.
    EXPECT_EQ(installed_names, built_names);
}

TEST_F(InstallTest, PutsTheDesktopEntryIconsMetainfoManualPagesAndDocuments) {
    EXPECT_NE(file_bytes(desktop_entry()).find("Exec=velmaro\n"), std::string::npos);
    EXPECT_NE(file_bytes(desktop_entry()).find(std::string("Icon=") + VELMARO_APP_ID + "\n"),
              std::string::npos);
    EXPECT_NE(file_bytes(metainfo()).find("<project_license>GPL-3.0-or-later</project_license>"),
              std::string::npos);

    std::istringstream sizes(VELMARO_ICON_SIZES);
    int size = 0, icons = 0;
    // The build passes the sizes as one text separated by blanks; a size of 48 leads to the folder
    // 48x48.
    while (sizes >> size) {
        fs::path icon = at("share/icons/hicolor/" + std::to_string(size) + "x" +
                           std::to_string(size) + "/apps/" + VELMARO_APP_ID + ".png");
        png_image image{};
        // libpng's simplified interface requires a zeroed structure with the version set before
        // the first call.
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, icon.c_str())) << icon;
        EXPECT_EQ(image.width, static_cast<png_uint_32>(size));
        EXPECT_EQ(image.height, static_cast<png_uint_32>(size));
        EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_ALPHA) << icon; // the corners are see-through
        // Only the header was read, so the read is never finished and libpng's state must be
        // released by hand.
        png_image_free(&image);
        ++icons;
    }
    // Fails when the list of sizes is empty or cut short, in which case the loop would have
    // checked little or nothing.
    EXPECT_GE(icons, 5);

    // Each program's page under its installed name, titled with it.
    const std::pair<const char*, const char*> pages[] = {{"velmaro", "VELMARO"},
                                                         {"velmaro-setup", "VELMARO-SETUP"},
                                                         {"velmaro-install", "VELMARO-INSTALL"}};
    for (const auto& [name, title] : pages) {
        std::string text = gunzipped(at(std::string("share/man/man6/") + name + ".6.gz"));
        // rfind with position 0 only tries the start of the text, so the title must be the page's
        // very first characters.
        EXPECT_EQ(text.rfind(std::string(".TH ") + title + " 6 ", 0), 0u) << name;
        EXPECT_NE(text.find(std::string("Velmaro ") + VELMARO_VERSION), std::string::npos) << name;
        // Manual page sources write a literal hyphen as a backslash and a hyphen; each backslash
        // is doubled again here for C++.
        EXPECT_NE(text.find("\\-\\-version"), std::string::npos) << name;
    }
    EXPECT_NE(file_bytes(at("share/doc/velmaro/LICENSE")).find("GNU GENERAL PUBLIC LICENSE"),
              std::string::npos);
    EXPECT_NE(file_bytes(at("share/doc/velmaro/copyright")).find("License: GPL-3+"),
              std::string::npos);
    // The changelog must open with the entry for the version being built, so raising the version
    // without adding an entry fails here.
    EXPECT_EQ(gunzipped(at("share/doc/velmaro/changelog.gz"))
                  .rfind(std::string("velmaro (") + VELMARO_VERSION + ") ", 0),
              0u);
}

// gzip -9n: the most compression, and neither the file's name nor its time in the header, so
// that the same sources make the same bytes.
TEST_F(InstallTest, CompressesManualPagesAndChangelogReproducibly) {
    for (const char* file :
         {"share/man/man6/velmaro.6.gz", "share/man/man6/velmaro-setup.6.gz",
          "share/man/man6/velmaro-install.6.gz", "share/doc/velmaro/changelog.gz"}) {
        std::string bytes = file_bytes(at(file));
        // A gzip header takes 10 bytes, so this makes the fixed offsets below valid.
        ASSERT_GT(bytes.size(), 10u) << file;
        EXPECT_EQ(bytes.substr(0, 3), std::string("\x1f\x8b\x08")) << file;
        EXPECT_EQ(bytes[3] & 0x08, 0) << file << ": a file name is stored";
        // Built by count, because a literal of zero bytes would end at once and give an empty
        // string.
        EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0')) << file << ": a time is stored";
        EXPECT_EQ(bytes[8], 2) << file << ": not compressed with -9";
    }
}

// The software centres show the screenshots from the home page, which serves docs/screens.
TEST_F(InstallTest, MetainfoNamesTheHomePageAndScreenshotsThatExist) {
    if (std::string(VELMARO_HOMEPAGE).empty())
        GTEST_SKIP() << "built without a home page";
    std::string text = file_bytes(metainfo());
    EXPECT_NE(text.find(std::string("<url type=\"homepage\">") + VELMARO_HOMEPAGE + "</url>"),
              std::string::npos);
    const std::string prefix = std::string(VELMARO_HOMEPAGE) + "/screens/";
    int screenshots = 0;
    for (size_t tag = text.find("<image"); tag != std::string::npos;
         tag = text.find("<image", tag)) {
        // Steps past the opening tag, whatever attributes it carries, to the first character of
        // the address. The next search starts from there, and a closing tag does not match because
        // of its slash.
        tag = text.find('>', tag) + 1;
        std::string url = text.substr(tag, text.find('<', tag) - tag);
        // Must stop the test on a mismatch: the substr below relies on the address being at least
        // as long as the prefix.
        ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
        EXPECT_TRUE(
            fs::exists(fs::path(VELMARO_SOURCE_DIR) / "docs/screens" / url.substr(prefix.size())))
            << url;
        ++screenshots;
    }
    EXPECT_GE(screenshots, 3);
}

TEST_F(InstallTest, DesktopEntryAndMetainfoPassTheirValidators) {
    // Both tools must be present, or neither check runs and the test counts as skipped, not
    // passed.
    if (!have_program("desktop-file-validate") || !have_program("appstreamcli"))
        GTEST_SKIP() << "desktop-file-utils or appstream is not installed";
    CommandResult desktop = run_command("desktop-file-validate " + quoted(desktop_entry()));
    EXPECT_EQ(desktop.exit_code, 0) << desktop.output;
    // run_command joins standard error to the output, so this covers messages on either stream.
    EXPECT_EQ(desktop.output, ""); // not even a hint
    // Not even a pedantic hint: each issue is a line that starts with its tag's letter.
    CommandResult appstream =
        run_command("appstreamcli validate --pedantic --no-net " + quoted(metainfo()));
    EXPECT_EQ(appstream.exit_code, 0) << appstream.output;
    // Looks for the tags anywhere in the output, in addition to the exit code, since milder issues
    // need not make the command fail.
    for (const char* letter : {"E: ", "W: ", "I: ", "P: "})
        EXPECT_EQ(appstream.output.find(letter), std::string::npos) << appstream.output;
}

} // namespace
