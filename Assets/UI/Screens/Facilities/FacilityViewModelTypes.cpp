/*
 * Tells the ferrox runtime about the facilities screen's classes, working from a narrow set
 * outwards. The innermost function registers the enums, the abstract faces and the item factories;
 * the next one runs it and adds the concrete view models; the widest one runs that and adds the
 * row view, the details dialog, the upgrade notification, the list views and the screen's
 * registration. The three functions share nothing but the image they are given and the namespace
 * constant they register under. A caller therefore picks the widest function it needs and calls
 * that one alone, since each wider one already contains the narrower.
 */
#include "UI/Screens/Facilities/FacilityViewModelTypes.h"
#include "UI/Screens/Facilities/Details/DetailsRegistration.h"
#include "UI/Screens/Facilities/Details/DetailsView.h"
#include "UI/Screens/Facilities/Details/DetailsViewModel.h"
#include "UI/Screens/Facilities/FacilitiesClasses.h"
#include "UI/Screens/Facilities/FacilitiesRegistration.h"
#include "UI/Screens/Facilities/FacilityItemView.h"
#include "UI/Screens/Facilities/FacilityItemViewModel.h"
#include "UI/Screens/Facilities/FacilityListViewModels.h"
#include "UI/Screens/Facilities/FacilityListViews.h"
#include "UI/Screens/Facilities/UpgradeNotification/UpgradeNotification.h"

#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Facilities {

// The three faces carry the abstract flag because their members are pure virtual: an instance can
// come only from a derived class such as FacilityItemViewModel.
FERROX_DESCRIBE(IFacilityItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IFacilityGroupViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IFacilityListViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
// The item factories of the base screens' delegate header, described where their results are.
VORN_DESCRIBE_SHELL_DELEGATE(FacilityItemFactory)
VORN_DESCRIBE_SHELL_DELEGATE(GroupViewModelFactory)

void RegisterFacilityViewModelTypeClasses(ferrox::Image& image) {
    // The enums go in ahead of the faces whose readables are typed with them.
    ferrox::RegisterEnum<FacilityMode>(image, kFacilitiesNamespace);
    ferrox::RegisterEnum<FacilityItemStatus>(image, kFacilitiesNamespace);
    ferrox::RegisterEnum<UpgradeFiction>(image, kFacilitiesNamespace);
    ferrox::RegisterClass<IFacilityItemViewModel>(image, kFacilitiesNamespace);
    ferrox::RegisterClass<IFacilityGroupViewModel>(image, kFacilitiesNamespace);
    ferrox::RegisterClass<IFacilityListViewModel>(image, kFacilitiesNamespace);
    ferrox::RegisterClass<FacilityItemFactory>(image, kFacilitiesNamespace);
    ferrox::RegisterClass<GroupViewModelFactory>(image, kFacilitiesNamespace);
}

// The faces are registered first, then the concrete view models that derive from them. Keep a new
// view model below the call so that its base is already in the image.
void RegisterFacilityViewModelClasses(ferrox::Image& image) {
    RegisterFacilityViewModelTypeClasses(image);
    ferrox::RegisterClass<FacilityItemViewModel>(image, kFacilitiesNamespace);
    ferrox::RegisterClass<FacilityGroupViewModel>(image, kFacilitiesNamespace);
    ferrox::RegisterClass<FacilityListViewModel>(image, kFacilitiesNamespace);
}

// Registers the whole screen in one call. It reaches the faces and enums through
// RegisterFacilityViewModelClasses, so calling the narrower functions as well would register the
// same classes twice.
void RegisterFacilitiesClasses(ferrox::Image& image) {
    RegisterFacilityViewModelClasses(image);
    RegisterFacilityItemViewClasses(image);
    Details::RegisterDetailsViewModelClasses(image);
    Details::RegisterDetailsViewClasses(image);
    Details::RegisterDetailsRegistrationClasses(image);
    UpgradeNotification::RegisterUpgradeNotificationClasses(image);
    RegisterFacilityListViewClasses(image);
    RegisterFacilitiesRegistrationClasses(image);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Facilities
