// The classes of the action tests, registered in the rules tests' image after the play rules':
// the backend messages and client-kit classes the commands need, the order family, the play
// commands, the facade and its actions, the chat operators' seams and this program's doubles.
#include "ActionsTestDoubles.h"
#include "ActionsTestSupport.h"

#include "ClientKit/Issues/IssuesRegistration.h"
#include "ClientKit/OrderCommand/OrderCommandRegistration.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "ClientKit/VornOn/VornOnRegistration.h"
#include "Game/Model/Chat/ChatRules.h"
#include "Game/Model/Mail/MailReader.h"
#include "Game/Model/Orders/Alliances/AllianceOrders.h"
#include "Game/Model/Orders/Directive/DirectiveOrders.h"
#include "Game/Model/Orders/Leaderboards/LeaderboardEventOrders.h"
#include "Game/Model/Orders/Leaderboards/LeaderboardQueries.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Model/Orders/Pvp/PvpOrders.h"
#include "Game/Model/Orders/Social/SocialOrders.h"
#include "Game/Operators/Chat/ChatRooms.h"
#include "Game/Operators/Chat/ChatService.h"
#include "Game/Orders/PipelineSteps.h"
#include "Game/Orders/ProcessorContexts.h"
#include "Game/Play/AllianceDigestReplies.h"
#include "Game/Play/PlayOrdersChatOrders.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Manifests/Manifests.h"
#include "UI/Framework/GameActions/GameActionsRegistration.h"
#include "Vornon/Api/VornonMessage.h"
#include "Vornon/Facade/VornonImpl.h"
#include "Vornon/Messages/ServiceMessages.h"
#include "Vornon/Protocol/Messages.h"
#include "Vornon/Serialization/Bson.h"
#include "ferrox/runtime/ClassBuilder.h"

// Fills the one image it is given, from the serialization and message classes through the
// client-kit and model classes to the facade and the doubles. It does not register the play rules'
// classes, so the caller must have done that on the same image. It stands outside the namespaces,
// so a caller can declare it by its bare name.
void RegisterPlayActionsTestClasses(ferrox::Image& image) {
    using namespace Vorn;
    namespace G = Tarnwick::Game;
    CoreLib::Serialization::RegisterSerializationClasses(image);
    Vornon::RegisterVornonMessageClasses(image);
    Vornon::RegisterServiceMessageClasses(image);
    Vornon::RegisterFacadeClasses(image);
    ClientKit::Common::RegisterTimerClasses(image);
    ClientKit::Issues::RegisterIssuesClasses(image);
    UI::GameActions::RegisterGameActionClasses(image);
    // ActionsWorld takes its offline port and main queue from the VornOn module and makes its
    // OrderCGSCommand from the order-command module, so both families belong in the image.
    ClientKit::VornOn::RegisterVornOnClasses(image);
    ClientKit::Orders::RegisterOrderCommandClasses(image);
    G::Model::Alliances::Rules::RegisterAllianceRulesClasses(image);
    G::Model::Chat::RegisterChatClasses(image);
    G::Model::Mailing::RegisterMailClasses(image);
    Manifests::RegisterManifestClasses(image);
    G::Model::Orders::RegisterOrderKindClasses(image);
    G::Orders::RegisterPipelineStepClasses(image);
    G::Orders::RegisterProcessorContextClasses(image);
    G::Model::Orders::RegisterDirectiveOrderClasses(image);
    G::Model::Orders::RegisterLeaderboardQueryClasses(image);
    G::Model::Orders::RegisterLeaderboardEventClasses(image);
    G::Model::Orders::RegisterSocialOrderClasses(image);
    // The PvP tests read the class names of the orders the facade sends, such as
    // PerformPvpAttackOrder, through GetClass().
    G::Model::Orders::RegisterPvpOrderClasses(image);
    G::Model::Orders::Alliances::RegisterAllianceOrderClasses(image);
    G::Play::Commands::RegisterBackendCommandClasses(image);
    G::Operators::RegisterChatRoomClasses(image);
    G::Operators::RegisterChatServiceClasses(image);
    // The facade's interface goes in first, then its classes, then its actions; keep to this
    // sequence when adding to the group.
    G::Play::RegisterPlayOrdersInterface(image);
    G::Play::RegisterPlayOrdersClasses(image);
    G::Play::RegisterPlayActionClasses(image);
    G::Play::RegisterAllianceDigestReplyClasses(image);
    // The doubles go in last: RecordingAllianceDigest implements IPlayerAllianceDigestPushes,
    // which it gets through the header of the digest replies registered just before.
    G::Play::Tests::RegisterActionsTestDoubles(image);
}
