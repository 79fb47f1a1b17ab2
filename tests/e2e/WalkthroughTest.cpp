// Both playthroughs walked end to end through the real program, headless. The first from a
// fresh data folder: the title, the opening story, every item, lock and door of the house by
// taps on named objects only, the bomb and the lighter, the ending and the return to the
// title. After each milestone the game must hold the flags and the strip the design lists;
// three times along the way the game is quit and continued, and must come back as it was
// left. The second from the save the first leaves behind, in the same run: continue from the
// title, a year later, every card by taps, the map game, the eleventh card's story and the
// ending once more. A screenshot of every view visited is kept, and a contact sheet of each
// playthrough, so a reviewer sees the whole house at a glance.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HeadlessRun.h"
#include "PipedGame.h"
#include "Walkthrough.h"
#include "foundation/FlagNames.h"
#include "foundation/GlobalData.h"
#include "foundation/SaveData.h"

namespace {

using e2e::PipedGame;

using nlohmann::json;
using tundra::GlobalData;
using walkthrough::Act;
using walkthrough::Do;
using walkthrough::Milestone;

const std::string kArtifacts = std::string(TUNDRA_ARTIFACTS) + "/walkthrough";
const std::string kArtifactsPost = std::string(TUNDRA_ARTIFACTS) + "/walkthrough2";
const std::string kGame = "/GameMainScene";
const std::string kStory = kGame + "/StoryLayer";
const std::string kBlocker = kGame + "/ClickNG";
const std::string kPurpose = "/MainScene/PurposeWindow";
// Frames a tap-driven step may take before the run counts as stuck: the longest action of
// the house (a door swinging, a drawer after a lock) is well under two seconds.
constexpr int kSettleFrames = 600;
// The milestones after which the game is quit and continued: with the poster just hung, with
// both machines run, with the storeroom door just opened.
const std::set<int> kRestartAfter = {4, 15, 25};

std::string Num3(int n) {
    char s[8];
    std::snprintf(s, sizeof s, "%03d", n);
    return s;
}
std::string ViewPath(int view) { return kGame + "/Quiz/BG" + Num3(view); }


bool Active(const json& tree, const std::string& name) {
    const json* node = e2e::FindInTree(tree, name);
    return node && node->value("active", false);
}

json FlagNames(const std::vector<GlobalData::FLAG_ID>& flags) {
    json names = json::array();
    for (auto f : flags) names.push_back(std::string(tundra::FlagNames::Name(f)));
    return names;
}

// The active state of every object of a dumped subtree, by path: what the player sees of
// a view (drawers open or shut, items lying in them, doors, pictures shown).
void Visibility(const json& node, const std::string& path, std::map<std::string, bool>& out) {
    if (!node.is_object()) return;
    const std::string here = path + "/" + node.value("name", "");
    out[here] = node.value("active", false);
    if (auto c = node.find("children"); c != node.end())
        for (const json& child : *c) Visibility(child, here, out);
}

// Plays the walkthrough's acts into a game, keeping track of the view on screen, taking the
// first picture of every view and writing down every step (the benchmark replays them).
class Player {
public:
    Player(std::string dataDir, std::string shotsDir) : m_data(std::move(dataDir)), m_shotsDir(std::move(shotsDir)) {
        Launch();
    }
    // Where the first picture of each view goes from now on; empty takes none.
    void ShootInto(std::string dir) {
        m_shotsDir = std::move(dir);
        m_shots.clear();
    }

    // Empty when it went well; otherwise what the game said.
    std::string Act(const walkthrough::Act& a, bool storyFollows) {
        switch (a.what) {
            case Do::Spot:
                Send({{"tap", ViewPath(m_view) + "/Spot" + std::to_string(a.spot)}});
                Settle(a.to, storyFollows);
                break;
            case Do::Left: Arrow("LeftButton", a.to); break;
            case Do::Right: Arrow("RightButton", a.to); break;
            case Do::Back: Arrow("BackButton", a.to); break;
            case Do::Press:
                for (int i = 0; i < a.times; ++i) {
                    Send({{"tap", ViewPath(m_view) + "/Spot" + std::to_string(a.spot)}});
                    Send({{"wait", 2}});
                }
                break;
            case Do::HandOver:
                Send({{"until", ViewPath(a.to)}, {"active", true}, {"max", kSettleFrames}});
                Settle(a.to, false);
                break;
            case Do::Select:
                Send({{"tap", "Item" + Num3(a.item)}});
                Send({{"wait", 2}});
                break;
            case Do::Detail:
                Send({{"tap", kGame + "/DetailWindow/Panel/ItemParent/Detail" + Num3(a.item)}});
                Settle(0, false);
                break;
            case Do::CloseDetail:
                Send({{"wait", 30}});  // the close button answers once the window has slid in
                Send({{"tap", kGame + "/DetailWindow/Panel/DetailClose"}});
                Send({{"wait", 30}});
                Send({{"expect", {{"detail", 0}}}});
                break;
            case Do::Story:
                if (std::string e = PlayStory(); !e.empty()) return e;
                Send({{"wait", 60}});
                Settle(m_view, false);
                break;
            case Do::Ending:
                if (std::string e = PlayStory(); !e.empty()) return e;
                Send({{"until", "/TitleScene/TitleController"}, {"active", true}, {"max", 1800}});
                break;
            case Do::Continue:
                Send({{"wait", 60}});
                Send({{"tap", "/TitleScene/TitleRoot/Buttons/ContinueButton"}});
                Send({{"until", ViewPath(a.to)}, {"active", true}, {"max", 600}});
                m_view = a.to;
                if (!storyFollows) Settle(a.to, false);
                break;
            case Do::Yes:
                Send({{"wait", 30}});  // the window takes no answer while it opens
                Send({{"tap", kPurpose + "/Button2Node/Button2_0"}});
                Send({{"until", kPurpose + "/Button2Node/Button2_0"}, {"active", false}, {"max", 120}});
                break;
        }
        return Sync();
    }

    // The opening from a fresh data folder: the other-games panel closed, a new game, the
    // opening story and the how-to-play pages.
    std::string NewGame() {
        Send({{"until", "/TitleScene/TitleController"}, {"active", true}, {"max", 600}});
        Send({{"wait", 60}});
        Send({{"tap", "/TitleScene/OtherMat/Panel/CloseButton"}});
        Send({{"wait", 180}});
        Send({{"tap", "/TitleScene/TitleRoot/Buttons/NewGameButton"}});
        if (std::string e = PlayStory(); !e.empty()) return e;
        Send({{"wait", 60}});  // the fade back to the house
        for (int page = 0; page < 4; ++page) {
            const std::string info = kGame + "/Menu/Info" + std::to_string(page);
            Send({{"until", info}, {"active", true}, {"max", 120}});
            Send({{"tap", info}});
            Send({{"wait", 2}});
        }
        Send({{"wait", 30}});
        m_view = 1;
        Shoot();
        return Sync();
    }

    // Quits and continues from the title; the steps are not written down, since the replay
    // runs in one process.
    std::string QuitAndContinue() {
        if (int code = m_game->Finish(); code != 0) return "the game did not quit cleanly: " + m_game->Errors();
        Launch();
        m_recording = false;
        Send({{"until", "/TitleScene/TitleController"}, {"active", true}, {"max", 600}});
        Send({{"wait", 60}});
        Send({{"tap", "/TitleScene/TitleRoot/Buttons/ContinueButton"}});
        Send({{"until", ViewPath(m_view)}, {"active", true}, {"max", 600}});
        Send({{"wait", 60}});
        Send({{"until", kBlocker}, {"active", false}, {"max", kSettleFrames}});
        m_recording = true;
        return Sync();
    }

    json Dump(const std::string& path) { return m_game->Dump(path); }
    void Wait(int frames) { Send({{"wait", frames}}); }
    bool Expect(const json& what) { return Send({{"expect", what}}); }
    std::string Sync() {
        // Any object that lives through every scene: the dump comes back once all steps before it ran.
        if (m_game->Dump("MainSceneCamera").is_null()) return m_game->Errors();
        return {};
    }
    int Finish() { return m_game->Finish(); }
    std::string Errors() const { return m_game->Errors(); }
    int View() const { return m_view; }
    const std::map<int, std::string>& Shots() const { return m_shots; }
    const json& Script() const { return m_script; }

private:
    void Launch() { m_game = std::make_unique<PipedGame>(m_data); }
    bool Send(const json& step) {
        if (m_recording) m_script.push_back(step);
        return m_game->Step(step);
    }
    void Arrow(const std::string& button, int to) {
        Send({{"tap", kGame + "/" + button}});
        Settle(to, false);
    }
    // Waits until what the tap set going has ended: the new view is up and the tap blocker
    // down. Under a story scene the story is played instead.
    void Settle(int to, bool storyFollows) {
        if (to != 0 && to != m_view) Send({{"until", ViewPath(to)}, {"active", true}, {"max", kSettleFrames}});
        if (to != 0) m_view = to;
        if (storyFollows) return;
        Send({{"wait", 2}});
        Send({{"until", kBlocker}, {"active", false}, {"max", kSettleFrames}});
        Send({{"expect", {{"view", m_view}}}});
        Shoot();
    }
    void Shoot() {
        if (m_shotsDir.empty() || m_shots.count(m_view)) return;
        const std::string file = m_shotsDir + "/BG" + Num3(m_view) + ".png";
        m_shots[m_view] = file;
        Send({{"screenshot", file}});
    }
    // Every message tapped on once it is typed out, every question given its first answer,
    // until the game scene says no story plays (or, after the ending, the title is back).
    std::string PlayStory() {
        Send({{"until", kGame + "/SkipButton"}, {"active", true}, {"max", 600}});
        for (int look = 0; look < 4000; ++look) {
            Send({{"wait", 4}});
            const json story = m_game->Dump(kStory);
            if (story.is_null()) return "the story stopped: " + m_game->Errors();
            const json& state = story["state"];
            if (!state.contains("game") || !state["game"].is_object() || state["game"].value("story", 0) == 0)
                return Sync();
            if (Active(story["tree"], "Button0")) {
                Send({{"wait", 30}});  // the buttons take no answer while they appear
                Send({{"tap", kStory + "/SelectButton/Buttons/Button0"}});
                Send({{"until", kStory + "/SelectButton/Buttons/Button0"}, {"active", false}, {"max", 120}});
            } else if (Active(story["tree"], "NextMark")) {
                Send({{"tap", kStory + "/TapArea"}});
            } else if (const json window = m_game->Dump(kPurpose); Active(window["tree"], "Button2_1")) {
                // The ending asks for a review in the store; a player in a hurry says no.
                Send({{"wait", 30}});
                Send({{"tap", kPurpose + "/Button2Node/Button2_1"}});
                Send({{"until", kPurpose + "/Button2Node/Button2_1"}, {"active", false}, {"max", 120}});
            }
        }
        Send({{"screenshot", m_data + "/story-stuck.png"}});
        const json last = m_game->Dump(kStory);
        return "the story did not end (last state: " + (last.is_null() ? m_game->Errors() : last["state"].dump()) +
               "; picture " + m_data + "/story-stuck.png)";
    }

    std::string m_data;
    std::string m_shotsDir;
    std::unique_ptr<PipedGame> m_game;
    bool m_recording = true;
    int m_view = 1;
    std::map<int, std::string> m_shots;
    json m_script = json::array();
};

// What a restart must bring back: the game section of the state (view, arrows, strip,
// selection, cards) and what the view on screen shows.
struct Snapshot {
    json game;
    std::map<std::string, bool> shown;
};

Snapshot Capture(Player& p) {
    Snapshot s;
    const json view = p.Dump(ViewPath(p.View()));
    if (view.is_null()) return s;
    s.game = view["state"]["game"];
    Visibility(view["tree"], "", s.shown);
    return s;
}

// Each tile is a screenshot at a quarter of its size under a band with its view number
// drawn as blocky digits, so the sheet needs no font.
constexpr int kScale = 4, kColumns = 10, kBand = 22, kDigitPixel = 3;
constexpr std::array<const char*, 10> kDigits = {
    "111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
    "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111",
};

void DrawNumber(SDL_Surface* sheet, int x, int y, int number) {
    const std::string digits = std::to_string(number);
    const Uint32 ink = SDL_MapRGB(sheet->format, 0xf1, 0xf5, 0xf9);
    for (size_t d = 0; d < digits.size(); ++d) {
        const char* glyph = kDigits[size_t(digits[d] - '0')];
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col) {
                if (glyph[row * 3 + col] != '1') continue;
                SDL_Rect px{x + int(d) * 4 * kDigitPixel + col * kDigitPixel, y + row * kDigitPixel, kDigitPixel,
                            kDigitPixel};
                SDL_FillRect(sheet, &px, ink);
            }
    }
}

// The sheet's size, or {0, 0} when a picture could not be read or the sheet not written.
std::pair<int, int> WriteContactSheet(const std::map<int, std::string>& shots, const std::string& out) {
    if (shots.empty()) return {0, 0};
    SDL_Surface* first = IMG_Load(shots.begin()->second.c_str());
    if (!first) return {0, 0};
    const int tileW = first->w / kScale, tileH = first->h / kScale;
    SDL_FreeSurface(first);
    const int count = int(shots.size()), rows = (count + kColumns - 1) / kColumns;
    const int cellH = tileH + kBand;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, kColumns * tileW, rows * cellH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!sheet) return {0, 0};
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 0x13, 0x1c, 0x38));
    bool ok = true;
    int i = 0;
    for (const auto& [view, file] : shots) {
        const int x = (i % kColumns) * tileW, y = (i / kColumns) * cellH;
        ++i;
        DrawNumber(sheet, x + 6, y + 3, view);
        SDL_Surface* shot = IMG_Load(file.c_str());
        if (!shot) {
            ok = false;
            continue;
        }
        SDL_Rect dst{x, y + kBand, tileW, tileH};
        ok = SDL_BlitScaled(shot, nullptr, sheet, &dst) == 0 && ok;
        SDL_FreeSurface(shot);
    }
    ok = IMG_SavePNG(sheet, out.c_str()) == 0 && ok;
    const std::pair<int, int> size{sheet->w, sheet->h};
    SDL_FreeSurface(sheet);
    return ok ? size : std::pair<int, int>{0, 0};
}

bool LoadSaved(const std::string& dataDir) {
    auto bytes = e2e::ReadSave(dataDir);
    if (!bytes) return false;
    auto record = tundra::SaveData::SaveDataFromByte(*bytes);
    if (!record) return false;
    GlobalData::SetSaveData(*record);
    return true;
}

std::string Where(const Milestone& m) { return "milestone " + std::to_string(m.no) + " (" + m.what + ")"; }

// Empty when every act of the milestone went through; otherwise which act and what the game said.
std::string PlayActs(Player& player, const Milestone& m) {
    for (size_t i = 0; i < m.acts.size(); ++i) {
        const bool storyFollows =
            i + 1 < m.acts.size() && (m.acts[i + 1].what == Do::Story || m.acts[i + 1].what == Do::Ending);
        if (std::string error = player.Act(m.acts[i], storyFollows); !error.empty())
            return "act " + std::to_string(i + 1) + ": " + error;
    }
    return {};
}

// The first playthrough without its checks, for the walk that starts from its save.
std::string PlayFirstPlaythrough(Player& player) {
    for (const Milestone& m : walkthrough::FirstPlaythrough()) {
        std::string error = m.no == 1 ? player.NewGame() : std::string();
        if (error.empty()) error = PlayActs(player, m);
        if (!error.empty()) return Where(m) + ", " + error;
    }
    player.Expect({{"set", {"FLAG_ID_CLEAR"}}});
    return player.Sync();
}

void ExpectContactSheet(const std::map<int, std::string>& shots, const std::string& file) {
    const auto [w, h] = WriteContactSheet(shots, file);
    ASSERT_GT(w, 0) << "the contact sheet could not be written";
    SDL_Surface* back = IMG_Load(file.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, w);
    EXPECT_EQ(back->h, h);
    SDL_FreeSurface(back);
}

TEST(Walkthrough, TheFirstPlaythroughFromANewGameToTheEndingByTapsAlone) {
    std::filesystem::remove_all(kArtifacts);
    std::filesystem::create_directories(kArtifacts);
    const std::string data = e2e::NewTempDir() + "/data";
    Player player(data, kArtifacts);

    const std::vector<Milestone>& milestones = walkthrough::FirstPlaythrough();
    for (const Milestone& m : milestones) {
        const std::string where = Where(m);
        std::string error;
        if (m.no == 1) error = player.NewGame();
        if (error.empty()) error = PlayActs(player, m);
        ASSERT_TRUE(error.empty()) << where << ", " << error;

        if (m.no == milestones.back().no) {
            // The ending hands over to the title; the save keeps the cleared game.
            player.Expect({{"set", FlagNames(m.set)}});
            ASSERT_EQ(player.Sync(), "") << where;
            break;
        }
        player.Expect({{"set", FlagNames(m.set)}, {"items", m.items}, {"view", player.View()}, {"blocked", false},
                       {"story", 0}});
        ASSERT_EQ(player.Sync(), "") << where << ": the flags or the strip are not as the design lists";

        if (kRestartAfter.count(m.no)) {
            // The save asked for by the last action is written a frame later; a player
            // quits a moment after the door has opened, not within the same frame.
            player.Expect({{"blocked", false}});
            player.Wait(10);
            const Snapshot before = Capture(player);
            ASSERT_FALSE(before.game.is_null()) << where << ": " << player.Errors();
            ASSERT_EQ(player.QuitAndContinue(), "") << where << ": continuing after a quit";
            const Snapshot after = Capture(player);
            ASSERT_FALSE(after.game.is_null()) << where << ": " << player.Errors();
            EXPECT_EQ(after.game, before.game) << where << ": the game state differs after a restart";
            std::vector<std::string> differ;
            for (const auto& [path, shown] : before.shown)
                if (auto it = after.shown.find(path); it == after.shown.end() || it->second != shown)
                    differ.push_back(path + (shown ? " was shown" : " was hidden"));
            EXPECT_TRUE(differ.empty()) << where << ": view " << player.View() << " after a restart: "
                                        << ::testing::PrintToString(differ);
        }
    }

    player.Expect({{"set", {"FLAG_ID_CLEAR"}}});
    ASSERT_EQ(player.Sync(), "");
    ASSERT_EQ(player.Finish(), 0) << player.Errors();
    ASSERT_TRUE(LoadSaved(data));
    EXPECT_TRUE(GlobalData::IsFlag(GlobalData::FLAG_ID_CLEAR)) << "the ending is saved";

    // The steps of the walk in one process, for the benchmark that replays it.
    std::ofstream(kArtifacts + "/walkthrough-steps.json") << player.Script().dump();

    ExpectContactSheet(player.Shots(), kArtifacts + "/contact-sheet.png");
}

TEST(Walkthrough, TheSecondPlaythroughFromTheFirstOnesSaveToTheEndingOnceMore) {
    std::filesystem::remove_all(kArtifactsPost);
    std::filesystem::create_directories(kArtifactsPost);
    const std::string data = e2e::NewTempDir() + "/data";
    Player player(data, "");
    ASSERT_EQ(PlayFirstPlaythrough(player), "") << "the first playthrough, which the second starts from";
    player.ShootInto(kArtifactsPost);

    const std::vector<Milestone>& milestones = walkthrough::SecondPlaythrough();
    for (const Milestone& m : milestones) {
        const std::string where = Where(m);
        ASSERT_EQ(PlayActs(player, m), "") << where;
        if (m.no == milestones.back().no) {
            // The ending once more hands over to the title; the game stays cleared.
            player.Expect({{"set", FlagNames(m.set)}});
            ASSERT_EQ(player.Sync(), "") << where;
            break;
        }
        player.Expect({{"set", FlagNames(m.set)}, {"items", m.items}, {"cards", m.cards}, {"view", player.View()},
                       {"blocked", false}, {"story", 0}});
        ASSERT_EQ(player.Sync(), "") << where << ": the flags, the strip or the cards are not as the design lists";
    }
    ASSERT_EQ(player.Finish(), 0) << player.Errors();
    ASSERT_TRUE(LoadSaved(data));
    EXPECT_TRUE(GlobalData::IsFlag(GlobalData::FLAG_ID_CLEAR));
    EXPECT_TRUE(GlobalData::IsFlag(GlobalData::FLAG_ID_SCRIPT_SP_002)) << "the eleventh card's story is saved";

    // Both walks in one process, for the benchmark that replays them.
    std::ofstream(kArtifactsPost + "/both-walkthroughs-steps.json") << player.Script().dump();
    ExpectContactSheet(player.Shots(), kArtifactsPost + "/contact-sheet.png");
}

}  // namespace
