// OndraEngine.GUILayoutUtility: the automatic layout's entry points. A Layout event records
// entries and groups into the cache of the running script or window; the events after it
// replay the same calls and hand back the placed rectangles. Caches are kept per script
// instance ID and per window ID, in separate maps, for the life of the program.
#pragma once

#include "engine-api/IMGUI/GUILayoutEntries.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Collections/Generic/Queue.h"

namespace System {
class Type;
}

namespace OndraEngine {

using GUILayoutGroupStack = System::Collections::Generic::Stack<ferrox::Ref<GUILayoutGroup>>;

// GUILayoutUtility/LayoutCache: one recorded tree with its open groups.
#define ONDRA_LAYOUTCACHE_FIELDS(F)                                                                \
    F(ferrox::Ref<OndraEngine::GUILayoutGroup>, topLevel, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<OndraEngine::GUILayoutGroupStack>, layoutGroups, ferrox::kFieldPublic)           \
    F(ferrox::Ref<OndraEngine::GUILayoutGroup>, windows, ferrox::kFieldPublic)

class LayoutCache : public System::Object {
    FERROX_CLASS(LayoutCache, System::Object)
public:
    ONDRA_LAYOUTCACHE_FIELDS(FERROX_DECLARE_FIELD)
    LayoutCache() = default;
    void Ctor();
    static ferrox::Ref<LayoutCache> New();
};

using LayoutCacheMap =
    System::Collections::Generic::Dictionary<std::int32_t, ferrox::Ref<LayoutCache>>;

class GUILayoutUtility : public System::Object {
    FERROX_CLASS(GUILayoutUtility, System::Object)
public:
    GUILayoutUtility() = default;

    static ferrox::Ref<LayoutCache> SelectIDList(std::int32_t instanceID, bool isWindow);
    static void Begin(std::int32_t instanceID);
    static void BeginWindow(std::int32_t windowID, GUIStyle* style,
                            const GUILayoutOptions& options);
    static void Layout();
    static void LayoutFromEditorWindow();
    static void LayoutFreeGroup(GUILayoutGroup* toplevel);
    static void LayoutSingleGroup(GUILayoutGroup* group);

    static Rect GetRect(GUIContent* content, GUIStyle* style);
    static Rect GetRect(GUIContent* content, GUIStyle* style, const GUILayoutOptions& options);
    static Rect GetRect(float width, float height, GUIStyle* style,
                        const GUILayoutOptions& options);
    static Rect DoGetRect(GUIContent* content, GUIStyle* style, const GUILayoutOptions& options);
    static Rect DoGetRect(float minWidth, float maxWidth, float minHeight, float maxHeight,
                          GUIStyle* style, const GUILayoutOptions& options);

    // `layoutType` must be GUILayoutGroup or a class derived from it.
    static ferrox::Ref<GUILayoutGroup>
    BeginLayoutGroup(GUIStyle* style, const GUILayoutOptions& options, System::Type* layoutType);
    static void EndLayoutGroup();
    static void EndGroup(System::String*) {}
    static ferrox::Ref<GUILayoutGroup> CreateGUILayoutGroupInstanceOfType(System::Type* layoutType);
    static ferrox::Ref<GUIStyle> get_spaceStyle();
    // The space style object itself (null until first made), compared by identity.
    static GUIStyle* SpaceStyleObject() { return s_SpaceStyle.Get(); }

    // Window rectangles of the native window list.
    static Rect Internal_GetWindowRect(std::int32_t windowID);
    static void Internal_MoveWindow(std::int32_t windowID, Rect r);

    static ferrox::Ref<LayoutCache> Current();

    static inline ferrox::Ref<LayoutCacheMap> storedLayouts;
    static inline ferrox::Ref<LayoutCacheMap> storedWindows;
    static inline ferrox::Ref<LayoutCache> current;
    static inline ferrox::Ref<GUIStyle> s_SpaceStyle;
    static constexpr Rect kDummyRect{0, 0, 1, 1};
};

} // namespace OndraEngine
