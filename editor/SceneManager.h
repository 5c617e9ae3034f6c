#pragma once
// The scene controller, the hub of the editor: the edit and select modes, the current palette entry,
// the template catalogue, the scene's references, the per-frame input loop, and placing, deleting and
// picking blocks. Everyone reaches the editor through its operations; the larger groups of them are
// done by classes of their own, which it holds and forwards to: the selection (SelectionSet), moving
// and turning it (SelectionMover), range selection (RangeSelector), the merged drawing
// (CombineMeshBuilder), the design files (DesignStore) and, on the same scene object, undo and redo
// (BlockHistory).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "files/DesignStore.h"
#include "render/CombineMeshBuilder.h"
#include "scene/BlockPreview.h"
#include "scene/EditBlock.h"
#include "scene/SceneServices.h"
#include "scene/Tags.h"
#include "selection/RangeSelector.h"
#include "selection/SelectionMover.h"
#include "selection/SelectionSet.h"
#include "scene/LowFrameRateFlag.h"

namespace platform {
class Input;
class PhysicsWorld;
}  // namespace platform

class Ground;
class BlockHistory;
class CameraAngle;
struct PointerHit;

class SceneManager : public platform::ComponentOf<SceneManager>, public SceneServices {
public:
    static constexpr const char* kTypeName = "SceneManager";

    static constexpr const char* STR_SELECT = Tags::STR_SELECT;
    static constexpr const char* STR_BLOCK = Tags::STR_BLOCK;
    static constexpr const char* STR_TOUCH = Tags::STR_TOUCH;
    static constexpr const char* STR_PANEL = Tags::STR_PANEL;
    static constexpr const char* STR_UI = Tags::STR_UI;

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
    static inline const std::string FILE_EXTENSION = DesignFile::kExtension;
    // The app's store page: the build setting TESSAREL_MARKET_URL (by default the Play store page of
    // TESSAREL_PACKAGE_ID); empty when a build has none.
    static const std::string MARKET_URL;

    using SelectBlock = SelectionSet::SelectBlock;

    // References from the scene's set-up; they do not change at run time.
    platform::Ref<platform::SceneObject> m_PrefabCombineMeshRenderer;  // the merged-object template
    platform::Ref<platform::SceneObject> m_GroupBlock;                 // parent of placed blocks: the editing frame
    platform::Ref<platform::SceneObject> m_GroupCombineMesh;           // parent of the merged objects
    platform::Ref<platform::SceneObject> m_GroupSelectBlock;           // parent of the working copies
    platform::Ref<platform::SceneObject> m_Camera;                     // the main camera, with CameraAngle
    platform::Ref<platform::SceneObject> m_SelectArea;                 // the range rectangle overlay
    platform::Ref<platform::SceneObject> m_ButtonSelectMode;           // the select-mode bar
    platform::Ref<platform::SceneObject> m_RawImageMenu;               // the main menu panel
    platform::Ref<platform::SceneObject> m_RawImageShowToast;
    platform::Ref<platform::SceneObject> m_RawImageShowToastText;
    platform::Ref<platform::SceneObject> m_RawImageProcessing;         // the processing indicator
    platform::Ref<platform::SceneObject> m_AdMob;                      // the advertising host
    platform::Ref<platform::SceneObject> m_PreviewBlock;               // the add preview's object (BlockPreview)
    std::vector<platform::Ref<platform::SceneObject>> m_PrefabBlocks;  // the template catalogue; [0] is the default

    // The editing state.
    EditBlock m_AddBlock;           // the current entry: what a tap in add mode places
    int m_Mode = MODE_ADD;
    int m_SelectMode = SELECT_NONE;
    std::string m_FileName;         // the current design's name; empty for a new design
    bool m_DebugMode = false;       // frame-rate readout on or off

    // Neighbours on the controller's own scene object, found at start-up.
    Ground* m_Ground = nullptr;
    BlockHistory* m_BlockHistory = nullptr;

    // The parts that do the controller's work; start-up hands each what it needs.
    SelectionSet m_SelectionSet;
    SelectionMover m_SelectionMover;
    RangeSelector m_RangeSelector;
    CombineMeshBuilder m_CombineMeshBuilder;
    BlockPreview m_BlockPreview;
    DesignStore m_DesignStore;
    // Times the scene rebuild and undo/redo, which share the processing indicator.
    platform::Stopwatch m_StopWatch;

    // The input loop's press, from one frame to the next.
    bool m_EventOn = false;           // the press can still end as a tap
    bool m_CameraAngleOn = false;     // the press orbits the camera
    bool m_SelectRangeOn = false;     // the press draws the range rectangle
    platform::Vector2 m_MousePos{0.0f};       // the pointer in the last pressed or held frame
    platform::Vector2 m_MousePosStart{0.0f};  // the pointer at the press
    float m_TouchDistance = -1.0f;            // last frame's pinch distance; -1 without a pinch
    std::pair<int, int> m_TouchFingers{-1, -1};  // the finger ids that pinch distance was taken between
    std::optional<std::string> m_UiButtonName;  // the handle under the press
    // Grab offset: the point the press grabbed (on a move handle, on its axis) minus the selection group.
    platform::Vector3 m_UiButtonPoint{0.0f};

    // The frame-rate governor on this object, when it has one, and the last low-frame-rate flag seen.
    const LowFrameRateFlag* m_FpsControl = nullptr;
    bool m_FpsDownLast = false;

    platform::Ref<platform::SceneObject> m_ButtonMenu;  // the menu button; the back key opens its menu
    // Declared for the set-up; nothing reads them.
    platform::Ref<platform::SceneObject> m_PrefabSelectBlock;
    platform::Ref<platform::SceneObject> m_PrefabCombineMeshCollider;
    platform::Ref<platform::SceneObject> m_CubeTrans;
    platform::Vector2 m_MousePosEndt{0.0f};
    platform::Stopwatch m_IdleStopWatch;
    platform::Stopwatch m_AdStopWatch;

    // Lifecycle.
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Scene controller and block model.
    platform::SceneObject* GetPrefab(const std::string& id) const override;
    int GetMode() const { return m_Mode; }
    int GetSelectMode() const { return m_SelectMode; }
    void SetMode(int mode);
    const std::vector<platform::Ref<platform::SceneObject>>& GetPrefabs() const override { return m_PrefabBlocks; }
    void SetAddBlock(const EditBlock& editBlock) override;
    void clearBlock() override;
    void BlankBlock();
    void ShowToast(const std::string& text);
    platform::Routine showToast(std::string text);
    void OnClickButtonDebug() { m_DebugMode = !m_DebugMode; }
    // The main camera's orbit controller.
    CameraAngle* GetCameraAngle() const;

    // Input loop.
    bool isPointerOverUI();
    std::optional<std::string> rayUiButton(platform::Vector3& point) override;

    // Placing, deleting, picking.
    void addBlock();
    // The placing half of addBlock (ray, face, fit, copy, turn), without the redraw and the snapshot.
    platform::SceneObject* placeBlock();
    // Where placeBlock would put the current entry now (ray, face, fit, turn), changing nothing; none
    // where the ray hits nothing or no position is free. The add preview shows it.
    struct Placement {
        platform::SceneObject* prefab = nullptr;
        platform::Vector3 position{0.0f};  // editing frame
        platform::Vector3 rotation{0.0f};  // the entry's Euler angles
        float turn = 0;                    // then degrees about the vertical, toward the camera
    };
    std::optional<Placement> findPlacement();
    void delBlock();
    void pointBlock();
    bool enablePosition(const platform::Vector3& disPos, const platform::Vector3& blockSize) override;
    static platform::Vector3 roundVector3(const platform::Vector3& src);
    // Makes a placed block from a template under the block group (snapshots, design files).
    platform::SceneObject* createBlock(const std::string& id, const platform::Vector3& pos,
                                       const platform::Vector3& rot) override;

    // Selection (SelectionSet).
    bool HasSelection() const override { return !m_SelectionSet.Empty(); }
    platform::SceneObject* copyBlock(platform::SceneObject* srcBlock, bool tmp);
    void setSelectBlock(platform::SceneObject* block);
    void ReleaseSelectBlock(bool addHistory) override;
    void setSelectBlockCenter();
    void selectDelBlock();
    void selectDuplicateBlock();
    void SetSelectMode(int mode);

    // Moving and turning (SelectionMover), range selection (RangeSelector).
    void moveBlock();
    void moveBlockPosition();
    void rangeBlock();

    // Scene rebuild (CombineMeshBuilder).
    void updateDraw() override;
    platform::Routine updateCylinder();
    void rebuildMergedObjects();

    // History (BlockHistory).
    void AddHistory(bool delay) override;
    void addBlockHistory();
    void OnClickButtonHistory(int value);
    platform::Routine buttonHistory(int value);
    void ClearHistory() override;

    // Design files (DesignStore): write the design under a design name, or replace it by a stored one.
    bool SaveBlockFile(const std::string& fileName);
    bool OpenBlockFile(const std::string& fileName);

private:
    // The input loop's steps, in the order Update runs them.
    void tidySelection();
    void readPointer(const platform::Input& input, const platform::Vector2& mouse);
    void pinch(const platform::Input& input);
    void press(const platform::Vector2& mouse);
    void tap();
    platform::Vector2 followHeldPointer(const platform::Input& input, const platform::Vector2& mouse);
    void endPress();
    void showSelectArea(const platform::Vector2& area);
    void updateProjection();
    void backKey();
    void showPreview(const platform::Input& input);

    void handleDrag(const platform::Vector2& mouse);
    bool castPointer(platform::LayerMask mask, PointerHit& hit);
    platform::PhysicsWorld& physics();
};

// What a pointer ray hit.
struct PointerHit {
    platform::SceneObject* object = nullptr;
    platform::Vector3 point{0.0f};
};
