// `cmake --install` into a fresh prefix: the programs stripped, the game's data, and the files
// the desktop reads, which the desktop's own validators accept.
#include "tests/dist/dist_support.h"

#include <gtest/gtest.h>
#include <png.h>

#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class InstallTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        prefix_ = std::make_unique<TempDir>();
        installed_ =
            run_command(std::string(CMAKE_COMMAND) + " --install " + quoted(VELMARO_BUILD_DIR) +
                        " --prefix " + quoted(prefix_->path()));
    }
    static void TearDownTestSuite() { prefix_.reset(); }
    void SetUp() override { ASSERT_EQ(installed_.exit_code, 0) << installed_.output; }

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

TEST_F(InstallTest, PutsTheProgramsInBinStripped) {
    for (const std::string name : {"velmaro", "setup", "QUILMOR"}) {
        fs::path program = at("bin/" + name);
        ASSERT_TRUE(fs::exists(program)) << program;
        EXPECT_NE(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::none);
        // Stripped: the section names list neither debug information nor a symbol table.
        std::string bytes = file_bytes(program);
        EXPECT_EQ(bytes.find(".debug_info"), std::string::npos) << name;
        EXPECT_EQ(bytes.find(".symtab"), std::string::npos) << name;
    }
}

TEST_F(InstallTest, PutsExactlyTheGameDataInShareVelmaro) {
    auto built = built_data_files();
    ASSERT_GT(built.size(), 40u);
    std::vector<std::string> installed_names;
    for (const auto& entry : fs::directory_iterator(at("share/velmaro")))
        installed_names.push_back(entry.path().filename().string());
    std::sort(installed_names.begin(), installed_names.end());
    std::vector<std::string> built_names;
    for (const auto& [name, bytes] : built) {
        built_names.push_back(name);
        EXPECT_TRUE(file_bytes(at("share/velmaro/" + name)) == bytes) << name;
    }
    EXPECT_EQ(installed_names, built_names);
}

TEST_F(InstallTest, PutsTheDesktopEntryIconsMetainfoManualPagesAndLicence) {
    EXPECT_NE(file_bytes(desktop_entry()).find("Exec=velmaro\n"), std::string::npos);
    EXPECT_NE(file_bytes(desktop_entry()).find(std::string("Icon=") + VELMARO_APP_ID + "\n"),
              std::string::npos);
    EXPECT_NE(file_bytes(metainfo()).find("<project_license>GPL-3.0-or-later</project_license>"),
              std::string::npos);

    std::istringstream sizes(VELMARO_ICON_SIZES);
    int size = 0, icons = 0;
    while (sizes >> size) {
        fs::path icon = at("share/icons/hicolor/" + std::to_string(size) + "x" +
                           std::to_string(size) + "/apps/" + VELMARO_APP_ID + ".png");
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, icon.c_str())) << icon;
        EXPECT_EQ(image.width, static_cast<png_uint_32>(size));
        EXPECT_EQ(image.height, static_cast<png_uint_32>(size));
        EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_ALPHA) << icon; // the corners are see-through
        png_image_free(&image);
        ++icons;
    }
    EXPECT_GE(icons, 5);

    for (const std::string page : {"velmaro.6", "setup.6", "QUILMOR.6"}) {
        std::string text = file_bytes(at("share/man/man6/" + page));
        EXPECT_NE(text.find(".TH "), std::string::npos) << page;
        EXPECT_NE(text.find(std::string("Velmaro ") + VELMARO_VERSION), std::string::npos) << page;
        EXPECT_NE(text.find("\\-\\-version"), std::string::npos) << page;
    }
    EXPECT_NE(file_bytes(at("share/doc/velmaro/LICENSE")).find("GNU GENERAL PUBLIC LICENSE"),
              std::string::npos);
}

TEST_F(InstallTest, DesktopEntryAndMetainfoPassTheirValidators) {
    if (!have_program("desktop-file-validate") || !have_program("appstreamcli"))
        GTEST_SKIP() << "desktop-file-utils or appstream is not installed";
    CommandResult desktop = run_command("desktop-file-validate " + quoted(desktop_entry()));
    EXPECT_EQ(desktop.exit_code, 0) << desktop.output;
    EXPECT_EQ(desktop.output, ""); // not even a hint
    CommandResult appstream = run_command("appstreamcli validate --no-net " + quoted(metainfo()));
    EXPECT_EQ(appstream.exit_code, 0) << appstream.output;
}

} // namespace
