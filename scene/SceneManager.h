#pragma once
// The scene controller: the edit and select modes, the current palette entry, the template catalogue,
// the selection, and the per-frame input loop that turns the pointer into edits and view changes.
//
// Its operations are spread over several files by concern: SceneManager.cpp (start-up, modes, input
// loop, placing and deleting), selection/SelectionSet.cpp (the selection), render/SceneRebuild.cpp
// (merged drawing), history/HistoryStepping.cpp (undo and redo).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "scene/EditBlock.h"
#include "scene/LowFrameRateFlag.h"

namespace platform {
class Material;
class MeshFilter;
class PhysicsWorld;
}  // namespace platform

class Ground;
class BlockHistory;
class CameraAngle;

class SceneManager : public platform::ComponentOf<SceneManager> {
public:
    static constexpr const char* kTypeName = "SceneManager";

    static constexpr const char* STR_SELECT = "Select";
    static constexpr const char* STR_BLOCK = "Block";
    static constexpr const char* STR_TOUCH = "Touch";
    static constexpr const char* STR_PANEL = "Panel";
    static constexpr const char* STR_UI = "UI";

    static constexpr int MODE_NONE = 0;
    static constexpr int MODE_ADD = 1;
    static constexpr int MODE_DELETE = 2;
    static constexpr int MODE_POINT = 3;
    static constexpr int MODE_RANGE = 4;

    static constexpr int SELECT_NONE = 0;
    static constexpr int SELECT_DELETE = 1;
    static constexpr int SELECT_MOVE = 2;
    static constexpr int SELECT_ROTATE = 3;
    static constexpr int SELECT_DUPLICATE = 4;

    static inline const std::string APP_NAME = "Tessarel";
    static inline std::string FILE_PATH;
    static inline const std::string FILE_NAME_PRE = "bloq_";
    static inline const std::string FILE_EXTENSION = ".bq";
    // The app's store page: the build setting TESSAREL_MARKET_URL (empty until a store listing exists).
    static inline std::string MARKET_URL = TESSAREL_MARKET_URL;

    struct SelectBlock {
        platform::Ref<platform::SceneObject> org;
        platform::Ref<platform::SceneObject> tmp;
    };
    struct MeshData {
        platform::Ref<platform::SceneObject> obj;
        platform::MeshFilter* mesh = nullptr;
    };
    struct TextureData {
        std::shared_ptr<platform::Material> mat;
        std::vector<MeshData> meshDataList;
    };

    // Fields, in declaration order. References come from the scene set-up.
    EditBlock m_AddBlock;
    platform::Ref<platform::SceneObject> m_PrefabSelectBlock;
    platform::Ref<platform::SceneObject> m_PrefabCombineMeshRenderer;
    platform::Ref<platform::SceneObject> m_PrefabCombineMeshCollider;
    platform::Ref<platform::SceneObject> m_GroupBlock;
    platform::Ref<platform::SceneObject> m_GroupCombineMesh;
    platform::Ref<platform::SceneObject> m_Camera;
    int m_Mode = MODE_ADD;
    int m_SelectMode = SELECT_NONE;
    platform::Ref<platform::SceneObject> m_SelectArea;
    platform::Ref<platform::SceneObject> m_ButtonMenu;
    platform::Ref<platform::SceneObject> m_ButtonSelectMode;
    platform::Ref<platform::SceneObject> m_RawImageMenu;
    platform::Ref<platform::SceneObject> m_RawImageShowToast;
    platform::Ref<platform::SceneObject> m_RawImageShowToastText;
    platform::Ref<platform::SceneObject> m_RawImageProcessing;
    platform::Ref<platform::SceneObject> m_AdMob;
    bool m_DebugMode = false;
    std::string m_FileName;
    platform::Ref<platform::SceneObject> m_GroupSelectBlock;
    std::vector<SelectBlock> m_SelectBlock;
    Ground* m_Ground = nullptr;
    BlockHistory* m_BlockHistory = nullptr;
    bool m_BlockHistoryReq = false;
    const LowFrameRateFlag* m_FpsControl = nullptr;  // the frame-rate governor, when the object has one
    bool m_EventOn = false;
    bool m_CameraAngleOn = false;
    bool m_SelectRangeOn = false;
    platform::Vector2 m_MousePos{0.0f};
    float m_TouchDistance = -1.0f;
    std::optional<std::string> m_UiButtonName;
    platform::Vector3 m_UiButtonPoint{0.0f};
    platform::Vector2 m_MousePosStart{0.0f};
    platform::Vector2 m_MousePosEndt{0.0f};
    platform::Stopwatch m_StopWatch;
    platform::Stopwatch m_IdleStopWatch;
    platform::Stopwatch m_AdStopWatch;
    platform::Ref<platform::SceneObject> m_CubeTrans;
    std::vector<platform::Ref<platform::SceneObject>> m_PrefabBlocks;
    bool m_FpsDownLast = false;

    // Lifecycle.
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Scene controller and block model.
    platform::SceneObject* GetPrefab(const std::string& id) const;
    int GetMode() const { return m_Mode; }
    int GetSelectMode() const { return m_SelectMode; }
    void SetMode(int mode);
    void SetAddBlock(const EditBlock& editBlock);
    void clearBlock();
    void BlankBlock();
    void ShowToast(const std::string& text);
    platform::Routine showToast(std::string text);
    void OnClickButtonDebug() { m_DebugMode = !m_DebugMode; }

    // Input loop.
    bool isPointerOverUI();
    std::optional<std::string> rayUiButton(platform::Vector3& point);

    // Placing, deleting, picking.
    void addBlock();
    // The placing half of addBlock (ray, face, fit, copy, turn), without the redraw and the snapshot.
    platform::SceneObject* placeBlock();
    void delBlock();
    void pointBlock();
    bool enablePosition(const platform::Vector3& disPos, const platform::Vector3& blockSize);
    static platform::Vector3 roundVector3(const platform::Vector3& src);

    // Selection.
    platform::SceneObject* copyBlock(platform::SceneObject* srcBlock, bool tmp);
    void setSelectBlock(platform::SceneObject* block);
    void ReleaseSelectBlock(bool addHistory);
    void setSelectBlockCenter();
    void selectDelBlock();
    void selectDuplicateBlock();
    void SetSelectMode(int mode);

    // Scene rebuild.
    void updateDraw();
    platform::Routine updateCylinder();
    // The merging step of the rebuild: replaces every merged object by one per material.
    void rebuildMergedObjects();

    // History.
    void addBlockHistory();
    void OnClickButtonHistory(int value);
    platform::Routine buttonHistory(int value);
    // Makes a placed block from a template under the block group (snapshots, design files).
    platform::SceneObject* createBlock(const std::string& id, const platform::Vector3& pos, const platform::Vector3& rot);

    // The main camera's orbit controller.
    CameraAngle* GetCameraAngle() const;

private:
    void handleDrag(const platform::Vector2& mouse);
    bool castPointer(platform::LayerMask mask, struct PointerHit& hit);
    platform::PhysicsWorld& physics();
};

// What a pointer ray hit.
struct PointerHit {
    platform::SceneObject* object = nullptr;
    platform::Vector3 point{0.0f};
};
