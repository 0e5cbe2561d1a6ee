/*
 * Fills two ferrox images with the classes the play tests create, then builds the records,
 * serializers and order executors that those tests start from. The backend client's classes go
 * into one image and the game's into the other, and registration has to come before objects of
 * those classes are made. GameRecords supplies the text a World loads; MakeSerializer and
 * MakeExecutor then work over that World's reference and rules, so the World has to exist first.
 * Nothing here keeps state between calls: the two makers return new objects on each call, held by
 * the caller's reference.
 */
#include "GameSupport.h"

#include "AllianceTestSupport.h"
#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Issues/IssuesRegistration.h"
#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/OrderCommand/OrderCommandRegistration.h"
#include "ClientKit/Reference/IReference.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "ClientKit/VornOn/VornOnRegistration.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Chat/ChatRules.h"
#include "Game/Model/Mail/MailReader.h"
#include "Game/Model/Orders/Alliances/AllianceOrders.h"
#include "Game/Model/Orders/Directive/DirectiveOrders.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Model/Orders/Social/SocialOrders.h"
#include "Game/Model/Orders/Warfare/WarfareOrder.h"
#include "Game/Model/Play/Tutorial.h"
#include "Game/Model/Warfare/Rules/WarfareRules.h"
#include "Game/Operators/Chat/ChatService.h"
#include "Game/Operators/Chat/VornOnChatRoomRequests.h"
#include "Game/Operators/Chat/testing/StandInChatRoomHistory.h"
#include "Game/Operators/Mail/FactoryMailCommands.h"
#include "Game/Operators/Mail/Mailbox.h"
#include "Game/Operators/Queries/VornOnRequests.h"
#include "Game/Orders/PipelineSteps.h"
#include "Game/Orders/ProcessorContexts.h"
#include "Game/Play/Commands/BackendCommands.h"
#include "Game/Play/Commands/GameServerCommands.h"
#include "Game/Play/PlayOrders.h"
#include "Game/Play/PlayOrdersChatOrders.h"
#include "Game/Play/SystemOperations.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Manifests/Manifests.h"
#include "MemoryDynamicsStore.h"
#include "OrderHost.h"
#include "Services/Profanity/ProfanityFilter.h"
#include "UI/Framework/GameActions/GameActionsRegistration.h"
#include "Vornon/Api/VornonNotifications.h"
#include "Vornon/Client/VornonClient.h"
#include "Vornon/Facade/VornonImpl.h"
#include "Vornon/Messages/ServiceMessages.h"
#include "Vornon/Protocol/Frames.h"
#include "Vornon/Serialization/Bson.h"
#include "ferrox/runtime/Runtime.h"

// The backend client's image (registered before the game's, see RulesTestSupport.cpp).
void RegisterGameTestBackendImage(ferrox::Image& image) {
    using namespace Vorn;
    CoreLib::Serialization::RegisterSerializationClasses(image);
    Vornon::RegisterVornonMessageClasses(image);
    Vornon::RegisterFrameClasses(image);
    Vornon::RegisterClientClasses(image);
    Vornon::RegisterFacadeClasses(image);
    Vornon::RegisterApiClasses(image); // the pushed notifications the mailbox listens to
}

// What the game image needs besides the play rules' classes: the client kit's backend side, the
// order kinds, pipeline and host, the orders the game plays, and the play commands.
void RegisterGameTestClasses(ferrox::Image& image) {
    using namespace Vorn;
    namespace G = Vorn::Tarnwick::Game;
    ClientKit::Common::RegisterTimerClasses(image);
    ClientKit::Issues::RegisterIssuesClasses(image);
    UI::GameActions::RegisterGameActionClasses(image);
    ClientKit::VornOn::RegisterVornOnClasses(image);
    ClientKit::Orders::RegisterOrderCommandClasses(image);
    // These service messages belong to the Vornon namespace but go into the game's image, unlike
    // the message, frame, client, facade and API classes that RegisterGameTestBackendImage puts
    // into the backend client's image.
    Vornon::RegisterServiceMessageClasses(image);
    G::Model::Alliances::Rules::RegisterAllianceRulesClasses(image);
    Manifests::RegisterManifestClasses(image);
    G::Model::Orders::RegisterOrderKindClasses(image);
    G::Orders::RegisterPipelineStepClasses(image);
    G::Orders::RegisterProcessorContextClasses(image);
    // The test store's classes share the game image with the real ones, since GameWorld builds its
    // order host over a MemoryDynamicsStore.
    G::Model::State::Testing::RegisterDynamicsStoreClasses(image);
    G::Orders::Host::RegisterOrderHostClasses(image);
    G::Model::Orders::RegisterDirectiveOrderClasses(image);
    G::Model::Chat::RegisterChatClasses(image);
    G::Model::Mailing::RegisterMailClasses(image);
    G::Model::Orders::Alliances::RegisterAllianceOrderClasses(image);
    G::Model::Orders::RegisterSocialOrderClasses(image);
    G::Model::Warfare::Rules::RegisterWarfareRulesClasses(image);
    G::Model::Orders::Warfare::RegisterWarfareOrderClasses(image);
    G::Operators::RegisterMailboxClasses(image);
    G::Operators::RegisterVornOnRequestsClasses(image);
    G::Operators::RegisterChatRoomClasses(image);
    G::Operators::RegisterChatHistoryClasses(image);
    Vorn::Tarnwick::Services::RegisterProfanityFilterClasses(image);
    G::Operators::RegisterChatServiceClasses(image);
    G::Operators::RegisterVornOnChatRoomRequestsClasses(image);
    G::Operators::RegisterFactoryMailCommandsClasses(image);
    G::Play::Commands::RegisterBackendCommandClasses(image);
    G::Play::Commands::RegisterGameServerCommandClasses(image);
    G::Play::RegisterTutorialBridgeClasses(image); // with IPlayOrders
    G::Play::RegisterPlayOrdersClasses(image);
    G::Play::RegisterSystemOperationsClasses(image);
    G::Play::RegisterPlayActionClasses(image);
}

namespace Vorn::Tarnwick::Game::Play::Tests {

// The alliance settings of the game record: members from 3 to 6, creation at 15.
const char* const kAllianceSettings =
    R"(alliance_member_cap="6" alliance_member_min="3" aw_min_member_count="3" )"
    R"(alliance_creation_cost="15" alliance_name_edit_cost="5" alliance_sc_to_xp="0.25" )"
    R"(alliance_sc_to_funds="0.5" alliance_base_donation_limit="60" )";

// The result is a run of bare record elements with no element around them, which is why a caller
// can simply append more, as GameWorld does with ExtraRecords. The alliance records come first,
// then the ones written here. Tests rely on the numbers: player level 2 starts at 100 xp, "cheap"
// costs 30 money with no unlock condition, and "gold" costs 5 HC and 50 money and names player
// level 3 as its unlock. Changing a value changes both sides of the scripted game alike.
std::string GameRecords() {
    return Model::Alliances::Tests::AllianceRecords() +
           R"(<r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="5" t2_cap="7" t3_cap="9" t4_cap="9" t5_cap="9" t6_cap="9" t7_cap="9" t8_cap="9" t9_cap="9"/>
    <r refClass="AgentLevelRef" id="l1" xpLevel="1" xp="0"/>
    <r refClass="AgentLevelRef" id="l2" xpLevel="2" xp="100"/>
    <r refClass="AgentRef" id="cheap" cost_MON="30" isInShop="true" rate_OFF="2" rate_DEF="1" tDelta_O="1:5,2:3" tDelta_D="1:4,2:2"/>
    <r refClass="AgentRef" id="gold" tDelta_O="1:0" tDelta_D="1:0" cost_HC="5" cost_MON="50" isInShop="true" unlockType="PlayerLevel" unlockValue="3"/>
)";
}

// Works through a container made for this one call: the reference is registered first, the
// serializers are registered over it, and the wanted one is resolved by name. Because the
// container is not shared, serializers made for two sides never see each other's reference. The
// class lookup opens the "Vorn.Game" assembly, so the runtime must be up already; GameWorld::SetUp
// sees to that with EnsureRuntime before it calls here.
ferrox::ObjectRef MakeSerializer(System::Object* reference) {
    ferrox::Ref<DI::Container> container = DI::Container::New();
    container->Register<ClientKit::Reference::IReference>(
        DI::Factory<ClientKit::Reference::IReference>::Bind(
            ferrox::ObjectRef(reference), [](System::Object* held, ferrox::Ref<DI::Container>) {
                // Hands back the held reference itself and ignores the container, so that repeated
                // resolves give the same object and "@" ids lead to the records the side's rules
                // use.
                return ferrox::ObjectRef(held);
            }));
    ClientKit::Common::SerializerSetup setup;
    setup.module = ferrox::OpenAssembly("Vorn.Game");
    setup.polymorphicBases = Assets::Scripts::Model::GameManifest::PolymorphicBaseClasses();
    ClientKit::Common::RegisterSerializers(container.Get(), setup);
    return container->Resolve<ClientKit::Common::ISerializer>(S("JSON_1_0_0"));
}

// The executor is tied to the given side: its steps hold that side's reference and rules, so
// orders run through it change that side's state and no other. It keeps working when a new state
// is assigned to the same rules object, but a side with a new rules object needs a new executor.
ferrox::Ref<ClientKit::Orders::OrderExecutorImpl> MakeExecutor(World& side) {
    ferrox::Ref<Orders::PipelineStepsFactoryImpl> steps =
        Orders::PipelineStepsFactoryImpl::New({}, side.reference.Get(), side.rules, S(kPlayer));
    return ClientKit::Orders::OrderExecutorImpl::New(
        ClientKit::Orders::PipelineFactory::Bind(
            steps,
            [](Orders::PipelineStepsFactoryImpl* factory) {
                // A new builder is made on each call, while the steps factory under it is the one
                // also passed to the executor below, so pipelines and executor share the same
                // reference, rules and player id.
                return ferrox::Ref<System::Object>(
                    ClientKit::Orders::PipelineBuilderImpl::New(
                        ferrox::Ref<Orders::PipelineStepsFactoryImpl>(factory))
                        .Get());
            }),
        {}, steps, ferrox::New<Orders::TargetsFactoryImpl>());
}

} // namespace Vorn::Tarnwick::Game::Play::Tests
