#include "Services/Registry/GameClasses.h"

#include "AssetBundles/Bundles.h"
#include "ClientKit/Common/BuildTag.h"
#include "ClientKit/Common/SampleOverlay.h"
#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Compression/Lz4Encoder.h"
#include "ClientKit/Issues/IssuesRegistration.h"
#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Notifications/NotificationsRegistration.h"
#include "ClientKit/Operations/OperationsRegistration.h"
#include "ClientKit/OrderCommand/OrderCommandRegistration.h"
#include "ClientKit/Orders/OrdersRegistration.h"
#include "ClientKit/Pushes/BroadcastsListener.h"
#include "ClientKit/Reference/Reference.h"
#include "ClientKit/Timer/EngineScriptApi.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "ClientKit/VornOn/VornOnRegistration.h"
#include "Content/LoadETaggedFile.h"
#include "DLC/Providers/AssetsProviders.h"
#include "DLC/Registration/DLCEventsRegistration.h"
#include "DLC/Registration/DLCRegistration.h"
#include "DLC/Registration/DownloadingOperation.h"
#include "DLC/Registration/NativeServices.h"
#include "Foundation/Async/AOps/Operations.h"
#include "Foundation/Async/Engine/CoroutineHosts.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "Game/Model/Chat/ChatRules.h"
#include "Game/Model/Mail/MailReader.h"
#include "Game/Model/ModelRegistration.h"
#include "Game/Model/Orders/Alliances/AllianceOrders.h"
#include "Game/Model/Orders/Directive/DirectiveOrders.h"
#include "Game/Model/Orders/Infusions/InfusionOrders.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Model/Orders/Pvp/PvpOrders.h"
#include "Game/Model/Orders/Social/SocialOrders.h"
#include "Game/Model/Orders/Warfare/WarfareOrder.h"
#include "Game/Model/Play/QualityManager.h"
#include "Game/Model/Play/Tutorial.h"
#include "Game/Model/State/StateRegistration.h"
#include "Game/Model/Warfare/Rules/WarfareRules.h"
#include "Game/Operators/Chat/ChatRooms.h"
#include "Game/Operators/Chat/ChatService.h"
#include "Game/Operators/Chat/VornOnChatRoomRequests.h"
#include "Game/Operators/Mail/FactoryMailCommands.h"
#include "Game/Operators/Mail/Mailbox.h"
#include "Game/Operators/Queries/VornOnRequests.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Orders/PipelineSteps.h"
#include "Game/Orders/ProcessorContexts.h"
#include "Game/Play/AllianceDigestReplies.h"
#include "Game/Play/Commands/BackendCommands.h"
#include "Game/Play/Commands/GameServerCommands.h"
#include "Game/Play/PlayOperationsRegistration.h"
#include "Game/Play/PlayOrders.h"
#include "Game/Play/PlayOrdersChatOrders.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Play/SystemOperations.h"
#include "Game/Play/SystemOperationsSeams.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/Logger/GameLogger.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/Tutorial/TutorialSteps.h"
#include "Localization/LocalizationComponent.h"
#include "Manifests/Manifests.h"
#include "Platform/FlurryAds/FlurryAds.h"
#include "Platform/Geolocation/Locator.h"
#include "Platform/HelpShift/HelpShift.h"
#include "Platform/MoPub/MoPub.h"
#include "Platform/PlayHaven/PlayHavenInterface.h"
#include "Platform/Purchases/IAPEmulation.h"
#include "Platform/VornAnalytic/AnalyticsClient.h"
#include "PostProcessing/PostProcessManager.h"
#include "Services/Ads/AdsRegistration.h"
#include "Services/Alliances/AllianceDigest.h"
#include "Services/Alliances/PlayerAllianceDigest.h"
#include "Services/Analytics/AnalyticsContext.h"
#include "Services/Analytics/AnalyticsInterfaces.h"
#include "Services/Analytics/AnalyticsSender.h"
#include "Services/Analytics/DLC/ContentDeliveryEvents.h"
#include "Services/Analytics/Tracker/AnalyticsTracker.h"
#include "Services/Chat/ChatRoomHistory.h"
#include "Services/Configuration/ClientCfg.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "Services/Events/GameEvents.h"
#include "Services/GameTimer/GameTimer.h"
#include "Services/Issues/IssuesRegistration.h"
#include "Services/Leaderboards/LeaderboardService.h"
#include "Services/Mail/CombinedMail.h"
#include "Services/Notifications/InGameNotifications.h"
#include "Services/PlayTime/PlayTime.h"
#include "Services/Prefs/PlayerPrefsWrapper.h"
#include "Services/Profanity/ProfanityFilter.h"
#include "Services/Purchases/IAPService.h"
#include "Services/Pushes/ClientPushHandler.h"
#include "Services/Registry/FeatureRegistrations.h"
#include "Services/Registry/MainRegistration.h"
#include "Services/Registry/ServiceRegistrations.h"
#include "Services/Social/SocialRegistration.h"
#include "Services/Startup/IStartupService.h"
#include "Services/Startup/StartupStatus.h"
#include "Services/Status/StatusTracker.h"
#include "Services/XmlConfig/XMLConfigurator.h"
#include "SoundManager/ScriptAudioEngine.h"
#include "UI/Animation/Materials/MaterialsRegistration.h"
#include "UI/Animation/UIAnimationRegistration.h"
#include "UI/Framework/GameActions/GameActionsRegistration.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/Menu/Menu.h"
#include "UI/Framework/ScrollViews/ScrollViewsRegistration.h"
#include "UI/Framework/SmallWidgets/SmallWidgets.h"
#include "UI/Framework/ViewModels/ViewModelsRegistration.h"
#include "UI/Framework/Views/DLCHelpers/DlcTextureLoader.h"
#include "UI/Framework/Views/ViewsRegistration.h"
#include "UI/Screens/APDistribution/APDistributionRegistration.h"
#include "UI/Screens/Agents/AgentModes.h"
#include "UI/Screens/Agents/AgentsScreenRegistration.h"
#include "UI/Screens/Agents/Dialogs/AgentsDossier.h"
#include "UI/Screens/Agents/Dialogs/HealAgentDialog.h"
#include "UI/Screens/AllianceNew/AllianceBastion/AllianceBastionClasses.h"
#include "UI/Screens/AllianceNew/AllianceNewClasses.h"
#include "UI/Screens/AllianceNew/AllianceScreenDelegates.h"
#include "UI/Screens/AllianceNew/Leaderboards/RankingsRewards.h"
#include "UI/Screens/Base/BaseScreenDelegates.h"
#include "UI/Screens/Boss/BossScreenRegistration.h"
#include "UI/Screens/ClassShop/ClassShopScreenClasses.h"
#include "UI/Screens/ClassShop/PlayerClassAbilities.h"
#include "UI/Screens/Common/AgentLvlUpNotification/AgentLvlUpNotification.h"
#include "UI/Screens/Common/Agents/AgentInfo.h"
#include "UI/Screens/Common/Agents/AgentPicker/AgentPicker.h"
#include "UI/Screens/Common/AgentsCheck/AgentsCheck.h"
#include "UI/Screens/Common/AllianceWarRewardDialog/AllianceWarRewardNotification.h"
#include "UI/Screens/Common/BundleDialog/BundleDialog.h"
#include "UI/Screens/Common/Chat/ChatScreen.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Screens/Common/Help/HelpRegistration.h"
#include "UI/Screens/Common/Mailbox/Mailbox.h"
#include "UI/Screens/Common/More/MoreRegistration.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxRegistration.h"
#include "UI/Screens/Common/NicknameDialog/NicknameDialog.h"
#include "UI/Screens/Common/Settings/SettingsRegistration.h"
#include "UI/Screens/Common/SpendMoney/SpendMoneyRegistration.h"
#include "UI/Screens/Craft/CraftLaboratoryRegistration.h"
#include "UI/Screens/Craft/CraftNotification/CraftNotification.h"
#include "UI/Screens/Facilities/FacilitiesClasses.h"
#include "UI/Screens/FactionSelection/FactionSelectionRegistration.h"
#include "UI/Screens/Factions/FactionsRegistration.h"
#include "UI/Screens/Factions/FactionsView.h"
#include "UI/Screens/Gear/GearShopScreenRegistration.h"
#include "UI/Screens/Globe/GlobeClasses.h"
#include "UI/Screens/HPRestoration/HPRestoration.h"
#include "UI/Screens/Home/HomeRegistration.h"
#include "UI/Screens/Home/HomeView.h"
#include "UI/Screens/MainBar/MainBarRegistration.h"
#include "UI/Screens/MainBar/MainBarView.h"
#include "UI/Screens/Map/MapItemViewModels.h"
#include "UI/Screens/Map/MapRegistration.h"
#include "UI/Screens/MoneyProtection/MoneyProtection.h"
#include "UI/Screens/Objectives/ObjectivesViewModels.h"
#include "UI/Screens/Pve/PveClasses.h"
#include "UI/Screens/Pve/PveDelegates.h"
#include "UI/Screens/Pve/StepCards/CardShade.h"
#include "UI/Screens/Pvp/PvpClasses.h"
#include "UI/Screens/RefillEnergy/RefillEnergy.h"
#include "UI/Screens/Store/Bank/BankRegistration.h"
#include "UI/Screens/Store/EventsStore/EventsStore.h"
#include "UI/Screens/Store/MysteryBoxStore/PricedView.h"
#include "UI/Screens/Store/SpecialStore.h"
#include "UI/Screens/Store/StoreScreen.h"
#include "UI/Shell/Common/ShellComponents.h"
#include "UI/Shell/Common/ShellRegistration.h"
#include "UI/Shell/Icons/AssetRegistrations.h"
#include "UI/Widgets/WidgetsRegistration.h"
#include "Vornon/Api/VornonNotifications.h"
#include "Vornon/Client/VornonClient.h"
#include "Vornon/Facade/VornonImpl.h"
#include "Vornon/Messages/ServiceMessages.h"
#include "Vornon/Protocol/Frames.h"
#include "Vornon/Protocol/Messages.h"
#include "Vornon/Serialization/Bson.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/MarlJSON/JSONCodec.h"

namespace Vorn::Tarnwick::Registry {

void RegisterGameClasses(ferrox::Image& image) {
    ::CoreLib::Serialization::RegisterSerializationClasses(image);
    ::Vorn::Vornon::RegisterVornonMessageClasses(image);
    ::Vorn::Vornon::RegisterFrameClasses(image);
    ::Vorn::Vornon::RegisterClientClasses(image);
    ::Vorn::Vornon::RegisterFacadeClasses(image);
    ::Vorn::Vornon::RegisterApiClasses(image);
    ::Vorn::Vornon::RegisterServiceMessageClasses(image);
    ::Vorn::Plexa::RegisterPlexaClasses(image);
    ::Vorn::DI::RegisterDIClasses(image);
    ::Vorn::JSON::RegisterJSONClasses(image);
    ::Vorn::MarlJSON::RegisterMarlJSONClasses(image);
    ::Vorn::ClientKit::Common::RegisterClientKitCommonClasses(image);
    ::Vorn::ClientKit::Reference::RegisterReferenceClasses(image);
    ::Vorn::ClientKit::Orders::RegisterOrdersClasses(image);
    ::Vorn::ClientKit::Notifications::RegisterNotificationsClasses(image);
    ::Vorn::ClientKit::Operations::RegisterOperationsClasses(image);
    ::Vorn::Tarnwick::Game::Model::RegisterModelClasses(image);
    ::Vorn::Tarnwick::Game::Model::State::RegisterStateClasses(image);
    ::Vorn::Tarnwick::Game::Model::State::RegisterPlayStateClasses(image);
    ::Vorn::Tarnwick::Game::Model::Rules::RegisterPlayRulesClasses(image);
    ::Vorn::ClientKit::Common::RegisterTimerClasses(image);
    ::Vorn::ClientKit::Issues::RegisterIssuesClasses(image);
    ::Vorn::UI::GameActions::RegisterGameActionClasses(image);
    ::Vorn::ClientKit::VornOn::RegisterVornOnClasses(image);
    ::Vorn::ClientKit::Orders::RegisterOrderCommandClasses(image);
    ::Vorn::ClientKit::Pushes::RegisterPushesClasses(image);
    ::Vorn::ClientKit::Compression::RegisterCompressionClasses(image);
    ::Vorn::Tarnwick::Game::Model::Alliances::Rules::RegisterAllianceRulesClasses(image);
    ::Assets::Scripts::Model::RegisterManifestClasses(image);
    ::Vorn::Manifests::RegisterManifestClasses(image);
    ::Vorn::Tarnwick::Game::Model::Orders::RegisterOrderKindClasses(image);
    ::Vorn::Tarnwick::Game::Orders::RegisterPipelineStepClasses(image);
    ::Vorn::Tarnwick::Game::Orders::RegisterProcessorContextClasses(image);
    ::Vorn::Tarnwick::Game::Model::Orders::RegisterDirectiveOrderClasses(image);
    ::Vorn::Tarnwick::Game::Model::Chat::RegisterChatClasses(image);
    ::Vorn::Tarnwick::Game::Model::Mailing::RegisterMailClasses(image);
    ::Vorn::Tarnwick::Game::Model::Orders::Alliances::RegisterAllianceOrderClasses(image);
    ::Vorn::Tarnwick::Game::Model::Orders::RegisterSocialOrderClasses(image);
    ::Vorn::Tarnwick::Game::Model::Warfare::Rules::RegisterWarfareRulesClasses(image);
    ::Vorn::Tarnwick::Game::Model::Orders::Warfare::RegisterWarfareOrderClasses(image);
    // The PvP and boss orders the screens send (offline they run on the local order host).
    ::Vorn::Tarnwick::Game::Model::Orders::RegisterPvpOrderClasses(image);
    ::Vorn::Tarnwick::Game::Model::Orders::Infusions::RegisterInfusionOrderClasses(image);
    ::Vorn::Tarnwick::Game::Operators::RegisterMailboxClasses(image);
    ::Vorn::Tarnwick::Game::Operators::RegisterVornOnRequestsClasses(image);
    ::Vorn::Tarnwick::Game::Operators::RegisterChatRoomClasses(image);
    ::Vorn::Tarnwick::Services::RegisterProfanityFilterClasses(image);
    ::Vorn::Tarnwick::Game::Operators::RegisterChatServiceClasses(image);
    ::Vorn::Tarnwick::Game::Operators::RegisterVornOnChatRoomRequestsClasses(image);
    ::Vorn::Tarnwick::Game::Operators::RegisterFactoryMailCommandsClasses(image);
    ::Vorn::Tarnwick::Game::Play::Commands::RegisterBackendCommandClasses(image);
    ::Vorn::Tarnwick::Game::Play::Commands::RegisterGameServerCommandClasses(image);
    ::Vorn::Tarnwick::Game::Play::RegisterTutorialBridgeClasses(image);
    ::Vorn::Tarnwick::Game::Play::RegisterPlayOrdersClasses(image);
    ::Vorn::Tarnwick::Game::Play::RegisterSystemOperationsClasses(image);
    ::Vorn::Tarnwick::Game::Play::RegisterPlayActionClasses(image);
    ::Vorn::Tarnwick::Game::Operators::RegisterWarDigestClasses(image);
    ::Vorn::Tarnwick::Game::Play::RegisterAllianceDigestReplyClasses(image);
    ::Vorn::Tarnwick::Game::Model::Logger::RegisterGameLoggerClasses(image);
    ::Vorn::Tarnwick::Game::Model::Tutorial::Steps::RegisterTutorialStepClasses(image);
    ::Vorn::Tarnwick::Content::RegisterContentClasses(image);
    ::Vorn::Tarnwick::Registry::RegisterPlayOperationsRegistrationClasses(image);
    ::Vorn::Tarnwick::Services::RegisterClientConfigurationClasses(image);
    ::Vorn::Tarnwick::Services::RegisterStatusTrackerClasses(image);
    ::Vorn::Tarnwick::Registry::RegisterIssuesRegistrationClasses(image);
    ::Vorn::Tarnwick::Services::RegisterPlayTimeClasses(image);
    ::Vorn::Tarnwick::Services::RegisterCombinedMailClasses(image);
    ::Vorn::Tarnwick::Notifications::RegisterInGameNotificationClasses(image);
    ::Vorn::Tarnwick::Services::RegisterClientPushHandlerClasses(image);
    ::Vorn::Tarnwick::Services::RegisterGameTimerClasses(image);
    ::Vorn::Tarnwick::Services::RegisterLeaderboardServiceClasses(image);
    ::Vorn::Tarnwick::Services::RegisterAllianceDigestClasses(image);
    ::Vorn::Tarnwick::Services::RegisterPlayerAllianceDigestClasses(image);
    ::Vorn::Tarnwick::Services::RegisterPlayerPrefsWrapperClasses(image);
    ::Vorn::Tarnwick::Services::RegisterChatRoomHistoryClasses(image);
    ::Vorn::Tarnwick::Services::Analytics::DLC::RegisterContentDeliveryEventClasses(image);
    ::Vorn::Tarnwick::Services::RegisterStartupServiceClasses(image);
    ::Vorn::Tarnwick::Services::RegisterIAPServiceClasses(image);
    ::Vorn::Tarnwick::Services::Analytics::RegisterAnalyticsInterfaces(image);
    ::Vorn::Tarnwick::Services::Analytics::RegisterAnalyticsSenderClasses(image);
    ::Vorn::Tarnwick::Services::Analytics::RegisterAnalyticsTrackerClasses(image);
    // The engine-facing game classes: behaviours, widgets, views, the shell.
    Vorn::ClientKit::Common::RegisterBuildTag(image);
    ::Vorn::Tarnwick::Game::Play::RegisterQualityClasses(image);
    Vorn::ClientKit::Common::RegisterSampleOverlay(image);
    Vorn::ClientKit::Common::RegisterEngineBehaviourHost(image);
    ::Vorn::Engine::RegisterCoroutineHostClasses(image);
    ::Vorn::IAP::RegisterPurchasesClasses(image);
    Vorn::IAP::RegisterIAPEmulationTimer(image);
    ::Vorn::VornAnalytic::RegisterVornAnalyticClasses(image);
    ::Vorn::Geolocation::RegisterGeolocationClasses(image);
    ::Vorn::FlurryAds::RegisterFlurryAdsClasses(image);
    ::Vorn::MoPub::RegisterMoPubClasses(image);
    ::Vorn::RegisterPlayHavenClasses(image);
    ::Vorn::RegisterHelpShiftClasses(image);
    ::PostProcessing::RegisterPostProcessingClasses(image);
    RegisterWidgetKitClasses(image);
    ::Vorn::UIAnimation::RegisterOverridableMaterialClasses(image);
    ::Vorn::UIAnimation::RegisterUIAnimationClasses(image);
    ::Vorn::Localization::RegisterLocalizationClasses(image);
    ::Vorn::SoundManager::RegisterSoundManagerClasses(image);
    ::Vorn::Tarnwick::UIIoC::Common::ViewModels::RegisterViewModelClasses(image);
    ::Vorn::Tarnwick::UIIoC::Common::Views::RegisterViewClasses(image);
    RegisterScrollViewClasses(image);
    ::Vorn::Tarnwick::UIIoC::Common::Localization::RegisterLabelClasses(image);
    ::Vorn::Tarnwick::UIIoC::Common::Views::Menu::RegisterMenuClasses(image);
    ::Vorn::Tarnwick::UIIoC::Common::Views::RegisterSmallWidgetClasses(image);
    ::Vorn::Tarnwick::UIIoC::Game::Common::RegisterShellClasses(image);
    ::Vorn::Tarnwick::Services::RegisterXMLConfiguratorClasses(image);
    ::Vorn::Tarnwick::Registry::RegisterUIShellRegistrationClasses(image);
    // The screens' views; the home registration after the shell's, so its "HomeUIState"
    // replaces the shell's.
    ::Vorn::Tarnwick::UIIoC::Game::MainBar::RegisterMainBarViewClasses(image);
    ::Vorn::Tarnwick::UIIoC::Game::MainBar::RegisterMainBarClasses(image);
    ::Vorn::Tarnwick::UIIoC::Game::Factions::RegisterFactionsViewClasses(image);
    ::Vorn::Tarnwick::UIIoC::Game::Home::RegisterHomeViewClasses(image);
    ::Vorn::Tarnwick::UIIoC::Game::Home::RegisterHomeRegistrationClasses(image);
    // The player settings (ISettings and Services.ISettings, one object).
    ::Vorn::Tarnwick::UIIoC::Game::Common::Settings::RegisterSettingsScreenClasses(image);
    // The faction selection (its state factory replaces the shell's stand-in).
    ::Vorn::Tarnwick::UIIoC::Game::FactionSelection::RegisterFactionSelectionClasses(image);
    // The factions screen (its "FactionsUIState" replaces the shell's stand-in).
    ::Vorn::Tarnwick::UIIoC::Game::Factions::RegisterFactionsClasses(image);
    // The agents list's modes and the dossier's delegates; the store items' price block.
    ::Vorn::Tarnwick::UIIoC::Game::Agents::RegisterAgentModeClasses(image);
    ::Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore::RegisterPricedClasses(image);
    // The shared dialogs' delegates and events.
    ::Vorn::Tarnwick::UIIoC::Game::Common::RegisterSharedDialogDelegateClasses(image);
    // The spend-money command and its pop-ups (they replace the shell's empty states).
    ::Vorn::Tarnwick::UIIoC::Game::Common::NotEnoughMoney::RegisterSpendMoneyClasses(image);
    // The mystery box dialog and its opening (the dialog replaces the shell's empty state).
    ::Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog::RegisterMysteryBoxClasses(image);
    // The base screens' delegate types and navigation events.
    ::Vorn::Tarnwick::UIIoC::Game::RegisterBaseScreenDelegateClasses(image);
    // The notification dialogs (after the main bar: their commands replace its stand-ins).
    ::Vorn::Tarnwick::UIIoC::Game::Common::AgentLvlUpNotification::
        RegisterAgentLvlUpNotificationClasses(image);
    ::Vorn::Tarnwick::UIIoC::Game::Common::AllianceWarRewardDialog::
        RegisterAllianceWarRewardNotificationClasses(image);
    // The agent info panel's injection; the agents check (replaces the shell's stand-in).
    ::Vorn::Tarnwick::UIIoC::Game::Common::Agents::RegisterAgentInfoClasses(image);
    ::Vorn::Tarnwick::UIIoC::Game::Common::Agents::AgentPicker::RegisterAgentPickerClasses(image);
    ::Vorn::Tarnwick::UIIoC::Game::Common::AgentsCheck::RegisterAgentsCheckClasses(image);
    ::Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog::RegisterBundleDialogClasses(image);
    // The facilities screen's view models and row view.
    ::Vorn::Tarnwick::UIIoC::Game::Facilities::RegisterFacilitiesClasses(image);
    // The craft notification.
    ::Vorn::Tarnwick::UIIoC::Game::Craft::CraftNotification::RegisterCraftNotificationClasses(
        image);
    // The craft laboratory and its assembly details.
    ::Vorn::Tarnwick::UIIoC::Game::Craft::RegisterCraftLaboratoryClasses(image);
    // The gear shop, its details and the purchase ribbon (its state factory replaces the
    // shell's empty one).
    ::Vorn::Tarnwick::UIIoC::Game::Gear::RegisterGearShopClasses(image);
    // The help dialog (its state factory replaces the shell's empty one).
    ::Vorn::Tarnwick::UIIoC::Game::Help::RegisterHelpClasses(image);
    // The More menu ("MoreMenuUIState" replaces the shell's empty state).
    ::Vorn::Tarnwick::UIIoC::Game::More::RegisterMoreClasses(image);
    // The nickname dialog ("NicknameUIState" and the tutorial's "ShowChangeNickname").
    ::Vorn::Tarnwick::UIIoC::Game::Common::NicknameDialog::RegisterNicknameClasses(image);
    // The agents screen's view models, its tabs and dialogs (its state factory waits for the
    // screen's views: the shell's stand-in stays).
    ::Vorn::Tarnwick::UIIoC::Game::Agents::RegisterAgentsScreenClasses(image);
    ::Vorn::Tarnwick::UIIoC::Game::Agents::RegisterHealAgentClasses(image);
    ::Vorn::Tarnwick::UIIoC::Game::Agents::RegisterAgentsDossierClasses(image);
    // The attribute points: the profile's parts and the in-game dialog (their states wait).
    ::Vorn::Tarnwick::UIIoC::Game::APDistribution::RegisterAPDistributionClasses(image);
    // The chat dialog, its rows and its action dialogs ("ChatUIState" replaces the shell's empty
    // one).
    ::Vorn::Tarnwick::UIIoC::Game::Common::Chat::RegisterChatClasses(image);
    // The mailbox and the mail message screen ("MailboxUIState" replaces the shell's empty one).
    ::Vorn::Tarnwick::UIIoC::Game::Common::Mailbox::RegisterMailboxClasses(image);
    // The season rewards' view models and the season-ended notification's command (replaces the
    // notification centre's stand-in).
    ::Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::RankingsRewards::
        RegisterRankingsRewardsClasses(image);
    // The alliance screens, their delegate types, commands and events.
    ::Vorn::Tarnwick::UIIoC::Game::AllianceNew::RegisterAllianceNewClasses(image);
    // The PvE screens' delegate types and events, and the cards' shade action.
    ::Vorn::Tarnwick::UIIoC::Game::Pve::RegisterPveDelegateClasses(image);
    ::Vorn::Tarnwick::UIIoC::Game::Pvp::StepCards::RegisterCardShadeClasses(image);
    // The main bar's energy refill, HP restoration and money protection dialogs (their state
    // factories and "MoneyProtectionUIState" replace the shell's empty ones).
    ::Vorn::Tarnwick::UIIoC::Game::RefillEnergy::RegisterRefillEnergyClasses(image);
    ::Vorn::Tarnwick::UIIoC::Game::HPRestoration::RegisterHPRestorationClasses(image);
    ::Vorn::Tarnwick::UIIoC::Game::MoneyProtection::RegisterMoneyProtectionClasses(image);
    // The special store ("SpecialStoreUIState") with its items and item view-model factory.
    ::Vorn::Tarnwick::UIIoC::Game::Store::RegisterSpecialStoreClasses(image);
    // The store frame ("StoreUIState" replaces the shell's empty one).
    ::Vorn::Tarnwick::UIIoC::Game::Store::RegisterStoreScreenClasses(image);
    // The bank ("BankUIState" and NavigateToBankCommand, the store's gold tab).
    ::Vorn::Tarnwick::UIIoC::Game::Bank::RegisterBankClasses(image);
    // The events store ("EventsStoreUIState") with its bundle offers.
    ::Vorn::Tarnwick::UIIoC::Game::Store::RegisterEventsStoreClasses(image);
    // The class shop's ability values, dialog view model and factories.
    ::Vorn::Tarnwick::UIIoC::Game::ClassShop::RegisterPlayerClassAbilityClasses(image);
    // The class shop screen (ClassShopUIStateFactory replaces the shell's empty one).
    ::Vorn::Tarnwick::UIIoC::Game::ClassShop::RegisterClassShopScreenClasses(image);
    // The mission screen's view models, cards and rows.
    ::Vorn::Tarnwick::UIIoC::Game::Pve::RegisterPveClasses(image);
    // The mission map's markers.
    ::Vorn::Tarnwick::UIIoC::Game::Map::RegisterMapItemClasses(image);
    ::Vorn::Tarnwick::UIIoC::Game::Map::RegisterMapRegistrationClasses(image);
    // The objectives' list, rows and popup.
    ::Vorn::Tarnwick::UIIoC::Game::Objectives::RegisterObjectivesClasses(image);
    // The boss screens: the lobby "BossLobby", the digests and the fight's view model.
    ::Vorn::Tarnwick::UIIoC::Game::Boss::RegisterBossScreenClasses(image);
    // The alliance war screens (the bastion map, its sub-views, the structure attack).
    ::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::RegisterAllianceBastionClasses(
        image);
    ::Vorn::Tarnwick::UIIoC::Game::Common::Asset::RegisterIconRegistrationClasses(image);
    ::Vorn::Tarnwick::UIIoC::Common::Views::DLCHelpers::RegisterDlcTextureLoaderClasses(image);
    // The ad, attribution, social and support wrappers (over the shell's audio manager).
    ::Vorn::Tarnwick::Services::RegisterAdsClasses(image);
    ::Vorn::Tarnwick::Services::RegisterSocialClasses(image);
    // Content delivery, over the views' asset-provider interface.
    ::Vorn::AssetBundles::RegisterAssetBundlesClasses(image);
    ::Vorn::ClientKit::DLC::RegisterAssetsProvidersClasses(image);
    ::Vorn::ClientKit::DLC::RegisterDLCRegistrationClasses(image);
    ::Vorn::Tarnwick::Registry::RegisterDLCEventsRegistrationClasses(image);
    // The PvP screens and the globe (their state factories replace the shell's empty ones).
    ::Vorn::Tarnwick::UIIoC::Game::Pvp::RegisterPvpClasses(image);
    ::Vorn::Tarnwick::UIIoC::Game::Globe::RegisterGlobeClasses(image);
    // The game's own registrations last: the container runs them in image order, so theirs
    // replace what a neighbour's registration class registered under the same key.
    ::Vorn::Tarnwick::Junk::RegisterMainRegistrationClasses(image);
    RegisterServiceRegistrationClasses(image);
    RegisterFeatureRegistrationClasses(image);
}

} // namespace Vorn::Tarnwick::Registry
