/*
 * Enters the component classes of this folder into a ComponentRegistry, each under a name string,
 * in a single function that keeps no state of its own.
 */
#include "aids/AidsComponents.h"

#include "aids/Answer.h"
#include "aids/AnswerSub.h"
#include "aids/BrushDetail.h"
#include "aids/DaishaDetail.h"
#include "aids/DaishaList.h"
#include "aids/DetailWindow.h"
#include "aids/ItemList.h"
#include "aids/ItemMainObject.h"
#include "aids/Memo.h"
#include "aids/MemoEvent.h"
#include "aids/WarpButton.h"
#include "aids/WarpButtonEvent.h"
#include "aids/WarpCaptions.h"
#include "aids/WarpRows.h"
#include "aids/WarpScroll.h"
#include "platform/core/ComponentRegistry.h"

namespace tundra {

void RegisterAidsComponents(platform::ComponentRegistry& registry) {
    // Each string equals the C++ class name, but nothing ties the two together: after renaming a
    // class, the registered name stays the same until the string is edited as well.
    registry.Register<ItemList>("ItemList");
    registry.Register<ItemListObject>("ItemListObject");
    registry.Register<ItemMainObject>("ItemMainObject");
    registry.Register<DetailWindow>("DetailWindow");
    // BrushDetail and DaishaDetail derive from this class and still have entries of their own, as
    // does DaishaList beside ItemListObject; a new derived component needs its own line too.
    registry.Register<ItemDetailObject>("ItemDetailObject");
    registry.Register<BrushDetail>("BrushDetail");
    registry.Register<DaishaDetail>("DaishaDetail");
    registry.Register<DaishaList>("DaishaList");
    registry.Register<Memo>("Memo");
    registry.Register<MemoEvent>("MemoEvent");
    registry.Register<WarpButton>("WarpButton");
    registry.Register<WarpButtonEvent>("WarpButtonEvent");
    registry.Register<WarpScroll>("WarpScroll");
    registry.Register<WarpRows>("WarpRows");
    registry.Register<WarpCaptions>("WarpCaptions");
    registry.Register<Answer>("Answer");
    registry.Register<AnswerSub>("AnswerSub");
}

}  // namespace tundra
