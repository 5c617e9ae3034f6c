#pragma once
// The scene controller, the hub of the editor: the edit and select modes, the current palette entry,
// the template catalogue, the scene's references and the per-frame input loop. Everyone reaches the
// editor through its operations; the work is done by parts it holds and forwards to: each edit mode's
// tool (the mode table), placing (BlockPlacer), the selection (SelectionSet), moving and turning it
// (SelectionMover), range selection (RangeSelector), the merged drawing (CombineMeshBuilder), the
// design files (DesignStore) and, on the same scene object, undo and redo (BlockHistory).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "export/ModelExport.h"
#include "files/DesignStore.h"
#include "gestures/FingerTaps.h"
#include "modes/EditTool.h"
#include "placing/BlockOutline.h"
#include "placing/BlockPlacer.h"
#include "placing/BlockPreview.h"
#include "placing/PointerRay.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "render/CombineMeshBuilder.h"
#include "scene/EditBlock.h"
#include "scene/EditModes.h"
#include "scene/LowFrameRateFlag.h"
#include "scene/SceneServices.h"
#include "scene/Tags.h"
#include "selection/RangeSelector.h"
#include "selection/SelectionMover.h"
#include "selection/SelectionSet.h"

namespace platform {
class Input;
}  // namespace platform

class Ground;
class BlockHistory;
class CameraAngle;
class DesignRecovery;

class SceneManager : public platform::ComponentOf<SceneManager>, public SceneServices {
public:
    static constexpr const char* kTypeName = "SceneManager";

    static constexpr const char* STR_SELECT = Tags::STR_SELECT;
    static constexpr const char* STR_BLOCK = Tags::STR_BLOCK;
    static constexpr const char* STR_TOUCH = Tags::STR_TOUCH;
    static constexpr const char* STR_PANEL = Tags::STR_PANEL;
    static constexpr const char* STR_UI = Tags::STR_UI;

    static constexpr int MODE_NONE = EditModes::MODE_NONE;
    static constexpr int MODE_ADD = EditModes::MODE_ADD;
    static constexpr int MODE_DELETE = EditModes::MODE_DELETE;
    static constexpr int MODE_POINT = EditModes::MODE_POINT;
    static constexpr int MODE_RANGE = EditModes::MODE_RANGE;
    static constexpr int MODE_FILL = EditModes::MODE_FILL;

    static constexpr int SELECT_NONE = EditModes::SELECT_NONE;
    static constexpr int SELECT_DELETE = EditModes::SELECT_DELETE;
    static constexpr int SELECT_MOVE = EditModes::SELECT_MOVE;
    static constexpr int SELECT_ROTATE = EditModes::SELECT_ROTATE;
    static constexpr int SELECT_DUPLICATE = EditModes::SELECT_DUPLICATE;

    static inline const std::string APP_NAME = "Tessarel";
    static inline std::string FILE_PATH;
    static inline const std::string FILE_NAME_PRE = "bloq_";
    static inline const std::string FILE_EXTENSION = DesignFile::kExtension;
    // The app's store page: the build setting TESSAREL_MARKET_URL (by default the Play store page of
    // TESSAREL_PACKAGE_ID); empty when a build has none.
    static const std::string MARKET_URL;

    // The zoom of one wheel notch: the view grows (or shrinks) by this factor, whatever the zoom.
    static constexpr float kWheelZoomStep = 1.12f;

    using SelectBlock = SelectionSet::SelectBlock;

    // References from the scene's set-up; they do not change at run time.
    platform::Ref<platform::SceneObject> m_PrefabCombineMeshRenderer;  // the merged-object template
    platform::Ref<platform::SceneObject> m_GroupBlock;                 // parent of placed blocks: the editing frame
    platform::Ref<platform::SceneObject> m_GroupCombineMesh;           // parent of the merged objects
    platform::Ref<platform::SceneObject> m_GroupSelectBlock;           // parent of the working copies
    platform::Ref<platform::SceneObject> m_Camera;                     // the main camera, with CameraAngle
    platform::Ref<platform::SceneObject> m_SelectArea;                 // the range rectangle overlay
    platform::Ref<platform::SceneObject> m_ButtonMenu;                 // the menu button; the back key opens its menu
    platform::Ref<platform::SceneObject> m_ButtonSelectMode;           // the select-mode bar
    platform::Ref<platform::SceneObject> m_RawImageMenu;               // the main menu panel
    platform::Ref<platform::SceneObject> m_RawImageShowToast;
    platform::Ref<platform::SceneObject> m_RawImageShowToastText;
    platform::Ref<platform::SceneObject> m_RawImageProcessing;         // the processing indicator
    platform::Ref<platform::SceneObject> m_AdMob;                      // the advertising host
    platform::Ref<platform::SceneObject> m_PreviewBlock;               // the add preview's object (BlockPreview)
    platform::Ref<platform::SceneObject> m_OutlineBlock;               // the pointed block's outline (BlockOutline)
    platform::Ref<platform::SceneObject> m_FillReadout;                // the fill's size near the pointer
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
    // The recovery file's keeper, when the set-up gave the controller one.
    DesignRecovery* m_DesignRecovery = nullptr;
    // The frame-rate governor on this object, when it has one, and the last low-frame-rate flag seen.
    const LowFrameRateFlag* m_FpsControl = nullptr;
    bool m_FpsDownLast = false;

    // The parts that do the controller's work; start-up hands each what it needs.
    PointerRay m_PointerRay;
    BlockPlacer m_BlockPlacer;
    BlockPreview m_BlockPreview;
    BlockOutline m_BlockOutline;
    SelectionSet m_SelectionSet;
    SelectionMover m_SelectionMover;
    RangeSelector m_RangeSelector;
    CombineMeshBuilder m_CombineMeshBuilder;
    DesignStore m_DesignStore;
    ModelExport m_ModelExport;
    // Times the scene rebuild and undo/redo, which share the processing indicator.
    platform::Stopwatch m_StopWatch;
    // Taps of two fingers (undo) and three (redo).
    FingerTaps m_FingerTaps;

    // The input loop's press, from one frame to the next.
    bool m_EventOn = false;           // the press can still end as a tap
    bool m_CameraAngleOn = false;     // the press orbits the camera
    bool m_ToolPressOn = false;       // the press belongs to the mode's tool (a range rectangle)
    platform::Vector2 m_MousePos{0.0f};       // the pointer in the last pressed or held frame
    platform::Vector2 m_MousePosStart{0.0f};  // the pointer at the press
    float m_TouchDistance = -1.0f;            // last frame's pinch distance; -1 without a pinch
    std::pair<int, int> m_TouchFingers{-1, -1};  // the finger ids that pinch distance was taken between
    std::optional<std::string> m_UiButtonName;  // the handle under the press
    // Grab offset: the point the press grabbed (on a move handle, on its axis) minus the selection group.
    platform::Vector3 m_UiButtonPoint{0.0f};
    // A drag with the middle mouse button pans the view; where the mouse was in its last frame.
    bool m_PanOn = false;
    platform::Vector2 m_PanFrom{0.0f};

    // Lifecycle.
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // The mode table: the tool of each edit mode. A tool set for a mode value makes that value a mode
    // SetMode accepts; it is handed the parts it works with.
    void SetTool(int mode, std::unique_ptr<EditTool> tool);
    EditTool* GetTool(int mode) const;

    // Scene controller and block model.
    platform::SceneObject* GetPrefab(const std::string& id) const override;
    const std::vector<platform::Ref<platform::SceneObject>>& GetPrefabs() const override { return m_PrefabBlocks; }
    int GetMode() const { return m_Mode; }
    int GetSelectMode() const override { return m_SelectMode; }
    void SetMode(int mode);
    const EditBlock& GetAddBlock() const override { return m_AddBlock; }
    void SetAddBlock(const EditBlock& editBlock) override { m_AddBlock = editBlock; }
    void clearBlock() override;
    void BlankBlock();
    void ShowToast(const std::string& text);
    void OnClickButtonDebug() { m_DebugMode = !m_DebugMode; }
    // The main camera's orbit controller.
    CameraAngle* GetCameraAngle() const;

    // Input loop.
    bool isPointerOverUI();
    std::optional<std::string> rayUiButton(const platform::Vector2& screen, platform::Vector3& point) override;

    // Mirroring of add, delete and fill (BlockPlacer): MirrorMode as an integer, 0 off, 1 across x,
    // 2 across z, 3 both; kept in the preferences under MIRROR_KEY.
    static constexpr const char* MIRROR_KEY = "Mirror";
    void SetMirror(int mode);
    int GetMirror() const { return static_cast<int>(m_BlockPlacer.GetMirror()); }

    // Placing (BlockPlacer).
    bool enablePosition(const platform::Vector3& disPos, const platform::Vector3& blockSize) override {
        return m_BlockPlacer.enablePosition(disPos, blockSize);
    }
    platform::SceneObject* createBlock(const std::string& id, const platform::Vector3& pos,
                                       const platform::Vector3& rot, BlockColor color = {}) override {
        return m_BlockPlacer.createBlock(id, pos, rot, color);
    }
    static platform::Vector3 roundVector3(const platform::Vector3& src);

    // Selection (SelectionSet).
    bool HasSelection() const override { return !m_SelectionSet.Empty(); }
    void setSelectBlock(platform::SceneObject* block) { m_SelectionSet.setSelectBlock(block); }
    void ReleaseSelectBlock(bool addHistory) override { m_SelectionSet.ReleaseSelectBlock(addHistory); }
    void SetSelectMode(int mode);
    // Point mode with every placed block selected (the desktop's Ctrl+A).
    void SelectAllBlocks();

    // Scene rebuild (CombineMeshBuilder).
    void updateDraw() override { m_CombineMeshBuilder.updateDraw(); }

    // History (BlockHistory).
    void AddHistory(HistoryStep step) override;
    void OnClickButtonHistory(int value);
    void ClearHistory() override;

    // Design files (DesignStore): write the design under a design name, or replace it by a stored one.
    // Either, when it succeeds, makes the design as it stands the saved one.
    bool SaveBlockFile(const std::string& fileName);
    bool OpenBlockFile(const std::string& fileName);

    // Whether the design differs from its last save or open (BlockHistory decides: undo back to the
    // saved state is not unsaved); a new design is unsaved once changed.
    bool IsUnsaved() const override;
    uint64_t DesignRevision() const override;
    const std::string& GetFileName() const override { return m_FileName; }
    void CaptureDesign(std::vector<PlacedBlock>& out) override;
    // The design's placed blocks as a save would write them now (working copies and duplicates not
    // yet carried off their sources left out), in the block query's order.
    void designBlocks(std::vector<platform::SceneObject*>& out);

    // Recovery (DesignRecovery): switched on by the program at start (tests switch it on themselves);
    // true when unsaved work from an earlier run waits for an answer: restored (the design and its
    // name come back, unsaved) or discarded.
    bool StartRecovery();
    bool HasRecoveryOffer() const;
    // The offered design's name (empty for a new design) and block count.
    std::string RecoveryOfferName() const;
    size_t RecoveryOfferBlocks() const;
    void RestoreRecovery();
    void DiscardRecovery();

    // Export (ModelExport): the design as a model file in the data folder's "Export" folder, named
    // after the design ("bloq_" and the local time for one not yet named). See ModelExport.
    ModelExport::Result ExportModel(ModelExport::Format format, float stlCellMillimetres = ModelExport::kStlCellMillimetres);

private:
    platform::Routine showToast(std::string text);
    EditTool& tool() const;

    // The input loop's steps, in the order Update runs them.
    void enterMode();
    void tidySelection();
    void readPointer(const platform::Input& input, const platform::Vector2& mouse);
    void pinch(const platform::Input& input);
    void press(const platform::Vector2& mouse);
    void release(const platform::Vector2& mouse);
    void followHeldPointer(const platform::Input& input, const platform::Vector2& mouse);
    void pan(const platform::Input& input, const platform::Vector2& mouse);
    void endPress();
    void updateProjection();
    void backKey();
    void fingerTaps(const platform::Input& input);
    void followFrameRate();
    std::optional<platform::Vector2> hover(const platform::Input& input, const platform::Vector2& mouse);

    // The tools hold links to this controller's parts: a copy of the controller starts without any
    // and makes its own when it wakes, as it attaches its own parts.
    struct ToolTable : std::map<int, std::unique_ptr<EditTool>> {
        ToolTable() = default;
        ToolTable(const ToolTable&) : std::map<int, std::unique_ptr<EditTool>>() {}
        ToolTable& operator=(const ToolTable&) { return *this; }
    };
    ToolTable m_tools;
    int m_shownMode = -1;  // the mode whose tool was current in the last frame
};
