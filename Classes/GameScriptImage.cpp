#include "Classes/GameScriptImage.h"

#include "ClientKit/Common/BuildTag.h"
#include "ClientKit/Common/SampleOverlay.h"
#include "ClientKit/Timer/EngineScriptApi.h"
#include "Foundation/Async/Engine/CoroutineHosts.h"
#include "Foundation/DI/DIRegistration.h"
#include "Game/Model/Play/QualityManager.h"
#include "Localization/LocalizationComponent.h"
#include "Platform/FlurryAds/FlurryAds.h"
#include "Platform/Geolocation/Locator.h"
#include "Platform/HelpShift/HelpShift.h"
#include "Platform/MoPub/MoPub.h"
#include "Platform/PlayHaven/PlayHavenInterface.h"
#include "Platform/Purchases/IAPEmulation.h"
#include "Platform/VornAnalytic/AnalyticsClient.h"
#include "PostProcessing/PostProcessManager.h"
#include "Services/XmlConfig/XMLConfigurator.h"
#include "SoundManager/ScriptAudioEngine.h"
#include "UI/Animation/Materials/MaterialsRegistration.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/Menu/Menu.h"
#include "UI/Framework/ScrollViews/ScrollViewsRegistration.h"
#include "UI/Framework/SmallWidgets/SmallWidgets.h"
#include "UI/Framework/ViewModels/ViewModelsRegistration.h"
#include "UI/Framework/Views/DLCHelpers/DlcTextureLoader.h"
#include "UI/Framework/Views/ViewsRegistration.h"
#include "UI/Shell/Common/ShellComponents.h"
#include "UI/Shell/Common/ShellRegistration.h"
#include "UI/Shell/Icons/AssetRegistrations.h"
#include "UI/Widgets/WidgetsRegistration.h"

void RegisterGameScriptClasses(ferrox::Image& image) {
    Vorn::ClientKit::Common::RegisterBuildTag(image);
    Vorn::Tarnwick::Game::Play::RegisterQualityClasses(image);
    Vorn::ClientKit::Common::RegisterSampleOverlay(image);
    Vorn::ClientKit::Common::RegisterEngineBehaviourHost(image);
    Vorn::Engine::RegisterCoroutineHostClasses(image);
    Vorn::IAP::RegisterPurchasesClasses(image);
    Vorn::IAP::RegisterIAPEmulationTimer(image);
    Vorn::VornAnalytic::RegisterVornAnalyticClasses(image);
    Vorn::Geolocation::RegisterGeolocationClasses(image);
    Vorn::FlurryAds::RegisterFlurryAdsClasses(image);
    Vorn::MoPub::RegisterMoPubClasses(image);
    Vorn::RegisterPlayHavenClasses(image);
    Vorn::RegisterHelpShiftClasses(image);
    PostProcessing::RegisterPostProcessingClasses(image);
    RegisterWidgetKitClasses(image);
    Vorn::UIAnimation::RegisterOverridableMaterialClasses(image);
    Vorn::Localization::RegisterLocalizationClasses(image);
    Vorn::SoundManager::RegisterSoundManagerClasses(image);
    Vorn::Tarnwick::UIIoC::Common::ViewModels::RegisterViewModelClasses(image);
    Vorn::Tarnwick::UIIoC::Common::Views::RegisterViewClasses(image);
    RegisterScrollViewClasses(image);
    Vorn::Tarnwick::UIIoC::Common::Localization::RegisterLabelClasses(image);
    Vorn::Tarnwick::UIIoC::Common::Views::Menu::RegisterMenuClasses(image);
    Vorn::Tarnwick::UIIoC::Common::Views::RegisterSmallWidgetClasses(image);
    Vorn::Tarnwick::UIIoC::Game::Common::RegisterShellClasses(image);
    Vorn::Tarnwick::Services::RegisterXMLConfiguratorClasses(image);
    // The process-wide container and the shell's default registration (its dialogs, their
    // commands and the navigation), until the game's composition root assembles the image.
    Vorn::DI::RegisterDIClasses(image);
    Vorn::Tarnwick::Registry::RegisterUIShellRegistrationClasses(image);
    Vorn::Tarnwick::UIIoC::Game::Common::Asset::RegisterIconRegistrationClasses(image);
    Vorn::Tarnwick::UIIoC::Common::Views::DLCHelpers::RegisterDlcTextureLoaderClasses(image);
}
