// tundra-save: shows a save.bin or writes one, for testers who want to start at a given
// point of the game without playing up to it.
//
//   tundra-save show FILE
//   tundra-save set FILE [--reset] [--bg N] [--flag NAME]... [--clear NAME]...
//
// Exit status 0 done, 1 refused (a file that is no save, an unknown flag, a failed
// write), 2 a command line that makes no sense.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/FlagNames.h"
#include "foundation/GlobalData.h"
#include "foundation/KovMain.h"
#include "foundation/SaveData.h"
#include "platform/system/FileIO.h"

namespace {

using tundra::FlagNames;
using tundra::GlobalData;
using tundra::KovMain;
using tundra::SaveData;

constexpr int kOk = 0, kRefused = 1, kUsage = 2;
constexpr int kFirstView = 1, kLastView = 87;  // the views of the house

const char* const kUsageText =
    "usage: tundra-save show FILE\n"
    "       tundra-save set FILE [--reset] [--bg N] [--flag NAME]... [--clear NAME]...\n"
    "  show      prints the record: version, settings, view and every flag that is set\n"
    "  set       changes the record in FILE and writes it back; a missing FILE starts\n"
    "            from a new game's record\n"
    "  --reset   a new game first: view 1, no flags (the settings stay)\n"
    "  --bg N    the view the game resumes at (1 to 87)\n"
    "  --flag    sets a progress flag, by its name (FLAG_ID_BG061_CLEAR)\n"
    "  --clear   clears one\n"
    "  --help    this text\n"
    "exit status: 0 done, 1 refused, 2 usage\n";

int Usage(const std::string& why) {
    std::fprintf(stderr, "tundra-save: %s\n%s", why.c_str(), kUsageText);
    return kUsage;
}

int Refuse(const std::string& why) {
    std::fprintf(stderr, "tundra-save: %s\n", why.c_str());
    return kRefused;
}

// The record in a file that must be exactly one save image; `why` is set when it is not.
std::optional<SaveData> ReadRecord(const std::string& file, std::string& why) {
    const auto bytes = platform::FileIO::ReadWholeFile(file);
    if (!bytes) {
        why = file + " cannot be read";
        return std::nullopt;
    }
    // The game reads longer files too, but a save it wrote is always exactly this size:
    // anything else is not a save file, and writing over it would lose whatever it is.
    if (bytes->size() != size_t(SaveData::SaveDataByteSize())) {
        why = file + " holds " + std::to_string(bytes->size()) + " bytes, a save file holds " +
              std::to_string(SaveData::SaveDataByteSize());
        return std::nullopt;
    }
    const int32_t version = SaveData::SetByteToInt(*bytes, 0);
    if (version != SaveData::VERSION) {
        why = file + " has version " + std::to_string(version) + ", a save file has " +
              std::to_string(SaveData::VERSION);
        return std::nullopt;
    }
    auto record = SaveData::SaveDataFromByte(*bytes);
    if (!record) why = file + " is not a save record";
    return record;
}

const char* OnOff(bool on) { return on ? "on" : "off"; }

void Print(const SaveData& r) {
    std::printf("version %d\n", r.version);
    std::printf("view %d\n", r.BgNo);
    std::printf("settings: music %s, effects %s, fps %d, story skip %s, language %d%s\n", OnOff(r.bgm), OnOff(r.se),
                r.fps, OnOff(r.scriptSkip), int(r.langChange),
                r.langChange == tundra::KOV_LANGUAGE_NON ? " (the device's)" : "");
    std::printf("stored: answer1 %s, answer2 %s, memoSave %d\n", OnOff(r.answer1), OnOff(r.answer2), r.memoSave);
    std::vector<std::string> set;
    for (int bit = 0; bit < SaveData::FLAG_BYTE_SIZE * 8; ++bit) {
        if (!KovMain::GetBitArray(std::span<const uint8_t>(r.flag), bit)) continue;
        const std::string_view name = FlagNames::Name(GlobalData::FLAG_ID(bit));
        set.push_back(name.empty() ? "bit " + std::to_string(bit) + " (no flag of the game)" : std::string(name));
    }
    std::printf("flags set: %zu\n", set.size());
    for (const std::string& name : set) std::printf("  %s\n", name.c_str());
}

int Show(const std::vector<std::string_view>& args) {
    if (args.size() != 1) return Usage("show takes one FILE");
    std::string why;
    const auto record = ReadRecord(std::string(args[0]), why);
    if (!record) return Refuse(why);
    Print(*record);
    return kOk;
}

struct Changes {
    bool reset = false;
    std::optional<int> bg;
    std::vector<GlobalData::FLAG_ID> set, clear;
};

// Fills `changes` from the options after FILE. Returns kOk, or the exit status with the
// message printed.
int ReadChanges(const std::vector<std::string_view>& args, Changes& changes) {
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string_view option = args[i];
        if (option == "--reset") {
            changes.reset = true;
            continue;
        }
        if (option != "--bg" && option != "--flag" && option != "--clear")
            return Usage("unknown option " + std::string(option));
        if (i + 1 >= args.size()) return Usage(std::string(option) + " needs a value");
        const std::string value(args[++i]);
        if (option == "--bg") {
            size_t used = 0;
            int no = 0;
            try {
                no = std::stoi(value, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used == 0 || used != value.size()) return Usage("--bg takes a view number");
            if (no < kFirstView || no > kLastView) return Refuse("there is no view " + value + "; views are 1 to 87");
            changes.bg = no;
            continue;
        }
        const auto flag = FlagNames::FromName(value);
        if (!flag) return Refuse("unknown flag " + value);
        (option == "--flag" ? changes.set : changes.clear).push_back(*flag);
    }
    for (GlobalData::FLAG_ID id : changes.set)
        if (std::find(changes.clear.begin(), changes.clear.end(), id) != changes.clear.end())
            return Refuse(std::string(FlagNames::Name(id)) + " is both set and cleared");
    return kOk;
}

void Apply(const Changes& changes, SaveData& record) {
    if (changes.reset) record.ResetSaveData();
    if (changes.bg) record.BgNo = *changes.bg;
    for (GlobalData::FLAG_ID id : changes.set) KovMain::SetBitArray(std::span<uint8_t>(record.flag), id);
    for (GlobalData::FLAG_ID id : changes.clear) KovMain::UnsetBitArray(std::span<uint8_t>(record.flag), id);
}

int Set(const std::vector<std::string_view>& args) {
    if (args.empty() || args[0].starts_with("--")) return Usage("set takes a FILE first");
    const std::string file(args[0]);
    Changes changes;
    if (const int status = ReadChanges(args, changes); status != kOk) return status;

    SaveData record;  // a missing file starts from a new game's record
    std::error_code ec;
    if (std::filesystem::exists(file, ec) || ec) {
        std::string why;
        auto read = ReadRecord(file, why);
        if (!read) return Refuse(why + "; it is left as it is");
        record = *read;
    }
    Apply(changes, record);
    // The same image and the same atomic replace as the game's own saves.
    if (!platform::FileIO::WriteFileAtomic(file, SaveData::SaveDataToByte(record)))
        return Refuse("could not write " + file);
    Print(record);
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    for (std::string_view a : args)
        if (a == "--help" || a == "-h") {
            std::printf("%s", kUsageText);
            return kOk;
        }
    if (args.empty()) return Usage("no command");
    const std::string_view command = args.front();
    args.erase(args.begin());
    if (command == "show") return Show(args);
    if (command == "set") return Set(args);
    return Usage("unknown command " + std::string(command));
}
