// OndraEngine.GUILayoutOption, GUILayoutEntry, GUILayoutGroup, GUIScrollGroup, GUIWordWrapSizer.
#include "engine-api/IMGUI/GUILayoutEntries.h"

#include "engine-api/IMGUI/Event.h"
#include "engine-api/IMGUI/GUILayoutUtility.h"
#include "engine-api/IMGUI/IMGUIChecks.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace OndraEngine {

namespace LayoutParts {
// Computes the sizes and positions of automatic layout. Options and styles give each entry a
// minimum, a maximum and a stretch weight; groups add up their children through CalcWidth and
// CalcHeight, then divide the granted room among them through SetHorizontal and SetVertical.
// Widths must be settled before heights, since wrapped text and scroll groups derive their heights
// from the final width. Scroll groups and word-wrap sizers override these steps, and nested groups
// recurse through the same calls.
bool IsNone(GUIStyle* style) {
    return style == GUIStyle::get_none().Get();
}
// Spaces are recognised by the identity of the shared space style. The group code gives them size
// and stretch but ignores their margins.
bool IsSpace(GUILayoutEntry* entry) {
    return entry->m_Style.Get() == GUILayoutUtility::SpaceStyleObject();
}
// Tests the low bound first and accepts low > high, which std::clamp does not allow: value 5 with
// low 10 and high 0 gives 10.
float ClampLowFirst(float value, float low, float high) {
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
// Goes through StyleOrRaise so that an entry without a style raises instead of being dereferenced.
GUIStyle& StyleOf(GUILayoutEntry* entry) {
    return IMGUIChecks::StyleOrRaise(entry->m_Style.Get());
}
// Stretch weights come from layout options of any value: their sums stay within the type
// instead of wrapping.
std::int32_t AddWeights(std::int64_t a, std::int64_t b) {
    // The sum is made in 64 bits and then clamped, so the largest int32 plus 1 stays 2147483647
    // rather than turning negative.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        a + b, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
std::string Number(float value) {
    return ferrox::ToUtf8(System::Strings::Format("{0}", value).Get());
}
} // namespace LayoutParts

// --- GUILayoutOption ---

void GUILayoutOption::Ctor(Type optionType, System::Object* optionValue) {
    type = optionType;
    // The value stays boxed and is unboxed only when applied, so its type has to suit the option:
    // float for sizes, int32 for stretch weights and spacing.
    value = ferrox::ObjectRef(optionValue);
}

ferrox::Ref<GUILayoutOption> GUILayoutOption::New(Type optionType, ferrox::ObjectRef optionValue) {
    auto option = ferrox::New<GUILayoutOption>();
    option->Ctor(optionType, optionValue.Get());
    return option;
}

FERROX_DESCRIBE(GUILayoutOption) {
    ONDRA_GUILAYOUTOPTION_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&GUILayoutOption::Ctor>();
}

// --- GUILayoutEntry ---

void GUILayoutEntry::Ctor(float minW, float maxW, float minH, float maxH, GUIStyle* style) {
    m_Style = GUIStyle::get_none();
    minWidth = minW;
    maxWidth = maxW;
    minHeight = minH;
    maxHeight = maxH;
    // A null style falls back to the shared none style in this constructor; the one taking options
    // passes the style on as it is.
    set_style(style != nullptr ? style : GUIStyle::get_none().Get());
}

void GUILayoutEntry::Ctor(float minW, float maxW, float minH, float maxH, GUIStyle* style,
                          const GUILayoutOptions& options) {
    m_Style = GUIStyle::get_none();
    minWidth = minW;
    maxWidth = maxW;
    minHeight = minH;
    maxHeight = maxH;
    m_Style = ferrox::Ref<GUIStyle>(style);
    ApplyStyleSettings(style);
    // Options come after the style so that they win: a style that stretches gives weight 1, which
    // ExpandWidth(false) then sets to 0.
    ApplyOptions(options);
}

void GUILayoutEntry::set_style(GUIStyle* value) {
    m_Style = ferrox::Ref<GUIStyle>(value);
    ApplyStyleSettings(value);
}

ferrox::Ref<RectOffset> GUILayoutEntry::get_margin() {
    return LayoutParts::StyleOf(this).get_margin();
}

void GUILayoutEntry::SetHorizontal(float x, float width) {
    // Touches only the horizontal half of the rectangle, leaving y and height for the separate
    // vertical pass.
    rect = Rect(x, rect.y(), width, rect.height());
}

void GUILayoutEntry::SetVertical(float y, float height) {
    rect = Rect(rect.x(), y, rect.width(), height);
}

// Derives the default stretch weights. A fixed size in the style rules out stretching: fixedWidth
// 120 gives stretchWidth 0 even when the style asks to stretch.
void GUILayoutEntry::ApplyStyleSettings(GUIStyle* style) {
    GUIStyle& s = IMGUIChecks::StyleOrRaise(style);
    stretchWidth = s.get_fixedWidth() == 0 && s.get_stretchWidth() ? 1 : 0;
    stretchHeight = s.get_fixedHeight() == 0 && s.get_stretchHeight() ? 1 : 0;
    m_Style = ferrox::Ref<GUIStyle>(style);
}

// Applies options in array order, so a later one overrides an earlier one on the same axis.
// Minimum and maximum are kept consistent after each step.
void GUILayoutEntry::ApplyOptions(const GUILayoutOptions& options) {
    if (options == nullptr)
        return;
    using Type = GUILayoutOption::Type;
    for (std::int32_t i = 0; i < options.Length(); ++i) {
        GUILayoutOption* option = options[i].Get();
        // A null element raises here, before any of its fields are read.
        if (option == nullptr)
            IMGUIChecks::RaiseNullReference();
        const std::int32_t kind = static_cast<std::int32_t>(option->type);
        // The six size options hold a boxed float, the two stretch options below a boxed int32.
        // Other kinds pass through untouched; GUILayoutGroup handles spacing itself.
        if (kind >= 0 && kind <= 5) {
            const float v = ferrox::UnboxAs<float>(option->value.Get());
            switch (option->type) {
            case Type::fixedWidth:
                // Equal bounds and no stretch leave the layout no freedom on this axis.
                minWidth = maxWidth = v;
                stretchWidth = 0;
                break;
            case Type::fixedHeight:
                minHeight = maxHeight = v;
                stretchHeight = 0;
                break;
            case Type::minWidth:
                minWidth = v;
                // The newest option wins: a minimum of 80 on an entry with maximum 50 raises the
                // maximum to 80. The stretch weight is left as it was.
                if (maxWidth < minWidth)
                    maxWidth = minWidth;
                break;
            case Type::maxWidth:
                maxWidth = v;
                // The reverse case: a maximum of 40 on an entry with minimum 60 lowers the minimum
                // to 40. An explicit maximum also ends stretching.
                if (minWidth > maxWidth)
                    minWidth = maxWidth;
                stretchWidth = 0;
                break;
            case Type::minHeight:
                minHeight = v;
                if (maxHeight < minHeight)
                    maxHeight = minHeight;
                break;
            default: // maxHeight
                maxHeight = v;
                if (minHeight > maxHeight)
                    minHeight = maxHeight;
                stretchHeight = 0;
                break;
            }
        } else if (option->type == Type::stretchWidth) {
            stretchWidth = ferrox::UnboxAs<std::int32_t>(option->value.Get());
        } else if (option->type == Type::stretchHeight) {
            stretchHeight = ferrox::UnboxAs<std::int32_t>(option->value.Get());
        }
    }
    // A maximum of 0 means "not set" to the Calc methods and must stay 0 here; any other maximum
    // is raised to the minimum.
    if (maxWidth != 0 && maxWidth < minWidth)
        maxWidth = minWidth;
    if (maxHeight != 0 && maxHeight < minHeight)
        maxHeight = minHeight;
}

std::string GUILayoutEntry::EntryText() {
    using LayoutParts::Number;
    std::string styleName = m_Style != nullptr ? ferrox::ToUtf8(m_Style->get_name().Get()) : "NULL";
    // The lower limit of 0 matters because a negative indent cast to size_t would ask for an
    // enormous string.
    std::string text(static_cast<std::size_t>(std::max(0, indent)), ' ');
    // The placeholders are swapped on purpose: the class name is printed first, then the style
    // name. A trailing "+" after a size range, as in "W: 10-200+", marks a nonzero stretch weight.
    text += ferrox::ToUtf8(System::Strings::Format("{1}-{0} (x:{2}-{3}, y:{4}-{5})", styleName,
                                                   GetClass()->FullName(), rect.x(),
                                                   rect.x() + rect.width(), rect.y(),
                                                   rect.y() + rect.height())
                               .Get());
    text += "   -   W: " + Number(minWidth) + "-" + Number(maxWidth) +
            (stretchWidth != 0 ? "+" : "") + ", H: " + Number(minHeight) + "-" + Number(maxHeight) +
            (stretchHeight != 0 ? "+" : "");
    return text;
}

ferrox::StringRef GUILayoutEntry::ToString() {
    return ferrox::NewString(EntryText());
}

FERROX_DESCRIBE(GUILayoutEntry) {
    ONDRA_GUILAYOUTENTRY_FIELDS(FERROX_RECORD_FIELD)
    builder.AddStaticField("indent", &indent);
    builder.Def<static_cast<void (GUILayoutEntry::*)(float, float, float, float, GUIStyle*)>(
        &GUILayoutEntry::Ctor)>(".ctor");
    FERROX_METHOD(builder, get_style);
    FERROX_METHOD(builder, set_style);
    FERROX_METHOD(builder, get_margin, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, CalcWidth, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, CalcHeight, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, SetHorizontal, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, SetVertical, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, ApplyStyleSettings, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, ToString, ferrox::kMethodVirtual);
}

// --- GUILayoutGroup ---

void GUILayoutGroup::Ctor() {
    entries = System::Collections::Generic::List<ferrox::Ref<GUILayoutEntry>>::New();
    isVertical = true;
    spacing = 0;
    windowID = -1;
    stretchableCountX = stretchableCountY = 100;
    childMinWidth = childMaxWidth = childMinHeight = childMaxHeight = 100;
    // The margin object has to exist before the base Ctor runs, because applying the style there
    // reaches this class's ApplyStyleSettings, which writes into m_Margin.
    auto margin = ferrox::New<RectOffset>();
    margin->Ctor();
    m_Margin = margin;
    GUILayoutEntry::Ctor(0, 0, 0, 0, GUIStyle::get_none().Get());
}

ferrox::Ref<GUILayoutGroup> GUILayoutGroup::New() {
    auto group = ferrox::New<GUILayoutGroup>();
    group->Ctor();
    return group;
}

void GUILayoutGroup::Add(GUILayoutEntry* entry) {
    entries->Add(ferrox::Ref<GUILayoutEntry>(entry));
}

// Hands out entries in the order they were added, one per call. Callers must therefore ask for the
// same controls in the same order as when the entries were recorded.
ferrox::Ref<GUILayoutEntry> GUILayoutGroup::GetNext() {
    if (cursor < Count())
        return At(cursor++);
    // The current event serves only the message and may be null, which leaves its name blank. In a
    // group of 3 the fourth request has cursor 3 and reports control 3, as counting starts at 0.
    ferrox::Ref<Event> current = Event::get_current();
    const std::string eventName =
        current != nullptr ? ferrox::corlib::EnumName(current->get_rawType()) : std::string();
    ferrox::Throw<System::ArgumentException>(
        "Getting control " + std::to_string(cursor) + "'s position in a group with only " +
        std::to_string(Count()) + " controls when doing " + eventName + "\nAborting");
}

// Copies the four margin numbers instead of keeping the style's object. The Calc methods write to
// m_Margin when the group has the none style, and a shared object would carry those writes into
// the style.
void GUILayoutGroup::ApplyStyleSettings(GUIStyle* style) {
    GUILayoutEntry::ApplyStyleSettings(style);
    ferrox::Ref<RectOffset> margin = IMGUIChecks::StyleOrRaise(style).get_margin();
    m_Margin->set_left(margin->left());
    m_Margin->set_right(margin->right());
    m_Margin->set_top(margin->top());
    m_Margin->set_bottom(margin->bottom());
}

void GUILayoutGroup::ApplyOptions(const GUILayoutOptions& options) {
    if (options == nullptr)
        return;
    // The base call comes first and raises on null elements, which is why the loop below reads
    // option->type without a check.
    GUILayoutEntry::ApplyOptions(options);
    using Type = GUILayoutOption::Type;
    for (std::int32_t i = 0; i < options.Length(); ++i) {
        GUILayoutOption* option = options[i].Get();
        switch (option->type) {
        case Type::fixedWidth:
        case Type::minWidth:
        case Type::maxWidth:
            userSpecifiedHeight = true;
            break;
        case Type::fixedHeight:
        case Type::minHeight:
        case Type::maxHeight:
            userSpecifiedWidth = true;
            break;
        case Type::spacing:
            // Spacing is boxed as an int32, unlike the size options, and becomes a float only
            // here.
            spacing = static_cast<float>(ferrox::UnboxAs<std::int32_t>(option->value.Get()));
            break;
        default:
            break;
        }
    }
}

// Works out the group's width limits from its children, calling each child's CalcWidth first so
// that nested groups are settled from the inside out.
void GUILayoutGroup::CalcWidth() {
    using namespace LayoutParts;
    GUIStyle& style = StyleOf(this);
    // An empty group is as wide as its padding, and returns before options, stretch or a fixed
    // width are considered.
    if (Count() == 0) {
        minWidth = maxWidth = static_cast<float>(style.get_padding()->horizontal());
        return;
    }
    childMinWidth = childMaxWidth = 0;
    stretchableCountX = 0;
    std::int32_t left = 0, right = 0;
    bool first = true;
    // Stacked children share one width, so the widest child counts, margins included. The smallest
    // left and right margins among them become the group's edges.
    if (isVertical) {
        for (std::int32_t i = 0; i < Count(); ++i) {
            ferrox::Ref<GUILayoutEntry> child = At(i);
            child->CalcWidth();
            ferrox::Ref<RectOffset> margin = child->get_margin();
            if (!IsSpace(child.Get())) {
                // The flag is used instead of i == 0 because leading spaces are skipped and must
                // not supply the starting margins.
                if (first) {
                    left = margin->left();
                    right = margin->right();
                } else {
                    left = std::min(left, margin->left());
                    right = std::min(right, margin->right());
                }
                const float horizontal = static_cast<float>(margin->horizontal());
                childMinWidth = std::max(child->minWidth + horizontal, childMinWidth);
                childMaxWidth = std::max(child->maxWidth + horizontal, childMaxWidth);
                first = false;
            }
            // Spaces are counted here too, which is how a flexible space gets its share of spare
            // room.
            stretchableCountX = AddWeights(stretchableCountX, child->stretchWidth);
        }
        // Takes out the shared edges, which return below as padding or as the group's margin.
        // Children of 100 with margins 4/4 and 90 with 10/10 give max(108, 110) - 8 = 102.
        childMinWidth -= static_cast<float>(left + right);
        childMaxWidth -= static_cast<float>(left + right);
    } else {
        std::int32_t lastRight = 0;
        for (std::int32_t i = 0; i < Count(); ++i) {
            ferrox::Ref<GUILayoutEntry> child = At(i);
            child->CalcWidth();
            ferrox::Ref<RectOffset> margin = child->get_margin();
            if (!IsSpace(child.Get())) {
                // Neighbouring margins collapse into the larger one: a right margin of 4 next to a
                // left margin of 6 leaves a gap of 6. The first control has no gap.
                const float gap =
                    first ? 0.0f : static_cast<float>(std::max(lastRight, margin->left()));
                childMinWidth += child->minWidth + spacing + gap;
                childMaxWidth += child->maxWidth + spacing + gap;
                lastRight = margin->right();
                first = false;
            } else {
                childMinWidth += child->minWidth;
                childMaxWidth += child->maxWidth;
            }
            stretchableCountX = AddWeights(stretchableCountX, child->stretchWidth);
        }
        // Each control added one spacing, one more than there are gaps between them. Widths 50 and
        // 30 with spacing 5 and margins of 4 give 55 + 39 - 5 = 89.
        childMinWidth -= spacing;
        childMaxWidth -= spacing;
        left = At(0)->get_margin()->left();
        right = lastRight;
    }
    float padLeft = 0, padRight = 0;
    // Padding and the children's edge margins overlap rather than add up: padding 10 with margin 4
    // reserves 10.
    if (!IsNone(m_Style.Get()) || userSpecifiedWidth) {
        padLeft = static_cast<float>(std::max(style.get_padding()->left(), left));
        padRight = static_cast<float>(std::max(style.get_padding()->right(), right));
    } else {
        // Without padding of its own, the group takes over its children's edge margins, so its
        // parent keeps the distance on their behalf.
        m_Margin->set_left(left);
        m_Margin->set_right(right);
    }
    // Content may raise a minimum set earlier but does not lower it.
    minWidth = std::max(minWidth, childMinWidth + padLeft + padRight);
    // With no maximum set, the group inherits its children's stretch weights plus one if its style
    // stretches. A maximum already present stops it from stretching.
    if (maxWidth == 0) {
        stretchWidth = AddWeights(stretchWidth,
                                  AddWeights(stretchableCountX, style.get_stretchWidth() ? 1 : 0));
        maxWidth = childMaxWidth + padLeft + padRight;
    } else {
        stretchWidth = 0;
    }
    maxWidth = std::max(maxWidth, minWidth);
    // A fixed width in the style comes last and overrides both content and options.
    if (style.get_fixedWidth() != 0) {
        minWidth = maxWidth = style.get_fixedWidth();
        stretchWidth = 0;
    }
}

// The vertical counterpart of CalcWidth, with the roles of the two directions exchanged. It has to
// run after widths are assigned, because a word-wrapped child measures its height from
// rect.width().
void GUILayoutGroup::CalcHeight() {
    using namespace LayoutParts;
    GUIStyle& style = StyleOf(this);
    if (Count() == 0) {
        minHeight = maxHeight = static_cast<float>(style.get_padding()->vertical());
        return;
    }
    childMinHeight = childMaxHeight = 0;
    stretchableCountY = 0;
    std::int32_t top = 0, bottom = 0;
    bool first = true;
    if (isVertical) {
        std::int32_t lastBottom = 0;
        for (std::int32_t i = 0; i < Count(); ++i) {
            ferrox::Ref<GUILayoutEntry> child = At(i);
            child->CalcHeight();
            ferrox::Ref<RectOffset> margin = child->get_margin();
            if (!IsSpace(child.Get())) {
                // The same collapsing as between columns: only the larger of the two facing
                // margins separates stacked controls.
                const float gap =
                    first ? 0.0f : static_cast<float>(std::max(lastBottom, margin->top()));
                childMinHeight += child->minHeight + spacing + gap;
                childMaxHeight += child->maxHeight + spacing + gap;
                lastBottom = margin->bottom();
                first = false;
            } else {
                childMinHeight += child->minHeight;
                childMaxHeight += child->maxHeight;
            }
            stretchableCountY = AddWeights(stretchableCountY, child->stretchHeight);
        }
        // Removes the one spacing too many, as there is one gap fewer than there are controls.
        childMinHeight -= spacing;
        childMaxHeight -= spacing;
        top = At(0)->get_margin()->top();
        bottom = lastBottom;
    } else {
        for (std::int32_t i = 0; i < Count(); ++i) {
            ferrox::Ref<GUILayoutEntry> child = At(i);
            child->CalcHeight();
            ferrox::Ref<RectOffset> margin = child->get_margin();
            if (!IsSpace(child.Get())) {
                if (first) {
                    top = margin->top();
                    bottom = margin->bottom();
                } else {
                    top = std::min(top, margin->top());
                    bottom = std::min(bottom, margin->bottom());
                }
                // In a row the tallest child decides. Its margins are not added here; they reach
                // the group through top and bottom alone.
                childMinHeight = std::max(child->minHeight, childMinHeight);
                childMaxHeight = std::max(child->maxHeight, childMaxHeight);
                first = false;
            }
            stretchableCountY = AddWeights(stretchableCountY, child->stretchHeight);
        }
    }
    float padTop = 0, padBottom = 0;
    if (!IsNone(m_Style.Get()) || userSpecifiedHeight) {
        padTop = static_cast<float>(std::max(style.get_padding()->top(), top));
        padBottom = static_cast<float>(std::max(style.get_padding()->bottom(), bottom));
    } else {
        m_Margin->set_top(top);
        m_Margin->set_bottom(bottom);
    }
    minHeight = std::max(minHeight, childMinHeight + padTop + padBottom);
    // The same rule as for widths: 0 means no maximum was set, and only then do the children's
    // weights make the group stretch.
    if (maxHeight == 0) {
        stretchHeight = AddWeights(
            stretchHeight, AddWeights(stretchableCountY, style.get_stretchHeight() ? 1 : 0));
        maxHeight = childMaxHeight + padTop + padBottom;
    } else {
        stretchHeight = 0;
    }
    maxHeight = std::max(maxHeight, minHeight);
    if (style.get_fixedHeight() != 0) {
        minHeight = maxHeight = style.get_fixedHeight();
        stretchHeight = 0;
    }
}

namespace LayoutParts {
// Across the group's axis: every child gets the group's extent less margins (and padding).
// `horizontal` picks x/width, else y/height.
void PlaceAcross(GUILayoutGroup& group, bool horizontal, float origin, float extent) {
    ferrox::Ref<RectOffset> padding = StyleOf(&group).get_padding();
    const bool styled = !IsNone(group.m_Style.Get());
    if (!styled) {
        ferrox::Ref<RectOffset> own = group.m_Margin;
        // A group with the none style had its children's edge margins moved into its own, so its
        // rectangle excludes them. Widening it lets each child subtract its own margin: x 10,
        // width 100 and margins 4/4 become origin 6, extent 108, and a child with margins 4/4
        // lands at 10 with size 100.
        origin -= static_cast<float>(horizontal ? own->left() : own->top());
        extent += static_cast<float>(horizontal ? own->horizontal() : own->vertical());
    }
    for (std::int32_t i = 0; i < group.Count(); ++i) {
        ferrox::Ref<GUILayoutEntry> child = group.At(i);
        ferrox::Ref<RectOffset> margin = child->get_margin();
        std::int32_t low = horizontal ? margin->left() : margin->top();
        std::int32_t high = horizontal ? margin->right() : margin->bottom();
        if (styled) {
            // With a style, the larger of the group's padding and the child's margin separates the
            // child from the edge, as in the Calc methods.
            low = std::max(low, horizontal ? padding->left() : padding->top());
            high = std::max(high, horizontal ? padding->right() : padding->bottom());
        }
        const float position = origin + static_cast<float>(low);
        float size = extent - static_cast<float>(high) - static_cast<float>(low);
        const bool stretches = (horizontal ? child->stretchWidth : child->stretchHeight) != 0;
        // A stretching child fills the whole extent, even beyond its maximum. Otherwise 200
        // available pixels with limits 50 to 120 give 120.
        if (!stretches)
            size = horizontal ? ClampLowFirst(size, child->minWidth, child->maxWidth)
                              : ClampLowFirst(size, child->minHeight, child->maxHeight);
        if (horizontal)
            child->SetHorizontal(position, size);
        else
            child->SetVertical(position, size);
    }
}

// Along the group's axis: sizes between minimum and maximum, spare room by stretch shares,
// collapsing margins, rounded positions and sizes.
void PlaceAlong(GUILayoutGroup& group, bool horizontal, float origin, float extent) {
    ferrox::Ref<RectOffset> padding = StyleOf(&group).get_padding();
    const std::int32_t n = group.Count();
    if (!IsNone(group.m_Style.Get())) {
        float padLow = static_cast<float>(horizontal ? padding->left() : padding->top());
        float padHigh = static_cast<float>(horizontal ? padding->right() : padding->bottom());
        // Only a group with children can ask its first and last entries for the margins at the two
        // ends.
        if (n > 0) {
            ferrox::Ref<RectOffset> firstMargin = group.At(0)->get_margin();
            ferrox::Ref<RectOffset> lastMargin = group.At(n - 1)->get_margin();
            padLow = std::max(
                padLow, static_cast<float>(horizontal ? firstMargin->left() : firstMargin->top()));
            padHigh = std::max(padHigh, static_cast<float>(horizontal ? lastMargin->right()
                                                                      : lastMargin->bottom()));
        }
        origin += padLow;
        extent -= padLow + padHigh;
    }
    const float childMin = horizontal ? group.childMinWidth : group.childMinHeight;
    const float childMax = horizontal ? group.childMaxWidth : group.childMaxHeight;
    const std::int32_t stretchable = horizontal ? group.stretchableCountX : group.stretchableCountY;
    // Spacing between entries is set aside first, so only the rest is divided among sizes and
    // stretch.
    const float available = extent - group.spacing * static_cast<float>(n - 1);
    float t = 0;
    // t says how far children grow from minimum to maximum. Totals of 100 and 300 with 200
    // available give t = 0.5, so a child ranging from 40 to 100 gets 70. Equal totals keep t at 0
    // and avoid a division by zero.
    if (childMin != childMax)
        t = std::clamp((available - childMin) / (childMax - childMin), 0.0f, 1.0f);
    float unit = 0;
    // Room beyond all maximums is split by weight: 400 available against a maximum of 300 with
    // total weight 2 gives 50 per unit. The test for at least 1 rules out dividing by a zero or
    // negative total.
    if (available > childMax && stretchable >= 1)
        unit = (available - childMax) / static_cast<float>(stretchable);
    float position = origin;
    std::int32_t lastHigh = 0;
    bool first = true;
    for (std::int32_t i = 0; i < n; ++i) {
        ferrox::Ref<GUILayoutEntry> child = group.At(i);
        const float size = horizontal ? Lerp(child->minWidth, child->maxWidth, t)
                                      : Lerp(child->minHeight, child->maxHeight, t);
        const float extra =
            unit * static_cast<float>(horizontal ? child->stretchWidth : child->stretchHeight);
        // A space leaves lastHigh untouched, so the margins of the controls on either side of it
        // still collapse with each other and are added to the space's size.
        if (!IsSpace(child.Get())) {
            ferrox::Ref<RectOffset> margin = child->get_margin();
            const std::int32_t low = horizontal ? margin->left() : margin->top();
            if (!first)
                position += static_cast<float>(std::max(lastHigh, low));
            lastHigh = horizontal ? margin->right() : margin->bottom();
            first = false;
        }
        // Only the stored values are rounded; the running position keeps its fraction so that
        // rounding errors do not build up. Three children of 33.4 start at 0, 33.4 and 66.8 and
        // are stored at 0, 33 and 67.
        if (horizontal)
            child->SetHorizontal(std::round(position), std::round(size + extra));
        else
            child->SetVertical(std::round(position), std::round(size + extra));
        position += size + extra + group.spacing;
    }
}
} // namespace LayoutParts

void GUILayoutGroup::SetHorizontal(float x, float width) {
    GUILayoutEntry::SetHorizontal(x, width);
    // With resetCoords the children start at 0 while the group's own rectangle keeps its real
    // position, as the content of a scroll view requires.
    const float origin = resetCoords ? 0.0f : x;
    if (isVertical)
        LayoutParts::PlaceAcross(*this, true, origin, width);
    else
        LayoutParts::PlaceAlong(*this, true, origin, width);
}

void GUILayoutGroup::SetVertical(float y, float height) {
    GUILayoutEntry::SetVertical(y, height);
    if (Count() == 0)
        return;
    const float origin = resetCoords ? 0.0f : y;
    // The axis along which children follow one another is split among them; on the other axis each
    // child is fitted on its own.
    if (isVertical)
        LayoutParts::PlaceAlong(*this, false, origin, height);
    else
        LayoutParts::PlaceAcross(*this, false, origin, height);
}

ferrox::StringRef GUILayoutGroup::ToString() {
    const std::string pad(static_cast<std::size_t>(std::max(0, indent)), ' ');
    std::string text =
        pad + EntryText() + " Margins: " + ferrox::ToUtf8(m_Margin->ToString().Get()) + " {\n";
    // The indent is shared by all entries, so nested groups print deeper while it is raised. It
    // has to be lowered by the same 4 afterwards, or later output would drift to the right.
    indent += 4;
    for (std::int32_t i = 0; i < Count(); ++i)
        text += ferrox::ToUtf8(At(i)->ToString().Get()) + "\n";
    text += pad + "}";
    indent -= 4;
    return ferrox::NewString(text);
}

FERROX_DESCRIBE(GUILayoutGroup) {
    ONDRA_GUILAYOUTGROUP_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&GUILayoutGroup::Ctor>();
    FERROX_METHOD(builder, Add);
    FERROX_METHOD(builder, ResetCursor);
    FERROX_METHOD(builder, GetNext);
}

// --- GUIScrollGroup ---

void GUIScrollGroup::Ctor() {
    GUILayoutGroup::Ctor();
    allowHorizontalScroll = true;
    allowVerticalScroll = true;
}

void GUIScrollGroup::CalcWidth() {
    // These limits come from options applied before the pass. They are cleared so that the base
    // class measures the content alone, and are put back afterwards.
    const float rememberedMin = minWidth, rememberedMax = maxWidth;
    if (allowHorizontalScroll)
        minWidth = maxWidth = 0;
    GUILayoutGroup::CalcWidth();
    // Keeps the content's real limits, which SetHorizontal later compares with the room it is
    // given.
    calcMinWidth = minWidth;
    calcMaxWidth = maxWidth;
    if (allowHorizontalScroll) {
        // A scroll view may be far smaller than its content: content of 500 leaves calcMinWidth at
        // 500 but asks the parent for only 32. An explicit minimum replaces that value.
        if (minWidth > 32)
            minWidth = 32;
        if (rememberedMin != 0)
            minWidth = rememberedMin;
        if (rememberedMax != 0) {
            // An explicit maximum also cancels the stretch weight gathered from the children.
            maxWidth = rememberedMax;
            stretchWidth = 0;
        }
    }
}

// Decides whether the content needs a horizontal bar and lays out the children at the content
// width, while the rectangle keeps the visible width.
void GUIScrollGroup::SetHorizontal(float x, float width) {
    float room = width;
    if (needsVerticalScrollbar) {
        GUIStyle& bar = IMGUIChecks::StyleOrRaise(verticalScrollbar.Get());
        // A vertical bar takes its width plus its left margin from the content: 200 with a bar of
        // 15 and margin 1 leaves 184.
        room -= bar.get_fixedWidth() + static_cast<float>(bar.get_margin()->left());
    }
    // Content needing 300 in a room of 184 is laid out at 300 and scrolled instead of being
    // squeezed.
    if (allowHorizontalScroll && room < calcMinWidth) {
        needsHorizontalScrollbar = true;
        minWidth = calcMinWidth;
        maxWidth = calcMaxWidth;
        GUILayoutGroup::SetHorizontal(x, calcMinWidth);
        // The base call stored the content width in the rectangle, so the visible width is written
        // back. The else branch does the same.
        rect = Rect(rect.x(), rect.y(), width, rect.height());
        clientWidth = calcMinWidth;
    } else {
        needsHorizontalScrollbar = false;
        if (allowHorizontalScroll) {
            minWidth = calcMinWidth;
            maxWidth = calcMaxWidth;
        }
        GUILayoutGroup::SetHorizontal(x, room);
        rect = Rect(rect.x(), rect.y(), width, rect.height());
        clientWidth = room;
    }
}

// Runs after SetHorizontal, which has settled needsHorizontalScrollbar by then.
void GUIScrollGroup::CalcHeight() {
    const float rememberedMin = minHeight, rememberedMax = maxHeight;
    if (allowVerticalScroll)
        minHeight = maxHeight = 0;
    GUILayoutGroup::CalcHeight();
    calcMinHeight = minHeight;
    calcMaxHeight = maxHeight;
    // The bar's room is added after the calc values are saved, so calcMinHeight describes the
    // content alone while the requested height includes the bar.
    if (needsHorizontalScrollbar) {
        GUIStyle& bar = IMGUIChecks::StyleOrRaise(horizontalScrollbar.Get());
        const float room = bar.get_fixedHeight() + static_cast<float>(bar.get_margin()->top());
        minHeight += room;
        maxHeight += room;
    }
    if (allowVerticalScroll) {
        if (minHeight > 32)
            minHeight = 32;
        // An explicit minimum height takes the place of both the measured height and the limit of
        // 32.
        if (rememberedMin != 0)
            minHeight = rememberedMin;
        if (rememberedMax != 0) {
            maxHeight = rememberedMax;
            stretchHeight = 0;
        }
    }
}

void GUIScrollGroup::SetVertical(float y, float height) {
    float room = height;
    if (needsHorizontalScrollbar) {
        GUIStyle& bar = IMGUIChecks::StyleOrRaise(horizontalScrollbar.Get());
        room -= bar.get_fixedHeight() + static_cast<float>(bar.get_margin()->top());
    }
    // Overflowing content is laid out at its full minimum height and scrolled; otherwise the
    // children get the room that is there.
    if (allowVerticalScroll && room < calcMinHeight) {
        // A vertical bar is now needed that the width pass did not allow for. Widths are assigned
        // again with the bar's room removed, then heights are measured again, since narrower text
        // may wrap onto more lines.
        if (!needsHorizontalScrollbar && !needsVerticalScrollbar) {
            GUIStyle& bar = IMGUIChecks::StyleOrRaise(verticalScrollbar.Get());
            clientWidth =
                rect.width() - bar.get_fixedWidth() - static_cast<float>(bar.get_margin()->left());
            // Staying at or above the content's minimum keeps the repeated SetHorizontal in its
            // branch without a horizontal bar.
            if (clientWidth < calcMinWidth)
                clientWidth = calcMinWidth;
            // SetHorizontal narrows the rectangle to the client width, so the outer width is saved
            // here and restored after the second measurement.
            const float outerWidth = rect.width();
            SetHorizontal(rect.x(), clientWidth);
            CalcHeight();
            rect = Rect(rect.x(), rect.y(), outerWidth, rect.height());
        }
        // The group's own limits are exchanged for the content's during the base call only, then
        // restored.
        const float rememberedMin = minHeight, rememberedMax = maxHeight;
        minHeight = calcMinHeight;
        maxHeight = calcMaxHeight;
        GUILayoutGroup::SetVertical(y, calcMinHeight);
        minHeight = rememberedMin;
        maxHeight = rememberedMax;
        // The rectangle goes back to the visible height, while clientHeight carries the full
        // content height to BeginScrollView.
        rect = Rect(rect.x(), rect.y(), rect.width(), height);
        clientHeight = calcMinHeight;
    } else {
        if (allowVerticalScroll) {
            minHeight = calcMinHeight;
            maxHeight = calcMaxHeight;
        }
        GUILayoutGroup::SetVertical(y, room);
        rect = Rect(rect.x(), rect.y(), rect.width(), height);
        clientHeight = room;
    }
}

FERROX_DESCRIBE(GUIScrollGroup) {
    ONDRA_GUISCROLLGROUP_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&GUIScrollGroup::Ctor>();
}

// --- GUIWordWrapSizer ---

void GUIWordWrapSizer::Ctor(GUIStyle* style, GUIContent* sourceContent,
                            const GUILayoutOptions& options) {
    GUILayoutEntry::Ctor(0, 0, 0, 0, style);
    // Takes a copy because the source may be a shared temporary, which can hold another control's
    // text by the time sizes are computed.
    auto copy = ferrox::New<GUIContent>();
    copy->Ctor(sourceContent);
    content = copy;
    GUILayoutEntry::ApplyOptions(options);
    // Remembers the heights set by options, with 0 meaning "measure it". CalcHeight overwrites
    // minHeight and maxHeight, so they could not tell the two cases apart later.
    forcedMinHeight = minHeight;
    forcedMaxHeight = maxHeight;
}

// Measures only the limits that are still 0. Results are stored in the same fields, so once both
// are nonzero later calls return at once.
void GUIWordWrapSizer::CalcWidth() {
    if (minWidth != 0 && maxWidth != 0)
        return;
    float measuredMin = 0, measuredMax = 0;
    LayoutParts::StyleOf(this).CalcMinMaxWidth(content.Get(), &measuredMin, &measuredMax);
    if (minWidth == 0)
        minWidth = measuredMin;
    if (maxWidth == 0)
        maxWidth = measuredMax;
}

// Wraps the text at the width assigned by SetHorizontal, so calling it earlier would measure
// against the wrong width. Starting from the forced values lets a repeated call, as in
// GUIScrollGroup::SetVertical, replace the previous height.
void GUIWordWrapSizer::CalcHeight() {
    if (forcedMinHeight != 0 && forcedMaxHeight != 0)
        return;
    const float h = LayoutParts::StyleOf(this).CalcHeight(content.Get(), rect.width());
    // Each limit is chosen separately: a measured height of 40 with only a forced maximum of 60
    // gives a range of 40 to 60.
    minHeight = forcedMinHeight != 0 ? forcedMinHeight : h;
    maxHeight = forcedMaxHeight != 0 ? forcedMaxHeight : h;
}

FERROX_DESCRIBE(GUIWordWrapSizer) {
    ONDRA_GUIWORDWRAPSIZER_FIELDS(FERROX_RECORD_FIELD)
}

} // namespace OndraEngine
