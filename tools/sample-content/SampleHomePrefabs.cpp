#include "SampleHomePrefabs.h"

#include "Core/Math/AnimationCurve.h"
#include "SampleAtlas.h"
#include "SampleChatPrefabs.h"
#include "SampleFactionsPrefabs.h"
#include "SampleReference.h"
#include "SampleScreenLayouts.h"
#include "SampleWidgetLook.h"
#include "ScriptFieldBytes.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UIWidgetGrid.h"
#include "UI/Framework/SmallWidgets/SmallWidgets.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Screens/Factions/FactionsView.h"
#include "UI/Screens/Home/HomeItemViews.h"
#include "UI/Screens/Home/HomePlateViews.h"
#include "UI/Screens/Home/HomeView.h"
#include "UI/Screens/MainBar/MainBarView.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <utility>

namespace sample_content {
namespace {

#define SAMPLE_HOME_FIELD(type_, name_, flags_) DeclaredField{#name_, flags_},
#define SAMPLE_HOME_STORED(...) StoredFieldNames({__VA_ARGS__})
// The widget kit's and the framework's classes the prefabs carry, their bases' fields first.
const std::vector<std::string> kButtonFields = SAMPLE_HOME_STORED(
    VORN_UIBUTTONCOLOR_FIELDS(SAMPLE_HOME_FIELD) VORN_UIBUTTON_FIELDS(SAMPLE_HOME_FIELD));
#define SAMPLE_HOME_MARK(name_) #name_,
const std::vector<std::string> kProgressBarFields = StoredFieldNames(
    {VORN_UIPROGRESSBAR_FIELDS(SAMPLE_HOME_FIELD)}, {VORN_UIPROGRESSBAR_STORED(SAMPLE_HOME_MARK)});
#undef SAMPLE_HOME_MARK
const std::vector<std::string>& kPanelFields = StoredPanelFields();
const std::vector<std::string> kScrollViewFields =
    SAMPLE_HOME_STORED(VORN_UISCROLLVIEW_FIELDS(SAMPLE_HOME_FIELD));
const std::vector<std::string> kWidgetGridFields =
    SAMPLE_HOME_STORED(VORN_UIWIDGETGRID_FIELDS(SAMPLE_HOME_FIELD));
const std::vector<std::string> kLabelLocalizationFields =
    SAMPLE_HOME_STORED(VORN_LABELLOCALIZATION_FIELDS(SAMPLE_HOME_FIELD));
const std::vector<std::string> kMainBarButtonFields =
    SAMPLE_HOME_STORED(VORN_MAINBARBUTTON_FIELDS(SAMPLE_HOME_FIELD));
const std::vector<std::string> kFloatingInfoLabelFields =
    SAMPLE_HOME_STORED(VORN_FLOATINGINFOPLATE_FIELDS(SAMPLE_HOME_FIELD)
                           VORN_FLOATINGINFOLABEL_FIELDS(SAMPLE_HOME_FIELD));
const std::vector<std::string> kFollowingProgressBarFields =
    SAMPLE_HOME_STORED(VORN_FOLLOWINGPROGRESSBAR_FIELDS(SAMPLE_HOME_FIELD));
const std::vector<std::string> kCurvesGroupFields =
    SAMPLE_HOME_STORED(VORN_UIANIMATIONCURVESGROUP_FIELDS(SAMPLE_HOME_FIELD));
const std::vector<std::string> kCurvesScaleFields =
    SAMPLE_HOME_STORED(VORN_UIANIMATIONCURVESBASE_FIELDS(SAMPLE_HOME_FIELD)
                           VORN_UIANIMATIONCURVESSCALE_FIELDS(SAMPLE_HOME_FIELD));
const std::vector<std::string> kCurvesColorFields =
    SAMPLE_HOME_STORED(VORN_UIANIMATIONCURVESBASE_FIELDS(SAMPLE_HOME_FIELD)
                           VORN_UIANIMATIONCURVESCOLOR_FIELDS(SAMPLE_HOME_FIELD));
const std::vector<std::string> kDelayCallFields =
    SAMPLE_HOME_STORED(VORN_DELAYDELEGATECALL_FIELDS(SAMPLE_HOME_FIELD));
#undef SAMPLE_HOME_STORED
#undef SAMPLE_HOME_FIELD

constexpr const char* kHomeWidgetKitNamespace = "";
constexpr const char* kViewsNamespace = "Vorn.Tarnwick.UIIoC.Common.Views";
constexpr const char* kLabelsNamespace = "Vorn.Tarnwick.UIIoC.Common.Localization";
namespace mainbar = Vorn::Tarnwick::UIIoC::Game::MainBar;
namespace notifications = Vorn::Tarnwick::UIIoC::Game::MainBar::Notifications;
namespace factions = Vorn::Tarnwick::UIIoC::Game::Factions;
namespace home = Vorn::Tarnwick::UIIoC::Game::Home;

// What a view's stored field is given on the prefab, by the field's class.
enum class Widget {
    Button,
    Label,
    LocalizedLabel,
    Sprite,
    Texture,
    Object,
    Transform,
    ProgressBar,
    MainBarButton,
    FloatingLabel,
    FollowingBar,
    CurvesGroup,
    Curves,
    ScrollView,
    Grid,
    Panel,
    DelayCall,
    NotificationCenter,
    MiniChat,
    SpriteArray,
    Seconds,
    // A component whose class the widget kit does not have yet: no reference.
    Unset,
};

template <class T> struct WidgetOf;
#define SAMPLE_HOME_WIDGET(type_, widget_)                                                         \
    template <> struct WidgetOf<type_> { static constexpr Widget value = Widget::widget_; };
SAMPLE_HOME_WIDGET(ferrox::Ref<UIButton>, Button)
SAMPLE_HOME_WIDGET(ferrox::Ref<UILabel>, Label)
SAMPLE_HOME_WIDGET(ferrox::Ref<Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,
                   LocalizedLabel)
SAMPLE_HOME_WIDGET(ferrox::Ref<UISprite>, Sprite)
SAMPLE_HOME_WIDGET(ferrox::Ref<UITexture>, Texture)
SAMPLE_HOME_WIDGET(ferrox::Ref<OndraEngine::GameObject>, Object)
SAMPLE_HOME_WIDGET(ferrox::Ref<OndraEngine::Transform>, Transform)
SAMPLE_HOME_WIDGET(ferrox::Ref<UIProgressBar>, ProgressBar)
SAMPLE_HOME_WIDGET(ferrox::Ref<Vorn::Tarnwick::UIIoC::Common::Views::MainBarButton>, MainBarButton)
SAMPLE_HOME_WIDGET(ferrox::Ref<Vorn::Tarnwick::UIIoC::Common::Views::FloatingInfoLabel>,
                   FloatingLabel)
SAMPLE_HOME_WIDGET(ferrox::Ref<Vorn::Tarnwick::UIIoC::Common::Views::FollowingProgressBar>,
                   FollowingBar)
SAMPLE_HOME_WIDGET(ferrox::Ref<UIAnimationCurvesGroup>, CurvesGroup)
SAMPLE_HOME_WIDGET(ferrox::Ref<UIAnimationCurvesBase>, Curves)
SAMPLE_HOME_WIDGET(ferrox::Ref<UIScrollView>, ScrollView)
SAMPLE_HOME_WIDGET(ferrox::Ref<UIWidgetGrid>, Grid)
SAMPLE_HOME_WIDGET(ferrox::Ref<UIPanel>, Panel)
SAMPLE_HOME_WIDGET(ferrox::Ref<Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall)
SAMPLE_HOME_WIDGET(ferrox::Ref<notifications::NotificationCenterView>, NotificationCenter)
SAMPLE_HOME_WIDGET(ferrox::ArrayRef<ferrox::Ref<UISprite>>, SpriteArray)
SAMPLE_HOME_WIDGET(float, Seconds)
SAMPLE_HOME_WIDGET(ferrox::Ref<OndraEngine::FerroxBehaviour>, Unset)
SAMPLE_HOME_WIDGET(ferrox::Ref<::UICenterOnChild>, Unset) // the views add their own
SAMPLE_HOME_WIDGET(ferrox::Ref<Vorn::Tarnwick::UIIoC::Game::Chat::MiniChatView>, MiniChat)
#undef SAMPLE_HOME_WIDGET

struct ViewField {
    const char* name;
    Widget widget;
};
// A view's fields as its class declares them, each with the widget the prefab gives it.
#define SAMPLE_HOME_VIEW_FIELD(type_, name_, flags_) ViewField{#name_, WidgetOf<type_>::value},

// Where a widget sits under its parent and how it looks; a button's sprite is its face.
struct NodeLook {
    LayoutPosition at;
    WidgetLook widget;
    const char* sprite = "Icon";
    LabelLook label;
    // A label's catalogue key: the label shows its translation (the stored text until then).
    const char* key = nullptr;
    // A carousel's parts: a scroll view moving sideways only (its panel clipping to the look's
    // rectangle when `clip`), a grid laying its cells out in one row `step` apart, the first on
    // its origin; an array's elements `step` apart in a row centred on the look's place.
    bool sideways = false;
    bool clip = false;
    float step = 0.0f;
    // The field whose object this one's goes under (its place then about that object).
    std::string under;
    // A count badge: the label lies on a small red plate of its size, which shows and hides
    // with it.
    bool badge = false;
};

// A bar's track: its sprite darkened, under the fill in the sprite's own colour.
constexpr WidgetColor kBarTrackColor = {0.3f, 0.3f, 0.3f, 1.0f};

// Where a widget's left edge crosses its middle line, about the widget's own origin (its pivot).
LayoutPosition LeftMiddleOf(const WidgetLook& look) {
    const auto pivot = static_cast<int32_t>(look.pivot);
    const float fromLeft = static_cast<float>(pivot % 3) / 2.0f;       // left 0 .. right 1
    const float fromBottom = static_cast<float>(2 - pivot / 3) / 2.0f; // bottom 0 .. top 1
    return {-fromLeft * static_cast<float>(look.width),
            (0.5f - fromBottom) * static_cast<float>(look.height), 0.0f};
}

// The look of each kind of widget before its place is known.
NodeLook DefaultLook(Widget widget) {
    NodeLook look;
    look.widget.depth = 2;
    switch (widget) {
    case Widget::Label:
    case Widget::LocalizedLabel:
    case Widget::FloatingLabel:
        look.widget.width = 150;
        look.widget.height = 32;
        look.widget.depth = 4;
        look.label.fontSize = 20;
        look.label.effect = 1;
        break;
    case Widget::Button:
        look.widget.width = 140;
        look.widget.height = 56;
        look.sprite = "ButtonBlue";
        break;
    case Widget::ProgressBar:
        look.widget.width = 300;
        look.widget.height = 16;
        look.widget.depth = 3;
        look.sprite = "Progress";
        break;
    default:
        break;
    }
    return look;
}

// A count badge's look at (x, y): the figure on its plate.
NodeLook Badge(float x, float y) {
    NodeLook look = DefaultLook(Widget::LocalizedLabel);
    look.at = {x, y, 0.0f};
    look.widget.width = 36;
    look.widget.height = 26;
    look.label.fontSize = 18;
    look.badge = true;
    return look;
}

// Home's tiles, the cells of their grid (three columns right of the plates) and its plates.
constexpr float kHomeTileWidth = 300.0f, kHomeTileHeight = 130.0f;
constexpr float kHomeCellWidth = 316.0f, kHomeCellHeight = 142.0f;
constexpr float kHomePlateWidth = 300.0f, kHomePlateHeight = 130.0f;
// The plates' column: the banner plates' centre, their dots' and the alliance-war plate's, one
// under another without overlapping.
constexpr float kHomePlatesY = 113.0f, kHomePlateDotsY = 39.0f, kHomeWarPlateY = -35.0f;

// Screens (the main bar, the home screen, the factions screen) lay their widgets out in rows
// over a 720-unit-high screen; tiles (items, plates, the faction item) in a frame of their own.
struct Frame {
    bool screen = true;
    float width = 1280.0f;
    float height = 720.0f;
    const char* face = "Panel"; // a tile's button covers it with this sprite
};

Frame FrameOf(const std::string& prefab) {
    Frame frame;
    if (prefab == "MainBar" || prefab == "HomeView" || prefab == "FactionsScreen")
        return frame;
    frame.screen = false;
    frame.width = 680.0f;
    frame.height = prefab.find("Plate") != std::string::npos ? 240.0f : 180.0f;
    if (prefab.rfind("Home", 0) == 0) {
        // Home's tiles share a three-column grid, its plates the column on their left.
        const bool plate = prefab.find("Plate") != std::string::npos;
        frame.width = plate ? kHomePlateWidth : kHomeTileWidth;
        frame.height = plate ? kHomePlateHeight : kHomeTileHeight;
    }
    static const std::map<std::string, const char*> faces = {
        {"HomeMissionsItemView", "TileMissions"},   {"HomeAgentsItemView", "TileAgents"},
        {"HomeLaboratoryItemView", "TileResearch"}, {"HomeGearItemView", "TileGear"},
        {"HomeClassShopItemView", "TileShop"},      {"HomeFacilitiesItemView", "PanelLight"},
        {"HomePVPItemView", "ButtonRed"},           {"HomeReputationItemView", "TileAgents"},
        {"HomeBossItemView", "ButtonRed"},          {"FactionItemView", "PanelLight"}};
    const auto face = faces.find(prefab);
    frame.face = face != faces.end() ? face->second : "Plate";
    return frame;
}

// The i-th widget of a kind on the frame: screens put buttons in a top row, labels in the row
// below, bars under those, the main bar's buttons along the bottom; tiles stack their labels
// on the right half and their icons along the left.
LayoutPosition Place(const Frame& frame, Widget widget, int i) {
    const float fi = static_cast<float>(i);
    if (frame.screen)
        switch (widget) {
        case Widget::MainBarButton:
            return {-500.0f + 200.0f * fi, -300.0f, 0.0f};
        case Widget::Button:
            return {-560.0f + 160.0f * static_cast<float>(i % 8), 320.0f - 70.0f * (i / 8), 0.0f};
        case Widget::Label:
        case Widget::LocalizedLabel:
        case Widget::FloatingLabel:
            return {-560.0f + 160.0f * static_cast<float>(i % 8), 262.0f - 40.0f * (i / 8), 0.0f};
        case Widget::ProgressBar:
        case Widget::FollowingBar:
            return {-400.0f + 400.0f * static_cast<float>(i % 3), 200.0f - 30.0f * (i / 3), 0.0f};
        case Widget::Sprite:
        case Widget::Texture:
            return {-480.0f + 120.0f * static_cast<float>(i % 9), 100.0f - 120.0f * (i / 9), 0.0f};
        default:
            return {};
        }
    switch (widget) {
    case Widget::Label:
    case Widget::LocalizedLabel:
    case Widget::FloatingLabel:
        // A low tile packs its lines closer, their left edge clear of the name on its left half
        // (and, in home's first column, of the mini chat's hide button beside the bar's corner).
        if (frame.height < 150.0f)
            return {frame.width / 4.0f - 30.0f, frame.height / 2.0f - 22.0f - 29.0f * fi, 0.0f};
        return {frame.width / 4.0f - 40.0f, frame.height / 2.0f - 30.0f - 36.0f * fi, 0.0f};
    case Widget::ProgressBar:
    case Widget::FollowingBar:
        // A narrow tile's bars run across it (see TileBarWidth).
        return {frame.width < 400.0f ? 0.0f : frame.width / 4.0f - 40.0f,
                -frame.height / 2.0f + 24.0f + 24.0f * fi, 0.0f};
    case Widget::Sprite:
    case Widget::Texture:
        return {-frame.width / 2.0f + 70.0f + 110.0f * fi, 0.0f, 0.0f};
    default:
        return {};
    }
}

// A tile's bars leave a margin on either side.
int32_t TileBarWidth(const Frame& frame) {
    return static_cast<int32_t>(frame.width) - 40;
}

NodeLook Strip(float y, int32_t height, const char* sprite) {
    NodeLook look;
    look.at = {0.0f, y, 0.0f};
    look.widget.width = 1600;
    look.widget.height = height;
    look.widget.depth = 0;
    look.sprite = sprite;
    return look;
}

// A widget of `kind` at (x, y), `width` by `height`; a label's text size is `font`.
NodeLook At(Widget kind, float x, float y, int32_t width, int32_t height, int32_t font = 20) {
    NodeLook look = DefaultLook(kind);
    look.at = {x, y, 0.0f};
    look.widget.width = width;
    look.widget.height = height;
    look.label.fontSize = font;
    return look;
}

NodeLook Aligned(NodeLook look, UILabelAlignment alignment) {
    look.label.alignment = static_cast<int32_t>(alignment);
    return look;
}

// A following bar and its two layers, `width` long.
void Bar(std::map<std::string, NodeLook>& looks, const std::string& name, float x, float y,
         int32_t width) {
    looks[name] = At(Widget::FollowingBar, x, y, width, 10);
    for (const char* layer : {"/TopLayer", "/BottomLayer"})
        looks[name + layer] = At(Widget::ProgressBar, 0.0f, 0.0f, width, 10);
}

// The names the device's art writes on the main bar's big buttons and home's tiles: the
// sample's own keys, with their English texts (SampleCatalogueKeys declares them).
struct Caption {
    const char* node; // the button's field, or the tile's prefab
    const char* key;
    const char* english;
};
const Caption kMainBarButtonCaptions[] = {
    {"AllianceButton", "IDS_MAIN_BAR_BUTTON_ALLIANCE", "Alliance"},
    {"LairButton", "IDS_MAIN_BAR_BUTTON_HOME", "Home"},
    {"MailButton", "IDS_MAIN_BAR_BUTTON_MAIL", "Mail"},
    {"MoreButton", "IDS_MAIN_BAR_BUTTON_MORE", "More"},
    {"StoreButton", "IDS_MAIN_BAR_BUTTON_STORE", "Store"},
    {"ObjectivesButton", "IDS_MAIN_BAR_BUTTON_OBJECTIVES", "Objectives"},
};
// Each tile's picture of what it leads to (a sprite of the atlas), above its name.
const std::pair<const char*, const char*> kHomeTilePictures[] = {
    {"HomeMissionsItemView", "TileArtMissions"},
    {"HomeAgentsItemView", "TileArtAgents"},
    {"HomeLaboratoryItemView", "TileArtLaboratory"},
    {"HomeGearItemView", "TileArtGear"},
    {"HomeClassShopItemView", "TileArtClassShop"},
    {"HomeFacilitiesItemView", "TileArtFacilities"},
    {"HomePVPItemView", "TileArtDuels"},
    {"HomeReputationItemView", "TileArtReputation"},
    {"HomeBossItemView", "TileArtBosses"},
};
const Caption kHomeTileCaptions[] = {
    {"HomeMissionsItemView", "IDS_HOME_TILE_MISSIONS", "Missions"},
    {"HomeAgentsItemView", "IDS_HOME_TILE_AGENTS", "Agents"},
    {"HomeLaboratoryItemView", "IDS_HOME_TILE_LABORATORY", "Laboratory"},
    {"HomeGearItemView", "IDS_HOME_TILE_GEAR", "Gear"},
    {"HomeClassShopItemView", "IDS_HOME_TILE_CLASS_SHOP", "Class shop"},
    {"HomeFacilitiesItemView", "IDS_HOME_TILE_FACILITIES", "Facilities"},
    {"HomePVPItemView", "IDS_HOME_TILE_PVP", "Duels"},
    {"HomeReputationItemView", "IDS_HOME_TILE_REPUTATION", "Reputation"},
    {"HomeBossItemView", "IDS_HOME_TILE_BOSSES", "Bosses"},
};

// The captions of the screens' small buttons (the main bar's, the factions screen's), on their
// faces.
const Caption kSmallButtonCaptions[] = {
    {"BackButton", "IDS_MAIN_BAR_BUTTON_BACK", "Back"},
    {"ChangeNicknameButton", "IDS_MAIN_BAR_BUTTON_RENAME", "Rename"},
    {"MoneyPotectionButton", "IDS_MAIN_BAR_BUTTON_PROTECTION", "Protect"},
    {"ChatButton", "IDS_MAIN_BAR_BUTTON_CHAT", "Chat"},
    {"SelectPrevButton", "IDS_FACTIONS_BUTTON_PREVIOUS", "<"},
    {"SelectNextButton", "IDS_FACTIONS_BUTTON_NEXT", ">"},
    {"RequestAssistanceButton", "IDS_FACTIONS_BUTTON_ASSISTANCE", "Ask for help"},
    {"ViewRewardsButton", "IDS_FACTIONS_BUTTON_REWARDS", "Rewards"},
    {"HelpButton", "IDS_FACTIONS_BUTTON_HELP", "?"},
};

// The names the bar writes beside its own figures (the bar's art, not a view field), about the
// figure's widget: the experience's, so that its figures do not read as the rename button's.
struct FigureCaption {
    const char* figure;
    const char* key;
    const char* english;
    float x;
    int32_t width;
};
const FigureCaption kMainBarFigureCaptions[] = {
    {"XpLabel", "IDS_MAIN_BAR_CAPTION_XP", "XP", -44.0f, 32},
};

// The big buttons' pictograms (sprites of the atlas).
const std::pair<const char*, const char*> kMainBarButtonPictograms[] = {
    {"AllianceButton", "NavAlliance"}, {"LairButton", "NavHome"},
    {"MailButton", "NavMail"},         {"MoreButton", "NavMore"},
    {"StoreButton", "NavStore"},       {"ObjectivesButton", "NavObjectives"},
};

// The icons the main bar shows beside its values (no view field: the bar's own art): each
// meter's and currency's left of its figures, the level's star behind the player's level, a
// small star beside the leader's training level.
struct BarIcon {
    const char* node;
    const char* sprite;
    float x, y;
    int32_t size;
    int32_t depth;
};
// They draw over the buttons' faces (depth 2) and under every label (4 and up), so the bar's
// sprites batch before its labels.
const BarIcon kMainBarIcons[] = {
    {"PveEnergyIcon", "IconEnergy", -313.0f, 322.0f, 28, 3},
    {"PvpEnergyIcon", "IconPvpEnergy", -143.0f, 322.0f, 28, 3},
    {"HPIcon", "IconHealth", 27.0f, 322.0f, 28, 3},
    {"MoneyIcon", "IconMoney", 204.0f, 322.0f, 30, 3},
    {"GoldIcon", "IconGold", 204.0f, 284.0f, 30, 3},
    {"PlayerLevelStar", "IconLevel", -575.0f, 318.0f, 56, 3},
    {"LeaderTrainingStar", "IconLevel", -545.0f, -215.0f, 22, 3},
};

// A spend's floating figure: the curve group the view replays on a spend shows the figure with
// the icon of what was spent before it, then fades both out (at rest, jumped to its start, it
// hides them).
struct SpentFigure {
    const char* label;
    const char* curves;
    const char* icon;
    float x;
};
const SpentFigure kSpentFigures[] = {
    {"FloatingEnergyLabel", "EnergySpentCurve", "IconEnergy", -255.0f},
    {"FloatingStaminaLabel", "StaminaSpentCurve", "IconPvpEnergy", -85.0f},
    {"FloatingPowerLabel", "PowerSpentCurve", "IconHealth", 85.0f},
    {"FloatingMoneyLabel", "MoneySpentReaction", "IconMoney", 215.0f},
    {"FloatingGoldLabel", "GoldSpentReaction", "IconGold", 335.0f},
};

// The main bar by hand: the profile, experience and the resources along the top bar, the title
// under it, the six big buttons along the bottom bar with their badges, the leader and the chat
// in the bottom corners above it.
void MainBarLooks(std::map<std::string, NodeLook>& looks) {
    looks["TopBar"] = Strip(305.0f, 110, "Bar");
    looks["BottomBar"] = Strip(-310.0f, 100, "Bar");
    NodeLook title = At(Widget::Label, 0.0f, 212.0f, 480, 44, 32);
    title.label.text = "Home"; // IDS_MAINBARTITLE_HOME's text, until the view sets its title
    looks["TitleLabel"] = title;

    NodeLook profile = At(Widget::Button, -575.0f, 305.0f, 110, 90);
    profile.sprite = "PanelLight";
    looks["PlayerProfileButton"] = profile;
    looks["PlayerLevelLabel"] = At(Widget::Label, -575.0f, 315.0f, 90, 40, 30);
    Bar(looks, "XpBar", -575.0f, 275.0f, 90);
    // The experience after its caption (kMainBarFigureCaptions) on the meters' line, the
    // rename button on its own line below them.
    looks["XpLabel"] =
        Aligned(At(Widget::Label, -448.0f, 322.0f, 52, 28, 18), UILabelAlignment::Right);
    looks["XpMaxLabel"] =
        Aligned(At(Widget::Label, -390.0f, 322.0f, 64, 28, 18), UILabelAlignment::Left);
    looks["ChangeNicknameButton"] = At(Widget::Button, -450.0f, 273.0f, 120, 30);
    looks["BackButton"] = At(Widget::Button, -575.0f, 212.0f, 110, 44);

    // Energy for missions, energy for fights, health: a button with the figures and a bar.
    const std::pair<const char*, float> meters[] = {
        {"PveEnergy", -255.0f}, {"PvpEnergy", -85.0f}, {"HP", 85.0f}};
    // The figures stand right of the meter's icon (kMainBarIcons), the maximum after them.
    for (const auto& [meter, x] : meters) {
        const std::string name = meter;
        looks[name + "Button"] = At(Widget::Button, x, 322.0f, 150, 44);
        looks[name + "Label"] =
            Aligned(At(Widget::Label, x - 16.0f, 322.0f, 52, 28), UILabelAlignment::Right);
        looks[name + "MaxLabel"] =
            Aligned(At(Widget::Label, x + 42.0f, 322.0f, 62, 28), UILabelAlignment::Left);
        Bar(looks, name + "Bar", x, 284.0f, 150);
    }
    // Money on the bank's button and gold under it, each right of its icon.
    looks["BankButton"] = At(Widget::Button, 265.0f, 322.0f, 160, 44);
    looks["MoneyCountLabel"] = At(Widget::FloatingLabel, 282.0f, 322.0f, 116, 28);
    looks["GoldCountLabel"] = At(Widget::FloatingLabel, 282.0f, 284.0f, 116, 28);
    NodeLook protection = At(Widget::Button, 425.0f, 322.0f, 110, 44);
    protection.sprite = "PanelLight";
    looks["MoneyPotectionButton"] = protection;
    // A spend's figure floats under its value (the bar's art calls the mission energy energy,
    // the fight energy stamina and health power), after the icon of what was spent
    // (kSpentFigures); money's and gold's side by side, so that both spent at once do not print
    // over each other.
    for (const SpentFigure& figure : kSpentFigures)
        looks[figure.label] = Aligned(At(Widget::Label, figure.x + 14.0f, 240.0f, 80, 28, 18),
                                      UILabelAlignment::Left);

    // Badges sit on the top right corner of their big buttons (Mail, More, Store, Objectives).
    const std::pair<const char*, float> badges[] = {{"MailCountLabel", -100.0f},
                                                    {"HelpShiftCountBadge", 100.0f},
                                                    {"StoreCountBadge", 300.0f},
                                                    {"ObjectivesCountLabel", 500.0f}};
    for (const auto& [badge, x] : badges)
        looks[badge] = Badge(x + 60.0f, -268.0f);

    looks["AgentsButton"] = At(Widget::Button, -550.0f, -215.0f, 140, 44);
    looks["AgentImage"] = At(Widget::Texture, -590.0f, -215.0f, 40, 40);
    looks["LeaderTrainingLevelLabel"] = At(Widget::Label, -512.0f, -215.0f, 44, 28, 18);
    looks["ChatButton"] = At(Widget::Button, -400.0f, -215.0f, 140, 44);
    // The big buttons' names along their tiles' foot, on the button's face: the face spans the
    // tile under its pictures (as wide as before, so every tap that hit it still does).
    for (const auto& [button, key, english] : kMainBarButtonCaptions) {
        NodeLook face = At(Widget::Button, 0.0f, 0.0f, 140, 104);
        face.sprite = "Clear"; // the tap area; the button's own sprite draws the face
        face.widget.depth = 1;
        looks[std::string(button) + "/Button"] = face;
        NodeLook caption = At(Widget::Label, 0.0f, -38.0f, 150, 26, 18);
        caption.label.text = english;
        caption.key = key;
        caption.widget.depth = 6;
        looks[std::string(button) + "/Label"] = caption;
    }
    // Each big button's pictogram above its name: light while the screen is elsewhere, gold as
    // its caption on the dark face of the button of the screen shown.
    for (const auto& [button, sprite] : kMainBarButtonPictograms) {
        NodeLook normal = At(Widget::Sprite, 0.0f, 12.0f, 44, 44);
        normal.sprite = sprite;
        normal.widget.depth = 3; // under the labels, as the bar's other sprites
        looks[std::string(button) + "/SpriteNormal"] = normal;
        NodeLook selected = normal;
        selected.widget.color = {249.0f / 255.0f, 197.0f / 255.0f, 5.0f / 255.0f, 1.0f};
        looks[std::string(button) + "/SpriteSelected"] = selected;
    }
}

// The looks a prefab chooses over the defaults, by node path.
std::map<std::string, NodeLook> ChosenLooks(const std::string& prefab) {
    std::map<std::string, NodeLook> looks;
    if (prefab == "MainBar")
        MainBarLooks(looks);
    // A tile's count (what awaits the player there) is a badge over its top right corner, inside
    // its right edge (the last column's is the screen's).
    if (prefab.rfind("Home", 0) == 0 && prefab.find("ItemView") != std::string::npos)
        looks["BadgeCountLabel"] =
            Badge(kHomeTileWidth / 2.0f - 20.0f, kHomeTileHeight / 2.0f - 10.0f);
    if (prefab == "HomeView") {
        // The first tile's centre; the grid fills rows of three from there (the last column's
        // right edge 634 units right of the middle). The plates page in the column left of it,
        // their top level with the tiles' (178), their dots in the gap under them.
        looks["ItemsGrid"].at = {-146.0f, 114.0f, 0.0f};
        // The plates page sideways in a window one plate wide (a little wider than the plate,
        // so that its soft edges leave the plate's rim whole); a sideways scroll keeps the
        // plates' height where it resets, their top level with the tiles' and clear of the main
        // bar's back button above them. The reset puts the first plate's left edge on the
        // window's, the column's left edge (the war plate's).
        constexpr float kPlatesWindowMargin = 5.0f;
        NodeLook plates;
        plates.at = {-475.0f + kPlatesWindowMargin, kHomePlatesY, 0.0f};
        plates.sideways = true;
        plates.clip = true;
        plates.widget.width = static_cast<int32_t>(kHomePlateWidth + 2.0f * kPlatesWindowMargin);
        plates.widget.height = static_cast<int32_t>(kHomePlateHeight + 2.0f * kPlatesWindowMargin);
        looks["PlatesScroll"] = plates;
        looks["PlatesDotsGrid"].at = {-520.0f, kHomePlateDotsY, 0.0f};
        // The alliance-war plate under the banner plates and their dots, beside the tiles' second
        // row (the column's band beside the third row is the mini chat's); a place, no picture
        // of its own.
        looks["AllianceWarPlateRoot"].at = {-475.0f, kHomeWarPlateY, 0.0f};
        looks["AllianceWarPlateRoot"].sprite = nullptr;
    }
    return looks;
}

// The sample's seconds between automatic plate pages; the factions carousel's pages, one a
// faction.
constexpr float kPlatePagingSeconds = 4.0f;
int FactionPages() {
    return static_cast<int>(ReferenceFactionCount());
}
// A faction's card in the factions screen's carousel (one page of its window).
constexpr int32_t kCarouselCardWidth = 240, kCarouselCardHeight = 140;

LayoutNode* NodeAt(LayoutNode& root, const std::string& path);

class Builder {
public:
    Builder(HomePrefab& prefab, const LayoutClassFields& classes, std::string& error)
        : m_Prefab(prefab), m_Classes(classes), m_Error(error) {}

    bool Ok() const { return m_Ok; }

    // The root's view: one record of the view's fields, each given its widget under a child
    // object named after it.
    void View(const char* className, const char* nameSpace, const std::vector<ViewField>& fields) {
        LayoutComponent view = Behaviour(className, nameSpace);
        FieldRecord record(view.fields);
        for (const ViewField& field : fields)
            Give(view, record, field);
        Check(className, record);
        m_Prefab.root.components.insert(m_Prefab.root.components.begin(), std::move(view));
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

    // A child of the root named `name`; its path is its name.
    LayoutNode& Child(const std::string& name) {
        m_Prefab.root.children.push_back({name, {}, {}});
        return m_Prefab.root.children.back();
    }

    static LayoutNode& ChildOf(LayoutNode& parent, const std::string& name) {
        parent.children.push_back({name, {}, {}});
        return parent.children.back();
    }

    LayoutComponent LabelComponent(const NodeLook& look) {
        LayoutComponent widget = Behaviour("UILabel", kHomeWidgetKitNamespace);
        FieldRecord record(widget.fields);
        LabelLookFields(record, look.widget, look.label);
        Check("UILabel", record);
        return widget;
    }

    // A sprite of the prefab's own atlas.
    LayoutComponent SpriteComponent(const NodeLook& look) {
        LayoutComponent widget = Behaviour("UISprite", kHomeWidgetKitNamespace);
        FieldRecord record(widget.fields);
        widget.references.push_back(
            {SpriteLookFields(record, look.widget, 0, 0, look.sprite), kAtlasNode, 0});
        Check("UISprite", record);
        return widget;
    }

    LayoutComponent TextureComponent(const NodeLook& look) {
        LayoutComponent widget = Behaviour("UITexture", kHomeWidgetKitNamespace);
        FieldRecord record(widget.fields);
        WidgetLookFields(record, look.widget);
        TextureWidgetPictureFields(record);
        Check("UITexture", record);
        return widget;
    }

    // The look of the widget at `path`: the prefab's own choice where it makes one, else the
    // kind's default at the next place of its kind (widgets of the root's children only).
    NodeLook LookOf(LayoutNode& node, const std::string& path, Widget widget) {
        NodeLook look = DefaultLook(widget);
        if (const auto chosen = m_Looks.find(path); chosen != m_Looks.end())
            look = chosen->second;
        else if (path.find('/') == std::string::npos)
            look.at = Place(m_Frame, widget, m_Placed[static_cast<int>(widget)]++);
        if (widget == Widget::Button && !m_Frame.screen && path == "Button") {
            // A tile's button is the tile.
            look.widget.width = static_cast<int32_t>(m_Frame.width);
            look.widget.height = static_cast<int32_t>(m_Frame.height);
            look.widget.depth = 1;
            look.sprite = m_Frame.face;
        }
        if (!m_Frame.screen && widget == Widget::ProgressBar)
            look.widget.width = std::min(look.widget.width, TileBarWidth(m_Frame));
        node.position = look.at;
        return look;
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

public:
    // The prefab's own atlas, under its root.
    void AddAtlas() {
        LayoutNode atlas;
        if (!SampleAtlasNode(atlas, m_Classes, m_Error))
            m_Ok = false;
        m_Prefab.root.children.push_back(std::move(atlas));
    }
    // A tile's name, on its left half over its face (its icons' place; the view's labels stand
    // on the right half), from a margin at its left edge so every tile's name starts at the
    // same place whatever its length.
    void AddCaption(const char* key, const char* english) {
        constexpr float kMargin = 14.0f;
        NodeLook look = Aligned(DefaultLook(Widget::Label), UILabelAlignment::Left);
        // Up to 16 units short of the tile's middle: the figures' captions start there.
        look.widget.width = static_cast<int32_t>(m_Frame.width / 2.0f - kMargin - 16.0f);
        look.at = {-m_Frame.width / 2.0f + kMargin + look.widget.width / 2.0f, 0.0f, 0.0f};
        look.widget.height = 36;
        look.widget.depth = 6;
        look.label.fontSize = 22;
        look.label.text = english;
        LayoutNode caption{"Caption", {LabelComponent(look), LabelLocalizationComponent(key)}, {}};
        caption.position = look.at;
        m_Prefab.root.children.push_back(std::move(caption));
    }
    // A tile's picture in its top left corner, above its name and clear of the figures on its
    // right half.
    void AddTilePicture(const char* sprite) {
        constexpr float kMargin = 14.0f;
        constexpr int32_t kSize = 40;
        AddSprite("Picture", sprite,
                  {-m_Frame.width / 2.0f + kMargin + kSize / 2.0f,
                   m_Frame.height / 2.0f - 6.0f - kSize / 2.0f, 0.0f},
                  kSize, kSize, 5);
    }
    // The class shop tile's lock (shown while the player's level keeps the classes closed): a
    // padlock badge on the lower right corner of the tile's picture.
    void AddPictureLock(const char* part) {
        LayoutNode* node = RootChild(m_Prefab.root, part);
        if (!node) {
            m_Error = m_Prefab.path + ": no " + part + " for the tile's padlock";
            m_Ok = false;
            return;
        }
        NodeLook look;
        look.widget.width = 28;
        look.widget.height = 28;
        look.widget.depth = 7;
        look.sprite = "ui_icons_MIS_unavailable";
        const float pictureX = -m_Frame.width / 2.0f + 14.0f + 20.0f;
        const float pictureY = m_Frame.height / 2.0f - 6.0f - 20.0f;
        LayoutNode lock{"Padlock", {SpriteComponent(look)}, {}};
        lock.position = {pictureX + 14.0f - node->position.x, pictureY - 14.0f - node->position.y,
                         0.0f};
        node->children.push_back(std::move(lock));
    }
    // The bar's strips take the touches that land on them (a box the strip's size), so what a
    // screen draws under the bar (the region map's markers scrolled up) is not reached through it.
    void AddStripTouchBoxes() {
        for (const char* strip : {"TopBar", "BottomBar"}) {
            LayoutNode* node = RootChild(m_Prefab.root, strip);
            const auto look = m_Looks.find(strip);
            if (!node || look == m_Looks.end()) {
                m_Error = m_Prefab.path + ": no " + strip + " to take the strip's touches";
                m_Ok = false;
                return;
            }
            node->components.push_back(
                BoxColliderOf(static_cast<float>(look->second.widget.width),
                              static_cast<float>(look->second.widget.height)));
        }
    }
    // A button's caption over its face, shrunk into it.
    void AddButtonCaption(const char* button, const char* key, const char* english) {
        for (LayoutNode& node : m_Prefab.root.children) {
            if (node.name != button)
                continue;
            const auto chosen = m_Looks.find(button);
            NodeLook look = DefaultLook(Widget::Label);
            const NodeLook face =
                chosen != m_Looks.end() ? chosen->second : DefaultLook(Widget::Button);
            look.widget.width = face.widget.width - 10;
            look.widget.height = face.widget.height - 6;
            look.widget.depth = face.widget.depth + 4;
            look.label.fontSize = 20;
            look.label.text = english;
            node.children.push_back(
                {"Caption", {LabelComponent(look), LabelLocalizationComponent(key)}, {}});
            return;
        }
    }
    // A label of the layout file's on a field's widget (a value's name beside it), about the
    // widget's place, drawn over the tile's face.
    void AddFieldCaption(const FieldCaption& caption) {
        LayoutNode* node = NodeAt(m_Prefab.root, caption.field);
        if (node == nullptr) {
            m_Error = m_Prefab.path + ": no widget of field " + caption.field + " to caption";
            m_Ok = false;
            return;
        }
        NodeLook look = DefaultLook(Widget::Label);
        look.widget.width = caption.width > 0 ? caption.width : 200;
        look.widget.height = caption.height > 0 ? caption.height : 32;
        look.widget.depth = 6;
        look.label.fontSize = caption.fontSize;
        look.label.text = caption.english.c_str();
        LayoutNode label{
            "Caption", {LabelComponent(look), LabelLocalizationComponent(caption.key.c_str())}, {}};
        label.position = {caption.x, caption.y, 0.0f};
        node->children.push_back(std::move(label));
    }
    // A sprite of the prefab's atlas under the root that no view field names (the art round
    // the view's widgets).
    void AddSprite(const char* name, const char* sprite, LayoutPosition at, int32_t width,
                   int32_t height, int32_t depth) {
        NodeLook look;
        look.widget.width = width;
        look.widget.height = height;
        look.widget.depth = depth;
        look.sprite = sprite;
        LayoutNode node{name, {SpriteComponent(look)}, {}};
        node.position = at;
        m_Prefab.root.children.push_back(std::move(node));
    }
    // Each spend's figure gets the icon of what was spent at its left and a fade of its own
    // (the figure and its icon), which the spend's curve group plays instead of its own curves.
    void AddSpentFigures() {
        for (const SpentFigure& figure : kSpentFigures) {
            LayoutNode* label = RootChild(m_Prefab.root, figure.label);
            LayoutNode* curves = RootChild(m_Prefab.root, figure.curves);
            LayoutComponent* group = nullptr;
            if (curves)
                for (LayoutComponent& component : curves->components)
                    if (std::string(component.className) == "UIAnimationCurvesGroup")
                        group = &component;
            if (!label || !group || group->references.size() != 1) {
                m_Error = m_Prefab.path + ": no figure or curve group for " + figure.label;
                m_Ok = false;
                return;
            }
            NodeLook look;
            look.widget.width = 22;
            look.widget.height = 22;
            look.widget.depth = 4;
            look.sprite = figure.icon;
            LayoutNode icon{"Icon", {SpriteComponent(look)}, {}};
            icon.position = {-40.0f - 14.0f, 0.0f, 0.0f};
            label->children.push_back(std::move(icon));
            group->references.front().node = figure.label;
            group->references.front().component = label->components.size();
            label->components.push_back(FadingCurves());
        }
    }
    // A screen's backdrop under everything else, as wide as any phone's screen.
    void AddBackdrop() {
        NodeLook look;
        look.widget.width = 1600;
        look.widget.height = 720;
        look.widget.depth = -10;
        look.sprite = "Backdrop";
        m_Prefab.root.children.push_back({"Backdrop", {SpriteComponent(look)}, {}});
    }
    // Looks the prefab chooses by node path, over the defaults.
    void SetLooks(std::map<std::string, NodeLook> looks) { m_Looks = std::move(looks); }
    // Moves each root child whose look goes under another field's object there (its place
    // already about that object), with every reference to it or below it.
    void NestUnder() {
        for (const auto& [name, look] : m_Looks)
            if (!look.under.empty() && name.find('/') == std::string::npos && m_Ok)
                Nest(name, look.under);
    }

private:
    static LayoutNode* RootChild(LayoutNode& root, const std::string& name) {
        for (LayoutNode& child : root.children)
            if (child.name == name)
                return &child;
        return nullptr;
    }
    static void Repath(std::string& path, const std::string& from, const std::string& to) {
        if (path == from || path.rfind(from + "/", 0) == 0)
            path = to + path.substr(from.size());
    }
    static void RepathReferences(LayoutNode& node, const std::string& from, const std::string& to) {
        for (LayoutComponent& component : node.components)
            for (LayoutReference& reference : component.references)
                Repath(reference.node, from, to);
        for (LayoutNode& child : node.children)
            RepathReferences(child, from, to);
    }
    void Nest(const std::string& name, const std::string& parent) {
        if (RootChild(m_Prefab.root, name) == nullptr ||
            RootChild(m_Prefab.root, parent) == nullptr || name == parent) {
            m_Error = m_Prefab.path + ": " + name + " cannot go under " + parent;
            m_Ok = false;
            return;
        }
        auto& children = m_Prefab.root.children;
        const auto moved = std::find_if(children.begin(), children.end(),
                                        [&name](const LayoutNode& n) { return n.name == name; });
        LayoutNode node = std::move(*moved);
        children.erase(moved);
        RootChild(m_Prefab.root, parent)->children.push_back(std::move(node));
        const std::string to = parent + "/" + name;
        RepathReferences(m_Prefab.root, name, to);
        for (HomePrefab::ObjectReference& reference : m_Prefab.objectReferences) {
            Repath(reference.owner, name, to);
            Repath(reference.target, name, to);
        }
    }

    static void NoCallbacks(FieldRecord& record, const char* name) {
        record.Named(name);
        AppendInt32(record.Bytes(), 0);
    }

    // A curve from 0 to 1 over a second, holding its end values outside it.
    static void Curve(FieldRecord& record, const char* name) {
        record.Named(name);
        std::vector<uint8_t>& bytes = record.Bytes();
        AppendInt32(bytes, 2);
        for (float key : {0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}) {
            uint32_t bits = 0;
            std::memcpy(&bits, &key, sizeof bits);
            AppendInt32(bytes, bits);
        }
        AppendInt32(bytes, kCurveWrapClamp);
        AppendInt32(bytes, kCurveWrapClamp);
    }

    // Alpha of the widgets on the object and under it: clear at the start, shown at once, held
    // for a second and a half, faded out by the second.
    LayoutComponent FadingCurves() {
        LayoutComponent curves = Behaviour("UIAnimationCurvesColor", kHomeWidgetKitNamespace);
        FieldRecord record(curves.fields);
        record.Bool("PlayOnStart", false);
        record.Bool("PlayForever", false);
        record.Float("Delay", 0.0f);
        record.Bool("AnimateColorR", false);
        record.Bool("AnimateColorG", false);
        record.Bool("AnimateColorB", false);
        record.Bool("AnimateColorA", true);
        Curve(record, "ColorR");
        Curve(record, "ColorG");
        Curve(record, "ColorB");
        record.Named("ColorA");
        const float keys[][2] = {{0.0f, 0.0f}, {0.05f, 1.0f}, {1.5f, 1.0f}, {2.0f, 0.0f}};
        AppendInt32(record.Bytes(), static_cast<uint32_t>(std::size(keys)));
        for (const auto& [time, value] : keys)
            for (float part : {time, value, 0.0f, 0.0f}) {
                uint32_t bits = 0;
                std::memcpy(&bits, &part, sizeof bits);
                AppendInt32(record.Bytes(), bits);
            }
        AppendInt32(record.Bytes(), kCurveWrapClamp);
        AppendInt32(record.Bytes(), kCurveWrapClamp);
        record.Bool("AnimateColorChildren", true);
        Check("UIAnimationCurvesColor", record);
        return curves;
    }

    // The kit's button colours: a lighter hover, a darker press, a grey when disabled. Its
    // target is its own object; `tweenTargetAt` gets where the reference is stored.
    LayoutComponent ButtonComponent(size_t* tweenTargetAt = nullptr) {
        LayoutComponent button = Behaviour("UIButton", kHomeWidgetKitNamespace);
        FieldRecord record(button.fields);
        const size_t target = record.Reference("tweenTarget", 0, 0);
        if (tweenTargetAt != nullptr)
            *tweenTargetAt = target;
        ColorField(record, "hover", 0.88f, 0.88f, 0.88f, 1.0f);
        ColorField(record, "pressed", 0.72f, 0.72f, 0.72f, 1.0f);
        ColorField(record, "disabledColor", 0.5f, 0.5f, 0.5f, 1.0f);
        record.Float("duration", 0.2f);
        record.Bool("dragHighlight", false);
        record.String("hoverSprite", "");
        record.String("pressedSprite", "");
        record.String("disabledSprite", "");
        NoCallbacks(record, "onClick");
        Check("UIButton", record);
        return button;
    }

    // The bar at `path` over its track (component `track` there), showing its value on its
    // "Foreground" child; empty until the view sets a value.
    LayoutComponent ProgressBarComponent(const std::string& path, size_t track) {
        LayoutComponent bar = Behaviour("UIProgressBar", kHomeWidgetKitNamespace);
        FieldRecord record(bar.fields);
        bar.references.push_back({record.Reference("mFG", 0, 0), path + "/Foreground", 0});
        bar.references.push_back({record.Reference("mBG", 0, 0), path, track});
        record.Reference("thumb", 0, 0);
        record.Float("mValue", 0.0f);
        record.Int("mFill", static_cast<int32_t>(UIProgressBarFillDirection::LeftToRight));
        record.Int("numberOfSteps", 0);
        NoCallbacks(record, "onChange");
        Check("UIProgressBar", record);
        return bar;
    }

    // A scroll view's panel numbers its draw calls after the screen's own widgets (its backdrop
    // first among them), as a list's panel does: each panel counts from its own start.
    LayoutComponent PanelComponent(int32_t startingRenderQueue = 3000,
                                   const PanelWindow& window = PanelWindow{}) {
        LayoutComponent panel = Behaviour("UIPanel", kHomeWidgetKitNamespace);
        FieldRecord record(panel.fields);
        PanelFields(record, window, static_cast<int32_t>(UIPanelRenderQueue::Automatic),
                    startingRenderQueue);
        Check("UIPanel", record);
        return panel;
    }

    // A vertical scroll with momentum and spring, kept within its panel; a carousel's moves
    // sideways only and leaves its resting place to the centring on its cells.
    LayoutComponent ScrollViewComponent(bool sideways = false) {
        LayoutComponent scroll = Behaviour("UIScrollView", kHomeWidgetKitNamespace);
        FieldRecord record(scroll.fields);
        record.Int("movement", static_cast<int32_t>(sideways ? UIScrollViewMovement::Horizontal
                                                             : UIScrollViewMovement::Vertical));
        record.Int("dragEffect", static_cast<int32_t>(UIScrollViewDragEffect::MomentumAndSpring));
        record.Bool("restrictWithinPanel", !sideways);
        record.Bool("disableDragIfFits", false);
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
        record.Int("contentPivot",
                   static_cast<int32_t>(sideways ? UIWidgetPivot::Left : UIWidgetPivot::TopLeft));
        Check("UIScrollView", record);
        return scroll;
    }

    // Children by name: home's tiles in rows of three cells, the plates' dots in a row, other
    // grids one column of 200-unit cells. A carousel's in one row of cells `step` wide, in the
    // order they were put under it (their names follow their places, which past a hundred no
    // longer sort as numbers).
    LayoutComponent GridComponent(const std::string& path, const NodeLook& look) {
        const bool tiles = m_Prefab.path == "HomeView" && path == "ItemsGrid";
        const bool dots = path == "PlatesDotsGrid";
        const bool carousel = look.sideways;
        LayoutComponent grid = Behaviour("UIWidgetGrid", kHomeWidgetKitNamespace);
        FieldRecord record(grid.fields);
        record.Int("arrangement",
                   static_cast<int32_t>(tiles || dots || carousel ? UIGridArrangement::Horizontal
                                                                  : UIGridArrangement::Vertical));
        record.Int("sorting", static_cast<int32_t>(carousel ? UIGridSorting::None
                                                            : UIGridSorting::Alphabetic));
        record.Int("pivot", static_cast<int32_t>(UIWidgetPivot::TopLeft));
        record.Int("maxPerLine", tiles ? 3 : 0);
        const float cell = carousel ? look.step : 200.0f;
        record.Float("cellWidth", tiles ? kHomeCellWidth : dots ? 24.0f : cell);
        record.Float("cellHeight",
                     tiles  ? kHomeCellHeight
                     : dots ? 24.0f
                            : (carousel ? static_cast<float>(look.widget.height) : 200.0f));
        record.Bool("hideInactive", true);
        record.Bool("keepWithinPanel", false);
        Check("UIWidgetGrid", record);
        return grid;
    }

    // The views set their texts unlocalized (no key); the prefab's own names carry theirs. The
    // shared font.
    LayoutComponent LabelLocalizationComponent(const char* key = "") {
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

    // One second from the start pose to the end pose, played by the views.
    LayoutComponent CurvesComponent(bool colour) {
        const char* className = colour ? "UIAnimationCurvesColor" : "UIAnimationCurvesScale";
        LayoutComponent curves = Behaviour(className, kHomeWidgetKitNamespace);
        FieldRecord record(curves.fields);
        record.Bool("PlayOnStart", false);
        record.Bool("PlayForever", false);
        record.Float("Delay", 0.0f);
        if (colour) {
            record.Bool("AnimateColorR", false);
            record.Bool("AnimateColorG", false);
            record.Bool("AnimateColorB", false);
            record.Bool("AnimateColorA", true);
            Curve(record, "ColorR");
            Curve(record, "ColorG");
            Curve(record, "ColorB");
            Curve(record, "ColorA");
            record.Bool("AnimateColorChildren", true);
        } else {
            record.Bool("AnimateScaleX", true);
            record.Bool("AnimateScaleY", true);
            Curve(record, "ScaleX");
            Curve(record, "ScaleY");
        }
        Check(className, record);
        return curves;
    }

    // The component a field of `widget` refers to, on a node at `path` (made here); its index.
    size_t Make(LayoutNode& node, const std::string& path, Widget widget) {
        const NodeLook look = LookOf(node, path, widget);
        switch (widget) {
        case Widget::Button: {
            // The button first (what the views refer to), then its face and the box the event
            // camera hits.
            node.components.push_back(ButtonComponent(&m_ButtonTweenTargetAt));
            NodeLook face = look;
            face.widget.fitCollider = true;
            node.components.push_back(SpriteComponent(face));
            node.components.push_back(BoxColliderOf(static_cast<float>(look.widget.width),
                                                    static_cast<float>(look.widget.height)));
            return 0;
        }
        case Widget::Label:
            node.components.push_back(LabelComponent(look));
            if (look.key != nullptr)
                node.components.push_back(LabelLocalizationComponent(look.key));
            return 0;
        case Widget::LocalizedLabel:
            node.components.push_back(LabelComponent(look));
            node.components.push_back(LabelLocalizationComponent());
            if (look.badge) {
                NodeLook plate = look;
                plate.sprite = "ButtonRed";
                plate.widget.depth = look.widget.depth - 1;
                ChildOf(node, "Plate").components.push_back(SpriteComponent(plate));
            }
            return 1;
        case Widget::Sprite:
            node.components.push_back(SpriteComponent(look));
            return 0;
        case Widget::Texture:
            node.components.push_back(TextureComponent(look));
            return 0;
        case Widget::ProgressBar: {
            // A dim track, and over it the fill: a "Foreground" sprite of the track's size from
            // its left edge, which the bar shortens to its value.
            NodeLook track = look;
            track.widget.color = kBarTrackColor;
            const size_t trackIndex = node.components.size();
            node.components.push_back(SpriteComponent(track));
            NodeLook fill = look;
            fill.widget.pivot = LookPivot::Left;
            fill.widget.depth = look.widget.depth + 1;
            LayoutNode& foreground = ChildOf(node, "Foreground");
            foreground.components.push_back(SpriteComponent(fill));
            foreground.position = LeftMiddleOf(look.widget);
            node.components.push_back(ProgressBarComponent(path, trackIndex));
            return trackIndex + 1;
        }
        case Widget::Panel:
            node.components.push_back(PanelComponent());
            return 0;
        case Widget::ScrollView: {
            // A clipping one shows its content through its look's rectangle about its origin.
            PanelWindow window;
            if (look.clip)
                window = SoftClipWindow(-static_cast<float>(look.widget.width) / 2.0f,
                                        static_cast<float>(look.widget.height) / 2.0f,
                                        static_cast<float>(look.widget.width),
                                        static_cast<float>(look.widget.height));
            node.components.push_back(PanelComponent(3100, window));
            node.components.push_back(ScrollViewComponent(look.sideways));
            return 1;
        }
        case Widget::Grid:
            node.components.push_back(GridComponent(path, look));
            return 0;
        case Widget::DelayCall: {
            LayoutComponent delay = Behaviour("DelayDelegateCall", kViewsNamespace);
            FieldRecord record(delay.fields);
            Check("DelayDelegateCall", record);
            node.components.push_back(std::move(delay));
            return 0;
        }
        case Widget::Curves:
            node.components.push_back(CurvesComponent(Colour(node.name)));
            return 0;
        case Widget::CurvesGroup: {
            // The group plays the curves beside it.
            node.components.push_back(CurvesComponent(false));
            LayoutComponent group = Behaviour("UIAnimationCurvesGroup", kHomeWidgetKitNamespace);
            FieldRecord record(group.fields);
            record.Named("Curves");
            AppendInt32(group.fields, 1);
            AppendInt32(group.fields, 0);
            group.references.push_back({group.fields.size(), path, 0});
            AppendInt32(group.fields, 0);
            Check("UIAnimationCurvesGroup", record);
            node.components.push_back(std::move(group));
            return 1;
        }
        case Widget::MainBarButton: {
            LayoutComponent button = Behaviour("MainBarButton", kHomeWidgetKitNamespace);
            FieldRecord record(button.fields);
            const auto part = [&](const char* field, Widget kind) {
                const size_t index = Make(ChildOf(node, field), path + "/" + field, kind);
                button.references.push_back(
                    {record.Reference(field, 0, 0), path + "/" + field, index});
            };
            part("Label", Widget::Label);
            part("SpriteNormal", Widget::Sprite);
            part("SpriteSelected", Widget::Sprite);
            part("Button", Widget::Button);
            part("ButtonSprite", Widget::Sprite);
            // The tap area's button dims the whole big button while it is disabled (the
            // tutorial's locks): its face, pictograms and caption, not only the clear tap area.
            m_Prefab.objectReferences.push_back(
                {path + "/Button", 0, m_ButtonTweenTargetAt, path, false});
            Check("MainBarButton", record);
            node.components.push_back(std::move(button));
            return 0;
        }
        case Widget::FloatingLabel: {
            // Counts towards its value smoothly on the label beside it, through the label's
            // localization (which shows the number as a ready text).
            node.components.push_back(LabelComponent(look));
            node.components.push_back(LabelLocalizationComponent());
            LayoutComponent floating = Behaviour("FloatingInfoLabel", kViewsNamespace);
            FieldRecord record(floating.fields);
            record.Int(
                "FollowType",
                static_cast<int32_t>(Vorn::Tarnwick::UIIoC::Common::Views::FloatingType::Smoothly));
            floating.references.push_back({record.Reference("InfoLabel", 0, 0), path, 0});
            Check("FloatingInfoLabel", record);
            node.components.push_back(std::move(floating));
            return 2;
        }
        case Widget::FollowingBar: {
            LayoutComponent bar = Behaviour("FollowingProgressBar", kHomeWidgetKitNamespace);
            FieldRecord record(bar.fields);
            for (const char* layer : {"TopLayer", "BottomLayer"}) {
                const size_t index =
                    Make(ChildOf(node, layer), path + "/" + layer, Widget::ProgressBar);
                bar.references.push_back(
                    {record.Reference(layer, 0, 0), path + "/" + layer, index});
            }
            // The view shows the figures on labels of its own.
            record.Reference("CurrentValue", 0, 0);
            record.Reference("MaximumValue", 0, 0);
            record.Float("FollowSeconds", 0.5f);
            Check("FollowingProgressBar", record);
            node.components.push_back(std::move(bar));
            return 0;
        }
        case Widget::NotificationCenter: {
            // The centre's banner: a text with an open button.
            LayoutComponent centre =
                Behaviour("NotificationCenterView", notifications::kNotificationsNamespace);
            FieldRecord record(centre.fields);
            LayoutNode& banner = ChildOf(node, "NotificationView");
            const std::string bannerPath = path + "/NotificationView";
            LayoutComponent view =
                Behaviour("NotificationView", notifications::kNotificationsNamespace);
            FieldRecord bannerRecord(view.fields);
            for (const auto& [field, kind] :
                 {std::pair{"OpenButton", Widget::Button}, std::pair{"TextLabel", Widget::Label}}) {
                const size_t index = Make(ChildOf(banner, field), bannerPath + "/" + field, kind);
                view.references.push_back(
                    {bannerRecord.Reference(field, 0, 0), bannerPath + "/" + field, index});
            }
            Check("NotificationView", bannerRecord);
            banner.components.push_back(std::move(view));
            centre.references.push_back(
                {record.Reference("NotificationView", 0, 0), bannerPath, 0});
            Check("NotificationCenterView", record);
            node.components.push_back(std::move(centre));
            return 0;
        }
        case Widget::MiniChat:
            MiniChatStrip(node, path);
            return 0;
        case Widget::Object:
        case Widget::Transform:
        case Widget::SpriteArray:
        case Widget::Seconds:
        case Widget::Unset:
            break;
        }
        return 0;
    }

    // The mini chat's strip, laid out from its view's fields by the views' builder, under the
    // bar's field (at the bar's centre): its view first, its slide beside it.
    void MiniChatStrip(LayoutNode& node, const std::string& path) {
        const ViewPrefabDeclaration declared = MiniChatStripDeclaration();
        LayoutClassFields classes = ViewPrefabKitClassFields();
        AddDeclaredClassFields(declared, classes);
        sample_content::ViewPrefab strip;
        if (!BuildViewPrefab(declared, classes, strip, m_Error)) {
            m_Ok = false;
            return;
        }
        ClipMiniChatListToItsPlace(strip.root);
        Reroot(strip.root, path);
        node.position = {};
        node.components = std::move(strip.root.components);
        node.children = std::move(strip.root.children);
    }

    // References below a moved tree name nodes below `prefix`.
    static void Reroot(LayoutNode& node, const std::string& prefix) {
        for (LayoutComponent& component : node.components)
            for (LayoutReference& reference : component.references)
                reference.node = reference.node.empty() ? prefix : prefix + "/" + reference.node;
        for (LayoutNode& child : node.children)
            Reroot(child, prefix);
    }

    // Alpha, brightness and colour curves fade; the others scale.
    static bool Colour(const std::string& name) {
        for (const char* word : {"Alpha", "Brightness", "Color", "Overlay"})
            if (name.find(word) != std::string::npos)
                return true;
        return false;
    }

    void Give(LayoutComponent& view, FieldRecord& record, const ViewField& field) {
        switch (field.widget) {
        case Widget::Unset:
            record.Reference(field.name, 0, 0);
            return;
        case Widget::Seconds:
            record.Float(field.name, kPlatePagingSeconds);
            return;
        case Widget::Object:
        case Widget::Transform:
            // A bare object, or a strip of sprite where the prefab gives it a look.
            if (const auto chosen = m_Looks.find(field.name); chosen != m_Looks.end()) {
                LayoutNode& strip = Child(field.name);
                strip.position = chosen->second.at;
                if (chosen->second.sprite != nullptr)
                    strip.components.push_back(SpriteComponent(chosen->second));
            } else {
                Child(field.name);
            }
            m_Prefab.objectReferences.push_back({"", 0, record.Reference(field.name, 0, 0),
                                                 field.name, field.widget == Widget::Transform});
            return;
        case Widget::SpriteArray: {
            // The pages in a row centred on the array's place, `step` apart, in its look (each
            // page's place about the array's object, which stands at the first page's place, so
            // that what goes under it at its origin starts on the first page).
            const int count = FactionPages();
            LayoutNode& pages = Child(field.name);
            const auto placed = m_Looks.find(field.name);
            if (placed != m_Looks.end()) {
                const float step = placed->second.step;
                pages.position = placed->second.at;
                pages.position.x -= step * static_cast<float>(count - 1) / 2.0f;
                for (int i = 0; i < count; ++i) {
                    NodeLook page = placed->second;
                    page.at = {step * static_cast<float>(i), 0.0f, 0.0f};
                    m_Looks[std::string(field.name) + "/Page" + std::to_string(i)] = page;
                }
            }
            record.Named(field.name);
            AppendInt32(view.fields, count);
            for (int i = 0; i < count; ++i) {
                const std::string page = "Page" + std::to_string(i);
                Make(ChildOf(pages, page), std::string(field.name) + "/" + page, Widget::Sprite);
                AppendInt32(view.fields, 0);
                view.references.push_back(
                    {view.fields.size(), std::string(field.name) + "/" + page, 0});
                AppendInt32(view.fields, 0);
            }
            return;
        }
        default: {
            const size_t index = Make(Child(field.name), field.name, field.widget);
            view.references.push_back({record.Reference(field.name, 0, 0), field.name, index});
            // A tile's or plate's button lies over its face: disabled (the tutorial's locks), it
            // dims the whole tile, its name, picture and figures with its face.
            if (!m_Frame.screen && field.widget == Widget::Button &&
                std::string(field.name) == "Button")
                m_Prefab.objectReferences.push_back(
                    {field.name, 0, m_ButtonTweenTargetAt, "", false});
            return;
        }
        }
    }

    HomePrefab& m_Prefab;
    const LayoutClassFields& m_Classes;
    std::string& m_Error;
    bool m_Ok = true;
    size_t m_ButtonTweenTargetAt = 0; // in the last button made (ButtonComponent)
    Frame m_Frame = FrameOf(m_Prefab.path);
    std::map<std::string, NodeLook> m_Looks;
    std::map<int, int> m_Placed; // widgets placed so far, by kind
};

struct HomeViewPrefab {
    const char* path;
    const char* className;
    const char* nameSpace;
    std::vector<ViewField> fields;
};

const std::vector<HomeViewPrefab>& ViewPrefabs() {
    static const std::vector<HomeViewPrefab> prefabs = {
        {"MainBar",
         "MainBarView",
         mainbar::kMainBarNamespace,
         {VORN_MAINBARVIEW_FIELDS(SAMPLE_HOME_VIEW_FIELD)}},
        {"FactionsScreen",
         "FactionsView",
         factions::kFactionsNamespace,
         {VORN_FACTIONSVIEW_FIELDS(SAMPLE_HOME_VIEW_FIELD)}},
        {"FactionItemView",
         "FactionItemView",
         factions::kFactionsNamespace,
         {VORN_FACTIONITEMVIEW_FIELDS(SAMPLE_HOME_VIEW_FIELD)}},
        {"HomeView",
         "HomeView",
         home::kHomeNamespace,
         {VORN_HOMEVIEW_FIELDS(SAMPLE_HOME_VIEW_FIELD)}},
#define SAMPLE_HOME_VIEW(Name_, Fields_)                                                           \
    {#Name_, #Name_, home::kHomeNamespace, {Fields_(SAMPLE_HOME_VIEW_FIELD)}},
        SAMPLE_HOME_VIEW(HomeAgentsItemView, VORN_HOMEAGENTSITEMVIEW_FIELDS) SAMPLE_HOME_VIEW(
            HomeMissionsItemView, VORN_HOMEMISSIONSITEMVIEW_FIELDS)
            SAMPLE_HOME_VIEW(HomePVPItemView, VORN_HOMEPVPITEMVIEW_FIELDS) SAMPLE_HOME_VIEW(
                HomeFacilitiesItemView, VORN_HOMEFACILITIESITEMVIEW_FIELDS)
                SAMPLE_HOME_VIEW(HomeGearItemView, VORN_HOMEGEARITEMVIEW_FIELDS) SAMPLE_HOME_VIEW(
                    HomeReputationItemView, VORN_HOMEREPUTATIONITEMVIEW_FIELDS)
                    SAMPLE_HOME_VIEW(HomeClassShopItemView, VORN_HOMECLASSSHOPITEMVIEW_FIELDS)
                        SAMPLE_HOME_VIEW(HomeLaboratoryItemView, VORN_HOMELABORATORYITEMVIEW_FIELDS)
                            SAMPLE_HOME_VIEW(HomeBossItemView, VORN_HOMEBOSSITEMVIEW_FIELDS)
                                SAMPLE_HOME_VIEW(HomeEventPlateView, VORN_HOMEEVENTPLATEVIEW_FIELDS)
                                    SAMPLE_HOME_VIEW(HomeNewContentPlateView,
                                                     VORN_HOMENEWCONTENTPLATEVIEW_FIELDS)
                                        SAMPLE_HOME_VIEW(HomePromoPlateView,
                                                         VORN_HOMEPROMOPLATEVIEW_FIELDS)
                                            SAMPLE_HOME_VIEW(HomeAllianceWarPlateView,
                                                             VORN_HOMEALLIANCEWARPLATEVIEW_FIELDS)
#undef SAMPLE_HOME_VIEW
    };
    return prefabs;
}

// The looks a screen's layout file (layouts/<prefab>.layout) places, over the prefab's chosen
// ones: each placed field's widget at its place, of its size, with its label's font, alignment
// and overflow, its sprite and depth; and the captions it writes on the fields' widgets. False
// with the file's line when the file does not read or names a field the view lacks, or has a
// line this builder does not lay out (a title, a scrolled list: the general builder's).
bool LayoutFileLooks(const HomeViewPrefab& prefab, std::map<std::string, NodeLook>& looks,
                     std::vector<FieldCaption>& captions, std::string& error) {
    ViewPrefabDeclaration declared;
    declared.path = prefab.path;
    declared.className = prefab.className;
    for (const ViewField& field : prefab.fields)
        declared.fields.push_back({field.name, ViewPart{}});
    if (!ApplyScreenLayout(declared, error))
        return false;
    if (!declared.title.english.empty()) {
        error = "layouts/" + std::string(prefab.path) + ".layout: " + prefab.path +
                " takes place and caption lines only";
        return false;
    }
    captions = declared.captions;
    // A look names its sprite by pointer: the names outlive every prefab.
    static std::set<std::string> sprites;
    for (const PlacedField& place : declared.placed) {
        const auto field =
            std::find_if(prefab.fields.begin(), prefab.fields.end(),
                         [&place](const ViewField& f) { return place.field == f.name; });
        if (field == prefab.fields.end())
            continue; // the layout's reader refuses a field the view lacks
        NodeLook look = DefaultLook(field->widget);
        look.at = {place.x, place.y, 0.0f};
        look.widget.width = place.width;
        look.widget.height = place.height;
        look.widget.pivot = place.pivot;
        if (place.depth != kPartsOwnDepth)
            look.widget.depth = place.depth;
        look.label.fontSize = place.fontSize;
        look.label.alignment = place.alignment;
        look.label.overflow = place.overflow;
        if (!place.sprite.empty())
            look.sprite = sprites.insert(place.sprite).first->c_str();
        look.sideways = place.sideways;
        look.clip = place.clipsToPlace;
        look.step = place.step;
        look.under = place.under;
        looks[place.field] = look;
    }
    return true;
}

// Offsets of every node's game object and transform in its prefab's block, in the order the
// layout places them: game object, transform, each component (and a behaviour's script), each
// material, then the children.
void PlanObjects(const LayoutNode& node, const std::string& path, int32_t& next,
                 std::map<std::string, std::pair<int32_t, int32_t>>& out) {
    out[path] = {next, next + 1};
    next += 2;
    for (const LayoutComponent& component : node.components)
        next += component.nativeClassID == 0 ? 2 : 1;
    for (const LayoutMaterial& material : node.materials)
        next += material.pixels.empty() ? 1 : 2; // a material and its texture
    for (const LayoutNode& child : node.children)
        PlanObjects(child, path.empty() ? child.name : path + "/" + child.name, next, out);
}

LayoutNode* NodeAt(LayoutNode& root, const std::string& path) {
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

} // namespace

LayoutClassFields SampleHomeClassFields() {
#define SAMPLE_HOME_FIELD(type_, name_, flags_) DeclaredField{#name_, flags_},
    LayoutClassFields classes = {
        {"UILabel", StoredLabelFields()},
        {"UISprite", StoredSpriteFields()},
        {"UITexture", StoredTextureFields()},
        {"UIAtlas", StoredAtlasFields()},
        {"UIButton", kButtonFields},
        {"UIProgressBar", kProgressBarFields},
        {"UIPanel", kPanelFields},
        {"UIScrollView", kScrollViewFields},
        {"UIWidgetGrid", kWidgetGridFields},
        {"LabelLocalization", kLabelLocalizationFields},
        {"MainBarButton", kMainBarButtonFields},
        {"FloatingInfoLabel", kFloatingInfoLabelFields},
        {"FollowingProgressBar", kFollowingProgressBarFields},
        {"UIAnimationCurvesGroup", kCurvesGroupFields},
        {"UIAnimationCurvesScale", kCurvesScaleFields},
        {"UIAnimationCurvesColor", kCurvesColorFields},
        {"DelayDelegateCall", kDelayCallFields},
        {"NotificationCenterView",
         StoredFieldNames({VORN_NOTIFICATIONCENTERVIEW_FIELDS(SAMPLE_HOME_FIELD)})},
        {"NotificationView",
         StoredFieldNames({VORN_BASENOTIFICATIONVIEW_FIELDS(SAMPLE_HOME_FIELD)
                               VORN_NOTIFICATIONVIEW_FIELDS(SAMPLE_HOME_FIELD)})},
    };
    for (const HomeViewPrefab& prefab : ViewPrefabs()) {
        std::vector<std::string> names;
        for (const ViewField& field : prefab.fields)
            names.emplace_back(field.name);
        classes[prefab.className] = names;
    }
#undef SAMPLE_HOME_FIELD
    return classes;
}

std::vector<CatalogueKey> HomeCaptionCatalogueKeys() {
    std::vector<CatalogueKey> keys;
    for (const Caption& caption : kMainBarButtonCaptions)
        keys.push_back({"", caption.key, caption.english});
    for (const Caption& caption : kHomeTileCaptions)
        keys.push_back({"", caption.key, caption.english});
    for (const Caption& caption : kSmallButtonCaptions)
        keys.push_back({"", caption.key, caption.english});
    for (const FigureCaption& caption : kMainBarFigureCaptions)
        keys.push_back({"", caption.key, caption.english});
    for (const FactionsButtonCaption& caption : FactionsButtonCaptions())
        keys.push_back({"", caption.key, caption.english});
    for (const FactionsLabelCaption& caption : FactionsLabelCaptions())
        keys.push_back({"", caption.key, caption.english});
    return keys;
}

bool SampleHomePrefabs(std::vector<HomePrefab>& prefabs, std::string& error) {
    return SampleHomePrefabs(prefabs, SampleHomeClassFields(), error);
}

bool SampleHomePrefabs(std::vector<HomePrefab>& prefabs, const LayoutClassFields& classes,
                       std::string& error) {
    prefabs.clear();
    for (const HomeViewPrefab& declared : ViewPrefabs()) {
        HomePrefab prefab;
        prefab.path = declared.path;
        prefab.root.name = declared.path;
        Builder builder(prefab, classes, error);
        std::map<std::string, NodeLook> looks = ChosenLooks(declared.path);
        std::vector<FieldCaption> captions;
        if (!LayoutFileLooks(declared, looks, captions, error))
            return false;
        builder.SetLooks(std::move(looks));
        builder.View(declared.className, declared.nameSpace, declared.fields);
        builder.NestUnder();
        for (const FieldCaption& caption : captions)
            builder.AddFieldCaption(caption);
        builder.AddAtlas();
        for (const Caption& caption : kHomeTileCaptions)
            if (prefab.path == caption.node)
                builder.AddCaption(caption.key, caption.english);
        for (const auto& [tile, sprite] : kHomeTilePictures)
            if (prefab.path == tile)
                builder.AddTilePicture(sprite);
        if (prefab.path == "HomeClassShopItemView")
            builder.AddPictureLock("LockedPart");
        if (prefab.path == "MainBar" || prefab.path == "FactionsScreen")
            for (const Caption& caption : kSmallButtonCaptions)
                builder.AddButtonCaption(caption.node, caption.key, caption.english);
        if (prefab.path == "MainBar") {
            for (const BarIcon& icon : kMainBarIcons)
                builder.AddSprite(icon.node, icon.sprite, {icon.x, icon.y, 0.0f}, icon.size,
                                  icon.size, icon.depth);
            builder.AddSpentFigures();
            builder.AddStripTouchBoxes();
            for (const FigureCaption& caption : kMainBarFigureCaptions) {
                FieldCaption label;
                label.field = caption.figure;
                label.key = caption.key;
                label.english = caption.english;
                label.x = caption.x;
                label.width = caption.width;
                label.height = 28;
                label.fontSize = 18;
                builder.AddFieldCaption(label);
            }
        }
        if (prefab.path == "HomeView" || prefab.path == "FactionsScreen")
            builder.AddBackdrop();
        // A faction's card: a plate under its crest (layouts/FactionItemView.layout).
        if (prefab.path == "FactionItemView")
            builder.AddSprite("Card", "PanelLight", {}, kCarouselCardWidth, kCarouselCardHeight, 1);
        if (!builder.Ok())
            return false;
        prefabs.push_back(std::move(prefab));
    }
    return true;
}

bool AddHomePrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources,
    std::string& error) {
    std::vector<HomePrefab> prefabs;
    if (!SampleHomePrefabs(prefabs, error))
        return false;
    for (HomePrefab& prefab : prefabs) {
        // Resource objects take blocks of path IDs in their order in the list.
        const int32_t first =
            data_folder_writer::kFirstResourceObjectPathID +
            static_cast<int32_t>(resources.size()) * data_folder_writer::kResourceObjectPathIDs;
        int32_t next = 0;
        std::map<std::string, std::pair<int32_t, int32_t>> objects;
        PlanObjects(prefab.root, "", next, objects);
        for (const HomePrefab::ObjectReference& reference : prefab.objectReferences) {
            LayoutNode* owner = NodeAt(prefab.root, reference.owner);
            const auto target = objects.find(reference.target);
            if (owner == nullptr || reference.component >= owner->components.size() ||
                target == objects.end() ||
                reference.pathIDAt + 4 > owner->components[reference.component].fields.size()) {
                error = prefab.path + " refers to no object " + reference.target;
                return false;
            }
            SetInt32At(owner->components[reference.component].fields, reference.pathIDAt,
                       static_cast<uint32_t>(first + (reference.transform ? target->second.second
                                                                          : target->second.first)));
        }
        data_folder_writer::DataFolderSpec::ResourceObject resource;
        if (!LayoutResource(prefab.path, prefab.root, assembly, first, resource, error))
            return false;
        resources.push_back(std::move(resource));
    }
    return true;
}

} // namespace sample_content
