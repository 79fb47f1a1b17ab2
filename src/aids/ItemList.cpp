#include "aids/ItemList.h"

#include <algorithm>
#include <array>

#include "aids/ItemListObject.h"
#include "aids/ItemObjectSupport.h"
#include "foundation/GlobalData.h"
#include "game/GameMainScene.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Schema.h"
#include "platform/ui/Button.h"

namespace tundra {
namespace {

using G = GlobalData;
using FLAG = GlobalData::FLAG_ID;
using ITEM = GameMainScene::ITEM_ID;
constexpr FLAG kNone = GlobalData::FLAG_ID_NON;

// One rule of the rebuild. Up to two interchangeable items, each held once its pick-up
// flag is set; each use flag that is set, in order, consumes the first of them still
// held, since which one a use took is not recorded. A plain item is a rule with one item
// and one use.
struct RestoreRow {
    std::array<int32_t, 2> items;
    std::array<FLAG, 2> taken;
    std::array<FLAG, 2> uses;
};

// In strip order: after a restart the strip shows items in this order, not in the order
// they were picked up.
constexpr RestoreRow kRestoreRows[] = {
    {{ITEM::ITEM_ID_POSTER, 0}, {G::FLAG_ID_BG009_ITEM_RIGHT_DOWN, kNone}, {G::FLAG_ID_BG010_SET_ITEM, kNone}},
    {{ITEM::ITEM_ID_BRUSH, 0}, {G::FLAG_ID_BG009_ITEM_LEFT_UP, kNone}, {G::FLAG_ID_SET_BRUSH, kNone}},
    {{ITEM::ITEM_ID_BOU, 0}, {G::FLAG_ID_BG009_ITEM_RIGHT_UP, kNone}, {G::FLAG_ID_SET_BRUSH, kNone}},
    {{ITEM::ITEM_ID_LONG_BRUSH, 0}, {G::FLAG_ID_SET_BRUSH, kNone}, {G::FLAG_ID_BG004_SET_ITEM, kNone}},
    {{ITEM::ITEM_ID_KEY1, 0}, {G::FLAG_ID_BG009_ITEM_RIGHT_CENTER, kNone}, {G::FLAG_ID_BG013_SET_ITEM, kNone}},
    {{ITEM::ITEM_ID_COIN1, ITEM::ITEM_ID_COIN2},
     {G::FLAG_ID_BG031_ITEM_LEFT, G::FLAG_ID_BG031_ITEM_RIGHT},
     {G::FLAG_ID_BG029_SET_ITEM, G::FLAG_ID_BG030_SET_ITEM}},
    {{ITEM::ITEM_ID_KEY2, 0}, {G::FLAG_ID_BG009_ITEM_CENTER_CENTER, kNone}, {G::FLAG_ID_BG026_CLEAR, kNone}},
    {{ITEM::ITEM_ID_DAISHA, 0}, {G::FLAG_ID_BG012_ITEM_RIGHT, kNone}, {G::FLAG_ID_BG006_SET_ITEM, kNone}},
    {{ITEM::ITEM_ID_CHICKEN, 0}, {G::FLAG_ID_BG033_ITEM, kNone}, {G::FLAG_ID_BG043_SET_ITEM, kNone}},
    {{ITEM::ITEM_ID_KEY3, 0}, {G::FLAG_ID_BG009_ITEM_LEFT_CENTER, kNone}, {G::FLAG_ID_BG006_CLEAR, kNone}},
    // Paired as the cabinet of view 12 hands them out: the left drawer gives the first
    // wheel, the centre drawer the second. Paired the other way, a restart would give back
    // the wheel the other drawer still holds, and taking that one later would be lost.
    {{ITEM::ITEM_ID_TAIYA1, ITEM::ITEM_ID_TAIYA2},
     {G::FLAG_ID_BG012_ITEM_LEFT, G::FLAG_ID_BG012_ITEM_CENTER},
     {G::FLAG_ID_SET_DAISHA1, G::FLAG_ID_SET_DAISHA2}},
    {{ITEM::ITEM_ID_PEN, 0}, {G::FLAG_ID_BG009_ITEM_LEFT_DOWN, kNone}, {G::FLAG_ID_BG053_SET_ITEM, kNone}},
    {{ITEM::ITEM_ID_BOMB, 0}, {G::FLAG_ID_BG016_ITEM_LEFT, kNone}, {G::FLAG_ID_BG005_SET_ITEM, kNone}},
    {{ITEM::ITEM_ID_LITER, 0}, {G::FLAG_ID_BG016_ITEM_RIGHT, kNone}, {G::FLAG_ID_CLEAR, kNone}},
    // The extra room after the ending; an item already added above keeps its place.
    {{ITEM::ITEM_ID_BOU, 0}, {G::FLAG_ID_CLEAR, kNone}, {G::FLAG_ID_BG086_CLEAR, kNone}},
    {{ITEM::ITEM_ID_DAISHA, 0}, {G::FLAG_ID_CLEAR, kNone}, {G::FLAG_ID_BG086_CLEAR, kNone}},
    {{ITEM::ITEM_ID_PEN, 0}, {G::FLAG_ID_CLEAR, kNone}, {G::FLAG_ID_BG086_CLEAR, kNone}},
    {{ITEM::ITEM_ID_DAI, 0}, {G::FLAG_ID_CLEAR, kNone}, {G::FLAG_ID_BG086_CLEAR, kNone}},
};

void SetShown(ItemListObject* o, bool shown) {
    if (o && o->Object()) o->Object()->SetActive(shown);
}

// Puts an object in a slot: it takes the slot's position, not its own world position.
void PlaceInSlot(platform::SceneObject* o, platform::SceneObject* slot) {
    o->SetParent(slot);
    o->SetPosition({0, 0});
}

}  // namespace

void ItemList::Describe(platform::Schema& s) {
    s.Ref("m_selectImage", m_selectImage);
    s.Ref("m_leftButton", m_leftButton);
    s.Ref("m_rightButton", m_rightButton);
    s.Ref("m_listImage", m_listImage);
    s.Handler("OnListClick", &ItemList::OnListClick);
    s.Handler("OnLRButtonClick", &ItemList::OnLRButtonClick);
}

void ItemList::Start() {
    m_listObject.clear();
    if (platform::SceneObject* icons = Object()->FindChild("Item")) {
        for (const auto& child : icons->Children()) {
            auto* icon = child->GetComponent<ItemListObject>();
            if (!icon) {
                platform::Log::Error("AIDS", "strip icon " + child->Path() + " has no ItemListObject");
                continue;
            }
            icon->id = ItemIdFromName(child->Name());
            icon->SetScene(m_scene);
            child->SetActive(false);
            m_listObject.push_back(icon);
        }
    } else {
        platform::Log::Error("AIDS", "strip " + Object()->Path() + " has no child \"Item\"");
    }
    m_listListParent.clear();
    if (m_listImage)
        for (const auto& slot : m_listImage->Children()) m_listListParent.push_back(slot.get());
    ITEM_LIST_MAX = int32_t(m_listListParent.size());
    if (ITEM_LIST_MAX == 0) platform::Log::Error("AIDS", "strip " + Object()->Path() + " has no slots");
    LRButtonInteractable(false);
    ClearSelection();
}

void ItemList::OnDestroy() {
    m_scene = nullptr;
    m_listObject.clear();
    m_listListParent.clear();
}

void ItemList::AddItemList(int itemId) {
    if (itemId <= 0) return;  // 0 and -1 mean no item
    ItemListObject* icon = GetItemListObject(itemId);
    if (IsHeld(itemId)) {
        if (icon) icon->AddItem();
        return;
    }
    m_listId.push_back(itemId);
    if (icon) icon->StartDraw();
    ListPageChange(m_page);
    if (int(m_listId.size()) > ITEM_LIST_MAX) LRButtonInteractable(true);
}

void ItemList::DeleteItemList(int itemId) {
    ClearSelection();
    std::erase(m_listId, itemId);
    ListPageChange(m_page);
    if (int(m_listId.size()) <= ITEM_LIST_MAX) LRButtonInteractable(false);
}

ItemListObject* ItemList::GetItemListObject(int itemId) const {
    for (ItemListObject* icon : m_listObject)
        if (icon->id == itemId) return icon;
    return nullptr;
}

void ItemList::ListPageChange(int page) {
    ClearSelection();
    for (ItemListObject* icon : m_listObject) SetShown(icon, false);
    const int held = int(m_listId.size());
    m_page = page >= 0 && page * ITEM_LIST_MAX < held ? page : 0;
    for (int i = 0; i < ITEM_LIST_MAX; ++i) {
        const int index = i + ITEM_LIST_MAX * m_page;
        if (index >= held) break;
        ItemListObject* icon = GetItemListObject(m_listId[size_t(index)]);
        if (!icon || !icon->Object()) continue;
        PlaceInSlot(icon->Object(), m_listListParent[size_t(i)]);
        SetShown(icon, true);
    }
}

void ItemList::OnLRButtonClick(bool left) {
    if (m_scene) m_scene->CursorSePlay();
    if (ITEM_LIST_MAX <= 0) return;
    const int lastPage = (int(m_listId.size()) - 1) / ITEM_LIST_MAX;
    int page = m_page + (left ? -1 : 1);
    if (page < 0) page = lastPage;
    if (page > lastPage) page = 0;
    ListPageChange(page);
}

void ItemList::OnListClick(int no) {
    // A slot number the strip does not have is a fault of the scene data: ignore it
    // rather than reach into the next page.
    if (no < 0 || no >= ITEM_LIST_MAX) return;
    const size_t index = size_t(no + ITEM_LIST_MAX * m_page);
    if (index >= m_listId.size()) return;  // an empty slot: silent
    const int32_t id = m_listId[index];
    if (id != m_selectId) {
        Select(id, no);
        if (m_scene) m_scene->KetteiSePlay();
        return;
    }
    if (!m_scene) return;
    if (m_scene->GetDetailWindowItemId() == m_selectId) {
        m_scene->CloseDetailWindow(true);
        return;
    }
    if (m_scene->StartDetailWindow(GameMainScene::ITEM_ID(m_selectId))) m_scene->KetteiSePlay();
}

void ItemList::LRButtonInteractable(bool setFlag) {
    if (m_leftButton) m_leftButton->SetInteractable(setFlag);
    if (m_rightButton) m_rightButton->SetInteractable(setFlag);
}

void ItemList::SetScene(GameMainScene* scene) {
    m_scene = scene;
    for (ItemListObject* icon : m_listObject) icon->SetScene(scene);
}

void ItemList::Reset() {
    ClearSelection();
    for (ItemListObject* icon : m_listObject) SetShown(icon, false);
    m_listId.clear();
    LRButtonInteractable(false);
}

void ItemList::RestoreFromFlags() {
    for (const RestoreRow& row : kRestoreRows) {
        std::array<bool, 2> held{};
        for (size_t k = 0; k < held.size(); ++k) held[k] = row.items[k] > 0 && GlobalData::IsFlag(row.taken[k]);
        for (FLAG use : row.uses) {
            if (!GlobalData::IsFlag(use)) continue;
            if (held[0]) held[0] = false;
            else held[1] = false;
        }
        for (size_t k = 0; k < held.size(); ++k)
            if (held[k]) AddItemList(row.items[k]);
    }
}

bool ItemList::IsHeld(int itemId) const {
    return std::find(m_listId.begin(), m_listId.end(), itemId) != m_listId.end();
}

void ItemList::ClearSelection() {
    m_selectId = -1;
    if (m_selectImage) m_selectImage->SetActive(false);
}

void ItemList::Select(int32_t itemId, int slot) {
    m_selectId = itemId;
    if (!m_selectImage) return;
    PlaceInSlot(m_selectImage, m_listListParent[size_t(slot)]);
    m_selectImage->SetActive(true);
}

}  // namespace tundra
