#include "SampleFactionsPrefabs.h"

#include "Core/Math/AnimationCurve.h"
#include "SampleAtlas.h"
#include "SampleDialogSlide.h"
#include "SampleFieldValues.h"
#include "SampleWidgetLook.h"
#include "ScriptFieldBytes.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Screens/Factions/AssistanceGranted/AssistanceGranted.h"
#include "UI/Screens/Factions/Rewards/Details/RewardDetails.h"
#include "UI/Screens/Factions/Rewards/RewardsList.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"

#include <cstring>
#include <utility>

namespace sample_content {
namespace {

namespace granted = Vorn::Tarnwick::UIIoC::Game::Factions::AssistanceGranted;
namespace rewards = Vorn::Tarnwick::UIIoC::Game::Factions::Rewards;
namespace details = Vorn::Tarnwick::UIIoC::Game::Factions::Rewards::Details;

// What a view's stored field is given on the prefab, by the field's class; fields of other
// classes (factories, state) are not stored and get nothing.
enum class Kind { Button, Label, Sprite, Texture, Object, Curves, VirtualGrid, Seconds, None };

template <class T> struct KindOf { static constexpr Kind value = Kind::None; };
#define SAMPLE_FACTIONS_KIND(type_, kind_)                                                         \
    template <> struct KindOf<type_> { static constexpr Kind value = Kind::kind_; };
SAMPLE_FACTIONS_KIND(ferrox::Ref<UIButton>, Button)
SAMPLE_FACTIONS_KIND(ferrox::Ref<UILabel>, Label)
SAMPLE_FACTIONS_KIND(ferrox::Ref<UISprite>, Sprite)
SAMPLE_FACTIONS_KIND(ferrox::Ref<UITexture>, Texture)
SAMPLE_FACTIONS_KIND(ferrox::Ref<OndraEngine::GameObject>, Object)
SAMPLE_FACTIONS_KIND(ferrox::Ref<UIAnimationCurvesBase>, Curves)
SAMPLE_FACTIONS_KIND(ferrox::Ref<UIVirtualGrid>, VirtualGrid)
SAMPLE_FACTIONS_KIND(float, Seconds)
#undef SAMPLE_FACTIONS_KIND

struct ViewField {
    const char* name;
    uint16_t flags;
    Kind kind;
};
#define SAMPLE_FACTIONS_VIEW_FIELD(type_, name_, flags_)                                           \
    ViewField{#name_, static_cast<uint16_t>(flags_), KindOf<type_>::value},
#define SAMPLE_FACTIONS_FIELD(type_, name_, flags_) DeclaredField{#name_, flags_},
#define SAMPLE_FACTIONS_STORED(...) StoredFieldNames({__VA_ARGS__})

struct ViewPrefab {
    const char* path;
    const char* className;
    const char* nameSpace;
    std::vector<ViewField> fields;
};

const std::vector<ViewPrefab>& ViewPrefabs() {
    static const std::vector<ViewPrefab> prefabs = {
        {"FactionsAssistanceGranted",
         "AssistanceGrantedView",
         granted::kAssistanceGrantedNamespace,
         {VORN_ASSISTANCEGRANTEDVIEW_FIELDS(SAMPLE_FACTIONS_VIEW_FIELD)}},
        {"FactionRewardsList",
         "RewardsListView",
         rewards::kRewardsNamespace,
         {VORN_REWARDSLISTVIEW_FIELDS(SAMPLE_FACTIONS_VIEW_FIELD)}},
        {"FactionRewardItem",
         "RewardItemView",
         rewards::kRewardsNamespace,
         {VORN_REWARDITEMVIEW_FIELDS(SAMPLE_FACTIONS_VIEW_FIELD)}},
        {"FactionRewardDetails",
         "RewardDetailsView",
         details::kRewardDetailsNamespace,
         {VORN_REWARDDETAILSVIEW_FIELDS(SAMPLE_FACTIONS_VIEW_FIELD)}},
    };
    return prefabs;
}

bool Stored(const ViewField& field) {
    return (field.flags & ferrox::kFieldAccessMask) == ferrox::kFieldPublic &&
           (field.flags &
            (ferrox::kFieldStatic | ferrox::kFieldInitOnly | ferrox::kFieldNotSerialized)) == 0;
}

constexpr const char* kWidgetKitNamespace = "";
constexpr const char* kLabelsNamespace = "Vorn.Tarnwick.UIIoC.Common.Localization";
// How long a dialog's piece takes to grow into place.
constexpr float kCurveSeconds = 0.3f;
// The rows' slide-in starts after this (the view's own default).
constexpr float kRowAnimationDelay = 0.35f;

const std::vector<std::string> kButtonFields = SAMPLE_FACTIONS_STORED(
    VORN_UIBUTTONCOLOR_FIELDS(SAMPLE_FACTIONS_FIELD) VORN_UIBUTTON_FIELDS(SAMPLE_FACTIONS_FIELD));
const std::vector<std::string> kScaleCurvesFields =
    SAMPLE_FACTIONS_STORED(VORN_UIANIMATIONCURVESBASE_FIELDS(SAMPLE_FACTIONS_FIELD)
                               VORN_UIANIMATIONCURVESSCALE_FIELDS(SAMPLE_FACTIONS_FIELD));
const std::vector<std::string> kLabelLocalizationFields =
    SAMPLE_FACTIONS_STORED(VORN_LABELLOCALIZATION_FIELDS(SAMPLE_FACTIONS_FIELD));
const std::vector<std::string> kVirtualGridFields =
    SAMPLE_FACTIONS_STORED(VORN_UIVIRTUALGRID_FIELDS(SAMPLE_FACTIONS_FIELD));
const std::vector<std::string> kGrantedFields =
    SAMPLE_FACTIONS_STORED(VORN_ASSISTANCEGRANTEDVIEW_FIELDS(SAMPLE_FACTIONS_FIELD));
const std::vector<std::string> kListFields =
    SAMPLE_FACTIONS_STORED(VORN_REWARDSLISTVIEW_FIELDS(SAMPLE_FACTIONS_FIELD));
const std::vector<std::string> kRowFields =
    SAMPLE_FACTIONS_STORED(VORN_REWARDITEMVIEW_FIELDS(SAMPLE_FACTIONS_FIELD));
const std::vector<std::string> kDetailsFields =
    SAMPLE_FACTIONS_STORED(VORN_REWARDDETAILSVIEW_FIELDS(SAMPLE_FACTIONS_FIELD));
#undef SAMPLE_FACTIONS_STORED
#undef SAMPLE_FACTIONS_FIELD
#undef SAMPLE_FACTIONS_VIEW_FIELD

// The dialogs' widgets about the root, the frame's top half its height above it (the slide
// makes the frame the room under the main bar high, the rewards list shrunk to fit it): the
// picture and the texts from the top down, the close button at the foot; the rewards list's rows
// one a line from under its name. A reward row (620 x 110 about its centre): the reward's picture
// at its left, its name over its loyalty, whether it was received and the details button at its
// right. How far apart the rewards list's rows stand (the grid's line).
constexpr float kRowLine = 112.0f;
struct FieldPlace {
    const char* prefab;
    const char* field;
    float x;
    float y;
    // A label's box where it needs more room than the two columns' (0: theirs); its text shrinks
    // into it over as many lines as it takes.
    int32_t width = 0;
    int32_t height = 0;
};
constexpr FieldPlace kFieldPlaces[] = {
    {"FactionsAssistanceGranted", "HandlerIcon", 0.0f, 110.0f},
    {"FactionsAssistanceGranted", "DescriptionLabel", 0.0f, 30.0f, 540, 64},
    {"FactionsAssistanceGranted", "BonusStatLabel", 0.0f, -25.0f},
    {"FactionsAssistanceGranted", "CloseButton", 0.0f, -125.0f},
    {"FactionRewardsList", "FactionIcon", -250.0f, 215.0f},
    {"FactionRewardsList", "Name", 20.0f, 240.0f, 420, 36},
    {"FactionRewardsList", "LoyaltyLabel", 110.0f, 200.0f, 80, 32},
    {"FactionRewardsList", "itemsRoot", 0.0f, 95.0f + kRowLine},
    {"FactionRewardsList", "CloseButton", 0.0f, -235.0f},
    {"FactionRewardDetails", "RewardIcon", 0.0f, 110.0f},
    {"FactionRewardDetails", "rarityFrame", 0.0f, 110.0f},
    {"FactionRewardDetails", "NameLabel", 0.0f, 45.0f, 540, 36},
    {"FactionRewardDetails", "DescriptionLabel", 0.0f, 5.0f, 540, 36},
    {"FactionRewardDetails", "AttackLabel", -130.0f, -45.0f},
    {"FactionRewardDetails", "DefenceLabel", 130.0f, -45.0f},
    {"FactionRewardDetails", "CloseButton", 0.0f, -125.0f},
    {"FactionRewardItem", "whiteBackground", -250.0f, 0.0f},
    {"FactionRewardItem", "rarityFrame", -250.0f, 0.0f},
    {"FactionRewardItem", "RewardIcon", -250.0f, 0.0f},
    {"FactionRewardItem", "RewardHCIcon", -250.0f, 0.0f},
    {"FactionRewardItem", "NameLabel", -40.0f, 22.0f},
    {"FactionRewardItem", "LoyaltyLabel", 40.0f, -20.0f, 60, 32},
    {"FactionRewardItem", "ReceivedLabel", 210.0f, 32.0f},
    {"FactionRewardItem", "OpenDetailsButton", 210.0f, -18.0f},
};

// The tint of a reward row's plate over the atlas's light panel.
constexpr WidgetColor kRewardRowPlateColour = {0.5f, 0.55f, 0.65f, 1.0f};

// The dialogs draw in a panel of their own after the screen's (the screen under them, its
// carousel's list included, stays under their dim).
constexpr int32_t kDialogQueue = 3200;

class Builder {
public:
    Builder(FactionsPrefab& prefab, const LayoutClassFields& classes, std::string& error)
        : m_Prefab(prefab), m_Classes(classes), m_Error(error) {}
    bool Ok() const { return m_Ok; }

    // The backdrop, the view with one child per stored field, then the atlas.
    void View(const ViewPrefab& spec) {
        const bool row = spec.path == std::string("FactionRewardItem");
        const bool list = spec.path == std::string("FactionRewardsList");
        WidgetLook backdrop;
        backdrop.width = row ? 620 : list ? 640 : 600;
        // The granted assistance and a reward's details fit the room under the main bar as they
        // are; the list's rows want the height (it shrinks into the room).
        const int32_t room = static_cast<int32_t>(RoomUnderTheMainBar());
        backdrop.height = row ? 110 : list ? 560 : room;
        backdrop.depth = -10;
        // The slide sets a dialog's height: the backdrop's top edge stays where it is.
        backdrop.pivot = row ? LookPivot::Center : LookPivot::Top;
        const float top = static_cast<float>(backdrop.height) / 2.0f;
        LayoutNode& ground = Child("Backdrop", {0.0f, row ? 0.0f : top, 0.0f});
        // A row's plate is a light slate (the light panel tinted): the view writes a locked
        // reward's name in dark blue and an unlocked one's in gold, and both read on it.
        if (row)
            backdrop.color = kRewardRowPlateColour;
        ground.components.push_back(Sprite(backdrop, row ? "Icon" : "Panel"));
        backdrop.color = {};
        // The slide makes the frame the room high, whatever its height here.
        WidgetLook framed = backdrop;
        framed.height = room;
        if (!row)
            AddRim(ground, framed);
        // The screen behind a dialog is dimmed by the dialog stack's click blocker.
        LayoutComponent view = Behaviour(spec.className, spec.nameSpace);
        FieldRecord record(view.fields);
        int placed = 0;
        for (const ViewField& field : spec.fields)
            if (Stored(field))
                Give(view, record, spec.path, field, placed++, row);
        Check(spec.className, record);
        m_Prefab.root.components.insert(m_Prefab.root.components.begin(), std::move(view));
        // The dialogs (not the reward rows) open with the shell's slide, bounded by the backdrop.
        if (m_Ok && !row &&
            !AppendDialogSlide(m_Prefab.root.components, "Backdrop", m_Classes, m_Error))
            m_Ok = false;
        if (!row) {
            LayoutComponent panel = Behaviour("UIPanel", kWidgetKitNamespace);
            FieldRecord panelRecord(panel.fields);
            PanelFields(panelRecord, PanelWindow{},
                        static_cast<int32_t>(UIPanelRenderQueue::Automatic), kDialogQueue);
            Check("UIPanel", panelRecord);
            m_Prefab.root.components.push_back(std::move(panel));
        }
        if (!row)
            HangBelowTheScreen(m_Prefab.root, top, static_cast<float>(backdrop.height), "Backdrop",
                               RoomUnderTheMainBar());
        AddAtlas();
    }

private:
    // The gold rim every dialog's frame has, about the backdrop (its pivot at its top edge).
    void AddRim(LayoutNode& backdrop, const WidgetLook& look) {
        const float height = static_cast<float>(look.height);
        for (const DialogRimEdge& edge :
             DialogRimEdges(static_cast<float>(look.width), height, -height / 2.0f)) {
            WidgetLook rim;
            rim.width = edge.width;
            rim.height = edge.height;
            rim.depth = look.depth + 1;
            backdrop.children.push_back({edge.name, {Sprite(rim, "Button")}, {}});
            backdrop.children.back().position = {edge.x, edge.y, 0.0f};
        }
    }

    static LayoutComponent Behaviour(const char* className, const char* nameSpace) {
        LayoutComponent component;
        component.className = className;
        component.nameSpace = nameSpace;
        return component;
    }

    LayoutNode& Child(const std::string& name, LayoutPosition at) {
        m_Prefab.root.children.push_back({name, {}, {}});
        m_Prefab.root.children.back().position = at;
        return m_Prefab.root.children.back();
    }

    // Where a dialog's or a row's widget stands: its own place where the table below gives one;
    // else the widgets stack in two columns down the dialog (a row lays them out along its
    // length).
    static LayoutPosition Place(const char* prefab, const char* field, int i, bool row) {
        for (const FieldPlace& place : kFieldPlaces)
            if (std::strcmp(place.prefab, prefab) == 0 && std::strcmp(place.field, field) == 0)
                return {place.x, place.y, 0.0f};
        const float fi = static_cast<float>(i);
        if (row)
            return {-260.0f + 58.0f * fi, 0.0f, 0.0f};
        return {i % 2 == 0 ? -150.0f : 150.0f, 240.0f - 40.0f * static_cast<float>(i / 2), 0.0f};
    }

    void Give(LayoutComponent& view, FieldRecord& record, const char* prefab,
              const ViewField& field, int i, bool row) {
        switch (field.kind) {
        case Kind::Seconds:
            record.Float(field.name, kRowAnimationDelay);
            return;
        case Kind::None:
            m_Error = std::string("no widget for the stored field ") + field.name;
            m_Ok = false;
            return;
        default:
            break;
        }
        LayoutNode& node = Child(field.name, Place(prefab, field.name, i, row));
        const size_t at = record.Reference(field.name, 0, 0);
        switch (field.kind) {
        case Kind::Button: {
            WidgetLook look;
            look.width = 160;
            look.height = 56;
            look.depth = 5;
            look.fitCollider = true;
            node.components.push_back(Button());
            node.components.push_back(Sprite(look, "Button"));
            node.components.push_back(BoxColliderOf(160.0f, 56.0f));
            view.references.push_back({at, field.name, 0});
            AddButtonCaption(node, field.name, look);
            return;
        }
        case Kind::Label: {
            WidgetLook box;
            box.width = 280;
            box.height = 32;
            box.depth = 4;
            for (const FieldPlace& place : kFieldPlaces)
                if (std::strcmp(place.prefab, prefab) == 0 &&
                    std::strcmp(place.field, field.name) == 0 && place.width > 0) {
                    box.width = place.width;
                    box.height = place.height;
                }
            LabelLook label;
            label.fontSize = 22;
            // A reward's name, gold once unlocked, keeps a dark shadow on the row's light plate.
            if (row && std::strcmp(field.name, "NameLabel") == 0)
                label.effect = static_cast<int32_t>(UILabelEffect::Shadow);
            node.components.push_back(Label(box, label));
            view.references.push_back({at, field.name, 0});
            AddLabelCaption(node, prefab, field.name);
            return;
        }
        case Kind::Sprite: {
            WidgetLook look;
            look.width = 96;
            look.height = 96;
            look.depth = 2;
            node.components.push_back(Sprite(look, "Icon"));
            view.references.push_back({at, field.name, 0});
            return;
        }
        case Kind::Texture: {
            WidgetLook look;
            look.width = 96;
            look.height = 96;
            look.depth = 3;
            node.components.push_back(Texture(look));
            view.references.push_back({at, field.name, 0});
            return;
        }
        case Kind::Object:
            view.references.push_back({at, field.name, 0, false, LayoutObject::GameObject});
            // A locked reward's row shows a padlock over its picture.
            if (std::strcmp(field.name, "lockGroup") == 0) {
                node.position = {-250.0f, 0.0f, 0.0f};
                WidgetLook lock;
                lock.width = 44;
                lock.height = 44;
                lock.depth = 6;
                node.children.push_back(
                    {"Padlock", {Sprite(lock, "ui_icons_MIS_unavailable")}, {}});
            }
            return;
        case Kind::Curves:
            node.components.push_back(ScaleCurves());
            view.references.push_back({at, field.name, 0});
            return;
        case Kind::VirtualGrid:
            node.components.push_back(VirtualGrid());
            view.references.push_back({at, field.name, 0});
            return;
        default:
            return;
        }
    }

    // The button's name on its face, under its own key.
    void AddButtonCaption(LayoutNode& node, const char* button, const WidgetLook& face) {
        for (const FactionsButtonCaption& caption : FactionsButtonCaptions()) {
            if (std::strcmp(caption.button, button) != 0)
                continue;
            WidgetLook box;
            box.width = face.width - 12;
            box.height = face.height - 12;
            box.depth = face.depth + 4;
            LabelLook label;
            label.text = caption.english;
            label.fontSize = 22;
            label.effect = 1;
            node.children.push_back(
                {"Caption", {Label(box, label), Localization(caption.key)}, {}});
            return;
        }
    }

    // A figure's caption left of it, under its own key.
    void AddLabelCaption(LayoutNode& node, const char* prefab, const char* field) {
        for (const FactionsLabelCaption& caption : FactionsLabelCaptions()) {
            if (std::strcmp(caption.prefab, prefab) != 0 || std::strcmp(caption.field, field) != 0)
                continue;
            WidgetLook box;
            box.width = caption.width;
            box.height = 28;
            box.depth = 4;
            LabelLook label;
            label.text = caption.english;
            label.fontSize = 18;
            label.alignment = static_cast<int32_t>(UILabelAlignment::Right); // against the figure
            LayoutNode captionNode{"Caption", {Label(box, label), Localization(caption.key)}, {}};
            captionNode.position = {caption.x, 0.0f, 0.0f};
            node.children.push_back(std::move(captionNode));
            return;
        }
    }

    LayoutComponent Localization(const char* key) {
        LayoutComponent label = Behaviour("LabelLocalization", kLabelsNamespace);
        FieldRecord record(label.fields);
        record.Reference("fontProvider", 0, 0);
        record.Named("localizedString");
        AppendString(record.Bytes(), key);
        AppendString(record.Bytes(), "");
        AppendString(record.Bytes(), "");
        record.String("placeholder", "");
        Check("LabelLocalization", record);
        return label;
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

    void AddAtlas() {
        LayoutNode atlas;
        if (!SampleAtlasNode(atlas, m_Classes, m_Error))
            m_Ok = false;
        m_Prefab.root.children.push_back(std::move(atlas));
    }

    LayoutComponent Sprite(const WidgetLook& look, const char* sprite) {
        LayoutComponent widget = Behaviour("UISprite", kWidgetKitNamespace);
        FieldRecord record(widget.fields);
        widget.references.push_back({SpriteLookFields(record, look, 0, 0, sprite), kAtlasNode, 0});
        Check("UISprite", record);
        return widget;
    }

    LayoutComponent Texture(const WidgetLook& look) {
        LayoutComponent widget = Behaviour("UITexture", kWidgetKitNamespace);
        FieldRecord record(widget.fields);
        WidgetLookFields(record, look);
        TextureWidgetPictureFields(record);
        Check("UITexture", record);
        return widget;
    }

    LayoutComponent Label(const WidgetLook& look, const LabelLook& label) {
        LayoutComponent widget = Behaviour("UILabel", kWidgetKitNamespace);
        FieldRecord record(widget.fields);
        LabelLookFields(record, look, label);
        Check("UILabel", record);
        return widget;
    }

    // The kit's button colours: a lighter hover, a darker press, a grey when disabled.
    LayoutComponent Button() {
        LayoutComponent button = Behaviour("UIButton", kWidgetKitNamespace);
        FieldRecord record(button.fields);
        record.Reference("tweenTarget", 0, 0);
        ColorField(record, "hover", 0.88f, 0.88f, 0.88f, 1.0f);
        ColorField(record, "pressed", 0.72f, 0.72f, 0.72f, 1.0f);
        ColorField(record, "disabledColor", 0.5f, 0.5f, 0.5f, 1.0f);
        record.Float("duration", 0.2f);
        record.Bool("dragHighlight", false);
        record.String("hoverSprite", "");
        record.String("pressedSprite", "");
        record.String("disabledSprite", "");
        record.Named("onClick");
        AppendInt32(record.Bytes(), 0);
        Check("UIButton", record);
        return button;
    }

    // A piece grows from 80 % to its size.
    LayoutComponent ScaleCurves() {
        LayoutComponent curves = Behaviour("UIAnimationCurvesScale", kWidgetKitNamespace);
        FieldRecord record(curves.fields);
        record.Bool("PlayOnStart", false);
        record.Bool("PlayForever", false);
        record.Float("Delay", 0.0f);
        record.Bool("AnimateScaleX", true);
        record.Bool("AnimateScaleY", true);
        StraightCurve(record, "ScaleX", kCurveSeconds, 0.8f, 1.0f);
        StraightCurve(record, "ScaleY", kCurveSeconds, 0.8f, 1.0f);
        Check("UIAnimationCurvesScale", record);
        return curves;
    }

    // The rows one under another, in name order, centred: one a line, the lines downwards (the
    // first a line below the grid's origin).
    LayoutComponent VirtualGrid() {
        LayoutComponent grid = Behaviour("UIVirtualGrid", kWidgetKitNamespace);
        FieldRecord record(grid.fields);
        record.Int("arrangement", static_cast<int32_t>(UIVirtualGridArrangement::Vertical));
        record.Int("pivot", static_cast<int32_t>(UIWidgetPivot::Center));
        record.Int("maxPerLine", 1);
        record.Float("cellWidth", 620.0f);
        record.Float("cellHeight", kRowLine);
        record.Bool("hideInactive", true);
        record.Bool("keepWithinPanel", false);
        Check("UIVirtualGrid", record);
        return grid;
    }

    FactionsPrefab& m_Prefab;
    const LayoutClassFields& m_Classes;
    std::string& m_Error;
    bool m_Ok = true;
};

} // namespace

LayoutClassFields SampleFactionsClassFields() {
    return {
        {"AssistanceGrantedView", kGrantedFields},
        {"RewardsListView", kListFields},
        {"RewardItemView", kRowFields},
        {"RewardDetailsView", kDetailsFields},
        {"UIButton", kButtonFields},
        {"UIAnimationCurvesScale", kScaleCurvesFields},
        {"UIVirtualGrid", kVirtualGridFields},
        {"LabelLocalization", kLabelLocalizationFields},
        {"UIPanel", StoredPanelFields()},
        {"UILabel", StoredLabelFields()},
        {"UISprite", StoredSpriteFields()},
        {"UITexture", StoredTextureFields()},
        {"UIAtlas", StoredAtlasFields()},
    };
}

const std::vector<FactionsButtonCaption>& FactionsButtonCaptions() {
    static const std::vector<FactionsButtonCaption> captions = {
        {"CloseButton", "IDS_FACTIONS_BUTTON_CLOSE", "Close"},
        {"OpenDetailsButton", "IDS_FACTIONS_BUTTON_DETAILS", "Details"},
    };
    return captions;
}

const std::vector<FactionsLabelCaption>& FactionsLabelCaptions() {
    static const std::vector<FactionsLabelCaption> captions = {
        {"FactionRewardsList", "LoyaltyLabel", "IDS_FACTIONS_CAPTION_YOUR_LOYALTY", "Your loyalty",
         -110.0f, 150},
        {"FactionRewardItem", "LoyaltyLabel", "IDS_FACTIONS_CAPTION_LOYALTY_NEEDED",
         "Loyalty needed", -95.0f, 140},
    };
    return captions;
}

bool SampleFactionsPrefabs(std::vector<FactionsPrefab>& prefabs, std::string& error) {
    return SampleFactionsPrefabs(prefabs, SampleFactionsClassFields(), error);
}

bool SampleFactionsPrefabs(std::vector<FactionsPrefab>& prefabs, const LayoutClassFields& classes,
                           std::string& error) {
    prefabs.clear();
    for (const ViewPrefab& spec : ViewPrefabs()) {
        FactionsPrefab prefab;
        prefab.path = spec.path;
        prefab.root.name = spec.path;
        Builder builder(prefab, classes, error);
        builder.View(spec);
        if (!builder.Ok())
            return false;
        prefabs.push_back(std::move(prefab));
    }
    return true;
}

bool AddFactionsPrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources,
    std::string& error) {
    std::vector<FactionsPrefab> prefabs;
    if (!SampleFactionsPrefabs(prefabs, error))
        return false;
    for (const FactionsPrefab& prefab : prefabs) {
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

} // namespace sample_content
