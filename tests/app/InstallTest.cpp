// `make install` into a staging folder (DESTDIR), then the installed program run from
// there with no asset folder given: it must boot to the title on the assets beside it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

int Shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tundra-install-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        std::ofstream(m_dir / "title.json") << R"([{"until": "/TitleScene/TitleController", "active": true, "max": 600}])";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    // The installed program, headless, until the title runs; its exit status.
    int BootToTitle(const fs::path& binary) {
        fs::remove_all(m_dir / "data");
        return Shell(binary.string() + " --headless --data-dir " + (m_dir / "data").string() + " --script " +
                   (m_dir / "title.json").string() + " > " + (m_dir / "run.log").string() + " 2>&1");
    }
    fs::path m_dir;
};

TEST_F(InstallTest, TheInstalledProgramFindsItsAssetsBesideItselfWhereverItIsMoved) {
    const fs::path stage = m_dir / "stage";
    ASSERT_EQ(Shell("DESTDIR=" + stage.string() + " " TUNDRA_CMAKE " --install " TUNDRA_BUILD_DIR
                  " --prefix /opt/tundra > " + (m_dir / "install.log").string() + " 2>&1"),
              0);
    const fs::path prefix = stage / "opt" / "tundra";
    for (const char* file : {"bin/tundra", "share/tundra/catalog.json", "share/tundra/scenes/TitleScene.json",
                             "share/applications/tundra.desktop", "share/icons/hicolor/scalable/apps/tundra.svg",
                             "share/icons/hicolor/256x256/apps/tundra.png"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    std::ifstream desktop(prefix / "share/applications/tundra.desktop");
    const std::string entry((std::istreambuf_iterator<char>(desktop)), {});
    EXPECT_NE(entry.find("\nExec=tundra\n"), std::string::npos);
    EXPECT_NE(entry.find("\nIcon=tundra\n"), std::string::npos);

    // Moved after installing, as a package manager or a player may do.
    const fs::path moved = m_dir / "elsewhere";
    fs::rename(prefix, moved);
    EXPECT_EQ(BootToTitle(moved / "bin/tundra"), 0) << "see " << (m_dir / "run.log");

    // It really reads the copy beside it, not the build's: a broken installed title fails.
    std::ofstream(moved / "share/tundra/scenes/TitleScene.json", std::ios::trunc) << "{";
    EXPECT_NE(BootToTitle(moved / "bin/tundra"), 0);
}

}  // namespace
