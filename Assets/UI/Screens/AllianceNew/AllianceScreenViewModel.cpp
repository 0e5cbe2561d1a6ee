/*
 * Builds the view model behind an alliance screen: header values read from a digest, a list of
 * action rows, and the orders those rows send. New checks its services, subscribes to the digests
 * and rules, then asks for invites and a summary; the rows are built once those are in. A click
 * runs a method here, directly or after a confirmation dialog, which sends an order under a screen
 * block. The answer comes back to a Handle method that lifts the block and then reports or
 * navigates. Three blocks (summary, invites, order) are held separately, and OnDestroyed releases
 * whatever is still held and unsubscribes.
 */
#include "ClientKit/Operations/IOperation.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "Localization/Strings.h"
#include "UI/Screens/AllianceNew/AllianceScreen.h"
#include "UI/Screens/AllianceNew/AllianceScreenDelegates.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew {

namespace {
using VMRef = ferrox::Ref<AllianceScreenViewModel>;
using Tarnwick::Game::Model::Rules::PlayRules;
using AllianceRules = ::Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules;
using IAllyInfo = ::Vorn::Tarnwick::Game::Model::Alliances::Rules::IAllyInfo;
namespace Terms = ::Vorn::Tarnwick::Game::Model::Alliances::Terms;
namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
using Localization::Strings;
using Tarnwick::Game::Model::Tutorial::Enums::UIElement;
using Tarnwick::Game::Model::Tutorial::Enums::UIScreen;
namespace Ops = ::Vorn::ClientKit::Operations;
} // namespace

// --- a row

FERROX_DESCRIBE(IAllianceActionViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(AllianceActionViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    // The field macro is expanded with the recording macro, so the fields recorded here come from
    // the same list that VORN_ALLIANCEACTIONVIEWMODEL_FIELDS names. A field added outside that
    // list would not be recorded.
    VORN_ALLIANCEACTIONVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OnClick);
    FERROX_METHOD(builder, SetIndex);
    FERROX_METHOD(builder, ReadTitle);
    FERROX_METHOD(builder, ReadAdditionalInfo);
    FERROX_METHOD(builder, ReadIndex);
}
VORN_DESCRIBE_SHELL_DELEGATE(AllianceActionViewModelFactory)

ferrox::Ref<AllianceActionViewModel>
AllianceActionViewModel::New(ferrox::StringRef title, ferrox::StringRef additionalInfo,
                             ferrox::Ref<System::Action<>> onClick) {
    // The index is not set here; it keeps its initial value until SetIndex is called on the row.
    auto vm = ferrox::New<AllianceActionViewModel>();
    vm->_title = std::move(title);
    vm->_additionalInfo = std::move(additionalInfo);
    vm->_onClick = std::move(onClick);
    return vm;
}

Readable<ferrox::StringRef> AllianceActionViewModel::title() {
    // The value goes through a Func bound to ReadTitle rather than being copied out, so the reader
    // is what decides the current value. additionalInfo and index work the same way with their own
    // readers.
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&AllianceActionViewModel::ReadTitle>(
            ferrox::Ref<AllianceActionViewModel>(this)));
}
Readable<ferrox::StringRef> AllianceActionViewModel::additionalInfo() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&AllianceActionViewModel::ReadAdditionalInfo>(
            ferrox::Ref<AllianceActionViewModel>(this)));
}
Readable<std::int32_t> AllianceActionViewModel::index() {
    return Cache<std::int32_t>(
        System::Func<std::int32_t>::Create<&AllianceActionViewModel::ReadIndex>(
            ferrox::Ref<AllianceActionViewModel>(this)));
}
void AllianceActionViewModel::OnClick() {
    // The local reference keeps the delegate alive while it runs, even if the click leads to
    // _onClick being replaced or this row being dropped. A row made with a null action ignores the
    // click.
    if (ferrox::Ref<System::Action<>> click = _onClick)
        click->Invoke();
}
void AllianceActionViewModel::SetIndex(std::int32_t index) {
    // The write comes before the signal, so that anything reacting to the signal reads the new
    // index and not the old one.
    _index = index;
    SignalStuffThatChanged();
}

// --- the screen

FERROX_DESCRIBE(IAllianceScreenViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(AllianceScreenViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    // Methods that this code binds into delegates are registered below along with the fields: the
    // Read functions, the row actions, the answer handlers and the digest handlers. When you bind
    // a new method in Handler, Answered or a cached value, add it here as well.
    VORN_ALLIANCESCREENVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowHelp);
    FERROX_METHOD(builder, ReadAllianceName);
    FERROX_METHOD(builder, ReadAllianceRankIcon);
    FERROX_METHOD(builder, ReadDescription);
    FERROX_METHOD(builder, ReadAllianceBanner);
    FERROX_METHOD(builder, ReadMemberCount);
    FERROX_METHOD(builder, ReadMaxMemberCount);
    FERROX_METHOD(builder, ReadRecruitmentPolicy);
    FERROX_METHOD(builder, ReadRequiredBattleRank);
    FERROX_METHOD(builder, ReadRequiredMemberLevel);
    FERROX_METHOD(builder, ReadAllianceLevel);
    FERROX_METHOD(builder, ReadAllianceXP);
    FERROX_METHOD(builder, ReadAllianceXPMax);
    FERROX_METHOD(builder, ReadForceScroll);
    FERROX_METHOD(builder, ShowMembers);
    FERROX_METHOD(builder, JoinAlliance);
    FERROX_METHOD(builder, SendApplication);
    FERROX_METHOD(builder, AcceptInvite);
    FERROX_METHOD(builder, RejectInvite);
    FERROX_METHOD(builder, LeaveAlliance);
    FERROX_METHOD(builder, ExecuteLeaveAlliance);
    FERROX_METHOD(builder, DisbandAlliance);
    FERROX_METHOD(builder, ExecuteDisbandAlliance);
    FERROX_METHOD(builder, DoNothing);
    FERROX_METHOD(builder, HandleJoined);
    FERROX_METHOD(builder, HandleApplied);
    FERROX_METHOD(builder, HandleRejected);
    FERROX_METHOD(builder, HandleLeft);
    FERROX_METHOD(builder, HandleDisbanded);
    FERROX_METHOD(builder, HandleSummarySynced);
    FERROX_METHOD(builder, HandleInvitesChanged);
    FERROX_METHOD(builder, HandleAllianceChanged);
    FERROX_METHOD(builder, HandleStateChanged);
}

// Creates the screen in a fixed order: check services, copy them, subscribe, request data, then
// build rows if nothing is pending. An outsider whose summary is valid but whose invites request
// is in flight gets no rows here; HandleInvitesChanged builds them. With no valid summary,
// HandleSummarySynced does it.
VMRef AllianceScreenViewModel::New(const AllianceScreenServices& s) {
    // dynamic_cast gives null both for a missing service and for one of the wrong type, so each of
    // these four checks rejects both cases. The accessors Digest, PlayerDigest and Orders rely on
    // this when they cast to references.
    auto* rules = dynamic_cast<PlayRules*>(s.info.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("info");
    if (!dynamic_cast<Services::IAllianceDigest*>(s.digest.Get()))
        ferrox::corlib::ThrowArgumentNull("digest");
    if (!dynamic_cast<Services::IPlayerAllianceDigest*>(s.playerDigest.Get()))
        ferrox::corlib::ThrowArgumentNull("playerDigest");
    if (!dynamic_cast<Tarnwick::Game::Operators::IAllianceOrders*>(s.orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    VMRef vm = ferrox::New<AllianceScreenViewModel>();
    // The list object is created once; rebuilding clears and refills it, so holders of the list
    // keep seeing the same one.
    vm->_actions = ActionList::New();
    vm->_info = ferrox::Ref<PlayRules>(rules);
    vm->_digest = s.digest;
    vm->_playerDigest = s.playerDigest;
    vm->_orders = s.orders;
    vm->_audioManager = s.audioManager;
    vm->_enableScreenCommand = s.enableScreen;
    vm->_messageDialog = s.messageDialog;
    vm->_confirmationDialog = s.confirmationDialog;
    vm->_itemFactory = s.itemFactory;
    vm->_navigateToAllianceLandingPage = s.landingPage;
    vm->_donate = s.donate;
    vm->_editAlliance = s.editAlliance;
    vm->_changeAllianceName = s.changeAllianceName;
    vm->_showMembers = s.showMembers;
    vm->_showLeaderboard = s.showLeaderboard;
    vm->_goToBastion = s.goToBastion;
    vm->_goToClassShop = s.goToClassShop;
    vm->_showHelp = s.showHelp;
    // The screen counts as the player's own alliance when the digest it was given also implements
    // IPlayerAllianceDigest. This is fixed at creation and picks the member or non-member rows
    // later.
    vm->_isPlayersDigest =
        dynamic_cast<Services::IPlayerAllianceDigest*>(s.digest.Get()) != nullptr;
    // Taken once and kept, while Info() asks the digest again on each call. The join, invite and
    // dialog code uses this stored object; the header readers use Info().
    vm->_allianceInfo = vm->Digest().GetInfo();

    // Subscriptions come before the requests below, so an answer raised during a request still
    // reaches its handler.
    vm->PlayerDigest().add_OnAllianceChanged(
        vm->Handler(&AllianceScreenViewModel::HandleAllianceChanged));
    vm->PlayerDigest().add_OnInvitesChanged(
        vm->Handler(&AllianceScreenViewModel::HandleInvitesChanged));
    rules->add_OnSomeStateChanged(vm->Handler(&AllianceScreenViewModel::HandleStateChanged));
    vm->Digest().add_OnSummarySynced(vm->Handler(&AllianceScreenViewModel::HandleSummarySynced));

    // Invites go first because the branch below looks at _invitesRequestOperation to decide
    // whether rows can be built now.
    vm->RequestInvites();
    if (!vm->Digest().HasValidSummary()) {
        // The flag and block are set before RequestSummary. If the sync event came during that
        // call, HandleSummarySynced would find the flag set and release the block; set afterwards,
        // they would stay on with no event left to clear them.
        vm->_isWaitingForSummary = true;
        if (vm->_enableScreenCommand)
            vm->m_SummaryBlock = Common::ScreenBlock::Take(vm->_enableScreenCommand);
        vm->Digest().RequestSummary();
    } else if (!vm->_invitesRequestOperation) {
        // Reached with a valid summary and no invites request, for example on the player's own
        // alliance, where RequestInvites returns without starting one.
        vm->CreateActionList();
    }
    if (auto* audio = dynamic_cast<Audio::IAudioManager*>(vm->_audioManager.Get()))
        audio->PlayMusic(ferrox::NewString("MenuTheme"));
    // Runs last, so a listener to the screen's creation finds the handlers attached and the first
    // requests made.
    if (auto* exclusions = rules->GetExclusions())
        if (auto created = exclusions->Get<Ex::UI_OnScreenCreated>(
                [](const Ex::UI_OnScreenCreated& e) { return e.screen == UIScreen::AllianceMenu; }))
            if (created->onCreated)
                created->onCreated->Invoke(UIScreen::AllianceMenu);
    return vm;
}

// Turns a member pointer known at run time into a delegate, which needs the method as a template
// argument; hence one branch per method. A method without a branch falls through to DoNothing, so
// forgetting to add one gives a button that silently does nothing. Handler(nullptr) uses that same
// path on purpose for dialog buttons with no action.
ferrox::Ref<System::Action<>>
AllianceScreenViewModel::Handler(void (AllianceScreenViewModel::*method)()) {
    const VMRef self(this);
    if (method == &AllianceScreenViewModel::HandleAllianceChanged)
        return System::Action<>::Create<&AllianceScreenViewModel::HandleAllianceChanged>(self);
    if (method == &AllianceScreenViewModel::HandleInvitesChanged)
        return System::Action<>::Create<&AllianceScreenViewModel::HandleInvitesChanged>(self);
    if (method == &AllianceScreenViewModel::HandleSummarySynced)
        return System::Action<>::Create<&AllianceScreenViewModel::HandleSummarySynced>(self);
    if (method == &AllianceScreenViewModel::HandleStateChanged)
        return System::Action<>::Create<&AllianceScreenViewModel::HandleStateChanged>(self);
    if (method == &AllianceScreenViewModel::ShowMembers)
        return System::Action<>::Create<&AllianceScreenViewModel::ShowMembers>(self);
    if (method == &AllianceScreenViewModel::JoinAlliance)
        return System::Action<>::Create<&AllianceScreenViewModel::JoinAlliance>(self);
    if (method == &AllianceScreenViewModel::SendApplication)
        return System::Action<>::Create<&AllianceScreenViewModel::SendApplication>(self);
    if (method == &AllianceScreenViewModel::AcceptInvite)
        return System::Action<>::Create<&AllianceScreenViewModel::AcceptInvite>(self);
    if (method == &AllianceScreenViewModel::RejectInvite)
        return System::Action<>::Create<&AllianceScreenViewModel::RejectInvite>(self);
    if (method == &AllianceScreenViewModel::LeaveAlliance)
        return System::Action<>::Create<&AllianceScreenViewModel::LeaveAlliance>(self);
    if (method == &AllianceScreenViewModel::ExecuteLeaveAlliance)
        return System::Action<>::Create<&AllianceScreenViewModel::ExecuteLeaveAlliance>(self);
    if (method == &AllianceScreenViewModel::DisbandAlliance)
        return System::Action<>::Create<&AllianceScreenViewModel::DisbandAlliance>(self);
    if (method == &AllianceScreenViewModel::ExecuteDisbandAlliance)
        return System::Action<>::Create<&AllianceScreenViewModel::ExecuteDisbandAlliance>(self);
    return System::Action<>::Create<&AllianceScreenViewModel::DoNothing>(self);
}

// The same mapping for order answers. The last return has no test: whatever is not joined, applied
// or left is bound to HandleDisbanded, so a new answer handler needs its own branch above it.
ferrox::Ref<Answer>
AllianceScreenViewModel::Answered(void (AllianceScreenViewModel::*method)(ResponseRef)) {
    const VMRef self(this);
    if (method == &AllianceScreenViewModel::HandleJoined)
        return Answer::Create<&AllianceScreenViewModel::HandleJoined>(self);
    if (method == &AllianceScreenViewModel::HandleApplied)
        return Answer::Create<&AllianceScreenViewModel::HandleApplied>(self);
    if (method == &AllianceScreenViewModel::HandleLeft)
        return Answer::Create<&AllianceScreenViewModel::HandleLeft>(self);
    return Answer::Create<&AllianceScreenViewModel::HandleDisbanded>(self);
}

Services::IAllianceDigest& AllianceScreenViewModel::Digest() {
    // A reference cast throws std::bad_cast on a wrong type instead of giving null. New has
    // already made the same cast on this service, so it holds for a screen made there.
    return dynamic_cast<Services::IAllianceDigest&>(*_digest);
}
Services::IPlayerAllianceDigest& AllianceScreenViewModel::PlayerDigest() {
    return dynamic_cast<Services::IPlayerAllianceDigest&>(*_playerDigest);
}
Tarnwick::Game::Operators::IAllianceOrders& AllianceScreenViewModel::Orders() {
    return dynamic_cast<Tarnwick::Game::Operators::IAllianceOrders&>(*_orders);
}
bool AllianceScreenViewModel::Valid() {
    return Digest().HasValidSummary();
}
ferrox::Ref<AllianceRules> AllianceScreenViewModel::Info() {
    return Digest().GetInfo();
}
ferrox::Ref<AllianceRules> AllianceScreenViewModel::PlayerInfo() {
    return PlayerDigest().GetInfo();
}

// Adds the three flags as 0 or 1, so the result runs from 0 to 3. Waiting for both summary and
// invites with no order out gives 1 + 1 + 0 = 2.
std::int32_t AllianceScreenViewModel::HeldBlocks() const {
    return static_cast<std::int32_t>(m_SummaryBlock.IsHeld()) +
           static_cast<std::int32_t>(m_InvitesBlock.IsHeld()) +
           static_cast<std::int32_t>(m_OrderBlock.IsHeld());
}

// --- the header values

#define VORN_ALLIANCE_CACHED(Type_, Name_, Read_)                                                  \
    Readable<Type_> AllianceScreenViewModel::Name_() {                                             \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&AllianceScreenViewModel::Read_>(VMRef(this)));            \
    }
// Each line expands to a public accessor that passes a Func bound to the matching Read method into
// Cache. A new header value needs a line here, a Read method, and its registration in the describe
// block.
VORN_ALLIANCE_CACHED(ferrox::StringRef, allianceName, ReadAllianceName)
VORN_ALLIANCE_CACHED(ferrox::StringRef, allianceRankIcon, ReadAllianceRankIcon)
VORN_ALLIANCE_CACHED(ferrox::StringRef, description, ReadDescription)
VORN_ALLIANCE_CACHED(ferrox::StringRef, allianceBanner, ReadAllianceBanner)
VORN_ALLIANCE_CACHED(std::int32_t, memberCount, ReadMemberCount)
VORN_ALLIANCE_CACHED(std::int32_t, maxMemberCount, ReadMaxMemberCount)
VORN_ALLIANCE_CACHED(RecruitmentPolicy, recruitmentPolicy, ReadRecruitmentPolicy)
VORN_ALLIANCE_CACHED(std::int32_t, requiredBattleRank, ReadRequiredBattleRank)
VORN_ALLIANCE_CACHED(std::int32_t, requiredMemberLevel, ReadRequiredMemberLevel)
VORN_ALLIANCE_CACHED(std::int32_t, allianceLevel, ReadAllianceLevel)
VORN_ALLIANCE_CACHED(std::int32_t, allianceXP, ReadAllianceXP)
VORN_ALLIANCE_CACHED(std::int32_t, allianceXPMax, ReadAllianceXPMax)
VORN_ALLIANCE_CACHED(bool, forceScroll, ReadForceScroll)
#undef VORN_ALLIANCE_CACHED

ferrox::StringRef AllianceScreenViewModel::ReadAllianceName() {
    // Both conditions matter: the digest can lack a valid summary, and it can return no info
    // object. The readers below use the same pair of checks and fall back to a neutral value.
    if (!Valid() || !Info())
        return ferrox::NewString("");
    return Info()->GetDisplayName();
}
ferrox::StringRef AllianceScreenViewModel::ReadAllianceRankIcon() {
    auto info = Info();
    if (!info)
        return nullptr;
    // Without a valid summary the battle rank is not read and rank 1 is used, so an icon can be
    // shown while the summary is still loading. A rank with no league gives a null icon.
    auto league = info->GetLeagueByRank(Valid() ? info->GetBattleRank() : 1);
    return league ? league->icon : ferrox::StringRef();
}
ferrox::StringRef AllianceScreenViewModel::ReadDescription() {
    if (!Valid() || !Info())
        return ferrox::NewString("");
    return Info()->GetDescription();
}
ferrox::StringRef AllianceScreenViewModel::ReadAllianceBanner() {
    if (!Valid() || !Info())
        return nullptr;
    return Info()->GetBanner();
}
std::int32_t AllianceScreenViewModel::ReadMemberCount() {
    // The roster count wins when the roster is valid, and this works even without a valid summary.
    // Otherwise the summary's own count is used, and 0 if there is none.
    if (Digest().HasValidRoster())
        return Digest().GetRosterCount();
    return Valid() && Info() ? Info()->GetMembersCount() : 0;
}
std::int32_t AllianceScreenViewModel::ReadMaxMemberCount() {
    return Valid() && Info() ? Info()->GetEffectiveMaxAllies() : 0;
}
RecruitmentPolicy AllianceScreenViewModel::ReadRecruitmentPolicy() {
    // Works from the digest itself rather than from the info object, so there is no validity check
    // at this point.
    return RecruitmentExclusivityHelper::GetRecruitmentExclusivity(&Digest());
}
std::int32_t AllianceScreenViewModel::ReadRequiredBattleRank() {
    return Valid() && Info() ? Info()->GetBattleRankRequired() : 0;
}
std::int32_t AllianceScreenViewModel::ReadRequiredMemberLevel() {
    return Valid() && Info() ? Info()->GetPlayerLevelRequired() : 0;
}
std::int32_t AllianceScreenViewModel::ReadAllianceLevel() {
    // The fallback is 1, unlike the 0 used by the other numbers here.
    return Valid() && Info() ? Info()->GetLevel() : 1;
}
std::int32_t AllianceScreenViewModel::ReadAllianceXP() {
    return Valid() && Info() ? Info()->GetXP() : 0;
}
std::int32_t AllianceScreenViewModel::ReadAllianceXPMax() {
    return Valid() && Info() ? Info()->GetMaxXP() : 0;
}
bool AllianceScreenViewModel::ReadForceScroll() {
    auto* exclusions = _info->GetExclusions();
    // True when the exclusions hold a scroll entry aimed at this menu's scroll element; no
    // exclusions at all means false.
    return exclusions && exclusions->Has<Ex::UI_ScrollTo>([](const Ex::UI_ScrollTo& e) {
        return e.srollElement == UIElement::AllianceMenuScroll;
    });
}

void AllianceScreenViewModel::ShowHelp() {
    if (ferrox::Ref<System::Action<>> help = _showHelp)
        help->Invoke();
}

// --- the rows

void AllianceScreenViewModel::RequestInvites() {
    // On the player's own alliance there is no invitation to show, so no request is made and
    // _invitesRequestOperation stays null.
    if (_isPlayersDigest)
        return;
    _invitesRequestOperation = PlayerDigest().RequestInvites();
    // The block is taken only for a request that really started. HandleInvitesChanged or
    // OnDestroyed releases it.
    if (_invitesRequestOperation && _enableScreenCommand)
        m_InvitesBlock = Common::ScreenBlock::Take(_enableScreenCommand);
}

// Can run more than once in a screen's life, for instance after the summary arrives and again
// after invites change. Both variants clear the list first, so rows are not doubled.
void AllianceScreenViewModel::CreateActionList() {
    if (_isPlayersDigest)
        CreateActionListMember();
    else
        CreateActionListNonMember();
}

void AllianceScreenViewModel::AddAllianceAction(ferrox::Ref<System::Action<>> onClick,
                                                const char* titleKey,
                                                ferrox::StringRef additionalInfo) {
    // A missing factory is raised as a null reference rather than skipped, because without it no
    // row can be made.
    if (!_itemFactory)
        ferrox::RaiseNullReference();
    _actions->Add(_itemFactory->Invoke(std::move(onClick), Strings::GetString(titleKey),
                                       std::move(additionalInfo)));
}

void AllianceScreenViewModel::AddMembersAction() {
    // Reads the counts straight from the info, not from the roster as ReadMemberCount does. With
    // no info the row still appears, showing 0 and 0.
    auto info = Info();
    const std::int32_t count = info ? info->GetMembersCount() : 0;
    const std::int32_t max = info ? info->GetEffectiveMaxAllies() : 0;
    ferrox::StringRef members = Strings::GetString("IDS_MEMBERS");
    // With 12 members, a limit of 50 and a localized word of "Members", the text is
    // "[000000]Members:[-] 12[fdc900]/50[-]". The bracketed tags are part of the string and each
    // opening one is closed by [-].
    std::string text = "[000000]" + ferrox::ToUtf8(members.Get()) + ":[-] " +
                       std::to_string(count) + "[fdc900]/" + std::to_string(max) + "[-]";
    AddAllianceAction(Handler(&AllianceScreenViewModel::ShowMembers), "IDS_MEMBERS",
                      ferrox::NewString(text));
}

void AllianceScreenViewModel::AddLeaderboardAction() {
    AddAllianceAction(_showLeaderboard, "IDS_LEADERBOARDS", ferrox::NewString(""));
}

void AllianceScreenViewModel::CreateActionListMember() {
    // Row order on screen follows the order of these calls. The three eligibility tests decide the
    // optional rows, and the signal comes last so that it announces a complete list.
    _actions->Clear();
    AddMembersAction();
    AddAllianceAction(_donate, "IDS_DONATE", ferrox::NewString(""));
    AddAllianceAction(_goToClassShop, "IDS_CLASS_SHOP", ferrox::NewString(""));
    AddLeaderboardAction();
    AddAllianceAction(_goToBastion, "IDS_BASE_DEPLOYMENT", ferrox::NewString(""));
    if (IsPlayerEligible(&AllianceRules::IsAllyEligibleToChangeSummary))
        AddAllianceAction(_editAlliance, "IDS_EDIT_ALLIANCE", ferrox::NewString(""));
    if (IsPlayerEligible(&AllianceRules::IsAllyEligibleToChangeAllianceName))
        AddAllianceAction(_changeAllianceName, "IDS_RENAME_ALLIANCE", ferrox::NewString(""));
    // Exactly one of the two rows is added. A player who may disband gets that row instead of
    // leaving; if the player's summary is not valid the test is false and the leave row appears.
    if (IsPlayerEligible(&AllianceRules::IsAllyEligibleToDisbandAlliance))
        AddAllianceAction(Handler(&AllianceScreenViewModel::DisbandAlliance),
                          "IDS_DISBAND_ALLIANCE", ferrox::NewString(""));
    else
        AddAllianceAction(Handler(&AllianceScreenViewModel::LeaveAlliance), "IDS_LEAVE_ALLIANCE",
                          ferrox::NewString(""));
    SignalStuffThatChanged();
}

void AllianceScreenViewModel::CreateActionListNonMember() {
    _actions->Clear();
    // The offers exclude each other and are tried from strongest to weakest: an invitation, then
    // joining, then applying. If none fits, just the members and leaderboard rows are shown. While
    // the summary is invalid, CanJoin and CanApply are both false.
    if (CanAcceptInvite()) {
        AddAllianceAction(Handler(&AllianceScreenViewModel::AcceptInvite), "IDS_ACCEPT_INVITATION",
                          ferrox::NewString(""));
        AddAllianceAction(Handler(&AllianceScreenViewModel::RejectInvite), "IDS_REJECT_INVITATION",
                          ferrox::NewString(""));
    } else if (CanJoin()) {
        AddAllianceAction(Handler(&AllianceScreenViewModel::JoinAlliance), "IDS_JOIN_ALLIANCE",
                          ferrox::NewString(""));
    } else if (CanApply()) {
        AddAllianceAction(Handler(&AllianceScreenViewModel::SendApplication),
                          "IDS_SEND_APPLICATION", ferrox::NewString(""));
    }
    AddMembersAction();
    AddLeaderboardAction();
    SignalStuffThatChanged();
}

// Takes the rule to check as a member pointer, so edit, rename and disband share the same guards.
// Missing data counts as not eligible, which hides a row rather than offering an order the rules
// may refuse.
bool AllianceScreenViewModel::IsPlayerEligible(
    ValidationResult (AllianceRules::*test)(IAllyInfo*)) {
    if (!PlayerDigest().HasValidSummary())
        return false;
    auto player = PlayerDigest().GetPlayer();
    auto info = PlayerInfo();
    if (!player || !info)
        return false;
    // The rule is called on the player's alliance info with the player's own entry as argument.
    // Any result other than Passed means no.
    return ((*info).*test)(player.Get()) == ValidationResult::Passed;
}

bool AllianceScreenViewModel::CanAcceptInvite() {
    if (!Valid() && PlayerDigest().HasValidInvites())
        return false;
    auto playerInfo = PlayerInfo();
    // An invite counts when the player's alliance info holds one under the name of the alliance on
    // this screen.
    return playerInfo && _allianceInfo && playerInfo->GetInvite(_allianceInfo->GetName());
}

bool AllianceScreenViewModel::CanJoin() {
    // The cheap checks run first, and _allianceInfo is tested before it is used, so the order of
    // the conditions matters. A player with a pending invite is excluded because accepting takes
    // the place of joining.
    return Valid() && !PlayerDigest().get_HasAlliance() && _allianceInfo &&
           _allianceInfo->GetRecruitmentStatus() == Terms::RecruitmentStatus::Open &&
           _allianceInfo->IsPlayerEligibleToJoinAlliance(_info.Get()) == ValidationResult::Passed &&
           !CanAcceptInvite();
}

bool AllianceScreenViewModel::CanApply() {
    // Has no test for open recruitment. CreateActionListNonMember asks CanJoin first, so the
    // application row shows up when a direct join is not possible.
    return Valid() && !CanAcceptInvite() && _allianceInfo &&
           _allianceInfo->IsPlayerEligibleToSendApplication(_info.Get()) ==
               ValidationResult::Passed;
}

void AllianceScreenViewModel::ShowMembers() {
    if (ferrox::Ref<System::Action<>> show = _showMembers)
        show->Invoke();
}

// --- the orders

void AllianceScreenViewModel::Send(const std::function<void()>& send) {
    // Holds the view model for the length of the call, in case sending leads to the screen being
    // dropped. The callers' lambdas capture their locals by reference, so they are valid only
    // until Send returns and must not be stored.
    const VMRef keep(this);
    SendUnderBlock(m_OrderBlock, _enableScreenCommand, _messageDialog.Get(), send);
}

void AllianceScreenViewModel::JoinAlliance() {
    // The row for this action is added after CanJoin has found _allianceInfo set, which is why
    // there is no null check here. The same goes for applying, through CanApply.
    ferrox::StringRef name = _allianceInfo->GetName();
    Send([&] { Orders().AllianceJoin(name, Answered(&AllianceScreenViewModel::HandleJoined)); });
}

void AllianceScreenViewModel::SendApplication() {
    ferrox::StringRef name = _allianceInfo->GetName();
    Send([&] {
        Orders().AllianceSendApplication(name, Answered(&AllianceScreenViewModel::HandleApplied));
    });
}

void AllianceScreenViewModel::AcceptInvite() {
    auto info = PlayerInfo();
    auto invite = info ? info->GetInvite(_allianceInfo->GetName()) : nullptr;
    Send([&] {
        // Accepting an invite ends in membership just as joining does, so both share HandleJoined.
        Orders().AllianceAcceptInvite(invite, Answered(&AllianceScreenViewModel::HandleJoined));
    });
}

void AllianceScreenViewModel::RejectInvite() {
    auto info = PlayerInfo();
    auto invite = info ? info->GetInvite(_allianceInfo->GetName()) : nullptr;
    // The group name comes from the invite; if the invite can no longer be found at the time of
    // the click, the alliance's name is used instead.
    ferrox::StringRef group = invite ? invite->groupName : _allianceInfo->GetName();
    Send([&] {
        // This order takes a different callback type from the others, so the delegate is created
        // here and not through Answered.
        Orders().AllianceRejectInvite(group,
                                      Tarnwick::Game::Operators::ValidationResultCallback::Create<
                                          &AllianceScreenViewModel::HandleRejected>(VMRef(this)));
    });
}

void AllianceScreenViewModel::LeaveAlliance() {
    // With no confirmation dialog the method ends here, so the order is not sent unconfirmed.
    if (!_confirmationDialog)
        return;
    // Confirming runs ExecuteLeaveAlliance, which sends the order. Handler(nullptr) gives the
    // other button a callback that does nothing, so declining just closes the question.
    _confirmationDialog->Invoke(
        Strings::GetString("IDS_LEAVE"),
        Strings::GetStringFormat("IDS_ARE_YOU_SURE_YOU_WANT_TO_LEAVE_X",
                                 {ferrox::ToUtf8(_allianceInfo->GetName().Get())}),
        Handler(&AllianceScreenViewModel::ExecuteLeaveAlliance), Handler(nullptr));
}

void AllianceScreenViewModel::DisbandAlliance() {
    if (!_confirmationDialog)
        return;
    // Same two-step pattern as leaving, with ExecuteDisbandAlliance sending the order after the
    // player agrees.
    _confirmationDialog->Invoke(
        Strings::GetString("IDS_DISBAND"),
        Strings::GetStringFormat("IDS_ARE_YOU_SURE_YOU_WANT_TO_DISBAND_X",
                                 {ferrox::ToUtf8(_allianceInfo->GetName().Get())}),
        Handler(&AllianceScreenViewModel::ExecuteDisbandAlliance), Handler(nullptr));
}

void AllianceScreenViewModel::ExecuteLeaveAlliance() {
    // The name is read again from the digest, since time may have passed while the dialog was
    // open. It is null if there is no info by now.
    ferrox::StringRef name = Info() ? Info()->GetName() : nullptr;
    Send([&] { Orders().AllianceLeave(name, Answered(&AllianceScreenViewModel::HandleLeft)); });
}

void AllianceScreenViewModel::ExecuteDisbandAlliance() {
    ferrox::StringRef name = Info() ? Info()->GetName() : nullptr;
    Send([&] {
        Orders().AllianceDisband(name, Answered(&AllianceScreenViewModel::HandleDisbanded));
    });
}

// Shows a success message whose text is the given key with the alliance name filled in. It is
// optional: without a dialog the caller simply carries on.
void AllianceScreenViewModel::Congratulate(const char* key) {
    if (!_messageDialog)
        return;
    _messageDialog->Invoke(
        Strings::GetString("IDS_CONGRATULATIONS"),
        Strings::GetStringFormat(key, {ferrox::ToUtf8(_allianceInfo->GetName().Get())}),
        Handler(nullptr));
}

void AllianceScreenViewModel::HandleJoined(ResponseRef response) {
    // Keeps the view model alive to the end of the method, because navigating away below can drop
    // the last outside reference to it.
    const VMRef keep(this);
    // Released first, on success and failure alike, so the screen is usable again before a dialog
    // opens or navigation starts. The other answer handlers keep this order.
    m_OrderBlock.Release();
    if (!Passed(response)) {
        ShowOrderFailed(_messageDialog.Get(), ResultOf(response));
        return;
    }
    Congratulate("IDS_YOU_ARE_NOW_MEMBER_OF_X");
    if (ferrox::Ref<System::Action<>> landing = _navigateToAllianceLandingPage)
        landing->Invoke();
}

void AllianceScreenViewModel::HandleApplied(ResponseRef response) {
    const VMRef keep(this);
    m_OrderBlock.Release();
    if (!Passed(response)) {
        ShowOrderFailed(_messageDialog.Get(), ResultOf(response));
        return;
    }
    // Applying does not make the player a member, so unlike HandleJoined there is no move to the
    // landing page.
    Congratulate("IDS_YOU_HAVE_APPLIED_TO_X_NOW_WAIT");
}

void AllianceScreenViewModel::HandleRejected(
    ferrox::Ref<::Vorn::ClientKit::Orders::OrderResponse> response) {
    const VMRef keep(this);
    m_OrderBlock.Release();
    // The answer arrives as the base response type. The cast gives null if it is not a
    // ValidatedResponse, and that null is what Passed and ResultOf then receive. Success shows no
    // message and leaves the rows to HandleInvitesChanged.
    ResponseRef validated(
        dynamic_cast<Tarnwick::Game::Model::Orders::ValidatedResponse*>(response.Get()));
    if (!Passed(validated))
        ShowOrderFailed(_messageDialog.Get(), ResultOf(validated));
}

void AllianceScreenViewModel::HandleLeft(ResponseRef response) {
    const VMRef keep(this);
    m_OrderBlock.Release();
    if (!Passed(response)) {
        ShowOrderFailed(_messageDialog.Get(), ResultOf(response));
        return;
    }
    // No congratulation here; the player goes straight to the landing page, if that action was
    // supplied.
    if (ferrox::Ref<System::Action<>> landing = _navigateToAllianceLandingPage)
        landing->Invoke();
}

void AllianceScreenViewModel::HandleDisbanded(ResponseRef response) {
    const VMRef keep(this);
    m_OrderBlock.Release();
    // A missing response is treated as a failure, the same as one whose validation did not pass.
    if (!response || !response->validationPassed) {
        ShowOrderFailed(_messageDialog.Get(), ResultOf(response));
        return;
    }
    if (ferrox::Ref<System::Action<>> landing = _navigateToAllianceLandingPage)
        landing->Invoke();
}

// --- the digests' events

void AllianceScreenViewModel::HandleSummarySynced() {
    const VMRef keep(this);
    // Only the sync the screen was waiting for builds the rows. Later syncs skip this and just
    // signal, which refreshes the values but leaves the list as it is.
    if (_isWaitingForSummary) {
        m_SummaryBlock.Release();
        _isWaitingForSummary = false;
        CreateActionList();
    }
    SignalStuffThatChanged();
}

void AllianceScreenViewModel::HandleInvitesChanged() {
    const VMRef keep(this);
    // The event can also fire with no request of ours in flight. The block and operation are then
    // left alone, but the rows are still rebuilt, since an invite may have appeared or gone.
    if (_invitesRequestOperation) {
        m_InvitesBlock.Release();
        _invitesRequestOperation = nullptr;
    }
    CreateActionList();
}

void AllianceScreenViewModel::HandleAllianceChanged() {
    const VMRef keep(this);
    // The player's alliance has changed, so the screen is about to be left. The summary block is
    // dropped before navigating, and no rows are built for it.
    StopWaitingForSummary();
    if (ferrox::Ref<System::Action<>> landing = _navigateToAllianceLandingPage)
        landing->Invoke();
}

void AllianceScreenViewModel::HandleStateChanged() {
    SignalStuffThatChanged();
}

void AllianceScreenViewModel::StopWaitingForSummary() {
    // Does nothing when no summary is awaited, so HandleAllianceChanged and OnDestroyed can both
    // call it, in either order.
    if (!_isWaitingForSummary)
        return;
    m_SummaryBlock.Release();
    _isWaitingForSummary = false;
}

void AllianceScreenViewModel::OnDestroyed() {
    // Teardown removes handlers that refer to this object, which could release its last reference
    // midway; the local one prevents that.
    const VMRef keep(this);
    StopWaitingForSummary();
    if (auto* operation = dynamic_cast<Ops::IOperation*>(_invitesRequestOperation.Get()))
        if (operation->Status() != Ops::OperationStatus::Finalized)
            operation->Terminate(nullptr);
    _invitesRequestOperation = nullptr;
    m_InvitesBlock.Release();
    // An order still out answers into a screen that is gone; its block goes with the screen.
    m_OrderBlock.Release();
    if (_playerDigest) {
        // Handler makes a new delegate here, not the object that was added in New. Removal
        // therefore depends on delegates matching by target and method, and each add in New needs
        // its matching remove in this method.
        PlayerDigest().remove_OnAllianceChanged(
            Handler(&AllianceScreenViewModel::HandleAllianceChanged));
        PlayerDigest().remove_OnInvitesChanged(
            Handler(&AllianceScreenViewModel::HandleInvitesChanged));
    }
    if (_info)
        _info->remove_OnSomeStateChanged(Handler(&AllianceScreenViewModel::HandleStateChanged));
    if (_digest)
        Digest().remove_OnSummarySynced(Handler(&AllianceScreenViewModel::HandleSummarySynced));
    // The base teardown runs after the unsubscribing, so none of these events reaches a screen
    // that is already torn down. The destroyed notice for the tutorial exclusions goes out last,
    // mirroring the created notice at the end of New.
    IAllianceScreenViewModel::OnDestroyed();
    if (_info)
        if (auto* exclusions = _info->GetExclusions())
            if (auto destroyed = exclusions->Get<Ex::UI_OnScreenDestroyed>(
                    [](const Ex::UI_OnScreenDestroyed& e) {
                        return e.screen == UIScreen::AllianceMenu;
                    }))
                if (destroyed->onDestroyed)
                    destroyed->onDestroyed->Invoke(UIScreen::AllianceMenu);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew
