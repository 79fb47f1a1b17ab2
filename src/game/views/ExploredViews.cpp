/*
 * Binds the component names BG001 to BG060 to the classes that run those views. Views with
 * behaviour of their own are registered one by one, while the plain ones share the room base and
 * get their names from a list of numbers. Together the two groups cover each number from 1 to 60
 * exactly once.
 */
#include <memory>
#include <string>

#include "game/views/BG001.h"
#include "game/views/BG002.h"
#include "game/views/BG003.h"
#include "game/views/BG004.h"
#include "game/views/BG005.h"
#include "game/views/BG006.h"
#include "game/views/BG008.h"
#include "game/views/BG009.h"
#include "game/views/BG010.h"
#include "game/views/BG011.h"
#include "game/views/BG012.h"
#include "game/views/BG013.h"
#include "game/views/BG014.h"
#include "game/views/BG015.h"
#include "game/views/BG016.h"
#include "game/views/BG017.h"
#include "game/views/BG018.h"
#include "game/views/BG019.h"
#include "game/views/BG021.h"
#include "game/views/BG023.h"
#include "game/views/BG025.h"
#include "game/views/BG026.h"
#include "game/views/BG027.h"
#include "game/views/BG028.h"
#include "game/views/BG029.h"
#include "game/views/BG031.h"
#include "game/views/BG032.h"
#include "game/views/BG033.h"
#include "game/views/BG036.h"
#include "game/views/BG037.h"
#include "game/views/BG038.h"
#include "game/views/BG043.h"
#include "game/views/BG044.h"
#include "game/views/BG047.h"
#include "game/views/BG048.h"
#include "game/views/BG051.h"
#include "game/views/BG053.h"
#include "game/views/BG055.h"
#include "game/views/ViewRegistry.h"
#include "platform/core/ComponentRegistry.h"

namespace tundra {

namespace {
// Views that only show their picture and arrows: names of the room base.
constexpr int kPlainViews[] = {7, 22, 24, 34, 35, 39, 40, 41, 42, 45, 46, 49, 50, 52, 54, 56, 57, 58, 59, 60};

// Pads the number to three digits, so 7 gives BG007 and 22 gives BG022. The number must stay
// between 0 and 999: with four digits the unsigned subtraction wraps round to a huge count and
// building the string throws.
std::string ViewName(int no) {
    std::string digits = std::to_string(no);
    return "BG" + std::string(3 - digits.size(), '0') + digits;
}
}  // namespace

// A plain view that gains a class of its own needs a line here and must leave kPlainViews, or its
// name would be registered twice.
void RegisterExploredViews(platform::ComponentRegistry& registry) {
    registry.Register<BG001>("BG001");
    registry.Register<BG002>("BG002");
    registry.Register<BG003>("BG003");
    registry.Register<BG004>("BG004");
    registry.Register<BG005>("BG005");
    registry.Register<BG006>("BG006");
    registry.Register<BG008>("BG008");
    registry.Register<BG009>("BG009");
    registry.Register<BG010>("BG010");
    registry.Register<BG011>("BG011");
    registry.Register<BG012>("BG012");
    registry.Register<BG013>("BG013");
    registry.Register<BG014>("BG014");
    registry.Register<BG015>("BG015");
    registry.Register<BG016>("BG016");
    registry.Register<BG017>("BG017");
    registry.Register<BG018>("BG018");
    // One class serves both names, so a change to BG018 also alters view 20.
    registry.Register<BG018>("BG020");  // the same dead end
    registry.Register<BG019>("BG019");
    registry.Register<BG021>("BG021");
    registry.Register<BG023>("BG023");
    registry.Register<BG025>("BG025");
    registry.Register<BG026>("BG026");
    registry.Register<BG027>("BG027");
    registry.Register<BG028>("BG028");
    // View 30 is built from this class too, with false passed to the constructor, so changes to
    // BG029 must suit both slots. The type check given for BG030 is a cast to BG029, which accepts
    // an object of either view and cannot tell them apart.
    registry.Register<BG029>("BG029");
    // The right slot is the same class; a view file that leaves m_left out still gets the
    // right slot's flag.
    registry.Add(
        "BG030", [] { return std::unique_ptr<platform::Component>(new BG029(false)); },
        [](const platform::Component& c) { return dynamic_cast<const BG029*>(&c) != nullptr; });
    registry.Register<BG031>("BG031");
    registry.Register<BG032>("BG032");
    registry.Register<BG033>("BG033");
    registry.Register<BG036>("BG036");
    registry.Register<BG037>("BG037");
    registry.Register<BG038>("BG038");
    registry.Register<BG043>("BG043");
    registry.Register<BG044>("BG044");
    registry.Register<BG047>("BG047");
    registry.Register<BG048>("BG048");
    registry.Register<BG051>("BG051");
    registry.Register<BG053>("BG053");
    registry.Register<BG055>("BG055");
    // These views have no class of their own, so behaviour added to QuizBG reaches all of them as
    // well as the classes derived from it.
    for (int no : kPlainViews) registry.Register<QuizBG>(ViewName(no));
}

}  // namespace tundra
