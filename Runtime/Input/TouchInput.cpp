/*
 * Turns platform touch reports into a per-frame touch list and mouse input derived from it.
 * ProcessTouches merges reports into the live slots during a frame; UpdateTouchFrame then closes
 * the frame, copies the live slots to a snapshot, advances the frame number and drives the mouse
 * emulation. The touch getters read that snapshot, so reports arriving later don't change what
 * they return. A slot's frame stamp tells whether its touch was dealt with in the current frame,
 * and a pending phase holds back an end that came in the same frame as the beginning.
 */
#include "Input/TouchInput.h"

#include "Core/Log/LogMessage.h"
#include "Input/InputManager.h"

#include <algorithm>
#include <cfloat>

namespace {

bool IsFinished(int32_t phase) {
    return phase == kTouchEnded || phase == kTouchCancelled;
}

bool Contains(const std::vector<PlatformTouch>& touches, const void* handle) {
    for (const PlatformTouch& touch : touches)
        if (touch.handle == handle)
            return true;
    return false;
}

} // namespace

bool TouchInput::ViewPointToScreenPoint(const Vector2f& point, const void* view,
                                        Vector2f& out) const {
    // Both geometry callbacks must be set, or no point can be mapped and the touch is dropped.
    if (!m_Geometry.viewBounds || !m_Geometry.screenSize)
        return false;
    const Vector2f bounds = m_Geometry.viewBounds(view);
    // A view without an extent has no points to map: its touches are dropped.
    if (!(bounds.x > 0.0f) || !(bounds.y > 0.0f))
        return false;
    const Vector2f screen = m_Geometry.screenSize();
    // Scales from view to screen size and flips y. In a 100 x 200 view on a 200 x 400 screen, (25,
    // 50) becomes (50, 300).
    out = Vector2f(point.x / bounds.x * screen.x, (1.0f - point.y / bounds.y) * screen.y);
    return true;
}

void TouchInput::ProcessTouches(const std::vector<PlatformTouch>& changed,
                                const std::vector<PlatformTouch>& all) {
    const uint32_t f = m_FrameNumber;
    // A finished touch keeps its slot until a later frame, so its end reaches the snapshot first.
    for (int i = 0; i < m_LiveCount; ++i)
        if (m_Live[i].frameStamp < f && IsFinished(m_Live[i].phase))
            m_Live[i].handle = nullptr;
    // Trims free slots from the end alone. Gaps in the middle stay, because moving a slot would
    // change the finger id tied to its index.
    while (m_LiveCount > 0 && m_Live[m_LiveCount - 1].handle == nullptr)
        --m_LiveCount;

    // With the multiple-touch switch off only the one followed touch gets through.
    const void* followed = nullptr;
    if (!m_MultiTouchEnabled)
        for (int i = 0; i < m_LiveCount && followed == nullptr; ++i)
            if (m_Live[i].handle != nullptr && !IsFinished(m_Live[i].phase) &&
                !IsFinished(m_Live[i].pendingPhase))
                followed = m_Live[i].handle;

    for (const PlatformTouch& touch : changed) {
        if (m_IgnoredViews.count(touch.view) != 0)
            continue;
        if (!m_MultiTouchEnabled) {
            if (followed == nullptr && touch.phase == kTouchBegan)
                followed = touch.handle;
            if (touch.handle != followed)
                continue;
            // Cleared inside the loop, so a touch that begins later in the same list can already
            // be followed.
            if (IsFinished(touch.phase))
                followed = nullptr; // the next touch to begin is followed
        }
        const bool inMainView = m_MainViewViews.count(touch.view) != 0;
        // Views registered with the main view use its coordinates and its bounds together; mixing
        // the two would scale the point wrongly.
        const void* coordinateView = inMainView ? m_Geometry.mainView : touch.view;
        const Vector2f location = inMainView ? touch.locationInMainView : touch.location;
        const Vector2f previous =
            inMainView ? touch.previousLocationInMainView : touch.previousLocation;
        Vector2f position, previousPosition;
        if (!ViewPointToScreenPoint(location, coordinateView, position) ||
            !ViewPointToScreenPoint(previous, coordinateView, previousPosition))
            continue;

        TouchSlot* slot = nullptr;
        for (int i = 0; i < m_LiveCount && slot == nullptr; ++i) {
            TouchSlot& candidate = m_Live[i];
            // A slot whose touch ended in this frame, or whose end is pending, does not match. A
            // handle that appears again after its end therefore gets a slot of its own.
            if (candidate.handle == touch.handle && !IsFinished(candidate.pendingPhase) &&
                (candidate.frameStamp < f || !IsFinished(candidate.phase)))
                slot = &candidate;
        }
        if (slot == nullptr) {
            // Takes the lowest free slot, which may be a gap below m_LiveCount; the count grows
            // when the slot lies beyond it.
            for (int i = 0; i < kMaxTouches && slot == nullptr; ++i)
                if (m_Live[i].handle == nullptr) {
                    slot = &m_Live[i];
                    slot->handle = touch.handle;
                    m_LiveCount = std::max(m_LiveCount, i + 1);
                }
            if (slot == nullptr)
                continue; // all 128 taken: dropped
        }

        const int32_t p = touch.phase;
        if (p == kTouchBegan) {
            slot->timeStamp = static_cast<float>(touch.timestamp);
            slot->positionDelta = Vector2f(0.0f, 0.0f);
            slot->timeDelta = 0.0f;
            slot->tapCount = 0;
            slot->phase = kTouchBegan;
            slot->pendingPhase = 0;
        } else if (slot->frameStamp < f) {
            // First report for this touch in the frame: the sums restart so that they cover this
            // frame alone.
            slot->positionDelta = Vector2f(0.0f, 0.0f);
            slot->timeDelta = 0.0f;
            slot->tapCount = 0;
            slot->phase = p;
            slot->pendingPhase = 0;
        } else if (IsFinished(p)) {
            // A touch that begins and ends within one frame keeps the phase "began" for this
            // snapshot; the end waits in pendingPhase for the next frame. Otherwise a quick tap
            // would show no beginning.
            if (slot->phase == kTouchBegan)
                slot->pendingPhase = p;
            else
                slot->phase = p;
        } else if (p == kTouchMoved && slot->phase == kTouchStationary) {
            slot->phase = kTouchMoved;
        }

        slot->position = position;
        slot->rawPosition = location;
        // Adds up over several reports in one frame: moves of 3 and 4 pixels give 7.
        slot->positionDelta = Vector2f(slot->positionDelta.x + position.x - previousPosition.x,
                                       slot->positionDelta.y + position.y - previousPosition.y);
        slot->tapCount = touch.tapCount;
        const double t = touch.timestamp;
        // Adds the time since the last report, with a step backwards counting as 0: a stamp of 2.0
        // followed by 2.5 adds 0.5, followed by 1.9 adds nothing.
        slot->timeDelta =
            static_cast<float>(slot->timeDelta + std::max(0.0, t - double(slot->timeStamp)));
        // Marks the slot as handled, which keeps UpdateTouchFrame from turning it stationary.
        slot->frameStamp = f;
        slot->timeStamp = static_cast<float>(std::max(0.0, t));
        slot->timeDelta = std::max(0.0f, slot->timeDelta);
    }

    // The second list must hold the unchanged touches as well, since a live touch absent from it
    // is cancelled here. Touches with a pending end are exempt, as their end is already known.
    for (int i = 0; i < m_LiveCount; ++i) {
        TouchSlot& slot = m_Live[i];
        if (slot.handle == nullptr || IsFinished(slot.phase) || IsFinished(slot.pendingPhase))
            continue;
        if (!Contains(all, slot.handle)) {
            slot.phase = kTouchCancelled;
            ONDRA_ERROR("Stale touch detected!");
        }
    }
}

// Closes the frame; the order of the steps matters. Held-back ends are applied first, or the
// stationary pass would stamp those slots and delay the end again. A tap within frame 5 shows as
// began in that snapshot and as finished in the snapshot of frame 6.
void TouchInput::UpdateTouchFrame(InputManager* input) {
    const uint32_t f = m_FrameNumber;
    for (int i = 0; i < m_LiveCount; ++i) {
        TouchSlot& slot = m_Live[i];
        if (slot.frameStamp < f && slot.handle != nullptr && !IsFinished(slot.phase) &&
            IsFinished(slot.pendingPhase)) {
            slot.phase = slot.pendingPhase;
            slot.pendingPhase = 0;
            slot.positionDelta = Vector2f(0.0f, 0.0f);
            slot.frameStamp = f;
        }
    }
    for (int i = 0; i < m_LiveCount; ++i) {
        TouchSlot& slot = m_Live[i];
        // No report came for this touch, so it is resting. The new stamp keeps it in the
        // snapshot's touch count.
        if (slot.frameStamp < f && slot.handle != nullptr && !IsFinished(slot.phase)) {
            slot.phase = kTouchStationary;
            slot.positionDelta = Vector2f(0.0f, 0.0f);
            slot.frameStamp = f;
        }
    }
    std::copy(m_Live, m_Live + m_LiveCount, m_Frame);
    m_FrameCount = m_LiveCount;
    // Must precede the emulation: the getters look for slots stamped m_FrameNumber - 1, which is
    // the frame just copied.
    ++m_FrameNumber;
    if (input != nullptr)
        EmulateMouseFromTouches(*input);
    if (m_FrameEndHook)
        m_FrameEndHook();
}

// Counts the touches stamped in the snapshot's frame, including those that ended in it;
// GetActiveTouchCount leaves the ended ones out.
int TouchInput::GetTouchCount() const {
    int count = 0;
    for (int i = 0; i < m_FrameCount; ++i)
        if (m_Frame[i].handle != nullptr && m_Frame[i].frameStamp == m_FrameNumber - 1)
            ++count;
    return count;
}

// The index runs over the same slots GetTouchCount counts, skipping gaps, so it is not a slot
// number or finger id. When it is out of range, the output stays unchanged.
bool TouchInput::GetTouch(int index, Touch& out) const {
    int seen = 0;
    for (int i = 0; i < m_FrameCount; ++i) {
        const TouchSlot& slot = m_Frame[i];
        if (slot.handle == nullptr || slot.frameStamp != m_FrameNumber - 1)
            continue;
        if (seen++ == index) {
            out = static_cast<const Touch&>(slot);
            return true;
        }
    }
    return false;
}

int TouchInput::GetActiveTouchCount() const {
    int count = 0;
    for (int i = 0; i < m_FrameCount; ++i)
        if (m_Frame[i].handle != nullptr && !IsFinished(m_Frame[i].phase))
            ++count;
    return count;
}

void TouchInput::FillEmulatedMouseEvent(InputEvent& event, const InputManager& input,
                                        int active) const {
    // Height used to flip the pointer's y for the event; 0 when no screen size callback is set.
    const float height = m_Geometry.screenSize ? m_Geometry.screenSize().y : 0.0f;
    const Vector2f mouse = input.GetMousePosition();
    event.mousePosition = Vector2f(mouse.x, height - mouse.y);
    event.delta = input.GetMouseDelta();
    event.pressure = 1.0f;
    event.clickCount = 1;
    for (int i = 0; i < active; ++i) {
        Touch touch;
        if (GetTouch(i, touch))
            event.clickCount = std::max(event.clickCount, touch.tapCount);
    }
}

void TouchInput::EmulateMouseFromTouches(InputManager& input) {
    const int active = GetActiveTouchCount();
    bool down[3];
    for (int b = 0; b < 3; ++b) {
        // Button b is down while more than b touches are active: two touches hold buttons 0 and 1.
        down[b] = b < active;
        if (!input.m_SimulateMouseWithTouches)
            continue;
        // A release is sent just for buttons that touches held in the frame before, so without
        // touches the key states are left to other sources.
        if (down[b])
            input.SetKeyState(kFirstMouseButtonKeyCode + b, true);
        else if (b < m_PreviousActive)
            input.SetKeyState(kFirstMouseButtonKeyCode + b, false);
    }
    m_PreviousActive = active;

    // Touches that ended in this frame still count towards the average, so the pointer reaches the
    // place where they lifted.
    const int n = GetTouchCount();
    if (n > 0) {
        float x = 0.0f, y = 0.0f;
        for (int i = 0; i < n; ++i) {
            Touch touch;
            GetTouch(i, touch);
            x += touch.position.x;
            y += touch.position.y;
        }
        const Vector2f average(x / float(n), y / float(n));
        input.SetMousePosition(average);
        input.SetMouseDelta(
            Vector2f(average.x - m_PreviousAverage.x, average.y - m_PreviousAverage.y));
        input.SetMouseScrollDelta(Vector2f(0.0f, 0.0f));
        m_PreviousAverage = average;
    }

    const Vector2f delta = input.GetMouseDelta();
    const Vector2f scroll = input.GetMouseScrollDelta();
    // Compares squared lengths, so the threshold of 1e-6 means a movement of about 0.001. The move
    // is queued before the button events below.
    if (delta.x * delta.x + delta.y * delta.y + scroll.x * scroll.x + scroll.y * scroll.y > 1e-6f) {
        InputEvent event;
        FillEmulatedMouseEvent(event, input, active);
        event.type = InputEvent::kMouseMove;
        event.button = 0;
        // A drag needs the button down in both this frame and the last; the frame of the press
        // itself yields a move. Button 1 takes precedence when both are held.
        if (down[0] && m_PreviousButton[0])
            event.type = InputEvent::kMouseDrag;
        if (down[1] && m_PreviousButton[1]) {
            event.type = InputEvent::kMouseDrag;
            event.button = 1;
        }
        m_Queue.push_back(event);
    }
    // Just buttons 0 and 1 make events, on a change of state; the third touch sets a key state
    // alone.
    for (int b = 0; b < 2; ++b) {
        if (down[b] == m_PreviousButton[b])
            continue;
        InputEvent event;
        FillEmulatedMouseEvent(event, input, active);
        event.button = b;
        event.type = down[b] ? InputEvent::kMouseDown : InputEvent::kMouseUp;
        m_Queue.push_back(event);
        if (!down[b]) {
            // A second release at a far-off position follows the real one.
            InputEvent far;
            far.type = InputEvent::kMouseUp;
            far.mousePosition = Vector2f(FLT_MAX, FLT_MAX);
            m_Queue.push_back(far);
        }
        m_PreviousButton[b] = down[b];
    }
}

void TouchInput::SetTouchViewKind(const void* view, int kind) {
    // Clearing first keeps a view in at most one of the two sets. A kind other than 0 or 1 leaves
    // it in neither, so its touches use the view's own coordinates.
    ClearTouchViewKind(view);
    if (kind == 1)
        m_MainViewViews.insert(view);
    else if (kind == 0)
        m_IgnoredViews.insert(view);
}

void TouchInput::ClearTouchViewKind(const void* view) {
    m_IgnoredViews.erase(view);
    m_MainViewViews.erase(view);
}

void TouchInput::ResetTouchSlots() {
    m_LiveCount = 0;
    m_FrameCount = 0;
    for (int i = 0; i < kMaxTouches; ++i) {
        TouchSlot& slot = m_Live[i];
        // The finger id equals the slot index and stays so while touches come and go.
        slot.fingerId = i;
        slot.handle = nullptr;
        slot.frameStamp = 0;
        slot.phase = kTouchCancelled;
        slot.pendingPhase = 0;
    }
}

void TouchInput::InitInputState() {
    // Starts at 1 so that the stamp 0 of a reset slot counts as older than the current frame.
    m_FrameNumber = 1;
    ResetTouchSlots();
}

void TouchInput::CleanupInputState() {
    ResetTouchSlots();
}

std::vector<InputEvent> TouchInput::TakeQueuedEvents() {
    std::vector<InputEvent> events;
    // The swap leaves the member queue empty, so an event is handed out once.
    events.swap(m_Queue);
    return events;
}

TouchInput& GetTouchInput() {
    static TouchInput touches;
    return touches;
}
