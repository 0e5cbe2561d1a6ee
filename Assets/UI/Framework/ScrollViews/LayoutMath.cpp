/*
 * Measures and arithmetic that layouts build on. The box functions gather the widgets below an
 * object, carry each widget's four corners through world space into the target space and keep the
 * extremes. ConstrainTargetToPanel feeds such a box, taken in the panel's space, to
 * ConstrainOffset and applies the answer as a world-space shift. The remaining functions are pure
 * integer and text helpers that keep no state and widen to 64 bits wherever an intermediate result
 * could leave the 32-bit range.
 */
#include "UI/Framework/ScrollViews/LayoutMath.h"

#include "UI/Framework/ScrollViews/ScrollMath.h"
#include "engine-api/Objects/GameObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

using OndraEngine::Bounds;
using OndraEngine::Vector2;
using OndraEngine::Vector3;

namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews {

Bounds RelativeWidgetBounds(OndraEngine::Transform& relativeTo, OndraEngine::Transform& content,
                            WidgetList& scratch, bool considerInactive) {
    // Cleared on entry so that entries left by an earlier use can't be measured, and again before
    // returning so that the caller's list doesn't keep widgets referenced.
    scratch.Clear();
    content.get_gameObject()->GetComponentsInChildren<UIWidget>(considerInactive, &scratch);
    const std::int32_t count = scratch.get_Count();
    if (count == 0)
        return Bounds(Vector3{0, 0, 0}, Vector3{0, 0, 0});
    const OndraEngine::Matrix4x4 toSpace = relativeTo.get_worldToLocalMatrix();
    // The corners' extremes, the box made of them once: a Bounds grown corner by corner works
    // its centre and extents out again at every corner.
    bool any = false;
    Vector3 lo{0, 0, 0}, hi{0, 0, 0};
    for (std::int32_t i = 0; i < count; ++i) {
        UIWidget* widget = scratch.get_Item(i).Get();
        // Being on an active object doesn't make a widget enabled, so the flag is tested here as
        // well. A destroyed widget is skipped in either mode.
        if (!OndraEngine::Object::op_Implicit(widget) ||
            (!considerInactive && !widget->get_enabled()))
            continue;
        const OndraEngine::Matrix4x4 m =
            toSpace * widget->get_transform()->get_localToWorldMatrix();
        // The widget's local corners, as its localCorners gives them, without the array.
        const OndraEngine::Vector2 pivot = widget->get_pivotOffset();
        // The pivot is a fraction of the size: a width of 100 with pivot.x 0.5 gives x0 = -50 and
        // x1 = 50.
        const float x0 = -pivot.x * static_cast<float>(widget->get_width());
        const float y0 = -pivot.y * static_cast<float>(widget->get_height());
        const float x1 = x0 + static_cast<float>(widget->get_width());
        const float y1 = y0 + static_cast<float>(widget->get_height());
        const Vector3 corners[4] = {{x0, y0, 0.0f}, {x0, y1, 0.0f}, {x1, y1, 0.0f}, {x1, y0, 0.0f}};
        for (const Vector3& corner : corners) {
            const Vector3 p = m.MultiplyPoint3x4(corner);
            // The first corner seeds both extremes. Starting from the zeros above would pull the
            // origin into the box: corners spanning x 10 to 20 would come out as 0 to 20.
            if (!any) {
                lo = hi = p;
                any = true;
                continue;
            }
            lo = Vector3{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = Vector3{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    scratch.Clear();
    Bounds box(Vector3{0, 0, 0}, Vector3{0, 0, 0});
    // Widgets may have been found and all of them skipped; the box then stays zero at the origin,
    // as for an empty list.
    if (any)
        box.SetMinMax(lo, hi);
    return box;
}

Bounds RelativeWidgetBounds(OndraEngine::Transform& relativeTo, OndraEngine::Transform& content,
                            bool considerInactive) {
    // Makes a new list on each call; the Ref holds it until the measurement is done.
    ferrox::Ref<WidgetList> scratch = WidgetList::New();
    return RelativeWidgetBounds(relativeTo, content, *scratch, considerInactive);
}

void ConstrainTargetToPanel(UIPanel& panel, OndraEngine::Transform& target) {
    ferrox::Ref<OndraEngine::Transform> space = panel.get_transform();
    const Vector2 offset = ConstrainOffset(panel, RelativeWidgetBounds(*space, target));
    if (offset.x == 0.0f && offset.y == 0.0f)
        return;
    // The offset is in the panel's space but the target is moved in world space. Subtracting the
    // transformed origin cancels the panel's position and leaves its rotation and scale: at scale
    // 0.01 without rotation, an offset of 20 in x becomes a world shift of 0.2.
    const Vector3 from = space->TransformPoint(Vector3{0, 0, 0});
    const Vector3 to = space->TransformPoint(Vector3{offset.x, offset.y, 0});
    const Vector3 p = target.get_position();
    target.set_position(Vector3{p.x + to.x - from.x, p.y + to.y - from.y, p.z + to.z - from.z});
}

namespace {
bool IsWhite(char16_t c) {
    // Space and U+0009 to U+000D only; a no-break space, for instance, makes the text fail to
    // parse.
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}
} // namespace

std::optional<std::int32_t> ParseDecimalIndex(std::u16string_view text) {
    while (!text.empty() && IsWhite(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    // Catches blank text and a lone sign. White space between sign and digits is not skipped, so
    // "- 5" fails in the loop below.
    if (text.empty())
        return std::nullopt;
    // Accumulated as a negative number, which reaches the 32-bit minimum.
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    std::int64_t value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 - (c - u'0');
        // Checked after each digit, so the 64-bit value never gets near overflow however long the
        // text is.
        if (value < kMin)
            return std::nullopt;
    }
    if (!negative)
        value = -value;
    // "-2147483648" is accepted, while "2147483648" passes the loop and is turned down here after
    // the change of sign.
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::int32_t FloorDiv(std::int32_t a, std::int32_t b) {
    const std::int64_t q = static_cast<std::int64_t>(a) / b, r = static_cast<std::int64_t>(a) % b;
    // C++ division truncates towards zero, so a quotient with a remainder whose sign differs from
    // b's is one too high: -7 / 3 gives q = -2 and r = -1, hence -3.
    const std::int64_t floor = (r != 0 && ((r < 0) != (b < 0))) ? q - 1 : q;
    return static_cast<std::int32_t>(floor);
}

std::int32_t FloorMod(std::int32_t a, std::int32_t b) {
    const std::int64_t r = static_cast<std::int64_t>(a) % b;
    // Adding b lifts a negative remainder into range and the second % brings the others back: for
    // b = 3, a = -7 goes -1, 2, 2 and a = 7 goes 1, 4, 1.
    return static_cast<std::int32_t>((r + b) % b);
}

std::int32_t FloorToLine(float value) {
    return static_cast<std::int32_t>(std::floor(value));
}

std::int32_t SaturateToInt32(std::int64_t value) {
    // The 64-bit type is named because the limits are 32-bit values. 3000000000 becomes
    // 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews
