// OndraEngine.GUILayoutUtility and its LayoutCache.
#include "engine-api/IMGUI/GUILayoutUtility.h"

#include "engine-api/Display/Screen.h"
#include "engine-api/IMGUI/Event.h"
#include "engine-api/IMGUI/GUIUtility.h"
#include "engine-api/IMGUI/IMGUIBindings.h"
#include "engine-api/IMGUI/IMGUIChecks.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>

namespace OndraEngine {

namespace LayoutUtilityParts {
// Runs automatic layout in two phases: during a Layout event, calls add entries and groups to a
// tree; during later events, the same calls walk that tree and return the stored rectangles. Begin
// or BeginWindow first selects the tree for an ID, GetRect and BeginLayoutGroup then work on the
// innermost open group, and Layout sizes the recorded tree. All of them share the static `current`
// cache, whose topLevel follows the top of the layoutGroups stack as groups open and close.
// Callers must repeat the same calls in the same order on replay, and pair each BeginLayoutGroup
// with an EndLayoutGroup.
EventType CurrentType() {
    ferrox::Ref<Event> event = Event::get_current();
    if (event == nullptr)
        IMGUIChecks::RaiseNullReference();
    return event->get_type();
}
// The low bound is tested first, which matters when low exceeds high: with low 50 and high 30, a
// value of 40 gives 50 while 60 gives 30.
float ClampLowFirst(float value, float low, float high) {
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}
} // namespace LayoutUtilityParts

void LayoutCache::Ctor() {
    topLevel = GUILayoutGroup::New();
    layoutGroups = GUILayoutGroupStack::New();
    windows = GUILayoutGroup::New();
    // The root sits at the bottom of the stack, so EndLayoutGroup still finds a group to return to
    // after the outermost nested group closes.
    layoutGroups->Push(topLevel);
}

ferrox::Ref<LayoutCache> LayoutCache::New() {
    auto cache = ferrox::New<LayoutCache>();
    cache->Ctor();
    return cache;
}

FERROX_DESCRIBE(LayoutCache) {
    ONDRA_LAYOUTCACHE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&LayoutCache::Ctor>();
}

// The shared object is made once and then kept; selecting another ID swaps its three references,
// not the object.
ferrox::Ref<LayoutCache> GUILayoutUtility::Current() {
    if (current == nullptr)
        current = LayoutCache::New();
    return current;
}

// Returns the stored cache and also copies its references into the shared one. The two stay
// distinct objects pointing at the same groups and stack, so a caller that replaces a group must
// assign it to both.
ferrox::Ref<LayoutCache> GUILayoutUtility::SelectIDList(std::int32_t instanceID, bool isWindow) {
    // Bound by reference so that the lazily made map lands in the static field. Two maps let a
    // window and a script use the same number without sharing a tree.
    ferrox::Ref<LayoutCacheMap>& map = isWindow ? storedWindows : storedLayouts;
    if (map == nullptr)
        map = LayoutCacheMap::New();
    ferrox::Ref<LayoutCache> cache;
    // A null stored under the ID counts as missing and is replaced.
    if (!map->TryGetValue(instanceID, &cache) || cache == nullptr) {
        cache = LayoutCache::New();
        map->set_Item(instanceID, cache);
    }
    ferrox::Ref<LayoutCache> selected = Current();
    selected->topLevel = cache->topLevel;
    selected->layoutGroups = cache->layoutGroups;
    selected->windows = cache->windows;
    return cache;
}

void GUILayoutUtility::Begin(std::int32_t instanceID) {
    ferrox::Ref<LayoutCache> cache = SelectIDList(instanceID, false);
    ferrox::Ref<LayoutCache> selected = Current();
    if (LayoutUtilityParts::CurrentType() == EventType::Layout) {
        // Each Layout event starts from an empty root. It is assigned to both caches: the shared
        // one for the calls that follow, the stored one so later events find this tree again.
        cache->topLevel = selected->topLevel = GUILayoutGroup::New();
        // The stack object is shared with the stored cache, so clearing it here also drops any
        // groups left open there, and no separate assignment is needed.
        selected->layoutGroups->Clear();
        selected->layoutGroups->Push(selected->topLevel);
        cache->windows = selected->windows = GUILayoutGroup::New();
    } else {
        selected->topLevel = cache->topLevel;
        selected->layoutGroups = cache->layoutGroups;
        selected->windows = cache->windows;
    }
}

// Works as Begin does, but from the window map, and gives the new root the window's style, ID and
// options.
void GUILayoutUtility::BeginWindow(std::int32_t windowID, GUIStyle* style,
                                   const GUILayoutOptions& options) {
    ferrox::Ref<LayoutCache> cache = SelectIDList(windowID, true);
    ferrox::Ref<LayoutCache> selected = Current();
    if (LayoutUtilityParts::CurrentType() == EventType::Layout) {
        cache->topLevel = selected->topLevel = GUILayoutGroup::New();
        selected->topLevel->set_style(style);
        // Layout tests this ID to choose between fitting the root to the screen and sizing it
        // within its own limits.
        selected->topLevel->windowID = windowID;
        if (options != nullptr)
            selected->topLevel->ApplyOptions(options);
        selected->layoutGroups->Clear();
        selected->layoutGroups->Push(selected->topLevel);
        cache->windows = selected->windows = GUILayoutGroup::New();
    } else {
        selected->topLevel = cache->topLevel;
        selected->layoutGroups = cache->layoutGroups;
        selected->windows = cache->windows;
    }
}

// Has to run after the Layout event's calls have recorded their entries, since it computes sizes
// from the tree as it stands.
void GUILayoutUtility::Layout() {
    ferrox::Ref<LayoutCache> selected = Current();
    GUILayoutGroup* top = selected->topLevel.Get();
    if (top->windowID == -1) {
        // Width is settled before height because some entries, such as the word-wrap sizer, only
        // know their height once their width is fixed.
        top->CalcWidth();
        // The root takes the smaller of the screen and its own maximum: on an 800-wide screen a
        // maxWidth of 300 gives 300, and one of 1000 gives 800.
        top->SetHorizontal(0, std::min(static_cast<float>(Screen::get_width()), top->maxWidth));
        top->CalcHeight();
        top->SetVertical(0, std::min(static_cast<float>(Screen::get_height()), top->maxHeight));
    } else {
        // A root carrying a window ID keeps its own x and y and is not stretched to the screen.
        LayoutSingleGroup(top);
    }
    LayoutFreeGroup(selected->windows.Get());
}

// Unlike Layout, this gives the root the full screen size whatever its maximum or window ID.
void GUILayoutUtility::LayoutFromEditorWindow() {
    ferrox::Ref<LayoutCache> selected = Current();
    GUILayoutGroup* top = selected->topLevel.Get();
    top->CalcWidth();
    top->SetHorizontal(0, static_cast<float>(Screen::get_width()));
    top->CalcHeight();
    top->SetVertical(0, static_cast<float>(Screen::get_height()));
    LayoutFreeGroup(selected->windows.Get());
}

void GUILayoutUtility::LayoutFreeGroup(GUILayoutGroup* toplevel) {
    // Children are sized independently of one another, each at its own position. A child that is
    // not a group becomes null in the cast and raises in LayoutSingleGroup.
    for (std::int32_t i = 0; i < toplevel->Count(); ++i)
        LayoutSingleGroup(As<GUILayoutGroup>(toplevel->At(i).Get()).Get());
    toplevel->ResetCursor();
}

void GUILayoutUtility::LayoutSingleGroup(GUILayoutGroup* group) {
    using LayoutUtilityParts::ClampLowFirst;
    if (group == nullptr)
        IMGUIChecks::RaiseNullReference();
    // The limits are saved before CalcWidth, which may overwrite them with values computed from
    // the children. With limits 100 to 200, a computed maximum of 350 is cut to 200 and one of 60
    // is raised to 100.
    float low = group->minWidth, high = group->maxWidth;
    group->CalcWidth();
    group->SetHorizontal(group->rect.x(), ClampLowFirst(group->maxWidth, low, high));
    low = group->minHeight;
    high = group->maxHeight;
    // Runs only after SetHorizontal has given the group its final width; the height limits were
    // saved just before for the same reason as the width limits.
    group->CalcHeight();
    group->SetVertical(group->rect.y(), ClampLowFirst(group->maxHeight, low, high));
}

Rect GUILayoutUtility::GetRect(GUIContent* content, GUIStyle* style) {
    return DoGetRect(content, style, nullptr);
}

Rect GUILayoutUtility::GetRect(GUIContent* content, GUIStyle* style,
                               const GUILayoutOptions& options) {
    return DoGetRect(content, style, options);
}

Rect GUILayoutUtility::GetRect(float width, float height, GUIStyle* style,
                               const GUILayoutOptions& options) {
    // Passing each size as both minimum and maximum asks for a fixed size.
    return DoGetRect(width, width, height, height, style, options);
}

Rect GUILayoutUtility::DoGetRect(GUIContent* content, GUIStyle* style,
                                 const GUILayoutOptions& options) {
    GUIUtility::CheckOnGUI();
    ferrox::Ref<LayoutCache> selected = Current();
    const EventType type = LayoutUtilityParts::CurrentType();
    if (type == EventType::Layout) {
        GUIStyle& s = IMGUIChecks::StyleOrRaise(style);
        // Such a style cannot be measured until its width is known, so the content itself is
        // recorded in a sizer and measured later.
        if (s.get_isHeightDependantOnWidth()) {
            auto sizer = ferrox::New<GUIWordWrapSizer>();
            sizer->Ctor(style, content, options);
            selected->topLevel->Add(sizer.Get());
        } else {
            const Vector2 size = s.CalcSize(content);
            auto entry = ferrox::New<GUILayoutEntry>();
            // The measured size is both minimum and maximum: 80 by 20 is recorded as 80, 80, 20,
            // 20.
            entry->Ctor(size.x, size.x, size.y, size.y, style, options);
            selected->topLevel->Add(entry.Get());
        }
        // No position exists while recording, so callers get a 1 by 1 placeholder that must not be
        // taken for the real rectangle.
        return kDummyRect;
    }
    // A used event returns the placeholder without calling GetNext, so it consumes no entry.
    if (type == EventType::Used)
        return kDummyRect;
    // GetNext hands out entries in recorded order, so an extra or missing call shifts every later
    // rectangle in the group.
    return selected->topLevel->GetNext()->rect;
}

Rect GUILayoutUtility::DoGetRect(float minWidth, float maxWidth, float minHeight, float maxHeight,
                                 GUIStyle* style, const GUILayoutOptions& options) {
    ferrox::Ref<LayoutCache> selected = Current();
    const EventType type = LayoutUtilityParts::CurrentType();
    if (type == EventType::Layout) {
        auto entry = ferrox::New<GUILayoutEntry>();
        entry->Ctor(minWidth, maxWidth, minHeight, maxHeight, style, options);
        selected->topLevel->Add(entry.Get());
        return kDummyRect;
    }
    if (type == EventType::Used)
        return kDummyRect;
    return selected->topLevel->GetNext()->rect;
}

ferrox::Ref<GUILayoutGroup> GUILayoutUtility::BeginLayoutGroup(GUIStyle* style,
                                                               const GUILayoutOptions& options,
                                                               System::Type* layoutType) {
    ferrox::Ref<LayoutCache> selected = Current();
    ferrox::Ref<GUILayoutGroup> group;
    const EventType type = LayoutUtilityParts::CurrentType();
    // Used shares the recording branch: since rectangle calls consume no entries then, a fresh
    // group is made instead of reading one, and the nesting stays balanced.
    if (type == EventType::Layout || type == EventType::Used) {
        group = CreateGUILayoutGroupInstanceOfType(layoutType);
        group->set_style(style);
        if (options != nullptr)
            group->ApplyOptions(options);
        selected->topLevel->Add(group.Get());
    } else {
        ferrox::Ref<GUILayoutEntry> next = selected->topLevel->GetNext();
        // The cast yields null when the recorded entry is not a group, meaning the calls differ
        // from those of the Layout event; the exception text ends with the current event type.
        group = As<GUILayoutGroup>(next.Get());
        if (group == nullptr)
            ferrox::Throw<System::ArgumentException>(
                "GUILayout: Mismatched LayoutGroup." +
                ferrox::corlib::EnumName(Event::get_current()->get_type()));
        // Rewinds the group so its children are read from the first one.
        group->ResetCursor();
    }
    // The stack and topLevel change together; EndLayoutGroup relies on the stack to restore the
    // parent.
    selected->layoutGroups->Push(group);
    selected->topLevel = group;
    return group;
}

void GUILayoutUtility::EndLayoutGroup() {
    ferrox::Ref<LayoutCache> selected = Current();
    // The pop must come first, so that Peek yields the parent and not the group being closed.
    selected->layoutGroups->Pop();
    selected->topLevel = selected->layoutGroups->Peek();
}

ferrox::Ref<GUILayoutGroup>
GUILayoutUtility::CreateGUILayoutGroupInstanceOfType(System::Type* layoutType) {
    const ferrox::Class* cls = ferrox::ClassFromTypeObject(layoutType);
    const ferrox::Class* groupClass = ferrox::ClassOf<GUILayoutGroup>();
    // Accepts GUILayoutGroup itself or a subclass; a null class is refused here, before anything
    // is created.
    if (cls == nullptr || (cls != groupClass && !ferrox::IsSubclassOf(cls, groupClass)))
        ferrox::Throw<System::ArgumentException>("LayoutType needs to be of type GUILayoutGroup");
    ferrox::ObjectRef made = ferrox::NewObject(cls);
    ferrox::ExceptionRef exception;
    // An exception thrown by the constructor is captured and raised again to the caller.
    if (!ferrox::RunConstructor(made.Get(), &exception) && exception != nullptr)
        ferrox::Raise(exception);
    return As<GUILayoutGroup>(made.Get());
}

ferrox::Ref<GUIStyle> GUILayoutUtility::get_spaceStyle() {
    if (s_SpaceStyle == nullptr)
        s_SpaceStyle = GUIStyle::New();
    // Reset on each call because the one style object is shared, and an earlier user may have
    // changed its stretching.
    s_SpaceStyle->set_stretchWidth(false);
    return s_SpaceStyle;
}

Rect GUILayoutUtility::Internal_GetWindowRect(std::int32_t windowID) {
    static constinit ferrox::InternalCall<decltype(GUILayoutUtility_Internal_GetWindowRect)> s_Call{
        "OndraEngine.GUILayoutUtility::Internal_GetWindowRect(System.Int32)"};
    Rect result(0, 0, 0, 0);
    // The rectangle comes back through the pointer, not as a return value.
    s_Call(windowID, &result);
    return result;
}

void GUILayoutUtility::Internal_MoveWindow(std::int32_t windowID, Rect r) {
    static constinit ferrox::InternalCall<
        decltype(GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow)>
        s_Call{"OndraEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow(System.Int32,"
               "OndraEngine.Rect&)"};
    // The native side receives the address of this function's own copy, so the caller's rectangle
    // is untouched.
    s_Call(windowID, &r);
}

FERROX_DESCRIBE(GUILayoutUtility) {
    using ferrox::kMethodStatic;
    builder.AddStaticField("storedLayouts", &storedLayouts);
    builder.AddStaticField("storedWindows", &storedWindows);
    builder.AddStaticField("current", &current);
    builder.AddStaticField("s_SpaceStyle", &s_SpaceStyle);
    FERROX_METHOD(builder, SelectIDList, kMethodStatic);
    FERROX_METHOD(builder, Begin, kMethodStatic);
    FERROX_METHOD(builder, BeginWindow, kMethodStatic);
    FERROX_METHOD(builder, Layout, kMethodStatic);
    FERROX_METHOD(builder, LayoutFromEditorWindow, kMethodStatic);
    FERROX_METHOD(builder, LayoutFreeGroup, kMethodStatic);
    FERROX_METHOD(builder, LayoutSingleGroup, kMethodStatic);
    using Options = const GUILayoutOptions&;
    // GetRect and DoGetRect are overloaded, so a cast to the exact signature picks the function to
    // register; the overloads share one name.
    builder.Def<static_cast<Rect (*)(GUIContent*, GUIStyle*)>(&GUILayoutUtility::GetRect)>(
        "GetRect", kMethodStatic);
    builder.Def<static_cast<Rect (*)(GUIContent*, GUIStyle*, Options)>(&GUILayoutUtility::GetRect)>(
        "GetRect", kMethodStatic);
    builder
        .Def<static_cast<Rect (*)(float, float, GUIStyle*, Options)>(&GUILayoutUtility::GetRect)>(
            "GetRect", kMethodStatic);
    builder
        .Def<static_cast<Rect (*)(GUIContent*, GUIStyle*, Options)>(&GUILayoutUtility::DoGetRect)>(
            "DoGetRect", kMethodStatic);
    builder.Def<static_cast<Rect (*)(float, float, float, float, GUIStyle*, Options)>(
        &GUILayoutUtility::DoGetRect)>("DoGetRect", kMethodStatic);
    FERROX_METHOD(builder, BeginLayoutGroup, kMethodStatic);
    FERROX_METHOD(builder, EndLayoutGroup, kMethodStatic);
    FERROX_METHOD(builder, EndGroup, kMethodStatic);
    FERROX_METHOD(builder, CreateGUILayoutGroupInstanceOfType, kMethodStatic);
    FERROX_METHOD(builder, get_spaceStyle, kMethodStatic);
    FERROX_METHOD(builder, Internal_GetWindowRect, kMethodStatic);
    FERROX_METHOD(builder, Internal_MoveWindow, kMethodStatic);
}

} // namespace OndraEngine
