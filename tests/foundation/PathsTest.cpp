/*
 * Checks how Paths picks the data and cache folders: an override comes first, then an absolute XDG
 * folder, then a default below HOME. The environment and the override belong to the whole process,
 * so ScopedEnv and the fixture put them back after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "TempDataDir.h"
#include "platform/system/Paths.h"

using platform::Paths;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // The old value is copied before setenv runs, because the pointer from getenv may not stay
        // valid after a change.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old) ::setenv(m_name, m_old->c_str(), 1);
        else ::unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* m_name;
    std::optional<std::string> m_old;
};

class PathsTest : public TempDataDir {
protected:
    void SetUp() override {
        TempDataDir::SetUp();
        // The base class has just set an override, which would hide the environment these tests
        // are about.
        Paths::SetDataDirOverride("");
    }
};

TEST_F(PathsTest, FollowsXdgFolders) {
    ScopedEnv data("XDG_DATA_HOME", (m_dir + "/xdg-data").c_str());
    ScopedEnv cache("XDG_CACHE_HOME", (m_dir + "/xdg-cache").c_str());
    EXPECT_EQ(Paths::DataDir(), m_dir + "/xdg-data/tundra");
    EXPECT_EQ(Paths::CacheDir(), m_dir + "/xdg-cache/tundra");
    // Nothing in the test makes these folders, so asking for the path has to create them, parents
    // included.
    EXPECT_TRUE(std::filesystem::is_directory(m_dir + "/xdg-data/tundra"));
    EXPECT_TRUE(std::filesystem::is_directory(m_dir + "/xdg-cache/tundra"));
}

TEST_F(PathsTest, FallsBackToHomeWhenUnsetOrRelative) {
    ScopedEnv home("HOME", m_dir.c_str());
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    ScopedEnv cache("XDG_CACHE_HOME", "relative/cache");
    EXPECT_EQ(Paths::DataDir(), m_dir + "/.local/share/tundra");
    EXPECT_EQ(Paths::CacheDir(), m_dir + "/.cache/tundra");
    EXPECT_TRUE(std::filesystem::is_directory(m_dir + "/.local/share/tundra"));
}

TEST_F(PathsTest, OverrideHoldsDataAndCache) {
    ScopedEnv data("XDG_DATA_HOME", (m_dir + "/xdg-data").c_str());
    // The slash at the end must not show up in the paths built from it.
    Paths::SetDataDirOverride(m_dir + "/run/");
    EXPECT_EQ(Paths::DataDir(), m_dir + "/run");
    EXPECT_EQ(Paths::CacheDir(), m_dir + "/run/cache");
    EXPECT_TRUE(std::filesystem::is_directory(m_dir + "/run/cache"));
    // An empty override hands the choice back to the environment at once.
    Paths::SetDataDirOverride("");
    EXPECT_EQ(Paths::DataDir(), m_dir + "/xdg-data/tundra");
}

}  // namespace
