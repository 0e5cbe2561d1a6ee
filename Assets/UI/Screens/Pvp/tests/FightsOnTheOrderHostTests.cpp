// Fights through the PvP screens' view models over the real play rules and order facade online:
// the matchmaking screen asks the peer's game server for opponents, a duel button opens the
// battle, the battle starts the mission and attacks until the opponent can be finished, the
// finishing moves and their result end it. The game server runs every order on the order host
// over the server's copy of the player (the opponent "rival" loadable beside it); the dice are
// seeded from the state, so both copies agree once the replies are in. A retreat, a revenge
// from the report screen of the rival's own attack, a start the server refuses, and offline.
#include "GameWorld.h"
#include "PvpHost.h"

#include "ClientKit/Common/ISerializer.h"
#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Orders/Pvp/PvpBattleOrders.h"
#include "Game/Model/Orders/Pvp/PvpOrders.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Game/Operators/Mail/Mailbox.h"
#include "Game/Rules/PlayRules/PvpRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/State/TutorialState.h"
#include "UI/Framework/ViewModels/ViewModelsRegistration.h"
#include "UI/Screens/Common/Mailbox/MailMessage.h"
#include "UI/Screens/Common/Mailbox/PvpReportMail.h"
#include "UI/Screens/Pvp/Execution/ExecutionViewModels.h"
#include "UI/Screens/Pvp/Execution/ResultViewModel.h"
#include "UI/Screens/Pvp/MatchmakingViewModels.h"
#include "UI/Screens/Pvp/PvpBattleViewModel.h"
#include "UI/Screens/Pvp/StepCards/StepCardViewModel.h"
#include "UI/Screens/Pvp/TeamGroupViewModels.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "Vornon/Messages/Generated/MailMessages.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <memory>
#include <string>
#include <vector>

void RegisterScriptedGameClasses(ferrox::Image& image);

// The scripted game's classes with the PvP orders, the view models' and the PvP screens' view
// models with the shell commands they are given.
void RegisterPvpFightClasses(ferrox::Image& image) {
    namespace C = Vorn::Tarnwick::UIIoC::Game::Common;
    namespace P = Vorn::Tarnwick::UIIoC::Game::Pvp;
    RegisterScriptedGameClasses(image);
    Vorn::Tarnwick::Game::Model::Orders::RegisterPvpOrderClasses(image);
    Vorn::Tarnwick::UIIoC::Common::ViewModels::RegisterViewModelClasses(image);
    constexpr const char* common = "Vorn.Tarnwick.UIIoC.Game.Common";
    ferrox::RegisterClass<C::EnableScreenCommand>(image, common);
    ferrox::RegisterClass<C::ShowRestoreHP>(image, common);
    ferrox::RegisterClass<C::ShowRefillPvpEnergy>(image, common);
    ferrox::RegisterClass<C::ConfirmationDialogCommand>(image, common);
    P::RegisterMatchmakingViewModelClasses(image);
    P::RegisterTeamGroupViewModelClasses(image);
    P::StepCards::RegisterStepCardViewModelClasses(image);
    P::RegisterPvpBattleViewModelClasses(image);
    P::Execution::RegisterExecutionViewModelClasses(image);
    P::Execution::RegisterResultViewModelClasses(image);
    namespace Mail = Vorn::Tarnwick::UIIoC::Game::Alliance::MailMessage;
    ferrox::RegisterClass<C::MessageDialogCommand>(image, common);
    ferrox::RegisterClass<Mail::IMailMessageViewModel>(image, Mail::kMailMessageNamespace);
    ferrox::RegisterClass<Mail::MailMessageViewModel>(image, Mail::kMailMessageNamespace);
    ferrox::RegisterClass<Mail::IPvpReportViewModel>(image, Mail::kPvpReportNamespace);
    ferrox::RegisterClass<Mail::PvpReportViewModel>(image, Mail::kPvpReportNamespace);
}

namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Testing {
namespace {

namespace M = Tarnwick::Game::Model;
namespace EX = Execution;
using M::Enums::CoreStat;
using M::State::Pvp::PvpOpponent;
using Tarnwick::Game::Play::Tests::kPlayer;
using Tarnwick::Game::Play::Tests::S;
using Tarnwick::Game::Play::Tests::U;
using Tarnwick::Game::Play::Tests::World;

// A location and a player class (an opponent is offered with both), two finishing moves:
// "sure" always succeeds, "never" never does.
const char* kFightRecords =
    R"(<r refClass="LocationRef" id="fight_city"/>
    <r refClass="PlayerClassRef" id="fight_class"/>
    <r refClass="RewardRef" id="move_loot" rewardMON="4"/>
    <r refClass="PvpExecutionRef" id="sure" nameId="Sure" icon="sure" baseSuccessRate="100" rewardId="move_loot" bonusRewardId="move_loot" bonusRewardChance="0" successRateGainChance="0"/>
    <r refClass="PvpExecutionRef" id="never" nameId="Never" icon="never" baseSuccessRate="0" rewardId="move_loot" bonusRewardId="move_loot" bonusRewardChance="0" successRateGainChance="0"/>)";

// What the screens asked the shell for, in order.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}
// The opponent of the duel button pressed last.
ferrox::Ref<PvpOpponent>& Chosen() {
    static ferrox::Ref<PvpOpponent> chosen;
    return chosen;
}
// The last result the finishing moves asked to show.
struct ShownResult {
    EX::MoveRef move;
    EX::OutcomeRef outcome;
    std::int32_t tries = -1;
};
ShownResult& Shown() {
    static ShownResult shown;
    return shown;
}
// The play rules the factories of the screens read (the client's).
ferrox::Ref<System::Object>& ClientRules() {
    static ferrox::Ref<System::Object> rules;
    return rules;
}

void Choose(PvpOpponent* opponent, const char* how) {
    Chosen() = ferrox::Ref<PvpOpponent>(opponent);
    Log().push_back(std::string(how) + " " + U(opponent->state->nickname));
}

ferrox::Ref<System::Action<>> Note(const char* what) {
    return System::Action<>::Bind(ferrox::Ref<System::Object>(ferrox::NewString(what)),
                                  [](System::Object* text) {
                                      Log().push_back(static_cast<System::String*>(text)->ToUtf8());
                                  });
}

std::int32_t Count(const std::string& entry) {
    std::int32_t n = 0;
    for (const auto& line : Log())
        n += line == entry ? 1 : 0;
    return n;
}

class PvpFights : public Tarnwick::Game::Play::Tests::GameWorld {
protected:
    std::string ExtraRecords() override { return kFightRecords; }
    void SetUp() override {
        GameWorld::SetUp();
        Log().clear();
        Chosen() = nullptr;
        Shown() = ShownResult{};
        rival = std::make_unique<World>(Tarnwick::Game::Play::Tests::GameRecords() + ExtraRecords(),
                                        Tarnwick::Game::Play::Tests::kAllianceSettings);
        rival->AddAgent("cheap");
        rival->state->nickname = S("Kestrel");
        // Both copies of the player start alike: past the tutorial, of a class, the first agent
        // leading, a strong attacker against a weak rival, one seed.
        for (World* side : {client.get(), server.get(), rival.get()}) {
            side->state->tutorialState->currentStep = M::Tutorial::Enums::TutorialStep::Complete;
            auto playerClass =
                side->Get<M::Reference::PlayerClasses::PlayerClassRef>("fight_class");
            side->rules->AddPlayerClass(playerClass);
            side->rules->SetActivePlayerClass(playerClass);
            side->Seat(0, side->state->agents->get_Item(0)->passport);
            side->state->teamLeaderRefId = S("cheap");
            side->state->teamLeaderTrainingLevel = 1;
            side->state->seed = 4242;
        }
        for (World* side : {client.get(), server.get()}) {
            side->state->nickname = S("Marten");
            side->state->curStats->set_Item(CoreStat::Offense, 40);
            side->state->maxStats->set_Item(CoreStat::Offense, 40);
        }
        rival->state->curStats->set_Item(CoreStat::HP, 30);
        pvp.Install(*host);
        pvp.AddPlayer(*host, "rival", rival->rules, 0);
        pvp.matchmakingScores[kPlayer] = 0;
        ClientRules() = ferrox::Ref<System::Object>(client->rules.Get());
    }
    void TearDown() override {
        for (auto* vm : {static_cast<UIIoC::Common::ViewModels::BaseViewModel*>(battle.Get()),
                         static_cast<UIIoC::Common::ViewModels::BaseViewModel*>(moves.Get())})
            if (vm)
                vm->Destroy();
        battle = nullptr;
        moves = nullptr;
        Chosen() = nullptr;
        Shown() = ShownResult{};
        ClientRules() = nullptr;
        rivalHost.reset();
        GameWorld::TearDown();
        rival.reset();
    }

    // The matchmaking screen, its duel buttons noting the opponent chosen.
    ferrox::Ref<MatchmakingViewModel> Matchmaking() {
        auto items = PvpOpponentItemViewModelFactory::Static([](PvpOpponentRef opponent) {
            return ferrox::Ref<IPvpOpponentItemViewModel>(PvpOpponentItemViewModel::New(
                ClientRules(), opponent,
                System::Action<>::Bind(opponent, [](PvpOpponent* o) { Choose(o, "solo"); }),
                System::Action<>::Bind(opponent, [](PvpOpponent* o) { Choose(o, "social"); }),
                UIIoC::Game::Common::ShowRefillPvpEnergy::Static(
                    [] { Log().push_back("refill"); })));
        });
        auto ranks = MatchmakingRankFactory::Static([](InfluenceRankRefRef rank) {
            return ferrox::Ref<IPvpRankItemViewModel>(
                PvpRankItemViewModel::New(ClientRules(), rank));
        });
        return MatchmakingViewModel::New(ClientRules(), orders, nullptr, items, ranks, Enable(),
                                         nullptr, Note("help"));
    }
    static ferrox::Ref<UIIoC::Game::Common::EnableScreenCommand> Enable() {
        return UIIoC::Game::Common::EnableScreenCommand::Static(
            [](bool on) { Log().push_back(on ? "release" : "block"); });
    }
    // The battle against the opponent; `leave` names where its close action goes.
    ferrox::Ref<PvpBattleViewModel> Battle(BattlePvpType type, PvpOpponentRef opponent,
                                           const char* leave) {
        using namespace UIIoC::Game::Common;
        auto gear = PvpGearGroupFactory::Static([](PvpMissionRef mission) {
            return ferrox::Ref<IGearGroupViewModel>(GearGroupViewModel::New(
                ClientRules(), mission, PvpGearItemFactory::Static([](GroupGearRef) {
                    return ferrox::Ref<IPvpGearItemViewModel>();
                })));
        });
        auto agents = PvpAgentGroupFactory::Static([](PvpMissionRef mission) {
            return ferrox::Ref<IAgentGroupViewModel>(AgentGroupViewModel::New(
                ClientRules(), mission, PvpAgentItemFactory::Static([](AgentStateRef) {
                    return ferrox::Ref<IPvpAgentItemViewModel>();
                })));
        });
        battle = PvpBattleViewModel::New(
            type, ClientRules(), nullptr, orders, std::move(opponent), gear, agents,
            Note("execution"), ShowRestoreHP::Static([] { Log().push_back("heal"); }),
            ShowRefillPvpEnergy::Static([] { Log().push_back("refill"); }), Enable(), Note(leave),
            Note("help"), nullptr,
            ConfirmationDialogCommand::Static([](ferrox::StringRef, ferrox::StringRef,
                                                 ferrox::Ref<System::Action<>> yes,
                                                 ferrox::Ref<System::Action<>>) {
                Log().push_back("confirm?");
                yes->Invoke();
            }));
        return battle;
    }
    // The finishing moves; `leave` names where closing them goes.
    ferrox::Ref<EX::ExecutionViewModel> Moves(const char* leave) {
        using namespace UIIoC::Game::Common;
        moves = EX::ExecutionViewModel::New(
            ClientRules(), orders,
            EX::MoveFactory::Static([](EX::MoveRef move, ferrox::Ref<System::Action<>> execute) {
                return ferrox::Ref<EX::IMoveViewModel>(
                    EX::MoveViewModel::New(ClientRules(), move, execute));
            }),
            ShowRestoreHP::Static([] { Log().push_back("heal"); }),
            ShowRefillPvpEnergy::Static([] { Log().push_back("refill"); }),
            EX::ShowResultDelegate::Static(
                [](EX::MoveRef move, EX::OutcomeRef outcome, std::int32_t tries) {
                    Shown() = ShownResult{move, outcome, tries};
                    Log().push_back("result " + U(move->id));
                }),
            Note(leave), Note("help"), nullptr);
        return moves;
    }
    // The move item of the dialog showing the picture `image`.
    ferrox::Ref<EX::IMoveViewModel> MoveShowing(const char* image) {
        auto items = moves->moves();
        for (std::int32_t i = 0; i < items->get_Count(); ++i)
            if (U(items->get_Item(i)->image()->get_value()) == image)
                return items->get_Item(i);
        return nullptr;
    }

    // The matchmaking screen's answer: the opponents offered, the screen released.
    ferrox::Ref<IPvpOpponentItemViewModel> FindTheRival() {
        auto screen = Matchmaking();
        EXPECT_TRUE(screen->IsWaiting());
        EXPECT_TRUE(AwaitQueue());
        EXPECT_FALSE(screen->IsWaiting());
        auto offered = screen->opponents();
        ferrox::Ref<IPvpOpponentItemViewModel> found;
        for (std::int32_t i = 0; i < offered->get_Count(); ++i)
            if (U(offered->get_Item(i)->name()->get_value()) == "Kestrel")
                found = offered->get_Item(i);
        // The items outlive the screen for the test's duel button.
        screen->Destroy();
        return found;
    }
    // Attacks, each answered, until the battle opens the finishing moves instead (or sends the
    // player elsewhere); returns the attacks sent.
    int AttackUntilTheFinishingMoves() {
        for (int sent = 0; sent < 40; ++sent) {
            battle->OnCardsAnimationEnded();
            battle->Attack();
            if (Count("execution") + Count("heal") + Count("refill") > 0)
                return sent;
            EXPECT_TRUE(AwaitQueue());
            EXPECT_FALSE(battle->IsWaiting());
        }
        return 40;
    }

    std::vector<std::string> ServedCommands() {
        std::vector<std::string> commands;
        for (const auto& served : gameServer->Runs())
            commands.push_back(served.command + (served.run.validated ? "" : " (refused)"));
        return commands;
    }
    static std::vector<std::string> Fight(std::vector<std::string> start, int attacks,
                                          std::vector<std::string> end) {
        for (int i = 0; i < attacks; ++i)
            start.push_back("PerformPvpAttackOrder");
        start.insert(start.end(), end.begin(), end.end());
        return start;
    }

    // A state's JSON text read into the other side's classes.
    template <class T>
    ferrox::Ref<T> Across(ferrox::ObjectRef from, ferrox::ObjectRef to, System::Object* object) {
        auto* write = dynamic_cast<ClientKit::Common::ISerializer*>(from.Get());
        auto* read = dynamic_cast<ClientKit::Common::ISerializer*>(to.Get());
        ferrox::ObjectRef copy = read->DeserializeObject(
            write->Serialize(ferrox::ObjectRef(object)).Get(), ferrox::ClassOf<T>());
        return ferrox::Ref<T>(dynamic_cast<T*>(copy.Get()));
    }

    std::unique_ptr<World> rival;
    Tarnwick::Game::Orders::Host::PvpHostWorld pvp;
    std::unique_ptr<Tarnwick::Game::Orders::Host::OrderHost> rivalHost;
    ferrox::Ref<PvpBattleViewModel> battle;
    ferrox::Ref<EX::ExecutionViewModel> moves;
};

// The finishing move tried (by its picture), how often, and whether the last try won.
struct FinishCase {
    const char* name;
    BattlePvpType type;
    const char* move;
    std::int32_t tries;
    bool won;
};

class PvpFightsToTheFinishingMoves : public PvpFights,
                                     public testing::WithParamInterface<FinishCase> {};

TEST_P(PvpFightsToTheFinishingMoves, LeaveTheServersCopyEqualToTheClients) {
    const FinishCase& c = GetParam();
    ASSERT_EQ(ClientState(), ServerState());
    Online();
    ferrox::Ref<IPvpOpponentItemViewModel> item = FindTheRival();
    ASSERT_TRUE(item);
    const bool solo = c.type == BattlePvpType::SOLO;
    if (solo)
        item->StartSolo();
    else
        item->StartSocial();
    ASSERT_EQ(Log().back(), std::string(solo ? "solo" : "social") + " Kestrel");
    ASSERT_TRUE(Chosen());

    Battle(c.type, Chosen(), "matchmaking");
    EXPECT_TRUE(battle->IsWaiting());
    ASSERT_TRUE(AwaitQueue());
    // The start's answer: the mission shown, its first attack already made and on the card.
    ASSERT_TRUE(battle->mission());
    EXPECT_FALSE(battle->IsWaiting());
    EXPECT_EQ(U(battle->opponentName()->get_value()), "Kestrel");
    EXPECT_TRUE(battle->showLastOutcome()->get_value());
    ferrox::Ref<StepCards::IStepCardViewModel> card = battle->stepCardViewModel()->get_value();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->moneyObtained()->get_value(),
              battle->mission()
                  ->lastOutcome->statChanges->get_Item(M::State::Pvp::WardogRole::Attacker)
                  ->money);
    EXPECT_EQ(battle->equipmentGroups()->get_Count(), 2);
    const int attacks = 1 + AttackUntilTheFinishingMoves();
    ASSERT_EQ(Count("execution"), 1) << "heal " << Count("heal") << ", refill " << Count("refill");
    EXPECT_EQ(ClientState(), ServerState());

    Moves("matchmaking");
    for (std::int32_t tried = 1; tried <= c.tries; ++tried) {
        ferrox::Ref<EX::IMoveViewModel> move = MoveShowing(c.move);
        ASSERT_TRUE(move);
        move->Execute();
        ASSERT_EQ(Count("result " + std::string(c.move)), tried);
        ASSERT_TRUE(AwaitQueue());
        EXPECT_EQ(Shown().tries, 3 - tried);
        auto result = EX::ResultViewModel::New(ClientRules(), Shown().move, Shown().outcome,
                                               Shown().tries, Note("escape"), Note("retry"));
        EXPECT_EQ(result->isSuccess()->get_value(), c.won && tried == c.tries);
        result->Confirm();
        result->Destroy();
    }
    // The last result ends the moves: confirmed, the dialog closes and finishes the mission.
    EXPECT_EQ(Count("escape"), 1);
    EXPECT_EQ(Count("retry"), c.tries - 1);
    moves->Close();
    moves->Destroy();
    moves = nullptr;
    battle->Destroy();
    battle = nullptr;
    ASSERT_TRUE(AwaitQueue());

    std::vector<std::string> end;
    for (std::int32_t i = 0; i < c.tries; ++i)
        end.push_back("PerformPvpExecutionOrder");
    end.push_back("FinishPvpMissionOrder");
    EXPECT_EQ(ServedCommands(),
              Fight({"FindPvpOpponentOrder", "StartPvpMissionOrder"}, attacks, end));
    EXPECT_EQ(Count("matchmaking"), 1);
    EXPECT_FALSE(client->state->pvpMission);
    EXPECT_FALSE(server->state->pvpMission);
    EXPECT_EQ(rival->state->timesExecuted, c.won ? 1 : 0);
    EXPECT_EQ(server->state->executionsPerformed, client->state->executionsPerformed);
    EXPECT_NE(server->state->seed, 4242);
    EXPECT_EQ(ClientState(), ServerState());
    EXPECT_EQ(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(
    SoloAndSocial, PvpFightsToTheFinishingMoves,
    testing::Values(FinishCase{"SoloFinishedAtTheFirstTry", BattlePvpType::SOLO, "sure", 1, true},
                    FinishCase{"SocialWithEveryTryFailed", BattlePvpType::SOCIAL, "never", 3,
                               false}),
    [](const testing::TestParamInfo<FinishCase>& info) { return std::string(info.param.name); });

// Leaving the battle before the opponent is beaten, by the retreat button: the retreat goes to
// the server, and both copies drop the mission alike.
TEST_F(PvpFights, ARetreatDropsTheMissionOnBothSides) {
    Online();
    ferrox::Ref<IPvpOpponentItemViewModel> item = FindTheRival();
    ASSERT_TRUE(item);
    item->StartSolo();
    Battle(BattlePvpType::SOLO, Chosen(), "matchmaking");
    ASSERT_TRUE(AwaitQueue());
    ASSERT_TRUE(battle->mission());
    battle->Escape();
    EXPECT_EQ(Count("confirm?"), 1);
    EXPECT_EQ(Count("matchmaking"), 1);
    battle->Destroy();
    battle = nullptr;
    ASSERT_TRUE(AwaitQueue());
    EXPECT_EQ(ServedCommands(),
              (std::vector<std::string>{"FindPvpOpponentOrder", "StartPvpMissionOrder",
                                        "PerformPvpAttackOrder", "CancelPvpMissionOrder"}));
    EXPECT_FALSE(client->state->pvpMission);
    EXPECT_FALSE(server->state->pvpMission);
    EXPECT_EQ(ClientState(), ServerState());
    EXPECT_EQ(failures, 0);
}

// The rival attacks the player first (on its own host, against the server's copy of the
// player); its report reaches the player's mailbox as the backend delivers it, whose report
// screen fights back. The revenge leaves back to the mailbox.
TEST_F(PvpFights, ARevengeFromTheReportMailGoesBackToTheMailbox) {
    rivalHost = std::make_unique<Tarnwick::Game::Orders::Host::OrderHost>(&store);
    rivalHost->SetReference(server->reference.Get());
    rivalHost->SetRequester("rival", rival->rules);
    pvp.AddPlayer(*rivalHost, kPlayer, server->rules, 0);
    auto start = M::Orders::StartPvpMissionOrder::New();
    start->args->type = M::State::Pvp::PvpType::SOLO;
    start->args->defenderId = S(kPlayer);
    ASSERT_TRUE(pvp.RunAndApply(*rivalHost, start).validated);
    // Between orders the rival's mission holds copies of the player's records, as the backend
    // keeps them.
    rival->state->pvpMission = Across<M::State::Pvp::PvpMissionState>(
        serverSerializer, serverSerializer,
        start->Result<M::Orders::StartPvpMissionOrderResponse>()->missionState.Get());
    auto attack = M::Orders::PerformPvpAttackOrder::New();
    attack->args->defenderId = S(kPlayer);
    ASSERT_TRUE(pvp.RunAndApply(*rivalHost, attack).validated);
    auto retreat = M::Orders::CancelPvpMissionOrder::New();
    retreat->args->defenderId = S(kPlayer);
    ASSERT_TRUE(pvp.RunAndApply(*rivalHost, retreat).validated);
    auto mails = pvp.MailsTo(kPlayer);
    ASSERT_EQ(mails.size(), 1u);

    // The client loads the state the server changed; the report arrives as the backend hands
    // it to the player (the game's own mail: from the player).
    LoadIntoClient(
        Across<M::State::PlayState>(serverSerializer, clientSerializer, server->state.Get()));
    ClientRules() = ferrox::Ref<System::Object>(client->rules.Get());
    ASSERT_EQ(ClientState(), ServerState());
    Online();
    auto* codec = dynamic_cast<ClientKit::Common::ISerializer*>(serverSerializer.Get());
    auto delivered = ferrox::New<Vornon::MailMessage>();
    delivered->id = S("report-1");
    delivered->fromPlayerInfo = ferrox::New<Vornon::PlayerInfo>();
    delivered->fromPlayerInfo->playerId = S(mails[0].sender.c_str());
    delivered->toPlayerInfo = ferrox::New<Vornon::PlayerInfo>();
    delivered->toPlayerInfo->playerId = S(kPlayer);
    delivered->subject = S(mails[0].subject.c_str());
    delivered->body = codec->Serialize(ferrox::ObjectRef(mails[0].body));
    auto mailbox = Tarnwick::Game::Operators::Mailbox::New(20, nullptr, nullptr, nullptr, nullptr,
                                                           clientSerializer, portObject, true);
    ASSERT_TRUE(mailbox->CreateMailFromVornOnMessage(*delivered));
    auto reports = mailbox->GetInboxByCategory(M::Mailing::MailCategory::Reports);
    ASSERT_EQ(reports->Count(), 1);
    auto* report = dynamic_cast<M::Mailing::PvPReportMail*>(reports->get_Item(0).Get());
    ASSERT_TRUE(report);
    ASSERT_TRUE(report->opponent);
    EXPECT_EQ(U(report->opponent->id), "rival");

    namespace Mail = UIIoC::Game::Alliance::MailMessage;
    auto shown = Mail::GameMailList::New();
    shown->Add(reports->get_Item(0));
    auto screen = Mail::PvpReportViewModel::New(
        ClientRules(), shown, ferrox::Ref<System::Object>(mailbox.Get()), Enable(),
        System::Action<>::Bind(ferrox::Ref<PvpOpponent>(report->opponent),
                               [](PvpOpponent* o) { Choose(o, "revenge solo"); }),
        System::Action<>::Bind(ferrox::Ref<PvpOpponent>(report->opponent),
                               [](PvpOpponent* o) { Choose(o, "revenge social"); }),
        Note("refill"), Note("report closed"));
    EXPECT_TRUE(screen->hasAttackerInfo()->get_value());
    screen->GoToSoloPVP();
    EXPECT_EQ(Count("revenge solo Kestrel"), 1);
    EXPECT_EQ(Count("report closed"), 1); // the report is answered and goes
    screen->Destroy();
    mailbox->Dispose();

    Battle(BattlePvpType::SOLO, Chosen(), "mailbox");
    ASSERT_TRUE(AwaitQueue());
    ASSERT_TRUE(battle->mission());
    EXPECT_EQ(U(battle->opponentName()->get_value()), "Kestrel");
    battle->Escape();
    battle->Destroy();
    battle = nullptr;
    ASSERT_TRUE(AwaitQueue());
    EXPECT_EQ(Count("mailbox"), 1);
    EXPECT_EQ(Count("matchmaking"), 0);
    EXPECT_EQ(ServedCommands(),
              (std::vector<std::string>{"StartPvpMissionOrder", "PerformPvpAttackOrder",
                                        "CancelPvpMissionOrder"}));
    EXPECT_EQ(ClientState(), ServerState());
    EXPECT_EQ(failures, 0);
}

// An opponent the server cannot load: the start is refused there and changes nothing on either
// copy; the battle releases its screen and stays usable.
TEST_F(PvpFights, AStartTheServerRefusesChangesNothingAndReleasesTheScreen) {
    Online();
    auto ghost = ferrox::New<PvpOpponent>();
    ghost->id = S("ghost");
    ghost->state = ferrox::New<M::State::Pvp::PvpOpponentState>();
    ghost->state->nickname = S("Ghost");
    const std::string before = ServerState();
    Battle(BattlePvpType::SOLO, ghost, "matchmaking");
    EXPECT_TRUE(battle->IsWaiting());
    ASSERT_TRUE(AwaitQueue());
    EXPECT_FALSE(battle->IsWaiting());
    EXPECT_FALSE(battle->mission());
    EXPECT_EQ(Count("block"), 1);
    EXPECT_EQ(Count("release"), 1);
    EXPECT_NO_THROW(battle->Attack());
    EXPECT_EQ(ServedCommands(), (std::vector<std::string>{"StartPvpMissionOrder (refused)"}));
    EXPECT_EQ(ServerState(), before);
    EXPECT_EQ(ClientState(), ServerState());
    battle->Destroy();
    battle = nullptr;
    EXPECT_EQ(ServedCommands().size(), 1u);
}

// Offline the facade answers matchmaking with no one and refuses the start before it changes
// anything: both screens are released and usable, nothing reaches the server.
TEST_F(PvpFights, OfflineRefusalsLeaveTheStateAndTheScreensUsable) {
    Offline();
    const std::string before = ClientState();
    auto screen = Matchmaking();
    EXPECT_FALSE(screen->IsWaiting());
    EXPECT_EQ(screen->opponents()->get_Count(), 0);
    screen->Destroy();
    Battle(BattlePvpType::SOLO, rival->rules->SelfAsOpponent(S("rival")), "matchmaking");
    EXPECT_FALSE(battle->IsWaiting());
    EXPECT_FALSE(battle->mission());
    EXPECT_NO_THROW(battle->Attack());
    battle->Escape();
    EXPECT_EQ(Count("matchmaking"), 1);
    battle->Destroy();
    battle = nullptr;
    ASSERT_TRUE(AwaitQueue());
    EXPECT_EQ(Count("block"), Count("release"));
    EXPECT_TRUE(gameServer->Runs().empty());
    EXPECT_EQ(ClientState(), before);
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Testing
