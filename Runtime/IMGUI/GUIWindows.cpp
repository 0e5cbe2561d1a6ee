/*
 * Keeps the list of windows that hangs off GUIState and decides which of them sees each event.
 * DoWindow records a window's rectangle, look and script handles; nothing runs at that point.
 * BeginWindows then routes an input event to at most one window, while EndWindows runs the listed
 * windows for Layout and Repaint and drops those that were not declared again. RepaintModalWindow
 * draws the modal one separately. Both passes lead to GUIWindow::OnGUI, which calls the script
 * through the replaceable GUIWindowCalls object. The handles taken in DoWindow must last until
 * that call and are released afterwards.
 */
#include "IMGUI/GUIWindows.h"

#include "Core/Log/LogMessage.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/ScriptingInvocation.h"
#include "IMGUI/GUIContent.h"
#include "IMGUI/GUIStyle.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/GCHandles.h"

#include <algorithm>

namespace {

GUIWindowCalls* g_Calls = nullptr;

void Error(const char* message, int line) {
    LogMessage(message, 0, "Runtime/IMGUI/GUIWindows", line, kLogModeError);
}

GUIWindowCalls& Calls();

uint32_t Hold(ScriptingObjectPtr object) {
    return object != nullptr ? Calls().HoldScriptObject(object) : 0;
}
// Zeroing the handle makes a repeated release harmless, which matters because windows are released
// after events, on redeclaration and again in the destructor.
void Free(uint32_t& handle) {
    if (handle != 0)
        Calls().ReleaseScriptObject(handle);
    handle = 0;
}

class FerroxGUIWindowCalls final : public GUIWindowCalls {
public:
    void CallWindowFunction(GUIWindow& w) override {
        FerroxManager* manager = GetFerroxManagerOrNull();
        if (manager == nullptr)
            return;
        ScriptingMethodPtr method =
            manager->GetCommonMethod("OndraEngine", "GUI", "CallWindowDelegate");
        if (method == nullptr)
            return;
        ScriptingInvocation invocation(method);
        // Logging is held back because an exception may be consumed by EndGUIFromException below;
        // only one it does not report as handled reaches the log.
        invocation.logException = false;
        // The arguments are positional, so their order has to match the parameters of
        // CallWindowDelegate. The handles are resolved to objects here and must still be held.
        invocation.arguments.AddObject(ferrox::GCHandleTarget(w.function));
        invocation.arguments.AddInt(w.id);
        invocation.arguments.AddObject(ferrox::GCHandleTarget(w.skin));
        invocation.arguments.AddInt(w.forceRect ? 1 : 0);
        invocation.arguments.AddFloat(w.rect.width);
        invocation.arguments.AddFloat(w.rect.height);
        invocation.arguments.AddObject(ferrox::GCHandleTarget(w.styleObject));
        ferrox::ExceptionRef exception;
        invocation.Invoke(&exception);
        if (!exception)
            return;
        ScriptingInvocation fromException;
        fromException.InitByFullName("OndraEngine.dll", "OndraEngine", "GUIUtility",
                                     "EndGUIFromException");
        bool handled = false;
        if (fromException.method != nullptr) {
            fromException.arguments.AddObject(exception.Get());
            handled = fromException.InvokeReturnsTrue();
        }
        if (!handled)
            LogScriptingException(exception.Get(), 0);
    }
    uint32_t HoldScriptObject(ScriptingObjectPtr object) override {
        return ferrox::NewGCHandle(object, true);
    }
    void ReleaseScriptObject(uint32_t handle) override { ferrox::FreeGCHandle(handle); }
};

GUIWindowCalls& Calls() {
    return g_Calls != nullptr ? *g_Calls : GetFerroxGUIWindowCalls();
}

bool Contains(const Rectf& r, Vector2f p) {
    return RectContainsPoint(r, p);
}

// Snapshot of the GUI state that OnGUI overwrites for each window. Restore goes through SetMatrix
// with the current event rather than assigning the matrix, since the event's mouse position
// depends on it.
struct SavedGUI {
    Matrix4x4f matrix;
    ColorRGBAf tint, background, content;
    bool enabled;
    explicit SavedGUI(const GUIState& s)
        : matrix(s.clip.matrix), tint(s.tintColor), background(s.backgroundColor),
          content(s.contentTintColor), enabled(s.enabled) {}
    void Restore(GUIState& s) const {
        GUIClip::SetMatrix(s.clip, *s.currentEvent, matrix);
        s.tintColor = tint;
        s.backgroundColor = background;
        s.contentTintColor = content;
        s.enabled = enabled;
    }
};

} // namespace

GUIWindowCalls& GetFerroxGUIWindowCalls() {
    static FerroxGUIWindowCalls calls;
    return calls;
}
// The pointer is stored without taking ownership, so the object must outlive its use. Handles are
// released through whichever implementation is current, so switch only while no window holds any.
void SetGUIWindowCalls(GUIWindowCalls* calls) {
    g_Calls = calls;
}

GUIWindow::GUIWindow() {
    matrix.SetZero();
}
GUIWindow::~GUIWindow() {
    ReleaseScriptObjects();
}

void GUIWindow::ReleaseScriptObjects() {
    Free(function);
    Free(skin);
    Free(styleObject);
    style = nullptr;
}

GUIWindows::~GUIWindows() = default;

// Searches the ordinary windows first, then the modal one, which lives outside the list. The
// pointer stays valid across a sort, because sorting moves the owning pointers and not the
// windows.
GUIWindow* GUIWindows::FindWindow(int32_t id) {
    for (auto& w : windows)
        if (w->id == id)
            return w.get();
    if (modalWindow != nullptr && modalWindow->id == id)
        return modalWindow.get();
    return nullptr;
}

// Sorts front to back and renumbers from 0. New and clicked windows carry depth -1 and so come
// first: with A=0, B=1, C=2, a click on C makes it -1, and the result is C=0, A=1, B=2.
void GUIWindows::SortWindowsByDepth() {
    std::sort(windows.begin(), windows.end(),
              [](const auto& a, const auto& b) { return a->depth < b->depth; });
    for (std::size_t k = 0; k < windows.size(); ++k)
        windows[k]->depth = int32_t(k);
    dirty = false;
}

void GUIWindows::ReleaseScriptObjects() {
    for (auto& w : windows)
        w->ReleaseScriptObjects();
    if (modalWindow != nullptr)
        modalWindow->ReleaseScriptObjects();
}

Rectf GUIWindows::DoWindow(GUIState& S, int32_t id, const Rectf& rect, ScriptingObjectPtr function,
                           const GUIContent& content, GUIStyle* style,
                           ScriptingObjectPtr styleObject, ScriptingObjectPtr skin, bool forceRect,
                           bool modal) {
    // The list is created by the first declaration; the other static entry points treat a null
    // list as having no windows.
    if (S.windows == nullptr)
        S.windows = new GUIWindows();
    GUIWindows& L = *S.windows;
    GUIWindow* w = L.FindWindow(id);
    // An existing window that is now declared modal moves out of the list into modalWindow,
    // keeping its keyboard state. The loop must stop after the erase, which invalidates its
    // iterator. If another modal window exists, this one stays an ordinary window.
    if (w != nullptr && modal) {
        if (L.modalWindow == nullptr) {
            for (auto it = L.windows.begin(); it != L.windows.end(); ++it) {
                if (it->get() == w) {
                    L.modalWindow = std::move(*it);
                    L.windows.erase(it);
                    break;
                }
            }
            L.dirty = true;
        } else if (L.modalWindow.get() != w) {
            Error("Attempting to show modal windows at once; the newer windows will not be modal",
                  __LINE__);
        }
    } else if (w == nullptr) {
        if (modal && L.modalWindow != nullptr) {
            Error("You cannot show two modal windows at once", __LINE__);
            return rect;
        }
        auto created = std::make_unique<GUIWindow>();
        created->id = id;
        w = created.get();
        if (modal) {
            L.modalWindow = std::move(created);
        } else {
            L.windows.push_back(std::move(created));
            L.dirty = true;
        }
    }
    // A rectangle set by MoveWindow wins over the caller's once. If the script passes x=10 after a
    // move to x=50, this call returns 50 and the next one accepts the caller's value again.
    if (w->moved)
        w->moved = false;
    else
        w->rect = rect;
    w->title = content.text;
    w->tooltip = content.tooltip;
    w->image = content.image;
    // Must come before the new handles are stored, or the old ones would be overwritten without
    // being released. It also clears style, so style is assigned after it.
    w->ReleaseScriptObjects();
    w->styleObject = Hold(styleObject);
    w->style = style;
    w->function = Hold(function);
    w->skin = Hold(skin);
    w->used = true;
    // The window function runs later, when the caller's colours, enabled flag and matrix may have
    // changed, so they are captured now and reapplied in OnGUI.
    w->enabled = S.enabled;
    w->tintColor = S.tintColor;
    w->backgroundColor = S.backgroundColor;
    w->contentTintColor = S.contentTintColor;
    w->matrix = S.clip.matrix;
    w->forceRect = forceRect;
    return w->rect;
}

void GUIWindows::MoveWindow(GUIState& S, int32_t id, const Rectf& r) {
    if (S.windows == nullptr)
        return;
    GUIWindow* w = S.windows->FindWindow(id);
    if (w == nullptr)
        return;
    // An unchanged rectangle does not set the moved flag, so the next declaration can still supply
    // its own.
    if (w->rect.x != r.x || w->rect.y != r.y || w->rect.width != r.width ||
        w->rect.height != r.height) {
        w->rect = r;
        w->moved = true;
    }
}

Rectf GUIWindows::GetWindowRect(GUIState& S, int32_t id) {
    GUIWindow* w = S.windows != nullptr ? S.windows->FindWindow(id) : nullptr;
    return w != nullptr ? w->rect : Rectf(0, 0, 0, 0);
}

GUIWindow* GUIWindows::FindFocusedWindow(GUIState& S) {
    return S.windows != nullptr ? S.windows->FindWindow(S.windows->focusedWindowID) : nullptr;
}

// Tests the modal window first, against the event's position as it stands, then the others from
// front to back, so the first hit is the topmost window. Relies on the list being sorted.
GUIWindow* GUIWindows::FindWindowUnderMouse(GUIState& S) {
    InputEvent copy = *S.currentEvent;
    if (modalWindow != nullptr && Contains(modalWindow->rect, copy.mousePosition))
        return modalWindow.get();
    for (auto& w : windows) {
        // The pointer in the window's GUI matrix space.
        GUIClipState clip = S.clip;
        // SetMatrix changes both the clip state and the event, so each window is probed with fresh
        // copies and the real ones stay untouched.
        InputEvent probe = copy;
        if (clip.entries.empty()) {
            GUIClipEntry root;
            root.physicalRect = Rectf(-10000, -10000, 40000, 40000);
            root.scrollOffset = Vector2f(10000, 10000);
            clip.entries.push_back(root);
        }
        GUIClip::SetMatrix(clip, probe, w->matrix);
        if (Contains(w->rect, probe.mousePosition))
            return w.get();
    }
    return nullptr;
}

void GUIWindow::OnGUI(GUIState& S, GUIWindows& L) {
    InputEvent& e = *S.currentEvent;
    S.tintColor = tintColor;
    S.backgroundColor = backgroundColor;
    S.contentTintColor = contentTintColor;
    S.enabled = enabled;
    // Has to precede the hit test below, because it converts the mouse position into the space in
    // which rect is given.
    GUIClip::SetMatrix(S.clip, e, matrix);
    L.currentWindow = this;
    const bool inside = Contains(rect, e.mousePosition);
    if (e.type == InputEvent::kRepaint && inside)
        S.guiOwnsMouse = true;
    const bool savedFocusShown = S.focusShown;
    const bool focused = L.focusedWindowID == id;
    // The frame shows focus only if the window is focused and focus was already being shown; the
    // contents, set further down, depend on the window's focus alone.
    S.focusShown = focused && savedFocusShown;
    if (style != nullptr && styleObject != 0 && e.type == InputEvent::kRepaint) {
        GUIContent content;
        content.text = title;
        content.tooltip = tooltip;
        content.image = image;
        style->Draw(S, rect, content, inside, false, focused, false);
    }
    // Pushed after the background is drawn, since the background uses rect in the outer
    // coordinates while the window function works inside the clip.
    GUIClip::Push(S.clip, e, rect, Vector2f(0, 0), Vector2f(0, 0), false);
    // Controls inside the window keep their keyboard state in the window itself, so the caller's
    // state pointer is swapped out and put back after EndOnGUI.
    GUIKeyboardState* savedObject = S.objectState;
    S.SetObjectGUIState(&keyboard);
    S.focusShown = focused;
    Calls().CallWindowFunction(*this);
    S.EndOnGUI();
    S.objectState = savedObject;
    GUIClip::Pop(S.clip, *S.currentEvent);
    L.currentWindow = nullptr;
    S.focusShown = savedFocusShown;
}

// Gives an input event to its target window. Layout only clears the used flags here, and Repaint
// only settles whether controls outside the windows may hover.
void GUIWindows::BeginWindows(GUIState& S, bool resetClip, bool noModal) {
    if (S.windows == nullptr)
        return;
    GUIWindows& L = *S.windows;
    InputEvent& E = *S.currentEvent;
    const SavedGUI saved(S);
    if (resetClip)
        GUIClip::Reset(S.clip, E);
    if (L.dirty)
        L.SortWindowsByDepth();
    const bool modal = !noModal && L.HasModal();
    const int32_t hot = S.shared->hotControl;
    GUIWindow* T = nullptr;
    switch (E.type) {
    case InputEvent::kMouseDown:
        // Focus is dropped first, so a click that hits no window leaves none focused.
        L.focusedWindowID = -1;
        T = modal ? L.modalWindow.get() : L.FindWindowUnderMouse(S);
        if (T != nullptr) {
            T->depth = -1;
            L.focusedWindowID = T->id;
            L.SortWindowsByDepth();
        }
        break;
    case InputEvent::kMouseUp:
    case InputEvent::kMouseMove:
    case InputEvent::kMouseDrag:
        T = modal ? L.modalWindow.get()
                  : (hot == 0 ? L.FindWindowUnderMouse(S) : L.FindWindow(L.focusedWindowID));
        break;
    case InputEvent::kScrollWheel:
    case InputEvent::kDragUpdated:
    case InputEvent::kDragPerform:
    case InputEvent::kDragExited:
        T = modal ? L.modalWindow.get() : L.FindWindowUnderMouse(S);
        break;
    case InputEvent::kRepaint:
        S.shared->hoverAllowed = modal ? false : L.FindWindowUnderMouse(S) == nullptr;
        return;
    case InputEvent::kLayout:
        // First half of a mark and sweep: DoWindow sets the flag again for each window still
        // declared, and EndWindows removes the rest.
        for (auto& w : L.windows)
            w->used = false;
        if (modal)
            L.modalWindow->used = false;
        break;
    default:
        T = modal ? L.modalWindow.get() : L.FindWindow(L.focusedWindowID);
        break;
    }
    // A zero handle means the window has no function held for this event, so there is nothing to
    // call.
    if (T != nullptr && T->function != 0) {
        T->OnGUI(S, L);
        // A modal window keeps pointer events from the code that runs after it by turning them
        // into kIgnore. The hot control is read afresh, as the window function may have changed
        // it; releases, moves and drags pass on while a control is hot.
        if (modal) {
            const int t = E.type;
            if (t == InputEvent::kMouseDown || t == InputEvent::kScrollWheel ||
                ((t == InputEvent::kMouseUp || t == InputEvent::kMouseMove ||
                  t == InputEvent::kMouseDrag) &&
                 S.shared->hotControl == 0))
                E.type = InputEvent::kIgnore;
        }
    }
    saved.Restore(S);
    if (resetClip)
        GUIClip::EndOnGUI(S.clip, E);
}

void GUIWindows::EndWindows(GUIState& S, bool noModal) {
    if (S.windows == nullptr)
        return;
    GUIWindows& L = *S.windows;
    InputEvent& E = *S.currentEvent;
    const SavedGUI saved(S);
    if (E.type == InputEvent::kRepaint) {
        GUIWindow* H = L.HasModal() ? L.modalWindow.get() : L.FindWindowUnderMouse(S);
        // Paints from back to front so that depth 0 ends up on top. Only the window under the
        // mouse may show hover, and none of them may while a modal window exists.
        for (auto it = L.windows.rbegin(); it != L.windows.rend(); ++it) {
            S.shared->hoverAllowed = it->get() == H && !L.HasModal();
            (*it)->OnGUI(S, L);
        }
        S.shared->hoverAllowed = !(!noModal && L.HasModal());
    } else if (E.type == InputEvent::kLayout) {
        bool focusedKept = false;
        // Walking backwards keeps the erase safe: removing index 1 of 3 shifts only index 2, which
        // has already been visited.
        for (int k = int(L.windows.size()) - 1; k >= 0; --k) {
            if (!L.windows[k]->used) {
                L.windows.erase(L.windows.begin() + k);
                L.dirty = true;
            } else if (L.windows[k]->id == L.focusedWindowID) {
                focusedKept = true;
            }
        }
        if (!noModal && L.modalWindow != nullptr && !L.modalWindow->used)
            L.modalWindow.reset();
        if (!focusedKept)
            L.focusedWindowID = -1;
        if (L.dirty)
            L.SortWindowsByDepth();
        if (!noModal && L.modalWindow != nullptr)
            L.modalWindow->OnGUI(S, L);
        for (std::size_t k = 0; k < L.windows.size(); ++k)
            L.windows[k]->OnGUI(S, L);
    }
    saved.Restore(S);
    // Layout keeps the handles for what follows. With a modal window pending they are also kept,
    // because RepaintModalWindow still needs its function and releases them itself.
    if (E.type != InputEvent::kLayout && (noModal || !L.HasModal()))
        L.ReleaseScriptObjects();
}

// Draws the modal window after the others, with hover enabled for it, then releases the handles of
// all windows unless the event is Layout.
void GUIWindows::RepaintModalWindow(GUIState& S) {
    if (S.windows == nullptr)
        return;
    GUIWindows& L = *S.windows;
    if (S.currentEvent->type == InputEvent::kRepaint) {
        S.shared->hoverAllowed = true;
        if (L.modalWindow != nullptr)
            L.modalWindow->OnGUI(S, L);
    }
    if (S.currentEvent->type != InputEvent::kLayout)
        L.ReleaseScriptObjects();
}
