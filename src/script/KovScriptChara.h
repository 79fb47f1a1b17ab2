#pragma once
#include <array>
#include <vector>

#include "platform/core/Component.h"

namespace platform {
class AnimationStateMachine;
class SceneObject;
}  // namespace platform

namespace tundra {

// A character a story can show. Its first child holds everything visible; below it a node
// named "face" holds the face pictures "face1", "face2", ..., one of which is shown at a
// time. Position, angle and scale are kept as numbers here, so the script engine can read
// and blend them, and written to the object on every change. An animation state machine
// on the object plays the character's animations: trigger "Start" + n starts animation n,
// which runs on layer n - 1.
class KovScriptChara : public platform::Component {
public:
    // Face numbers the scripts use.
    enum CHARA_FACE : int {
        CHARA_FACE_NORMAL = 1,
        CHARA_FACE_OKORI = 2,      // angry
        CHARA_FACE_KANASIMI1 = 3,  // sad
        CHARA_FACE_HOHOEMI = 4,    // smiling
        CHARA_FACE_NIRAMI = 5,     // glaring
        CHARA_FACE_ODOROKI = 6,    // surprised
        CHARA_FACE_NAYAMI = 7,     // troubled
        CHARA_FACE_MAX = 8,
    };
    // Frames during which a just-fired animation counts as playing, so the state machine
    // has left its previous state before anyone watches it.
    static constexpr int kAnimStartFrames = 10;

    void Start() override;
    void Update(float dt) override;

    // Shows or hides the first child; the character itself stays active and keeps its
    // per-frame work.
    void SetVisible(bool visible);
    void SetX(float x);
    void SetY(float y);
    float GetX();
    float GetY();
    void SetRot(float r);
    float GetRot();
    void SetScale(float x, float y);
    float GetScaleX();
    float GetScaleY();
    // Child position in the parent; negative brings the character to the front.
    void MovePos(int pos);

    // Face `no` (1 for the first); 0 shows face 1 and a negative number hides them all.
    virtual void SetFace(int no);
    // The player tapped on: a character that is in the middle of something finishes it.
    virtual void TextSkip() {}

    void SetAnim(int no);
    bool CheckAnim(int no) const;

    // Face slots: slot k - 1 holds face k, null where the character has no such picture.
    const std::vector<platform::SceneObject*>& FaceSlots();
    int AnimTime() const { return m_animTime; }

protected:
    // Reads the transform and finds the faces the first time anything needs them, so a
    // host may place the character before its first frame.
    void EnsureInit();
    void ApplyTransform();
    void CountDownAnim();

private:
    void FindFaces();

    bool m_init = false;
    std::vector<platform::SceneObject*> m_face = std::vector<platform::SceneObject*>(7);
    std::array<float, 3> m_pos{};
    std::array<float, 3> m_rot{};
    std::array<float, 3> m_scale{1, 1, 1};
    int m_animTime = 0;
};

}  // namespace tundra
