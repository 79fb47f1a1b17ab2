#pragma once
// The build's asset folder seen through a fresh folder in which a test can replace scene
// files and add data files under addresses of its own, for runs of the binary with
// --assets that must not depend on the game's current content.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace e2e {

class AssetOverlay {
public:
    AssetOverlay() {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "tundra-assets-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        m_dir = pattern;
        const fs::path build = TUNDRA_BUILD_ASSETS;
        for (auto& e : fs::directory_iterator(build)) {
            const auto name = e.path().filename();
            if (name == "catalog.json") fs::copy_file(e.path(), m_dir / name);  // PutData adds to it
            else if (name != "scenes") fs::create_directory_symlink(e.path(), m_dir / name);
        }
        for (auto& e : fs::recursive_directory_iterator(build / "scenes")) {
            const fs::path to = m_dir / fs::relative(e.path(), build);
            fs::create_directories(to.parent_path());
            if (e.is_directory()) fs::create_directories(to);
            else fs::create_symlink(e.path(), to);
        }
    }
    ~AssetOverlay() {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    AssetOverlay(const AssetOverlay&) = delete;
    AssetOverlay& operator=(const AssetOverlay&) = delete;

    // "Name" or "folder/Name" under scenes/.
    void WriteScene(const std::string& name, const std::string& json) const {
        const auto path = m_dir / "scenes" / (name + ".json");
        std::filesystem::remove(path);
        std::ofstream(path) << json;
    }
    void CopyScene(const std::string& name, const std::string& fromFile) const {
        std::ifstream in(fromFile, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        WriteScene(name, s.str());
    }
    // A data file under an address (a script "adv9", its table "text9").
    void PutData(const std::string& address, const std::string& bytes) const {
        namespace fs = std::filesystem;
        fs::create_directories(m_dir / "test-data");
        std::ofstream(m_dir / "test-data" / address, std::ios::binary) << bytes;
        nlohmann::json catalog = nlohmann::json::parse(std::ifstream(m_dir / "catalog.json"));
        catalog["addresses"][address] = "test-data/" + address;
        std::ofstream(m_dir / "catalog.json") << catalog.dump(1);
    }
    std::vector<std::string> Args() const { return {"--assets", m_dir.string()}; }

private:
    std::filesystem::path m_dir;
};

}  // namespace e2e
