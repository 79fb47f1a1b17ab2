#pragma once
#include <array>
#include <initializer_list>
#include <span>
#include <vector>

#include "foundation/GlobalData.h"
#include "scene/GLOBAL_SE_DEFINE.h"

namespace platform {
class SceneObject;
}

namespace tundra {

class QuizBG;

// What the explored views have in common: pictures shown from the flags, lock indicators,
// spots that lead to a closer view until everything behind them is done, and the cards of
// the second playthrough.
namespace ViewRules {

using FLAG_ID = GlobalData::FLAG_ID;

// A few flags that together mark something as done. An empty list is never done.
class FlagList {
public:
    static constexpr int kMax = 8;
    constexpr FlagList() = default;
    constexpr FlagList(std::initializer_list<FLAG_ID> flags) {
        for (FLAG_ID f : flags)
            if (m_count < kMax) m_flags[size_t(m_count++)] = f;
    }
    bool AllSet() const;
    bool Empty() const { return m_count == 0; }

private:
    std::array<FLAG_ID, kMax> m_flags{};
    int m_count = 0;
};

// A spot that leads to a closer view. View 0 means the spot leads nowhere in that
// playthrough; the tap does nothing at all there, as it does once the list is all set.
struct SpotRule {
    int spot;
    int preView;
    FlagList preDone;
    int postView;
    FlagList postDone;
};

// The same spot in both playthroughs.
constexpr SpotRule Spot(int spot, int view, FlagList done = {}) { return {spot, view, done, view, done}; }

// The second playthrough (the ending has been seen).
bool IsPost();

// Active while `shown`; a view file without the object is fine.
void Show(platform::SceneObject* obj, bool shown);
bool IsShown(const platform::SceneObject* obj);

// Indicator i is shown while flag i is clear. Either list may be shorter than the other.
void ShowIndicators(const std::vector<platform::SceneObject*>& q, std::span<const FLAG_ID> flags);

// Answers a tap from a view's spot table: changes to the spot's view with the decision
// sound, or does nothing at all. False when the table has no row for the spot.
bool FollowSpot(QuizBG& view, std::span<const SpotRule> rules, int no);

// Changes to view `no` with the decision sound.
void GoTo(QuizBG& view, int no);
void Kettei(QuizBG& view);
void PlaySe(QuizBG& view, GLOBAL_SE_DEFINE se);

// The sign, poster and case of the entrance, once each has been put in place.
void ShowEntrancePieces(platform::SceneObject* kanban, platform::SceneObject* poster, platform::SceneObject* kase);

// A card lying in the view: shown post until it is taken.
void ShowCard(platform::SceneObject* card, FLAG_ID taken);
// Takes the card post, once, with the decision sound; otherwise the tap does nothing.
void TakeCard(QuizBG& view, FLAG_ID taken, platform::SceneObject* card);

// The second playthrough's little jokes: a trigger "Start" with its sound, never the
// decision sound; in the first playthrough the tap does nothing.
void PostSurprise(QuizBG& view, GLOBAL_SE_DEFINE se);

// The room whose entry is cleared when something is put in place here: the one the view
// file names, else the switcher's view of that number.
QuizBG* RoomOf(QuizBG* named, const QuizBG& view, int no);

// Puts the selected item in place: shows the tap blocker and makes the pending action,
// which ends the blocking itself.
void PlaceItem(QuizBG& view, const char* trigger, int item, FLAG_ID flag, QuizBG* reset);
// Plays a trigger of the view on entry: the blocker stays up until the action has set
// its flag.
void OpenOnEntry(QuizBG& view, const char* trigger, FLAG_ID flag, QuizBG* reset = nullptr);

// A keyhole: the key leads back to its door with the tap blocker up; a wrong item shows
// the keyhole's message with the decision sound.
void UseKey(QuizBG& view, int key, FLAG_ID flag, int door);

}  // namespace ViewRules
}  // namespace tundra
