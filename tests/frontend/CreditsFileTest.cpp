// The credits file must name what the game is really built with: every package the build
// installs is credited or said not to ship, every font the assets copy is credited, and
// every library the game binary links is credited or a system library.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

// Compares credits.json with three lists: the package arrays of the install script, the font names
// in the assets' CMake file and the libraries that readelf reports for the game binary. Each list
// is cut out of plain text with a regular expression, so the tests also require at least one
// match; otherwise a changed text format would pass with nothing checked. ReadFile gives an empty
// string for a file it cannot open, which those same checks then catch.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Parsed on the first call and kept in a static, so the reference stays valid for the whole run.
// An unreadable or malformed file makes parse throw.
const nlohmann::json& Credits() {
    static const nlohmann::json doc = nlohmann::json::parse(ReadFile(std::string(TUNDRA_SOURCE_DIR) + "/assets/credits.json"));
    return doc;
}

// The words of the `packages=( ... )` lists of scripts/install-deps.
std::set<std::string> InstalledPackages() {
    const std::string script = ReadFile(std::string(TUNDRA_SOURCE_DIR) + "/scripts/install-deps");
    std::set<std::string> out;
    // Takes both `packages=(` and `packages+=(`. The class [^)] also matches line breaks, so a
    // list may span lines, but it ends at the first closing bracket, even one inside a comment.
    const std::regex list(R"(packages\+?=\(([^)]*)\))");
    for (auto m = std::sregex_iterator(script.begin(), script.end(), list); m != std::sregex_iterator(); ++m) {
        std::stringstream words((*m)[1].str());
        for (std::string w; words >> w;) out.insert(w);
    }
    return out;
}

TEST(CreditsFile, EveryInstalledPackageIsCreditedOrSaidNotToShip) {
    const auto installed = InstalledPackages();
    ASSERT_FALSE(installed.empty());
    std::set<std::string> known;
    for (const auto& c : Credits()["credits"]) {
        // An entry without a package yields "", which no install list contains, so it fails the
        // next check.
        const std::string package = c.value("package", "");
        EXPECT_TRUE(installed.count(package)) << c["name"] << " names a package the build does not install";
        EXPECT_TRUE(c.value("url", "").starts_with("https://")) << c["name"];
        EXPECT_FALSE(c.value("licence", "").empty()) << c["name"];
        known.insert(package);
    }
    // These packages only need to be known; unlike the credited ones they are not checked against
    // the install list.
    for (const auto& n : Credits()["notShipped"]) known.insert(n.value("package", ""));
    for (const std::string& p : installed) EXPECT_TRUE(known.count(p)) << p << " is installed but not in the credits";
}

TEST(CreditsFile, EveryFontTheAssetsCopyIsCredited) {
    const std::string cmake = ReadFile(std::string(TUNDRA_SOURCE_DIR) + "/assets/CMakeLists.txt");
    std::set<std::string> credited;
    for (const auto& c : Credits()["credits"])
        for (const auto& f : c.value("fonts", nlohmann::json::array())) credited.insert(f.get<std::string>());
    // The class has no slash, so a path is reduced to its file name: fonts/Abc-Bold.ttf gives
    // Abc-Bold.ttf.
    const std::regex font(R"([A-Za-z0-9_+-]+\.(otf|ttf|ttc))");
    int seen = 0;
    for (auto m = std::sregex_iterator(cmake.begin(), cmake.end(), font); m != std::sregex_iterator(); ++m, ++seen)
        EXPECT_TRUE(credited.count(m->str())) << m->str() << " ships without a credit";
    EXPECT_GT(seen, 0);
}

TEST(CreditsFile, EveryLibraryTheGameLinksIsCredited) {
    std::vector<std::string> prefixes;
    for (const auto& c : Credits()["credits"])
        for (const auto& l : c.value("libraries", nlohmann::json::array())) prefixes.push_back(l.get<std::string>());
    for (const auto& l : Credits()["systemLibraries"]) prefixes.push_back(l.get<std::string>());
    // Errors are sent away, so a readelf that cannot run leaves the output empty and the test is
    // skipped instead of failed.
    FILE* pipe = ::popen((std::string("readelf -d ") + TUNDRA_BINARY + " 2>/dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
    if (out.empty()) GTEST_SKIP() << "readelf is not available";
    // Group 1 is the name in the square brackets, such as libabc.so.6.
    const std::regex needed(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
    int seen = 0;
    for (auto m = std::sregex_iterator(out.begin(), out.end(), needed); m != std::sregex_iterator(); ++m, ++seen) {
        const std::string lib = (*m)[1].str();
        bool found = false;
        // Matching by prefix lets the credits leave out the version: an entry libabc.so covers
        // libabc.so.6.
        for (const std::string& p : prefixes) found = found || lib.starts_with(p);
        EXPECT_TRUE(found) << lib << " is linked but not credited";
    }
    EXPECT_GT(seen, 0);
}

}  // namespace
