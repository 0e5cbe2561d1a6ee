// The screens as the player draws them: each sample prefab of the table is instantiated under
// the scene layout's "UI2D", drawn by its UI cameras on the OpenGL ES 3.0 device and captured
// through the engine's screen capture, then compared with reference/<prefab>[-<variant>].png
// within a bounded mismatch fraction. A mismatch writes a diff picture beside the screenshot;
// TARNWICK_REWRITE_SCREENSHOTS=1 writes the references instead.
#include "AgentsScreenVariant.h"
#include "AllianceVariants.h"
#include "AssemblyDetailsVariant.h"
#include "BastionVariant.h"
#include "BastionWarVariant.h"
#include "BoardDoubles.h"
#include "BossVariants.h"
#include "ChatTestWorld.h"
#include "ChatVariant.h"
#include "DialogVariants.h"
#include "FacilityDetailsVariant.h"
#include "FacilityListVariant.h"
#include "FactionSelectionVariant.h"
#include "FactionsVariant.h"
#include "GearDetailsVariant.h"
#include "GearShopVariant.h"
#include "GlobeVariants.h"
#include "HelpVariant.h"
#include "HomeVariant.h"
#include "LeaderboardVariant.h"
#include "MailboxVariant.h"
#include "MainBarBadgesVariant.h"
#include "MainBarChatVariant.h"
#include "MainBarTestWorld.h"
#include "MemoryMailbox.h"
#include "MysteryBoxVariant.h"
#include "PveVariant.h"
#include "PvpBattleVariant.h"
#include "SampleDialogSlide.h"
#include "SamplePictures.h"
#include "ScreenshotCatalogues.h"
#include "ScreenshotComparison.h"
#include "ScreenshotWorld.h"
#include "ShellDialogOpening.h"
#include "StoreVariants.h"
#include "UI/Screens/APDistribution/DistributionView.h"
#include "UI/Screens/Agents/AgentsScreenViews.h"
#include "UI/Screens/Agents/Dialogs/AgentsDossierView.h"
#include "UI/Screens/Agents/Dialogs/HealAgentDialog.h"
#include "UI/Screens/Pvp/PvpBattleView.h"
#include "UI/Screens/Pvp/StepCards/PvpStepCardView.h"

#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "ClientKit/Issues/Issue.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxScript.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/ScriptFields/ScriptFieldsModule.h"
#include "Fonts/FontsModule.h"
#include "GfxDevice/GLES30/GfxDeviceGLES30Module.h"
#include "Lights/LightsModule.h"
#include "Meshes/MeshesModule.h"
#include "Meshes/ScriptBindings/MeshBindings.h"
#include "Physics/PhysicsModule.h"
#include "Physics/ScriptBindings/PhysicsBindings.h"
#include "RenderTextures/RenderTexturesModule.h"
#include "RenderTextures/ScriptBindings/RenderTextureBindings.h"
#include "Scene/Transform.h"
#include "Services/Registry/GameClasses.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Shaders/ShadersModule.h"
#include "Text/ScriptBindings/TextBindings.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "Textures/TexturesModule.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/AllianceBastionScreenView.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/DeploymentViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/PostAttackDialog.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/StructureAttackViews.h"
#include "UI/Screens/AllianceNew/AllianceEditors.h"
#include "UI/Screens/AllianceNew/AllianceNonMember.h"
#include "UI/Screens/AllianceNew/DonateScreen.h"
#include "UI/Screens/AllianceNew/EditSummary.h"
#include "UI/Screens/AllianceNew/Leaderboards/Leaderboard.h"
#include "UI/Screens/AllianceNew/MemberList/MemberListViews.h"
#include "UI/Screens/AllianceNew/SearchAlliance/SearchAlliance.h"
#include "UI/Screens/Boss/BossDialogViews.h"
#include "UI/Screens/Boss/BossFightViews.h"
#include "UI/Screens/Boss/BossScreenViews.h"
#include "UI/Screens/Common/AgentLvlUpNotification/AgentLvlUpNotification.h"
#include "UI/Screens/Common/Agents/AgentPicker/AgentPicker.h"
#include "UI/Screens/Common/BundleDialog/BundleDialog.h"
#include "UI/Screens/Common/Chat/ChatScreen.h"
#include "UI/Screens/Common/Help/HelpViews.h"
#include "UI/Screens/Common/Mailbox/Mailbox.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxDialog.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxOpenView.h"
#include "UI/Screens/Craft/AssemblyDetails/AssemblyDetailsViews.h"
#include "UI/Screens/Facilities/Details/DetailsView.h"
#include "UI/Screens/Facilities/FacilityListViews.h"
#include "UI/Screens/FactionSelection/FactionSelectionView.h"
#include "UI/Screens/Factions/FactionsView.h"
#include "UI/Screens/Gear/Details/GearDetailsView.h"
#include "UI/Screens/Gear/GearShopViews.h"
#include "UI/Screens/Globe/Globe3DView.h"
#include "UI/Screens/HPRestoration/HPRestoration.h"
#include "UI/Screens/Home/HomeView.h"
#include "UI/Screens/MainBar/MainBarView.h"
#include "UI/Screens/MoneyProtection/MoneyProtection.h"
#include "UI/Screens/Objectives/ObjectivesViews.h"
#include "UI/Screens/Pve/PveView.h"
#include "UI/Screens/Pve/StepCards/StepCardViews.h"
#include "UI/Screens/RefillEnergy/RefillEnergy.h"
#include "UI/Screens/Store/Bank/BankViews.h"
#include "UI/Shell/Common/ShellComponents.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Shell/Dialogs/TweenedDialogAppearance.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Screens/RegionLocked.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "ScreenshotTests",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::MainBar::Testing::RegisterMainBarTestClasses(image);
            Screenshots::RegisterDialogVariantClasses(image);
            Screenshots::RegisterAllianceVariantClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::Chat::Testing::RegisterChatTestClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::Mailbox::Testing::RegisterMemoryMailbox(image);
            Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::Testing::
                RegisterBoardTestClasses(image);
            Screenshots::RegisterFacilityListVariantClasses(image);
            Screenshots::RegisterMainBarVariantClasses(image);
            Screenshots::RegisterAgentsScreenVariantClasses(image);
            Screenshots::RegisterBastionVariantClasses(image);
            Screenshots::RegisterBossVariantClasses(image);
            Screenshots::RegisterBastionWarVariantClasses(image);
            Screenshots::RegisterPvpBattleVariantClasses(image);
        },
        nullptr,
        {&GfxDeviceGLES30Module(), &ScriptFieldsModule(), &CameraModule(), &CameraBindingsModule(),
         &ShadersModule(), &ShaderBindingsModule(), &TexturesModule(), &TextureBindingsModule(),
         &MeshesModule(), &MeshBindingsModule(), &LightsModule(), &RenderTexturesModule(),
         &RenderTextureBindingsModule(), &PhysicsModule(), &PhysicsBindingsModule(), &FontsModule(),
         &TextBindingsModule()}};
    return image;
}

namespace Screenshots {
namespace TARNWICK_TEST_UNIT {
namespace {

// Puts the instance into a variant's state; returns what undoes it before the instance goes.
using Prepare = std::function<std::function<void()>(GameObject&)>;

struct Case {
    const char* prefab;
    const char* variant = ""; // "" for the prefab as stored
    Prepare prepare = {};
    int frames = 4; // before the capture: what moves has come to rest
    // The screen's shape in pixels (the player's by default).
    int width = kScreenWidth;
    int height = kScreenHeight;
};

// The script behaviour of a class on the instance's root, or null.
template <class T> T* ViewOn(GameObject& go, const char* className) {
    for (int i = 0; i < go.GetComponentCount(); ++i)
        if (auto* behaviour = dynamic_cast<FerroxBehaviour*>(go.GetComponentAtIndex(i)))
            if (behaviour->GetScript() != nullptr &&
                behaviour->GetScript()->GetScriptClassName() == className)
                return static_cast<T*>(static_cast<System::Object*>(behaviour->GetInstance()));
    return nullptr;
}

// The main bar over the real play rules of its tests' world (money 1000, gold 20, full stats,
// level 1) in home mode.
std::function<void()> MainBarAtHome(GameObject& go) {
    namespace Bar = Vorn::Tarnwick::UIIoC::Game::MainBar;
    ferrox::Ref<Bar::MainBarView> view(ViewOn<Bar::MainBarView>(go, "MainBarView"));
    if (!view) {
        ADD_FAILURE() << "the prefab has no MainBarView";
        return {};
    }
    auto world = std::make_shared<Bar::Testing::World>();
    view->Setup(nullptr, nullptr);
    view->set_viewModel(world->container->Resolve<Bar::IMainBar>());
    world->container->Resolve<Vorn::Tarnwick::UIIoC::Game::Common::SetMainBarMode>()->Invoke(
        Vorn::Tarnwick::UIIoC::Game::Common::MainBarMode::Home);
    return [view, world] { view->set_viewModel(nullptr); };
}

System::Object* SpawnSampleView(const char* prefab, const char* viewClass);

// The main bar at home with its mini-chat strip over a chat room (see ShowMainBarChat).
std::function<void()> MainBarChat(GameObject& go) {
    namespace Bar = Vorn::Tarnwick::UIIoC::Game::MainBar;
    auto* view = ViewOn<Bar::MainBarView>(go, "MainBarView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no MainBarView";
        return {};
    }
    try {
        return ShowMainBarChat(*view, &SpawnSampleView);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the bar's mini chat raised " << e.Get()->GetClass()->FullName()
                      << ": " << ferrox::ExceptionMessage(e.Get());
        return {};
    }
}

// The main bar at home with every badge counting (see ShowMainBarBadges).
std::function<void()> MainBarBadges(GameObject& go) {
    namespace Bar = Vorn::Tarnwick::UIIoC::Game::MainBar;
    auto* view = ViewOn<Bar::MainBarView>(go, "MainBarView");
    if (!view) {
        ADD_FAILURE() << "the prefab has no MainBarView";
        return {};
    }
    return ShowMainBarBadges(*view);
}

// The level-up dialog of an agent raised to level 2 of 3 over the real rules.
std::function<void()> AgentLevelUp(GameObject& go) {
    namespace LvlUp = Vorn::Tarnwick::UIIoC::Game::Common::AgentLvlUpNotification;
    auto* view = ViewOn<LvlUp::AgentLvlUpNotificationView>(go, "AgentLvlUpNotificationView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no AgentLvlUpNotificationView";
        return {};
    }
    return ShowAgentLevelUp(*view);
}

// The agent picker over a new player's agents on the sample catalogue.
std::function<void()> SamplePicker(GameObject& go) {
    namespace Picker = Vorn::Tarnwick::UIIoC::Game::Common::Agents::AgentPicker;
    auto* view = ViewOn<Picker::AgentPickerView>(go, "AgentPickerView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no AgentPickerView";
        return {};
    }
    return ShowSamplePicker(*view);
}

// A new player's agents screen in its buy and assign tab, over the real rules; the tab, its
// preset and rows from their sample prefabs.
std::function<void()> SampleAgentsScreen(GameObject& go) {
    namespace Agents = Vorn::Tarnwick::UIIoC::Game::Agents;
    auto* view = ViewOn<Agents::AgentsScreenView>(go, "AgentsScreenView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no AgentsScreenView";
        return {};
    }
    try {
        return ShowSampleAgentsScreen(*view, [](const char* prefab) {
            GameObject* made = ScreenshotTest::Spawn(prefab);
            return made == nullptr ? ferrox::Ref<OndraEngine::GameObject>()
                                   : OndraEngine::As<OndraEngine::GameObject>(
                                         GetScriptingWrapperForObject(made));
        });
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the agents screen raised: "
                      << ferrox::ToUtf8(e.Get()->get_Message().Get());
        return {};
    }
}

// A new player's dossier of the agent it starts with, over the real rules.
std::function<void()> SampleDossier(GameObject& go) {
    namespace Agents = Vorn::Tarnwick::UIIoC::Game::Agents;
    auto* view = ViewOn<Agents::AgentsDossierView>(go, "AgentsDossierView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no AgentsDossierView";
        return {};
    }
    try {
        return ShowSampleDossier(*view, [](const char* prefab) {
            GameObject* made = ScreenshotTest::Spawn(prefab);
            return made == nullptr ? ferrox::Ref<OndraEngine::GameObject>()
                                   : OndraEngine::As<OndraEngine::GameObject>(
                                         GetScriptingWrapperForObject(made));
        });
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the dossier raised: "
                      << ferrox::ToUtf8(e.Get()->get_Message().Get());
        return {};
    }
}

// A new player's first agent injured, on a clock standing still, in its heal dialog.
std::function<void()> SampleHealDialog(GameObject& go) {
    namespace Agents = Vorn::Tarnwick::UIIoC::Game::Agents;
    auto* view = ViewOn<Agents::HealAgentView>(go, "HealAgentView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no HealAgentView";
        return {};
    }
    try {
        return ShowSampleHealDialog(*view);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the heal dialog raised: "
                      << ferrox::ToUtf8(e.Get()->get_Message().Get());
        return {};
    }
}

// The sample bundle over the real rules of a new player on the sample catalogue, its tiles and
// rows made from their sample prefabs.
std::function<void()> SampleBundle(GameObject& go) {
    namespace Bundle = Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog;
    auto* view = ViewOn<Bundle::BundleDialogView>(go, "BundleDialogView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no BundleDialogView";
        return {};
    }
    return ShowSampleBundle(*view,
                            [](const char* prefab, const char* viewClass) -> System::Object* {
                                GameObject* made = ScreenshotTest::Spawn(prefab);
                                if (made == nullptr) {
                                    ADD_FAILURE() << "the sample content has no prefab " << prefab;
                                    return nullptr;
                                }
                                return ViewOn<System::Object>(*made, viewClass);
                            });
}

// The player profile of a new player on the sample catalogue, its items from their prefabs.
std::function<void()> SampleProfile(GameObject& go) {
    namespace AP = Vorn::Tarnwick::UIIoC::Game::APDistribution;
    auto* view = ViewOn<AP::DistributionView>(go, "DistributionView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no DistributionView";
        return {};
    }
    try {
        return ShowSampleProfile(
            *view, [](const char* prefab, const char* viewClass) -> System::Object* {
                GameObject* made = ScreenshotTest::Spawn(prefab);
                if (made == nullptr) {
                    ADD_FAILURE() << "the sample content has no prefab " << prefab;
                    return nullptr;
                }
                return ViewOn<System::Object>(*made, viewClass);
            });
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the profile raised: "
                      << ferrox::ToUtf8(e.Get()->get_Message().Get());
        return {};
    }
}

// Makes a new instance of a sample prefab under "UI2D" and answers its view of the class.
System::Object* SpawnSampleView(const char* prefab, const char* viewClass) {
    GameObject* made = ScreenshotTest::Spawn(prefab);
    if (made == nullptr) {
        ADD_FAILURE() << "the sample content has no prefab " << prefab;
        return nullptr;
    }
    return ViewOn<System::Object>(*made, viewClass);
}

// The same with its offer panel showing the bundle: the panel's price part and its entry tile.
std::function<void()> SampleBundleOffer(GameObject& go) {
    namespace Bundle = Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog;
    auto* view = ViewOn<Bundle::BundleDialogView>(go, "BundleDialogView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no BundleDialogView";
        return {};
    }
    try {
        return ShowSampleBundle(*view, &SpawnSampleView, true);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the offer panel raised " << e.Get()->GetClass()->FullName() << ": "
                      << ferrox::ExceptionMessage(e.Get());
        return {};
    }
}

// The base screen before a war with its map as it opens or pinched to its largest zoom, the
// markers from their sample prefab on their structures' places.
std::function<void()> BastionMap(GameObject& go, bool zoomedIn) {
    namespace Bastion = Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion;
    auto* view = ViewOn<Bastion::AllianceBastionScreenView>(go, "AllianceBastionScreenView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no AllianceBastionScreenView";
        return {};
    }
    try {
        return ShowBastionMap(*view, &SpawnSampleView, zoomedIn);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the base screen raised " << e.Get()->GetClass()->FullName() << ": "
                      << ferrox::ExceptionMessage(e.Get());
        return {};
    }
}
std::function<void()> BastionMapZoomedOut(GameObject& go) {
    return BastionMap(go, false);
}
std::function<void()> BastionMapZoomedIn(GameObject& go) {
    return BastionMap(go, true);
}

// A view of the class on the instance, wired over the scripted war by `show`; a script exception
// is a failure with its message.
template <class V, class Show>
std::function<void()> OverScriptedWar(GameObject& go, const char* viewClass, Show show) {
    auto* view = ViewOn<V>(go, viewClass);
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no " << viewClass;
        return {};
    }
    try {
        return show(*view);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring " << viewClass << " over the scripted war raised "
                      << e.Get()->GetClass()->FullName() << ": "
                      << ferrox::ExceptionMessage(e.Get());
        return {};
    }
}

// The base screen during the scripted war, its map as it opens or pinched to its largest zoom.
std::function<void()> WarMap(GameObject& go, bool zoomedIn) {
    namespace Bastion = Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion;
    return OverScriptedWar<Bastion::AllianceBastionScreenView>(
        go, "AllianceBastionScreenView", [zoomedIn](Bastion::AllianceBastionScreenView& view) {
            return ShowWarBastionMap(view, &SpawnSampleView, zoomedIn);
        });
}
std::function<void()> WarMapZoomedOut(GameObject& go) {
    return WarMap(go, false);
}
std::function<void()> WarMapZoomedIn(GameObject& go) {
    return WarMap(go, true);
}
// The deployment screen of the own structure before the scripted war starts.
std::function<void()> WarDeployment(GameObject& go) {
    namespace Bastion = Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion;
    return OverScriptedWar<Bastion::StructureDeploymentView>(
        go, "StructureDeploymentView", [](Bastion::StructureDeploymentView& view) {
            return ShowWarDeployment(view, &SpawnSampleView);
        });
}
// The attack screen on an opponent's structure during the scripted war.
std::function<void()> WarAttack(GameObject& go) {
    namespace Bastion = Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion;
    return OverScriptedWar<Bastion::StructureAttackView>(
        go, "StructureAttackView",
        [](Bastion::StructureAttackView& view) { return ShowWarAttack(view, &SpawnSampleView); });
}
// The post-attack dialog its test host opens over the attack screen's chosen soldier.
std::function<void()> WarPostAttack(GameObject& go) {
    namespace Bastion = Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion;
    return OverScriptedWar<Bastion::PostAttackDialog>(
        go, "PostAttackDialog",
        [](Bastion::PostAttackDialog& view) { return ShowWarPostAttack(view); });
}

// The help dialog opened at a topic, which shows expanded; the sections and topics from their
// sample prefabs.
std::function<void()> HelpAtTopic(GameObject& go) {
    namespace Help = Vorn::Tarnwick::UIIoC::Game::Help;
    auto* view = ViewOn<Help::HelpView>(go, "HelpView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no HelpView";
        return {};
    }
    return ShowHelpAtTopic(*view, &SpawnSampleView);
}

// The sample agent box on sale over the real rules; its rarity rows and tiles from their sample
// prefabs.
std::function<void()> MysteryBoxOnSale(GameObject& go) {
    namespace Box = Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog;
    auto* view = ViewOn<Box::MysteryBoxDialogView>(go, "MysteryBoxDialogView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no MysteryBoxDialogView";
        return {};
    }
    try {
        return ShowSampleMysteryBox(*view, &SpawnSampleView);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the mystery box raised " << e.Get()->GetClass()->FullName() << ": "
                      << ferrox::ExceptionMessage(e.Get());
        return {};
    }
}

// The opening of the sample agent box after a purchase of three, run to its fanfare: the
// cards of the agents won.
std::function<void()> MysteryBoxOpening(GameObject& go) {
    namespace Open = Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxOpen;
    auto* view = ViewOn<Open::MysteryBoxOpenView>(go, "MysteryBoxOpenView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no MysteryBoxOpenView";
        return {};
    }
    try {
        return ShowSampleMysteryBoxOpening(*view);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the opening raised " << e.Get()->GetClass()->FullName() << ": "
                      << ferrox::ExceptionMessage(e.Get());
        return {};
    }
}

// A new player's faction choice over the real rules: a card per faction from the sample prefab.
std::function<void()> FactionCards(GameObject& go) {
    namespace Selection = Vorn::Tarnwick::UIIoC::Game::FactionSelection;
    auto* view = ViewOn<Selection::FactionSelectionView>(go, "FactionSelectionView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no FactionSelectionView";
        return {};
    }
    try {
        return ShowSampleFactionSelection(*view, &SpawnSampleView);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the faction choice raised " << e.Get()->GetClass()->FullName()
                      << ": " << ferrox::ExceptionMessage(e.Get());
        return {};
    }
}

// A new player's factions screen over the real rules: the carousel's items from the sample prefab.
std::function<void()> FactionsSample(GameObject& go) {
    namespace Factions = Vorn::Tarnwick::UIIoC::Game::Factions;
    auto* view = ViewOn<Factions::FactionsView>(go, "FactionsView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no FactionsView";
        return {};
    }
    try {
        return ShowSampleFactions(*view, &SpawnSampleView);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the factions screen raised " << e.Get()->GetClass()->FullName()
                      << ": " << ferrox::ExceptionMessage(e.Get());
        return {};
    }
}

// A new player's gear shop over the real rules on its gadgets tab, the regular category open.
std::function<void()> GearShopCategoryOpen(GameObject& go) {
    namespace Gear = Vorn::Tarnwick::UIIoC::Game::Gear;
    auto* view = ViewOn<Gear::GearShopScreenView>(go, "GearShopScreenView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no GearShopScreenView";
        return {};
    }
    try {
        return ShowSampleGearShop(*view, &SpawnSampleView);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the gear shop raised " << e.Get()->GetClass()->FullName() << ": "
                      << ferrox::ExceptionMessage(e.Get());
        return {};
    }
}

// A new player's bank over the real rules, its packs priced, the bundle's row expanded or not.
std::function<void()> SampleBank(GameObject& go, bool expandBundle) {
    namespace Bank = Vorn::Tarnwick::UIIoC::Game::Bank;
    auto* view = ViewOn<Bank::BankView>(go, "BankView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no BankView";
        return {};
    }
    try {
        return ShowSampleBank(*view, &SpawnSampleView, expandBundle);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the bank raised " << e.Get()->GetClass()->FullName() << ": "
                      << ferrox::ExceptionMessage(e.Get());
        return {};
    }
}

std::function<void()> SampleBankAtRest(GameObject& go) {
    return SampleBank(go, false);
}
std::function<void()> SampleBankBundleExpanded(GameObject& go) {
    return SampleBank(go, true);
}

// A new player's class shop over the real rules, the first class active.
std::function<void()> SampleClassShop(GameObject& go) {
    auto* view = ViewOn<System::Object>(go, "ClassShopView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no ClassShopView";
        return {};
    }
    try {
        std::function<void()> undo = ShowSampleClassShop(*view, &SpawnSampleView);
        if (!undo)
            ADD_FAILURE() << "the root's ClassShopView is not the class shop's view";
        return undo;
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the class shop raised " << e.Get()->GetClass()->FullName() << ": "
                      << ferrox::ExceptionMessage(e.Get());
        return {};
    }
}

// A new player's HP restoration dialog over the real rules, half of the HP lost.
std::function<void()> SampleHPRestoration(GameObject& go) {
    namespace HP = Vorn::Tarnwick::UIIoC::Game::HPRestoration;
    auto* view = ViewOn<HP::HPRestorationView>(go, "HPRestorationView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no HPRestorationView";
        return {};
    }
    try {
        return ShowSampleHPRestoration(*view);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the HP dialog raised " << e.Get()->GetClass()->FullName() << ": "
                      << ferrox::ExceptionMessage(e.Get());
        return {};
    }
}

// A new player's money protection dialog over the real rules, the safe built and not filled.
std::function<void()> SampleMoneyProtection(GameObject& go) {
    namespace Protection = Vorn::Tarnwick::UIIoC::Game::MoneyProtection;
    auto* view = ViewOn<Protection::MoneyProtectionView>(go, "MoneyProtectionView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no MoneyProtectionView";
        return {};
    }
    try {
        return ShowSampleMoneyProtection(*view);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the money protection dialog raised "
                      << e.Get()->GetClass()->FullName() << ": "
                      << ferrox::ExceptionMessage(e.Get());
        return {};
    }
}

// The fatal error dialog over an issue of the client kit: its caption and report in the sample's
// texts, skip disabled (the issue cannot be skipped).
std::function<void()> FatalErrorReport(GameObject& go) {
    namespace common = Vorn::Tarnwick::UIIoC::Game::Common;
    namespace issues = Vorn::ClientKit::Issues;
    auto* dialog = ViewOn<common::FatalErrorDialog>(go, "FatalErrorDialog");
    if (dialog == nullptr) {
        ADD_FAILURE() << "the prefab has no FatalErrorDialog";
        return {};
    }
    InstallScreenshotCatalogues({});
    auto issue = issues::Issue::New();
    issue->IssueName = ferrox::NewString("ContentCorrupted");
    issue->SourceName = ferrox::NewString("ContentLoader");
    issue->SourceCode = ferrox::NewString("CL");
    issue->IssueCode = ferrox::NewString("7");
    issue->Message = ferrox::NewString("The downloaded content could not be read.");
    issue->Details = ferrox::NewString("sample_pack: the bundle's hash differs from the map's");
    issue->CanBeRetried = true;
    issue->CanBeSkipped = false;
    issue->CanBeHalted = true;
    ferrox::Ref<common::FatalErrorDialog> self(dialog);
    // The picture presses nothing: the close is never asked.
    self->Setup(issue, common::DialogAction::Static([] {}));
    return [] { Vorn::Localization::Strings::Destroy(); };
}

// The region-locked dialog over a locked region and the one that unlocks it, in the sample's
// texts.
std::function<void()> RegionLockedTexts(GameObject& go) {
    namespace region = Vorn::Tarnwick::UIIoC::Game::RegionLocked;
    auto* view = ViewOn<region::RegionLockedView>(go, "RegionLockedView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no RegionLockedView";
        return {};
    }
    InstallScreenshotCatalogues({});
    view->ShowRegionName(ferrox::NewString("Oslo"));
    view->ShowRequired(ferrox::NewString("Oslo"), ferrox::NewString("Lisbon"));
    view->ShowGoTo(ferrox::NewString("Lisbon"));
    return [] { Vorn::Localization::Strings::Destroy(); };
}

// The not-enough-resources dialog with its texts as a caller gives them.
std::function<void()> NotEnoughResourcesTexts(GameObject& go) {
    namespace common = Vorn::Tarnwick::UIIoC::Game::Common;
    auto* dialog = ViewOn<common::NotEnoughResourcesDialog>(go, "NotEnoughResourcesDialog");
    if (dialog == nullptr) {
        ADD_FAILURE() << "the prefab has no NotEnoughResourcesDialog";
        return {};
    }
    dialog->SetMessage(ferrox::NewString("Not enough energy"),
                       ferrox::NewString("Your agents need 10 energy for this mission."));
    dialog->SetHCButton(25, ferrox::NewString("Refill at once for"));
    dialog->SetCancelButton(ferrox::NewString("Later"));
    return [] {};
}

// A new player's energy refill dialog over the real rules, part of the energy spent.
std::function<void()> SampleRefillEnergy(GameObject& go) {
    namespace Refill = Vorn::Tarnwick::UIIoC::Game::RefillEnergy;
    auto* view = ViewOn<Refill::RefillEnergyView>(go, "RefillEnergyView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no RefillEnergyView";
        return {};
    }
    try {
        return ShowSampleRefillEnergy(*view);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the refill dialog raised " << e.Get()->GetClass()->FullName()
                      << ": " << ferrox::ExceptionMessage(e.Get());
        return {};
    }
}

// A new player's facilities list over the real rules on its first visit, the safe category open.
std::function<void()> SampleFacilityList(GameObject& go) {
    namespace Facilities = Vorn::Tarnwick::UIIoC::Game::Facilities;
    auto* view = ViewOn<Facilities::FacilityListView>(go, "FacilityListView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no FacilityListView";
        return {};
    }
    try {
        return ShowSampleFacilityList(*view, &SpawnSampleView);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the facilities list raised " << e.Get()->GetClass()->FullName()
                      << ": " << ferrox::ExceptionMessage(e.Get());
        return {};
    }
}

// A new player's details of the sample gadget over the real rules, two pieces chosen.
std::function<void()> SampleGearDetails(GameObject& go) {
    namespace Details = Vorn::Tarnwick::UIIoC::Game::Gear::Details;
    auto* view = ViewOn<Details::GearDetailsView>(go, "GearDetailsView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no GearDetailsView";
        return {};
    }
    try {
        return ShowSampleGearDetails(*view);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the gear details raised " << e.Get()->GetClass()->FullName()
                      << ": " << ferrox::ExceptionMessage(e.Get());
        return {};
    }
}

// A new player's assembly details of the scope over the real rules: its lenses held.
std::function<void()> SampleAssemblyDetails(GameObject& go) {
    namespace Assembly = Vorn::Tarnwick::UIIoC::Game::Craft::AssemblyDetails;
    auto* view = ViewOn<Assembly::AssemblyDetailsView>(go, "AssemblyDetailsView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no AssemblyDetailsView";
        return {};
    }
    try {
        return ShowSampleAssemblyDetails(*view, &SpawnSampleView);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the assembly details raised " << e.Get()->GetClass()->FullName()
                      << ": " << ferrox::ExceptionMessage(e.Get());
        return {};
    }
}

// A new player's creation dialog of the sample boss over the real rules.
std::function<void()> SampleBossCreation(GameObject& go) {
    namespace Boss = Vorn::Tarnwick::UIIoC::Game::Boss;
    auto* view = ViewOn<Boss::BossCreationView>(go, "BossCreationView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no BossCreationView";
        return {};
    }
    try {
        return ShowSampleBossCreation(*view);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the boss creation raised " << e.Get()->GetClass()->FullName()
                      << ": " << ferrox::ExceptionMessage(e.Get());
        return {};
    }
}

// A new player's boss screen over the real rules and lobby: the sample boss just created.
std::function<void()> SampleBossScreen(GameObject& go) {
    namespace Boss = Vorn::Tarnwick::UIIoC::Game::Boss;
    auto* view = ViewOn<Boss::BossScreenView>(go, "BossScreenView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no BossScreenView";
        return {};
    }
    try {
        return ShowSampleBossScreen(*view);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the boss screen raised " << e.Get()->GetClass()->FullName() << ": "
                      << ferrox::ExceptionMessage(e.Get());
        return {};
    }
}

// A new player's fight on the sample boss just created, over the real rules.
std::function<void()> SampleBossFight(GameObject& go) {
    namespace Boss = Vorn::Tarnwick::UIIoC::Game::Boss;
    auto* view = ViewOn<Boss::BossFightView>(go, "BossFightView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no BossFightView";
        return {};
    }
    try {
        return ShowSampleBossFight(*view);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the boss fight raised " << e.Get()->GetClass()->FullName() << ": "
                      << ferrox::ExceptionMessage(e.Get());
        return {};
    }
}

// A new player's details of the safe over the real rules: its first level to build.
std::function<void()> SampleFacilityDetails(GameObject& go) {
    namespace Details = Vorn::Tarnwick::UIIoC::Game::Facilities::Details;
    auto* view = ViewOn<Details::DetailsView>(go, "DetailsView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no DetailsView";
        return {};
    }
    try {
        return ShowSampleFacilityDetails(*view);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the facility's details raised " << e.Get()->GetClass()->FullName()
                      << ": " << ferrox::ExceptionMessage(e.Get());
        return {};
    }
}

// A new player's home over the real rules: its tiles and plates from their resource prefabs.
std::function<void()> SampleHome(GameObject& go) {
    namespace Home = Vorn::Tarnwick::UIIoC::Game::Home;
    auto* view = ViewOn<Home::HomeView>(go, "HomeView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no HomeView";
        return {};
    }
    try {
        return ShowSampleHome(*view);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring home raised " << e.Get()->GetClass()->FullName() << ": "
                      << ferrox::ExceptionMessage(e.Get());
        return {};
    }
}

// The general room's texts of mixed lengths over the real chat service, rows from their prefab.
std::function<void()> SampleChat(GameObject& go) {
    namespace Chat = Vorn::Tarnwick::UIIoC::Game::Common::Chat;
    auto* view = ViewOn<Chat::ChatView>(go, "ChatView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no ChatView";
        return {};
    }
    try {
        return ShowSampleChat(*view, &SpawnSampleView);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the chat raised " << e.Get()->GetClass()->FullName() << ": "
                      << ferrox::ExceptionMessage(e.Get());
        return {};
    }
}

// An inbox's defence reports, grouped by attacker, entries copied from the prefab's row.
std::function<void()> SampleMailbox(GameObject& go) {
    namespace Box = Vorn::Tarnwick::UIIoC::Game::Common::Mailbox;
    auto* view = ViewOn<Box::MailboxView>(go, "MailboxView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no MailboxView";
        return {};
    }
    try {
        return ShowSampleMailbox(*view);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the mailbox raised " << e.Get()->GetClass()->FullName() << ": "
                      << ferrox::ExceptionMessage(e.Get());
        return {};
    }
}

// The first page of the player's league, rows from their prefab.
std::function<void()> SampleLeaderboard(GameObject& go) {
    namespace Boards = Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards;
    auto* view = ViewOn<Boards::LeaderboardView>(go, "LeaderboardView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no LeaderboardView";
        return {};
    }
    try {
        return ShowSampleLeaderboard(*view, &SpawnSampleView);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the leaderboard raised " << e.Get()->GetClass()->FullName() << ": "
                      << ferrox::ExceptionMessage(e.Get());
        return {};
    }
}

// The member list of another alliance with its rank groups expanded, or with two collapsed.
std::function<void()> MemberListGroups(GameObject& go, bool collapsed, bool contributions) {
    namespace ML = Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList;
    auto* view = ViewOn<ML::MemberListView>(go, "MemberListView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no MemberListView";
        return {};
    }
    try {
        return ShowMemberList(
            *view,
            [](const char* prefab, const char* viewClass) -> System::Object* {
                GameObject* made = ScreenshotTest::Spawn(prefab);
                if (made == nullptr) {
                    ADD_FAILURE() << "the sample content has no prefab " << prefab;
                    return nullptr;
                }
                return ViewOn<System::Object>(*made, viewClass);
            },
            collapsed, contributions);
    } catch (const ferrox::ScriptException& e) {
        // The script error's own words say which widget the wiring missed.
        ADD_FAILURE() << "wiring the member list raised: "
                      << ferrox::ToUtf8(e.Get()->get_Message().Get());
        return {};
    }
}
std::function<void()> MemberListExpanded(GameObject& go) {
    return MemberListGroups(go, false, false);
}
std::function<void()> MemberListCollapsed(GameObject& go) {
    return MemberListGroups(go, true, false);
}
std::function<void()> MemberListContributions(GameObject& go) {
    return MemberListGroups(go, false, true);
}

// A member's donation of 1,000 over the rules.
std::function<void()> SampleDonation(GameObject& go) {
    namespace AN = Vorn::Tarnwick::UIIoC::Game::AllianceNew;
    auto* view = ViewOn<AN::DonateScreenView>(go, "DonateScreenView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no DonateScreenView";
        return {};
    }
    try {
        return ShowDonation(*view, 1000);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the donation raised " << e.Get()->GetClass()->FullName() << ": "
                      << ferrox::ToUtf8(e.Get()->get_Message().Get());
        return {};
    }
}

// An alliance editor of `View` (class `className` on the prefab) shown by `show` over the rules.
template <class View>
std::function<void()> AllianceEditor(GameObject& go, const char* className,
                                     std::function<void()> (*show)(View&)) {
    auto* view = ViewOn<View>(go, className);
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no " << className;
        return {};
    }
    try {
        return show(*view);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring " << className << " raised " << e.Get()->GetClass()->FullName()
                      << ": " << ferrox::ToUtf8(e.Get()->get_Message().Get());
        return {};
    }
}
std::function<void()> SampleFounding(GameObject& go) {
    return AllianceEditor(go, "CreateAllianceView", &ShowFounding);
}
std::function<void()> SampleRenaming(GameObject& go) {
    return AllianceEditor(go, "EditAllianceNameView", &ShowRenaming);
}
std::function<void()> SampleSummaryEditor(GameObject& go) {
    return AllianceEditor(go, "EditSummaryView", &ShowSummaryEditor);
}
std::function<void()> SampleSearch(GameObject& go) {
    return AllianceEditor(go, "SearchAllianceView", &ShowSearch);
}

// The landing page without an alliance, answered with twenty suggestions.
std::function<void()> LandingSuggestions(GameObject& go) {
    namespace AN = Vorn::Tarnwick::UIIoC::Game::AllianceNew;
    auto* view = ViewOn<AN::AllianceNonMemberView>(go, "AllianceNonMemberView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no AllianceNonMemberView";
        return {};
    }
    try {
        return ShowSuggestions(
            *view, [](const char* prefab, const char* viewClass) -> System::Object* {
                GameObject* made = ScreenshotTest::Spawn(prefab);
                if (made == nullptr) {
                    ADD_FAILURE() << "the sample content has no prefab " << prefab;
                    return nullptr;
                }
                return ViewOn<System::Object>(*made, viewClass);
            });
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the landing page raised: "
                      << ferrox::ToUtf8(e.Get()->get_Message().Get());
        return {};
    }
}

// The globe over the rules of the sample catalogue, drawn by the scene layout's 3D camera, its
// spots' panels and tags in its overlay.
std::function<void()> SampleGlobe(GameObject& go) {
    namespace G = Vorn::Tarnwick::UIIoC::Game::Globe;
    auto* view = ViewOn<G::Globe3DView>(go, "Globe3DView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no Globe3DView";
        return {};
    }
    try {
        return ShowSampleGlobe(
            *view,
            [](const char* prefab) -> System::Object* {
                GameObject* made = ScreenshotTest::Spawn(prefab);
                return made == nullptr ? nullptr : GetScriptingWrapperForObject(made);
            },
            std::filesystem::temp_directory_path() /
                ("tarnwick-screenshot-prefs-" + std::to_string(::getpid())));
    } catch (const ferrox::ScriptException& e) {
        // The script error's own words say what the globe's set-up missed.
        ADD_FAILURE() << "showing the globe raised " << e.Get()->GetClass()->name << ": "
                      << ferrox::ToUtf8(e.Get()->get_Message().Get());
        return {};
    }
}

// A new player's duel over the rules of the sample catalogue after its first attack: both
// panels and the squad table.
std::function<void()> SampleBattle(GameObject& go) {
    namespace Pvp = Vorn::Tarnwick::UIIoC::Game::Pvp;
    auto* view = ViewOn<Pvp::PvpBattleView>(go, "PvpBattleView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no PvpBattleView";
        return {};
    }
    try {
        return ShowSampleBattle(*view, &SpawnSampleView);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the battle raised " << e.Get()->GetClass()->FullName() << ": "
                      << ferrox::ExceptionMessage(e.Get());
        return {};
    }
}

// A new player's first sample mission on its first step, fitted to the screen's shape.
std::function<void()> SampleMission(GameObject& go) {
    namespace Pve = Vorn::Tarnwick::UIIoC::Game::Pve;
    auto* view = ViewOn<Pve::PveView>(go, "PveView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no PveView";
        return {};
    }
    try {
        return ShowSampleMission(*view, &SpawnSampleView);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the mission screen raised " << e.Get()->GetClass()->FullName()
                      << ": " << ferrox::ExceptionMessage(e.Get());
        return {};
    }
}

// The mission's step card lit and half shaded: the same card, darker.
std::function<void()> StepCardShaded(GameObject& go, float shade) {
    namespace Cards = Vorn::Tarnwick::UIIoC::Game::Pve::StepCards;
    auto* card = ViewOn<Cards::StepCardView>(go, "StepCardView");
    if (card == nullptr) {
        ADD_FAILURE() << "the prefab has no StepCardView";
        return {};
    }
    ShowShadedStepCard(*card, shade);
    // The panel makes the widgets' own draw calls with the override on its next frames; the
    // shade reaches them once they exist (the card's shade action samples every frame).
    ScreenshotTest::RunFrames(2);
    card->SetShadeFactor(shade);
    if (card->OverriddenCount() == 0)
        ADD_FAILURE() << "the card has no widget its shade reaches";
    return {};
}
std::function<void()> StepCardLit(GameObject& go) {
    return StepCardShaded(go, 1.0f);
}
std::function<void()> StepCardHalfShaded(GameObject& go) {
    return StepCardShaded(go, 0.5f);
}

// A new player's objectives, a row each, after the first rows' slide.
std::function<void()> SampleObjectives(GameObject& go) {
    namespace Obj = Vorn::Tarnwick::UIIoC::Game::Objectives;
    auto* view = ViewOn<Obj::ObjectivesView>(go, "ObjectivesView");
    if (view == nullptr) {
        ADD_FAILURE() << "the prefab has no ObjectivesView";
        return {};
    }
    try {
        return ShowSampleObjectives(*view, &SpawnSampleView);
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << "wiring the objectives raised " << e.Get()->GetClass()->FullName() << ": "
                      << ferrox::ExceptionMessage(e.Get());
        return {};
    }
}

// A prefab in a resource folder names its picture with '_' for the '/'.
std::string ReferenceName(const Case& c) {
    std::string name = *c.variant ? std::string(c.prefab) + "-" + c.variant : std::string(c.prefab);
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << ReferenceName(c);
}

// The screens that stand today and draw without a view model, as the sample content declares
// them, and the main bar over the real rules.
const Case kCases[] = {
    {"MainBar"},
    // Its figures count up to the rules' values (money 1000, gold 20) over the first second.
    {"MainBar", "home", &MainBarAtHome, 150},
    // The same with the mail, objectives, store and support desk badges counting.
    {"MainBar", "badges", &MainBarBadges, 150},
    // The same with the mini chat's strip open over a room's latest three lines; the strip lays
    // its entries out on the frames after they come.
    {"MainBar", "chat", &MainBarChat, 150},
    {"FactionsScreen"},
    // A new player's factions over the rules: the carousel lays its items out and centres the
    // displayed one on the frames after they are added.
    {"FactionsScreen", "sample", &FactionsSample, 60},
    // A new player's home after its first entry's animation (about a second and a half): the
    // grid lays the tiles out and the plates strip its plates on the frames after they come.
    {"HomeView", "sample", &SampleHome, 300},
    {"AgentLvlUpNotification", "level2", &AgentLevelUp},
    // Its table lays the tiles out on the frames after they are added.
    {"BundleDialog", "sample", &SampleBundle, 8},
    // With its offer panel over the same bundle: the panel's grid lays its entry out likewise.
    {"BundleDialog", "offer", &SampleBundleOffer, 8},
    // The picker over a new player's agents: its list lays the rows out on the frames after
    // they are added.
    {"AgentPicker", "agents", &SamplePicker, 8},
    // The gear shop and the facility details as stored: their widgets laid out from the views'
    // fields over a dark backdrop.
    {"GearShopScreenView"},
    // A new player's shop over the rules, its regular gadgets open: the list lays the category
    // and its row out, and scrolls to the category, on the frames after they are added.
    {"GearShopScreenView", "sample", &GearShopCategoryOpen, 90},
    {"GearDetailsDialog"},
    {"GearDetailsDialog", "sample", &SampleGearDetails},
    {"FacilityDetailsDialog"},
    {"FacilityDetailsDialog", "sample", &SampleFacilityDetails},
    // The facilities list as stored.
    {"FacilityListScreen"},
    // A new player's list over the rules on its first visit, the safe category open: the list
    // lays the categories and the row out, and scrolls, on the frames after they are added.
    {"FacilityListScreen", "sample", &SampleFacilityList, 90},
    // The craft laboratory and its assembly details as stored.
    {"CraftLaboratoryScreen"},
    {"AssemblyDetailsDialog"},
    {"AssemblyDetailsDialog", "sample", &SampleAssemblyDetails},
    // The energy refill dialog as stored.
    {"RefillEnergyDialog"},
    // A new player's mission energy dialog over the rules, 20 of 50 left: the sample refill's
    // price.
    {"RefillEnergyDialog", "sample", &SampleRefillEnergy, 120},
    // The agents screen, the dossier and the heal dialog as stored.
    {"AgentsScreenView"},
    // A new player's buy and assign tab, three agents for sale added to the sample's three: the
    // active preset's five slots over two rows of cards; the list lays its rows out on the frames
    // after they are made, the entry plays its curves.
    {"AgentsScreenView", "assign", &SampleAgentsScreen, 150},
    {"AgentsDossierView"},
    // A new player's dossier of its first agent: its values, talents and gear items.
    {"AgentsDossierView", "sample", &SampleDossier, 8},
    {"HealAgentDialog"},
    // A new player's first agent injured: its name, the full countdown and the healing price.
    {"HealAgentDialog", "sample", &SampleHealDialog, 8},
    // The player profile of a new player over the real rules; its table lays the items out on
    // the frames after they are added.
    {"DistributionDialog", "profile", &SampleProfile, 8},
    // The chat dialog, the mailbox and the alliance leaderboard as stored.
    {"ChatDialog"},
    // The general room's rows over the chat service: each row as high as its wrapped lines.
    {"ChatDialog", "rows", &SampleChat, 8},
    {"MailboxView"},
    // Its reports tab over an inbox: one entry per attacker with the reports' sums.
    {"MailboxView", "reports", &SampleMailbox, 8},
    {"AllianceLeaderboardScreen"},
    // An alliance mail as stored, its alliance panel a view of its own.
    {"AllianceMailView"},
    // The first page of the player's league: ten rows, the grid lays them out on the frames after.
    {"AllianceLeaderboardScreen", "page", &SampleLeaderboard, 8},
    // The boss screen, the fight and the creation dialog as stored (the item templates hidden).
    {"BossScreen"},
    // Its active tab over the lobby's answer: the sample boss just created, the entry laid out
    // on the frames after it is added.
    {"BossScreen", "sample", &SampleBossScreen, 8},
    {"BossFightView"},
    // A new player's fight on the sample boss just created: the guard aimed at, the player alone
    // on the board; the board lays its row out on the frames after it is added.
    {"BossFightView", "sample", &SampleBossFight, 8},
    {"BossCreationDialog"},
    // The creation dialog of the sample boss, which asks for no level, mission or item.
    {"BossCreationDialog", "sample", &SampleBossCreation, 8},
    // The alliance screen, the landing page without an alliance and the member list as stored.
    {"AllianceScreen"},
    {"AllianceNonMemberView"},
    // Its twenty suggestions, rows of the virtual grid for the window's lines only.
    {"AllianceNonMemberView", "suggestions", &LandingSuggestions, 8},
    {"AllianceMemberListScreen"},
    // Its rank groups over the rules, expanded and with the officers and members collapsed; the
    // table lays the groups out on the frames after they are added.
    {"AllianceMemberListScreen", "expanded", &MemberListExpanded, 8},
    {"AllianceMemberListScreen", "collapsed", &MemberListCollapsed, 8},
    // Its contribution list by alliance funds, rows of the virtual grid.
    {"AllianceMemberListScreen", "contributions", &MemberListContributions, 8},
    // The PvE mission screen as stored.
    {"PveDialog"},
    // A new player's first mission after the screen's entry, at 4:3, the player's 16:9 and
    // 19.5:9 (the screen fits its panels to the shape).
    {"PveDialog", "mission-4x3", &SampleMission, 240, 1000, 750},
    {"PveDialog", "mission", &SampleMission, 240},
    {"PveDialog", "mission-19x9", &SampleMission, 240, 1625, 750},
    // Its step card with the shade material over its face and picture, lit and half shaded.
    {"PveStepCard"},
    {"PveStepCard", "shade1", &StepCardLit},
    {"PveStepCard", "shade05", &StepCardHalfShaded},
    // The mission map's header, the sample region's map (its buildings' frames hidden until
    // they get a marker) and the narrative dialog as stored.
    {"Map2DView"},
    {"Regions/region_city"},
    {"NarrativeDialogView"},
    // The objectives screen over the rules with the sample's first objectives (as stored it
    // shows only its backdrop).
    {"ObjectivesView", "sample", &SampleObjectives, 240},
    // The alliance base screen and its two sub-views as stored.
    {"AllianceBastionScreenView"},
    // Before a war over view-model doubles: the map at its opening (smallest) zoom and pinched
    // to its largest, six markers a side on their places.
    {"AllianceBastionScreenView", "map-min", &BastionMapZoomedOut, 8},
    {"AllianceBastionScreenView", "map-max", &BastionMapZoomedIn, 8},
    // During a scripted war (the war screens' test world on the real digest and rules): both
    // bastions' markers on their anchors, the map as it opens and pinched to its largest zoom.
    {"AllianceBastionScreenView", "war-map-min", &WarMapZoomedOut, 8},
    {"AllianceBastionScreenView", "war-map-max", &WarMapZoomedIn, 8},
    {"BastionPreparationView"},
    {"BastionWarView"},
    // The structure attack screen as stored.
    {"StructureAttackView"},
    // Over the scripted war: the attack screen on an opponent's structure, and the post-attack
    // dialog its test host opens there over the chosen soldier's hit.
    {"StructureAttackView", "war", &WarAttack, 8},
    {"PostAttackDialog", "war", &WarPostAttack, 8},
    // The deployment screens, the structure upgrade screen and its notification as stored.
    {"StructureDeploymentView"},
    // The own structure's deployment screen over the scripted war before it starts.
    {"StructureDeploymentView", "war", &WarDeployment, 8},
    {"HQDeploymentView"},
    {"StructureUpgradeDialog"},
    {"StructureUpgradeNotificationDialog"},
    // The PvP battle screen as stored.
    {"PvpBattleScreen"},
    // A new player's duel against another after the first attack, over the rules: both panels
    // and the squads' groups; the table lays them out on the frames after they are added.
    {"PvpBattleScreen", "duel", &SampleBattle, 8},
    // The PvP matchmaking screen as stored.
    {"PvpMatchmakingScreen"},
    // The store frame, the bank, the class shop and the HP dialog as stored (their lists in the
    // builder's scroll views).
    {"StoreView"},
    {"BankView"},
    // A new player's bank over the rules: the packs slide in, the sale row second; then the
    // bundle's row expanded, the list at rest at its top.
    {"BankView", "sale", &SampleBankAtRest, 120},
    {"BankView", "bundle", &SampleBankBundleExpanded, 240},
    {"ClassShopScreen"},
    // A new player's class shop over the rules: the sample's three classes on their plates side
    // by side, the first (active) one's on the middle of the strip's window.
    {"ClassShopScreen", "sample", &SampleClassShop, 120},
    {"HPRestorationDialog"},
    // A new player's HP dialog over the rules, half of the agency's HP lost: its price.
    {"HPRestorationDialog", "sample", &SampleHPRestoration, 8},
    // A new player's money protection dialog over the rules, the safe built and holding more
    // than the player's money: the room left in it and its gold price.
    {"MoneyProtectionView", "sample", &SampleMoneyProtection, 8},
    // The shell's dialogs over what their callers give them: the fatal error's issue, the
    // not-enough-resources dialog's texts and the region-locked dialog's regions (sliding like
    // the other dialogs).
    {"FatalErrorDialog", "issue", &FatalErrorReport},
    {"NotEnoughResourcesDialog", "texts", &NotEnoughResourcesTexts},
    {"RegionLockedDialog", "texts", &RegionLockedTexts},
    // The founding, donating, renaming, summary and search screens as stored, and each over its
    // view model on the rules: a valid name typed for the founding, a new name for the renaming,
    // another member's description with markup of its own (shown letter for letter) for the
    // summary, a range of ranks for the search.
    {"CreateAllianceScreen"},
    {"CreateAllianceScreen", "sample", &SampleFounding, 8},
    {"DonateScreen"},
    // A member's donation of 1,000 over the rules: its gains and the day's limit.
    {"DonateScreen", "sample", &SampleDonation, 8},
    {"EditAllianceNameScreen"},
    {"EditAllianceNameScreen", "sample", &SampleRenaming, 8},
    {"EditSummaryScreen"},
    {"EditSummaryScreen", "sample", &SampleSummaryEditor, 8},
    {"SearchAllianceScreen"},
    {"SearchAllianceScreen", "sample", &SampleSearch, 8},
    // The faction choice at first start with its cards over the rules (as stored it shows only
    // its backdrop); they fade and slide in one after another from half a second on.
    {"FactionSelectionScreen", "cards", &FactionCards, 120},
    // The help dialog at its start topic: the table lays the sections and topics out over the
    // frames after they are added, and the dialog scrolls to the topic five frames later.
    {"HelpDialog", "topic", &HelpAtTopic, 16},
    // The mystery box dialog and its opening as stored: the opening holds the tile and the
    // carousel card its copies are made from.
    {"MysteryBoxDialog"},
    {"MysteryBoxOpenDialog"},
    // The sample agent box on sale, its agents in rows by rarity with their chances; the grids
    // lay the rows and tiles out on the frames after they are added.
    {"MysteryBoxDialog", "sale", &MysteryBoxOnSale, 8},
    // Its opening after a purchase of three (seeded), run on past the tiles' shuffle (about
    // 6.4 s) to the fanfare's cards of the agents won.
    {"MysteryBoxOpenDialog", "rewards", &MysteryBoxOpening, 600},
    // The globe of a new player over the sample catalogue: its spots and the path between the
    // first two locations, the third behind the globe shown by its tag on the outline.
    {"Globe3D", "sample", &SampleGlobe, 8},
};

// The dialogs the shell slides in, opened as a screen's state opens them: at rest each one's
// bounding widget is the room under the main bar, centred between the main bar and the bottom
// bar (a full-screen one the whole height), and lies within the screen's width (1334 x 750
// pixels are 1280.6 x 720 units).
class ShellDialogPlaceTest : public ScreenshotTest,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(ShellDialogPlaceTest, EndsInsideTheScreenUnderTheMainBar) {
    ASSERT_TRUE(s_Ready) << s_Error;
    namespace Dialogs = Vorn::Tarnwick::UIIoC::Game::Common::Dialogs;
    GameObject* shownObject = Show(GetParam());
    ASSERT_NE(shownObject, nullptr);
    ASSERT_TRUE(SlidesIn(*shownObject));
    const bool fullscreen = OpensFullscreen(GetParam());
    std::shared_ptr<void> opened = OpenAsTheShellDoes(*shownObject, fullscreen);
    ASSERT_TRUE(opened);
    for (int i = 0; i < kSlideFrames; ++i)
        Frame();
    auto go = OndraEngine::As<OndraEngine::GameObject>(GetScriptingWrapperForObject(shownObject));
    ferrox::Ref<Dialogs::UpTweenedDialogAppearance> slide =
        go->GetComponent<Dialogs::UpTweenedDialogAppearance>();
    ASSERT_TRUE(slide);
    ASSERT_TRUE(OndraEngine::IsAlive(slide->boundingWidget)) << "no bounding widget";
    auto ui2D = OndraEngine::As<OndraEngine::Transform>(GetScriptingWrapperForObject(s_UI2D));
    ferrox::Ref<OndraEngine::Transform> bounds = slide->boundingWidget->get_transform();
    auto corners = slide->boundingWidget->get_localCorners();
    // Bottom left and top right, in the 2D root's units about the screen's centre.
    const OndraEngine::Vector3 low =
        ui2D->InverseTransformPoint(bounds->TransformPoint(corners[0]));
    const OndraEngine::Vector3 high =
        ui2D->InverseTransformPoint(bounds->TransformPoint(corners[2]));
    const float half = 360.0f; // the 2D root is 720 units high
    if (fullscreen) {
        EXPECT_NEAR(low.y, -half, 0.5f);
        EXPECT_NEAR(high.y, half, 0.5f);
    } else {
        // The room under the main bar (the screen less its top height), centred between the
        // main bar's lower edge and the bottom bar's upper edge.
        EXPECT_NEAR(high.y - low.y, 2.0f * half - 371.0f, 0.5f);
        EXPECT_NEAR((low.y + high.y) / 2.0f,
                    (sample_content::kTopBarLowerEdge + sample_content::kBottomBarUpperEdge) / 2.0f,
                    0.5f);
    }
    const float halfWidth = 720.0f * kScreenWidth / kScreenHeight / 2.0f;
    EXPECT_GE(low.x, -halfWidth);
    EXPECT_LE(high.x, halfWidth);
    EXPECT_EQ(Logged().find("Exception"), std::string::npos) << Logged();
}

// One of each builder's dialogs: the screens' own, the shared dialogs' and the factions'.
const char* const kSlidDialogs[] = {
    "FacilityDetailsDialog",     "UpgradeNotificationDialog",
    "AssemblyDetailsDialog",     "SettingsDialog",
    "MysteryBoxDialog",          "GearDetailsDialog",
    "AgentLvlUpNotification",    "BundleDialog",
    "FactionsAssistanceGranted", "HelpDialog",
};

INSTANTIATE_TEST_SUITE_P(SampleDialogs, ShellDialogPlaceTest, ::testing::ValuesIn(kSlidDialogs),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// More than one colour: widgets drawn, not a flat clear or a bare backdrop. Every seventh pixel
// against the first (plain pointers: the test programs compile unoptimised).
bool MoreThanOneColour(const Picture& picture) {
    const uint8_t* rgb = picture.rgb.data();
    for (size_t i = 3 * 7; i + 2 < picture.rgb.size(); i += 3 * 7)
        if (rgb[i] != rgb[0] || rgb[i + 1] != rgb[1] || rgb[i + 2] != rgb[2])
            return true;
    return false;
}

// The mission's step card under its shade material: half the shade draws what the material
// reaches at half its brightness and leaves the rest (its texts) as it was.
class StepCardShadeTest : public ScreenshotTest {};

TEST_F(StepCardShadeTest, HalfTheShadeHalvesWhatTheMaterialReaches) {
    ASSERT_TRUE(s_Ready) << s_Error;
    namespace Cards = Vorn::Tarnwick::UIIoC::Game::Pve::StepCards;
    GameObject* shownObject = Show("PveStepCard");
    ASSERT_NE(shownObject, nullptr);
    auto* card = ViewOn<Cards::StepCardView>(*shownObject, "StepCardView");
    ASSERT_NE(card, nullptr);
    ShowShadedStepCard(*card, 1.0f);
    RunFrames(2);
    card->SetShadeFactor(1.0f);
    Picture lit, half;
    ASSERT_TRUE(ReadPicture(Capture("card-lit"), lit));
    card->SetShadeFactor(0.5f);
    ASSERT_TRUE(ReadPicture(Capture("card-half"), half));
    ASSERT_EQ(lit.rgb.size(), half.rgb.size());
    double litSum = 0.0, halfSum = 0.0;
    size_t changed = 0, brighter = 0;
    for (size_t i = 0; i + 2 < lit.rgb.size(); i += 3) {
        const int a = lit.rgb[i] + lit.rgb[i + 1] + lit.rgb[i + 2];
        const int b = half.rgb[i] + half.rgb[i + 1] + half.rgb[i + 2];
        if (a == b)
            continue;
        ++changed;
        brighter += b > a ? 1 : 0;
        litSum += a;
        halfSum += b;
    }
    EXPECT_GT(changed, 1000u) << "the shade changed too little of the card";
    EXPECT_EQ(brighter, 0u);
    ASSERT_GT(litSum, 0.0);
    EXPECT_NEAR(halfSum / litSum, 0.5, 0.03);
    EXPECT_EQ(Logged().find("Exception"), std::string::npos) << Logged();
}

// The battle's step card under its reward materials: half the shade darkens its labels as it
// does its widgets (the labels draw through the shade shader's text variant, their colour from
// their vertices, their coverage from the font).
class PvpStepCardShadeTest : public ScreenshotTest {};

TEST_F(PvpStepCardShadeTest, HalfTheShadeHalvesTheLabelsToo) {
    ASSERT_TRUE(s_Ready) << s_Error;
    namespace Cards = Vorn::Tarnwick::UIIoC::Game::Pvp::StepCards;
    GameObject* shownObject = Show("PvpStepCard");
    ASSERT_NE(shownObject, nullptr);
    auto* card = ViewOn<Cards::PvpStepCardView>(*shownObject, "PvpStepCardView");
    ASSERT_NE(card, nullptr);
    card->OverrideMaterials();
    const ferrox::Ref<UILabel> labels[] = {card->OutcomeMoneyLabel, card->OutcomeInfluenceLabel,
                                           card->OutcomeXPLabel, card->OutcomeEnergyLabel};
    auto write = [&](const char* text) {
        for (const auto& label : labels)
            if (label)
                label->set_text(ferrox::NewString(text));
        RunFrames(2);
        card->SetShadeFactor(1.0f);
    };
    // The labels' pixels: where the card with texts differs from the card without.
    Picture bare, lit, half;
    write("");
    ASSERT_TRUE(ReadPicture(Capture("pvp-card-bare"), bare));
    write("+888");
    ASSERT_TRUE(ReadPicture(Capture("pvp-card-lit"), lit));
    card->SetShadeFactor(0.5f);
    ASSERT_TRUE(ReadPicture(Capture("pvp-card-half"), half));
    ASSERT_EQ(lit.rgb.size(), half.rgb.size());
    ASSERT_EQ(lit.rgb.size(), bare.rgb.size());
    double litText = 0.0, halfText = 0.0;
    size_t text = 0;
    for (size_t i = 0; i + 2 < lit.rgb.size(); i += 3) {
        const int a = lit.rgb[i] + lit.rgb[i + 1] + lit.rgb[i + 2];
        const int b = bare.rgb[i] + bare.rgb[i + 1] + bare.rgb[i + 2];
        // Pixels the text lightens well above what lies under it.
        if (a < b + 90)
            continue;
        ++text;
        litText += a;
        halfText += half.rgb[i] + half.rgb[i + 1] + half.rgb[i + 2];
    }
    EXPECT_GT(text, 200u) << "the labels drew too little text";
    ASSERT_GT(litText, 0.0);
    EXPECT_NEAR(halfText / litText, 0.5, 0.06);
    EXPECT_EQ(Logged().find("Exception"), std::string::npos) << Logged();
}

class ScreenPictureTest : public ScreenshotTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ScreenPictureTest, MatchesItsReference) {
    ASSERT_TRUE(s_Ready) << s_Error;
    const Case& c = GetParam();
    if (c.width != kScreenWidth || c.height != kScreenHeight)
        ASSERT_TRUE(UseScreenSize(c.width, c.height)) << c.width << " x " << c.height;
    GameObject* shownObject = Show(c.prefab);
    ASSERT_NE(shownObject, nullptr);
    // A dialog is pictured where the shell's slide brings it to rest, under the main bar.
    std::shared_ptr<void> opened;
    int frames = c.frames;
    if (SlidesIn(*shownObject)) {
        opened = OpenAsTheShellDoes(*shownObject, OpensFullscreen(c.prefab));
        ASSERT_TRUE(opened);
        frames = std::max(frames, kSlideFrames);
    }
    std::function<void()> undo;
    if (c.prepare)
        undo = c.prepare(*shownObject);
    const std::string name = ReferenceName(c);
    const std::string shot = Capture(name, frames);
    if (undo)
        undo();
    EndShownPictures(); // a fixture that started pictures and left them
    Picture picture;
    ASSERT_TRUE(ReadPicture(shot, picture)) << "the capture wrote no picture to " << shot;
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
    EXPECT_TRUE(MoreThanOneColour(picture)) << "the capture holds no drawn widget\n" << Logged();
    const std::string failure = CheckAgainstReference(
        shot, std::string(TARNWICK_SCREENSHOT_REFERENCES) + "/" + name + ".png",
        (WorkFolder() / (name + "-diff.png")).string(), Bounds{});
    EXPECT_EQ(failure, "") << Logged();
}

INSTANTIATE_TEST_SUITE_P(SampleScreens, ScreenPictureTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = ReferenceName(info.param);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Screenshots
