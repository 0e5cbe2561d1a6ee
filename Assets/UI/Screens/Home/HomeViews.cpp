/*
 * Describes the home screen's view-model types, descriptors and views to the ferrox runtime and
 * registers them in an image. Lists of class names drive most of the work: a list is expanded once
 * with a macro that writes each class's description and, for the view models and descriptors,
 * again with one that writes its registration. The views are described from lists too but
 * registered by hand, one line each. RegisterHomeViewClasses is the entry point that runs the
 * three group functions and then adds the screen itself. The code holds no state besides the image
 * it is given.
 */
#include "UI/Screens/Home/HomeItemViews.h"
#include "UI/Screens/Home/HomePlateViews.h"
#include "UI/Screens/Home/HomeView.h"
#include "UI/Screens/Home/HomeViewModelTypes.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Home {

// The description sets the abstract flag and nothing else: no field or method of these types is
// recorded, so their getters and Click() are reached through C++ virtual calls.
#define VORN_HOME_ABSTRACT(Name_)                                                                  \
    FERROX_DESCRIBE(Name_) {                                                                       \
        builder.AddFlags(ferrox::kClassAbstract);                                                  \
    }
// Expanded twice, for the descriptions just below and for registration further down. Each base
// stands before the types derived from it, for example IHomeItemViewModel, IHomeTileViewModel,
// IHomeBadgeItemViewModel, then IHomeGearItemViewModel. Keep that order when adding a row, as
// registration follows it.
#define VORN_HOME_VIEWMODEL_TYPES(X)                                                               \
    X(IHomeViewModel)                                                                              \
    X(IHomeItemViewModel)                                                                          \
    X(IHomeTileViewModel)                                                                          \
    X(IHomeBadgeItemViewModel)                                                                     \
    X(IHomeAgentsItemViewModel)                                                                    \
    X(IHomeMissionsItemViewModel)                                                                  \
    X(IHomePVPItemViewModel)                                                                       \
    X(IHomeFacilitiesItemViewModel)                                                                \
    X(IHomeGearItemViewModel)                                                                      \
    X(IHomeReputationItemViewModel)                                                                \
    X(IHomeClassShopItemViewModel)                                                                 \
    X(IHomeLaboratoryItemViewModel)                                                                \
    X(IHomeBossItemViewModel)                                                                      \
    X(IHomePlateViewModel)                                                                         \
    X(IHomeTextPlateViewModel)                                                                     \
    X(IHomeEventPlateViewModel)                                                                    \
    X(IHomeNewContentPlateViewModel)                                                               \
    X(IHomePromoPlateViewModel)                                                                    \
    X(IHomeAllianceWarPlateViewModel)
// The first row, X(IHomeViewModel), turns into a FERROX_DESCRIBE(IHomeViewModel) block whose body
// adds kClassAbstract, and so on down the list.
VORN_HOME_VIEWMODEL_TYPES(VORN_HOME_ABSTRACT)
#undef VORN_HOME_ABSTRACT

FERROX_DESCRIBE(IHomeItemView) {}
// Empty because there is nothing to record; the views name this interface in their own
// descriptions.
FERROX_DESCRIBE(IHomePlateView) {}
// Both descriptor bases are described here, from the same field lists that declare their members:
// id for HomeItem and bannerRef for HomePlate.
FERROX_DESCRIBE(HomeItem){VORN_HOMEITEM_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(HomePlate){
    VORN_HOMEPLATE_FIELDS(FERROX_RECORD_FIELD)}
#define VORN_HOME_DESCRIPTOR_DESCRIBE(Name_, Base_)                                                \
    FERROX_DESCRIBE(Name_) {}
// The subclasses add no fields, so their descriptions are empty. The macro ignores Base_ but must
// accept it, because each row of the two lists passes two arguments.
VORN_HOME_ITEM_DESCRIPTORS(VORN_HOME_DESCRIPTOR_DESCRIBE)
    VORN_HOME_PLATE_DESCRIPTORS(VORN_HOME_DESCRIPTOR_DESCRIBE)
#undef VORN_HOME_DESCRIPTOR_DESCRIBE

        FERROX_DESCRIBE(HomeView) {
    // The view keeps its members in two lists, and both have to be expanded here for all of them
    // to be recorded.
    VORN_HOMEVIEW_FIELDS(FERROX_RECORD_FIELD)
    VORN_HOMEVIEW_STATE(FERROX_RECORD_FIELD)
    builder.Def<&HomeView::Start>("Start");
    // The string is the name the runtime knows the method by. Renaming the C++ method doesn't
    // alter it, and code that finds the method by name depends on the string.
    builder.Def<&HomeView::Update>("Update");
}

// Fields_ receives the name of another macro, which the body then calls with FERROX_RECORD_FIELD.
// For HomeBossItemView it becomes VORN_HOMEBOSSITEMVIEW_FIELDS(FERROX_RECORD_FIELD), after
// IHomeItemView has been added as an interface.
#define VORN_HOME_ITEM_VIEW_DESCRIBE(Name_, Fields_)                                               \
    FERROX_DESCRIBE(Name_) {                                                                       \
        builder.AddInterface(ferrox::ClassOf<IHomeItemView>());                                    \
        Fields_(FERROX_RECORD_FIELD)                                                               \
    }
// Pairs each item view with its field list. This list feeds only the descriptions;
// RegisterHomeItemViewClasses spells out the same nine classes, so a new view needs a line in both
// places.
#define VORN_HOME_ITEM_VIEWS(X)                                                                    \
    X(HomeAgentsItemView, VORN_HOMEAGENTSITEMVIEW_FIELDS)                                          \
    X(HomeMissionsItemView, VORN_HOMEMISSIONSITEMVIEW_FIELDS)                                      \
    X(HomePVPItemView, VORN_HOMEPVPITEMVIEW_FIELDS)                                                \
    X(HomeFacilitiesItemView, VORN_HOMEFACILITIESITEMVIEW_FIELDS)                                  \
    X(HomeGearItemView, VORN_HOMEGEARITEMVIEW_FIELDS)                                              \
    X(HomeReputationItemView, VORN_HOMEREPUTATIONITEMVIEW_FIELDS)                                  \
    X(HomeClassShopItemView, VORN_HOMECLASSSHOPITEMVIEW_FIELDS)                                    \
    X(HomeLaboratoryItemView, VORN_HOMELABORATORYITEMVIEW_FIELDS)                                  \
    X(HomeBossItemView, VORN_HOMEBOSSITEMVIEW_FIELDS)
// Unlike the item macro, the plate macro that follows takes a third argument, since plate views
// keep a separate state list that is recorded along with the fields.
VORN_HOME_ITEM_VIEWS(VORN_HOME_ITEM_VIEW_DESCRIBE)
#undef VORN_HOME_ITEM_VIEW_DESCRIBE

#define VORN_HOME_PLATE_VIEW_DESCRIBE(Name_, Fields_, State_)                                      \
    FERROX_DESCRIBE(Name_) {                                                                       \
        builder.AddInterface(ferrox::ClassOf<IHomePlateView>());                                   \
        Fields_(FERROX_RECORD_FIELD) State_(FERROX_RECORD_FIELD)                                   \
    }
#define VORN_HOME_VIEWS(X)                                                                         \
    X(HomeEventPlateView, VORN_HOMEEVENTPLATEVIEW_FIELDS, VORN_HOMEEVENTPLATEVIEW_STATE)           \
    X(HomeNewContentPlateView, VORN_HOMENEWCONTENTPLATEVIEW_FIELDS,                                \
      VORN_HOMENEWCONTENTPLATEVIEW_STATE)                                                          \
    X(HomePromoPlateView, VORN_HOMEPROMOPLATEVIEW_FIELDS, VORN_HOMEPROMOPLATEVIEW_STATE)           \
    X(HomeAllianceWarPlateView, VORN_HOMEALLIANCEWARPLATEVIEW_FIELDS,                              \
      VORN_HOMEALLIANCEWARPLATEVIEW_STATE)
VORN_HOME_VIEWS(VORN_HOME_PLATE_VIEW_DESCRIBE)
#undef VORN_HOME_PLATE_VIEW_DESCRIBE

void RegisterHomeViewModelTypeClasses(ferrox::Image& image) {
// Takes one argument to match the rows of the view-model list. It is undefined and defined again
// below because the descriptor rows have two, and a macro can't be redefined differently while it
// still stands.
#define VORN_HOME_REGISTER(Name_) ferrox::RegisterClass<Name_>(image, kHomeNamespace);
    VORN_HOME_VIEWMODEL_TYPES(VORN_HOME_REGISTER)
#undef VORN_HOME_REGISTER
    ferrox::RegisterClass<HomeItem>(image, kHomeNamespace);
    // Both descriptor bases are registered before the subclasses that the next expansions add.
    ferrox::RegisterClass<HomePlate>(image, kHomeNamespace);
// The base is dropped: X(HomePromoPlate, HomePlate) yields RegisterClass<HomePromoPlate>(image,
// kHomeNamespace).
#define VORN_HOME_REGISTER(Name_, Base_) ferrox::RegisterClass<Name_>(image, kHomeNamespace);
    VORN_HOME_ITEM_DESCRIPTORS(VORN_HOME_REGISTER)
    VORN_HOME_PLATE_DESCRIPTORS(VORN_HOME_REGISTER)
#undef VORN_HOME_REGISTER
}

void RegisterHomeItemViewClasses(ferrox::Image& image) {
    // Goes through RegisterInterface, not RegisterClass, and comes ahead of the views that
    // implement it.
    ferrox::RegisterInterface<IHomeItemView>(image, kHomeNamespace);
    ferrox::RegisterClass<HomeAgentsItemView>(image, kHomeNamespace);
    ferrox::RegisterClass<HomeMissionsItemView>(image, kHomeNamespace);
    ferrox::RegisterClass<HomePVPItemView>(image, kHomeNamespace);
    ferrox::RegisterClass<HomeFacilitiesItemView>(image, kHomeNamespace);
    ferrox::RegisterClass<HomeGearItemView>(image, kHomeNamespace);
    ferrox::RegisterClass<HomeReputationItemView>(image, kHomeNamespace);
    ferrox::RegisterClass<HomeClassShopItemView>(image, kHomeNamespace);
    ferrox::RegisterClass<HomeLaboratoryItemView>(image, kHomeNamespace);
    ferrox::RegisterClass<HomeBossItemView>(image, kHomeNamespace);
}

// Repeats by hand the four views of VORN_HOME_VIEWS, so the two must be kept in step.
void RegisterHomePlateViewClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<IHomePlateView>(image, kHomeNamespace);
    ferrox::RegisterClass<HomeEventPlateView>(image, kHomeNamespace);
    ferrox::RegisterClass<HomeNewContentPlateView>(image, kHomeNamespace);
    ferrox::RegisterClass<HomePromoPlateView>(image, kHomeNamespace);
    // This view implements IHomePlateView like the other three, although its view model is not an
    // IHomePlateViewModel.
    ferrox::RegisterClass<HomeAllianceWarPlateView>(image, kHomeNamespace);
}

// Registers the view models and descriptors first, then item views, plate views and last the
// screen's view. HomeViewModel and its factory delegates are not among them; they belong to
// RegisterHomeViewModelClasses, which has to be called separately.
void RegisterHomeViewClasses(ferrox::Image& image) {
    RegisterHomeViewModelTypeClasses(image);
    RegisterHomeItemViewClasses(image);
    RegisterHomePlateViewClasses(image);
    ferrox::RegisterClass<HomeView>(image, kHomeNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Home
