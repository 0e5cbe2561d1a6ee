#include "SampleCommonDialogPrefabs.h"

#include "SampleAtlas.h"
#include "SampleWidgetLook.h"
#include "ScriptFieldBytes.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Screens/Common/AgentLvlUpNotification/AgentLvlUpNotification.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Screens/Common/SpendMoney/NotEnoughGoldNotification.h"
#include "UI/Screens/Common/SpendMoney/NotEnoughMoney.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"

#include <cstring>
#include <map>
#include <utility>

namespace sample_content {
namespace {

#define SAMPLE_DIALOG_FIELD(type_, name_, flags_) DeclaredField{#name_, flags_},
const std::vector<std::string> kButtonFields = StoredFieldNames(
    {VORN_UIBUTTONCOLOR_FIELDS(SAMPLE_DIALOG_FIELD) VORN_UIBUTTON_FIELDS(SAMPLE_DIALOG_FIELD)});
const std::vector<std::string> kLabelLocalizationFields =
    StoredFieldNames({VORN_LABELLOCALIZATION_FIELDS(SAMPLE_DIALOG_FIELD)});
#undef SAMPLE_DIALOG_FIELD

constexpr const char* kWidgetKitNamespace = "";
constexpr const char* kLabelsNamespace = "Vorn.Tarnwick.UIIoC.Common.Localization";

// What a view's stored field is given on the prefab, by the field's class.
enum class Widget { Button, Label, LocalizedLabel, Texture, Other };

template <class T> struct WidgetOf { static constexpr Widget value = Widget::Other; };
template <> struct WidgetOf<ferrox::Ref<UIButton>> {
    static constexpr Widget value = Widget::Button;
};
template <> struct WidgetOf<ferrox::Ref<UILabel>> {
    static constexpr Widget value = Widget::Label;
};
template <>
struct WidgetOf<ferrox::Ref<Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>> {
    static constexpr Widget value = Widget::LocalizedLabel;
};
template <> struct WidgetOf<ferrox::Ref<UITexture>> {
    static constexpr Widget value = Widget::Texture;
};

struct ViewField {
    DeclaredField declared;
    Widget widget;
};
#define SAMPLE_DIALOG_VIEW_FIELD(type_, name_, flags_)                                             \
    ViewField{DeclaredField{#name_, flags_}, WidgetOf<type_>::value},

// Where a widget sits on the dialog (720 units high, the origin at its centre, y up), its box
// and, for a button, its face and caption.
struct Spot {
    float x = 0.0f, y = 0.0f;
    int32_t width = 200, height = 36;
    int32_t fontSize = 24;
    const char* sprite = "ButtonBlue";
    const char* caption = "";
};

struct DialogPrefab {
    const char* path;
    const char* className;
    const char* nameSpace;
    std::vector<ViewField> fields;
    int32_t panelWidth;
    int32_t panelHeight;
    std::map<std::string, Spot> spots;
};

const std::vector<DialogPrefab>& DialogPrefabs() {
    namespace lvlup = Vorn::Tarnwick::UIIoC::Game::Common::AgentLvlUpNotification;
    namespace money = Vorn::Tarnwick::UIIoC::Game::Common::NotEnoughMoney;
    namespace gold = Vorn::Tarnwick::UIIoC::Game::Common::NotEnoughGoldNotification;
    static const std::vector<DialogPrefab> prefabs = {
        // The portrait on its background at the left, the name and the level figures at the
        // right, the stats and the next level below, the buttons at the bottom.
        {lvlup::kAgentLvlUpPrefab,
         "AgentLvlUpNotificationView",
         lvlup::kAgentLvlUpNamespace,
         {VORN_AGENTLVLUPNOTIFICATIONVIEW_FIELDS(SAMPLE_DIALOG_VIEW_FIELD)},
         760,
         480,
         {{"AgentBackgroundImage", {-200.0f, 40.0f, 260, 300}},
          {"AgentImage", {-200.0f, 40.0f, 220, 260}},
          {"NameLabel", {120.0f, 170.0f, 360, 44, 32}},
          {"TrainingLevelLabel", {150.0f, 110.0f, 380, 32}},
          {"LevelLabel", {90.0f, 60.0f, 200, 40, 30}},
          {"LevelMaxLabel", {230.0f, 60.0f, 120, 32}},
          {"DefenseLabel", {150.0f, 10.0f, 380, 32}},
          {"OffenseLabel", {150.0f, -40.0f, 380, 32}},
          {"NextLevelXpLabel", {150.0f, -90.0f, 380, 32}},
          {"CloseButton", {350.0f, 210.0f, 48, 48, 24, "ButtonRed", "X"}},
          {"ConfirmButton", {0.0f, -180.0f, 240, 64, 26, "ButtonBlue", "OK"}}}},
        // The deficit and its gold price in the middle, buy and close below.
        {"NotEnoughMoneyView",
         "NotEnoughMoneyView",
         money::kNamespace,
         {VORN_NOTENOUGHMONEYVIEW_FIELDS(SAMPLE_DIALOG_VIEW_FIELD)},
         620,
         360,
         {{"DeficitText", {0.0f, 100.0f, 520, 40, 26}},
          {"DeficitLabel", {0.0f, 40.0f, 300, 40, 30}},
          {"HCPriceLabel", {0.0f, -20.0f, 300, 36}},
          {"PurchaseButton", {0.0f, -110.0f, 240, 64, 26, "ButtonBlue", "Buy"}},
          {"CloseButton", {270.0f, 140.0f, 56, 56, 24, "ButtonRed", "X"}}}},
        {"NotEnoughGoldNotificationView",
         "NotEnoughGoldNotificationView",
         gold::kNamespace,
         {VORN_NOTENOUGHGOLDNOTIFICATIONVIEW_FIELDS(SAMPLE_DIALOG_VIEW_FIELD)},
         520,
         240,
         {{"CloseButton", {0.0f, -60.0f, 240, 64, 26, "ButtonBlue", "OK"}}}},
    };
    return prefabs;
}

class Builder {
public:
    Builder(CommonDialogPrefab& prefab, const LayoutClassFields& classes, std::string& error)
        : m_Prefab(prefab), m_Classes(classes), m_Error(error) {}
    bool Ok() const { return m_Ok; }

    // The view's record over its stored fields, each widget under a child named after its
    // field; the panel behind them and the prefab's own atlas.
    void Dialog(const DialogPrefab& declared) {
        LayoutComponent view;
        view.className = declared.className;
        view.nameSpace = declared.nameSpace;
        FieldRecord record(view.fields);
        for (const ViewField& field : declared.fields) {
            if (StoredFieldNames({field.declared}).empty())
                continue;
            const auto spot = declared.spots.find(field.declared.name);
            if (field.widget == Widget::Other || spot == declared.spots.end()) {
                // Nothing of the kit's to give it on this prefab.
                record.Reference(field.declared.name, 0, 0);
                continue;
            }
            const size_t index = Make(field.declared.name, field.widget, spot->second);
            view.references.push_back(
                {record.Reference(field.declared.name, 0, 0), field.declared.name, index});
        }
        Check(declared.className, record);
        m_Prefab.root.components.push_back(std::move(view));

        WidgetLook panel;
        panel.width = declared.panelWidth;
        panel.height = declared.panelHeight;
        panel.depth = -1;
        m_Prefab.root.children.push_back({"Panel", {Sprite(panel, "Panel")}, {}});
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

    // The component the field refers to, on a new child named after it; its index there.
    size_t Make(const std::string& name, Widget widget, const Spot& spot) {
        m_Prefab.root.children.push_back({name, {}, {}});
        LayoutNode& node = m_Prefab.root.children.back();
        node.position = {spot.x, spot.y, 0.0f};
        WidgetLook look;
        look.width = spot.width;
        look.height = spot.height;
        look.depth = 2;
        LabelLook text;
        text.fontSize = spot.fontSize;
        text.effect = 1;
        switch (widget) {
        case Widget::Button: {
            // The button first (what the view refers to), then its face, the box the event
            // camera hits and its caption above.
            node.components.push_back(Button());
            look.fitCollider = true;
            node.components.push_back(Sprite(look, spot.sprite));
            node.components.push_back(
                BoxColliderOf(static_cast<float>(spot.width), static_cast<float>(spot.height)));
            WidgetLook captionBox;
            captionBox.width = spot.width - 16;
            captionBox.height = spot.height - 16;
            captionBox.depth = 3;
            text.text = spot.caption;
            node.children.push_back({"Label", {Label(captionBox, text)}, {}});
            return 0;
        }
        case Widget::Label:
            look.depth = 4;
            node.components.push_back(Label(look, text));
            return 0;
        case Widget::LocalizedLabel:
            look.depth = 4;
            node.components.push_back(Label(look, text));
            node.components.push_back(LabelLocalizationComponent());
            return 1;
        case Widget::Texture: {
            LayoutComponent texture = Behaviour("UITexture", kWidgetKitNamespace);
            FieldRecord record(texture.fields);
            look.depth = name.find("Background") != std::string::npos ? 1 : 2;
            WidgetLookFields(record, look);
            TextureWidgetPictureFields(record);
            Check("UITexture", record);
            node.components.push_back(std::move(texture));
            return 0;
        }
        case Widget::Other:
            break;
        }
        return 0;
    }

    LayoutComponent Sprite(const WidgetLook& look, const char* sprite) {
        LayoutComponent widget = Behaviour("UISprite", kWidgetKitNamespace);
        FieldRecord record(widget.fields);
        widget.references.push_back({SpriteLookFields(record, look, 0, 0, sprite), kAtlasNode, 0});
        Check("UISprite", record);
        return widget;
    }

    LayoutComponent Label(const WidgetLook& look, const LabelLook& text) {
        LayoutComponent widget = Behaviour("UILabel", kWidgetKitNamespace);
        FieldRecord record(widget.fields);
        LabelLookFields(record, look, text);
        Check("UILabel", record);
        return widget;
    }

    static void ColorField(FieldRecord& record, const char* name, float r, float g, float b,
                           float a) {
        record.Named(name);
        for (float channel : {r, g, b, a}) {
            uint32_t bits = 0;
            std::memcpy(&bits, &channel, sizeof bits);
            AppendInt32(record.Bytes(), bits);
        }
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

    // The views set their texts themselves; no key, the shared font.
    LayoutComponent LabelLocalizationComponent() {
        LayoutComponent label = Behaviour("LabelLocalization", kLabelsNamespace);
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

    CommonDialogPrefab& m_Prefab;
    const LayoutClassFields& m_Classes;
    std::string& m_Error;
    bool m_Ok = true;
};

} // namespace

LayoutClassFields SampleCommonDialogClassFields() {
    LayoutClassFields classes = {
        {"UILabel", StoredLabelFields()},     {"UISprite", StoredSpriteFields()},
        {"UITexture", StoredTextureFields()}, {"UIAtlas", StoredAtlasFields()},
        {"UIButton", kButtonFields},          {"LabelLocalization", kLabelLocalizationFields},
    };
    for (const DialogPrefab& prefab : DialogPrefabs()) {
        std::vector<DeclaredField> declared;
        for (const ViewField& field : prefab.fields)
            declared.push_back(field.declared);
        classes[prefab.className] = StoredFieldNames(declared);
    }
    return classes;
}

bool SampleCommonDialogPrefabs(std::vector<CommonDialogPrefab>& prefabs, std::string& error) {
    return SampleCommonDialogPrefabs(prefabs, SampleCommonDialogClassFields(), error);
}

bool SampleCommonDialogPrefabs(std::vector<CommonDialogPrefab>& prefabs,
                               const LayoutClassFields& classes, std::string& error) {
    prefabs.clear();
    for (const DialogPrefab& declared : DialogPrefabs()) {
        CommonDialogPrefab prefab;
        prefab.path = declared.path;
        prefab.root.name = declared.path;
        Builder builder(prefab, classes, error);
        builder.Dialog(declared);
        if (!builder.Ok())
            return false;
        prefabs.push_back(std::move(prefab));
    }
    return true;
}

bool AddCommonDialogPrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources,
    std::string& error) {
    std::vector<CommonDialogPrefab> prefabs;
    if (!SampleCommonDialogPrefabs(prefabs, error))
        return false;
    for (const CommonDialogPrefab& prefab : prefabs) {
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
