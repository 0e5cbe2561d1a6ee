// Measures the layout widgets share: the box of the widgets below an object in another object's
// space, keeping an object inside its panel's window, names read as item indexes and floor
// division for negative indexes.
#pragma once

#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Values/Bounds.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews {

// The box of the enabled widgets of active objects on `content` and below it, in `relativeTo`'s
// local space; the zero box at the origin when there are none. `considerInactive` counts every
// widget, disabled or under an inactive object, too.
OndraEngine::Bounds RelativeWidgetBounds(OndraEngine::Transform& relativeTo,
                                         OndraEngine::Transform& content,
                                         bool considerInactive = false);
// The same, the widgets gathered in a list the caller keeps (left empty), so that a layout
// measuring many children makes no array per child.
using WidgetList = OndraEngine::Component::List<UIWidget>;
OndraEngine::Bounds RelativeWidgetBounds(OndraEngine::Transform& relativeTo,
                                         OndraEngine::Transform& content, WidgetList& scratch,
                                         bool considerInactive = false);
// Moves `target` at once so that the widgets below it lie within the panel's clip window (less
// its softness under SoftClip); longer content covers the window.
void ConstrainTargetToPanel(UIPanel& panel, OndraEngine::Transform& target);
// A decimal integer (leading zeros and one sign allowed, white space around it ignored); none
// for anything else, including values beyond the 32-bit range.
std::optional<std::int32_t> ParseDecimalIndex(std::u16string_view text);
// a / b rounded towards minus infinity, and the remainder that goes with it (never negative
// for positive b). b must not be 0.
std::int32_t FloorDiv(std::int32_t a, std::int32_t b);
std::int32_t FloorMod(std::int32_t a, std::int32_t b);
// The largest whole number not above the value.
std::int32_t FloorToLine(float value);
// Coordinates of far lines saturate instead of wrapping.
std::int32_t SaturateToInt32(std::int64_t value);

} // namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews
