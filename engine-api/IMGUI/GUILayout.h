// OndraEngine.GUILayout: controls and groups placed by the automatic layout. Each control asks
// GUILayoutUtility for its rectangle, then runs the plain control of OndraEngine.GUI.
#pragma once

#include "engine-api/IMGUI/GUILayoutEntries.h"
#include "engine-api/Values/Vector2.h"

namespace OndraEngine {

// Offers static calls only and holds no state of its own, so whatever must last between calls,
// such as a scroll position or edited text, is passed in and returned. Options built by the first
// five methods go into the options argument of controls and groups, where null means no options.
// Every Begin call needs its matching End call, with inner groups closed before outer ones.
class GUILayout : public System::Object {
    FERROX_CLASS(GUILayout, System::Object)
public:
    GUILayout() = default;

    static ferrox::Ref<GUILayoutOption> Width(float width);
    static ferrox::Ref<GUILayoutOption> Height(float height);
    static ferrox::Ref<GUILayoutOption> MinWidth(float minWidth);
    // The flag becomes a stretch weight of 1 or 0.
    static ferrox::Ref<GUILayoutOption> ExpandWidth(bool expand);
    static ferrox::Ref<GUILayoutOption> ExpandHeight(bool expand);

    static void Label(OndraEngine::Texture* image, const GUILayoutOptions& options);
    static void Label(System::String* text, const GUILayoutOptions& options);
    static void Label(System::String* text, GUIStyle* style, const GUILayoutOptions& options);
    static void DoLabel(GUIContent* content, GUIStyle* style, const GUILayoutOptions& options);
    static bool Button(System::String* text, const GUILayoutOptions& options);
    static bool DoButton(GUIContent* content, GUIStyle* style, const GUILayoutOptions& options);
    static ferrox::StringRef TextField(System::String* text, GUIStyle* style,
                                       const GUILayoutOptions& options);
    static ferrox::StringRef TextArea(System::String* text, GUIStyle* style,
                                      const GUILayoutOptions& options);
    // Returns the content's text after the control has run; the text argument itself is not the
    // place to look for edits.
    static ferrox::StringRef DoTextField(System::String* text, std::int32_t maxLength,
                                         bool multiline, GUIStyle* style,
                                         const GUILayoutOptions& options);
    // Follows the direction of the current group: height in a vertical one, width in a horizontal
    // one.
    static void Space(float pixels);
    static void FlexibleSpace();
    static void BeginHorizontal(const GUILayoutOptions& options);
    static void BeginHorizontal(GUIStyle* style, const GUILayoutOptions& options);
    static void BeginHorizontal(GUIContent* content, GUIStyle* style,
                                const GUILayoutOptions& options);
    static void EndHorizontal();
    static void BeginVertical(const GUILayoutOptions& options);
    static void BeginVertical(GUIContent* content, GUIStyle* style,
                              const GUILayoutOptions& options);
    static void EndVertical();
    // Uses the current skin's scroll view and scrollbar styles. Pass the returned position back in
    // on the next call, or scrolling is lost.
    static Vector2 BeginScrollView(Vector2 scrollPosition, const GUILayoutOptions& options);
    static Vector2 BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal,
                                   bool alwaysShowVertical, GUIStyle* horizontalScrollbar,
                                   GUIStyle* verticalScrollbar, GUIStyle* background,
                                   const GUILayoutOptions& options);
    // Same as passing true for handleScrollWheel.
    static void EndScrollView();
    static void EndScrollView(bool handleScrollWheel);
};

} // namespace OndraEngine
