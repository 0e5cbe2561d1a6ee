/*
 * Writes a text snapshot of the UI by walking the live objects, one tab-separated line a record.
 * DescribeDrawnWidgets takes the cameras and screen height once, then goes through panels with
 * their widgets, buttons, bare tap areas and dialogs in that order. Points pass from an object's
 * own space through its layer's camera into a Box, which Format turns into text. Panels, buttons
 * and tap areas whose layer no camera draws are left out.
 */
#include "UI/Widgets/UILayoutDump.h"

#include "UI/Widgets/LabelMarkup.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIGeometry.h"
#include "UI/Widgets/UILayerCameras.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Object.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/String.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace Vorn::UI::Widgets {
namespace {

// Grows around the points added to it. It starts inside out, so a box without points is Empty,
// while a single point gives a box of no width that still counts as one.
struct Box {
    float x0 = std::numeric_limits<float>::max(), y0 = std::numeric_limits<float>::max();
    float x1 = std::numeric_limits<float>::lowest(), y1 = std::numeric_limits<float>::lowest();
    bool Empty() const { return x0 > x1 || y0 > y1; }
    void Add(float x, float y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
};

std::string Format(const Box& box) {
    if (box.Empty())
        return "-";
    char text[96];
    std::snprintf(text, sizeof text, "%.0f %.0f %.0f %.0f", box.x0, box.y0, box.x1, box.y1);
    return text;
}

std::string Name(OndraEngine::Transform& t) {
    return ferrox::ToUtf8(t.get_gameObject()->get_name().Get());
}

// Climbs to the root and puts each parent in front, giving for example "Root/Window/Title".
std::string PathOf(OndraEngine::Transform& t) {
    std::string path = Name(t);
    for (ferrox::Ref<OndraEngine::Transform> p = t.get_parent(); p; p = p->get_parent())
        path = Name(*p) + "/" + path;
    return path;
}

// The text of a label as drawn: markup removed, tabs and line breaks as spaces.
std::string ShownText(UILabel& label) {
    ferrox::Ref<System::String> text = label.get_text();
    if (!text)
        return "";
    // Markup is stripped only where the label interprets it; otherwise the brackets are part of
    // what is shown.
    std::u16string plain =
        label.get_supportEncoding() ? StripMarkup(text->View()) : std::u16string(text->View());
    // A tab would start a new field and a line break a new record, so neither may stay in the
    // text.
    for (char16_t& c : plain)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    return ferrox::ToUtf8(ferrox::NewStringUtf16(plain).Get());
}

// Points of an object's space on the screen, y down from the top edge.
struct ToScreen {
    OndraEngine::Camera* camera;
    float height;
    // The camera counts y up from the bottom and the record counts it down from the top: with a
    // height of 720, a point at 700 becomes 20. The camera must not be null, which callers check
    // first.
    void Add(Box& box, OndraEngine::Transform& t, float x, float y) const {
        const OndraEngine::Vector3 world = t.TransformPoint({x, y, 0.0f});
        const OndraEngine::Vector3 s = camera->WorldToScreenPoint(world);
        box.Add(s.x, height - s.y);
    }
};

// The bounds of the widget's own corners, whatever its fill covers. Each corner is projected, so a
// turned widget gets the upright box around it.
Box WidgetBox(UIWidget& widget, const ToScreen& screen) {
    Box box;
    ferrox::Ref<OndraEngine::Transform> t = widget.get_transform();
    auto corners = widget.get_localCorners();
    for (std::int32_t i = 0; i < corners.Length(); ++i)
        screen.Add(box, *t, corners[i].x, corners[i].y);
    return box;
}

// A dialog's root: an object with a dialog appearance, or one named "...Dialog" (a prefab's
// clone "...Dialog(Clone)").
bool IsDialog(OndraEngine::GameObject& object) {
    std::string name = ferrox::ToUtf8(object.get_name().Get());
    // Everything from the last "(Clone)" on is cut, so "ShopDialog(Clone)" is compared as
    // "ShopDialog".
    if (const std::size_t clone = name.rfind("(Clone)"); clone != std::string::npos)
        name.erase(clone);
    // The length must exceed six: an object named just "Dialog" does not match by name.
    if (name.size() > 6 && name.compare(name.size() - 6, 6, "Dialog") == 0)
        return true;
    for (const auto& component : object.GetComponents<OndraEngine::Component>()) {
        if (!OndraEngine::IsAlive(component))
            continue;
        // The parent classes are searched too, so a component derived from a dialog appearance
        // counts whatever its own name is.
        for (const ferrox::Class* c = component->GetClass(); c != nullptr; c = c->parent)
            if (c->name.find("DialogAppearance") != std::string::npos)
                return true;
    }
    return false;
}

} // namespace

std::string DescribeDrawnWidgets() {
    const LayerCameras cameras;
    const float height = cameras.Height();
    std::string out;
    char line[128];
    std::snprintf(line, sizeof line, "screen\t%.0f\t%.0f\n", cameras.Width(), height);
    out += line;
    // Counts recorded widgets across all panels. A panel's line carries the count before its own
    // widgets: the first panel has 0 and its first widget 1, and a panel following three widgets
    // has 3.
    std::int32_t order = 0;
    // Made between two frames' numberings (a panel brought forward since), the record would give
    // queues the frame does not draw with.
    UIPanel::NumberRenderQueues();
    for (const ferrox::Ref<UIPanel>& panel : UIPanel::DrawingOrder()) {
        ferrox::Ref<OndraEngine::Transform> pt = panel->get_transform();
        OndraEngine::Camera* camera = cameras.For(panel->get_gameObject()->get_layer());
        if (camera == nullptr)
            continue;
        const ToScreen screen{camera, height};
        // Stays empty, and so prints "-", for a panel that is not clipped or that clips by a
        // texture mask.
        Box clip;
        OndraEngine::Vector4 region{};
        OndraEngine::Vector2 softness{};
        if (panel->GetEffectiveClipRegion(region, softness) &&
            panel->get_clipping() != UIDrawCallClipping::TextureMask) {
            // The region is a centre and a size, so half the size goes to each side: centre x 100
            // and width 200 reach from 0 to 200. Clip regions that do not meet come back as a
            // speck far away, which is recorded as a box and not as "-".
            screen.Add(clip, *pt, region.x - region.z * 0.5f, region.y - region.w * 0.5f);
            screen.Add(clip, *pt, region.x + region.z * 0.5f, region.y + region.w * 0.5f);
        }
        ferrox::Ref<UIDrawCall> first = panel->GetDrawCall(0);
        // A panel without draw calls is still recorded, with 0 as its first queue.
        out += "panel\t" + std::to_string(order) + "\t" + PathOf(*pt) + "\t" +
               std::to_string(panel->get_depth()) + "\t" +
               std::to_string(first ? first->get_renderQueue() : 0) + "\t" +
               std::to_string(panel->get_drawCallCount()) + "\t" + Format(clip) + "\n";
        for (const UIPanel::DrawnWidget& drawn : panel->DrawnWidgets()) {
            // The panel's list holds widgets weakly and dates from its last build, so one may have
            // been destroyed, disabled or hidden since. Those are passed over and take no order
            // number.
            ferrox::Ref<UIWidget> widget = drawn.widget.Lock();
            if (!OndraEngine::IsAlive(widget) || !widget->get_enabled() ||
                !widget->get_gameObject()->get_activeInHierarchy())
                continue;
            ferrox::Ref<OndraEngine::Transform> t = widget->get_transform();
            // The bounds of the vertices last filled, which can differ from the widget's
            // rectangle. Without a fill they stay empty and print "-".
            Box quads;
            if (const UIGeometry* fill = widget->LastFill())
                for (const OndraEngine::Vector3& v : fill->verts)
                    screen.Add(quads, *t, v.x, v.y);
            std::string kind = widget->GetClass()->name;
            std::string text;
            if (auto* label = dynamic_cast<UILabel*>(widget.Get()))
                text = ShownText(*label);
            char alpha[32];
            std::snprintf(alpha, sizeof alpha, "%.2f", widget->get_alpha() * panel->get_alpha());
            out += "widget\t" + std::to_string(++order) + "\t" + kind + "\t" + PathOf(*t) + "\t" +
                   Format(WidgetBox(*widget, screen)) + "\t" + Format(quads) + "\t" + Format(clip) +
                   "\t" + alpha + "\t" + text + "\n";
        }
    }
    // Buttons: the face's rectangle, the first drawn caption below them, and whether a picture
    // other than the face is drawn below them.
    for (const ferrox::Ref<UIButton>& button : OndraEngine::Object::FindObjectsOfType<UIButton>()) {
        if (!OndraEngine::IsAlive(button) || !button->get_enabled() ||
            !button->get_gameObject()->get_activeInHierarchy())
            continue;
        ferrox::Ref<OndraEngine::GameObject> object = button->get_gameObject();
        // The widget on the button's own object is preferred; the tween target's is looked up only
        // when there is none.
        ferrox::Ref<UIWidget> face = object->GetComponent<UIWidget>();
        if (!face)
            if (ferrox::Ref<OndraEngine::GameObject> target = button->tweenTarget)
                face = target->GetComponent<UIWidget>();
        if (!OndraEngine::IsAlive(face) || !face->get_drawCall())
            continue; // a button without a drawn face shows nothing to check
        OndraEngine::Camera* camera = cameras.For(object->get_layer());
        if (camera == nullptr)
            continue;
        const ToScreen screen{camera, height};
        std::string caption;
        bool icon = false;
        for (const ferrox::Ref<UIWidget>& inner :
             object->GetComponentsInChildren<UIWidget>(false)) {
            // Hidden, undrawn and almost transparent widgets (alpha up to 0.01) give neither a
            // caption nor an icon.
            if (!OndraEngine::IsAlive(inner) || !inner->get_enabled() || !inner->get_drawCall() ||
                inner->get_alpha() <= 0.01f)
                continue;
            // The first label with any text gives the caption and later ones are ignored. A label
            // never counts as an icon.
            if (auto* label = dynamic_cast<UILabel*>(inner.Get())) {
                if (caption.empty())
                    caption = ShownText(*label);
            } else if (inner.Get() != face.Get()) {
                icon = true;
            }
        }
        // Line breaks have become spaces by now, so a text of nothing but blanks counts as no
        // caption, the same as an empty one.
        if (caption.find_first_not_of(' ') == std::string::npos)
            caption = "-";
        out += "button\t" + PathOf(*button->get_transform()) + "\t" +
               PathOf(*face->get_transform()) + "\t" + Format(WidgetBox(*face, screen)) + "\t" +
               caption + "\t" + (icon ? "icon" : "-") + "\n";
    }
    // Tap areas without a drawn face (a globe's spot): the collider's box, as the event camera
    // sees it.
    for (const ferrox::Ref<UIButton>& button : OndraEngine::Object::FindObjectsOfType<UIButton>()) {
        if (!OndraEngine::IsAlive(button) || !button->get_enabled() ||
            !button->get_gameObject()->get_activeInHierarchy())
            continue;
        ferrox::Ref<OndraEngine::GameObject> object = button->get_gameObject();
        // Only buttons with neither a widget of their own nor a tween target are taken here; the
        // others belong to the loop above.
        if (ferrox::Ref<UIWidget> face = object->GetComponent<UIWidget>();
            OndraEngine::IsAlive(face) || button->tweenTarget)
            continue;
        ferrox::Ref<OndraEngine::BoxCollider> box =
            object->GetComponent<OndraEngine::BoxCollider>();
        OndraEngine::Camera* camera = cameras.For(object->get_layer());
        if (!OndraEngine::IsAlive(box) || !box->get_enabled() || camera == nullptr)
            continue;
        const ScreenBox on = ColliderOnScreen(*box, camera);
        Box area;
        // Turning y over swaps top and bottom, so maxY gives the upper edge: with a height of 720,
        // 100 to 150 from the bottom becomes 570 to 620 from the top.
        area.Add(on.minX, height - on.maxY);
        area.Add(on.maxX, height - on.minY);
        out += "tap\t" + PathOf(*object->get_transform()) + "\t" + Format(area) + "\n";
    }
    // Every active object is tested by itself, so a dialog nested in another gets its own line. No
    // camera is needed, as the record holds only a path.
    for (const ferrox::Ref<OndraEngine::Transform>& t :
         OndraEngine::Object::FindObjectsOfType<OndraEngine::Transform>()) {
        if (!OndraEngine::IsAlive(t) || !t->get_gameObject()->get_activeInHierarchy())
            continue;
        if (IsDialog(*t->get_gameObject()))
            out += "dialog\t" + PathOf(*t) + "\n";
    }
    return out;
}

} // namespace Vorn::UI::Widgets
