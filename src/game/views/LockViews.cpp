/*
 * Ties 27 view classes, BG061 to BG087, to the names they are registered under. RegisterLockViews
 * runs straight through one Register call per class on the registry it is given and keeps nothing
 * itself, so its caller decides when these names come to exist. No call uses the result of
 * another.
 */
#include "game/views/ViewRegistry.h"
#include "game/views/BG061.h"
#include "game/views/BG062.h"
#include "game/views/BG063.h"
#include "game/views/BG064.h"
#include "game/views/BG065.h"
#include "game/views/BG066.h"
#include "game/views/BG067.h"
#include "game/views/BG068.h"
#include "game/views/BG069.h"
#include "game/views/BG070.h"
#include "game/views/BG071.h"
#include "game/views/BG072.h"
#include "game/views/BG073.h"
#include "game/views/BG074.h"
#include "game/views/BG075.h"
#include "game/views/BG076.h"
#include "game/views/BG077.h"
#include "game/views/BG078.h"
#include "game/views/BG079.h"
#include "game/views/BG080.h"
#include "game/views/BG081.h"
#include "game/views/BG082.h"
#include "game/views/BG083.h"
#include "game/views/BG084.h"
#include "game/views/BG085.h"
#include "game/views/BG086.h"
#include "game/views/BG087.h"
#include "platform/core/ComponentRegistry.h"

namespace tundra {

void RegisterLockViews(platform::ComponentRegistry& registry) {
    // The type and the string are separate things to the compiler: nothing checks that they agree,
    // so a row pasted with just one of them changed still builds and ties the name to the wrong
    // class. A new view needs its header above and a row here.
    registry.Register<BG061>("BG061");
    registry.Register<BG062>("BG062");
    registry.Register<BG063>("BG063");
    registry.Register<BG064>("BG064");
    registry.Register<BG065>("BG065");
    registry.Register<BG066>("BG066");
    registry.Register<BG067>("BG067");
    registry.Register<BG068>("BG068");
    registry.Register<BG069>("BG069");
    registry.Register<BG070>("BG070");
    registry.Register<BG071>("BG071");
    registry.Register<BG072>("BG072");
    registry.Register<BG073>("BG073");
    registry.Register<BG074>("BG074");
    registry.Register<BG075>("BG075");
    registry.Register<BG076>("BG076");
    registry.Register<BG077>("BG077");
    registry.Register<BG078>("BG078");
    registry.Register<BG079>("BG079");
    registry.Register<BG080>("BG080");
    registry.Register<BG081>("BG081");
    registry.Register<BG082>("BG082");
    registry.Register<BG083>("BG083");
    registry.Register<BG084>("BG084");
    registry.Register<BG085>("BG085");
    registry.Register<BG086>("BG086");
    registry.Register<BG087>("BG087");
}

}  // namespace tundra
