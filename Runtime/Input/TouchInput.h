#pragma once
// Touches of the device layer in the engine's touch model: up to 128 tracked touches with a
// stable finger number (the slot index), a position in screen pixels from the bottom-left
// corner, the movement and time since the previous input frame, a tap count and a phase
// (0 began, 1 moved, 2 stationary, 3 ended, 4 cancelled). Touch events arrive between frames
// (ProcessTouches); once per frame UpdateTouchFrame publishes them, drives the emulated
// mouse (buttons, position, GUI pointer events) and polls the game controllers. Main thread.

#include "Core/Math/Vector2.h"
#include "Input/InputEvent.h"

#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

class InputManager;

enum TouchPhase : int32_t {
    kTouchBegan = 0,
    kTouchMoved = 1,
    kTouchStationary = 2,
    kTouchEnded = 3,
    kTouchCancelled = 4,
};

// The script-side touch value (its first seven fields).
struct Touch {
    int32_t fingerId = 0;
    Vector2f position{0.0f, 0.0f};
    Vector2f rawPosition{0.0f, 0.0f};
    Vector2f positionDelta{0.0f, 0.0f};
    float timeDelta = 0.0f;
    int32_t tapCount = 0;
    int32_t phase = kTouchCancelled;
};

struct TouchSlot : Touch {
    const void* handle = nullptr; // the platform touch; null: free
    uint32_t frameStamp = 0;
    float timeStamp = 0.0f;
    int32_t pendingPhase = 0;
};

// One touch as the platform reports it: its identity, view, locations in view points (origin
// top-left) in its own view and in the main view, phase, tap count and time stamp.
struct PlatformTouch {
    const void* handle = nullptr;
    const void* view = nullptr;
    Vector2f location{0.0f, 0.0f};
    Vector2f previousLocation{0.0f, 0.0f};
    Vector2f locationInMainView{0.0f, 0.0f};
    Vector2f previousLocationInMainView{0.0f, 0.0f};
    int32_t phase = kTouchBegan;
    int32_t tapCount = 1;
    double timestamp = 0.0;
};

// Bounds of views (in points) and the screen's size (in pixels), as the view layer knows them.
struct TouchGeometry {
    const void* mainView = nullptr;
    std::function<Vector2f(const void* view)> viewBounds;
    std::function<Vector2f()> screenSize;
};

class TouchInput {
public:
    static constexpr int kMaxTouches = 128;

    void SetGeometry(TouchGeometry geometry) { m_Geometry = std::move(geometry); }
    // Called once per frame after the touches are published (the game controllers' poll).
    void SetFrameEndHook(std::function<void()> hook) { m_FrameEndHook = std::move(hook); }

    void ProcessTouches(const std::vector<PlatformTouch>& changed,
                        const std::vector<PlatformTouch>& all);
    // Publishes the frame, runs the mouse emulation into the input manager (when given) and
    // the frame-end hook.
    void UpdateTouchFrame(InputManager* input);

    int GetTouchCount() const;
    bool GetTouch(int index, Touch& out) const;
    int GetActiveTouchCount() const;

    // Kind 0: touches ignored; kind 1: taken in the main view's coordinates; other kinds only
    // remove the view.
    void SetTouchViewKind(const void* view, int kind);
    void ClearTouchViewKind(const void* view);

    // The main view's multiple-touch switch (on at start). Off, the view follows one touch at
    // a time: the first that begins while no other is down, until it ends; the others are not
    // seen at all.
    void SetMultiTouchEnabled(bool enabled) { m_MultiTouchEnabled = enabled; }
    bool IsMultiTouchEnabled() const { return m_MultiTouchEnabled; }

    void InitInputState();
    void CleanupInputState();
    void ResetTouchSlots();
    uint32_t InputFrameNumber() const { return m_FrameNumber; }

    // Pointer events the mouse emulation queued for the GUI, taken by the GUI's event queue.
    std::vector<InputEvent> TakeQueuedEvents();

private:
    bool ViewPointToScreenPoint(const Vector2f& point, const void* view, Vector2f& out) const;
    void EmulateMouseFromTouches(InputManager& input);
    void FillEmulatedMouseEvent(InputEvent& event, const InputManager& input, int active) const;

    TouchSlot m_Live[kMaxTouches] = {};
    int m_LiveCount = 0;
    TouchSlot m_Frame[kMaxTouches] = {};
    int m_FrameCount = 0;
    uint32_t m_FrameNumber = 0;
    std::set<const void*> m_IgnoredViews;
    std::set<const void*> m_MainViewViews;
    int m_PreviousActive = 0;
    bool m_PreviousButton[2] = {false, false};
    Vector2f m_PreviousAverage{0.0f, 0.0f};
    TouchGeometry m_Geometry;
    std::function<void()> m_FrameEndHook;
    std::vector<InputEvent> m_Queue;
    bool m_MultiTouchEnabled = true;
};

// The process's touches.
TouchInput& GetTouchInput();
