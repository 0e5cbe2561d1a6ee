#include "SampleCommonScreensPrefabs.h"

#include "SampleGridScrolledLists.h"
#include "SampleLayout.h"
#include "SampleScreenLayouts.h"
#include "SampleTextInputs.h"
#include "SampleViewParts.h"
#include "UI/Screens/Common/Agents/AgentPicker/AgentPicker.h"
#include "UI/Screens/Common/AgentsCheck/AgentsCheck.h"
#include "UI/Screens/Common/BundleDialog/BundleOfferPanel.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Screens/Common/Help/HelpViews.h"
#include "UI/Screens/Common/More/MoreViews.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxDialog.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxOpenView.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxTiles.h"
#include "UI/Screens/Common/NicknameDialog/NicknameDialog.h"
#include "UI/Screens/Common/Settings/About/AboutDialog.h"
#include "UI/Screens/Common/Settings/Credits/CreditsDialog.h"
#include "UI/Screens/Common/Settings/SettingsScreen.h"
#include "UI/Screens/Common/Settings/SettingsTypes.h"
#include "UI/Screens/Common/Settings/Support/SupportScreen.h"

#include <algorithm>
#include <memory>
#include <string>

namespace sample_content {

// The views' field lists name some classes relative to the game's namespace.
namespace UIIoC = Vorn::Tarnwick::UIIoC;
namespace common = Vorn::Tarnwick::UIIoC::Game::Common;
namespace game = Vorn::Tarnwick::UIIoC::Game;

#define SAMPLE_COMMON_PREFAB(path_, class_, namespace_, fields_, width_, height_, backdrop_)       \
    ViewPrefabDeclaration {                                                                        \
        path_, class_, namespace_, {fields_(SAMPLE_VIEW_PART_FIELD)},                              \
            StoredFieldNames({fields_(SAMPLE_VIEW_DECLARED_FIELD)}), width_, height_, backdrop_    \
    }

namespace {

std::shared_ptr<const ViewPrefabDeclaration> Shared(ViewPrefabDeclaration declared) {
    return std::make_shared<const ViewPrefabDeclaration>(std::move(declared));
}

// The tiles the mystery box dialog's rarity rows and the bundle's offer panel show.
const std::shared_ptr<const ViewPrefabDeclaration>& AgentTile() {
    static const auto tile = Shared(SAMPLE_COMMON_PREFAB(
        "MysteryBoxAgentItem", "MysteryBoxAgentItemView", common::MysteryBoxDialog::kNamespace,
        VORN_MYSTERYBOXAGENTITEMVIEW_FIELDS, 200.0f, 240.0f, false));
    return tile;
}
const std::shared_ptr<const ViewPrefabDeclaration>& CommonTile() {
    static const auto tile = Shared(SAMPLE_COMMON_PREFAB(
        "MysteryBoxCommonItem", "MysteryBoxCommonItemView", common::MysteryBoxDialog::kNamespace,
        VORN_MYSTERYBOXCOMMONITEMVIEW_FIELDS, 200.0f, 240.0f, false));
    return tile;
}

// A nested view laid out by its layout file, which its owner reads.
std::shared_ptr<const ViewPrefabDeclaration> LaidOutNested(ViewPrefabDeclaration item);

// The opening's tiles and carousel cards are copied from the objects the screen holds: each
// carries its view with its widgets and curves, laid out by its layout file
// (layouts/MysteryBoxOpenItem.layout, layouts/MysteryBoxFanfareItem.layout).
ViewPrefabDeclaration OpeningDialog() {
    return WithNested(
        SAMPLE_COMMON_PREFAB("MysteryBoxOpenDialog", "MysteryBoxOpenView",
                             common::MysteryBoxOpen::kNamespace, VORN_MYSTERYBOXOPENVIEW_FIELDS,
                             1280.0f, 720.0f, true),
        {{"ItemPrefab",
          LaidOutNested(SAMPLE_COMMON_PREFAB(
              "MysteryBoxOpenItem", "MysteryBoxOpenItemView", common::MysteryBoxOpen::kNamespace,
              VORN_MYSTERYBOXOPENITEMVIEW_FIELDS, 160.0f, 200.0f, false))},
         {"FanfareItemPrefab",
          LaidOutNested(SAMPLE_COMMON_PREFAB("MysteryBoxFanfareItem", "MysteryBoxFanfareItemView",
                                             common::MysteryBoxOpen::kNamespace,
                                             VORN_MYSTERYBOXFANFAREITEMVIEW_FIELDS, 260.0f, 320.0f,
                                             false))}});
}

// The offer panel's entries: each on a face of its own (its backdrop), the box tile laid out in
// the entry's frame (the picture over its caption, the count at the top right) rather than in
// the builder's rows, which spread a tile's widgets far beyond its cell in the panel's grid.
constexpr float kOfferEntryWidth = 200.0f;
constexpr float kOfferEntryHeight = 240.0f;

std::shared_ptr<const ViewPrefabDeclaration> OfferAgentTile() {
    return Shared(
        WithPlaced(*AgentTile(), {{"Image", 0.0f, 30.0f, 150, 120},
                                  {"ImageFrames", 0.0f, 30.0f, 160, 130},
                                  {"FactionIcon", -70.0f, 95.0f, 30, 30},
                                  {"LevelLabel", 60.0f, 95.0f, 60, 26, LookPivot::Center, 18},
                                  {"NameLabel", 0.0f, -52.0f, 190, 28, LookPivot::Center, 18},
                                  {"RealNameLabel", 0.0f, -80.0f, 190, 24, LookPivot::Center, 16},
                                  {"StatusLabelBackground", 0.0f, -106.0f, 120, 22},
                                  {"StatusLabel", 0.0f, -106.0f, 110, 20, LookPivot::Center, 14},
                                  {"DossierButton", 0.0f, 30.0f, 150, 120},
                                  {"PossessionScaler", 0.0f, 0.0f},
                                  {"PossessionCenter", 0.0f, 0.0f}}));
}

std::shared_ptr<const ViewPrefabDeclaration> OfferCommonTile() {
    return Shared(
        WithPlaced(*CommonTile(), {{"ItemImage", 0.0f, 30.0f, 150, 120},
                                   {"CountLabel", 60.0f, 95.0f, 60, 26, LookPivot::Center, 20},
                                   {"NameLabel", 0.0f, -52.0f, 190, 28, LookPivot::Center, 18},
                                   {"DescLabel", 0.0f, -84.0f, 190, 24, LookPivot::Center, 14}}));
}

// An offer entry over its tile, the tile about the entry's centre, on a framed face that stands
// out of the offer panel's lighter one.
ViewPrefabDeclaration OfferEntry(ViewPrefabDeclaration entry, const char* tileField,
                                 std::shared_ptr<const ViewPrefabDeclaration> tile) {
    entry.backdropSprite = "Panel";
    return WithNested(WithPlaced(std::move(entry), {{tileField, 0.0f, 0.0f}}),
                      {{tileField, std::move(tile)}});
}

// A layout file of a nested view that does not read: the prefabs' writing fails with it.
std::string& NestedLayoutError() {
    static std::string error;
    return error;
}

std::shared_ptr<const ViewPrefabDeclaration> LaidOutNested(ViewPrefabDeclaration item) {
    std::string error;
    if (!ApplyScreenLayout(item, error) && NestedLayoutError().empty())
        NestedLayoutError() = error;
    return Shared(std::move(item));
}

// The agents check's entry, the row its list copies: laid out by its layout file
// (layouts/AgentsCheckItem.layout), which a nested view's owner reads.
std::shared_ptr<const ViewPrefabDeclaration> AgentsCheckItem() {
    ViewPrefabDeclaration item = SAMPLE_COMMON_PREFAB(
        "AgentsCheckItem", "AgentsCheckItemView", common::AgentsCheck::kAgentsCheckNamespace,
        VORN_AGENTSCHECKITEMVIEW_FIELDS, 1220.0f, 180.0f, false);
    std::string error;
    if (!ApplyScreenLayout(item, error) && NestedLayoutError().empty())
        NestedLayoutError() = error;
    return Shared(std::move(item));
}

// The agent picker's list: one agent a line, each row its frame (the view names its face by the
// row's mark) with the portrait at the left, the name, surname and level beside it, the
// training star and the captioned stamina bar in the middle and the select button at the right
// end.
constexpr int32_t kPickerRowWidth = 860;
constexpr int32_t kPickerRowPitch = 110;

std::shared_ptr<const ViewPrefabDeclaration> AgentPickerRow() {
    ViewPrefabDeclaration row = WithPlaced(
        SAMPLE_COMMON_PREFAB("AgentPickerItem", "AgentView",
                             common::Agents::AgentPicker::kNamespace, VORN_AGENTVIEW_FIELDS,
                             static_cast<float>(kPickerRowWidth),
                             static_cast<float>(kPickerRowPitch), false),
        {
            {"FrameSprite", 0.0f, 0.0f, kPickerRowWidth, kPickerRowPitch - 8, LookPivot::Center, 20,
             0, 2, "ui_btnS_off", "", 1},
            {"AgentImage", -370.0f, 0.0f, 90, 90},
            {"NameLabel", -300.0f, 28.0f, 260, 30, LookPivot::Left, 24, 0, 1},
            {"SurnameLabel", -300.0f, 0.0f, 260, 26, LookPivot::Left, 20, 0, 1},
            {"LevelLabel", -300.0f, -28.0f, 160, 22, LookPivot::Left, 18, 0, 1},
            {"TierStars", 0.0f, 20.0f, 24, 24, LookPivot::Center, 20, 0, 2, "", "", 3, 30.0f},
            {"StaminaSlider", 60.0f, -24.0f, 180, 14},
            {"SelectionObject", 0.0f, 0.0f},
            {"SelectButton", 330.0f, 0.0f},
        });
    // The bar's caption comes from the row's layout file (layouts/AgentPickerItem.layout).
    return LaidOutNested(std::move(row));
}

// The picker, its rows copied from the row it holds: laid out by its layout file
// (layouts/AgentPicker.layout), which shows the rows in a window of whole rows.
ViewPrefabDeclaration AgentPicker() {
    ViewPrefabDeclaration declared =
        WithNested(SAMPLE_COMMON_PREFAB("AgentPicker", "AgentPickerView",
                                        common::Agents::AgentPicker::kNamespace,
                                        VORN_AGENTPICKERVIEW_FIELDS, 980.0f, 340.0f, true),
                   {{"ItemPrefab", AgentPickerRow()}});
    declared.scrolled = {{"ItemsGrid", "ItemsScroll"}};
    return declared;
}

// The agents check's entry's pictures: the icon binder puts each at its icon's shift about its
// parent, so each stands on a holder of its own ("FullPlace" holding "Full") at its place in
// the row, and the ten keep side by side once bound. The references to a picture follow it.
constexpr const char* kCheckEntryField = "AgentsCheckItemPrefab";
constexpr const char* kCheckPictures[] = {"Full",   "ListItem", "Dossier", "Head",  "MysteryBox",
                                          "BFight", "BCreate",  "Slot1",   "Slot2", "Slot3"};

void RenameReferences(LayoutNode& node, const std::string& from, const std::string& to) {
    for (LayoutComponent& component : node.components)
        for (LayoutReference& reference : component.references)
            if (reference.node == from)
                reference.node = to;
            else if (reference.node.compare(0, from.size() + 1, from + "/") == 0)
                reference.node = to + reference.node.substr(from.size());
    for (LayoutNode& child : node.children)
        RenameReferences(child, from, to);
}

bool HoldCheckPicturesInPlace(ViewPrefab& prefab, std::string& error) {
    auto entry = std::find_if(prefab.root.children.begin(), prefab.root.children.end(),
                              [](const LayoutNode& n) { return n.name == kCheckEntryField; });
    if (entry == prefab.root.children.end()) {
        error = prefab.path + ": no " + kCheckEntryField;
        return false;
    }
    for (const char* name : kCheckPictures) {
        auto picture = std::find_if(entry->children.begin(), entry->children.end(),
                                    [name](const LayoutNode& n) { return n.name == name; });
        if (picture == entry->children.end()) {
            error = prefab.path + ": no picture " + kCheckEntryField + "/" + name;
            return false;
        }
        LayoutNode holder{std::string(name) + "Place", {}, {}};
        holder.position = picture->position;
        picture->position = {};
        holder.children.push_back(std::move(*picture));
        *picture = std::move(holder);
        const std::string path = std::string(kCheckEntryField) + "/" + name;
        RenameReferences(prefab.root, path,
                         std::string(kCheckEntryField) + "/" + name + "Place/" + name);
    }
    return true;
}

// The help dialog draws its sections at half their size: the topics are laid out at the view's
// own measures (the 60-unit font and 1074-unit width it measures a text's lines in, 72 units a
// line, the 108-unit header), so that an open topic is as high as its text. The clipped scroll
// view's holder goes under a node of that scale (the scroll view's object itself keeps its
// parent's units, in which the panel springs it and counts its clip offset), and its window and
// contents are held where the layout placed them in the dialog's units; the view's scroll
// targets, counted in the table's units, are the panel's.
bool DrawHelpAtHalfSize(ViewPrefab& prefab, std::string& error) {
    constexpr const char* kHolder = "ScrollViewPlace";
    constexpr const char* kScaled = "HalfSize";
    auto holder = std::find_if(prefab.root.children.begin(), prefab.root.children.end(),
                               [](const LayoutNode& n) { return n.name == kHolder; });
    LayoutNode* scroll = nullptr;
    if (holder != prefab.root.children.end())
        for (LayoutNode& child : holder->children)
            if (child.name == "ScrollView")
                scroll = &child;
    auto panel = scroll ? std::find_if(scroll->components.begin(), scroll->components.end(),
                                       [](const LayoutComponent& c) {
                                           return std::string(c.className) == "UIPanel";
                                       })
                        : std::vector<LayoutComponent>::iterator{};
    if (!scroll || panel == scroll->components.end()) {
        error = prefab.path + ": no panel on " + kHolder + "/ScrollView";
        return false;
    }
    ScalePanelWindow(panel->fields, kHelpSectionsScale);
    for (LayoutNode& content : scroll->children) {
        content.position.x /= kHelpSectionsScale;
        content.position.y /= kHelpSectionsScale;
    }
    LayoutNode scaled{kScaled, {}, {}};
    scaled.position = holder->position;
    scaled.scale = kHelpSectionsScale;
    holder->position = {0.0f, 0.0f, 0.0f};
    scaled.children.push_back(std::move(*holder));
    *holder = std::move(scaled);
    RenameReferences(prefab.root, kHolder, std::string(kScaled) + "/" + kHolder);
    return true;
}

// A More tile is all button: the button passes its presses, drags and wheel turns on to the
// menu's scroll view (found among its parents when it wakes), so the rows below the window can
// be scrolled into it from anywhere on a tile.
bool DragsTheMenu(ViewPrefab& prefab, std::string& error) {
    auto button = std::find_if(prefab.root.children.begin(), prefab.root.children.end(),
                               [](const LayoutNode& n) { return n.name == "Button"; });
    if (button == prefab.root.children.end()) {
        error = prefab.path + ": no Button to pass drags on";
        return false;
    }
    LayoutComponent forwarder = Behaviour("UIDragScrollView", "");
    FieldRecord(forwarder.fields).Reference("scrollView", 0, 0);
    button->components.push_back(std::move(forwarder));
    return true;
}

} // namespace

const std::vector<ViewPrefabDeclaration>& SampleCommonScreensPrefabDeclarations() {
    static const std::vector<ViewPrefabDeclaration> declarations = WithFullscreenSlides(
        WithDialogs(
            {
                SAMPLE_COMMON_PREFAB("MoreView", "MoreView", game::More::kMoreNamespace,
                                     VORN_MOREVIEW_FIELDS, 1280.0f, 720.0f, true),
                SAMPLE_COMMON_PREFAB("MoreItemView", "MoreItemView", game::More::kMoreNamespace,
                                     VORN_MOREITEMVIEW_FIELDS, 240.0f, 200.0f, false),
                SAMPLE_COMMON_PREFAB("SettingsDialog", "SettingsView",
                                     common::Settings::kSettingsNamespace, VORN_SETTINGSVIEW_FIELDS,
                                     680.0f, 520.0f, true),
                SAMPLE_COMMON_PREFAB("NicknameDialog", "NicknameView",
                                     common::NicknameDialog::kNicknameNamespace,
                                     VORN_NICKNAMEVIEW_FIELDS, 680.0f, 360.0f, true),
                SAMPLE_COMMON_PREFAB("HelpDialog", "HelpView", game::Help::kHelpNamespace,
                                     VORN_HELPVIEW_FIELDS, 900.0f, 600.0f, true),
                SAMPLE_COMMON_PREFAB("HelpSection", "HelpSectionView", game::Help::kHelpNamespace,
                                     VORN_HELPSECTIONVIEW_FIELDS, 820.0f, 120.0f, false),
                SAMPLE_COMMON_PREFAB("HelpTopic", "HelpTopicView", game::Help::kHelpNamespace,
                                     VORN_HELPTOPICVIEW_FIELDS, 820.0f, 200.0f, false),
                SAMPLE_COMMON_PREFAB("MysteryBoxDialog", "MysteryBoxDialogView",
                                     common::MysteryBoxDialog::kNamespace,
                                     VORN_MYSTERYBOXDIALOGVIEW_FIELDS, 1280.0f, 720.0f, true),
                *AgentTile(),
                SAMPLE_COMMON_PREFAB("MysteryBoxAgentRarity", "MysteryBoxAgentRarityView",
                                     common::MysteryBoxDialog::kNamespace,
                                     VORN_MYSTERYBOXAGENTRARITYVIEW_FIELDS, 200.0f, 240.0f, false),
                *CommonTile(),
                OpeningDialog(),
                // The agents check's and the picker's rows are copied from the objects they hold.
                WithNested(SAMPLE_COMMON_PREFAB("AgentsCheckView", "AgentsCheckView",
                                                common::AgentsCheck::kAgentsCheckNamespace,
                                                VORN_AGENTSCHECKVIEW_FIELDS, 1280.0f, 720.0f, true),
                           {{"AgentsCheckItemPrefab", AgentsCheckItem()}}),
                AgentPicker(),
                SAMPLE_COMMON_PREFAB("AboutGameDialog", "AboutView",
                                     common::Settings::About::kAboutNamespace,
                                     VORN_ABOUTVIEW_FIELDS, 680.0f, 420.0f, true),
                SAMPLE_COMMON_PREFAB("CreditsDialog", "CreditsView",
                                     common::Settings::Credits::kCreditsNamespace,
                                     VORN_CREDITSVIEW_FIELDS, 680.0f, 420.0f, true),
                SAMPLE_COMMON_PREFAB("SupportView", "SupportView",
                                     common::Settings::Support::kSupportNamespace,
                                     VORN_SUPPORTVIEW_FIELDS, 760.0f, 480.0f, true),
                // The bundle offer panel's entries: a mystery box tile each.
                OfferEntry(SAMPLE_COMMON_PREFAB("BundleAgentItem", "BundleAgentItemView",
                                                common::BundleDialog::kNamespace,
                                                VORN_BUNDLEAGENTITEMVIEW_FIELDS, kOfferEntryWidth,
                                                kOfferEntryHeight, true),
                           "AgentView", OfferAgentTile()),
                OfferEntry(SAMPLE_COMMON_PREFAB("BundleCommonItem", "BundleCommonItemView",
                                                common::BundleDialog::kNamespace,
                                                VORN_BUNDLECOMMONITEMVIEW_FIELDS, kOfferEntryWidth,
                                                kOfferEntryHeight, true),
                           "ItemView", OfferCommonTile()),
            },
            {"SettingsDialog", "NicknameDialog", "HelpDialog", "MysteryBoxDialog",
             "MysteryBoxOpenDialog", "AgentsCheckView", "AgentPicker", "AboutGameDialog",
             "CreditsDialog", "SupportView"}),
        // Opened full-screen.
        {"HelpDialog", "MysteryBoxDialog", "MysteryBoxOpenDialog", "AgentsCheckView"});
    return declarations;
}
#undef SAMPLE_COMMON_PREFAB

LayoutClassFields SampleCommonScreensClassFields() {
    LayoutClassFields classes = ViewPrefabKitClassFields();
    for (const ViewPrefabDeclaration& declared : SampleCommonScreensPrefabDeclarations())
        AddDeclaredClassFields(declared, classes);
    return classes;
}

bool SampleCommonScreensPrefabs(std::vector<ViewPrefab>& prefabs, std::string& error) {
    const LayoutClassFields classes = SampleCommonScreensClassFields();
    prefabs.clear();
    if (!NestedLayoutError().empty()) {
        error = NestedLayoutError();
        return false;
    }
    for (const ViewPrefabDeclaration& declared : SampleCommonScreensPrefabDeclarations()) {
        prefabs.emplace_back();
        if (!BuildViewPrefab(declared, classes, prefabs.back(), error) ||
            !ScrollTheGridsList(prefabs.back(), error))
            return false;
        if (declared.path == "AgentsCheckView" && !HoldCheckPicturesInPlace(prefabs.back(), error))
            return false;
        if (declared.path == "HelpDialog" && !DrawHelpAtHalfSize(prefabs.back(), error))
            return false;
        if (declared.path == "MoreItemView" && !DragsTheMenu(prefabs.back(), error))
            return false;
        // The nickname's field takes a tap and shows what is typed into it.
        if (declared.path == "NicknameDialog") {
            ShowInputsOnTheirLabels(prefabs.back().root, "");
            if (!MakeInputsFocusable(prefabs.back(), declared, error))
                return false;
        }
    }
    return true;
}

bool AddCommonScreensPrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources,
    std::string& error) {
    std::vector<ViewPrefab> prefabs;
    return SampleCommonScreensPrefabs(prefabs, error) &&
           AddViewPrefabResources(assembly, prefabs, resources, error);
}

} // namespace sample_content
