#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace platform {
class Button;
class SceneObject;
}  // namespace platform

namespace tundra {

class GameMainScene;
class ItemListObject;

// The inventory strip: the held items a page at a time, one selected item, the second tap
// on it opening the detail window. Possession is not stored: the game scene rebuilds the
// list from the flags at start (RestoreFromFlags).
class ItemList : public platform::Component {
public:
    void Describe(platform::Schema& s) override;
    void Start() override;
    void OnDestroy() override;

    void AddItemList(int itemId);
    void DeleteItemList(int itemId);
    ItemListObject* GetItemListObject(int itemId) const;
    void ListPageChange(int page);
    void OnLRButtonClick(bool left);
    void OnListClick(int no);
    void LRButtonInteractable(bool setFlag);
    int GetSelectId() const { return m_selectId; }
    void SetScene(GameMainScene* scene);
    void Reset();
    // Adds every item the flags say is held, in the restore order.
    void RestoreFromFlags();

    const std::vector<int32_t>& HeldItems() const { return m_listId; }
    int Page() const { return m_page; }
    int SlotsPerPage() const { return ITEM_LIST_MAX; }

private:
    bool IsHeld(int itemId) const;
    void ClearSelection();
    // Selects the item and puts the frame in its slot.
    void Select(int32_t itemId, int slot);

    platform::SceneObject* m_selectImage = nullptr;
    platform::Button* m_leftButton = nullptr;
    platform::Button* m_rightButton = nullptr;
    platform::SceneObject* m_listImage = nullptr;
    std::vector<platform::SceneObject*> m_listListParent;
    std::vector<int32_t> m_listId;
    std::vector<ItemListObject*> m_listObject;
    int32_t ITEM_LIST_MAX = 4;
    int32_t m_page = 0;
    int32_t m_selectId = -1;
    GameMainScene* m_scene = nullptr;
};

}  // namespace tundra
