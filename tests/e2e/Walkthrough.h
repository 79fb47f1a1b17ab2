/*
 * Two fixed tables of milestones turn a walk through the game into data. Small constexpr functions
 * build the single acts, Take and Join string them into one list per milestone, and each table
 * function hands out its milestones by reference. The acts of a milestone are meant to be played
 * in order before the game is compared with its flags, strip and card count. An act starts from
 * whatever the act before it left on screen, across milestone borders too, and the second table
 * starts from the save the first one leaves. So neither acts nor milestones can be reordered,
 * skipped or played alone.
 */
#pragma once
// Both playthroughs as a player walks them, milestone by milestone, as the house's design
// lays them down: each tap on a named object with the view it leads to, and after each
// milestone the flags that must be set, the strip in pick-up order and, after the ending,
// the cards found. The whole-game walkthroughs play them through the real program; the
// reachability test replays the first one's flag states over the arrow graph.
#include <initializer_list>
#include <vector>

#include "foundation/GlobalData.h"

namespace walkthrough {

using tundra::GlobalData;
using FLAG_ID = GlobalData::FLAG_ID;

// The kind decides which fields of an Act carry meaning: the moves, HandOver and Continue use the
// view, Spot and Press the spot, Press the count, Select and Detail the item, and the rest nothing
// at all. The enum has to stay scoped, because the builder functions below bear the same names as
// its values.
enum class Do {
    // Spots are numbered within each view, so a number means nothing without the view on screen:
    // Spot(0, 3), Spot(0, 5), Spot(0, 9) taps three different places. Using a selected item is a
    // Spot too, and may stay in its view, as Spot(0, 10) does when the poster is hung while view
    // 10 is shown.
    Spot,         // tap spot `spot` of the view on screen; the game shows view `to`
    // Where an arrow leads depends on the view. Views 3, 1 and 11 form a ring: Right goes from 3
    // to 1, from 1 to 11 and from 11 to 3, and Left goes the other way round.
    Left,         // the arrows; the game shows view `to`
    Right,
    // The target is not fixed by the view alone but by the state of the game: from view 25 the
    // first playthrough goes back to 11, while the second goes back to 23 until lock 83 is solved.
    Back,
    // The order of presses can be the answer itself. Lock 61 takes 1, 0, 3, 2, 1, 0, 3, 3, so its
    // two presses of button 1 must stay separate acts; folding them into Press(1, 2) would enter
    // another sequence.
    Press,        // tap selector or button `spot` of a lock `times` times
    // This act has no tap of its own. Its view is the one the lock was opened from, so a Take that
    // follows counts its spot there: lock 67 is entered from view 9 and hands over to 9. In the
    // map game no Press comes before it; entering view 86 does.
    HandOver,     // the lock solved: its drawer or door opens by itself in view `to`
    // Before a Detail the tables select the same item twice and then the item to be joined to it:
    // BRUSH, BRUSH, BOU. The double tap is part of the recipe, not a slip.
    Select,       // tap item `item` in the strip
    Detail,       // tap the detail window's view of item `item`
    // A milestone may end with the detail window still open. Joining the brush to the stick does,
    // as does putting the wheels on the cart, and the milestone after each starts with this act;
    // without it the next taps would meet the open window.
    CloseDetail,  // close the detail window
    // The player is left in the view where the scene began: after story 2 in view 14 the next act
    // is Back(11).
    Story,        // tap the story scene through to its end
    Ending,       // the same for the ending, after which the title comes back
    Continue,     // at the title, continue the saved game; the game shows view `to`
    Yes,          // answer the open yes/no question with yes
};

// The builders fill this aggregate by position, so the order of the fields is part of their
// contract. A field put in the middle would shift their values without an error, as all but the
// first are plain ints.
struct Act {
    Do what;
    // It is 0 when the act names no view, as with Press or the tap in Take; the views in the
    // tables start at 1.
    int to = 0;  // the view on screen once the act has ended
    // Counted from 0, so the default is also a real spot and only the kind tells whether it
    // matters.
    int spot = 0;
    int times = 1;
    // An Item value; these start at 1, which leaves 0 for no item.
    int item = 0;
};

// The arguments come as spot, then view, the reverse of the fields: Spot(2, 6) becomes {Do::Spot,
// 6, 2}, a tap on spot 2 that leads to view 6. Swapped arguments still compile.
constexpr Act Spot(int spot, int to) { return {Do::Spot, to, spot}; }
constexpr Act Left(int to) { return {Do::Left, to}; }
constexpr Act Right(int to) { return {Do::Right, to}; }
constexpr Act Back(int to) { return {Do::Back, to}; }
// Press(1, 4) is one act of four taps on selector 1, while Press(0), Press(0) reaches the same two
// taps as Press(0, 2) in two acts.
constexpr Act Press(int spot, int times = 1) { return {Do::Press, 0, spot, times}; }
constexpr Act HandOver(int to) { return {Do::HandOver, to}; }
constexpr Act Select(int item) { return {Do::Select, 0, 0, 1, item}; }
// The item is the one shown in the window, not the one selected in the strip: after Select(BOU) it
// is Detail(BRUSH) that joins the two.
constexpr Act Detail(int item) { return {Do::Detail, 0, 0, 1, item}; }
constexpr Act CloseDetail() { return {Do::CloseDetail}; }
constexpr Act Story() { return {Do::Story}; }
constexpr Act Ending() { return {Do::Ending}; }
constexpr Act Continue(int to) { return {Do::Continue, to}; }
constexpr Act Yes() { return {Do::Yes}; }

// Item numbers as the strip names its icons (Item001 ..).
enum Item : int {
    // The values count on from 1, so BRUSH is 4 and DAISHA 10. A name inserted in the middle would
    // shift all later ones away from their icons. The enum is unscoped so that its names go into
    // Select, Detail and the int lists without a cast.
    KEY1 = 1, KEY2, KEY3, BRUSH, BOU, LONG_BRUSH, POSTER, COIN1, COIN2, DAISHA,
    TAIYA1, TAIYA2, CHICKEN, PEN, BOMB, LITER, CARD, DAI,
};

// The flags are just those this milestone brings, whereas the items are the complete strip, in
// order, so an empty list means an empty strip. A card count of -1 means none is stated, as
// throughout the first playthrough; 0 is a real count, found at the start of the second.
struct Milestone {
    int no;
    const char* what;
    std::vector<Act> acts;
    std::vector<FLAG_ID> set;  // set once the milestone is done
    std::vector<int> items;    // the strip afterwards
    int cards = -1;            // the card counter afterwards (second playthrough)
};

// A drawer's item or a card: the tap takes it and the detail window shows it; the player
// closes it.
inline std::vector<Act> Take(int spot) { return {Spot(spot, 0), CloseDetail()}; }

// Keeps the order of the parts. Each part must be a vector or a braced list that becomes one,
// which is why a lone act is written {Story()}. For lock 67, seven acts and the two from Take(6)
// give nine.
inline std::vector<Act> Join(std::initializer_list<std::vector<Act>> parts) {
    std::vector<Act> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The first milestone has no acts yet expects FLAG_ID_SCRIPT_001, so the opening story has to be
// over before its flags are compared. Later ones lean on the view left behind: milestone 13 can
// tap spot 1 for lock 74 at once because milestone 12 ended in view 31.
inline const std::vector<Milestone>& FirstPlaythrough() {
    using enum GlobalData::FLAG_ID;
    // The strip follows from use and pick-up: new items join at the end and used ones drop out.
    // TAIYA2 is found before TAIYA1, giving DAISHA, TAIYA2, TAIYA1, LITER; once both wheels are on
    // the cart, DAISHA, LITER remain. Some acts only visit a view and return, like Spot(2, 6),
    // Back(3) for lock 61; the views would still match without them, but the walk would no longer
    // pass what the player looks at.
    static const std::vector<Milestone> kMilestones = {
        {1, "the opening story", {}, {FLAG_ID_SCRIPT_001}, {}},
        {2, "lock 67, the wall lamps: the poster",
         Join({{Spot(0, 3), Spot(0, 5), Spot(0, 9), Spot(6, 67), Press(0), Press(1), HandOver(9)}, Take(6)}),
         {FLAG_ID_BG067_CLEAR, FLAG_ID_BG009_OPEN_RIGHT_DOWN, FLAG_ID_BG009_ITEM_RIGHT_DOWN},
         {POSTER}},
        {3, "lock 61, the bird box: the brush",
         Join({{Back(5), Back(3), Spot(2, 6), Back(3), Spot(0, 5), Spot(0, 9), Spot(0, 61), Press(1), Press(0),
                Press(3), Press(2), Press(1), Press(0), Press(3), Press(3), HandOver(9)},
               Take(0)}),
         {FLAG_ID_BG061_CLEAR, FLAG_ID_BG009_OPEN_LEFT_UP, FLAG_ID_BG009_ITEM_LEFT_UP},
         {POSTER, BRUSH}},
        {4, "the poster hung in its frame",
         {Back(5), Select(POSTER), Spot(2, 10), Spot(0, 10)},
         {FLAG_ID_BG010_SET_ITEM},
         {BRUSH}},
        {5, "lock 62, the poster's colours: the stick",
         Join({{Back(5), Spot(0, 9), Spot(1, 62), Press(0), Press(2, 2), HandOver(9)}, Take(1)}),
         {FLAG_ID_BG062_CLEAR, FLAG_ID_BG009_OPEN_RIGHT_UP, FLAG_ID_BG009_ITEM_RIGHT_UP},
         {BRUSH, BOU}},
        {6, "the brush joined to the stick",
         {Select(BRUSH), Select(BRUSH), Select(BOU), Detail(BRUSH)},
         {FLAG_ID_SET_BRUSH},
         {LONG_BRUSH}},
        {7, "the sign brushed clean",
         {CloseDetail(), Back(5), Back(3), Select(LONG_BRUSH), Spot(1, 4), Spot(0, 4)},
         {FLAG_ID_BG004_SET_ITEM},
         {}},
        {8, "lock 65, the sign's shapes: the gold key",
         Join({{Back(3), Spot(0, 5), Spot(0, 9), Spot(4, 65), Press(1, 2), Press(2), Press(3), HandOver(9)},
               Take(4)}),
         {FLAG_ID_BG065_CLEAR, FLAG_ID_BG009_OPEN_RIGHT_CENTER, FLAG_ID_BG009_ITEM_RIGHT_CENTER},
         {KEY1}},
        {9, "the iron door unlocked",
         {Back(5), Back(3), Right(1), Spot(2, 11), Spot(1, 13), Select(KEY1), Spot(0, 11)},
         {FLAG_ID_BG013_SET_ITEM, FLAG_ID_BG011_CLEAR},
         {}},
        {10, "story 2 in the game room", {Spot(1, 14), Story()}, {FLAG_ID_SCRIPT_002}, {}},
        {11, "lock 68, the tags and the posters: the cart",
         Join({{Back(11), Left(1), Spot(1, 2), Back(1), Right(11), Spot(0, 12), Spot(2, 68), Press(0, 1), Press(1, 4),
                Press(3, 2), Press(4, 3), Press(5, 2), Press(6, 1), Press(8, 3), Press(9, 4), HandOver(12)},
               Take(2)}),
         {FLAG_ID_BG068_CLEAR, FLAG_ID_BG012_OPEN_RIGHT, FLAG_ID_BG012_ITEM_RIGHT},
         {DAISHA}},
        {12, "lock 73, the parade: the first coin",
         Join({{Back(11), Spot(1, 14), Spot(0, 17), Spot(1, 18), Back(17), Spot(0, 19), Spot(1, 21), Spot(1, 23),
                Spot(1, 25), Spot(1, 31), Spot(0, 73), Press(0), Press(0), Press(1), Press(1), Press(1),
                HandOver(31)},
               Take(0)}),
         {FLAG_ID_BG073_CLEAR, FLAG_ID_BG031_OPEN_LEFT, FLAG_ID_BG031_ITEM_LEFT},
         {DAISHA, COIN1}},
        {13, "lock 74, the poster's counts: the second coin",
         Join({{Spot(1, 74), Press(0, 6), Press(1, 3), Press(2, 1), HandOver(31)}, Take(1)}),
         {FLAG_ID_BG074_CLEAR, FLAG_ID_BG031_OPEN_RIGHT, FLAG_ID_BG031_ITEM_RIGHT},
         {DAISHA, COIN1, COIN2}},
        {14, "the left machine runs",
         {Back(25), Spot(0, 26), Spot(1, 28), Spot(0, 29), Select(COIN1), Spot(0, 28), Spot(0, 84), Back(28)},
         {FLAG_ID_BG029_SET_ITEM, FLAG_ID_BG028_CLEAR_LEFT},
         {DAISHA, COIN2}},
        {15, "the right machine runs",
         {Spot(1, 30), Select(COIN2), Spot(0, 28), Spot(1, 85), Back(28)},
         {FLAG_ID_BG030_SET_ITEM, FLAG_ID_BG028_CLEAR_RIGHT},
         {DAISHA}},
        {16, "lock 64, the machines' word: the blue key",
         Join({{Back(26), Back(25), Back(11), Left(1), Left(3), Spot(0, 5), Spot(0, 9), Spot(3, 64), Press(1, 1),
                Press(2, 1), Press(3, 4), Press(4, 2), Press(5, 3), HandOver(9)},
               Take(3)}),
         {FLAG_ID_BG064_CLEAR, FLAG_ID_BG009_OPEN_CENTER_CENTER, FLAG_ID_BG009_ITEM_CENTER_CENTER},
         {DAISHA, KEY2}},
        {17, "the frosted door unlocked",
         {Back(5), Back(3), Left(11), Spot(1, 14), Spot(0, 25), Spot(0, 26), Spot(0, 27), Select(KEY2),
          Spot(0, 26)},
         {FLAG_ID_BG027_SET_ITEM, FLAG_ID_BG026_CLEAR},
         {DAISHA}},
        {18, "story 3 in the ice corridor", {Spot(0, 32), Story()}, {FLAG_ID_SCRIPT_003}, {DAISHA}},
        {19, "lock 75, the panes and the ring: the ice door",
         {Spot(1, 34), Back(32), Spot(2, 35), Back(32), Spot(3, 36), Back(32), Right(44), Spot(0, 45), Back(44),
          Spot(1, 46), Back(44), Left(32), Spot(0, 33), Spot(0, 75), Press(0, 3), Press(1, 3), Press(2, 1),
          Press(3, 1), Press(6, 2), Press(7, 1), HandOver(33)},
         {FLAG_ID_BG075_CLEAR, FLAG_ID_BG033_CLEAR},
         {DAISHA}},
        {20, "the hen taken", Take(0), {FLAG_ID_BG033_ITEM}, {DAISHA, CHICKEN}},
        {21, "lock 76, the lattice: the pod",
         {Back(32), Spot(4, 38), Back(32), Spot(5, 43), Spot(0, 76), Press(2), Press(3), Press(5), Press(10),
          Press(12), Press(14), HandOver(43)},
         {FLAG_ID_BG076_CLEAR, FLAG_ID_BG043_CLEAR},
         {DAISHA, CHICKEN}},
        {22, "the hen in the pod", {Select(CHICKEN), Spot(0, 43)}, {FLAG_ID_BG043_SET_ITEM}, {DAISHA}},
        {23, "lock 69, the chocolates: the second wheel",
         Join({{Back(32), Spot(3, 36), Spot(0, 37), Spot(0, 37), Spot(0, 37), Spot(0, 37), Spot(0, 37), Spot(0, 37),
                Back(36), Back(32), Back(26), Back(25), Back(11), Spot(0, 12), Spot(1, 69), Press(0), Press(3),
                Press(1), Press(5), Press(0), HandOver(12)},
               Take(1)}),
         {FLAG_ID_BG069_CLEAR, FLAG_ID_BG012_OPEN_CENTER, FLAG_ID_BG012_ITEM_CENTER},
         {DAISHA, TAIYA2}},
        {24, "lock 63, the egg's dance: the red key",
         Join({{Back(11), Spot(1, 14), Spot(0, 25), Spot(0, 26), Spot(0, 32), Right(44), Spot(2, 47), Back(44),
                Left(32), Back(26), Back(25), Back(11), Right(3), Spot(0, 5), Spot(0, 9), Spot(2, 63), Press(1),
                Press(3), Press(0), Press(2), HandOver(9)},
               Take(2)}),
         {FLAG_ID_BG063_CLEAR, FLAG_ID_BG009_OPEN_LEFT_CENTER, FLAG_ID_BG009_ITEM_LEFT_CENTER},
         {DAISHA, TAIYA2, KEY3}},
        {25, "the storeroom door unlocked",
         {Back(5), Right(6), Spot(1, 8), Select(KEY3), Spot(0, 6)},
         {FLAG_ID_BG008_SET_ITEM, FLAG_ID_BG006_CLEAR},
         {DAISHA, TAIYA2}},
        {26, "story 4 in the storeroom", {Spot(1, 48), Story()}, {FLAG_ID_SCRIPT_004}, {DAISHA, TAIYA2}},
        {27, "lock 70, the woodpile: the first wheel",
         Join({{Spot(2, 51), Back(48), Spot(3, 52), Back(48), Back(6), Back(3), Left(11), Spot(0, 12), Spot(0, 70),
                Press(0), Press(1), Press(0), Press(1), Press(1), Press(0), Press(0), HandOver(12)},
               Take(0)}),
         {FLAG_ID_BG070_CLEAR, FLAG_ID_BG012_OPEN_LEFT, FLAG_ID_BG012_ITEM_LEFT},
         {DAISHA, TAIYA2, TAIYA1}},
        {28, "lock 72, the letter blocks: the lighter",
         Join({{Back(11), Right(3), Spot(2, 6), Spot(1, 48), Spot(5, 54), Back(48), Back(6), Back(3), Left(11),
                Spot(1, 14), Spot(1, 15), Spot(0, 16), Spot(1, 72), Press(1, 5), Press(2, 2), Press(3, 4),
                Press(4, 3), Press(5, 1), HandOver(16)},
               Take(1)}),
         {FLAG_ID_BG072_CLEAR, FLAG_ID_BG016_OPEN_RIGHT, FLAG_ID_BG016_ITEM_RIGHT},
         {DAISHA, TAIYA2, TAIYA1, LITER}},
        {29, "both wheels on the cart",
         {Select(DAISHA), Select(DAISHA), Select(TAIYA2), Detail(DAISHA), Select(TAIYA1), Detail(DAISHA)},
         {FLAG_ID_SET_DAISHA1, FLAG_ID_SET_DAISHA2},
         {DAISHA, LITER}},
        {30, "the cart fetches the crate",
         {CloseDetail(), Back(15), Back(14), Back(11), Right(3), Spot(2, 6), Select(DAISHA), Spot(0, 6)},
         {FLAG_ID_BG006_SET_ITEM},
         {LITER}},
        {31, "lock 66, the bottles: the pen",
         Join({{Spot(1, 48), Left(55), Spot(0, 56), Back(55), Spot(1, 57), Back(55), Spot(2, 58), Back(55),
                Spot(3, 59), Back(55), Right(48), Back(6), Left(5), Spot(0, 9), Spot(5, 66), Press(0), Press(1),
                Press(3), HandOver(9)},
               Take(5)}),
         {FLAG_ID_BG066_CLEAR, FLAG_ID_BG009_OPEN_LEFT_DOWN, FLAG_ID_BG009_ITEM_LEFT_DOWN},
         {LITER, PEN}},
        {32, "the sheet traced with the pen",
         {Back(5), Right(6), Spot(1, 48), Spot(4, 53), Select(PEN), Spot(0, 53)},
         {FLAG_ID_BG053_SET_ITEM},
         {LITER}},
        {33, "lock 71, counting: the bomb",
         Join({{Back(48), Spot(0, 49), Back(48), Spot(1, 50), Back(48), Back(6), Spot(0, 7), Back(6), Back(3),
                Left(11), Spot(1, 14), Spot(1, 15), Spot(0, 16), Spot(0, 71), Press(0, 2), Press(1, 3), Press(2, 2),
                Press(3, 5), HandOver(16)},
               Take(0)}),
         {FLAG_ID_BG071_CLEAR, FLAG_ID_BG016_OPEN_LEFT, FLAG_ID_BG016_ITEM_LEFT},
         {LITER, BOMB}},
        {34, "the bomb set against the cracked wall",
         {Back(15), Back(14), Back(11), Right(3), Spot(0, 5), Select(BOMB), Spot(1, 5)},
         {FLAG_ID_BG005_SET_ITEM},
         {LITER}},
        {35, "the fuse lit: the ending", {Select(LITER), Spot(1, 5), Ending()}, {FLAG_ID_CLEAR}, {}},
    };
    // The table is built on the first call and lives until the program ends, so callers may keep
    // the reference.
    return kMilestones;
}

// The way from the hall's east end through the aisles to the machines' corner, and back:
// until lock 83 is solved the game room has no shortcut in the second playthrough.
inline std::vector<Act> AislesTo25() { return {Spot(0, 17), Spot(0, 19), Spot(1, 21), Spot(1, 23), Spot(1, 25)}; }
// Goes one view further than the way in: AislesTo25 starts in view 14, but this ends in 11. It
// must be played from view 25, hence the Back(25) ahead of it. Once milestone 10 has solved lock
// 83, Back(11) works straight from 25, as milestone 13 does.
inline std::vector<Act> AislesBackTo11() {
    return {Back(23), Back(21), Back(19), Back(17), Back(14), Back(11)};
}

// From the first playthrough's save, back at the title after the ending.
inline const std::vector<Milestone>& SecondPlaythrough() {
    using enum GlobalData::FLAG_ID;
    // The same spots now open other locks: spot 0 of view 9 led to lock 61 and now leads to 77,
    // and spot 0 of view 12 to 80 instead of 70. Milestones 2 to 12 hold one Take each and raise
    // the card count by one, from 0 to 11. The strip stays at four items until the map game, which
    // uses them in the order BOU, DAI, DAISHA, PEN, not in strip order, and leaves it empty.
    static const std::vector<Milestone> kMilestones = {
        {1, "continue: story 6, a year later", {Continue(5), Story()}, {FLAG_ID_SCRIPT_SP_001},
         {BOU, DAISHA, PEN, DAI}, 0},
        {2, "the card on the rug", Join({{Back(3), Right(1)}, Take(3)}), {FLAG_ID_BG001_ITEM},
         {BOU, DAISHA, PEN, DAI}, 1},
        {3, "lock 77, the ornaments on the storeroom door",
         Join({{Left(3), Spot(2, 6), Back(3), Spot(0, 5), Spot(0, 9), Spot(0, 77), Press(1, 2), Press(2, 1),
                HandOver(9)},
               Take(0)}),
         {FLAG_ID_BG077_CLEAR, FLAG_ID_BG009_OPEN_LEFT_UP2, FLAG_ID_BG009_ITEM_LEFT_UP2},
         {BOU, DAISHA, PEN, DAI}, 2},
        {4, "lock 78, the little painting",
         Join({{Back(5), Right(6), Spot(1, 48), Left(55), Spot(4, 60), Back(55), Right(48), Back(6), Left(5),
                Spot(0, 9), Spot(5, 78), Press(0, 4), Press(1, 2), Press(2, 3), Press(4, 1), HandOver(9)},
               Take(5)}),
         {FLAG_ID_BG078_CLEAR, FLAG_ID_BG009_OPEN_LEFT_DOWN2, FLAG_ID_BG009_ITEM_LEFT_DOWN2},
         {BOU, DAISHA, PEN, DAI}, 3},
        {5, "the card by the machines, and the jokes of the aisles on the way",
         Join({{Back(5), Back(3), Right(1), Spot(2, 11), Spot(1, 14), Spot(0, 17), Spot(1, 18), Spot(0, 18), Back(17),
                Spot(0, 19), Spot(2, 19), Spot(0, 20), Spot(0, 20), Back(19), Spot(1, 21), Spot(2, 21), Spot(1, 23),
                Spot(1, 25)},
               Take(2)}),
         {FLAG_ID_BG025_ITEM}, {BOU, DAISHA, PEN, DAI}, 4},
        {6, "lock 79, the tags on the sill",
         Join({{Spot(0, 26), Spot(0, 32), Spot(4, 38), Spot(0, 39), Back(38), Spot(1, 40), Back(38), Spot(2, 41),
                Back(38), Spot(3, 42), Back(38), Back(32), Back(26), Back(25)},
               AislesBackTo11(),
               {Right(3), Spot(0, 5), Spot(0, 9), Spot(6, 79), Press(1, 3), Press(2, 2), HandOver(9)}, Take(6)}),
         {FLAG_ID_BG079_CLEAR, FLAG_ID_BG009_OPEN_RIGHT_DOWN2, FLAG_ID_BG009_ITEM_RIGHT_DOWN2},
         {BOU, DAISHA, PEN, DAI}, 5},
        {7, "lock 80, the row on the logs",
         Join({{Back(5), Right(6), Spot(1, 48), Spot(2, 51), Back(48), Back(6), Back(3), Left(11), Spot(0, 12),
                Spot(0, 80), Press(0), Press(1), Press(0), Press(1), Press(1), Press(1), HandOver(12)},
               Take(0)}),
         {FLAG_ID_BG080_CLEAR, FLAG_ID_BG012_OPEN_LEFT2, FLAG_ID_BG012_ITEM_LEFT2},
         {BOU, DAISHA, PEN, DAI}, 6},
        {8, "lock 81, the two halves of the ice door",
         Join({{Back(11), Spot(1, 14)}, AislesTo25(),
               {Spot(0, 26), Spot(0, 32), Spot(0, 33), Spot(1, 33), Spot(0, 33), Back(32), Back(26), Back(25)},
               AislesBackTo11(),
               {Spot(0, 12), Spot(1, 81), Press(0, 1), Press(2, 2), Press(3, 3), HandOver(12)}, Take(1)}),
         {FLAG_ID_BG081_CLEAR, FLAG_ID_BG012_OPEN_CENTER2, FLAG_ID_BG012_ITEM_CENTER2},
         {BOU, DAISHA, PEN, DAI}, 7},
        {9, "lock 82, the icicles",
         Join({{Back(11), Left(1), Spot(1, 2), Back(1), Right(11), Spot(0, 12), Spot(2, 82), Press(0, 3),
                Press(1, 4), Press(2, 3), Press(4, 1), HandOver(12)},
               Take(2)}),
         {FLAG_ID_BG082_CLEAR, FLAG_ID_BG012_OPEN_RIGHT2, FLAG_ID_BG012_ITEM_RIGHT2},
         {BOU, DAISHA, PEN, DAI}, 8},
        {10, "lock 83, the party hats",
         Join({{Back(11), Spot(1, 14), Spot(1, 15), Spot(1, 15), Back(14)}, AislesTo25(),
               {Spot(1, 31), Spot(0, 83), Press(0), Press(2), Press(4), HandOver(31)}, Take(0)}),
         {FLAG_ID_BG083_CLEAR, FLAG_ID_BG031_OPEN_LEFT2, FLAG_ID_BG031_ITEM_LEFT2},
         {BOU, DAISHA, PEN, DAI}, 9},
        {11, "the map game won: the card from the tray",
         Join({{Back(25), Spot(0, 26), Spot(1, 28), Spot(1, 87), Select(BOU), Spot(0, 87), Spot(2, 87), Select(DAI),
                Spot(0, 87), Spot(2, 87), Select(DAISHA), Spot(0, 87), Spot(2, 87), Select(PEN), Spot(0, 87),
                Back(28), Spot(0, 86), HandOver(28)},
               Take(2)}),
         {FLAG_ID_BG086_CLEAR, FLAG_ID_BG028_CLEAR_CARD, FLAG_ID_BG028_ITEM}, {}, 10},
        {12, "the eleventh card: story 7",
         Join({{Back(26), Spot(0, 32), Spot(3, 36)}, Take(1), {Story()}}),
         {FLAG_ID_BG036_ITEM, FLAG_ID_SCRIPT_SP_002}, {}, 11},
        {13, "the ending once more, from the cracked wall",
         {Back(32), Back(26), Back(25), Back(11), Right(3), Spot(0, 5), Spot(1, 5), Yes(), Ending()},
         {FLAG_ID_CLEAR}, {}, 11},
    };
    // The last milestone takes no card, so the count stays at 11, and its Yes must come between
    // the tap on the wall and the ending, because that tap opens the question.
    return kMilestones;
}

}  // namespace walkthrough
