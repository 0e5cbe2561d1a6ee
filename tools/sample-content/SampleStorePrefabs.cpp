#include "SampleStorePrefabs.h"

#include "SampleArt.h"

#include "SampleReference.h"
#include "SampleScreenLayouts.h"
#include "SampleViewParts.h"
#include "UI/Screens/ClassShop/ClassShopScreen.h"
#include "UI/Screens/ClassShop/PlayerClassAbilityViews.h"
#include "UI/Screens/ClassShop/PlayerClassView.h"
#include "UI/Screens/HPRestoration/HPRestoration.h"
#include "UI/Screens/MoneyProtection/MoneyProtection.h"
#include "UI/Screens/RefillEnergy/RefillEnergy.h"
#include "UI/Screens/Store/Bank/BankViews.h"
#include "UI/Screens/Store/EventsStore/EventsStore.h"
#include "UI/Screens/Store/EventsStore/MysteryBoxStoreScreen.h"
#include "UI/Screens/Store/SpecialStore.h"
#include "UI/Screens/Store/StoreScreen.h"
#include "UI/Widgets/UIWidget.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <string_view>

namespace sample_content {

// The views' field lists name some classes relative to the game's namespace.
namespace UIIoC = Vorn::Tarnwick::UIIoC;
namespace game = Vorn::Tarnwick::UIIoC::Game;

// The store views' stored fields of kinds the builder makes no part for (the strip's centring,
// nested views) are written as empty references: the views run without them. The others take
// the builder's own parts.
template <class T> struct StorePartOf { static constexpr ViewPart value = ViewPartOf<T>::value; };
#define SAMPLE_STORE_EMPTY_PART(type_)                                                             \
    template <> struct StorePartOf<type_> { static constexpr ViewPart value = ViewPart::Asset; };
SAMPLE_STORE_EMPTY_PART(ferrox::Ref<::UICenterOnChild>)
SAMPLE_STORE_EMPTY_PART(ferrox::Ref<game::ClassShop::PlayerClassView>)
SAMPLE_STORE_EMPTY_PART(ferrox::Ref<game::Store::MysteryBoxStore::PricedView>)
#undef SAMPLE_STORE_EMPTY_PART

#define SAMPLE_STORE_PART_FIELD(type_, name_, flags_)                                              \
    ::sample_content::ViewPartField{#name_, ::sample_content::StoredFieldNames(                    \
                                                {::sample_content::DeclaredField{#name_, flags_}}) \
                                                    .empty()                                       \
                                                ? ::sample_content::ViewPart::NotStored            \
                                                : StorePartOf<type_>::value},

#define SAMPLE_STORE_PREFAB(path_, class_, namespace_, fields_, width_, height_, backdrop_)        \
    ViewPrefabDeclaration {                                                                        \
        path_, class_, namespace_, {fields_(SAMPLE_STORE_PART_FIELD)},                             \
            StoredFieldNames({fields_(SAMPLE_VIEW_DECLARED_FIELD)}), width_, height_, backdrop_    \
    }

namespace {

// A sub-store's list shows below its two top rows of widgets (the buttons, the gold and the
// timers), down to the bottom bar (the screen's bottom 100 units): its panel clips to that
// window, the rows reset to its top.
constexpr float kSubStoreListTop = 200.0f;
constexpr int32_t kSubStoreListHeight = 455;
constexpr int32_t kSubStoreListWidth = 1280;

ViewPrefabDeclaration ClippedList(ViewPrefabDeclaration declared, const char* scroll) {
    return WithPlaced(std::move(declared), {{.field = scroll,
                                             .x = 0.0f,
                                             .y = kSubStoreListTop - kSubStoreListHeight / 2.0f,
                                             .width = kSubStoreListWidth,
                                             .height = kSubStoreListHeight,
                                             .clipsToPlace = true}});
}

// The class shop's page dots: one a class, laid out by its layout file.
ViewPrefabDeclaration WithClassPageDots(ViewPrefabDeclaration declared) {
    for (ViewPartField& field : declared.fields)
        if (std::string_view(field.name) == "ScrollSprites")
            field.count = static_cast<int>(ReferencePlayerClassCount());
    return declared;
}

// The HP dialog is opened by the shell's plain tweened factory (the others slide); the lists
// scroll in their views' scroll views. The screens are laid out landscape, as the game shows
// them (the sub-stores in the frame below its tabs; the bank's, the events store's and the
// mystery box store's lists go under their scroll views by their layout files).
std::vector<ViewPrefabDeclaration> Finished(std::vector<ViewPrefabDeclaration> declarations) {
    return WithScrolledContent(WithPopDialogs(std::move(declarations), {"HPRestorationDialog"}),
                               {{"StoreView", "ItemsRoot", "ItemsScroll"},
                                {"SpecialStoreView", "ItemsRoot", "ItemsScroll"},
                                {"ClassShopScreen", "Items", "ScrollView"}});
}

// Every widget without a panel of its own draws in the layout's panel, whose draw calls the kit
// numbers from 3000 up: the main bar, the screens' buttons and labels, and every dialog the shell
// opens over them (the level-up, a purchase's message, the main bar's dialogs). A list's panel
// numbering its rows from that same first queue ties with them, and the renderer orders equal
// queues by material, so rows showed through the dialogs; numbered from 3100 they drew over the
// dialogs. So the store's screens draw below the layout's panel, in two layers: the frame's
// backdrop first (a panel of its own), then the lists' rows, over the backdrop and under
// everything the layout's panel draws. A screen has far fewer draw calls than the 100 queues
// between the layers.
constexpr int32_t kLayoutPanelQueue = 3000;
constexpr int32_t kListRowsQueue = kLayoutPanelQueue - 100;
constexpr int32_t kBackdropQueue = kListRowsQueue - 100;
const char* const kLayeredScreens[] = {"StoreView",       "SpecialStoreView", "BankView",
                                       "EventsStoreView", "MysteryBoxStore",  "ClassShopScreen"};

// The first queue of a panel record PanelFields wrote: its last field.
bool SetStartingQueue(LayoutComponent& panel, int32_t queue, std::string& error) {
    const std::vector<std::string>& names = StoredPanelFields();
    if (names.empty() || names.back() != "startingRenderQueue" || panel.fields.size() < 4) {
        error = "UIPanel: the first queue is not the record's last field";
        return false;
    }
    panel.fields.resize(panel.fields.size() - 4);
    AppendInt32(panel.fields, static_cast<uint32_t>(queue));
    return true;
}

bool DrawListsUnderTheLayoutPanel(LayoutNode& node, std::string& error) {
    for (LayoutComponent& component : node.components)
        if (component.className == std::string("UIPanel") &&
            !SetStartingQueue(component, kListRowsQueue, error))
            return false;
    for (LayoutNode& child : node.children)
        if (!DrawListsUnderTheLayoutPanel(child, error))
            return false;
    return true;
}

bool DrawUnderTheLayoutPanel(ViewPrefab& screen, std::string& error) {
    if (!DrawListsUnderTheLayoutPanel(screen.root, error))
        return false;
    for (LayoutNode& child : screen.root.children)
        if (child.name == "Backdrop") {
            LayoutComponent panel = Behaviour("UIPanel", "");
            FieldRecord record(panel.fields);
            PanelFields(record, PanelWindow{}, static_cast<int32_t>(UIPanelRenderQueue::Automatic),
                        kBackdropQueue);
            child.components.push_back(std::move(panel));
        }
    return true;
}

// The main bar's dialogs and the class ability dialog open over any screen: each draws after the
// screen under it, its lists (from 3100) included, as the agents screens' dialogs do: its root
// gets a panel of its own drawing from 3300, its own lists' panels 300 later. Without it the
// layout's panel drew a dialog's widgets among the screen's by depth (the HP dialog's backdrop
// under home's tiles, so that hardly any of it showed).
constexpr int32_t kDialogQueue = 3300;
constexpr int32_t kDialogListQueueStep = 300;

bool DrawOverTheScreen(ViewPrefab& dialog, std::string& error) {
    // The general builder gives its dialogs their panel already.
    for (const LayoutComponent& component : dialog.root.components)
        if (std::strcmp(component.className, "UIPanel") == 0)
            return true;
    std::function<bool(LayoutNode&)> shift = [&](LayoutNode& node) {
        for (LayoutComponent& component : node.components)
            if (component.className == std::string("UIPanel") &&
                !SetStartingQueue(component, kDialogQueue + kDialogListQueueStep, error))
                return false;
        for (LayoutNode& child : node.children)
            if (!shift(child))
                return false;
        return true;
    };
    if (!shift(dialog.root))
        return false;
    LayoutComponent panel = Behaviour("UIPanel", "");
    FieldRecord record(panel.fields);
    PanelFields(record, PanelWindow{}, static_cast<int32_t>(UIPanelRenderQueue::Automatic),
                kDialogQueue);
    dialog.root.components.push_back(std::move(panel));
    return true;
}

// A store list's row (a gold pack, a special offer, a box, an event's bundle) takes the touches
// its buttons do not (a box over its frame, the one its layout file gives) and passes their
// presses, drags and wheel turns on to its tab's list, which scrolls.
constexpr std::string_view kListRows[] = {"BankIAPItemView",     "StoreAgentItemView",
                                          "StoreGearItemView",   "StoreEnergyItemView",
                                          "MysteryBoxStoreItem", "BundleStoreItem"};
bool DragsItsList(ViewPrefab& row, ViewPrefabDeclaration declared, std::string& error) {
    if (!ApplyScreenLayout(declared, error))
        return false;
    row.root.components.push_back(BoxColliderOf(declared.width, declared.height));
    LayoutComponent forwarder = Behaviour("UIDragScrollView", "");
    FieldRecord(forwarder.fields).Reference("scrollView", 0, 0);
    row.root.components.push_back(std::move(forwarder));
    return true;
}

} // namespace

const std::vector<ViewPrefabDeclaration>& SampleStorePrefabDeclarations() {
    static const std::vector<ViewPrefabDeclaration> declarations = Finished(WithDialogs(
        {
            SAMPLE_STORE_PREFAB("RefillEnergyDialog", "RefillEnergyView",
                                game::RefillEnergy::kRefillEnergyNamespace,
                                VORN_REFILLENERGYVIEW_FIELDS, 680.0f, 600.0f, true),
            SAMPLE_STORE_PREFAB("HPRestorationDialog", "HPRestorationView",
                                game::HPRestoration::kHPRestorationNamespace,
                                VORN_HPRESTORATIONVIEW_FIELDS, 680.0f, 400.0f, true),
            SAMPLE_STORE_PREFAB("MoneyProtectionView", "MoneyProtectionView",
                                game::MoneyProtection::kMoneyProtectionNamespace,
                                VORN_MONEYPROTECTIONVIEW_FIELDS, 680.0f, 400.0f, true),
            SAMPLE_STORE_PREFAB("StoreAgentItemView", "StoreAgentItemView",
                                game::Store::kStoreNamespace, VORN_STOREAGENTITEMVIEW_FIELDS,
                                680.0f, 200.0f, false),
            SAMPLE_STORE_PREFAB("StoreGearItemView", "StoreGearItemView",
                                game::Store::kStoreNamespace, VORN_STOREGEARITEMVIEW_FIELDS, 680.0f,
                                200.0f, false),
            SAMPLE_STORE_PREFAB("StoreEnergyItemView", "StoreEnergyItemView",
                                game::Store::kStoreNamespace, VORN_STOREENERGYITEMVIEW_FIELDS,
                                680.0f, 200.0f, false),
            SAMPLE_STORE_PREFAB("PlayerClassAbilityView", "PlayerClassAbilityView",
                                game::ClassShop::kClassShopNamespace,
                                VORN_PLAYERCLASSABILITYVIEW_FIELDS, 680.0f, 600.0f, true),
            SAMPLE_STORE_PREFAB("PlayerClassAbilityItem", "PlayerClassAbilityItemView",
                                game::ClassShop::kClassShopNamespace,
                                VORN_PLAYERCLASSABILITYITEMVIEW_FIELDS, 680.0f, 160.0f, false),
            SAMPLE_STORE_PREFAB("ClassShopGearItem", "ClassShopGearItemView",
                                game::ClassShop::kClassShopNamespace,
                                VORN_CLASSSHOPGEARITEMVIEW_FIELDS, 120.0f, 120.0f, false),
            // The store's frame is laid out by its layout file.
            SAMPLE_STORE_PREFAB("StoreView", "StoreView", game::Store::kStoreNamespace,
                                VORN_STOREVIEW_FIELDS, 1280.0f, 720.0f, true),
            ClippedList(SAMPLE_STORE_PREFAB("SpecialStoreView", "SpecialStoreView",
                                            game::Store::kStoreNamespace,
                                            VORN_SPECIALSTOREVIEW_FIELDS, 1280.0f, 600.0f, false),
                        "ItemsScroll"),
            ClippedList(SAMPLE_STORE_PREFAB("BankView", "BankView", game::Bank::kBankNamespace,
                                            VORN_BANKVIEW_FIELDS, 1280.0f, 600.0f, false),
                        "ItemsScroll"),
            // A gold pack's row and a bundle's entry are laid out by their layout files.
            SAMPLE_STORE_PREFAB("BankIAPItemView", "BankIAPItemView", game::Bank::kBankNamespace,
                                VORN_BANKIAPITEMVIEW_FIELDS, 1000.0f, 120.0f, false),
            SAMPLE_STORE_PREFAB("BankIAPBundleItem", "BankIAPBundleItemView",
                                game::Bank::kBankNamespace, VORN_BANKIAPBUNDLEITEMVIEW_FIELDS,
                                600.0f, 72.0f, false),
            // The class shop and its plates are laid out by their layout files.
            WithClassPageDots(SAMPLE_STORE_PREFAB(
                "ClassShopScreen", "ClassShopView", game::ClassShop::kClassShopNamespace,
                VORN_CLASSSHOPVIEW_FIELDS, 1280.0f, 720.0f, true)),
            SAMPLE_STORE_PREFAB("PlayerClassItem", "SelectablePlayerClassItemView",
                                game::ClassShop::kClassShopNamespace,
                                VORN_SELECTABLEPLAYERCLASSITEMVIEW_FIELDS, 300.0f, 300.0f, false),
            // The events store and its offers are laid out by their layout files.
            SAMPLE_STORE_PREFAB("EventsStoreView", "EventsStoreView", game::Store::kStoreNamespace,
                                VORN_EVENTSSTOREVIEW_FIELDS, 1280.0f, 600.0f, false),
            SAMPLE_STORE_PREFAB("BundleStoreItem", "BundleStoreItemView",
                                game::Store::MysteryBoxStore::kMysteryBoxStoreNamespace,
                                VORN_BUNDLESTOREITEMVIEW_FIELDS, 680.0f, 300.0f, false),
            ClippedList(SAMPLE_STORE_PREFAB("MysteryBoxStore", "MysteryBoxStoreView",
                                            game::Store::MysteryBoxStore::kMysteryBoxStoreNamespace,
                                            VORN_MYSTERYBOXSTOREVIEW_FIELDS, 1280.0f, 600.0f,
                                            false),
                        "ScrollView"),
            SAMPLE_STORE_PREFAB("MysteryBoxStoreItem", "MysteryBoxStoreItemView",
                                game::Store::MysteryBoxStore::kMysteryBoxStoreNamespace,
                                VORN_MYSTERYBOXSTOREITEMVIEW_FIELDS, 680.0f, 300.0f, false),
        },
        {"RefillEnergyDialog", "MoneyProtectionView", "PlayerClassAbilityView"}));
    return declarations;
}
#undef SAMPLE_STORE_PREFAB
#undef SAMPLE_STORE_PART_FIELD

LayoutClassFields SampleStoreClassFields() {
    LayoutClassFields classes = ViewPrefabKitClassFields();
    for (const ViewPrefabDeclaration& declared : SampleStorePrefabDeclarations())
        classes[declared.className] = declared.storedNames;
    return classes;
}

bool SampleStorePrefabs(std::vector<ViewPrefab>& prefabs, std::string& error) {
    const LayoutClassFields classes = SampleStoreClassFields();
    prefabs.clear();
    for (const ViewPrefabDeclaration& declared : SampleStorePrefabDeclarations()) {
        prefabs.emplace_back();
        if (!BuildViewPrefab(declared, classes, prefabs.back(), error))
            return false;
        if (std::find(std::begin(kLayeredScreens), std::end(kLayeredScreens), declared.path) !=
                std::end(kLayeredScreens) &&
            !DrawUnderTheLayoutPanel(prefabs.back(), error))
            return false;
        if (declared.dialog && !DrawOverTheScreen(prefabs.back(), error))
            return false;
        if (std::find(std::begin(kListRows), std::end(kListRows), declared.path) !=
                std::end(kListRows) &&
            !DragsItsList(prefabs.back(), declared, error))
            return false;
        // A box of gear names no portraits: its row shows the crate in their middle.
        if (declared.path == std::string("MysteryBoxStoreItem") &&
            !ShowPictureOnChild(prefabs.back().root, "IconCenter", MysteryBoxPicture(), error))
            return false;
    }
    return true;
}

bool AddStorePrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources,
    std::string& error) {
    std::vector<ViewPrefab> prefabs;
    return SampleStorePrefabs(prefabs, error) &&
           AddViewPrefabResources(assembly, prefabs, resources, error);
}

} // namespace sample_content
