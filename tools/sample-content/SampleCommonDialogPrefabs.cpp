#include "SampleCommonDialogPrefabs.h"

#include "SampleAtlas.h"
#include "SampleDialogSlide.h"
#include "SampleViewParts.h"
#include "SampleViewPrefab.h"
#include "SampleWidgetLook.h"
#include "ScriptFieldBytes.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Screens/Common/AgentLvlUpNotification/AgentLvlUpNotification.h"
#include "UI/Screens/Common/AllianceWarRewardDialog/AllianceWarRewardNotification.h"
#include "UI/Screens/Common/BundleDialog/BundleDialog.h"
#include "UI/Screens/Common/BundleDialog/BundleOfferPanel.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Screens/Common/SpendMoney/NotEnoughGoldNotification.h"
#include "UI/Screens/Common/SpendMoney/NotEnoughMoney.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

namespace sample_content {
namespace {

#define SAMPLE_DIALOG_FIELD(type_, name_, flags_) DeclaredField{#name_, flags_},
const std::vector<std::string> kDialogButtonFields = StoredFieldNames(
    {VORN_UIBUTTONCOLOR_FIELDS(SAMPLE_DIALOG_FIELD) VORN_UIBUTTON_FIELDS(SAMPLE_DIALOG_FIELD)});
const std::vector<std::string>& kDialogPanelFields = StoredPanelFields();
const std::vector<std::string> kDialogScrollViewFields =
    StoredFieldNames({VORN_UISCROLLVIEW_FIELDS(SAMPLE_DIALOG_FIELD)});
const std::vector<std::string> kTableFields =
    StoredFieldNames({VORN_UIWIDGETTABLE_FIELDS(SAMPLE_DIALOG_FIELD)});
const std::vector<std::string> kDialogDelayCallFields =
    StoredFieldNames({VORN_DELAYDELEGATECALL_FIELDS(SAMPLE_DIALOG_FIELD)});
const std::vector<std::string> kDialogLabelLocalizationFields =
    StoredFieldNames({VORN_LABELLOCALIZATION_FIELDS(SAMPLE_DIALOG_FIELD)});
#undef SAMPLE_DIALOG_FIELD

constexpr const char* kDialogWidgetKitNamespace = "";
constexpr const char* kDialogLabelsNamespace = "Vorn.Tarnwick.UIIoC.Common.Localization";
constexpr const char* kDialogViewsNamespace = "Vorn.Tarnwick.UIIoC.Common.Views";
// The context of the entity catalogue's texts.
constexpr const char* kReferenceContext = "Reference";

// What a view's stored field is given on the prefab, by the field's class.
enum class DialogWidget {
    Button,
    Label,
    LocalizedLabel,
    Texture,
    Sprite,
    Object,
    ScrollView,
    Table,
    DelayCall,
    Other
};

template <class T> struct DialogWidgetOf {
    static constexpr DialogWidget value = DialogWidget::Other;
};
template <> struct DialogWidgetOf<ferrox::Ref<UIButton>> {
    static constexpr DialogWidget value = DialogWidget::Button;
};
template <> struct DialogWidgetOf<ferrox::Ref<UILabel>> {
    static constexpr DialogWidget value = DialogWidget::Label;
};
template <>
struct DialogWidgetOf<ferrox::Ref<Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>> {
    static constexpr DialogWidget value = DialogWidget::LocalizedLabel;
};
template <> struct DialogWidgetOf<ferrox::Ref<UITexture>> {
    static constexpr DialogWidget value = DialogWidget::Texture;
};
// A field of the widget base class is given a sprite.
template <> struct DialogWidgetOf<ferrox::Ref<UIWidget>> {
    static constexpr DialogWidget value = DialogWidget::Sprite;
};
template <> struct DialogWidgetOf<ferrox::Ref<UISprite>> {
    static constexpr DialogWidget value = DialogWidget::Sprite;
};
template <> struct DialogWidgetOf<ferrox::Ref<OndraEngine::GameObject>> {
    static constexpr DialogWidget value = DialogWidget::Object;
};
template <> struct DialogWidgetOf<ferrox::Ref<UIScrollView>> {
    static constexpr DialogWidget value = DialogWidget::ScrollView;
};
template <> struct DialogWidgetOf<ferrox::Ref<UIWidgetTable>> {
    static constexpr DialogWidget value = DialogWidget::Table;
};
template <>
struct DialogWidgetOf<ferrox::Ref<Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>> {
    static constexpr DialogWidget value = DialogWidget::DelayCall;
};

struct DialogViewField {
    DeclaredField declared;
    DialogWidget widget;
};
#define SAMPLE_DIALOG_VIEW_FIELD(type_, name_, flags_)                                             \
    DialogViewField{DeclaredField{#name_, flags_}, DialogWidgetOf<type_>::value},

// Where a widget sits on the dialog (720 units high, the origin at its centre, y up) or in the
// group (a field's node named earlier) it goes under, its box and, for a button or a sprite, its
// face and a button's caption; a label's text alignment in its box (UILabelAlignment).
struct Spot {
    float x = 0.0f, y = 0.0f;
    int32_t width = 200, height = 36;
    int32_t fontSize = 24;
    const char* sprite = "ButtonBlue";
    const char* caption = "";
    const char* group = nullptr;
    int32_t alignment = static_cast<int32_t>(UILabelAlignment::Center);
};

constexpr int32_t kAlignLeft = static_cast<int32_t>(UILabelAlignment::Left);
constexpr int32_t kAlignRight = static_cast<int32_t>(UILabelAlignment::Right);

// A localized label of a nested view whose text its prefab fixes (the view sets none): the
// label's child (by field name) translates that key in that context.
struct FixedText {
    std::string field;
    std::string id;
    std::string context;
};

// A field holding another view: its child carries that view laid out from its declaration by
// the view prefab builder, at the spot's place, over a frame of the declaration's size.
struct NestedDialogView {
    std::string field;
    float x = 0.0f, y = 0.0f;
    std::shared_ptr<const ViewPrefabDeclaration> declared;
    std::vector<FixedText> texts = {};
};

struct DialogPrefab {
    const char* path;
    const char* className;
    const char* nameSpace;
    std::vector<DialogViewField> fields;
    int32_t panelWidth; // 0: no panel
    int32_t panelHeight;
    std::map<std::string, Spot> spots;
    const char* panelSprite = "Panel";
    // Opened full-screen: it slides up by the screen's height and fills it.
    bool fullscreen = false;
    std::vector<NestedDialogView> nested = {};
    // Labels reading a text of the prefab's own (their spot's caption), by node name: what a
    // notification says that its view does not write.
    std::vector<std::pair<std::string, Spot>> notes = {};
    // Sprites of the prefab's own by node name, at their spot with its sprite: the currency
    // beside a price the view writes.
    std::vector<std::pair<std::string, Spot>> icons = {};
};

namespace bundle = Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog;
namespace warreward = Vorn::Tarnwick::UIIoC::Game::Common::AllianceWarRewardDialog;

#define SAMPLE_NESTED_VIEW(path_, class_, namespace_, fields_, width_, height_)                    \
    ViewPrefabDeclaration {                                                                        \
        path_, class_, namespace_, {fields_(SAMPLE_VIEW_PART_FIELD)},                              \
            StoredFieldNames({fields_(SAMPLE_VIEW_DECLARED_FIELD)}), width_, height_, false        \
    }

// The bundle dialog's offer panel in the dialog's right half (540 units wide, leaving the frame's
// top right corner to the close cross): its name and description on top, its entries in a row
// inside its scroll view (the first in the middle, clear of the dialog's gain lines), the price
// part (the struck regular price beside the gold sale price and its time left, or the plain gold
// price) over the buy button.
std::shared_ptr<const ViewPrefabDeclaration> OfferPanel() {
    namespace priced = Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore;
    ViewPrefabDeclaration price = WithPlaced(
        SAMPLE_NESTED_VIEW("PricePart", "PricedView", priced::kMysteryBoxStoreNamespace,
                           VORN_PRICEDVIEW_FIELDS, 400.0f, 80.0f),
        {{"SalePart", 0.0f, 0.0f},
         {"NonSalePart", 0.0f, 0.0f},
         {"CommonPriceLabel", -70.0f, 14.0f, 120, 30, LookPivot::Center, 24, 0, 2, "", "SalePart"},
         {"CurentPriceLabel", 70.0f, 14.0f, 120, 34, LookPivot::Center, 30, 0, 2, "", "SalePart"},
         {"TimerLabel", 0.0f, -22.0f, 240, 24, LookPivot::Center, 18, 0, 2, "", "SalePart"},
         {"PriceLabel", 0.0f, 0.0f, 160, 34, LookPivot::Center, 30, 0, 2, "", "NonSalePart"}});
    price.width = 400.0f;
    // The prices are gold: each current price after the gold icon.
    price.icons = {{"PriceLabel", "IconGold", -50.0f, 0.0f, 30, 30},
                   {"CurentPriceLabel", "IconGold", -50.0f, 0.0f, 30, 30}};
    // Both parts stored hidden: the price's view shows one of them once it has a price, and a
    // panel without an offer (no price) shows no gold icon beside no amount. The time left is
    // stored hidden too: the price's time remaining is always zero, so "Offer ends in 00:00:00"
    // would say nothing true.
    price.hidden = {"SalePart", "NonSalePart", "TimerLabel"};
    ViewPrefabDeclaration panel = WithPlaced(
        SAMPLE_NESTED_VIEW("BundleView", "BundleView", bundle::kNamespace, VORN_BUNDLEVIEW_FIELDS,
                           540.0f, 560.0f),
        {{"BundleName", 0.0f, 240.0f, 500, 40, LookPivot::Center, 30},
         {"BundleDescription", 0.0f, 200.0f, 520, 28, LookPivot::Center, 18},
         {"ItemsScrollView", 0.0f, 40.0f},
         {"ItemsGrid", 0.0f, 0.0f, 100, 40, LookPivot::Center, 20, 0, 2, "", "ItemsScrollView"},
         {"PricePart", 0.0f, -160.0f, 400, 80},
         {"BuyButton", 0.0f, -230.0f, 220, 56},
         {"DelayCall", 240.0f, -250.0f}});
    panel.nested = {{"PricePart", std::make_shared<const ViewPrefabDeclaration>(price)}};
    return std::make_shared<const ViewPrefabDeclaration>(std::move(panel));
}
#undef SAMPLE_NESTED_VIEW

const std::vector<DialogPrefab>& DialogPrefabs() {
    namespace lvlup = Vorn::Tarnwick::UIIoC::Game::Common::AgentLvlUpNotification;
    namespace money = Vorn::Tarnwick::UIIoC::Game::Common::NotEnoughMoney;
    namespace gold = Vorn::Tarnwick::UIIoC::Game::Common::NotEnoughGoldNotification;
    static const std::vector<DialogPrefab> prefabs = {
        // The portrait on its background at the left, the name and the level figures at the
        // right, the stats and the next level below, the buttons at the bottom. The training
        // level and the level each follow their caption on a line of their own, the figures
        // ending on one edge and the maximum level right after the level ("Level 2/5").
        {lvlup::kAgentLvlUpPrefab,
         "AgentLvlUpNotificationView",
         lvlup::kAgentLvlUpNamespace,
         {VORN_AGENTLVLUPNOTIFICATIONVIEW_FIELDS(SAMPLE_DIALOG_VIEW_FIELD)},
         760,
         480,
         {{"AgentBackgroundImage", {-200.0f, 40.0f, 260, 300}},
          {"AgentImage", {-200.0f, 40.0f, 220, 260}},
          {"NameLabel", {120.0f, 170.0f, 360, 44, 32}},
          {"TrainingLevelLabel", {170.0f, 110.0f, 40, 36, 28, "", "", nullptr, kAlignRight}},
          {"LevelLabel", {170.0f, 60.0f, 40, 36, 28, "", "", nullptr, kAlignRight}},
          {"LevelMaxLabel", {232.0f, 60.0f, 80, 36, 28, "", "", nullptr, kAlignLeft}},
          {"DefenseLabel", {150.0f, 10.0f, 380, 32}},
          {"OffenseLabel", {150.0f, -40.0f, 380, 32}},
          {"NextLevelXpLabel", {150.0f, -90.0f, 380, 32}},
          {"CloseButton", {350.0f, 210.0f, 48, 48, 24, "ButtonRed", "X"}},
          {"ConfirmButton", {0.0f, -180.0f, 240, 64, 26, "ButtonBlue", "OK"}}},
         "Panel",
         false,
         {},
         // The level figures' captions: the view writes only the figures.
         {{"TrainingLevelCaption",
           {45.0f, 110.0f, 190, 32, 22, "", "Training level", nullptr, kAlignRight}},
          {"LevelCaption", {45.0f, 60.0f, 190, 32, 22, "", "Level", nullptr, kAlignRight}}}},
        // The deficit and its gold price in the middle, each after its caption, buy and close
        // below.
        {"NotEnoughMoneyView",
         "NotEnoughMoneyView",
         money::kNamespace,
         {VORN_NOTENOUGHMONEYVIEW_FIELDS(SAMPLE_DIALOG_VIEW_FIELD)},
         620,
         360,
         {{"DeficitText", {0.0f, 100.0f, 520, 40, 26}},
          {"DeficitLabel", {120.0f, 40.0f, 180, 40, 30, "", "", nullptr, kAlignLeft}},
          {"HCPriceLabel", {120.0f, -20.0f, 180, 36, 24, "", "", nullptr, kAlignLeft}},
          {"PurchaseButton", {0.0f, -110.0f, 240, 64, 26, "ButtonBlue", "Buy"}},
          {"CloseButton", {270.0f, 140.0f, 56, 56, 24, "ButtonRed", "X"}}},
         "Panel",
         false,
         {},
         // The figures' captions: the view writes only the figures.
         {{"DeficitCaption",
           {-110.0f, 40.0f, 220, 32, 22, "", "Funds missing", nullptr, kAlignRight}},
          {"HCPriceCaption",
           {-110.0f, -20.0f, 220, 32, 22, "", "Gold price", nullptr, kAlignRight}}},
         // Each figure after its currency.
         {{"DeficitIcon", {14.0f, 40.0f, 26, 26, 0, "IconMoney"}},
          {"HCPriceIcon", {14.0f, -20.0f, 26, 26, 0, "IconGold"}}}},
        {"NotEnoughGoldNotificationView",
         "NotEnoughGoldNotificationView",
         gold::kNamespace,
         {VORN_NOTENOUGHGOLDNOTIFICATIONVIEW_FIELDS(SAMPLE_DIALOG_VIEW_FIELD)},
         520,
         260,
         {{"CloseButton", {0.0f, -80.0f, 240, 64, 26, "ButtonBlue", "OK"}}},
         "Panel",
         false,
         {},
         // What the notification says: the view only closes it.
         {{"TitleLabel", {0.0f, 88.0f, 460, 44, 30, "", "Not enough gold"}},
          {"MessageLabel",
           {0.0f, 20.0f, 460, 64, 22, "", "You need more gold for this. The bank sells it."}}}},
        // In the left half the name and description on top, the contents in a table under a
        // scroll view, the count of other gains, and the gold price on the buy button after its
        // words; the offer panel in the right half.
        {bundle::kBundleDialogPrefab,
         "BundleDialogView",
         bundle::kNamespace,
         {VORN_BUNDLEDIALOGVIEW_FIELDS(SAMPLE_DIALOG_VIEW_FIELD)},
         1240,
         600,
         {{"BundleName", {-300.0f, 250.0f, 560, 44, 34}},
          {"BundleDescription", {-300.0f, 205.0f, 600, 32, 20}},
          {"ScrollView", {0.0f, 0.0f, 0, 0}},
          {"ItemsRoot", {-580.0f, 165.0f, 0, 0, 0, "", "", "ScrollView"}},
          {"AdditionalContentLabel", {-300.0f, -195.0f, 560, 30, 22}},
          {"BuyButton", {-300.0f, -245.0f, 260, 64, 26, "ButtonBlue", ""}},
          {"BundlePrice", {-188.0f, -245.0f, 100, 40, 28, "", "", nullptr, kAlignLeft}},
          {"CloseButton", {590.0f, 270.0f, 48, 48, 24, "ButtonRed", "X"}},
          {"DelayCall", {}}},
         "Panel",
         true,
         // The panel's name and description are the prefab's own texts: the sample bundle's. The
         // panel ends short of the frame's right edge, so the cross in the frame's top right
         // corner stands clear of it.
         {{"BundleView",
           290.0f,
           0.0f,
           OfferPanel(),
           {{"BundleName", "IDS_BUNDLE_SAMPLE", kReferenceContext},
            {"BundleDescription", "IDS_BUNDLE_SAMPLE_DESC", kReferenceContext}}}},
         // The buy button's words before the gold price the view writes on it, the gold icon
         // between them, the three about the button's middle.
         {{"BundlePriceCaption",
           {-366.0f, -245.0f, 130, 36, 26, "", "Buy for", nullptr, kAlignRight}}},
         {{"BundlePriceIcon", {-270.0f, -245.0f, 26, 26, 0, "IconGold"}}}},
        // A tile: the agent's or the gear's group (the view shows one), each with its picture,
        // name strip, stats and count; the glow behind the picture.
        {bundle::kBundleContentItemPrefab,
         "BundleContentItemView",
         bundle::kNamespace,
         {VORN_BUNDLECONTENTITEMVIEW_FIELDS(SAMPLE_DIALOG_VIEW_FIELD)},
         180,
         210,
         {{"AgentGroup", {}},
          {"GearGroup", {}},
          {"IconGlowWidget", {0.0f, 25.0f, 160, 130, 0, "Icon"}},
          {"IconAgent", {0.0f, 25.0f, 150, 120, 0, "", "", "AgentGroup"}},
          {"NameWidgetAgent", {0.0f, -52.0f, 170, 30, 0, "Plate", "", "AgentGroup"}},
          {"NameLabelAgent", {0.0f, -52.0f, 160, 26, 18, "", "", "AgentGroup"}},
          {"OffenseLabelAgent", {-42.0f, -84.0f, 80, 22, 16, "", "", "AgentGroup"}},
          {"DefenseLabelAgent", {42.0f, -84.0f, 80, 22, 16, "", "", "AgentGroup"}},
          {"AmountAgent", {55.0f, 82.0f, 60, 26, 20, "", "", "AgentGroup"}},
          {"IconGear", {0.0f, 25.0f, 150, 120, 0, "", "", "GearGroup"}},
          {"NameWidgetGear", {0.0f, -52.0f, 170, 30, 0, "Plate", "", "GearGroup"}},
          {"NameLabelGear", {0.0f, -52.0f, 160, 26, 18, "", "", "GearGroup"}},
          {"OffenseLabelGear", {-42.0f, -84.0f, 80, 22, 16, "", "", "GearGroup"}},
          {"DefenseLabelGear", {42.0f, -84.0f, 80, 22, 16, "", "", "GearGroup"}},
          {"AmountGear", {55.0f, 82.0f, 60, 26, 20, "", "", "GearGroup"}}},
         "PanelLight"},
        // One of the other gains: its sprite and its text in a row.
        {bundle::kBundleItemStatPrefab,
         "BundleItemStatView",
         bundle::kNamespace,
         {VORN_BUNDLEITEMSTATVIEW_FIELDS(SAMPLE_DIALOG_VIEW_FIELD)},
         180,
         50,
         {{"statIcon", {-65.0f, 0.0f, 36, 36, 0, "Icon"}},
          {"statLabel", {20.0f, 0.0f, 130, 30, 18}}},
         "Plate"},
        // The war's result: the victory and defeat groups on top (the view shows one, each its
        // word), the four gains in a column below, each after its caption, the claim button at
        // the bottom and the cross at the top right; its curves are left to the view's
        // fallbacks.
        {warreward::kAllianceWarRewardPrefab,
         "AllianceWarRewardNotificationView",
         warreward::kAllianceWarRewardNamespace,
         {VORN_ALLIANCEWARREWARDNOTIFICATIONVIEW_FIELDS(SAMPLE_DIALOG_VIEW_FIELD)},
         620,
         340,
         {{"victoryLabel", {0.0f, 125.0f}},
          {"defeatLabel", {0.0f, 125.0f}},
          {"classFundsLabel", {150.0f, 80.0f, 140, 34, 26, "", "", nullptr, kAlignLeft}},
          {"classXPLabel", {150.0f, 38.0f, 140, 34, 26, "", "", nullptr, kAlignLeft}},
          {"allianceXPLabel", {150.0f, -4.0f, 140, 34, 26, "", "", nullptr, kAlignLeft}},
          {"xpLabel", {150.0f, -46.0f, 140, 34, 26, "", "", nullptr, kAlignLeft}},
          {"CloseButton", {0.0f, -118.0f, 220, 56, 26, "ButtonBlue", "OK"}},
          {"CrossButton", {280.0f, 140.0f, 48, 48, 24, "ButtonRed", "X"}}},
         "Panel",
         false,
         {},
         // The result's words and the gains' captions: the view writes only the figures.
         {{"victoryLabel/Caption", {0.0f, 0.0f, 400, 44, 34, "", "Victory!"}},
          {"defeatLabel/Caption", {0.0f, 0.0f, 400, 44, 34, "", "Defeat"}},
          {"ClassFundsCaption",
           {-60.0f, 80.0f, 260, 34, 24, "", "Class funds", nullptr, kAlignRight}},
          {"ClassXPCaption", {-60.0f, 38.0f, 260, 34, 24, "", "Class XP", nullptr, kAlignRight}},
          {"AllianceXPCaption",
           {-60.0f, -4.0f, 260, 34, 24, "", "Alliance XP", nullptr, kAlignRight}},
          {"XPCaption", {-60.0f, -46.0f, 260, 34, 24, "", "XP", nullptr, kAlignRight}}}},
    };
    return prefabs;
}

class DialogBuilder {
public:
    DialogBuilder(CommonDialogPrefab& prefab, const LayoutClassFields& classes, std::string& error)
        : m_Prefab(prefab), m_Classes(classes), m_Error(error) {}
    bool Ok() const { return m_Ok; }

    // The view's record over its stored fields, each widget under a child named after its
    // field; the panel behind them and the prefab's own atlas.
    void Dialog(const DialogPrefab& declared) {
        LayoutComponent view;
        view.className = declared.className;
        view.nameSpace = declared.nameSpace;
        FieldRecord record(view.fields);
        for (const DialogViewField& field : declared.fields) {
            if (StoredFieldNames({field.declared}).empty())
                continue;
            if (const NestedDialogView* nested = NestedFor(declared, field.declared.name)) {
                view.references.push_back(
                    {record.Reference(field.declared.name, 0, 0), nested->field, 0});
                Nest(*nested);
                continue;
            }
            const auto spot = declared.spots.find(field.declared.name);
            if (field.widget == DialogWidget::Other || spot == declared.spots.end()) {
                // Nothing of the kit's to give it on this prefab.
                record.Reference(field.declared.name, 0, 0);
                continue;
            }
            const std::string path = PathOf(field.declared.name, spot->second);
            const size_t index = Make(path, field.widget, spot->second);
            if (field.widget == DialogWidget::Object) {
                m_Prefab.objectReferences.push_back(
                    {record.Reference(field.declared.name, 0, 0), path});
                continue;
            }
            view.references.push_back({record.Reference(field.declared.name, 0, 0), path, index});
        }
        Check(declared.className, record);
        m_Prefab.root.components.push_back(std::move(view));
        for (const auto& [name, spot] : declared.notes)
            Make(name, DialogWidget::Label, spot);
        for (const auto& [name, spot] : declared.icons)
            Make(name, DialogWidget::Sprite, spot);

        // The dialogs (not their item views) open with the shell's slide, bounded by the panel.
        const bool dialog = std::string(declared.className).find("Item") == std::string::npos;
        if (declared.panelWidth > 0) {
            WidgetLook panel;
            panel.width = declared.panelWidth;
            panel.height = declared.panelHeight;
            panel.pivot = LookPivot::Center;
            // A dialog's panel lies under everything; a tile's face over the dialog's panel it
            // is shown on (equal depths would draw in no fixed order).
            panel.depth = declared.panelSprite == std::string("Panel") ? -1 : 0;
            m_Prefab.root.children.push_back({"Panel", {Sprite(panel, declared.panelSprite)}, {}});
            if (dialog) {
                LayoutNode& node = m_Prefab.root.children.back();
                // A rim around the panel.
                const float h = static_cast<float>(declared.panelHeight);
                const int32_t rim = 4;
                const struct {
                    const char* name;
                    float x, y;
                    int32_t width, height;
                } edges[] = {
                    {"FrameTop", 0.0f, h / 2.0f, declared.panelWidth + 2 * rim, rim},
                    {"FrameBottom", 0.0f, -h / 2.0f, declared.panelWidth + 2 * rim, rim},
                    {"FrameLeft", -declared.panelWidth / 2.0f, 0.0f, rim, static_cast<int32_t>(h)},
                    {"FrameRight", declared.panelWidth / 2.0f, 0.0f, rim, static_cast<int32_t>(h)},
                };
                for (const auto& edge : edges) {
                    WidgetLook look;
                    look.width = edge.width;
                    look.height = edge.height;
                    look.depth = 0;
                    node.children.push_back({edge.name, {Sprite(look, "Button")}, {}});
                    node.children.back().position = {edge.x, edge.y, 0.0f};
                }
                // The screen behind it is dimmed by the dialog stack's click blocker.
            }
        }
        if (dialog) {
            // The widget the slide is bounded by (the shell makes it as tall as the room it
            // slides the dialog into): it draws nothing, so the panel keeps its own size.
            WidgetLook bounds;
            bounds.width = std::max(declared.panelWidth, 2);
            bounds.height = std::max(declared.panelHeight, 2);
            bounds.depth = -30;
            bounds.color = {1.0f, 1.0f, 1.0f, 0.0f};
            bounds.pivot = LookPivot::Top;
            m_Prefab.root.children.push_back({kSlideBounds, {Sprite(bounds, "Clear")}, {}});
        }
        if (m_Ok && dialog &&
            !AppendDialogSlide(m_Prefab.root.components, kSlideBounds, m_Classes, m_Error))
            m_Ok = false;
        if (dialog)
            m_Prefab.root.components.push_back(Panel(kDialogQueue));
        if (dialog) {
            const float room =
                declared.fullscreen ? static_cast<float>(kUIHeight) : RoomUnderTheMainBar();
            // A full-screen dialog rests on the screen's middle: its frame, rim and all, fits
            // between the main bar's strips about that middle (shrunk to fit when taller).
            constexpr float kRim = 4.0f;
            const float fitIn =
                declared.fullscreen
                    ? 2.0f * (std::min(kTopBarLowerEdge, -kBottomBarUpperEdge) - kRim)
                    : FrameRoom(room);
            HangBelowTheScreen(m_Prefab.root, declared.panelHeight / 2.0f,
                               static_cast<float>(declared.panelHeight), kSlideBounds, room, fitIn);
        }
        LayoutNode atlas;
        if (!SampleAtlasNode(atlas, m_Classes, m_Error))
            m_Ok = false;
        m_Prefab.root.children.push_back(std::move(atlas));
    }

private:
    static const NestedDialogView* NestedFor(const DialogPrefab& declared, const char* field) {
        for (const NestedDialogView& nested : declared.nested)
            if (nested.field == field && nested.declared)
                return &nested;
        return nullptr;
    }

    // The nested view's tree on a child named after its field, its view the child's first
    // component, over a frame of its size drawn above the dialog's panel.
    void Nest(const NestedDialogView& nested) {
        ViewPrefabDeclaration inner = *nested.declared;
        inner.path = nested.field;
        inner.dialog = false;
        ViewPrefab made;
        if (!m_Ok || !BuildViewPrefab(inner, m_Classes, made, m_Error)) {
            m_Ok = false;
            return;
        }
        DrawPanelsAfterTheDialog(made.root);
        for (const FixedText& text : nested.texts)
            if (!FixText(made.root, text)) {
                m_Error = nested.field + ": no localized label " + text.field;
                m_Ok = false;
                return;
            }
        PrefixViewReferences(made.root, nested.field);
        LayoutNode node{nested.field, std::move(made.root.components),
                        std::move(made.root.children)};
        node.position = {nested.x, nested.y, 0.0f};
        WidgetLook frame;
        frame.width = static_cast<int32_t>(inner.width);
        frame.height = static_cast<int32_t>(inner.height);
        frame.depth = 0;
        LayoutNode frameNode{"Frame", {Sprite(frame, "PanelLight")}, {}};
        PrefixViewReferences(frameNode, nested.field);
        node.children.push_back(std::move(frameNode));
        m_Prefab.root.children.push_back(std::move(node));
    }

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

    static std::string PathOf(const std::string& name, const Spot& spot) {
        return spot.group != nullptr ? std::string(spot.group) + "/" + name : name;
    }

    // The node at a path of names below the root, or null.
    static LayoutNode* NodeAt(LayoutNode& root, const std::string& path) {
        LayoutNode* at = &root;
        size_t begin = 0;
        while (at != nullptr && begin < path.size()) {
            const size_t end = std::min(path.find('/', begin), path.size());
            const std::string name = path.substr(begin, end - begin);
            LayoutNode* found = nullptr;
            for (LayoutNode& child : at->children)
                if (child.name == name && found == nullptr)
                    found = &child;
            at = found;
            begin = end + 1;
        }
        return at;
    }

    // The component the field refers to, on a new node at `path` (its group made earlier);
    // its index there.
    size_t Make(const std::string& path, DialogWidget widget, const Spot& spot) {
        const size_t slash = path.rfind('/');
        LayoutNode* parent = slash == std::string::npos
                                 ? &m_Prefab.root
                                 : NodeAt(m_Prefab.root, path.substr(0, slash));
        if (parent == nullptr) {
            m_Error = m_Prefab.path + ": no group for " + path;
            m_Ok = false;
            return 0;
        }
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        parent->children.push_back({name, {}, {}});
        LayoutNode& node = parent->children.back();
        node.position = {spot.x, spot.y, 0.0f};
        WidgetLook look;
        look.width = spot.width;
        look.height = spot.height;
        look.depth = 2;
        LabelLook text;
        text.fontSize = spot.fontSize;
        text.effect = 1;
        switch (widget) {
        case DialogWidget::Button: {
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
        case DialogWidget::Label:
            look.depth = 4;
            text.text = spot.caption; // the views write their own labels' texts
            text.alignment = spot.alignment;
            node.components.push_back(Label(look, text));
            return 0;
        case DialogWidget::LocalizedLabel:
            look.depth = 4;
            text.alignment = spot.alignment;
            node.components.push_back(Label(look, text));
            node.components.push_back(LabelLocalizationComponent());
            return 1;
        case DialogWidget::Texture: {
            LayoutComponent texture = Behaviour("UITexture", kDialogWidgetKitNamespace);
            FieldRecord record(texture.fields);
            look.depth = name.find("Background") != std::string::npos ? 1 : 2;
            WidgetLookFields(record, look);
            TextureWidgetPictureFields(record);
            Check("UITexture", record);
            node.components.push_back(std::move(texture));
            return 0;
        }
        case DialogWidget::Sprite:
            look.depth = spot.fontSize == 0 && spot.sprite == std::string("Icon") ? 1 : 3;
            node.components.push_back(Sprite(look, spot.sprite));
            return 0;
        case DialogWidget::ScrollView:
            node.components.push_back(Panel());
            node.components.push_back(ScrollView());
            return 1;
        case DialogWidget::Table:
            node.components.push_back(Table());
            return 0;
        case DialogWidget::DelayCall: {
            LayoutComponent delay = Behaviour("DelayDelegateCall", kDialogViewsNamespace);
            FieldRecord record(delay.fields);
            Check("DelayDelegateCall", record);
            node.components.push_back(std::move(delay));
            return 0;
        }
        case DialogWidget::Object:
        case DialogWidget::Other:
            break;
        }
        return 0;
    }

    // A dialog draws after the screen under it and that screen's lists (their panels draw from
    // queue 3100): its root has a panel of its own from kDialogQueue, its scroll views' panels
    // draw after the dialog's own widgets (with equal queues the two panels' draw calls would
    // mix in no fixed order).
    static constexpr int32_t kDialogQueue = 3300;
    LayoutComponent Panel(int32_t queue = kDialogQueue + 300) {
        LayoutComponent panel = Behaviour("UIPanel", kDialogWidgetKitNamespace);
        FieldRecord record(panel.fields);
        PanelFields(record, PanelWindow{}, static_cast<int32_t>(UIPanelRenderQueue::StartAt),
                    queue);
        Check("UIPanel", record);
        return panel;
    }

    // A vertical scroll with momentum and spring, kept within its panel.
    LayoutComponent ScrollView() {
        LayoutComponent scroll = Behaviour("UIScrollView", kDialogWidgetKitNamespace);
        FieldRecord record(scroll.fields);
        record.Int("movement", static_cast<int32_t>(UIScrollViewMovement::Vertical));
        record.Int("dragEffect", static_cast<int32_t>(UIScrollViewDragEffect::MomentumAndSpring));
        record.Bool("restrictWithinPanel", true);
        record.Bool("disableDragIfFits", true);
        record.Bool("smoothDragStart", true);
        record.Bool("iOSDragEmulation", true);
        record.Float("scrollWheelFactor", 0.25f);
        record.Float("momentumAmount", 35.0f);
        record.Reference("horizontalScrollBar", 0, 0);
        record.Reference("verticalScrollBar", 0, 0);
        record.Int("showScrollBars", static_cast<int32_t>(UIScrollViewShowCondition::OnlyIfNeeded));
        record.Named("customMovement");
        AppendInt32(record.Bytes(), 0);
        AppendInt32(record.Bytes(), 0);
        record.Int("contentPivot", static_cast<int32_t>(UIWidgetPivot::TopLeft));
        Check("UIScrollView", record);
        return scroll;
    }

    // Three tiles to a row, top to bottom, in the order the view adds them: the rows end short
    // of the offer panel in the dialog's right half.
    LayoutComponent Table() {
        LayoutComponent table = Behaviour("UIWidgetTable", kDialogWidgetKitNamespace);
        FieldRecord record(table.fields);
        record.Int("columns", 3);
        record.Int("direction", static_cast<int32_t>(UITableDirection::Down));
        record.Int("sorting", static_cast<int32_t>(UIGridSorting::None));
        record.Bool("hideInactive", true);
        record.Bool("keepWithinPanel", false);
        record.Named("padding");
        for (float value : {5.0f, 5.0f}) {
            uint32_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            AppendInt32(record.Bytes(), bits);
        }
        Check("UIWidgetTable", record);
        return table;
    }

    LayoutComponent Sprite(const WidgetLook& look, const char* sprite) {
        LayoutComponent widget = Behaviour("UISprite", kDialogWidgetKitNamespace);
        FieldRecord record(widget.fields);
        widget.references.push_back({SpriteLookFields(record, look, 0, 0, sprite), kAtlasNode, 0});
        Check("UISprite", record);
        return widget;
    }

    LayoutComponent Label(const WidgetLook& look, const LabelLook& text) {
        LayoutComponent widget = Behaviour("UILabel", kDialogWidgetKitNamespace);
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
        LayoutComponent button = Behaviour("UIButton", kDialogWidgetKitNamespace);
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

    // The views set their texts themselves; no key, the shared font. With a key, the label
    // shows its translation in that context.
    LayoutComponent LabelLocalizationComponent(const std::string& id = {},
                                               const std::string& context = {}) {
        LayoutComponent label = Behaviour("LabelLocalization", kDialogLabelsNamespace);
        FieldRecord record(label.fields);
        record.Reference("fontProvider", 0, 0);
        record.Named("localizedString");
        AppendString(record.Bytes(), id); // id, context, comment
        AppendString(record.Bytes(), context);
        AppendString(record.Bytes(), "");
        record.String("placeholder", "");
        Check("LabelLocalization", record);
        return label;
    }

    // The panels of a nested view (its lists' scroll views) draw after the dialog's widgets as
    // the dialog's own do: left to order themselves by depth like the dialog's panel, a list's
    // entries would draw under the nested view's frame or over it in no fixed order.
    void DrawPanelsAfterTheDialog(LayoutNode& node) {
        for (LayoutComponent& component : node.components)
            if (component.className == std::string("UIPanel"))
                component.fields = Panel().fields;
        for (LayoutNode& child : node.children)
            DrawPanelsAfterTheDialog(child);
    }

    // Gives the localized label on the first node named after the text's field, at or below
    // `node`, the text's key; false when there is none.
    bool FixText(LayoutNode& node, const FixedText& text) {
        if (node.name == text.field)
            for (LayoutComponent& component : node.components)
                if (component.className == std::string("LabelLocalization")) {
                    component.fields = LabelLocalizationComponent(text.id, text.context).fields;
                    return true;
                }
        for (LayoutNode& child : node.children)
            if (FixText(child, text))
                return true;
        return false;
    }

    CommonDialogPrefab& m_Prefab;
    const LayoutClassFields& m_Classes;
    std::string& m_Error;
    bool m_Ok = true;
};

// The offset of every node's game object in its prefab's block, in the order the layout places
// them: game object, transform, each component (and a behaviour's script), each material, then
// the children.
void PlanDialogObjects(const LayoutNode& node, const std::string& path, int32_t& next,
                       std::map<std::string, int32_t>& out) {
    out[path] = next;
    next += 2;
    for (const LayoutComponent& component : node.components)
        next += component.nativeClassID == 0 ? 2 : 1;
    for (const LayoutMaterial& material : node.materials)
        next += material.pixels.empty() ? 1 : 2; // a material and its texture
    for (const LayoutNode& child : node.children)
        PlanDialogObjects(child, path.empty() ? child.name : path + "/" + child.name, next, out);
}

} // namespace

LayoutClassFields SampleCommonDialogClassFields() {
    // The nested views' kit classes, then the dialogs' own.
    LayoutClassFields classes = ViewPrefabKitClassFields();
    for (const DialogPrefab& prefab : DialogPrefabs())
        for (const NestedDialogView& nested : prefab.nested)
            AddDeclaredClassFields(*nested.declared, classes);
    const LayoutClassFields own = {
        {"UILabel", StoredLabelFields()},     {"UISprite", StoredSpriteFields()},
        {"UITexture", StoredTextureFields()}, {"UIAtlas", StoredAtlasFields()},
        {"UIButton", kDialogButtonFields},    {"LabelLocalization", kDialogLabelLocalizationFields},
        {"UIPanel", kDialogPanelFields},      {"UIScrollView", kDialogScrollViewFields},
        {"UIWidgetTable", kTableFields},      {"DelayDelegateCall", kDialogDelayCallFields},
    };
    for (const auto& [name, fields] : own)
        classes[name] = fields;
    for (const DialogPrefab& prefab : DialogPrefabs()) {
        std::vector<DeclaredField> declared;
        for (const DialogViewField& field : prefab.fields)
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
        DialogBuilder builder(prefab, classes, error);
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
    for (CommonDialogPrefab& prefab : prefabs) {
        // Resource objects take blocks of path IDs in their order in the list.
        const int32_t first =
            data_folder_writer::kFirstResourceObjectPathID +
            static_cast<int32_t>(resources.size()) * data_folder_writer::kResourceObjectPathIDs;
        int32_t next = 0;
        std::map<std::string, int32_t> objects;
        PlanDialogObjects(prefab.root, "", next, objects);
        for (const CommonDialogPrefab::ObjectReference& reference : prefab.objectReferences) {
            const auto target = objects.find(reference.target);
            std::vector<uint8_t>& fields = prefab.root.components.front().fields;
            if (target == objects.end() || reference.pathIDAt + 4 > fields.size()) {
                error = prefab.path + " refers to no object " + reference.target;
                return false;
            }
            SetInt32At(fields, reference.pathIDAt, static_cast<uint32_t>(first + target->second));
        }
        data_folder_writer::DataFolderSpec::ResourceObject resource;
        if (!LayoutResource(prefab.path, prefab.root, assembly, first, resource, error))
            return false;
        resources.push_back(std::move(resource));
    }
    return true;
}

} // namespace sample_content
