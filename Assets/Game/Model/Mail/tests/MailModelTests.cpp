// The mail classes: every class through the game's JSON form and back, constructors from the
// alliance and PvP model, categories, tags, titles and summaries, and the checked reading of
// received mail bodies (a body may only name the classes its sender kind may send).
#include "AllianceTestSupport.h"
#include "Game/Model/Chat/ChatRules.h"
#include "Game/Model/Mail/MailReader.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Localization/Strings.h"
#include "Localization/testing/CatalogueDouble.h"

#include "ferrox/runtime/Exception.h"

#include <string>
#include <vector>

// The one entry point for the classes these tests need: alliance rules, chat, mail, and the
// doubles of the mail life tests.
void RegisterMailTestClasses(ferrox::Image& image) {
    Vorn::Tarnwick::Game::Model::Alliances::Rules::RegisterAllianceRulesClasses(image);
    Vorn::Tarnwick::Game::Model::Chat::RegisterChatClasses(image);
    Vorn::Tarnwick::Game::Model::Mailing::RegisterMailClasses(image);
    // A block-scope declaration stands in for a header and names the global function. Its
    // signature must stay the same as the definition's, or linking fails.
    void RegisterMailLifeTestClasses(ferrox::Image & image);
    RegisterMailLifeTestClasses(image);
}

namespace Vorn::Tarnwick::Game::Model::Mailing::Tests {
namespace {

using Alliances::Tests::AllianceWorld;
using Alliances::Tests::Ally;
using Model::Rules::Tests::At;
using Model::Rules::Tests::FromJson;
using Model::Rules::Tests::Json;
using Model::Rules::Tests::S;
using Model::Rules::Tests::U;
using AllyRank = Alliances::Terms::AllyRank;

// Whole seconds on purpose: the JSON form writes "2026-03-01 12:30:15" with no fraction, so a
// finer stamp would fail the tick comparison after a round trip.
const System::DateTime kStamp = At(2026, 3, 1, 12, 30, 15);

class MailModelTest : public Model::Rules::Tests::RulesTest {
protected:
    // Drops the catalogues a test may have installed, so that their texts do not reach the next
    // test. It also runs after tests that installed none.
    void TearDown() override { Localization::Strings::Destroy(); }
};

// Joins the tags in list order, so the expectations check order as well as content. "General" then
// "Boss" gives "General,Boss".
std::string Tags(GameMail& mail) {
    std::string out;
    // The list is held in a local for the length of the loop; dereferencing the returned temporary
    // in the loop header could leave the loop with a dead list.
    const MailTypes::TagList tags = mail.GetTags();
    for (const ferrox::StringRef& tag : *tags)
        out += (out.empty() ? "" : ",") + U(tag);
    return out;
}

// Gives the class name without its namespace, as in "FormatException".
std::string ClassName(const ferrox::ScriptException& e) {
    return e.Get()->GetClass()->name;
}

ferrox::Ref<Reference::Agents::AgentRef> Agent(AllianceWorld& world) {
    return world.Get<Reference::Agents::AgentRef>("agent_a");
}

// Reference records for the worlds below. Their ids are what "@agent_a", "@item_a", "@reward_a"
// and "@boss_a" in the JSON resolve to, so renaming one here means changing the expected bodies
// too.
const char* kAgentRecords =
    R"(<r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="5" t2_cap="7" t3_cap="9" t4_cap="9" t5_cap="9" t6_cap="9" t7_cap="9" t8_cap="9" t9_cap="9"/>
       <r refClass="AgentRef" id="agent_a" nameId="Ann" tDelta_O="1:0" tDelta_D="1:0"/>
       <r refClass="ItemRef" id="item_a" nameId="Knife"/>
       <r refClass="RewardRef" id="reward_a" rewardHC="5"/>
       <r refClass="InfusionRef" id="boss_a" nameId="Doctor Noh"/>)";

TEST_F(MailModelTest, EveryMailClassTravelsThroughJsonWithItsTypeAndMemberOrder) {
    AllianceWorld world(kAgentRecords);
    world.A().displayName = S("The Wolves");
    auto requester = Ally("p9", AllyRank::Officer);
    auto agent = Agent(world);

    auto application =
        AllianceApplicationMail::New(true, *world.alliance, *requester, S("Boss"), 7, kStamp);
    // The two extra arguments fill senderAgent and trainintLevel; other tests use the shorter form
    // without them.
    auto invite =
        AllianceInviteMail::New(*world.alliance, *requester, S("Boss"), 7, kStamp, agent, 3);
    auto kick = AllianceKickMail::New(*world.alliance, *requester, S("Boss"), 7, kStamp);
    auto rank = AllianceRankChangedMail::New(AllyRank::Member, false, *world.alliance, *requester,
                                             S("Boss"), 7, kStamp);
    auto leaderboard = LeaderboardMail::New(kStamp);
    leaderboard->boardName = S("XP");
    leaderboard->reward = world.Get<Reference::Prizes::RewardRef>("reward_a");
    leaderboard->rank = 2;
    // Too large for 32 bits: cut down to an int32 it would come out as 410065408, so this value
    // proves that the score stays 64-bit through the JSON.
    leaderboard->score = 9000000000LL;
    auto item = ferrox::New<ItemAttachment>();
    item->item = world.Get<Reference::Items::ItemRef>("item_a");
    auto resources = ferrox::New<ResourceAttachment>();
    resources->resources =
        ::Vorn::Plexa::Collections::Generic::LinqDictionary<Enums::Resource, std::int32_t>::New();
    resources->resources->set_Item(Enums::Resource::HC, 4);
    // The array is typed by the attachment base class and holds two different classes, so each
    // element needs its own "@type" to be read back.
    leaderboard->attachments =
        ferrox::ArrayRef<ferrox::Ref<ClientKit::Mail::MailAttachment>>::New(2);
    leaderboard->attachments[0] = item;
    leaderboard->attachments[1] = resources;
    auto notification = NotificationMail::New(S("Hello"), kStamp);
    notification->titleId = S("T1");
    notification->messageId = S("m-1");
    // The text is written as base64 in the body: "hi" becomes "aGk=".
    auto text = Chat::TextMessage::New(S("hi"), S("agent_a"), 2, S("Wolves"), kStamp);
    text->senderId = S("p3");
    auto privateMail = PrivateChatMail::New(text, S("p4"), kStamp);
    // Only name and alliance are set; the other members show how unset ones are written, as null
    // or 0, not left out.
    auto opponent = ferrox::New<State::Pvp::PvpOpponent>();
    opponent->name = S("Rex");
    opponent->alliance = S("WLF");
    // The 120 lands in resourcesLost under Money and the 8 in influenceDelta. MMR is no argument
    // and stays 0.
    auto report = PvPReportMail::New(kStamp, opponent, agent, 5, true, 120, 8);
    // 0.25 has an exact binary form, so the expected text needs no rounding.
    auto share =
        ShareInfusionMail::New(kStamp, S("Ann"), agent, 6,
                               world.Get<Reference::Infusions::InfusionRef>("boss_a"), 0.25f, 3600);

    // The expected strings fix member names and order exactly, including the spelling
    // "trainintLevel", which ShareInfusionMail writes as "trainingLevel". Renaming or moving a
    // member changes the form in which mail is exchanged, and shows up here.
    const std::
        vector<std::pair<ferrox::Ref<GameMail>, std::string>>
            cases =
                {
                    {application,
                     R"({"@type":"AllianceApplicationMail","accepted":true,"allianceId":"abc","allianceBanner":"banner1","allianceDisplayName":"The Wolves","allianceLeaderName":"Boss","battleRank":1,"membersCount":7,"senderId":"p9","senderName":"p9","senderRank":"Officer","allianceLevel":1,"allianceBattleRank":1,"messageId":null,"titleId":null,"isRead":false,"timestamp":"2026-03-01 12:30:15","titleParams":null,"attachments":null})"},
                    {invite,
                     R"({"@type":"AllianceInviteMail","senderAgent":"@agent_a","trainintLevel":3,"allianceId":"abc","allianceBanner":"banner1","allianceDisplayName":"The Wolves","allianceLeaderName":"Boss","battleRank":1,"membersCount":7,"senderId":"p9","senderName":"p9","senderRank":"Officer","allianceLevel":1,"allianceBattleRank":1,"messageId":null,"titleId":null,"isRead":false,"timestamp":"2026-03-01 12:30:15","titleParams":null,"attachments":null})"},
                    {kick,
                     R"({"@type":"AllianceKickMail","allianceId":"abc","allianceBanner":"banner1","allianceDisplayName":"The Wolves","allianceLeaderName":"Boss","battleRank":1,"membersCount":7,"senderId":"p9","senderName":"p9","senderRank":"Officer","allianceLevel":1,"allianceBattleRank":1,"messageId":null,"titleId":null,"isRead":false,"timestamp":"2026-03-01 12:30:15","titleParams":null,"attachments":null})"},
                    {rank,
                     R"({"@type":"AllianceRankChangedMail","rank":"Member","promoted":false,"allianceId":"abc","allianceBanner":"banner1","allianceDisplayName":"The Wolves","allianceLeaderName":"Boss","battleRank":1,"membersCount":7,"senderId":"p9","senderName":"p9","senderRank":"Officer","allianceLevel":1,"allianceBattleRank":1,"messageId":null,"titleId":null,"isRead":false,"timestamp":"2026-03-01 12:30:15","titleParams":null,"attachments":null})"},
                    {leaderboard,
                     R"({"@type":"LeaderboardMail","boardName":"XP","reward":"@reward_a","rank":2,"score":9000000000,"messageId":null,"titleId":null,"isRead":false,"timestamp":"2026-03-01 12:30:15","titleParams":null,"attachments":[{"@type":"ItemAttachment","item":"@item_a"},{"@type":"ResourceAttachment","resources":{"HC":4}}]})"},
                    {notification,
                     R"({"@type":"NotificationMail","notificationMessage":"Hello","messageId":"m-1","titleId":"T1","isRead":false,"timestamp":"2026-03-01 12:30:15","titleParams":null,"attachments":null})"},
                    {privateMail,
                     R"({"@type":"PrivateChatMail","message":{"@type":"TextMessage","textBase64":"aGk=","leaderRef":"agent_a","leaderTL":2,"allianceName":"Wolves","senderNickname":null,"senderId":"p3","timeData":5250765668577387904,"isDeliveredToServer":false},"targetId":"p4","messageId":null,"titleId":null,"isRead":false,"timestamp":"2026-03-01 12:30:15","titleParams":null,"attachments":null})"},
                    {report,
                     R"({"@type":"PvPReportMail","attackerName":"Rex","attackerAllianceTag":"WLF","opponent":{"id":null,"name":"Rex","level":0,"location":null,"state":null,"alliance":"WLF","teamLeaderRefId":null,"teamLeaderLevel":0,"bot":null,"activePlayerClass":null},"senderAgent":"@agent_a","trainintLevel":5,"won":true,"resourcesLost":{"Money":120},"influenceDelta":8,"MMR":0,"messageId":null,"titleId":null,"isRead":false,"timestamp":"2026-03-01 12:30:15","titleParams":null,"attachments":null})"},
                    {share,
                     R"({"@type":"ShareInfusionMail","senderName":"Ann","senderAgent":"@agent_a","infusionRef":"@boss_a","trainingLevel":6,"progress":0.25,"timeLeft":3600,"messageId":null,"titleId":null,"isRead":false,"timestamp":"2026-03-01 12:30:15","titleParams":null,"attachments":null})"},
                };
    // "@type" first; then the class's own fields before its bases'; references as "@" and the
    // id; the invitation's service links never travel.
    for (const auto& [mail, expected] : cases) {
        // The reference data goes to the serializer both ways: it is what turns "@agent_a" back
        // into the agent record.
        const std::string json = U(Json(world.player.reference.Get())->Serialize(mail));
        EXPECT_EQ(json, expected);
        // Asked for only as GameMail, so the concrete class has to come from "@type"; the class
        // comparison below checks that.
        auto back = FromJson<GameMail>(json, world.player.reference.Get());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetClass(), mail->GetClass());
        // Writing the copy again compares all written members at once, without naming them one by
        // one.
        EXPECT_EQ(U(Json(world.player.reference.Get())->Serialize(back)), json);
        EXPECT_EQ(back->timestamp.Ticks(), kStamp.Ticks());
    }
}

TEST_F(MailModelTest, AllianceMailsAreFilledFromTheAllianceAndTheRequester) {
    AllianceWorld world(kAgentRecords);
    world.A().displayName = S("The Wolves");
    auto requester = Ally("p9", AllyRank::Officer);
    // A nickname different from the id tells senderName and senderId apart; with both "p9", as in
    // the JSON test, a mix-up would go unnoticed.
    requester->nickname = S("Nina");
    auto mail = AllianceKickMail::New(*world.alliance, *requester, S("Boss"), 7, kStamp);
    EXPECT_EQ(U(mail->allianceId), "abc");
    EXPECT_EQ(U(mail->allianceBanner), "banner1");
    EXPECT_EQ(U(mail->allianceDisplayName), "The Wolves");
    // Leader name and member count come from the caller, not from the alliance, so they are
    // compared with the arguments.
    EXPECT_EQ(U(mail->allianceLeaderName), "Boss");
    // Two fields carry the same battle rank, and both must be filled.
    EXPECT_EQ(mail->battleRank, world.alliance->GetBattleRank());
    EXPECT_EQ(mail->allianceBattleRank, world.alliance->GetBattleRank());
    EXPECT_EQ(mail->allianceLevel, world.alliance->GetLevel());
    EXPECT_EQ(mail->membersCount, 7);
    EXPECT_EQ(U(mail->senderId), "p9");
    EXPECT_EQ(U(mail->senderName), "Nina");
    EXPECT_EQ(mail->senderRank, AllyRank::Officer);
    EXPECT_EQ(mail->timestamp.Ticks(), kStamp.Ticks());
    EXPECT_EQ(U(mail->GetAllianceName()), "The Wolves");
    EXPECT_EQ(U(mail->GetSenderNickname()), "Nina");
}

TEST_F(MailModelTest, TitlesSummariesAndTexts) {
    AllianceWorld world(kAgentRecords);
    world.A().displayName = S("Wolves");
    auto requester = Ally("p9", AllyRank::Officer);
    requester->nickname = S("Nina");
    // Level and battle rank are read from the world, so the expected invitation summary follows
    // the test alliance if its values change.
    const std::int32_t level = world.alliance->GetLevel();
    const std::int32_t battleRank = world.alliance->GetBattleRank();
    auto& alliance = *world.alliance;

    // The text column is compared for alliance mails only; in the other rows it is an empty
    // filler.
    struct Case {
        ferrox::Ref<GameMail> mail;
        std::string title, summary, text;
    };
    // The flag picks between "promoted" and "demoted"; the rank named in the text is Member either
    // way.
    auto rank = [&](bool promoted) {
        return AllianceRankChangedMail::New(AllyRank::Member, promoted, alliance, *requester,
                                            S("Boss"), 3, kStamp);
    };
    auto notification = NotificationMail::New(S("Servers restart"), kStamp);
    // With no catalogue entry for it, the title id itself is shown as the title.
    notification->titleId = S("Maintenance");
    const std::vector<Case> cases = {
        {AllianceApplicationMail::New(true, alliance, *requester, S("Boss"), 3, kStamp),
         "Your application was accepted", "from Wolves", "Your application was accepted by"},
        {AllianceApplicationMail::New(false, alliance, *requester, S("Boss"), 3, kStamp),
         "Your application was declined", "from Wolves", "Your application was declined by"},
        // The summary joins " to join alliance" and the name without a space: the game's text.
        {AllianceInviteMail::New(alliance, *requester, S("Boss"), 3, kStamp), "Alliance Invite",
         "You were invited by Nina to join allianceWolves (Level " + std::to_string(level) +
             ", BattleRank " + std::to_string(battleRank) + ")",
         "Invited by"},
        {AllianceKickMail::New(alliance, *requester, S("Boss"), 3, kStamp), "You Were Kicked",
         "from Wolves", "You were kicked by"},
        {rank(true), "You were promoted", "from Wolves", "You were promoted to Member by"},
        {rank(false), "You were demoted", "from Wolves", "You were demoted to Member by"},
        {LeaderboardMail::New(kStamp), "Leaderboard finished", "Leaderboard finished", ""},
        {notification, "Maintenance", "Servers restart", ""},
        {PrivateChatMail::New(Chat::GeneralMessage::New(kStamp), S("p1"), kStamp), "", "", ""},
    };
    for (const Case& c : cases) {
        // Names the mail class in a failure message, since all rows share the same expectations.
        SCOPED_TRACE(c.mail->GetClass()->name);
        EXPECT_EQ(U(c.mail->GetTitle()), c.title);
        EXPECT_EQ(U(c.mail->GetSummary()), c.summary);
        // GetText belongs to AllianceMail, so the other classes skip this check.
        if (auto* allianceMail = dynamic_cast<AllianceMail*>(c.mail.Get())) {
            EXPECT_EQ(U(allianceMail->GetText()), c.text);
        }
    }
}

TEST_F(MailModelTest, PvPReportSummaries) {
    AllianceWorld world(kAgentRecords);
    auto opponent = ferrox::New<State::Pvp::PvpOpponent>();
    opponent->name = S("Rex");
    // The flag tells whether the opponent won, not the player who receives the mail: true gives
    // "You were defeated".
    auto lost = PvPReportMail::New(kStamp, opponent, Agent(world), 5, true, 120, 8);
    EXPECT_EQ(U(lost->attackerName), "Rex");
    // The opponent has no alliance yet, so the tag is null and the summary starts with the bare
    // name, without brackets.
    EXPECT_FALSE(lost->attackerAllianceTag);
    EXPECT_EQ(lost->MMR, 0);
    EXPECT_EQ(lost->trainintLevel, 5);
    EXPECT_EQ(U(lost->GetTitle()), "You were defeated");
    EXPECT_EQ(U(lost->GetSummary()),
              "Rex has defeated you making you lose 8 influence and taking $120");

    // The same opponent object is reused with a tag; the second report then starts with "[WLF]
    // Rex".
    opponent->alliance = S("WLF");
    auto won = PvPReportMail::New(kStamp, opponent, Agent(world), 5, false, 0, 3);
    EXPECT_EQ(U(won->GetTitle()), "You were victorious");
    EXPECT_EQ(U(won->GetSummary()), "[WLF] Rex was defeated by you losing 3 influence and $0");

    // A report without Money among the resources lost shows 0.
    won->resourcesLost->Remove(Enums::Resource::Money);
    // Leaves a dictionary that holds something, only not Money: the 9 HC must not appear as
    // dollars.
    won->resourcesLost->set_Item(Enums::Resource::HC, 9);
    EXPECT_EQ(U(won->GetSummary()), "[WLF] Rex was defeated by you losing 3 influence and $0");
    // A missing dictionary counts as no money lost too, and must not make the summary throw.
    won->resourcesLost = nullptr;
    EXPECT_EQ(U(won->GetSummary()), "[WLF] Rex was defeated by you losing 3 influence and $0");
}

TEST_F(MailModelTest, CategoriesAndTags) {
    auto notification = NotificationMail::New(S("x"), kStamp);
    // The tags run from the wide group to the category, and end with the category plus whether the
    // player may mark it as read by hand.
    EXPECT_EQ(Tags(*notification), "General,Notifications,Notifications_CanMarkManually");
    EXPECT_TRUE(notification->CanMarkManually());

    auto leaderboard = LeaderboardMail::New(kStamp);
    EXPECT_EQ(Tags(*leaderboard), "General,Notifications,Notifications_CantMarkManually");
    EXPECT_FALSE(leaderboard->CanMarkManually());

    // Built from the timestamp alone, with no opponent or agent: the tags depend on the class, not
    // on its content.
    auto report = PvPReportMail::New(kStamp);
    EXPECT_EQ(Tags(*report), "General,Reports,Reports_CanMarkManually");

    auto share = ferrox::New<ShareInfusionMail>();
    EXPECT_EQ(Tags(*share), "General,Boss,Boss_CanMarkManually");

    auto message = Chat::GeneralMessage::New(kStamp);
    // The Sender_ tag takes its id from the chat message and the Target_ tag from the mail.
    // Private mail has no "General" tag.
    message->senderId = S("p1");
    auto privateMail = PrivateChatMail::New(message, S("p2"), kStamp);
    EXPECT_EQ(Tags(*privateMail), "Private,Sender_p1,Target_p2,Private_CanMarkManually");

    // Static, so the tag can be built for a category without a mail. Here it gives the negative
    // form, which the boss mail above does not carry.
    EXPECT_EQ(U(GameMail::GetCanMarkManuallyTag(MailCategory::Boss, false)),
              "Boss_CantMarkManually");
}

TEST_F(MailModelTest, BossHelpRequestTexts) {
    AllianceWorld world(kAgentRecords);
    // The placeholders are filled by position: the title gets the boss; the summary gets the
    // sender, the boss, the percentage and the time left.
    Localization::Testing::InstallCatalogues(
        {{"en",
          {{{"", "HELP_NEEDED_X"}, "{0} NEEDS YOU"},
           {{"", "X_REQUESTS_HELP"}, "{0} asks for help with {1}: {2}% done, {3} left"}}}});
    auto boss = world.Get<Reference::Infusions::InfusionRef>("boss_a");
    // 0.999 is 99.9 percent and is cut to 99, so an unfinished fight never shows as 100. 90061
    // seconds are 86400 + 3600 + 60 + 1, shown as "1.01:01:01".
    auto mail = ShareInfusionMail::New(kStamp, S("Ann"), Agent(world), 6, boss, 0.999f, 90061);
    EXPECT_EQ(mail->getProgressPercent(), 99);
    // The record's name is "Doctor Noh"; the title shows it in upper case, while the summary keeps
    // it as written.
    EXPECT_EQ(U(mail->GetTitle()), "DOCTOR NOH NEEDS YOU");
    EXPECT_EQ(U(mail->GetSummary()),
              "Ann asks for help with Doctor Noh: 99% done, 1.01:01:01 left");
    // Under a day the day part disappears, but hours and minutes stay as zeros.
    mail->timeLeft = 59;
    EXPECT_EQ(U(mail->GetSummary()), "Ann asks for help with Doctor Noh: 99% done, 00:00:59 left");

    // Progress outside 0 to 1 is clamped: 1.5 gives 100 and -0.2 gives 0. Fractions are cut, not
    // rounded: 0.0149 is 1.49 percent and gives 1.
    const std::pair<float, int> percents[] = {{0.0f, 0},   {0.5f, 50}, {1.0f, 100},
                                              {1.5f, 100}, {-0.2f, 0}, {0.0149f, 1}};
    for (const auto& [progress, percent] : percents) {
        mail->progress = progress;
        EXPECT_EQ(mail->getProgressPercent(), percent) << progress;
    }
}

// ---- Received mail bodies ----

std::string Body(AllianceWorld& world, const ferrox::Ref<GameMail>& mail) {
    return U(Json(world.player.reference.Get())->Serialize(mail));
}

// The default sender equals the sender id inside the private mail bodies below, so only tests that
// pass another one create a mismatch.
ferrox::Ref<GameMail> Read(AllianceWorld& world, const std::string& body, MailSenderKind kind,
                           const char* sender = "p1") {
    // The temporary string lives until the call returns, so the raw pointer taken from it stays
    // valid while Read runs.
    return GameMailReader::Read(*Json(world.player.reference.Get()), S(body.c_str()).Get(), kind,
                                S(sender));
}

TEST_F(MailModelTest, ReceivedMailMayOnlyNameTheClassesOfItsSenderKind) {
    AllianceWorld world(kAgentRecords);
    auto requester = Ally("p9", AllyRank::Leader);
    auto message = Chat::TextMessage::New(S("hi"), S("agent_a"), 2, S("w"), kStamp);
    // Matches the default sender of Read.
    message->senderId = S("p1");
    const std::string privateBody = Body(world, PrivateChatMail::New(message, S("me"), kStamp));
    const std::string inviteBody =
        Body(world, AllianceInviteMail::New(*world.alliance, *requester, S("B"), 2, kStamp));
    const std::string leaderboardBody = Body(world, LeaderboardMail::New(kStamp));

    // What each kind of sender may send.
    auto fromPlayer = Read(world, privateBody, MailSenderKind::Player);
    ASSERT_TRUE(fromPlayer);
    // Checks the concrete class, since the reader returns only the base type.
    EXPECT_EQ(fromPlayer->GetClass(), ferrox::ClassOf<PrivateChatMail>());
    EXPECT_TRUE(Read(world, inviteBody, MailSenderKind::Game));
    EXPECT_TRUE(Read(world, leaderboardBody, MailSenderKind::Game));

    // Forged kinds: a player's mail posing as an invitation or a reward, a private chat mail
    // posing as the game's, and bodies naming classes that are no mail at all.
    std::string chatMessageBody = U(Json()->Serialize(message));
    // The first three bodies were accepted above with the right kind, so only the sender kind can
    // cause their refusal. GameMail and AllianceMail are the base classes, which are refused even
    // from the game.
    const std::pair<std::string, MailSenderKind> forged[] = {
        {inviteBody, MailSenderKind::Player},
        {leaderboardBody, MailSenderKind::Player},
        {privateBody, MailSenderKind::Game},
        {chatMessageBody, MailSenderKind::Player},
        {chatMessageBody, MailSenderKind::Game},
        {R"({"@type":"GameMail"})", MailSenderKind::Game},
        {R"({"@type":"AllianceMail"})", MailSenderKind::Game},
    };
    // A private chat mail with a reward attached, or whose message is no chat message.
    auto withAttachment = PrivateChatMail::New(message, S("me"), kStamp);
    auto item = ferrox::New<ItemAttachment>();
    item->item = world.Get<Reference::Items::ItemRef>("item_a");
    // Attachments belong to the mail base class, so a private chat mail can carry them in its
    // JSON; the reader has to refuse them.
    withAttachment->attachments =
        ferrox::ArrayRef<ferrox::Ref<ClientKit::Mail::MailAttachment>>::New(1);
    withAttachment->attachments[0] = item;
    const std::string attachmentBody = Body(world, withAttachment);
    std::string pushBody = privateBody;
    // The mail's own "@type" is PrivateChatMail, so this finds the type of the message nested
    // inside it.
    const std::size_t at = pushBody.find(R"("@type":"TextMessage")");
    // Without a match the replace below would throw std::out_of_range, so the test stops here with
    // a clear failure instead.
    ASSERT_NE(at, std::string::npos);
    pushBody.replace(at, std::string(R"("@type":"TextMessage")").size(),
                     R"("@type":"AllianceKickPush")");
    const std::pair<std::string, MailSenderKind> forgedInside[] = {
        {attachmentBody, MailSenderKind::Player},
        {pushBody, MailSenderKind::Player},
    };
    // The outer class is allowed for a player in both bodies, so the refusal has to come from what
    // is inside.
    for (const auto& [body, kind] : forgedInside) {
        try {
            Read(world, body, kind);
            // Reached only if Read returned. It records the body and lets the loop go on to the
            // next one.
            ADD_FAILURE() << body;
        } catch (const ferrox::ScriptException&) {
        }
    }
    for (const auto& [body, kind] : forged) {
        try {
            Read(world, body, kind);
            ADD_FAILURE() << body;
        } catch (const ferrox::ScriptException&) {
        }
    }
    // Looks at the error itself; that this body is refused at all is already checked in the loop
    // above. The message must name the refused class.
    try {
        Read(world, inviteBody, MailSenderKind::Player);
    } catch (const ferrox::ScriptException& e) {
        EXPECT_EQ(ClassName(e), "FormatException");
        EXPECT_NE(ferrox::ToUtf8(e.Get()->get_Message().Get()).find("AllianceInviteMail"),
                  std::string::npos);
    }
}

// A boss help request names its boss in the title and summary: a body whose boss is missing or
// unknown is refused with a clear error instead of a mail that cannot be shown.
TEST_F(MailModelTest, BossHelpMailWithoutAKnownBossIsRefused) {
    AllianceWorld world(kAgentRecords);
    auto boss = world.Get<Reference::Infusions::InfusionRef>("boss_a");
    const std::string body =
        Body(world, ShareInfusionMail::New(kStamp, S("Ann"), Agent(world), 6, boss, 0.5f, 60));
    // The intact body must be readable first; otherwise the refusals below could have a reason
    // other than the boss.
    ASSERT_TRUE(Read(world, body, MailSenderKind::Game));
    const std::string known = R"("infusionRef":"@boss_a")";
    const std::size_t at = body.find(known);
    ASSERT_NE(at, std::string::npos);
    // One id that no record has, and no reference at all: both must end in the same kind of error.
    for (const char* replacement : {R"("infusionRef":"@boss_gone")", R"("infusionRef":null)"}) {
        // Works on a copy, so the offset found in the intact body holds for each replacement.
        std::string broken = body;
        broken.replace(at, known.size(), replacement);
        try {
            Read(world, broken, MailSenderKind::Game);
            ADD_FAILURE() << broken;
        } catch (const ferrox::ScriptException& e) {
            EXPECT_EQ(ClassName(e), "FormatException") << replacement;
        }
    }
}

TEST_F(MailModelTest, PrivateMailKeepsTheBackendSenderBesideTheBodys) {
    AllianceWorld world(kAgentRecords);
    auto message = Chat::TextMessage::New(S("hi"), S("agent_a"), 2, S("w"), kStamp);
    // The body claims "victim" as sender, while Read below is told "forger" by its caller.
    message->senderId = S("victim");
    const std::string body = Body(world, PrivateChatMail::New(message, S("me"), kStamp));
    auto mail = Read(world, body, MailSenderKind::Player, "forger");
    // The cast pointer owns nothing; mail keeps the object alive for the checks below.
    auto* privateMail = dynamic_cast<PrivateChatMail*>(mail.Get());
    ASSERT_TRUE(privateMail);
    EXPECT_EQ(U(privateMail->message->senderId), "victim");
    // Both ids are kept side by side: the reader does not overwrite the body's claim, and since
    // the two differ the sender counts as unconfirmed.
    EXPECT_EQ(U(privateMail->message->GetBackendSenderId()), "forger");
    EXPECT_FALSE(privateMail->message->IsSenderConfirmed());
    // Its tags still name the body's sender: the mailbox compares them with the backend's.
    EXPECT_EQ(Tags(*privateMail), "Private,Sender_victim,Target_me,Private_CanMarkManually");
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Mailing::Tests
