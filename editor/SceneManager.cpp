#include "editor/SceneManager.h"

#include <cmath>

#include "camera/CameraAngle.h"
#include "history/BlockHistory.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/io/Files.h"
#include "platform/io/Preferences.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/Block.h"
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

    m_SelectionSet.Attach(*this, self, m_GroupSelectBlock);
    m_SelectionSet.m_BlockHistoryReq = false;
    m_SelectionMover.Attach({this, &m_SelectionSet, &self, m_GroupSelectBlock, m_GroupBlock, m_Camera});
    m_RangeSelector.Attach({this, &m_SelectionSet, &self, m_Camera});
    m_CombineMeshBuilder.Attach({this, m_Ground, &m_StopWatch, m_RawImageProcessing, m_PrefabCombineMeshRenderer,
                                 m_GroupCombineMesh});
    m_BlockHistory->Attach(*this, m_StopWatch, m_RawImageProcessing, m_GroupBlock);
    m_BlockPreview.Attach(m_PreviewBlock);
    m_DesignStore.Attach(*this, m_GroupBlock, FILE_PATH, m_FileName);
}

void SceneManager::OnEnable() {
    m_Mode = MODE_ADD;
    m_SelectMode = SELECT_NONE;
    if (m_AdMob) m_AdMob->SetActive(false);
}

SceneObject* SceneManager::GetPrefab(const std::string& id) const {
    for (const Ref<SceneObject>& prefab : m_PrefabBlocks)
        if (prefab && prefab->Name() == id) return prefab.Get();
    return nullptr;
}

void SceneManager::SetMode(int mode) {
    m_Mode = mode;
    if (mode < MODE_ADD || mode > MODE_RANGE) return;
    if (HasSelection()) addBlockHistory();
    m_SelectMode = SELECT_NONE;
}

void SceneManager::SetAddBlock(const EditBlock& editBlock) { m_AddBlock = editBlock; }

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
    AddHistory(true);
}

void SceneManager::ShowToast(const std::string& text) { StartRoutine(showToast(text)); }

Routine SceneManager::showToast(std::string text) {
    if (m_RawImageShowToastText)
        if (auto* label = m_RawImageShowToastText->GetComponent<Text>()) label->SetText(text);
    if (m_RawImageShowToast) m_RawImageShowToast->SetActive(true);
    co_await Seconds(2);
    if (m_RawImageShowToast) m_RawImageShowToast->SetActive(false);
}

CameraAngle* SceneManager::GetCameraAngle() const {
    return m_Camera ? m_Camera->GetComponent<CameraAngle>() : nullptr;
}

PhysicsWorld& SceneManager::physics() { return GetScene().GetModule<PhysicsWorld>(); }

// ---------------------------------------------------------------------------------------------
// The parts: selection, scene rebuild, history, design files.

SceneObject* SceneManager::copyBlock(SceneObject* srcBlock, bool tmp) { return m_SelectionSet.copyBlock(srcBlock, tmp); }
void SceneManager::setSelectBlock(SceneObject* block) { m_SelectionSet.setSelectBlock(block); }
void SceneManager::ReleaseSelectBlock(bool addHistory) { m_SelectionSet.ReleaseSelectBlock(addHistory); }
void SceneManager::setSelectBlockCenter() { m_SelectionSet.setSelectBlockCenter(); }
void SceneManager::selectDelBlock() { m_SelectionSet.selectDelBlock(); }
void SceneManager::selectDuplicateBlock() { m_SelectionSet.selectDuplicateBlock(); }

void SceneManager::moveBlock() { m_SelectionMover.moveBlock(); }
void SceneManager::moveBlockPosition() { m_SelectionMover.moveBlockPosition(); }
void SceneManager::rangeBlock() { m_RangeSelector.rangeBlock(m_SelectRangeOn, m_MousePosStart, m_MousePos); }

void SceneManager::SetSelectMode(int mode) {
    m_SelectMode = mode;
    switch (mode) {
        case SELECT_MOVE:
        case SELECT_ROTATE:
            if (HasSelection()) setSelectBlockCenter();
            break;
        case SELECT_DUPLICATE:
            if (HasSelection()) {
                addBlockHistory();
                selectDuplicateBlock();
                setSelectBlockCenter();
                m_SelectMode = SELECT_MOVE;
            }
            break;
        case SELECT_DELETE:
            if (HasSelection()) {
                addBlockHistory();
                selectDelBlock();
            }
            m_SelectMode = SELECT_NONE;
            break;
        default:
            break;
    }
}

void SceneManager::updateDraw() { m_CombineMeshBuilder.updateDraw(); }
Routine SceneManager::updateCylinder() { return m_CombineMeshBuilder.updateCylinder(); }
void SceneManager::rebuildMergedObjects() { m_CombineMeshBuilder.rebuildMergedObjects(); }

void SceneManager::AddHistory(bool delay) { m_BlockHistory->AddHistory(delay); }
void SceneManager::addBlockHistory() { m_SelectionSet.addBlockHistory(); }
void SceneManager::OnClickButtonHistory(int value) { StartRoutine(buttonHistory(value)); }
Routine SceneManager::buttonHistory(int value) { return m_BlockHistory->buttonHistory(value); }
void SceneManager::ClearHistory() { m_BlockHistory->ClearHistory(); }

bool SceneManager::SaveBlockFile(const std::string& fileName) { return m_DesignStore.SaveBlockFile(fileName); }
bool SceneManager::OpenBlockFile(const std::string& fileName) { return m_DesignStore.OpenBlockFile(fileName); }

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

std::optional<std::string> SceneManager::rayUiButton(Vector3& point) {
    const Input& input = GetScene().GetModule<Input>();
    Camera* camera = m_Camera ? m_Camera->GetComponent<Camera>() : nullptr;
    if (!camera) return std::nullopt;
    RaycastHit hit;
    const Ray ray = camera->ScreenPointToRay(input.PointerPosition());
    if (!physics().Raycast(ray.origin, ray.direction, Layers::Mask({STR_UI}), hit)) return std::nullopt;
    point = hit.point;
    return hit.object->Name();
}

void SceneManager::Update() {
    const Input& input = GetScene().GetModule<Input>();
    const Vector2 mouse = input.PointerPosition();
    tidySelection();
    if (!isPointerOverUI()) readPointer(input, mouse);
    showSelectArea(followHeldPointer(input, mouse));
    // The select-mode bar shows while something is selected.
    if (m_ButtonSelectMode) m_ButtonSelectMode->SetActive(HasSelection());
    updateProjection();
    if (input.BackPressedThisFrame()) backKey();
    showPreview(input);
    // The low-frame-rate flag is only noted: whether the guides should follow it is not settled.
    if (m_FpsControl) m_FpsDownLast = m_FpsControl->IsFpsDown();
}

// Only the selecting modes keep a selection; a select mode needs one.
void SceneManager::tidySelection() {
    if (m_Mode == MODE_POINT || m_Mode == MODE_RANGE) {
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
    // On the desktop the wheel stands in for the pinch: a notch away zooms in by one step.
    if (CameraAngle* cam = GetCameraAngle(); cam && input.WheelThisFrame() != 0)
        cam->SetScale(cam->m_Scale - input.WheelThisFrame());
    if (input.PointerPressedThisFrame()) press(mouse);
    if (input.PointerReleasedThisFrame() && m_EventOn) tap();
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

void SceneManager::press(const Vector2& mouse) {
    m_MousePos = mouse;
    m_MousePosStart = mouse;
    m_SelectRangeOn = false;
    m_EventOn = true;
    m_CameraAngleOn = true;
    m_UiButtonName = rayUiButton(m_UiButtonPoint);
    if (m_UiButtonName) {
        m_CameraAngleOn = false;
        m_UiButtonPoint = m_SelectionMover.grabPoint(*m_UiButtonName, m_UiButtonPoint, mouse) -
                          (m_GroupSelectBlock ? m_GroupSelectBlock->Position() : Vector3(0.0f));
    } else if (m_Mode == MODE_RANGE && m_SelectMode == SELECT_NONE) {
        // A new range replaces the old selection.
        m_CameraAngleOn = false;
        m_SelectRangeOn = true;
        ReleaseSelectBlock(true);
    }
}

// A release that is still a tap does the mode's action.
void SceneManager::tap() {
    switch (m_Mode) {
        case MODE_ADD:
            addBlock();
            break;
        case MODE_DELETE:
            delBlock();
            break;
        case MODE_POINT:
        case MODE_RANGE:
            // A tap steps by the handle under it, or off the handles lets the selection go.
            if (m_SelectMode == SELECT_MOVE || m_SelectMode == SELECT_ROTATE)
                moveBlock();
            else if (m_SelectMode == SELECT_NONE && m_Mode == MODE_POINT)
                pointBlock();
            else if (m_SelectMode == SELECT_NONE)
                rangeBlock();
            break;
        default:
            break;
    }
}

// The held pointer orbits, drags a handle or spans the range rectangle; returns the rectangle's
// size, (0, 0) outside a range drag.
Vector2 SceneManager::followHeldPointer(const Input& input, const Vector2& mouse) {
    if (!input.PointerHeld()) {
        endPress();
        return Vector2(0.0f);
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
        handleDrag(mouse);
    }
    Vector2 area(0.0f);
    if (m_SelectRangeOn && m_SelectArea) {
        m_SelectArea->SetPosition(Vector3(std::min(m_MousePosStart.x, mouse.x), std::max(m_MousePosStart.y, mouse.y), 0));
        const Vector3 s = m_SelectArea->LossyScale();
        area = Vector2(std::fabs(m_MousePosStart.x - mouse.x) / s.x, std::fabs(m_MousePosStart.y - mouse.y) / s.y);
    }
    m_MousePos = mouse;
    return area;
}

void SceneManager::endPress() {
    m_SelectRangeOn = m_EventOn = m_CameraAngleOn = false;
    m_UiButtonName.reset();
}

// The range rectangle spans the drag, or nothing.
void SceneManager::showSelectArea(const Vector2& area) {
    if (m_SelectArea)
        if (auto* rect = m_SelectArea->GetComponent<RectTransform>()) rect->SetSizeDelta(area);
}

// A range is always drawn in the orthographic view; otherwise the setting holds.
void SceneManager::updateProjection() {
    CameraAngle* cam = GetCameraAngle();
    if (!cam) return;
    const bool menuOpen = m_RawImageMenu && m_RawImageMenu->ActiveSelf();
    if (m_Mode == MODE_RANGE && m_SelectMode == SELECT_NONE && !menuOpen)
        cam->SetCameraMode(1);
    else
        cam->SetCameraMode(Preferences::Shared().GetInt("CameraMode", 1));
}

void SceneManager::backKey() {
    if (m_RawImageMenu && m_RawImageMenu->ActiveSelf()) {
        m_RawImageMenu->SetActive(false);
    } else if (m_BlockHistory->m_BlockHistoryIndex >= 1) {
        StartRoutine(buttonHistory(-1));
    } else if (m_ButtonMenu) {
        // Nothing to undo: the back key opens the main menu, as its button does.
        if (auto* menu = m_ButtonMenu->GetComponent<MenuOpener>()) menu->OnClickButtonMenu();
    }
}

// In add mode a resting mouse shows where a click would put the block: the place findPlacement gives,
// which is the add's own. A finger has no hover; a held button orbits or presses, and over a control
// a click reaches the control, so none of them shows one.
void SceneManager::showPreview(const Input& input) {
    std::optional<Placement> at;
    if (m_Mode == MODE_ADD && input.MouseHovers() && input.TouchCount() == 0 && !input.PointerHeld() &&
        GetPrefab(m_AddBlock.id) && !isPointerOverUI())
        at = findPlacement();
    if (at)
        m_BlockPreview.Show(*at->prefab, at->position, EulerToQuaternion({0, at->turn, 0}) * EulerToQuaternion(at->rotation));
    else
        m_BlockPreview.Hide();
}

void SceneManager::handleDrag(const Vector2& mouse) {
    m_SelectionMover.handleDrag(*m_UiButtonName, m_UiButtonPoint, mouse);
}

// ---------------------------------------------------------------------------------------------
// Placing, deleting and picking.

Vector3 SceneManager::roundVector3(const Vector3& src) { return Rounding::roundVector3(src); }

bool SceneManager::enablePosition(const Vector3& disPos, const Vector3& blockSize) {
    const Vector3 p = roundVector3(disPos);
    if (p.y - blockSize.y * 0.5f < 0) return false;
    const SceneObject& frame = GetSceneObject();
    const Vector3 center = frame.TransformPoint(p);
    const Vector3 half = frame.TransformPoint((blockSize - Vector3(0.1f)) / 2.0f);
    return !physics().CheckBox(center, half, frame.Rotation(), Layers::Mask({STR_BLOCK}));
}

bool SceneManager::castPointer(LayerMask mask, PointerHit& out) {
    Camera* camera = m_Camera ? m_Camera->GetComponent<Camera>() : nullptr;
    if (!camera) return false;
    const Input& input = GetScene().GetModule<Input>();
    RaycastHit hit;
    const Ray ray = camera->ScreenPointToRay(input.PointerPosition());
    if (!physics().Raycast(ray.origin, ray.direction, mask, hit)) return false;
    out.object = hit.object;
    out.point = hit.point;
    return true;
}

void SceneManager::addBlock() {
    if (!placeBlock()) return;
    updateDraw();
    AddHistory(false);
}

SceneObject* SceneManager::placeBlock() {
    const std::optional<Placement> at = findPlacement();
    if (!at) return nullptr;
    // The camera keeps its turn in the range that chose the block's.
    if (CameraAngle* cam = GetCameraAngle()) cam->m_Degree = CameraAngle::NormalizeDegree(cam->m_Degree);
    SceneObject* block = createBlock(at->prefab->Name(), at->position, at->rotation);
    // Adding to the Y angle is a turn about the parent's vertical axis after the entry's rotation.
    block->SetLocalRotation(EulerToQuaternion({0, at->turn, 0}) * block->LocalRotation());
    return block;
}

std::optional<SceneManager::Placement> SceneManager::findPlacement() {
    PointerHit hit;
    if (!castPointer(Layers::Mask({STR_TOUCH, STR_PANEL}), hit)) return std::nullopt;
    SceneObject* t = hit.object;
    const Vector3 unrounded = t->InverseTransformPoint(hit.point);
    const Vector3 local = roundVector3(unrounded);
    Vector3 world = hit.point;
    if (SceneObject* parent = t->Parent())
        if (SceneObject* shape = parent->FindChild("Shape"); shape && shape->Parent() == parent)
            world = shape->TransformPoint(local);

    const SceneObject& frame = GetSceneObject();
    const Vector3 p = roundVector3(frame.InverseTransformPoint(world));
    Vector3 base(std::floor(p.x) + 0.5f, std::floor(p.y) + 0.5f, std::floor(p.z) + 0.5f);

    // Face correction: a face whose outward normal points along a negative axis wants the cell on
    // the negative side of the boundary. Whether the hit lies on a face is judged in cells, so a
    // collider scaled over many cells (the ground panel) has the same margin as a unit block's.
    const Vector3 scale = t->LossyScale();
    const Vector3 inCells = roundVector3(unrounded * scale);
    const Vector3 faceInCells = roundVector3(scale * 0.5f);
    const Vector3 axes[3] = {t->Right(), t->Up(), t->Forward()};
    for (int f = 0; f < 3; ++f) {
        const Vector3& dir = axes[f];
        if (inCells[f] == faceInCells[f])
            for (int a = 0; a < 3; ++a)
                if (dir[a] < -0.5f) base[a] -= 1.0f;
        if (inCells[f] == -faceInCells[f])
            for (int a = 0; a < 3; ++a)
                if (dir[a] > 0.5f) base[a] -= 1.0f;
    }

    SceneObject* prefab = GetPrefab(m_AddBlock.id);
    if (!prefab) {
        Log::Error("SceneManager::addBlock(): no template named \"" + m_AddBlock.id + "\"");
        return std::nullopt;
    }
    SceneObject* prefabShape = prefab->FindChild("Shape");
    const Vector3 size = prefabShape ? prefabShape->LocalScale() : Vector3(0.0f);
    if (!(size.x > 0)) return std::nullopt;

    bool found = false;
    Vector3 best(0.0f);
    for (int i = 0; i < size.x; ++i)
        for (int j = 0; j < size.y; ++j)
            for (int k = 0; k < size.z; ++k) {
                const Vector3 off(i + 0.5f - size.x * 0.5f, j + 0.5f - size.y * 0.5f, k + 0.5f - size.z * 0.5f);
                if (!enablePosition(base + off, size)) continue;
                if (!found || glm::length(off) < glm::length(best)) {
                    best = off;
                    found = true;
                }
            }
    if (!found) return std::nullopt;

    // Turn toward the camera's quadrant, so the entry's front faces the viewer.
    float turn = 0;
    if (const CameraAngle* cam = GetCameraAngle()) {
        const float d = CameraAngle::NormalizeDegree(cam->m_Degree);
        if (d > 0 && d <= 90)
            turn = -90;
        else if ((d > 90 && d <= 180) || d == -180)
            turn = 0;
        else if (d > -90 && d <= 0)
            turn = 180;
        else
            turn = 90;
    }
    return Placement{prefab, roundVector3(base + best), m_AddBlock.rotation, turn};
}

void SceneManager::delBlock() {
    PointerHit hit;
    if (!castPointer(Layers::Mask({STR_TOUCH}), hit)) return;
    if (SceneObject* block = hit.object->Parent()) GetScene().Destroy(block);
    updateDraw();
    AddHistory(true);
}

void SceneManager::pointBlock() {
    PointerHit hit;
    if (castPointer(Layers::Mask({STR_TOUCH}), hit))
        setSelectBlock(hit.object->Parent());
    else
        ReleaseSelectBlock(true);
    updateDraw();
}

SceneObject* SceneManager::createBlock(const std::string& id, const Vector3& pos, const Vector3& rot) {
    SceneObject* prefab = GetPrefab(id);
    if (!prefab) return nullptr;
    SceneObject* block = GetScene().Instantiate(*prefab, m_GroupBlock.Get());
    block->SetLocalScale(Vector3(1.0f));
    block->SetLocalPosition(pos);
    block->SetLocalEulerAngles(rot);
    if (Block* b = block->GetComponent<Block>()) b->Create(prefab->Name(), false);
    return block;
}
