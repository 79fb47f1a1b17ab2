#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/input/KeyActions.h"
#include "platform/ui/PointerEvents.h"
#include "script/KovScriptFlags.h"
#include "script/KovScriptFunc.h"
#include "script/KovScriptRecords.h"

namespace platform {
class AssetHandle;
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

class KovJsonString;
class KovScriptChara;
class KovScriptSelectButton;
class KovText;
class ScriptFadeLayer;

// The story script engine, on the story layer's object. A host hands it the characters
// and backgrounds it owns and its functions, asks for a script and its string table
// (SetScript), starts it and polls IsStop. Every frame the engine finishes pending loads,
// runs commands until one waits, plays the characters' running moves, turns and scale
// changes, and takes up taps and choices (from the choice buttons), each in the frame
// step after it came. A tap is TouchFunc: a bound handler, or a click on anything in
// the story layer that catches taps and handles none itself (its tap area).
class KovScript : public platform::Component, public platform::PointerClickHandler, public platform::KeyActionHandler {
public:
    KovScript();
    ~KovScript() override;

    void Describe(platform::Schema& s) override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;
    void OnPointerClick(const platform::PointerEventData&) override { TouchFunc(); }
    // Space or Enter: a tap, when a tap on the story layer would reach it.
    bool OnAdvance() override;

    // Setting up
    void SetFunction(KovScriptFunc func, int32_t id, void* setData);
    void SetSeFunc(KovScriptFunc func) { m_seFunc = std::move(func); }
    void SetBwoiNode(ScriptFadeLayer* fade) { m_bwoiNode = fade; }
    void SetFlagArray(KovScriptFlags flag) { m_flag = flag; }
    // A character made from the template at `fileName`; it is placed under the character
    // node and hidden when it arrives.
    void SetCharaData(int32_t id, const std::string& fileName);
    // A character of the host's, placed under the character node and hidden.
    void SetCharaData(int32_t id, platform::SceneObject* obj);
    // Nothing happens when a background with this id is registered.
    void SetBgNode(int32_t id, const std::string& fileName);
    void SetBgNode(int32_t id, platform::SceneObject* obj);
    // Moves the character's entry to the end of the list; false when it is not registered.
    bool CharaDataRepos(int32_t id);
    KovScriptChara* GetCharaData(int32_t id);
    void ChangeCharaOrder(int32_t id, int pos);
    // Releases what the engine loaded and forgets every registration; the host's own
    // objects stay in the scene as they are.
    void ClearCharaNode();
    void ClearBgNode();
    void AllClear() {
        ClearCharaNode();
        ClearBgNode();
    }

    // Running
    void SetScript(const std::string& scriptFileName, const std::string& textFileName,
                   KovScriptFlags flag = {});
    // The script, its texts and every registered character and background are there.
    bool IsScriptLoad() const;
    void StartScript() { m_stop = false; }
    bool IsStop() const { return m_stop; }
    // A tap on the message window.
    void TouchFunc();
    // Choice `no` was taken and the buttons have closed.
    void OnSelectButtonClick(int no);
    void SetJumpNo(int32_t id);
    void ScriptMove();

    const std::string& GetNameString(int32_t id) const;
    const std::string& GetTextString(int32_t id) const;

    // The condition file: an optional service that no scene of the game uses.
    void SetCondition(const std::string& fileName, KovScriptFunc func, void* funcData);
    bool ConditionIsLoad();
    std::span<const uint8_t> GetConditionData();
    int32_t CheckCondition();

    // State, for hosts and tests
    int ScriptNo() const { return m_scriptNo; }
    bool IsWait() const { return m_wait; }
    bool IsBwoiWait() const { return m_bwoiFlag; }
    int SelectWait() const { return m_selectWait; }
    size_t RunningChanges() const { return m_charaPos.size() + m_charaRot.size() + m_charaScale.size(); }
    const std::vector<ScriptCharaData>& CharaList() const { return m_charaData; }
    const std::vector<ScriptBgData>& BgList() const { return m_bgData; }
    const std::vector<ADV_DATA_CLASS>& Commands() const { return m_scriptData; }
    platform::SceneObject* CharaNode() const { return m_charaNode; }
    platform::SceneObject* BgNode() const { return m_bgNode; }

    static constexpr const char* kFlagUsedLog = "エラー FLAG USED";

private:
    // What one command did to the command loop.
    enum class Step { Next, EndFrame, Stay };

    void FrameStep(float dt);
    void ShowNextMark();
    void TakeArrivals();
    void ReadStrings();
    void ReadScript();
    bool EverythingArrived() const;
    void RedoDrawingOrder();
    void AdvanceChanges(float dt);
    void TakeTap();
    void TakeChoice();
    Step Execute(const ADV_DATA_CLASS& command);
    Step ExecuteText(const KovScriptText& text);
    void SendSe(int32_t kind, int32_t detail);
    KovScriptChara* CommandChara(int32_t id, ADV_DATA_KIND kind);
    void SetName(const std::string& text);
    void SetMessage(const std::string& text);
    void ShowMessageWindow(bool shown);
    void PollCondition();

    // Scene
    platform::SceneObject* m_charaNode = nullptr;
    platform::SceneObject* m_bgNode = nullptr;
    platform::TextLabel* m_nameText = nullptr;
    KovText* m_windowText = nullptr;
    KovScriptSelectButton* m_selectButton = nullptr;
    // The scene may name a default fade; a host with a fade of its own sets it instead.
    ScriptFadeLayer* m_bwoiNode = nullptr;
    // Optional: shown while a message is shown whole and waits for the tap, and shown
    // while a speaker is named.
    platform::SceneObject* m_nextMark = nullptr;
    platform::SceneObject* m_namePlate = nullptr;
    // Optional: the whole message window, shown while there is a message in it and
    // hidden once the script has ended.
    platform::SceneObject* m_messageWindow = nullptr;

    // Engine state
    bool m_stop = true;
    bool m_wait = false;
    bool m_textSkip = false;
    bool m_bwoiFlag = false;
    bool m_charaLoad = false;
    int m_scriptNo = 0;
    int m_selectWait = 0;
    int m_selectButtonNo = -1;
    std::vector<KovScriptTextQ> m_q;
    KovScriptFlags m_flag;
    std::vector<ADV_DATA_CLASS> m_scriptData;
    bool m_scriptInit = false;
    std::string m_scriptFileName;
    std::shared_ptr<platform::AssetHandle> m_scriptHandle;
    std::vector<uint8_t> m_scriptDataFile;
    bool m_scriptArrived = false;
    std::unique_ptr<KovJsonString> m_stringDataFile;
    std::vector<StringIdData> m_nameString;
    std::vector<StringIdData> m_textString;
    KovScriptFuncList m_function;
    KovScriptFunc m_seFunc;
    std::vector<ScriptCharaData> m_charaData;
    std::vector<ScriptBgData> m_bgData;
    std::vector<KovScriptMoveCharaPos> m_charaPos;
    std::vector<KovScriptMoveCharaRot> m_charaRot;
    std::vector<KovScriptMoveCharaScale> m_charaScale;

    // Condition facility
    std::string m_conditionFileName;
    std::shared_ptr<platform::AssetHandle> m_conditionHandle;
    std::vector<uint8_t> m_conditionDataFile;
    bool m_conditionLoaded = false;
    KovScriptFunc m_conditionFunction;
    void* m_conditionFunctionData = nullptr;
};

}  // namespace tundra
