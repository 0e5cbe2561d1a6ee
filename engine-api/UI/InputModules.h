// OndraEngine.EventSystems.PointerInputModule and TouchInputModule: the per-pointer records
// kept across frames and the press, click, drag, enter and exit sequence that turns a pointer's
// raycast into UI events.
#pragma once

#include "engine-api/Input/Input.h"
#include "engine-api/UI/EventSystem.h"

#include <cstdint>
#include <map>

namespace OndraEngine {
class GameObject;
}

namespace OndraEngine::EventSystems {

class PointerInputModule : public BaseInputModule {
    FERROX_CLASS(PointerInputModule, BaseInputModule)
public:
    static constexpr std::int32_t kMouseLeftId = -1;
    static constexpr std::int32_t kMouseRightId = -2;
    static constexpr std::int32_t kMouseMiddleId = -3;

    PointerInputModule() = default;

    // Looks the id up; with create, makes and stores a fresh record and returns true.
    bool GetPointerData(std::int32_t id, ferrox::Ref<PointerEventData>& data, bool create);
    ferrox::Ref<PointerEventData> GetLastPointerEventData(std::int32_t id);
    void RemovePointerData(PointerEventData* data);
    std::int32_t PointerCount() const { return static_cast<std::int32_t>(m_PointerData.size()); }
    bool IsPointerOverGameObject(std::int32_t pointerId) override;
    static void CopyFromTo(PointerEventData* from, PointerEventData* to);
    static bool ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold,
                                bool useDragThreshold);
    // The nearest object both transforms share (null when either is null or none).
    static ferrox::Ref<GameObject> FindCommonRoot(GameObject* a, GameObject* b);
    // Exits from the old target up to the common root, then enters down from the new one.
    static void HandlePointerExitAndEnter(PointerEventData* pointerData,
                                          GameObject* newEnterTarget);
    void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData* pointerEvent);
    // Exits every stored pointer, forgets them all and clears the selection.
    void ClearSelection();
    virtual void ProcessMove(PointerEventData* pointerEvent);
    virtual void ProcessDrag(PointerEventData* pointerEvent);

protected:
    // The press and release of one pointer; touch records also enter on press and exit on
    // release.
    void ProcessPress(PointerEventData* pointerEvent, bool pressed, bool released, bool touch);

private:
    std::map<std::int32_t, ferrox::Ref<PointerEventData>> m_PointerData;
};

class TouchInputModule : public PointerInputModule {
    FERROX_CLASS(TouchInputModule, PointerInputModule)
public:
#define ONDRA_TOUCH_INPUT_MODULE_FIELDS(F)                                                         \
    F(::OndraEngine::Vector2, m_LastMousePosition, ::ferrox::kFieldPrivate)                        \
    F(::OndraEngine::Vector2, m_MousePosition, ::ferrox::kFieldPrivate)                            \
    F(bool, m_AllowActivationOnStandalone, ::ferrox::kFieldPrivate)
    ONDRA_TOUCH_INPUT_MODULE_FIELDS(FERROX_DECLARE_FIELD)

    TouchInputModule() = default;

    bool get_allowActivationOnStandalone() {
        return m_AllowActivationOnStandalone;
    }
    void set_allowActivationOnStandalone(bool value) {
        m_AllowActivationOnStandalone = value;
    }
    void ProcessTouchPress(PointerEventData* pointerEvent, bool pressed, bool released) {
        ProcessPress(pointerEvent, pressed, released, true);
    }
    // A record per finger id: pressed when new or begun, released when ended or cancelled.
    ferrox::Ref<PointerEventData> GetTouchPointerEventData(const Touch& input, bool& pressed,
                                                           bool& released);
    void UpdateModule() override;
    bool IsModuleSupported() override;
    bool ShouldActivateModule() override;
    void DeactivateModule() override {
        ClearSelection();
    }
    // Every touch of the frame: press and release, move and drag while held; a released
    // finger's record is dropped.
    void Process() override;
};

} // namespace OndraEngine::EventSystems
