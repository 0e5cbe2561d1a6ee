// The automatic layout's recorded tree: OndraEngine.GUILayoutOption (size requests),
// GUILayoutEntry (one control), GUILayoutGroup (a row or column, measured bottom-up and
// placed top-down with collapsing margins and stretch shares), GUIScrollGroup (a column that
// scrolls what does not fit) and GUIWordWrapSizer (wrapped text measured at its given width).
#pragma once

#include "engine-api/IMGUI/GUIContent.h"
#include "engine-api/IMGUI/GUIStyle.h"
#include "engine-api/Math/RectOffset.h"
#include "engine-api/Values/Rect.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace OndraEngine {

// A request is a tag plus a plain object reference. Nothing in the declaration ties the runtime
// type of value to type, so code that reads value has to look at type first and unbox accordingly.
class GUILayoutOption : public System::Object {
    FERROX_CLASS(GUILayoutOption, System::Object)
public:
    // The numbers are written out and the underlying type is fixed at 32 bits, so reordering the
    // lines changes no value. A new entry needs an unused number, from 14 up.
    enum class Type : std::int32_t {
        fixedWidth = 0,
        fixedHeight = 1,
        minWidth = 2,
        maxWidth = 3,
        minHeight = 4,
        maxHeight = 5,
        stretchWidth = 6,
        stretchHeight = 7,
        alignStart = 8,
        alignMiddle = 9,
        alignEnd = 10,
        alignJustify = 11,
        equalSize = 12,
        spacing = 13,
    };
// F is itself a macro, applied once per field to its type, name and access, so one list can serve
// several expansions. A type with a comma outside parentheses, such as a two-argument template,
// would be split into extra arguments.
#define ONDRA_GUILAYOUTOPTION_FIELDS(F)                                                            \
    F(OndraEngine::GUILayoutOption::Type, type, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<System::Object>, value, ferrox::kFieldPublic)
    ONDRA_GUILAYOUTOPTION_FIELDS(FERROX_DECLARE_FIELD)

    GUILayoutOption() = default;
    // The C++ constructor is defaulted and takes nothing, so the type and value arrive through
    // this separate call.
    void Ctor(Type optionType, System::Object* optionValue);
    static ferrox::Ref<GUILayoutOption> New(Type optionType, ferrox::ObjectRef optionValue);
};
// The enum is nested, so this line can only follow the complete class.
FERROX_ENUM(GUILayoutOption::Type);

using GUILayoutOptions = ferrox::ArrayRef<ferrox::Ref<GUILayoutOption>>;

// Every line but the last must end in a backslash. A double-slash comment inside the list would
// swallow the fields after it, because lines are joined before comments are removed.
#define ONDRA_GUILAYOUTENTRY_FIELDS(F)                                                             \
    F(float, minWidth, ferrox::kFieldPublic)                                                       \
    F(float, maxWidth, ferrox::kFieldPublic)                                                       \
    F(float, minHeight, ferrox::kFieldPublic)                                                      \
    F(float, maxHeight, ferrox::kFieldPublic)                                                      \
    F(Rect, rect, ferrox::kFieldPublic)                                                            \
    F(std::int32_t, stretchWidth, ferrox::kFieldPublic)                                            \
    F(std::int32_t, stretchHeight, ferrox::kFieldPublic)                                           \
    F(ferrox::Ref<OndraEngine::GUIStyle>, m_Style, ferrox::kFieldPrivate)

// Serves both as a concrete leaf and as the base that groups and wrapped text override, so a
// parent can handle any child through the same virtual calls.
class GUILayoutEntry : public System::Object {
    FERROX_CLASS(GUILayoutEntry, System::Object)
public:
    ONDRA_GUILAYOUTENTRY_FIELDS(FERROX_DECLARE_FIELD)

    GUILayoutEntry() = default;
    // This runs as an ordinary member function after C++ construction, so a virtual called from it
    // reaches the derived override. The same call in a C++ constructor would stop at this class.
    void Ctor(float minW, float maxW, float minH, float maxH, GUIStyle* style);
    void Ctor(float minW, float maxW, float minH, float maxH, GUIStyle* style,
              const GUILayoutOptions& options);

    // Returns the field as it stands, with no fallback, so an unset style comes back as null.
    ferrox::Ref<GUIStyle> get_style() { return m_Style; }
    void set_style(GUIStyle* value);
    // Ask for margins through this call rather than through the style, since a group answers with
    // its own m_Margin.
    virtual ferrox::Ref<RectOffset> get_margin();
    // Empty because a plain entry is given its width range up front and has no children to total.
    // Widths have to be settled before heights are measured, since the height of wrapped text
    // depends on the width it was given.
    virtual void CalcWidth() {}
    virtual void CalcHeight() {}
    virtual void SetHorizontal(float x, float width);
    virtual void SetVertical(float y, float height);
    virtual void ApplyStyleSettings(GUIStyle* style);
    virtual void ApplyOptions(const GUILayoutOptions& options);
    virtual ferrox::StringRef ToString();

    // One counter shared by all entries, whatever their class. Code that raises it must lower it
    // again on each exit path, or the next reader starts from the leftover value.
    static inline std::int32_t indent = 0;

protected:
    std::string EntryText();
};

// The child sizes are kept apart from the inherited minWidth, maxWidth, minHeight and maxHeight,
// so a group can hold its content's totals and its own limits at once.
#define ONDRA_GUILAYOUTGROUP_FIELDS(F)                                                             \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<OndraEngine::GUILayoutEntry>>>,   \
      entries, ferrox::kFieldPublic)                                                               \
    F(bool, isVertical, ferrox::kFieldPublic)                                                      \
    F(bool, resetCoords, ferrox::kFieldPublic)                                                     \
    F(float, spacing, ferrox::kFieldPublic)                                                        \
    F(std::int32_t, windowID, ferrox::kFieldPublic)                                                \
    F(std::int32_t, cursor, ferrox::kFieldPublic)                                                  \
    F(std::int32_t, stretchableCountX, ferrox::kFieldPublic)                                       \
    F(std::int32_t, stretchableCountY, ferrox::kFieldPublic)                                       \
    F(bool, userSpecifiedWidth, ferrox::kFieldPublic)                                              \
    F(bool, userSpecifiedHeight, ferrox::kFieldPublic)                                             \
    F(float, childMinWidth, ferrox::kFieldPublic)                                                  \
    F(float, childMaxWidth, ferrox::kFieldPublic)                                                  \
    F(float, childMinHeight, ferrox::kFieldPublic)                                                 \
    F(float, childMaxHeight, ferrox::kFieldPublic)                                                 \
    F(ferrox::Ref<OndraEngine::RectOffset>, m_Margin, ferrox::kFieldPrivate)

// A group is itself an entry, so groups nest, and one virtual call on the outer group can be
// passed down the whole tree.
class GUILayoutGroup : public GUILayoutEntry {
    FERROX_CLASS(GUILayoutGroup, GUILayoutEntry)
public:
    ONDRA_GUILAYOUTGROUP_FIELDS(FERROX_DECLARE_FIELD)

    GUILayoutGroup() = default;
    // Declaring this hides the inherited Ctor overloads, so reaching them from a group takes the
    // qualified name GUILayoutEntry::Ctor.
    void Ctor();
    static ferrox::Ref<GUILayoutGroup> New();

    void Add(GUILayoutEntry* entry);
    // Moves only the index. With three entries and cursor at 3, it becomes 0 while Count() still
    // gives 3, so the recorded children stay in place for another walk.
    void ResetCursor() { cursor = 0; }
    ferrox::Ref<GUILayoutEntry> GetNext();
    // Reads through entries, so the list must exist before this is called; an empty list gives 0.
    std::int32_t Count() { return entries->Count(); }
    // Valid indexes run from 0 to Count() - 1. The lookup leaves cursor alone, so it can be mixed
    // with GetNext.
    ferrox::Ref<GUILayoutEntry> At(std::int32_t index) { return (*entries)[index]; }

    ferrox::Ref<RectOffset> get_margin() override { return m_Margin; }
    void CalcWidth() override;
    void CalcHeight() override;
    void SetHorizontal(float x, float width) override;
    void SetVertical(float y, float height) override;
    void ApplyStyleSettings(GUIStyle* style) override;
    void ApplyOptions(const GUILayoutOptions& options) override;
    ferrox::StringRef ToString() override;
};

// The calc sizes are separate from the inherited limits, so writing one set leaves the other
// intact.
#define ONDRA_GUISCROLLGROUP_FIELDS(F)                                                             \
    F(float, calcMinWidth, ferrox::kFieldPublic)                                                   \
    F(float, calcMaxWidth, ferrox::kFieldPublic)                                                   \
    F(float, calcMinHeight, ferrox::kFieldPublic)                                                  \
    F(float, calcMaxHeight, ferrox::kFieldPublic)                                                  \
    F(float, clientWidth, ferrox::kFieldPublic)                                                    \
    F(float, clientHeight, ferrox::kFieldPublic)                                                   \
    F(bool, allowHorizontalScroll, ferrox::kFieldPublic)                                           \
    F(bool, allowVerticalScroll, ferrox::kFieldPublic)                                             \
    F(bool, needsHorizontalScrollbar, ferrox::kFieldPublic)                                        \
    F(bool, needsVerticalScrollbar, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<OndraEngine::GUIStyle>, horizontalScrollbar, ferrox::kFieldPublic)               \
    F(ferrox::Ref<OndraEngine::GUIStyle>, verticalScrollbar, ferrox::kFieldPublic)

// The static New is inherited from GUILayoutGroup and cannot tell that it was named through this
// class; its declared result is the base type.
class GUIScrollGroup : public GUILayoutGroup {
    FERROX_CLASS(GUIScrollGroup, GUILayoutGroup)
public:
    ONDRA_GUISCROLLGROUP_FIELDS(FERROX_DECLARE_FIELD)

    GUIScrollGroup() = default;
    void Ctor();
    // All four measuring and placing steps are overridden here, so the row and column logic of
    // GUILayoutGroup runs only where an override calls it by qualified name.
    void CalcWidth() override;
    void SetHorizontal(float x, float width) override;
    void CalcHeight() override;
    void SetVertical(float y, float height) override;
};

// The forced heights sit beside the inherited minHeight and maxHeight, so measuring can overwrite
// that pair without losing them.
#define ONDRA_GUIWORDWRAPSIZER_FIELDS(F)                                                           \
    F(ferrox::Ref<OndraEngine::GUIContent>, content, ferrox::kFieldPublic)                         \
    F(float, forcedMinHeight, ferrox::kFieldPublic)                                                \
    F(float, forcedMaxHeight, ferrox::kFieldPublic)

class GUIWordWrapSizer : public GUILayoutEntry {
    FERROX_CLASS(GUIWordWrapSizer, GUILayoutEntry)
public:
    ONDRA_GUIWORDWRAPSIZER_FIELDS(FERROX_DECLARE_FIELD)

    GUIWordWrapSizer() = default;
    void Ctor(GUIStyle* style, GUIContent* sourceContent, const GUILayoutOptions& options);
    void CalcWidth() override;
    // Needs the final width first: text that fills one line at 300 units takes at least two at
    // 150, so a height measured earlier would be stale.
    void CalcHeight() override;
};

} // namespace OndraEngine
