// The view-model types the home screen's views are declared over: the screen's, the items'
// and the plates'. Their members come with the home screen's view models.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Home {

inline constexpr const char* kHomeNamespace = "Vorn.Tarnwick.UIIoC.Game.Home";

#define VORN_HOME_VIEWMODEL_TYPE(Name_, Base_)                                                     \
    class Name_ : public Base_ {                                                                   \
        FERROX_CLASS(Name_, Base_)                                                                 \
    public:                                                                                        \
        Name_() = default;                                                                         \
    };

VORN_HOME_VIEWMODEL_TYPE(IHomeViewModel, UIIoC::Common::ViewModels::BaseViewModel)
VORN_HOME_VIEWMODEL_TYPE(IHomeItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
VORN_HOME_VIEWMODEL_TYPE(IHomeAgentsItemViewModel, IHomeItemViewModel)
VORN_HOME_VIEWMODEL_TYPE(IHomeMissionsItemViewModel, IHomeItemViewModel)
VORN_HOME_VIEWMODEL_TYPE(IHomePVPItemViewModel, IHomeItemViewModel)
VORN_HOME_VIEWMODEL_TYPE(IHomeFacilitiesItemViewModel, IHomeItemViewModel)
VORN_HOME_VIEWMODEL_TYPE(IHomeGearItemViewModel, IHomeItemViewModel)
VORN_HOME_VIEWMODEL_TYPE(IHomeReputationItemViewModel, IHomeItemViewModel)
VORN_HOME_VIEWMODEL_TYPE(IHomeClassShopItemViewModel, IHomeItemViewModel)
VORN_HOME_VIEWMODEL_TYPE(IHomeLaboratoryItemViewModel, IHomeItemViewModel)
VORN_HOME_VIEWMODEL_TYPE(IHomeBossItemViewModel, IHomeItemViewModel)
VORN_HOME_VIEWMODEL_TYPE(IHomePlateViewModel, UIIoC::Common::ViewModels::BaseViewModel)
VORN_HOME_VIEWMODEL_TYPE(IHomeEventPlateViewModel, IHomePlateViewModel)
VORN_HOME_VIEWMODEL_TYPE(IHomeNewContentPlateViewModel, IHomePlateViewModel)
VORN_HOME_VIEWMODEL_TYPE(IHomePromoPlateViewModel, IHomePlateViewModel)
VORN_HOME_VIEWMODEL_TYPE(IHomeAllianceWarPlateViewModel, UIIoC::Common::ViewModels::BaseViewModel)

#undef VORN_HOME_VIEWMODEL_TYPE

void RegisterHomeViewModelTypeClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Home
