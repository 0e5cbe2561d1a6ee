#include "SampleViewPrefab.h"

#include "Core/Math/AnimationCurve.h"
#include "SampleAtlas.h"
#include "SampleCaptions.h"
#include "SampleDialogSlide.h"
#include "SampleScreenLayouts.h"
#include "SampleWidgetLook.h"
#include "ScriptFieldBytes.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/ScrollViews/UINestedGridVisibilityProvider.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/ScrollViews/UIVirtualGridScroll.h"
#include "UI/Framework/ScrollViews/UIVirtualScrollView.h"
#include "UI/Framework/ScrollViews/UIWidgetGrid.h"
#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Framework/ScrollViews/WidgetFitting.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Widgets/EventDelegate.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UITweens.h"
#include "UI/Widgets/UIWidget.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

namespace sample_content {
namespace {

constexpr const char* kPrefabWidgetKitNamespace = "";
constexpr const char* kPrefabViewsNamespace = "Vorn.Tarnwick.UIIoC.Common.Views";
constexpr const char* kPrefabLabelsNamespace = "Vorn.Tarnwick.UIIoC.Common.Localization";

void Floats(FieldRecord& record, const char* name, std::initializer_list<float> values) {
    record.Named(name);
    for (float value : values) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        AppendInt32(record.Bytes(), bits);
    }
}

// A curve from 0 to 1 over a second, holding its end values outside it.
void UnitCurve(FieldRecord& record, const char* name) {
    record.Named(name);
    AppendInt32(record.Bytes(), 2);
    for (float key : {0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}) {
        uint32_t bits = 0;
        std::memcpy(&bits, &key, sizeof bits);
        AppendInt32(record.Bytes(), bits);
    }
    AppendInt32(record.Bytes(), kCurveWrapClamp);
    AppendInt32(record.Bytes(), kCurveWrapClamp);
}

// The bytes a stored field of type T takes when the sample leaves it at the kit's zero. A type
// with no writer here writes nothing: were such a field stored, the class check names it.
template <class T> struct Zero {
    static void Write(FieldRecord& record, const char* name) {
        if constexpr (std::is_enum_v<T> || std::is_integral_v<T>)
            record.Int(name, 0);
    }
};
template <> struct Zero<bool> {
    static void Write(FieldRecord& record, const char* name) { record.Bool(name, false); }
};
template <> struct Zero<float> {
    static void Write(FieldRecord& record, const char* name) { record.Float(name, 0.0f); }
};
template <> struct Zero<OndraEngine::Vector2> {
    static void Write(FieldRecord& record, const char* name) { Floats(record, name, {0, 0}); }
};
template <> struct Zero<OndraEngine::Vector3> {
    static void Write(FieldRecord& record, const char* name) { Floats(record, name, {0, 0, 0}); }
};
template <> struct Zero<OndraEngine::Vector4> {
    static void Write(FieldRecord& record, const char* name) { Floats(record, name, {0, 0, 0, 0}); }
};
template <> struct Zero<OndraEngine::Color> {
    static void Write(FieldRecord& record, const char* name) { Floats(record, name, {1, 1, 1, 1}); }
};
template <class T> struct Zero<ferrox::Ref<T>> {
    static void Write(FieldRecord& record, const char* name) { record.Reference(name, 0, 0); }
};
template <> struct Zero<ferrox::Ref<System::String>> {
    static void Write(FieldRecord& record, const char* name) { record.String(name, ""); }
};
// A curve with no keys.
template <> struct Zero<ferrox::Ref<OndraEngine::AnimationCurve>> {
    static void Write(FieldRecord& record, const char* name) {
        record.Named(name);
        AppendInt32(record.Bytes(), 0);
        AppendInt32(record.Bytes(), kCurveWrapClamp);
        AppendInt32(record.Bytes(), kCurveWrapClamp);
    }
};
template <class T> struct Zero<ferrox::Ref<System::Collections::Generic::List<T>>> {
    static void Write(FieldRecord& record, const char* name) {
        record.Named(name);
        AppendInt32(record.Bytes(), 0);
    }
};
template <class T> struct Zero<ferrox::ArrayRef<T>> {
    static void Write(FieldRecord& record, const char* name) {
        record.Named(name);
        AppendInt32(record.Bytes(), 0);
    }
};

bool Stored(const char* name, uint16_t flags, const std::vector<std::string>& marked) {
    return StoredFieldNames({DeclaredField{name, flags}}, marked).size() == 1;
}

// Values the sample sets on a kit behaviour, by field name; the rest stay at the kit's zero.
using Settings = std::map<std::string, std::function<void(FieldRecord&, const char*)>>;

#define SAMPLE_VIEW_ZERO(type_, name_, flags_)                                                     \
    if (Stored(#name_, flags_, marked)) {                                                          \
        if (const auto set = settings.find(#name_); set != settings.end())                         \
            set->second(record, #name_);                                                           \
        else                                                                                       \
            Zero<type_>::Write(record, #name_);                                                    \
    }
// A writer of a class whose protected fields in `marked_` are stored too.
#define SAMPLE_VIEW_MARKED_KIT_WRITER(Function_, marked_, ...)                                     \
    void Function_(FieldRecord& record, const Settings& settings) {                                \
        const std::vector<std::string>& marked = marked_;                                          \
        __VA_ARGS__                                                                                \
    }
#define SAMPLE_VIEW_KIT_WRITER(Function_, ...)                                                     \
    SAMPLE_VIEW_MARKED_KIT_WRITER(Function_, kNoneMarked, __VA_ARGS__)
const std::vector<std::string> kNoneMarked;
#define SAMPLE_VIEW_MARK(name_) #name_,
const std::vector<std::string> kProgressBarMarked = {VORN_UIPROGRESSBAR_STORED(SAMPLE_VIEW_MARK)};
#undef SAMPLE_VIEW_MARK
SAMPLE_VIEW_KIT_WRITER(ToggleFields, VORN_UITOGGLE_FIELDS(SAMPLE_VIEW_ZERO))
SAMPLE_VIEW_MARKED_KIT_WRITER(ProgressBarFields, kProgressBarMarked,
                              VORN_UIPROGRESSBAR_FIELDS(SAMPLE_VIEW_ZERO))
SAMPLE_VIEW_KIT_WRITER(CustomScrollViewFields, VORN_UICUSTOMSCROLLVIEW_FIELDS(SAMPLE_VIEW_ZERO))
SAMPLE_VIEW_KIT_WRITER(VirtualGridFields, VORN_UIVIRTUALGRID_FIELDS(SAMPLE_VIEW_ZERO))
SAMPLE_VIEW_KIT_WRITER(ScrollViewFields, VORN_UISCROLLVIEW_FIELDS(SAMPLE_VIEW_ZERO))
SAMPLE_VIEW_KIT_WRITER(WidgetGridFields, VORN_UIWIDGETGRID_FIELDS(SAMPLE_VIEW_ZERO))
SAMPLE_VIEW_KIT_WRITER(GridFields, VORN_UIGRID_FIELDS(SAMPLE_VIEW_ZERO))
SAMPLE_VIEW_KIT_WRITER(VirtualScrollViewFields, VORN_UIVIRTUALSCROLLVIEW_FIELDS(SAMPLE_VIEW_ZERO))
SAMPLE_VIEW_KIT_WRITER(InputFields, VORN_UIINPUT_FIELDS(SAMPLE_VIEW_ZERO))
SAMPLE_VIEW_KIT_WRITER(WidgetScalerFields, VORN_WIDGETSCALER_FIELDS(SAMPLE_VIEW_ZERO))
SAMPLE_VIEW_KIT_WRITER(NestedGridVisibilityFields,
                       VORN_UINESTEDGRIDVISIBILITYPROVIDER_FIELDS(SAMPLE_VIEW_ZERO))
SAMPLE_VIEW_KIT_WRITER(WidgetCenterFields, VORN_WIDGETCENTER_FIELDS(SAMPLE_VIEW_ZERO))
SAMPLE_VIEW_KIT_WRITER(TableFields, VORN_UITABLE_FIELDS(SAMPLE_VIEW_ZERO))
SAMPLE_VIEW_KIT_WRITER(WidgetTableFields, VORN_UIWIDGETTABLE_FIELDS(SAMPLE_VIEW_ZERO))
SAMPLE_VIEW_KIT_WRITER(VirtualGridScrollFields, VORN_UIVIRTUALGRIDSCROLL_FIELDS(SAMPLE_VIEW_ZERO))
SAMPLE_VIEW_KIT_WRITER(ButtonFields, VORN_UIBUTTONCOLOR_FIELDS(SAMPLE_VIEW_ZERO)
                                         VORN_UIBUTTON_FIELDS(SAMPLE_VIEW_ZERO))
SAMPLE_VIEW_KIT_WRITER(DelayCallFields, VORN_DELAYDELEGATECALL_FIELDS(SAMPLE_VIEW_ZERO))
SAMPLE_VIEW_KIT_WRITER(CurvesColorFields, VORN_UIANIMATIONCURVESBASE_FIELDS(SAMPLE_VIEW_ZERO)
                                              VORN_UIANIMATIONCURVESCOLOR_FIELDS(SAMPLE_VIEW_ZERO))
SAMPLE_VIEW_KIT_WRITER(CurvesScaleFields, VORN_UIANIMATIONCURVESBASE_FIELDS(SAMPLE_VIEW_ZERO)
                                              VORN_UIANIMATIONCURVESSCALE_FIELDS(SAMPLE_VIEW_ZERO))
SAMPLE_VIEW_KIT_WRITER(CurvesPositionFields,
                       VORN_UIANIMATIONCURVESBASE_FIELDS(SAMPLE_VIEW_ZERO)
                           VORN_UIANIMATIONCURVESPOSITION_FIELDS(SAMPLE_VIEW_ZERO))
SAMPLE_VIEW_KIT_WRITER(CurvesBlendFields,
                       VORN_UIANIMATIONCURVESBASE_FIELDS(SAMPLE_VIEW_ZERO)
                           VORN_UIANIMATIONCURVESBLENDWITHWHITE_FIELDS(SAMPLE_VIEW_ZERO))
SAMPLE_VIEW_KIT_WRITER(CurvesGroupFields, VORN_UIANIMATIONCURVESGROUP_FIELDS(SAMPLE_VIEW_ZERO))
#undef SAMPLE_VIEW_KIT_WRITER
#undef SAMPLE_VIEW_MARKED_KIT_WRITER
#undef SAMPLE_VIEW_ZERO

#define SAMPLE_VIEW_FIELD(type_, name_, flags_) DeclaredField{#name_, flags_},
#define SAMPLE_VIEW_STORED(...) StoredFieldNames({__VA_ARGS__})

void SetInt(FieldRecord& record, const char* name, int32_t value) {
    record.Int(name, value);
}

// The tween group of a view's own slide, apart from the intros' group 0.
constexpr int32_t kOwnTweenGroup = 1;

const Settings kButtonSettings = {
    {"hover",
     [](FieldRecord& r, const char* n) {
         Floats(r, n, {0.88f, 0.88f, 0.88f, 1.0f});
     }},
    {"pressed",
     [](FieldRecord& r, const char* n) {
         Floats(r, n, {0.72f, 0.72f, 0.72f, 1.0f});
     }},
    {"disabledColor",
     [](FieldRecord& r, const char* n) {
         Floats(r, n, {0.5f, 0.5f, 0.5f, 1.0f});
     }},
    {"duration", [](FieldRecord& r, const char* n) { r.Float(n, 0.2f); }},
};
// A screen's panel numbers its draw calls from the kit's first queue; a list's panel draws after
// the screen's own widgets (its backdrop first among them).
constexpr int32_t kScreenQueue = 3000;
constexpr int32_t kListQueue = 3100;
// A dialog's own panel draws past any screen's lists; its lists 300 later.
constexpr int32_t kViewDialogQueue = 3300;
constexpr int32_t kViewDialogListQueueStep = 300;
// The panel depth of a notification shown as a screen over the screen's dialogs: past the depths
// the opened dialogs are brought forward to.
constexpr int32_t kFramedScreenDepth = 100;
// A vertical scroll with momentum and spring, kept within its panel, content from the top.
const Settings kScrollSettings = {
    {"movement",
     [](FieldRecord& r, const char* n) {
         SetInt(r, n, static_cast<int32_t>(UIScrollViewMovement::Vertical));
     }},
    {"dragEffect",
     [](FieldRecord& r, const char* n) {
         SetInt(r, n, static_cast<int32_t>(UIScrollViewDragEffect::MomentumAndSpring));
     }},
    {"restrictWithinPanel", [](FieldRecord& r, const char* n) { r.Bool(n, true); }},
    {"smoothDragStart", [](FieldRecord& r, const char* n) { r.Bool(n, true); }},
    {"iOSDragEmulation", [](FieldRecord& r, const char* n) { r.Bool(n, true); }},
    {"scrollWheelFactor", [](FieldRecord& r, const char* n) { r.Float(n, 0.25f); }},
    {"momentumAmount", [](FieldRecord& r, const char* n) { r.Float(n, 35.0f); }},
    {"showScrollBars",
     [](FieldRecord& r, const char* n) {
         SetInt(r, n, static_cast<int32_t>(UIScrollViewShowCondition::OnlyIfNeeded));
     }},
    {"contentPivot",
     [](FieldRecord& r, const char* n) { SetInt(r, n, static_cast<int32_t>(UIWidgetPivot::Top)); }},
};
// Items of 320 units in rows of three, placed from the top.
const Settings kVirtualGridSettings = {
    {"pivot", [](FieldRecord& r,
                 const char* n) { SetInt(r, n, static_cast<int32_t>(UIWidgetPivot::TopLeft)); }},
    {"maxPerLine", [](FieldRecord& r, const char* n) { SetInt(r, n, 3); }},
    {"cellWidth", [](FieldRecord& r, const char* n) { r.Float(n, 220.0f); }},
    {"cellHeight", [](FieldRecord& r, const char* n) { r.Float(n, 320.0f); }},
    {"hideInactive", [](FieldRecord& r, const char* n) { r.Bool(n, true); }},
};
// Tiles of 240 x 200 units in rows of three.
const Settings kGridSettings = {
    {"maxPerLine", [](FieldRecord& r, const char* n) { SetInt(r, n, 3); }},
    {"cellWidth", [](FieldRecord& r, const char* n) { r.Float(n, 240.0f); }},
    {"cellHeight", [](FieldRecord& r, const char* n) { r.Float(n, 200.0f); }},
    {"hideInactive", [](FieldRecord& r, const char* n) { r.Bool(n, true); }},
};
const Settings kNestedVisibilitySettings = {
    {"maxPerLine", [](FieldRecord& r, const char* n) { SetInt(r, n, 3); }},
    {"cellSize", [](FieldRecord& r, const char* n) { SetInt(r, n, 320); }},
};
// A grid scroll over rows of three 320-unit cells (the virtual grid's).
const Settings kGridScrollSettings = {
    {"maxPerLine", [](FieldRecord& r, const char* n) { SetInt(r, n, 3); }},
    {"cellSize", [](FieldRecord& r, const char* n) { SetInt(r, n, 320); }},
};
const Settings kCenterSettings = {
    {"CenterX", [](FieldRecord& r, const char* n) { r.Bool(n, true); }},
};
const Settings kTableSettings = {
    {"columns", [](FieldRecord& r, const char* n) { SetInt(r, n, 1); }},
    {"hideInactive", [](FieldRecord& r, const char* n) { r.Bool(n, true); }},
};
const Settings kAlphaCurveSettings = {
    {"AnimateColorA", [](FieldRecord& r, const char* n) { r.Bool(n, true); }},
    {"ColorA", UnitCurve},
};

// Scale and position curves run their axes over a second; the views set their ends.
const Settings kScaleCurveSettings = {
    {"AnimateScaleX", [](FieldRecord& r, const char* n) { r.Bool(n, true); }},
    {"AnimateScaleY", [](FieldRecord& r, const char* n) { r.Bool(n, true); }},
    {"ScaleX", UnitCurve},
    {"ScaleY", UnitCurve},
};
const Settings kPositionCurveSettings = {
    {"Relative", [](FieldRecord& r, const char* n) { r.Bool(n, true); }},
};
const Settings kBlendCurveSettings = {
    {"BlendFactor", UnitCurve},
};
const Settings kNoSettings = {};

// A bar's track: its sprite darkened, under the fill in the sprite's own colour.
constexpr WidgetColor kPartTrackColor = {0.3f, 0.3f, 0.3f, 1.0f};

// Where a widget's left edge crosses its middle line, about the widget's own origin (its pivot).
LayoutPosition PartLeftMiddle(const WidgetLook& look) {
    const auto pivot = static_cast<int32_t>(look.pivot);
    const float fromLeft = static_cast<float>(pivot % 3) / 2.0f;       // left 0 .. right 1
    const float fromBottom = static_cast<float>(2 - pivot / 3) / 2.0f; // bottom 0 .. top 1
    return {-fromLeft * static_cast<float>(look.width),
            (0.5f - fromBottom) * static_cast<float>(look.height), 0.0f};
}

// Children are laid out in rows over the frame, top left first.
constexpr int kColumns = 4;
constexpr float kCellWidth = 160.0f;
// How far apart the elements of an array part stand.
constexpr float kArrayStep = 90.0f;
constexpr float kCellHeight = 48.0f;

class PrefabBuilder {
public:
    PrefabBuilder(const ViewPrefabDeclaration& declared, const LayoutClassFields& classes,
                  ViewPrefab& prefab, std::string& error)
        : m_Declared(declared), m_Classes(classes), m_Prefab(prefab), m_Error(error) {}
    bool Ok() const { return m_Ok; }

    void Build() {
        m_Prefab.path = m_Declared.path;
        m_Prefab.root.name = m_Declared.path;
        LayoutComponent view;
        view.className = m_Declared.className;
        view.nameSpace = m_Declared.nameSpace;
        FieldRecord record(view.fields);
        for (const ViewPartField& field : m_Declared.fields)
            Give(view, record, field);
        NestVisibilityUnderGrid(view);
        for (const ViewPrefabDeclaration::Scrolled& scrolled : m_Declared.scrolled)
            NestUnderScrollView(view, scrolled);
        NestListRootUnderScroll(view);
        for (const PlacedField& placed : m_Declared.placed)
            if (!placed.under.empty())
                NestUnderScrollView(view, {placed.field, placed.under}, true);
        if (m_Ok)
            m_Ok =
                SameFields(m_Declared.className, record.Names(), m_Declared.storedNames, m_Error);
        m_Prefab.root.components.insert(m_Prefab.root.components.begin(), std::move(view));
        AddLaidOutCaptions();
        AddLaidOutIcons();
        AddLaidOutTitle();
        HideLaidOut();
        const bool slides = m_Declared.dialog && !m_Declared.pop;
        const bool hangs = slides && !m_Declared.centredSlide;
        if (m_Declared.backdrop) {
            WidgetLook look;
            look.width = static_cast<int32_t>(m_Declared.width);
            look.height = static_cast<int32_t>(m_Declared.height);
            look.depth = -10;
            look.color = {0.12f, 0.14f, 0.2f, 1.0f};
            LayoutNode& backdrop = Child(m_Prefab.root, "Backdrop");
            backdrop.position = {0.0f, 0.0f, 0.0f};
            if (m_Declared.dialog || m_Declared.framed) {
                // A dialog's frame: a lit panel with a rim, over a dimmed screen.
                look.color = {1.0f, 1.0f, 1.0f, 1.0f};
                backdrop.components.push_back(Sprite(look, "Panel"));
                AddDialogFrame(backdrop);
            } else if (m_Declared.backdropSprite) {
                look.color = {1.0f, 1.0f, 1.0f, 1.0f};
                backdrop.components.push_back(Sprite(look, m_Declared.backdropSprite));
            } else {
                backdrop.components.push_back(Sprite(look, "Backdrop"));
            }
        }
        if (slides)
            AddSlideBounds(hangs);
        if (m_Declared.dialog && m_Ok &&
            !(m_Declared.pop
                  ? AppendDialogPop(m_Prefab.root.components, m_Classes, m_Error)
                  : AppendDialogSlide(m_Prefab.root.components, kSlideBounds, m_Classes, m_Error)))
            m_Ok = false;
        if (slides && !hangs && m_Ok)
            FollowTheSlideBounds();
        if (hangs) {
            const float room =
                m_Declared.fullscreenSlide ? static_cast<float>(kUIHeight) : RoomUnderTheMainBar();
            HangBelowTheScreen(m_Prefab.root, m_Declared.height / 2.0f, m_Declared.height,
                               kSlideBounds, room, FrameRoom(room));
            if (m_Declared.fullscreenSlide)
                HoldClippedScrollViewsAtRest();
        }
        if ((m_Declared.dialog || m_Declared.framed) && m_Ok)
            DrawOverTheScreen();
        LayoutNode atlas;
        if (!SampleAtlasNode(atlas, m_Classes, m_Error))
            m_Ok = false;
        m_Prefab.root.children.push_back(std::move(atlas));
    }

private:
    static LayoutComponent Behaviour(const char* className, const char* nameSpace) {
        LayoutComponent component;
        component.className = className;
        component.nameSpace = nameSpace;
        return component;
    }

    // A grid nested in a scrolled list finds its clip panel when it is enabled, so it cannot be
    // enabled before the view is placed in the list: the visibility provider sits under the
    // grid, and the grid is stored inactive (a closed category), to be shown once placed.
    void NestVisibilityUnderGrid(LayoutComponent& view) {
        const ViewPartField* grid = nullptr;
        const ViewPartField* provider = nullptr;
        for (const ViewPartField& field : m_Declared.fields) {
            if (field.part == ViewPart::VirtualGrid && !grid)
                grid = &field;
            if (field.part == ViewPart::NestedGridVisibility && !provider)
                provider = &field;
        }
        if (!grid || !provider)
            return;
        auto& children = m_Prefab.root.children;
        auto named = [&children](const char* name) {
            return std::find_if(children.begin(), children.end(),
                                [name](const LayoutNode& n) { return n.name == name; });
        };
        auto moved = named(provider->name);
        if (moved == children.end() || named(grid->name) == children.end())
            return;
        LayoutNode node = std::move(*moved);
        children.erase(moved);
        node.position = {};
        LayoutNode& gridNode = *named(grid->name);
        gridNode.active = false;
        gridNode.children.push_back(std::move(node));
        for (LayoutReference& reference : view.references)
            if (reference.node == provider->name)
                reference.node = std::string(grid->name) + "/" + provider->name;
    }

    // A list's content scrolls only inside the scroll view's panel: its child moves under the
    // scroll view's, at its origin, and the references to it follow. False with an error when
    // either child is missing.
    // A placed field keeps its place (about its new parent) when `keepPlace` is set.
    void NestUnderScrollView(LayoutComponent& view, const ViewPrefabDeclaration::Scrolled& pair,
                             bool keepPlace = false) {
        if (!m_Ok)
            return;
        auto& children = m_Prefab.root.children;
        auto named = [&children](const std::string& name) {
            return std::find_if(children.begin(), children.end(),
                                [&name](const LayoutNode& n) { return n.name == name; });
        };
        // The parent may be an element of an array field ("FIELD/N").
        auto parentOf = [&]() -> LayoutNode* {
            const std::size_t slash = pair.scroll.find('/');
            auto holder = named(pair.scroll.substr(0, slash));
            if (holder == children.end())
                return nullptr;
            return slash == std::string::npos ? &*holder
                                              : FindNode(*holder, pair.scroll.substr(slash + 1));
        };
        auto moved = named(pair.content);
        if (moved == children.end() || parentOf() == nullptr) {
            m_Error = std::string(m_Declared.className) + ": no child " + pair.content +
                      " to scroll in " + pair.scroll;
            m_Ok = false;
            return;
        }
        LayoutNode node = std::move(*moved);
        children.erase(moved);
        if (!keepPlace)
            node.position = {};
        parentOf()->children.push_back(std::move(node));
        const std::string prefix = pair.content + "/";
        const std::string nested = pair.scroll + "/" + pair.content;
        auto follow = [&](std::vector<LayoutComponent>& components) {
            for (LayoutComponent& component : components)
                for (LayoutReference& reference : component.references)
                    if (reference.node == pair.content)
                        reference.node = nested;
                    else if (reference.node.compare(0, prefix.size(), prefix) == 0)
                        reference.node = nested + reference.node.substr(pair.content.size());
        };
        std::function<void(LayoutNode&)> walk = [&](LayoutNode& at) {
            follow(at.components);
            for (LayoutNode& child : at.children)
                walk(child);
        };
        std::vector<LayoutComponent> own{std::move(view)};
        follow(own);
        view = std::move(own.front());
        walk(m_Prefab.root);
    }

    // A scrolled list of views lays its rows under its "itemsRoot": that root sits under the
    // list's scroll view, whose panel draws and clips the rows.
    void NestListRootUnderScroll(LayoutComponent& view) {
        const ViewPartField* scroll = nullptr;
        const ViewPartField* root = nullptr;
        for (const ViewPartField& field : m_Declared.fields) {
            if (field.part == ViewPart::CustomScrollView && !scroll)
                scroll = &field;
            if (field.part == ViewPart::Transform && std::string(field.name) == "itemsRoot")
                root = &field;
        }
        if (!scroll || !root)
            return;
        auto& children = m_Prefab.root.children;
        auto named = [&children](const char* name) {
            return std::find_if(children.begin(), children.end(),
                                [name](const LayoutNode& n) { return n.name == name; });
        };
        auto moved = named(root->name);
        if (moved == children.end() || named(scroll->name) == children.end())
            return;
        LayoutNode node = std::move(*moved);
        children.erase(moved);
        // A placed root keeps its place in the scroll view: a clipped list's scroll view stands
        // at the root's origin, its rows at the window's top.
        if (!PlaceFor(root->name))
            node.position = {};
        // The list starts below the screen's top rows (the figures, and the main bar over them),
        // unless its scroll view has a place of its own.
        LayoutNode& list = *named(scroll->name);
        const PlacedField* place = PlaceFor(scroll->name);
        if (!place)
            list.position = {-m_Declared.width / 2.0f + 360.0f, m_Declared.height / 2.0f - 220.0f,
                             0.0f};
        if (!list.components.empty() &&
            std::strcmp(list.components.front().className, "UIPanel") == 0)
            list.components.front() = Panel(kListQueue, ListWindow(list.position, place));
        list.children.push_back(std::move(node));
        for (LayoutReference& reference : view.references)
            if (reference.node == root->name)
                reference.node = std::string(scroll->name) + "/" + root->name;
    }

    // The next child of the root, placed in the next cell of the rows.
    LayoutNode& Child(LayoutNode& parent, const std::string& name) {
        parent.children.push_back({name, {}, {}});
        LayoutNode& child = parent.children.back();
        const int cell = m_Placed++;
        child.position = {-m_Declared.width / 2.0f + kCellWidth * (0.5f + cell % kColumns),
                          m_Declared.height / 2.0f - kCellHeight * (0.5f + cell / kColumns), 0.0f};
        if (m_Place && &parent == &m_Prefab.root && m_Place->field == name)
            child.position = m_Place->clipsToPlace ? ClippedOrigin(name)
                                                   : LayoutPosition{m_Place->x, m_Place->y, 0.0f};
        return child;
    }

    // A clipped place's object stays at the root's origin, where the views spring it to show a
    // row; a grid scroll's whose rows stand `step` apart (a window of rows) stands on the middle
    // of its window's top edge, from which it counts its lines down.
    LayoutPosition ClippedOrigin(const std::string& name) const {
        if (m_Place->step > 0.0f)
            for (const ViewPartField& field : m_Declared.fields)
                if (field.name == name && field.part == ViewPart::VirtualGridScroll)
                    return {m_Place->x, m_Place->y + static_cast<float>(m_Place->height) / 2.0f,
                            0.0f};
        return {0.0f, 0.0f, 0.0f};
    }

    void Check(const char* className, const FieldRecord& record) {
        if (!m_Ok)
            return;
        const auto found = m_Classes.find(className);
        if (found == m_Classes.end()) {
            m_Error = std::string("no field list for ") + className;
            m_Ok = false;
            return;
        }
        m_Ok = SameFields(className, record.Names(), found->second, m_Error);
    }

    // A panel drawing from `startingQueue` through its window.
    LayoutComponent Panel(int32_t startingQueue, const PanelWindow& window) {
        LayoutComponent component = Behaviour("UIPanel", kPrefabWidgetKitNamespace);
        FieldRecord record(component.fields);
        PanelFields(record, window, static_cast<int32_t>(UIPanelRenderQueue::Automatic),
                    startingQueue);
        Check("UIPanel", record);
        return component;
    }

    // The window of a list whose origin is at `at` (about the root): a soft clip over the view's
    // frame, so that its rows never draw outside the view. A list whose origin lies outside the
    // frame shows its own height (a placed one's, else the kit's 200 units) below the origin.
    PanelWindow ListWindow(LayoutPosition at, const PlacedField* place) const {
        if (place && place->clipsToPlace)
            return SoftClipWindow(
                place->x - place->width / 2.0f - at.x, place->y + place->height / 2.0f - at.y,
                static_cast<float>(place->width), static_cast<float>(place->height));
        const float halfWidth = m_Declared.width / 2.0f;
        const float halfHeight = m_Declared.height / 2.0f;
        if (at.x < -halfWidth || at.x > halfWidth || at.y < -halfHeight || at.y > halfHeight) {
            const float height = m_Place ? static_cast<float>(m_Place->height) : 200.0f;
            return SoftClipWindow(-halfWidth - at.x, 0.0f, m_Declared.width, height);
        }
        return SoftClipWindow(-halfWidth - at.x, halfHeight - at.y, m_Declared.width,
                              m_Declared.height);
    }

    // The panel of a scroll view laid out on `node`, clipping it to its window. A placed one is
    // a list's: it draws after the screen's widgets.
    LayoutComponent ListPanel(const LayoutNode& node) {
        return Panel(m_Place && m_Place->drawsAfterScreen ? kListQueue : kScreenQueue,
                     ListWindow(node.position, m_Place));
    }

    using Writer = void (*)(FieldRecord&, const Settings&);
    LayoutComponent Kit(const char* className, const char* nameSpace, Writer write,
                        const Settings& settings) {
        LayoutComponent component = Behaviour(className, nameSpace);
        FieldRecord record(component.fields);
        write(record, settings);
        Check(className, record);
        return component;
    }

    // A list of one cell of the placed field's size a line.
    void OneCellALine(Settings& settings) const {
        const float width = static_cast<float>(m_Place->width);
        const float height =
            m_Place->step > 0.0f ? m_Place->step : static_cast<float>(m_Place->height);
        settings["maxPerLine"] = [](FieldRecord& r, const char* n) { SetInt(r, n, 1); };
        settings["cellWidth"] = [width](FieldRecord& r, const char* n) { r.Float(n, width); };
        settings["cellHeight"] = [height](FieldRecord& r, const char* n) { r.Float(n, height); };
    }

    // A placed field's widget takes the place's size and pivot.
    void PlacedLook(WidgetLook& look) const {
        look.width = m_Place->width;
        look.height = m_Place->height;
        look.pivot = m_Place->pivot;
        if (m_Place->depth != kPartsOwnDepth)
            look.depth = m_Place->depth;
    }

    // A placed field's sprite takes the place's look and, where it names one, its sprite.
    void PlaceLook(WidgetLook& look, const char*& sprite) const {
        if (m_Place && !look.fitCollider) {
            PlacedLook(look);
            if (!m_Place->sprite.empty())
                sprite = m_Place->sprite.c_str();
        }
    }

    LayoutComponent Sprite(WidgetLook look, const char* sprite) {
        PlaceLook(look, sprite);
        return SpriteOf(look, sprite);
    }

    LayoutComponent SpriteOf(const WidgetLook& look, const char* sprite) {
        LayoutComponent widget = Behaviour("UISprite", kPrefabWidgetKitNamespace);
        FieldRecord record(widget.fields);
        widget.references.push_back({SpriteLookFields(record, look, 0, 0, sprite), kAtlasNode, 0});
        Check("UISprite", record);
        return widget;
    }

    // A placed field's picture takes the place's look (its size, pivot and depth).
    LayoutComponent Texture(WidgetLook look) {
        if (m_Place)
            PlacedLook(look);
        LayoutComponent widget = Behaviour("UITexture", kPrefabWidgetKitNamespace);
        FieldRecord record(widget.fields);
        WidgetLookFields(record, look);
        TextureWidgetPictureFields(record);
        Check("UITexture", record);
        return widget;
    }

    LayoutComponent Label(WidgetLook look) {
        LabelLook label;
        label.fontSize = 20;
        label.effect = 1;
        if (m_Place) {
            PlacedLook(look);
            label.fontSize = m_Place->fontSize;
            label.overflow = m_Place->overflow;
            label.alignment = m_Place->alignment;
        }
        LayoutComponent widget = Behaviour("UILabel", kPrefabWidgetKitNamespace);
        FieldRecord record(widget.fields);
        LabelLookFields(record, look, label);
        Check("UILabel", record);
        return widget;
    }

    // The views set their texts unlocalized; no key, the shared font.
    LayoutComponent Localization() {
        LayoutComponent label = Behaviour("LabelLocalization", kPrefabLabelsNamespace);
        FieldRecord record(label.fields);
        record.Reference("fontProvider", 0, 0);
        record.Named("localizedString");
        AppendString(record.Bytes(), "");
        AppendString(record.Bytes(), "");
        AppendString(record.Bytes(), "");
        record.String("placeholder", "");
        Check("LabelLocalization", record);
        return label;
    }

    // The widget the shell's slide is bounded by: it makes it as tall as the room it slides the
    // dialog into, so it draws nothing and the frame keeps its own size. A hanging dialog's is
    // pivoted at its top edge (HangBelowTheScreen places it); a small dialog's at its bottom
    // edge, stored as tall as the centring slide makes it (FollowTheSlideBounds).
    void AddSlideBounds(bool hangs) {
        const bool small = !hangs;
        WidgetLook look = LookOf(static_cast<int32_t>(m_Declared.width),
                                 small ? kUIHeight : static_cast<int32_t>(m_Declared.height), -30);
        look.color = {1.0f, 1.0f, 1.0f, 0.0f};
        look.pivot = hangs ? LookPivot::Top : LookPivot::Bottom;
        m_Prefab.root.children.push_back({kSlideBounds, {}, {}});
        LayoutNode& bounds = m_Prefab.root.children.back();
        bounds.position = {0.0f, hangs ? m_Declared.height / 2.0f : CentredBoundsBottom(), 0.0f};
        bounds.components.push_back(SpriteUnplaced(look, "Clear"));
    }

    // A small dialog is slid to the screen's centre by one factory and under the main bar by
    // another: its widgets move under a node of the frame's size that follows the point of the
    // bounding widget which rests between the main bar's strips after either slide (stored
    // where the centring slide leaves it), and what refers to them follows.
    void FollowTheSlideBounds() {
        auto& children = m_Prefab.root.children;
        LayoutNode content{kSlideContent, {}, {}};
        content.position = {0.0f, RestingMiddle(RoomUnderTheMainBar()), 0.0f};
        std::vector<std::string> moved;
        for (auto it = children.begin(); it != children.end();) {
            if (it->name == kSlideBounds) {
                ++it;
                continue;
            }
            moved.push_back(it->name);
            content.children.push_back(std::move(*it));
            it = children.erase(it);
        }
        const int32_t height = static_cast<int32_t>(m_Declared.height);
        WidgetLook look = LookOf(static_cast<int32_t>(m_Declared.width), height, -30);
        look.color = {1.0f, 1.0f, 1.0f, 0.0f};
        content.components.push_back(SpriteUnplaced(look, "Clear"));
        if (!AppendSlideRestAnchor(content.components, kSlideBounds, height, m_Classes, m_Error)) {
            m_Ok = false;
            return;
        }
        const std::string under = std::string(kSlideContent) + "/";
        auto follow = [&](std::vector<LayoutComponent>& components) {
            for (LayoutComponent& component : components)
                for (LayoutReference& reference : component.references)
                    for (const std::string& name : moved)
                        if (reference.node == name ||
                            reference.node.compare(0, name.size() + 1, name + "/") == 0) {
                            reference.node = under + reference.node;
                            break;
                        }
        };
        std::function<void(LayoutNode&)> walk = [&](LayoutNode& at) {
            follow(at.components);
            for (LayoutNode& child : at.children)
                walk(child);
        };
        walk(content);
        follow(m_Prefab.root.components);
        children.push_back(std::move(content));
    }

    // A clipped scroll view springs its panel to places counted from its parent's origin (a
    // topic scrolled to): hung below the screen with the rest of the dialog, it would spring its
    // rows a slide's height away from its window. Its object keeps the root's origin under a
    // holder of its own ("<name>Place") that hangs in its stead.
    void HoldClippedScrollViewsAtRest() {
        auto& children = m_Prefab.root.children;
        for (LayoutNode& child : children) {
            const PlacedField* place = PlaceFor(child.name);
            if (!place || !place->clipsToPlace)
                continue;
            const bool scrolls = std::any_of(
                child.components.begin(), child.components.end(), [](const LayoutComponent& c) {
                    return std::strcmp(c.className, "UIScrollView") == 0;
                });
            if (!scrolls)
                continue;
            const std::string name = child.name;
            LayoutNode holder{name + "Place", {}, {}};
            holder.position = child.position;
            holder.active = child.active;
            child.position = {};
            holder.children.push_back(std::move(child));
            child = std::move(holder);
            const std::string prefix = name + "/";
            const std::string held = name + "Place/" + name;
            std::function<void(LayoutNode&)> walk = [&](LayoutNode& at) {
                for (LayoutComponent& component : at.components)
                    for (LayoutReference& reference : component.references)
                        if (reference.node == name)
                            reference.node = held;
                        else if (reference.node.compare(0, prefix.size(), prefix) == 0)
                            reference.node = held + reference.node.substr(name.size());
                for (LayoutNode& under : at.children)
                    walk(under);
            };
            walk(m_Prefab.root);
        }
    }

    // A dialog draws after the screen under it, that screen's lists (drawn after its widgets
    // from the first list queue) included: its root gets a panel of its own drawing from past
    // those lists, and its own lists' panels draw after it (a framed notification's too).
    void DrawOverTheScreen() {
        // A notification shown as a screen over a dialog left open (a details dialog's purchase
        // ribbon) has no appearance to bring it forward: its panels are deeper than the opened
        // dialogs' (a dialog opened over it still goes over it).
        const int32_t depth = m_Declared.framed ? kFramedScreenDepth : 0;
        std::function<void(LayoutNode&)> shift = [&shift, depth](LayoutNode& node) {
            for (LayoutComponent& component : node.components)
                if (std::strcmp(component.className, "UIPanel") == 0 &&
                    component.fields.size() >= 4) {
                    // The first queue is the record's last field.
                    uint32_t queue = 0;
                    std::memcpy(&queue, component.fields.data() + component.fields.size() - 4, 4);
                    queue += kViewDialogListQueueStep;
                    std::memcpy(component.fields.data() + component.fields.size() - 4, &queue, 4);
                    if (depth != 0)
                        SetPanelDepth(component.fields, depth);
                }
            for (LayoutNode& child : node.children)
                shift(child);
        };
        for (const LayoutComponent& component : m_Prefab.root.components)
            if (std::strcmp(component.className, "UIPanel") == 0)
                return;
        shift(m_Prefab.root);
        PanelWindow window;
        window.depth = depth;
        m_Prefab.root.components.push_back(Panel(kViewDialogQueue, window));
    }

    // The rim around a dialog's frame, children of the backdrop; a framed notification (shown
    // without the dialog stack, so without its click blocker, which dims the screen behind
    // every stacked dialog once) also dims the screen behind it (unless a backdrop button
    // does).
    void AddDialogFrame(LayoutNode& backdrop) {
        const float centre = 0.0f;
        for (const DialogRimEdge& edge :
             DialogRimEdges(m_Declared.width, m_Declared.height, centre)) {
            backdrop.children.push_back({edge.name, {}, {}});
            LayoutNode& node = backdrop.children.back();
            node.position = {edge.x, edge.y, 0.0f};
            node.components.push_back(
                SpriteUnplaced(LookOf(edge.width, edge.height, -9), "Button"));
        }
        if (m_Declared.dialog)
            return;
        // A dialog closed by a tap beside its frame dims the screen with that button's face.
        for (const PlacedField& placed : m_Declared.placed)
            if (placed.dims)
                return;
        backdrop.children.push_back({"Dim", {}, {}});
        LayoutNode& dim = backdrop.children.back();
        dim.position = {0.0f, centre, 0.0f};
        WidgetLook look = LookOf(2400, 2400, -20);
        look.color = {0.0f, 0.0f, 0.0f, kDialogDimAlpha};
        dim.components.push_back(SpriteUnplaced(look, "White"));
    }

    // A title along the frame's top (the screen layout's), under its own key.
    void AddLaidOutTitle() {
        if (m_Declared.title.english.empty())
            return;
        m_Prefab.root.children.push_back(
            {"Title",
             {CaptionLabel(static_cast<int32_t>(m_Declared.width) - 120, 40, 12, 28,
                           m_Declared.title.english),
              KeyedLocalization(m_Declared.title.key)},
             {}});
        m_Prefab.root.children.back().position = {0.0f, m_Declared.height / 2.0f - 32.0f, 0.0f};
    }

    LayoutComponent SpriteUnplaced(const WidgetLook& look, const char* sprite) {
        const PlacedField* place = m_Place;
        m_Place = nullptr;
        LayoutComponent widget = Sprite(look, sprite);
        m_Place = place;
        return widget;
    }

    const FieldCaption* LaidOutCaption(const std::string& field) const {
        for (const FieldCaption& caption : m_Declared.captions)
            if (caption.field == field)
                return &caption;
        return nullptr;
    }

    // A label on each field's widget the layout captions, on the field's node (wherever the
    // builder nested it).
    void AddLaidOutCaptions() {
        for (const FieldCaption& caption : m_Declared.captions) {
            LayoutNode* node = FindNode(m_Prefab.root, caption.field);
            if (!node) {
                m_Error = std::string(m_Declared.className) + ": no widget of field " +
                          caption.field + " to caption";
                m_Ok = false;
                return;
            }
            const PlacedField* place = PlaceFor(caption.field.c_str());
            const int32_t width = caption.width > 0 ? caption.width
                                  : place           ? place->width - 12
                                                    : 200;
            const int32_t height = caption.height > 0 ? caption.height
                                   : place            ? std::min(place->height - 8, 48)
                                                      : 40;
            node->children.push_back(
                {"Caption",
                 {CaptionLabel(width, height, 12, caption.fontSize, caption.english),
                  KeyedLocalization(caption.key)},
                 {}});
            node->children.back().position = {caption.x, caption.y, 0.0f};
        }
    }

    // A sprite on each field's widget the layout gives an icon, on the field's node.
    void AddLaidOutIcons() {
        for (const FieldIcon& icon : m_Declared.icons) {
            LayoutNode* node = FindNode(m_Prefab.root, icon.field);
            if (!node) {
                m_Error = std::string(m_Declared.className) + ": no widget of field " + icon.field +
                          " to give an icon";
                m_Ok = false;
                return;
            }
            node->children.push_back(
                {"Icon",
                 {SpriteOf(LookOf(icon.width, icon.height, icon.depth), icon.sprite.c_str())},
                 {}});
            node->children.back().position = {icon.x, icon.y, 0.0f};
        }
    }

    // The switched groups the layout stores inactive, so a prefab as stored shows one state.
    void HideLaidOut() {
        for (const std::string& field : m_Declared.hidden) {
            LayoutNode* node = FindNode(m_Prefab.root, field);
            if (!node) {
                m_Error = std::string(m_Declared.className) + ": no object of field " + field +
                          " to hide";
                m_Ok = false;
                return;
            }
            node->active = false;
        }
    }

    // The first node named `name` below `at`; "FIELD/N" is element N of the array field's node.
    static LayoutNode* FindNode(LayoutNode& at, const std::string& name) {
        if (const std::size_t slash = name.find('/'); slash != std::string::npos) {
            LayoutNode* holder = FindNode(at, name.substr(0, slash));
            return holder ? FindNode(*holder, name.substr(slash + 1)) : nullptr;
        }
        for (LayoutNode& child : at.children) {
            if (child.name == name)
                return &child;
            if (LayoutNode* found = FindNode(child, name))
                return found;
        }
        return nullptr;
    }

    LayoutComponent CaptionLabel(int32_t width, int32_t height, int32_t depth, int32_t fontSize,
                                 const std::string& text) {
        WidgetLook look = LookOf(width, height, depth);
        LabelLook label;
        label.text = text;
        label.fontSize = fontSize;
        label.effect = 1;
        LayoutComponent widget = Behaviour("UILabel", kPrefabWidgetKitNamespace);
        FieldRecord record(widget.fields);
        LabelLookFields(record, look, label);
        Check("UILabel", record);
        return widget;
    }

    LayoutComponent KeyedLocalization(const std::string& key) {
        LayoutComponent localized = Behaviour("LabelLocalization", kPrefabLabelsNamespace);
        FieldRecord keyed(localized.fields);
        keyed.Reference("fontProvider", 0, 0);
        keyed.Named("localizedString");
        AppendString(keyed.Bytes(), key);
        AppendString(keyed.Bytes(), "");
        AppendString(keyed.Bytes(), "");
        keyed.String("placeholder", "");
        Check("LabelLocalization", keyed);
        return localized;
    }

    // Whether the view has a label of the button's own (its field's name and "Label", "Text" ...,
    // or one laid out on its face), which the view writes.
    // A label named after the button is its caption, unless it is the button's badge (a count
    // on its corner: "trainToggleBagdeLabel").
    bool HasOwnLabel(const std::string& button) const {
        for (const ViewPartField& field : m_Declared.fields) {
            const std::string name = field.name;
            // A label the layout lays on the middle of the button's face is its caption too (one
            // beside or under the face, a price, is not).
            if (field.part == ViewPart::Label || field.part == ViewPart::LocalizedLabel)
                if (const PlacedField* place = PlaceFor(name);
                    place && place->under == button && place->x == 0.0f && place->y == 0.0f)
                    return true;
            if (name == button || name.rfind(button, 0) != 0 ||
                (field.part != ViewPart::Label && field.part != ViewPart::LocalizedLabel))
                continue;
            const std::string rest = name.substr(button.size());
            if (rest.find("Badge") == std::string::npos && rest.find("Bagde") == std::string::npos)
                return true;
        }
        return false;
    }

    // A button whose declaration puts an icon on its face's middle: the icon says what it does.
    bool HasFaceIcon(const std::string& button) const {
        return std::any_of(m_Declared.icons.begin(), m_Declared.icons.end(),
                           [&button](const FieldIcon& icon) {
                               return icon.field == button && icon.x == 0.0f && icon.y == 0.0f;
                           });
    }

    // The button's caption over its face: the text of the caption key its field's name reads as,
    // shrunk into the face.
    void AddCaption(LayoutNode& node, const WidgetLook& face) {
        const ButtonCaption caption = CaptionOfField(node.name);
        if (caption.key.empty() || HasOwnLabel(node.name) || LaidOutCaption(node.name) ||
            HasFaceIcon(node.name))
            return;
        if (!IsCaptionedField(node.name)) {
            m_Error = std::string(m_Declared.className) + "." + node.name +
                      ": a button without a caption (list it in kCaptionedFields)";
            m_Ok = false;
            return;
        }
        node.children.push_back(
            {"Caption",
             {CaptionLabel(face.width - 12, face.height - 8, face.depth + 3, 20, caption.english),
              KeyedLocalization(caption.key)},
             {}});
    }

    // The face a toggle shows while on: the lit twin of its face's sprite, gold by default.
    static const char* OnFaceOf(const std::string& face) {
        static const std::map<std::string, const char*> twins = {
            {"TabOff", "TabOn"},
            {"ui_btnS_off", "ui_btnS_on"},
            {"ui_btn_nav01_off", "ui_btn_nav01_on"},
            {"ui_btn_nav02_off", "ui_btn_nav02_on"}};
        const auto twin = twins.find(face);
        return twin != twins.end() ? twin->second : "Button";
    }

    static WidgetLook LookOf(int32_t width, int32_t height, int32_t depth) {
        WidgetLook look;
        look.width = width;
        look.height = height;
        look.depth = depth;
        return look;
    }

    // A toggle whose state shows: a dark box at the right end of its placed face, and in it the
    // mark the toggle lights while it is on (its active sprite), stored clear: the toggle wakes
    // off and sets the mark only when its state changes.
    LayoutComponent CheckedToggle(LayoutNode& node, const std::string& path) {
        const int32_t box = std::max(m_Place->height - 20, 16);
        LayoutNode check{"Check", {SpriteUnplaced(LookOf(box, box, 4), "Bar")}, {}};
        check.position = {m_Place->width / 2.0f - box / 2.0f - 12.0f, 0.0f, 0.0f};
        WidgetLook mark = LookOf(box - 12, box - 12, 5);
        mark.color.a = 0.0f;
        check.children.push_back({"Mark", {SpriteUnplaced(mark, "Progress")}, {}});
        node.children.push_back(std::move(check));
        size_t activeAt = 0;
        const Settings settings = {
            {"activeSprite",
             [&](FieldRecord& r, const char* n) { activeAt = r.Reference(n, 0, 0); }},
        };
        LayoutComponent toggle = Kit("UIToggle", kPrefabWidgetKitNamespace, ToggleFields, settings);
        toggle.references.push_back({activeAt, path + "/Check/Mark", 0});
        return toggle;
    }

    // Makes on `node` (at `path` under the root) what a field of `part` refers to; the index of
    // that component.
    size_t Make(LayoutNode& node, const std::string& path, ViewPart part) {
        switch (part) {
        case ViewPart::Button:
        case ViewPart::Toggle: {
            // The control first (what the views refer to), then its face and the box the event
            // camera hits. A toggle's "on" face lies over it (its active sprite), clear while
            // the toggle is off.
            size_t activeAt = 0;
            const size_t control = node.components.size();
            const Settings toggleSettings = {
                {"activeSprite",
                 [&](FieldRecord& r, const char* n) { activeAt = r.Reference(n, 0, 0); }},
            };
            if (part == ViewPart::Button)
                node.components.push_back(
                    Kit("UIButton", kPrefabWidgetKitNamespace, ButtonFields, kButtonSettings));
            else if (m_Place && m_Place->checks)
                node.components.push_back(CheckedToggle(node, path));
            else
                node.components.push_back(
                    Kit("UIToggle", kPrefabWidgetKitNamespace, ToggleFields, toggleSettings));
            WidgetLook face = LookOf(140, 44, 2);
            face.fitCollider = true;
            const char* faceSprite = "ButtonBlue";
            if (m_Place && m_Place->sizesButton) {
                face.width = m_Place->width;
                face.height = m_Place->height;
                if (m_Place->depth != kPartsOwnDepth)
                    face.depth = m_Place->depth;
                if (!m_Place->sprite.empty())
                    faceSprite = m_Place->sprite.c_str();
                // A stacked dialog's backdrop button lies over the click blocker's dim: it
                // draws nothing.
                if (m_Place->dims) {
                    faceSprite = "White";
                    face.color = {0.0f, 0.0f, 0.0f, m_Declared.dialog ? 0.0f : kDialogDimAlpha};
                }
                if (m_Place->clear) {
                    faceSprite = "Clear";
                    face.color.a = 0.0f;
                }
            }
            node.components.push_back(Sprite(face, faceSprite));
            node.components.push_back(
                BoxColliderOf(static_cast<float>(face.width), static_cast<float>(face.height)));
            // A checked toggle's active sprite is its mark (CheckedToggle).
            if (part == ViewPart::Toggle && !(m_Place && m_Place->checks)) {
                WidgetLook on = face;
                on.fitCollider = false;
                on.color.a = 0.0f;
                ++on.depth;
                node.children.push_back({"Active", {SpriteOf(on, OnFaceOf(faceSprite))}, {}});
                node.components[control].references.push_back({activeAt, path + "/Active", 0});
            }
            if (!(m_Place && m_Place->clear))
                AddCaption(node, face);
            return control;
        }
        case ViewPart::Label:
            node.components.push_back(Label(LookOf(150, 28, 4)));
            return 0;
        case ViewPart::LocalizedLabel:
        case ViewPart::LocalizedLabels:
            node.components.push_back(Label(LookOf(150, 28, 4)));
            node.components.push_back(Localization());
            return 1;
        case ViewPart::Sprite:
        case ViewPart::Sprites:
        case ViewPart::Widget:
        case ViewPart::Widgets:
            node.components.push_back(Sprite(LookOf(60, 40, 1), "Icon"));
            return 0;
        case ViewPart::Texture:
        case ViewPart::Textures:
            node.components.push_back(Texture(LookOf(120, 120, 2)));
            return 0;
        case ViewPart::ProgressBar:
        case ViewPart::Slider: {
            // A dim track, and over it the fill: a "Foreground" sprite of the track's size from
            // its left edge, which the bar shortens to its value.
            WidgetLook track = LookOf(140, 14, 3);
            track.color = kPartTrackColor;
            const char* sprite = "Progress";
            PlaceLook(track, sprite);
            const size_t trackIndex = node.components.size();
            node.components.push_back(SpriteOf(track, sprite));
            WidgetLook fill = track;
            fill.color = {};
            fill.pivot = LookPivot::Left;
            fill.depth = track.depth + 1;
            node.children.push_back({"Foreground", {SpriteOf(fill, "Progress")}, {}});
            node.children.back().position = PartLeftMiddle(track);
            size_t foregroundAt = 0, backgroundAt = 0;
            const Settings settings = {
                {"mFG",
                 [&](FieldRecord& r, const char* n) { foregroundAt = r.Reference(n, 0, 0); }},
                {"mBG",
                 [&](FieldRecord& r, const char* n) { backgroundAt = r.Reference(n, 0, 0); }},
            };
            LayoutComponent bar = Kit(part == ViewPart::Slider ? "UISlider" : "UIProgressBar",
                                      kPrefabWidgetKitNamespace, ProgressBarFields, settings);
            bar.references.push_back({foregroundAt, path + "/Foreground", 0});
            bar.references.push_back({backgroundAt, path, trackIndex});
            node.components.push_back(std::move(bar));
            return trackIndex + 1;
        }
        case ViewPart::Panel:
            node.components.push_back(Panel(kScreenQueue, PanelWindow{}));
            return 0;
        case ViewPart::CustomScrollView:
        case ViewPart::Scrollable:
            // A placed one is a list's: its panel draws after the screen's widgets.
            node.components.push_back(ListPanel(node));
            node.components.push_back(Kit("UICustomScrollView", kPrefabWidgetKitNamespace,
                                          CustomScrollViewFields, kScrollSettings));
            return 1;
        case ViewPart::ScrollView: {
            // A placed one is a list's: its panel draws after the screen's widgets.
            Settings settings = kScrollSettings;
            if (m_Place && m_Place->sideways) {
                settings["movement"] = [](FieldRecord& r, const char* n) {
                    SetInt(r, n, static_cast<int32_t>(UIScrollViewMovement::Horizontal));
                };
                const UIWidgetPivot pivot =
                    m_Place->fromStart ? UIWidgetPivot::Left : UIWidgetPivot::Center;
                settings["contentPivot"] = [pivot](FieldRecord& r, const char* n) {
                    SetInt(r, n, static_cast<int32_t>(pivot));
                };
            }
            node.components.push_back(ListPanel(node));
            node.components.push_back(
                Kit("UIScrollView", kPrefabWidgetKitNamespace, ScrollViewFields, settings));
            return 1;
        }
        case ViewPart::VirtualScrollView: {
            // Rows of one 200-unit cell, scrolled vertically in its own panel.
            Settings settings = kScrollSettings;
            settings["maxPerLine"] = [](FieldRecord& r, const char* n) { SetInt(r, n, 1); };
            settings["cellWidth"] = [](FieldRecord& r, const char* n) { r.Float(n, 600.0f); };
            settings["cellHeight"] = [](FieldRecord& r, const char* n) { r.Float(n, 200.0f); };
            // A placed one is a list's (its panel drawn after the screen's widgets) of one cell
            // of the place's size a line.
            if (m_Place)
                OneCellALine(settings);
            node.components.push_back(ListPanel(node));
            node.components.push_back(Kit("UIVirtualScrollView", kPrefabWidgetKitNamespace,
                                          VirtualScrollViewFields, settings));
            return 1;
        }
        case ViewPart::Input: {
            // The input shows its value on the label of its own object, over a dark box.
            node.components.push_back(Label(LookOf(200, 32, 4)));
            node.components.push_back(
                Kit("UIInput", kPrefabWidgetKitNamespace, InputFields, kNoSettings));
            const int32_t width = m_Place ? m_Place->width : 200;
            const int32_t height = m_Place ? m_Place->height : 32;
            node.children.push_back({"Box", {}, {}});
            node.children.back().components.push_back(
                SpriteUnplaced(LookOf(width + 12, height + 8, 3), "Bar"));
            return 1;
        }
        case ViewPart::WidgetScaler:
            node.components.push_back(
                Kit("WidgetScaler", kPrefabWidgetKitNamespace, WidgetScalerFields, kNoSettings));
            return 0;
        case ViewPart::WidgetGrid: {
            Settings settings = kGridSettings;
            if (m_Place && m_Place->lines) {
                const float width = static_cast<float>(m_Place->width);
                const float step =
                    m_Place->step > 0.0f ? m_Place->step : static_cast<float>(m_Place->height);
                settings["maxPerLine"] = [](FieldRecord& r, const char* n) { SetInt(r, n, 1); };
                settings["cellWidth"] = [width](FieldRecord& r, const char* n) {
                    r.Float(n, width);
                };
                settings["cellHeight"] = [step](FieldRecord& r, const char* n) {
                    r.Float(n, step);
                };
            } else if (m_Place && m_Place->columns > 0) {
                const int32_t columns = m_Place->columns;
                const float width = static_cast<float>(m_Place->width) / columns;
                const float step =
                    m_Place->step > 0.0f ? m_Place->step : static_cast<float>(m_Place->height);
                settings["maxPerLine"] = [columns](FieldRecord& r, const char* n) {
                    SetInt(r, n, columns);
                };
                settings["cellWidth"] = [width](FieldRecord& r, const char* n) {
                    r.Float(n, width);
                };
                settings["cellHeight"] = [step](FieldRecord& r, const char* n) {
                    r.Float(n, step);
                };
            }
            const bool middle = m_Place && m_Place->lines && m_Place->middle;
            if (middle)
                settings["pivot"] = [](FieldRecord& r, const char* n) {
                    SetInt(r, n, static_cast<int32_t>(UIWidgetPivot::Center));
                };
            node.components.push_back(
                Kit("UIWidgetGrid", kPrefabWidgetKitNamespace, WidgetGridFields, settings));
            if (middle) {
                // The content's bounds take in the whole window, so the scroll view's reset
                // leaves lines that fit where the grid centres them.
                WidgetLook look = LookOf(m_Place->width, m_Place->height, -30);
                look.color = {1.0f, 1.0f, 1.0f, 0.0f};
                node.components.push_back(SpriteUnplaced(look, "Clear"));
            }
            if (m_Place && m_Place->lines && m_Place->clipsToPlace) {
                // Lines in a window of whole lines from the first down, the place's height at
                // most: the lines past it stay hidden (the grid itself does not scroll).
                const float step =
                    m_Place->step > 0.0f ? m_Place->step : static_cast<float>(m_Place->height);
                const float shown =
                    std::max(1.0f, std::floor(static_cast<float>(m_Place->height) / step)) * step;
                node.position = {m_Place->x, m_Place->y, 0.0f};
                node.components.push_back(
                    Panel(kListQueue, SoftClipWindow(-m_Place->width / 2.0f, step / 2.0f,
                                                     static_cast<float>(m_Place->width), shown)));
            }
            return 0;
        }
        case ViewPart::Grid: {
            Settings settings = kGridSettings;
            if (m_Place && m_Place->sideways) {
                const float step = m_Place->step;
                const float height = static_cast<float>(m_Place->height);
                settings["maxPerLine"] = [](FieldRecord& r, const char* n) { SetInt(r, n, 0); };
                settings["cellWidth"] = [step](FieldRecord& r, const char* n) { r.Float(n, step); };
                settings["cellHeight"] = [height](FieldRecord& r, const char* n) {
                    r.Float(n, height);
                };
                const UIWidgetPivot pivot =
                    m_Place->middle ? UIWidgetPivot::Center : UIWidgetPivot::Left;
                settings["pivot"] = [pivot](FieldRecord& r, const char* n) {
                    SetInt(r, n, static_cast<int32_t>(pivot));
                };
            }
            node.components.push_back(
                Kit("UIGrid", kPrefabWidgetKitNamespace, GridFields, settings));
            return 0;
        }
        case ViewPart::VirtualGrid: {
            // A placed one lays out one cell of the place's size a line, downwards.
            Settings settings = kVirtualGridSettings;
            if (m_Place) {
                OneCellALine(settings);
                settings["arrangement"] = [](FieldRecord& r, const char* n) {
                    SetInt(r, n, static_cast<int32_t>(UIVirtualGridArrangement::Vertical));
                };
            }
            node.components.push_back(
                Kit("UIVirtualGrid", kPrefabWidgetKitNamespace, VirtualGridFields, settings));
            return 0;
        }
        case ViewPart::VirtualGridScroll: {
            // The grid scroll clips to its own panel and scrolls with its own scroll view. A
            // placed one is a list's (its panel drawn after the screen's widgets) of one item a
            // line, the place's step apart (its height without one: a clipped one's height is
            // its window's).
            Settings settings = kGridScrollSettings;
            if (m_Place) {
                const int32_t line =
                    m_Place->step > 0.0f ? static_cast<int32_t>(m_Place->step) : m_Place->height;
                settings["maxPerLine"] = [](FieldRecord& r, const char* n) { SetInt(r, n, 1); };
                settings["cellSize"] = [line](FieldRecord& r, const char* n) {
                    SetInt(r, n, line);
                };
            }
            node.components.push_back(ListPanel(node));
            node.components.push_back(Kit("UICustomScrollView", kPrefabWidgetKitNamespace,
                                          CustomScrollViewFields, kScrollSettings));
            node.components.push_back(Kit("UIVirtualGridScroll", kPrefabWidgetKitNamespace,
                                          VirtualGridScrollFields, settings));
            return 2;
        }
        case ViewPart::WidgetTable:
            node.components.push_back(
                Kit("UIWidgetTable", kPrefabWidgetKitNamespace, WidgetTableFields, kTableSettings));
            return 0;
        case ViewPart::NestedGridVisibility: {
            // A placed one reads its grid as one item of the place's height a line (a placed
            // virtual grid's lines).
            Settings settings = kNestedVisibilitySettings;
            if (m_Place) {
                const int32_t line = m_Place->height;
                settings["maxPerLine"] = [](FieldRecord& r, const char* n) { SetInt(r, n, 1); };
                settings["cellSize"] = [line](FieldRecord& r, const char* n) {
                    SetInt(r, n, line);
                };
            }
            node.components.push_back(Kit("UINestedGridVisibilityProvider",
                                          kPrefabWidgetKitNamespace, NestedGridVisibilityFields,
                                          settings));
            return 0;
        }
        case ViewPart::WidgetCenter:
            node.components.push_back(Kit("WidgetCenter", kPrefabWidgetKitNamespace,
                                          WidgetCenterFields, kCenterSettings));
            return 0;
        case ViewPart::Table:
            node.components.push_back(
                Kit("UITable", kPrefabWidgetKitNamespace, TableFields, kTableSettings));
            return 0;
        case ViewPart::DelayCall:
            node.components.push_back(
                Kit("DelayDelegateCall", kPrefabViewsNamespace, DelayCallFields, kNoSettings));
            return 0;
        case ViewPart::CurvesColor:
            node.components.push_back(Kit("UIAnimationCurvesColor", kPrefabWidgetKitNamespace,
                                          CurvesColorFields, kAlphaCurveSettings));
            return 0;
        case ViewPart::CurvesScale:
            node.components.push_back(Kit("UIAnimationCurvesScale", kPrefabWidgetKitNamespace,
                                          CurvesScaleFields, kScaleCurveSettings));
            return 0;
        case ViewPart::CurvesPosition:
            node.components.push_back(Kit("UIAnimationCurvesPosition", kPrefabWidgetKitNamespace,
                                          CurvesPositionFields, kPositionCurveSettings));
            return 0;
        case ViewPart::CurvesBlendWithWhite:
            node.components.push_back(Kit("UIAnimationCurvesBlendWithWhite",
                                          kPrefabWidgetKitNamespace, CurvesBlendFields,
                                          kBlendCurveSettings));
            return 0;
        case ViewPart::CurvesGroup:
            node.components.push_back(Kit("UIAnimationCurvesGroup", kPrefabWidgetKitNamespace,
                                          CurvesGroupFields, kNoSettings));
            return 0;
        default:
            return 0;
        }
    }

    const NestedViewPrefab* NestedFor(const char* name) const {
        for (const NestedViewPrefab& nested : m_Declared.nested)
            if (nested.field == name && nested.declared)
                return &nested;
        return nullptr;
    }

    // The references of a nested view's tree name nodes below its own root: below the field's
    // child here.
    static void Reroot(LayoutNode& node, const std::string& prefix) {
        for (LayoutComponent& component : node.components)
            for (LayoutReference& reference : component.references)
                reference.node = reference.node.empty() ? prefix : prefix + "/" + reference.node;
        for (LayoutNode& child : node.children)
            Reroot(child, prefix);
    }

    // The nested view laid out on `at`, its references rerooted at `path`.
    bool Nest(LayoutNode& at, const std::string& path, const NestedViewPrefab& nested) {
        ViewPrefabDeclaration inner = *nested.declared;
        inner.path = path;
        inner.dialog = false;
        ViewPrefab made;
        PrefabBuilder builder(inner, m_Classes, made, m_Error);
        builder.Build();
        if (!builder.Ok()) {
            m_Ok = false;
            return false;
        }
        Reroot(made.root, path);
        at.components = std::move(made.root.components);
        at.children = std::move(made.root.children);
        return true;
    }

    void GiveNested(LayoutComponent& view, FieldRecord& record, const ViewPartField& field,
                    const NestedViewPrefab& nested) {
        LayoutNode& holder = Child(m_Prefab.root, field.name);
        if (nested.count > 0) {
            record.Named(field.name);
            AppendInt32(view.fields, nested.count);
            const float step = nested.step > 0.0f ? nested.step : kArrayStep;
            for (int i = 0; i < nested.count; ++i) {
                const std::string path = std::string(field.name) + "/" + std::to_string(i);
                holder.children.push_back({std::to_string(i), {}, {}});
                holder.children.back().position = {step * static_cast<float>(i), 0.0f, 0.0f};
                if (!Nest(holder.children.back(), path, nested))
                    return;
                AppendInt32(view.fields, 0); // the file ID
                view.references.push_back({view.fields.size(), path, 0});
                AppendInt32(view.fields, 0);
            }
            return;
        }
        if (!Nest(holder, field.name, nested))
            return;
        view.references.push_back(
            {record.Reference(field.name, 0, 0), field.name, 0, false,
             field.part == ViewPart::Object ? LayoutObject::GameObject : LayoutObject::Listed});
    }

    const PlacedField* PlaceFor(const std::string& name) const {
        for (const PlacedField& placed : m_Declared.placed)
            if (placed.field == name)
                return &placed;
        return nullptr;
    }

    void Give(LayoutComponent& view, FieldRecord& record, const ViewPartField& field) {
        m_Place = PlaceFor(field.name);
        GivePart(view, record, field);
        m_Place = nullptr;
    }

    void GivePart(LayoutComponent& view, FieldRecord& record, const ViewPartField& field) {
        if (const NestedViewPrefab* nested = NestedFor(field.name)) {
            GiveNested(view, record, field, *nested);
            return;
        }
        switch (field.part) {
        case ViewPart::NotStored:
            return;
        case ViewPart::EmptyList:
            record.Named(field.name);
            AppendInt32(view.fields, 0);
            return;
        case ViewPart::Text: {
            const auto text = m_Declared.texts.find(field.name);
            record.String(field.name, text != m_Declared.texts.end() ? text->second : "");
            return;
        }
        case ViewPart::Flag: {
            // On unless the declaration gives the switch 0 among its numbers.
            const auto number = m_Declared.numbers.find(field.name);
            record.Bool(field.name, number == m_Declared.numbers.end() || number->second != 0.0f);
            return;
        }
        case ViewPart::Asset:
            record.Reference(field.name, 0, 0);
            return;
        case ViewPart::Color:
            Floats(record, field.name, {1.0f, 1.0f, 1.0f, 1.0f});
            return;
        case ViewPart::Int: {
            // The one stored number of most views: how far from the top a scrolled-to row
            // stands; a declaration's numbers give others theirs.
            const auto number = m_Declared.numbers.find(field.name);
            record.Int(field.name, number == m_Declared.numbers.end()
                                       ? 100
                                       : static_cast<int32_t>(number->second));
            return;
        }
        case ViewPart::Float: {
            const auto number = m_Declared.numbers.find(field.name);
            record.Float(field.name, number == m_Declared.numbers.end() ? 0.0f : number->second);
            return;
        }
        case ViewPart::TweenPosition: {
            // On the root, after the view (which goes first): the slide moves the whole view. Its
            // own tween group: a screen's intro restarts group 0 of everything under it.
            LayoutComponent tween = Behaviour("TweenPosition", kPrefabWidgetKitNamespace);
            FieldRecord t(tween.fields);
            t.Int("method", static_cast<int32_t>(UITweenerMethod::Linear));
            t.Int("style", static_cast<int32_t>(UITweenerStyle::Once));
            LinearCurve(t, "animationCurve");
            t.Bool("ignoreTimeScale", true);
            t.Float("delay", 0.0f);
            const auto seconds = m_Declared.numbers.find(field.name);
            t.Float("duration", seconds == m_Declared.numbers.end() ? 0.3f : seconds->second);
            t.Bool("steeperCurves", false);
            t.Int("tweenGroup", kOwnTweenGroup);
            t.Named("onFinished");
            AppendInt32(t.Bytes(), 0);
            Vector3Field(t, "from", 0.0f, 0.0f, 0.0f);
            Vector3Field(t, "to", m_Place ? m_Place->x : 0.0f, m_Place ? m_Place->y : 0.0f, 0.0f);
            t.Bool("worldSpace", false);
            Check("TweenPosition", t);
            tween.enabled = false;
            m_Prefab.root.components.push_back(std::move(tween));
            view.references.push_back(
                {record.Reference(field.name, 0, 0), "", m_Prefab.root.components.size()});
            return;
        }
        case ViewPart::Object:
        case ViewPart::Transform: {
            LayoutNode& child = Child(m_Prefab.root, field.name);
            // A placed mark the view moves about (the class shop's glowing page dot) shows the
            // sprite its place names.
            if (m_Place && !m_Place->sprite.empty())
                child.components.push_back(
                    Sprite(LookOf(m_Place->width, m_Place->height, 1), m_Place->sprite.c_str()));
            view.references.push_back({record.Reference(field.name, 0, 0), field.name, 0, false,
                                       field.part == ViewPart::Object ? LayoutObject::GameObject
                                                                      : LayoutObject::Transform});
            return;
        }
        case ViewPart::Objects:
        case ViewPart::Transforms:
        case ViewPart::Textures:
        case ViewPart::Sprites:
        case ViewPart::Widgets:
        case ViewPart::LocalizedLabels: {
            // An array of `count` (one unless declared otherwise): the child's children "0",
            // "1", ..., side by side.
            LayoutNode& holder = Child(m_Prefab.root, field.name);
            const int count = field.count > 0 ? field.count : 1;
            const float step = field.step > 0.0f                 ? field.step
                               : m_Place && m_Place->step > 0.0f ? m_Place->step
                                                                 : kArrayStep;
            record.Named(field.name);
            AppendInt32(view.fields, count);
            for (int i = 0; i < count; ++i) {
                AppendInt32(view.fields, 0); // the file ID
                holder.children.push_back({std::to_string(i), {}, {}});
                holder.children.back().position = {step * static_cast<float>(i), 0.0f, 0.0f};
                const size_t index =
                    Make(holder.children.back(), std::string(field.name) + "/" + std::to_string(i),
                         field.part);
                view.references.push_back(
                    {view.fields.size(), std::string(field.name) + "/" + std::to_string(i), index,
                     false,
                     field.part == ViewPart::Objects      ? LayoutObject::GameObject
                     : field.part == ViewPart::Transforms ? LayoutObject::Transform
                                                          : LayoutObject::Listed});
                AppendInt32(view.fields, 0);
            }
            return;
        }
        default: {
            const size_t index = Make(Child(m_Prefab.root, field.name), field.name, field.part);
            view.references.push_back({record.Reference(field.name, 0, 0), field.name, index});
            return;
        }
        }
    }

    const ViewPrefabDeclaration& m_Declared;
    const LayoutClassFields& m_Classes;
    ViewPrefab& m_Prefab;
    std::string& m_Error;
    bool m_Ok = true;
    int m_Placed = 0;
    const PlacedField* m_Place = nullptr; // of the field being given
};

} // namespace

namespace {
void PrefixReferences(LayoutNode& node, const std::string& prefix) {
    for (LayoutComponent& component : node.components)
        for (LayoutReference& reference : component.references)
            reference.node = reference.node.empty() ? prefix : prefix + "/" + reference.node;
    for (LayoutNode& child : node.children)
        PrefixReferences(child, prefix);
}
} // namespace

void PrefixViewReferences(LayoutNode& node, const std::string& prefix) {
    PrefixReferences(node, prefix);
}

bool GraftViewPrefab(ViewPrefab& host, const char* field, ViewPrefab item, std::string& error) {
    for (LayoutNode& child : host.root.children)
        if (child.name == field) {
            PrefixReferences(item.root, field);
            child.components = std::move(item.root.components);
            child.children = std::move(item.root.children);
            child.active = false;
            return true;
        }
    error = "Prefab '" + host.path + "' has no field object '" + field + "'";
    return false;
}

std::vector<ViewPrefabDeclaration> WithDialogs(std::vector<ViewPrefabDeclaration> declarations,
                                               const std::vector<std::string>& dialogPaths) {
    for (ViewPrefabDeclaration& declared : declarations)
        declared.dialog =
            std::find(dialogPaths.begin(), dialogPaths.end(), declared.path) != dialogPaths.end();
    return declarations;
}

std::vector<ViewPrefabDeclaration>
WithScrolledContent(std::vector<ViewPrefabDeclaration> declarations,
                    const std::vector<ScrolledContent>& scrolled) {
    for (ViewPrefabDeclaration& declared : declarations)
        for (const ScrolledContent& pair : scrolled)
            if (pair.path == declared.path)
                declared.scrolled.push_back({pair.content, pair.scroll});
    return declarations;
}

std::vector<ViewPrefabDeclaration>
WithCentredSlides(std::vector<ViewPrefabDeclaration> declarations,
                  const std::vector<std::string>& smallPaths) {
    for (ViewPrefabDeclaration& declared : declarations)
        if (std::find(smallPaths.begin(), smallPaths.end(), declared.path) != smallPaths.end())
            declared.centredSlide = true;
    return declarations;
}

std::vector<ViewPrefabDeclaration>
WithFramedScreens(std::vector<ViewPrefabDeclaration> declarations,
                  const std::vector<std::string>& framedPaths) {
    for (ViewPrefabDeclaration& declared : declarations)
        if (std::find(framedPaths.begin(), framedPaths.end(), declared.path) != framedPaths.end())
            declared.framed = true;
    return declarations;
}

std::vector<ViewPrefabDeclaration>
WithFullscreenSlides(std::vector<ViewPrefabDeclaration> declarations,
                     const std::vector<std::string>& fullscreenPaths) {
    for (ViewPrefabDeclaration& declared : declarations)
        if (std::find(fullscreenPaths.begin(), fullscreenPaths.end(), declared.path) !=
            fullscreenPaths.end())
            declared.fullscreenSlide = true;
    return declarations;
}

std::vector<ViewPrefabDeclaration> WithPopDialogs(std::vector<ViewPrefabDeclaration> declarations,
                                                  const std::vector<std::string>& popPaths) {
    for (ViewPrefabDeclaration& declared : declarations)
        if (std::find(popPaths.begin(), popPaths.end(), declared.path) != popPaths.end())
            declared.dialog = declared.pop = true;
    return declarations;
}

ViewPrefabDeclaration WithPlaced(ViewPrefabDeclaration declared, std::vector<PlacedField> placed) {
    declared.placed = std::move(placed);
    return declared;
}

ViewPrefabDeclaration WithNested(ViewPrefabDeclaration declared,
                                 std::vector<NestedViewPrefab> nested) {
    declared.nested = std::move(nested);
    return declared;
}

void AddDeclaredClassFields(const ViewPrefabDeclaration& declared, LayoutClassFields& classes) {
    classes[declared.className] = declared.storedNames;
    for (const NestedViewPrefab& nested : declared.nested)
        if (nested.declared)
            AddDeclaredClassFields(*nested.declared, classes);
}

LayoutClassFields ViewPrefabKitClassFields() {
    const std::vector<std::string> curvesBase =
        SAMPLE_VIEW_STORED(VORN_UIANIMATIONCURVESBASE_FIELDS(SAMPLE_VIEW_FIELD));
    const auto withBase = [&curvesBase](std::vector<std::string> own) {
        std::vector<std::string> all = curvesBase;
        all.insert(all.end(), own.begin(), own.end());
        return all;
    };
    const std::vector<std::string> progress =
        StoredFieldNames({VORN_UIPROGRESSBAR_FIELDS(SAMPLE_VIEW_FIELD)}, kProgressBarMarked);
    return {
        {"UILabel", StoredLabelFields()},
        {"UISprite", StoredSpriteFields()},
        {"UITexture", StoredTextureFields()},
        {"UIAtlas", StoredAtlasFields()},
        {"UIButton", SAMPLE_VIEW_STORED(VORN_UIBUTTONCOLOR_FIELDS(SAMPLE_VIEW_FIELD)
                                            VORN_UIBUTTON_FIELDS(SAMPLE_VIEW_FIELD))},
        {"UIToggle", SAMPLE_VIEW_STORED(VORN_UITOGGLE_FIELDS(SAMPLE_VIEW_FIELD))},
        {"UIProgressBar", progress},
        {"UISlider", progress},
        {"UIPanel", StoredPanelFields()},
        {"UICustomScrollView",
         SAMPLE_VIEW_STORED(VORN_UICUSTOMSCROLLVIEW_FIELDS(SAMPLE_VIEW_FIELD))},
        {"UIVirtualGrid", SAMPLE_VIEW_STORED(VORN_UIVIRTUALGRID_FIELDS(SAMPLE_VIEW_FIELD))},
        {"UIScrollView", SAMPLE_VIEW_STORED(VORN_UISCROLLVIEW_FIELDS(SAMPLE_VIEW_FIELD))},
        {"UIWidgetGrid", SAMPLE_VIEW_STORED(VORN_UIWIDGETGRID_FIELDS(SAMPLE_VIEW_FIELD))},
        {"UIGrid", SAMPLE_VIEW_STORED(VORN_UIGRID_FIELDS(SAMPLE_VIEW_FIELD))},
        {"UIVirtualScrollView",
         SAMPLE_VIEW_STORED(VORN_UIVIRTUALSCROLLVIEW_FIELDS(SAMPLE_VIEW_FIELD))},
        {"UIInput", SAMPLE_VIEW_STORED(VORN_UIINPUT_FIELDS(SAMPLE_VIEW_FIELD))},
        {"WidgetScaler", SAMPLE_VIEW_STORED(VORN_WIDGETSCALER_FIELDS(SAMPLE_VIEW_FIELD))},
        {"UINestedGridVisibilityProvider",
         SAMPLE_VIEW_STORED(VORN_UINESTEDGRIDVISIBILITYPROVIDER_FIELDS(SAMPLE_VIEW_FIELD))},
        {"WidgetCenter", SAMPLE_VIEW_STORED(VORN_WIDGETCENTER_FIELDS(SAMPLE_VIEW_FIELD))},
        {"UITable", SAMPLE_VIEW_STORED(VORN_UITABLE_FIELDS(SAMPLE_VIEW_FIELD))},
        {"UIWidgetTable", SAMPLE_VIEW_STORED(VORN_UIWIDGETTABLE_FIELDS(SAMPLE_VIEW_FIELD))},
        {"UIAnimationCurvesGroup",
         SAMPLE_VIEW_STORED(VORN_UIANIMATIONCURVESGROUP_FIELDS(SAMPLE_VIEW_FIELD))},
        {"UIVirtualGridScroll",
         SAMPLE_VIEW_STORED(VORN_UIVIRTUALGRIDSCROLL_FIELDS(SAMPLE_VIEW_FIELD))},
        {"DelayDelegateCall", SAMPLE_VIEW_STORED(VORN_DELAYDELEGATECALL_FIELDS(SAMPLE_VIEW_FIELD))},
        {"TweenPosition", SAMPLE_VIEW_STORED(VORN_UITWEENER_FIELDS(SAMPLE_VIEW_FIELD)
                                                 VORN_TWEENPOSITION_FIELDS(SAMPLE_VIEW_FIELD))},
        {"LabelLocalization", SAMPLE_VIEW_STORED(VORN_LABELLOCALIZATION_FIELDS(SAMPLE_VIEW_FIELD))},
        {"UIAnimationCurvesColor",
         withBase(SAMPLE_VIEW_STORED(VORN_UIANIMATIONCURVESCOLOR_FIELDS(SAMPLE_VIEW_FIELD)))},
        {"UIAnimationCurvesScale",
         withBase(SAMPLE_VIEW_STORED(VORN_UIANIMATIONCURVESSCALE_FIELDS(SAMPLE_VIEW_FIELD)))},
        {"UIAnimationCurvesPosition",
         withBase(SAMPLE_VIEW_STORED(VORN_UIANIMATIONCURVESPOSITION_FIELDS(SAMPLE_VIEW_FIELD)))},
        {"UIAnimationCurvesBlendWithWhite",
         withBase(
             SAMPLE_VIEW_STORED(VORN_UIANIMATIONCURVESBLENDWITHWHITE_FIELDS(SAMPLE_VIEW_FIELD)))},
    };
}

bool BuildViewPrefab(const ViewPrefabDeclaration& declaredInCode, const LayoutClassFields& classes,
                     ViewPrefab& prefab, std::string& error) {
    ViewPrefabDeclaration declared = declaredInCode;
    if (!ApplyScreenLayout(declared, error))
        return false;
    PrefabBuilder builder(declared, classes, prefab, error);
    builder.Build();
    return builder.Ok();
}

bool AddViewPrefabResources(
    const std::string& assembly, const std::vector<ViewPrefab>& prefabs,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources,
    std::string& error) {
    for (const ViewPrefab& prefab : prefabs) {
        // Resource objects take blocks of path IDs in their order in the list.
        const int32_t first =
            data_folder_writer::kFirstResourceObjectPathID +
            static_cast<int32_t>(resources.size()) * data_folder_writer::kResourceObjectPathIDs;
        data_folder_writer::DataFolderSpec::ResourceObject resource;
        if (!LayoutResource(prefab.path, prefab.root, assembly, first, resource, error))
            return false;
        resources.push_back(std::move(resource));
    }
    return true;
}

#undef SAMPLE_VIEW_STORED
#undef SAMPLE_VIEW_FIELD

} // namespace sample_content
