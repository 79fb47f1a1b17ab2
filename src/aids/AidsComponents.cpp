#include "aids/AidsComponents.h"

#include "aids/BrushDetail.h"
#include "aids/DaishaDetail.h"
#include "aids/DaishaList.h"
#include "aids/DetailWindow.h"
#include "aids/ItemList.h"
#include "aids/ItemMainObject.h"
#include "aids/Memo.h"
#include "aids/MemoEvent.h"
#include "platform/core/ComponentRegistry.h"

namespace tundra {

void RegisterAidsComponents(platform::ComponentRegistry& registry) {
    registry.Register<ItemList>("ItemList");
    registry.Register<ItemListObject>("ItemListObject");
    registry.Register<ItemMainObject>("ItemMainObject");
    registry.Register<DetailWindow>("DetailWindow");
    registry.Register<ItemDetailObject>("ItemDetailObject");
    registry.Register<BrushDetail>("BrushDetail");
    registry.Register<DaishaDetail>("DaishaDetail");
    registry.Register<DaishaList>("DaishaList");
    registry.Register<Memo>("Memo");
    registry.Register<MemoEvent>("MemoEvent");
}

}  // namespace tundra
