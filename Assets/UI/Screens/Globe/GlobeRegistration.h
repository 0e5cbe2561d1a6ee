// The globe screen's registration: "GlobeUIState" (the globe's overview with, on top, the
// region-locked dialog while it is open, and the main bar's title), "GlobeOverviewUIState", the
// view models, the 3D appearance ("Globe3D"), the 2D overlay ("Globe2D" with "GlobeBackground")
// and the location spots ("GlobeSpotEvent", "GlobeSpotInfoEvent", "GlobeSpotInfoTag").
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/Globe/GlobeViewModels.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Widgets/UIControls.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Globe {

VORN_SHELL_DELEGATE(GlobeViewModelFactory, ferrox::Ref<IGlobeViewModel>)
// (view model) → an object that is an IAppearance.
VORN_SHELL_DELEGATE(GlobeAppearanceFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<IGlobeViewModel>)
VORN_SHELL_DELEGATE(GlobeSpotInfoPanelFactory, ferrox::Ref<OndraEngine::GameObject>)
// (location, region, parent, modelRoot, infoRoot, steering, globe, button) → an IGlobeSpot.
VORN_SHELL_DELEGATE(GlobeSpotEventFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Globe::ILocationViewModel>,
                    ferrox::Ref<OndraEngine::GameObject>, ferrox::Ref<OndraEngine::Transform>,
                    ferrox::Ref<OndraEngine::Transform>, ferrox::Ref<OndraEngine::Transform>,
                    ferrox::Ref<System::Object>, ferrox::Ref<System::Object>,
                    ferrox::Ref<::UIButton>)

class GlobeRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(GlobeRegistration, System::Object)
public:
    GlobeRegistration() = default;
    void Register(DI::Container* container) override;
};

void RegisterGlobeRegistrationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Globe
