#include "editor/SceneManager.h"

#include <cmath>
#include <unordered_set>

#include "camera/CameraAngle.h"
#include "history/BlockHistory.h"
#include "modes/AddTool.h"
#include "modes/DeleteTool.h"
#include "modes/FillTool.h"
#include "modes/PointTool.h"
#include "modes/RangeTool.h"
#include "modes/ViewTool.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/io/Files.h"
#include "platform/io/LocalTime.h"
#include "placing/MirrorPlanes.h"
#include "platform/io/Preferences.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "recovery/DesignRecovery.h"
#include "scene/Block.h"
#include "scene/CylinderColider.h"
#include "scene/Ground.h"
#include "scene/MenuOpener.h"
#include "scene/Rounding.h"

using namespace platform;

const std::string SceneManager::MARKET_URL = TESSAREL_MARKET_URL;

// ---------------------------------------------------------------------------------------------
// Start-up and small operations.

void SceneManager::Awake() {
    if (m_RawImageShowToast) m_RawImageShowToast->SetActive(false);
    FILE_PATH = DataFolder::Path();
    SceneObject& self = GetSceneObject();
    m_Ground = self.GetComponent<Ground>();
    m_BlockHistory = self.GetComponent<BlockHistory>();
    PLATFORM_ASSERT(m_BlockHistory, "SceneManager::Awake(): no BlockHistory on the controller's object");
    m_FpsControl = self.GetComponent<LowFrameRateFlag>();
    m_DebugMode = false;
    m_FileName.clear();
    m_StopWatch = Stopwatch();
    PLATFORM_ASSERT(!m_PrefabBlocks.empty() && m_PrefabBlocks[0], "SceneManager::Awake(): the template catalogue is empty");
    m_AddBlock = EditBlock{m_PrefabBlocks[0]->Name(), Vector3(0.0f)};

    m_PointerRay.Attach(m_Camera);
    m_BlockPlacer.Attach({this, &m_PointerRay, &self, m_GroupBlock, m_Camera});
    m_BlockPreview.Attach(m_PreviewBlock);
    m_BlockOutline.Attach(m_OutlineBlock);
    m_SelectionSet.Attach(*this, self, m_GroupSelectBlock);
    m_SelectionMover.Attach({this, &m_SelectionSet, &self, m_GroupSelectBlock, m_GroupBlock, m_Camera});
    m_RangeSelector.Attach({this, &m_SelectionSet, &self, m_Camera});
    m_CombineMeshBuilder.Attach({this, m_Ground, &m_StopWatch, m_RawImageProcessing, m_PrefabCombineMeshRenderer,
                                 m_GroupCombineMesh});
    m_BlockHistory->Attach(*this, m_StopWatch, m_RawImageProcessing, m_GroupBlock);
    m_DesignStore.Attach(*this, m_GroupBlock, FILE_PATH, m_FileName);
    m_ModelExport.Attach(self);
    m_DesignRecovery = self.GetComponent<DesignRecovery>();
    if (m_DesignRecovery) m_DesignRecovery->Attach(*this);

    // The mirror as it was left; a stored value that is no mirror setting is logged and taken as off.
    const int mirror = Preferences::Shared().GetInt(MIRROR_KEY, 0);
    if (mirror < 0 || mirror > 3) {
        Log::Error("SceneManager::Awake(): the stored mirror setting " + std::to_string(mirror) + " is none; mirroring is off");
        SetMirror(0);
    } else {
        SetMirror(mirror);
    }

    // The mode table.
    SetTool(MODE_NONE, std::make_unique<ViewTool>());
    SetTool(MODE_ADD, std::make_unique<AddTool>());
    SetTool(MODE_DELETE, std::make_unique<DeleteTool>());
    SetTool(MODE_POINT, std::make_unique<PointTool>());
    SetTool(MODE_RANGE, std::make_unique<RangeTool>());
    SetTool(MODE_FILL, std::make_unique<FillTool>());
}

void SceneManager::OnEnable() {
    m_Mode = MODE_ADD;
    m_SelectMode = SELECT_NONE;
    if (m_AdMob) m_AdMob->SetActive(false);
}

void SceneManager::SetTool(int mode, std::unique_ptr<EditTool> tool) {
    PLATFORM_ASSERT(tool, "SceneManager::SetTool(): no tool");
    tool->Attach(ToolLinks{this, &m_PointerRay, &m_BlockPlacer, &m_BlockPreview, &m_BlockOutline, &m_SelectionSet,
                           &m_SelectionMover, &m_RangeSelector, m_SelectArea, m_FillReadout});
    if (EditTool* replaced = GetTool(mode); replaced && mode == m_shownMode) {
        // The tool it replaces may be showing something, or own the press.
        if (m_ToolPressOn) endPress();
        replaced->Leave();
        m_shownMode = -1;
    }
    m_tools[mode] = std::move(tool);
}

EditTool* SceneManager::GetTool(int mode) const {
    const auto it = m_tools.find(mode);
    return it == m_tools.end() ? nullptr : it->second.get();
}

EditTool& SceneManager::tool() const {
    // A mode value without a tool does nothing.
    static EditTool none;
    EditTool* current = GetTool(m_Mode);
    return current ? *current : none;
}

SceneObject* SceneManager::GetPrefab(const std::string& id) const {
    for (const Ref<SceneObject>& prefab : m_PrefabBlocks)
        if (prefab && prefab->Name() == id) return prefab.Get();
    return nullptr;
}

// View only and values without a tool are only stored: a due snapshot waits for the input loop's
// release of the selection in the next frame.
void SceneManager::SetMode(int mode) {
    m_Mode = mode;
    if (mode == MODE_NONE || !GetTool(mode)) return;
    if (HasSelection()) AddHistory(HistoryStep::TakeDue);
    m_SelectMode = SELECT_NONE;
}

void SceneManager::SetMirror(int mode) {
    PLATFORM_ASSERT(mode >= 0 && mode <= 3, "SceneManager::SetMirror(): no such mirror setting");
    m_BlockPlacer.SetMirror(static_cast<MirrorMode>(mode));
    if (auto* planes = GetSceneObject().GetComponent<MirrorPlanes>()) planes->SetMode(static_cast<MirrorMode>(mode));
    if (Preferences::Shared().GetInt(MIRROR_KEY, 0) != mode) Preferences::Shared().SetInt(MIRROR_KEY, mode);
}

void SceneManager::clearBlock() {
    std::vector<SceneObject*> blocks;
    GetScene().FindAllWithTag(STR_BLOCK, blocks);
    for (SceneObject* block : blocks) GetScene().Destroy(block);
}

void SceneManager::BlankBlock() {
    ReleaseSelectBlock(false);
    clearBlock();
    m_FileName.clear();
    updateDraw();
    ClearHistory();
    AddHistory(HistoryStep::NextFrame);
    // An empty new design has nothing to lose.
    m_BlockHistory->MarkSaved();
}

void SceneManager::ShowToast(const std::string& text) { StartRoutine(showToast(text)); }

Routine SceneManager::showToast(std::string text) {
    if (m_RawImageShowToastText)
        if (auto* label = m_RawImageShowToastText->GetComponent<Text>()) label->SetText(text);
    if (m_RawImageShowToast) {
        // Over any dialog showing: a toast may report what a dialog's entry did (a screenshot's file).
        m_RawImageShowToast->SetAsLastSibling();
        m_RawImageShowToast->SetActive(true);
    }
    co_await Seconds(2);
    if (m_RawImageShowToast) m_RawImageShowToast->SetActive(false);
}

CameraAngle* SceneManager::GetCameraAngle() const {
    return m_Camera ? m_Camera->GetComponent<CameraAngle>() : nullptr;
}

Vector3 SceneManager::roundVector3(const Vector3& src) { return Rounding::roundVector3(src); }

// ---------------------------------------------------------------------------------------------
// The parts: selection, history.

void SceneManager::SetSelectMode(int mode) {
    m_SelectMode = mode;
    switch (mode) {
        case SELECT_MOVE:
        case SELECT_ROTATE:
            if (HasSelection()) m_SelectionSet.setSelectBlockCenter();
            break;
        case SELECT_DUPLICATE:
            if (HasSelection()) {
                AddHistory(HistoryStep::TakeDue);
                m_SelectionSet.selectDuplicateBlock();
                m_SelectionSet.setSelectBlockCenter();
                m_SelectMode = SELECT_MOVE;
            }
            break;
        case SELECT_DELETE:
            if (HasSelection()) {
                AddHistory(HistoryStep::TakeDue);
                m_SelectionSet.selectDelBlock();
            }
            m_SelectMode = SELECT_NONE;
            break;
        default:
            break;
    }
}

void SceneManager::SelectAllBlocks() {
    SetMode(MODE_POINT);
    if (m_GroupBlock) m_SelectionSet.selectAll(*m_GroupBlock);
    updateDraw();
}

void SceneManager::AddHistory(HistoryStep step) { m_BlockHistory->AddHistory(step); }
void SceneManager::OnClickButtonHistory(int value) { StartRoutine(m_BlockHistory->buttonHistory(value)); }
void SceneManager::ClearHistory() { m_BlockHistory->ClearHistory(); }

// ---------------------------------------------------------------------------------------------
// The design as a whole: files, whether it is saved, recovery, export.

bool SceneManager::SaveBlockFile(const std::string& fileName) {
    if (!m_DesignStore.SaveBlockFile(fileName)) return false;
    m_BlockHistory->MarkSaved();
    return true;
}

bool SceneManager::OpenBlockFile(const std::string& fileName) {
    if (!m_DesignStore.OpenBlockFile(fileName)) return false;
    m_BlockHistory->MarkSaved();
    return true;
}

bool SceneManager::IsUnsaved() const { return m_BlockHistory->IsUnsaved(); }
uint64_t SceneManager::DesignRevision() const { return m_BlockHistory->Revision(); }

void SceneManager::designBlocks(std::vector<SceneObject*>& out) {
    GetScene().FindAllWithTag(STR_BLOCK, out);
    std::unordered_set<const SceneObject*> fresh;
    for (const SelectBlock& entry : m_SelectionSet.m_SelectBlock)
        if (entry.fresh && entry.org) fresh.insert(entry.org.Get());
    std::erase_if(out, [&](const SceneObject* o) {
        const Block* b = o->GetComponent<Block>();
        return !b || b->m_Temp || fresh.count(o) != 0;
    });
}

void SceneManager::CaptureDesign(std::vector<PlacedBlock>& out) {
    out.clear();
    // The history's snapshot holds the design whenever nothing changed since it was taken: a copy of
    // it is far cheaper than a walk over the blocks.
    if (const BlockHistory::Snapshot* snapshot = m_BlockHistory->CurrentSnapshot()) {
        out.reserve(snapshot->size());
        for (const BlockSnapshot::Entry& e : snapshot->Entries()) out.push_back(PlacedBlock{e.data.id, e.data.pos, e.data.rot});
        return;
    }
    std::vector<SceneObject*> blocks;
    designBlocks(blocks);
    out.reserve(blocks.size());
    for (const SceneObject* o : blocks)
        out.push_back(PlacedBlock{o->GetComponent<Block>()->m_Id, o->LocalPosition(), o->LocalEulerAngles()});
}

bool SceneManager::StartRecovery() { return m_DesignRecovery && m_DesignRecovery->Start(FILE_PATH); }

bool SceneManager::HasRecoveryOffer() const { return m_DesignRecovery && m_DesignRecovery->PendingOffer(); }

std::string SceneManager::RecoveryOfferName() const {
    return HasRecoveryOffer() ? m_DesignRecovery->PendingOffer()->name : std::string();
}

size_t SceneManager::RecoveryOfferBlocks() const {
    return HasRecoveryOffer() ? m_DesignRecovery->PendingOffer()->blocks.size() : 0;
}

void SceneManager::RestoreRecovery() {
    if (!HasRecoveryOffer()) return;
    const DesignRecovery::Offer offer = m_DesignRecovery->TakeOffer();
    // Restored work is still unsaved: its file, if it has one, does not hold it.
    m_DesignStore.ReplaceDesign(offer.blocks, offer.name);
}

void SceneManager::DiscardRecovery() {
    if (HasRecoveryOffer()) m_DesignRecovery->DiscardOffer();
}

ModelExport::Result SceneManager::ExportModel(ModelExport::Format format, float stlCellMillimetres) {
    std::vector<SceneObject*> blocks;
    designBlocks(blocks);
    const std::string name = m_FileName.empty() ? FILE_NAME_PRE + LocalTime::Format("yyyyMMddHHmmss") : m_FileName;
    return m_ModelExport.Export(blocks, format, Files::Join(FILE_PATH, ModelExport::FOLDER), name, stlCellMillimetres);
}

// ---------------------------------------------------------------------------------------------
// Input loop.

bool SceneManager::isPointerOverUI() {
    EventSystem* events = EventSystem::Current(GetScene());
    if (!events) return false;
    const Input& input = GetScene().GetModule<Input>();
    for (int i = 0; i < input.TouchCount(); ++i)
        if (events->IsPointerOverGameObject(input.GetTouch(i).fingerId)) return true;
    // On the desktop the mouse is the finger: a click on a control must not also reach the scene.
    if (input.TouchCount() == 0 && input.PointerId() == -1) return events->IsPointerOverGameObject(-1);
    return false;
}

std::optional<std::string> SceneManager::rayUiButton(const Vector2& screen, Vector3& point) {
    PointerHit hit;
    if (!m_PointerRay.Cast(screen, Layers::Mask({STR_UI}), hit)) return std::nullopt;
    point = hit.point;
    return hit.object->Name();
}

void SceneManager::Update() {
    const Input& input = GetScene().GetModule<Input>();
    const Vector2 mouse = input.PointerPosition();
    enterMode();
    tidySelection();
    fingerTaps(input);
    if (!isPointerOverUI()) readPointer(input, mouse);
    followHeldPointer(input, mouse);
    pan(input, mouse);
    // The select-mode bar shows while something is selected.
    if (m_ButtonSelectMode) m_ButtonSelectMode->SetActive(HasSelection());
    updateProjection();
    if (input.BackPressedThisFrame()) backKey();
    tool().Show(hover(input, mouse));
    followFrameRate();
}

// While the frame rate is low the guides, which are only there to help, go: a frame less to draw.
void SceneManager::followFrameRate() {
    if (!m_FpsControl || m_FpsControl->IsFpsDown() == m_FpsDownLast) return;
    m_FpsDownLast = !m_FpsDownLast;
    // UpdateEnabled switches a guide's arrows, not the tagged object, so a hidden guide is still found.
    std::vector<SceneObject*> guides;
    GetScene().FindAllWithTag(Tags::STR_CYLINDER_COLIDER, guides);
    for (SceneObject* guide : guides)
        if (auto* colider = guide->GetComponent<CylinderColider>()) colider->UpdateEnabled(!m_FpsDownLast);
}

// A mode that stopped being current (by SetMode or otherwise) hides what its tool showed, and a press
// its tool owned ends with it.
void SceneManager::enterMode() {
    if (m_shownMode == m_Mode) return;
    if (EditTool* last = GetTool(m_shownMode)) {
        if (m_ToolPressOn) last->Cancel();
        last->Leave();
    }
    if (m_ToolPressOn) endPress();
    m_shownMode = m_Mode;
}

// Only the selecting modes keep a selection; a select mode needs one.
void SceneManager::tidySelection() {
    if (tool().KeepsSelection()) {
        if (!HasSelection()) m_SelectMode = SELECT_NONE;
    } else {
        ReleaseSelectBlock(true);
        m_SelectMode = SELECT_NONE;
    }
}

// Presses, pinches, wheel turns and releases off the user interface.
void SceneManager::readPointer(const Input& input, const Vector2& mouse) {
    if (input.TouchCount() >= 2) {
        pinch(input);
        return;
    }
    m_TouchDistance = -1.0f;
    // On the desktop the wheel stands in for the pinch: a notch away zooms in by one factor, so that a
    // notch looks alike at every zoom and in both projections (a step of the scale would grow the
    // closer one comes, and the perspective view is worked in closer).
    if (CameraAngle* cam = GetCameraAngle(); cam && input.WheelThisFrame() != 0)
        cam->SetScale(cam->m_Scale * std::pow(kWheelZoomStep, -input.WheelThisFrame()));
    if (input.PointerPressedThisFrame()) press(mouse);
    if (input.PointerReleasedThisFrame() && m_EventOn) release(mouse);
}

// A pinch ends any press; the zoom follows the change of distance from the second frame on. A finger
// that has just come down, or another pair of fingers (the first lifted, a third one left), starts
// the measure again: their distance says nothing about the last one, and the view would jump.
void SceneManager::pinch(const Input& input) {
    endPress();
    const Touch& a = input.GetTouch(0);
    const Touch& b = input.GetTouch(1);
    const std::pair<int, int> fingers{a.fingerId, b.fingerId};
    const bool samePair = fingers == m_TouchFingers && a.phase != TouchPhase::Began && b.phase != TouchPhase::Began;
    const float d = glm::distance(a.position, b.position);
    if (CameraAngle* cam = GetCameraAngle(); cam && m_TouchDistance > 0 && samePair)
        cam->SetScale(cam->m_Scale + (m_TouchDistance - d) / 50.0f);
    m_TouchDistance = d;
    m_TouchFingers = fingers;
}

// A press on a handle drags the handle; elsewhere the mode's tool says whether it orbits or is its own.
void SceneManager::press(const Vector2& mouse) {
    m_MousePos = mouse;
    m_MousePosStart = mouse;
    m_ToolPressOn = false;
    m_EventOn = true;
    m_CameraAngleOn = true;
    m_UiButtonName = rayUiButton(mouse, m_UiButtonPoint);
    if (m_UiButtonName) {
        m_CameraAngleOn = false;
        m_UiButtonPoint = m_SelectionMover.grabPoint(*m_UiButtonName, m_UiButtonPoint, mouse) -
                          (m_GroupSelectBlock ? m_GroupSelectBlock->Position() : Vector3(0.0f));
    } else if (tool().Press(mouse) == EditTool::PressUse::Own) {
        m_CameraAngleOn = false;
        m_ToolPressOn = true;
    }
}

// A release that is still a tap: the tool's own press ends where it was last held, any other is a
// tap where the pointer lets go.
void SceneManager::release(const Vector2& mouse) {
    if (m_ToolPressOn) {
        m_ToolPressOn = false;
        tool().Release(m_MousePosStart, m_MousePos);
    } else {
        tool().Tap(mouse);
    }
}

// The held pointer orbits, drags a handle or goes to the tool that owns the press.
void SceneManager::followHeldPointer(const Input& input, const Vector2& mouse) {
    if (!input.PointerHeld()) {
        endPress();
        return;
    }
    const bool moved = glm::distance(mouse, m_MousePos) > 0;
    if (m_CameraAngleOn) {
        if (moved) m_EventOn = false;
        if (CameraAngle* cam = GetCameraAngle()) {
            // Positions far apart can overflow the sum: the camera then keeps its angles.
            const float degree = cam->m_Degree + (mouse.x - m_MousePos.x) / 5.0f;
            const float angle = cam->m_Angle + (mouse.y - m_MousePos.y) / -5.0f;
            if (std::isfinite(degree) && std::isfinite(angle)) {
                cam->m_Degree = degree;
                cam->m_Angle = angle;
            }
        }
    }
    if (m_UiButtonName && moved) {
        m_EventOn = false;
        m_SelectionMover.handleDrag(*m_UiButtonName, m_UiButtonPoint, mouse);
    }
    if (m_ToolPressOn) tool().Drag(m_MousePosStart, mouse);
    m_MousePos = mouse;
}

// The middle mouse button drags the view along (the desktop's pan; a finger has none, as the camera
// pad pans on a phone). It starts off the controls and goes on over them.
void SceneManager::pan(const Input& input, const Vector2& mouse) {
    if (input.MiddlePressedThisFrame() && input.TouchCount() == 0 && !isPointerOverUI()) {
        m_PanOn = true;
        m_PanFrom = mouse;
    }
    if (!input.MiddleHeld() || input.TouchCount() != 0) m_PanOn = false;
    if (!m_PanOn || mouse == m_PanFrom) return;
    if (CameraAngle* cam = GetCameraAngle()) cam->PanScreen(m_PanFrom, mouse);
    m_PanFrom = mouse;
}

void SceneManager::endPress() {
    if (m_ToolPressOn) tool().Cancel();
    m_ToolPressOn = m_EventOn = m_CameraAngleOn = false;
    m_UiButtonName.reset();
}

// A tool may need the orthographic view (a range is always drawn in it); otherwise the setting holds.
void SceneManager::updateProjection() {
    CameraAngle* cam = GetCameraAngle();
    if (!cam) return;
    const bool menuOpen = m_RawImageMenu && m_RawImageMenu->ActiveSelf();
    if (tool().WantsOrthographic() && !menuOpen)
        cam->SetCameraMode(1);
    else
        cam->SetCameraMode(Preferences::Shared().GetInt("CameraMode", 1));
}

void SceneManager::backKey() {
    if (m_RawImageMenu && m_RawImageMenu->ActiveSelf()) {
        m_RawImageMenu->SetActive(false);
    } else if (m_BlockHistory->m_BlockHistoryIndex >= 1) {
        OnClickButtonHistory(-1);
    } else if (m_ButtonMenu) {
        // Nothing to undo: the back key opens the main menu, as its button does.
        if (auto* menu = m_ButtonMenu->GetComponent<MenuOpener>()) menu->OnClickButtonMenu();
    }
}

// Two fingers tapped together undo one step, three redo one, as the buttons do (and only when the
// button would be offered); fingers that came down on a control tap the control instead. The slop is
// the distance a press on a control may stray before it drags, in the controls' own units.
void SceneManager::fingerTaps(const Input& input) {
    const EventSystem* events = EventSystem::Current(GetScene());
    const float slop = events ? events->DragThresholdPixels(m_SelectArea.Get()) : 10.0f;
    const int fingers = m_FingerTaps.Step(input, GetScene().GetTime().TimeSinceStart(), slop,
                                          [events](int id) { return events && events->IsPointerOverGameObject(id); });
    const int index = m_BlockHistory->m_BlockHistoryIndex;
    const int count = static_cast<int>(m_BlockHistory->m_BlockHistory.size());
    if (fingers == 2 && index > 0) OnClickButtonHistory(-1);
    if (fingers == 3 && index < count - 1) OnClickButtonHistory(1);
}

// Where a resting mouse points at the view: not for a finger, a held button, or over a control.
std::optional<Vector2> SceneManager::hover(const Input& input, const Vector2& mouse) {
    if (!input.MouseHovers() || input.TouchCount() != 0 || input.PointerHeld() || m_PanOn || isPointerOverUI())
        return std::nullopt;
    return mouse;
}
