/*
 * Decides what the home screen's alliance war plate shows and what a click on it does. UpdateState
 * picks a state and its click action from the play rules, the player's alliance digest and the
 * warfare digest; SetState then turns that state into title, subtitle and image. The getters hand
 * out readables bound to reader methods of the view model. Four change events share one handler,
 * which repeats both steps and then signals the change. New computes the first state before it
 * hooks that handler, and OnDestroyed unhooks it.
 */
#include "UI/Screens/Home/HomeAllianceWarPlateViewModel.h"

#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Home {

using Localization::Strings;
using Services::IPlayerAllianceDigest;
using Tarnwick::Game::Model::Alliances::Terms::AllyRank;
using Tarnwick::Game::Model::Rules::PlayRules;
using Tarnwick::Game::Model::Terms::ValidationResult;
using Tarnwick::Game::Operators::IWarfareDigest;
using State = HomeAllianceWarPlateState;
using VMRef = ferrox::Ref<HomeAllianceWarPlateViewModel>;

FERROX_DESCRIBE(HomeAllianceWarPlateViewModel) {
    VORN_HOMEALLIANCEWARPLATEVM_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Click);
}

namespace {

// A null service and one of the wrong type end the same way, in a null reference error, so callers
// can use the result without a check.
template <class T> T& Required(const ferrox::Ref<System::Object>& service) {
    auto* found = dynamic_cast<T*>(service.Get());
    if (!found)
        ferrox::RaiseNullReference();
    return *found;
}

PlayRules& Rules(const ferrox::Ref<System::Object>& playInfo) {
    return Required<PlayRules>(playInfo);
}

ferrox::StringRef Text(const char* key) {
    return Strings::GetString(key);
}

// The text behind the key must have a place for one number.
ferrox::StringRef Filled(const char* key, std::int32_t value) {
    return Strings::GetStringFormat(key, {Plexa::FormatArg(value)});
}

// How a state looks: two text keys, not yet translated, and whether the war picture replaces the
// downtime one.
struct StateLook {
    const char* title;
    const char* subtitle;
    bool war;
};

StateLook LookOf(State state) {
    switch (state) {
    case State::LoadingData:
        return {"IDS_HOME_ALLIANCE_PLATE_TITLE_LOADING", "IDS_HOME_ALLIANCE_PLATE_SUBTITLE_LOADING",
                false};
    case State::BelowLevelRequirement:
        return {"IDS_HOME_ALLIANCE_PLATE_TITLE_LOW_LEVEL",
                "IDS_HOME_ALLIANCE_PLATE_SUBTITLE_LOW_LEVEL", false};
    case State::NotInAlliance:
        return {"IDS_HOME_ALLIANCE_PLATE_TITLE_NOT_IN_ALLIANCE",
                "IDS_HOME_ALLIANCE_PLATE_SUBTITLE_NOT_IN_ALLIANCE", false};
    case State::NeedMoreMembersInAlliance:
        return {"IDS_HOME_ALLIANCE_PLATE_TITLE_NEED_MEMBERS_IN_ALLIANCE",
                "IDS_HOME_ALLIANCE_PLATE_SUBTITLE_NEED_MEMBERS_IN_ALLIANCE", false};
    case State::NoWarScheduledLeader:
        return {"IDS_HOME_ALLIANCE_PLATE_TITLE_NO_WAR_SCHEDULED_LEADER",
                "IDS_HOME_ALLIANCE_PLATE_SUBTITLE_NO_WAR_SCHEDULED_LEADER", false};
    case State::NoWarScheduledMember:
        return {"IDS_HOME_ALLIANCE_PLATE_TITLE_NO_WAR_SCHEDULED_MEMBER",
                "IDS_HOME_ALLIANCE_PLATE_SUBTITLE_NO_WAR_SCHEDULED_MEMBER", false};
    case State::AllianceWarNotActive:
        return {"IDS_HOME_ALLIANCE_PLATE_TITLE_NO_WAR_ACTIVE",
                "IDS_HOME_ALLIANCE_PLATE_SUBTITLE_NO_WAR_ACTIVE", false};
    case State::AllianceWarActive:
        return {"IDS_HOME_ALLIANCE_PLATE_TITLE_WAR_ACTIVE",
                "IDS_HOME_ALLIANCE_PLATE_SUBTITLE_WAR_ACTIVE", true};
    }
    // Reached only by a value without a case above. The call goes one level deep at most, because
    // LoadingData has its own case.
    return LookOf(State::LoadingData);
}

// The one handler of the four change events (equal for the same view model, so it unhooks).
ferrox::Ref<System::Action<>> Changed(const VMRef& vm) {
    return System::Action<>::Create<&HomeAllianceWarPlateViewModel::HandleSomeStateChaged>(vm);
}

} // namespace

// The first three services are required, and one of the wrong type is reported just like a null
// one. The checks come before anything is created or hooked, so a failed call leaves nothing
// behind. The navigation actions may be null, in which case the click does nothing; messageDialog
// is looked at only when a lock message is shown.
VMRef HomeAllianceWarPlateViewModel::New(ferrox::Ref<System::Object> playInfo,
                                         ferrox::Ref<System::Object> playerDigest,
                                         ferrox::Ref<System::Object> warfareDigest,
                                         ferrox::Ref<System::Action<>> navigateToAllianceCreateJoin,
                                         ferrox::Ref<System::Action<>> navigateToAlliance,
                                         ferrox::Ref<System::Action<>> navigateToBaseDeployment,
                                         ferrox::Ref<System::Action<>> navigateToAllianceWar,
                                         ferrox::Ref<System::Object> messageDialog) {
    if (!dynamic_cast<PlayRules*>(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    if (!dynamic_cast<IPlayerAllianceDigest*>(playerDigest.Get()))
        ferrox::corlib::ThrowArgumentNull("playerDigest");
    if (!dynamic_cast<IWarfareDigest*>(warfareDigest.Get()))
        ferrox::corlib::ThrowArgumentNull("warfareDigest");
    VMRef vm = ferrox::New<HomeAllianceWarPlateViewModel>();
    // Both image names must be set before SetState runs, since it copies one of them into _image.
    vm->_imageDowntime = ferrox::NewString("ui_LP_aw_no_war");
    vm->_imageWar = ferrox::NewString("ui_LP_aw_war");
    // The parameters are empty after these moves, so the rest of the method goes through the view
    // model's fields.
    vm->_playInfo = std::move(playInfo);
    vm->_playerDigest = std::move(playerDigest);
    vm->_warfareDigest = std::move(warfareDigest);
    vm->_messageDialog = std::move(messageDialog);
    vm->_navigateToAllianceCreateJoin = std::move(navigateToAllianceCreateJoin);
    vm->_navigateToAlliance = std::move(navigateToAlliance);
    vm->_navigateToBaseDeployment = std::move(navigateToBaseDeployment);
    vm->_navigateToAllianceWar = std::move(navigateToAllianceWar);
    // UpdateState has to come first because it chooses the _state that SetState turns into texts.
    // No change is signalled, as nobody else holds the view model yet.
    vm->UpdateState();
    vm->SetState(vm->_state);
    auto& digest = Required<IPlayerAllianceDigest>(vm->_playerDigest);
    // Roster and summary are requested only for a player with an alliance, and only where the copy
    // at hand is not valid. For an eligible player the plate shows LoadingData until both are
    // valid.
    if (digest.get_HasAlliance() && !digest.HasValidRoster())
        digest.RequestRoster(0);
    if (digest.get_HasAlliance() && !digest.HasValidSummary())
        digest.RequestSummary();
    // Hooked last, when every field the handler reads is filled. Each hook added here needs its
    // counterpart in OnDestroyed.
    Rules(vm->_playInfo).add_OnSomeStateChanged(Changed(vm));
    digest.add_OnRosterSynced(Changed(vm));
    digest.add_OnSummarySynced(Changed(vm));
    Required<IWarfareDigest>(vm->_warfareDigest).add_OnWarStateChanged(Changed(vm));
    return vm;
}

// The checks run from the most basic condition to the most specific and the first match wins, so
// their order is part of the rules. Each later check relies on the earlier ones having passed.
void HomeAllianceWarPlateViewModel::UpdateState() {
    PlayRules& rules = Rules(_playInfo);
    auto& digest = Required<IPlayerAllianceDigest>(_playerDigest);
    auto& war = Required<IWarfareDigest>(_warfareDigest);
    // Sets state and click action together, so that a click cannot belong to a previously chosen
    // state.
    auto choose = [this](State state, ferrox::Ref<System::Action<>> onClick) {
        _state = state;
        _onClick = std::move(onClick);
    };
    // Any result other than Passed ends up here, whatever its reason, and even if the player
    // already has an alliance.
    if (rules.IsPlayerEligibleToUseAlliance() != ValidationResult::Passed)
        return choose(
            State::BelowLevelRequirement,
            System::Action<>::Create<&HomeAllianceWarPlateViewModel::ShowLevelLock>(VMRef(this)));
    if (!digest.get_HasAlliance())
        return choose(State::NotInAlliance, _navigateToAllianceCreateJoin);
    // Must stay ahead of the roster count and the rank check, which need valid data. The null
    // action makes a click do nothing while loading.
    if (!digest.HasValidRoster() || !digest.HasValidSummary())
        return choose(State::LoadingData, nullptr);
    // Reaching the minimum is enough: if it were 10, a roster of 9 would stop here and one of 10
    // would go on.
    if (digest.GetRosterCount() < rules.GetMinMemberCountToScheduleAllianceWar())
        return choose(
            State::NeedMoreMembersInAlliance,
            System::Action<>::Create<&HomeAllianceWarPlateViewModel::ShowMembersLock>(VMRef(this)));
    // Having a time for the next check, even zero, is what counts as a scheduled war; without one
    // the code falls through to the two unscheduled states.
    if (war.GetTimeTillNextWarStateCheck().has_value()) {
        auto* info = war.GetInfo();
        // Without war info the war counts as not active, so the click leads to base deployment.
        if (info && info->InWar())
            return choose(State::AllianceWarActive, _navigateToAllianceWar);
        return choose(State::AllianceWarNotActive, _navigateToBaseDeployment);
    }
    ferrox::Ref<Tarnwick::Game::Model::Alliances::State::AllyState> player = digest.GetPlayer();
    // Only the Leader rank gets the leader's plate. Every other rank, and a player entry that is
    // missing, is treated as a member.
    if (player && player->GetRank() == AllyRank::Leader)
        return choose(State::NoWarScheduledLeader, _navigateToBaseDeployment);
    choose(State::NoWarScheduledMember, _navigateToAlliance);
}

// Rebuilds the displayed fields from the state alone and leaves _onClick as UpdateState set it.
void HomeAllianceWarPlateViewModel::SetState(State state) {
    _state = state;
    const StateLook look = LookOf(state);
    _title = Text(look.title);
    PlayRules& rules = Rules(_playInfo);
    // Two states have a subtitle with a number in it. The numbers come from the same rules as
    // those in the lock messages below, so plate and message agree.
    if (state == State::BelowLevelRequirement)
        _subtitle = Filled(look.subtitle, rules.GetPlayerLevelRequirementToUseAlliance());
    else if (state == State::NeedMoreMembersInAlliance)
        _subtitle = Filled(look.subtitle, rules.GetMinMemberCountToScheduleAllianceWar());
    else
        _subtitle = Text(look.subtitle);
    _image = look.war ? _imageWar : _imageDowntime;
}

// The signal comes last, so whoever reads a value in response gets the new state and texts.
void HomeAllianceWarPlateViewModel::HandleSomeStateChaged() {
    UpdateState();
    SetState(_state);
    SignalStuffThatChanged();
}

// There is no action while data is loading, or when New was given a null navigation action.
void HomeAllianceWarPlateViewModel::Click() {
    if (_onClick)
        _onClick->Invoke();
}

namespace {
// The command's type is checked only here, at the moment a message is needed. The last argument is
// an action that does nothing, as the message has no follow-up.
void ShowLock(const ferrox::Ref<System::Object>& command, ferrox::StringRef message) {
    auto* dialog = dynamic_cast<Common::MessageDialogCommand*>(command.Get());
    if (!dialog)
        ferrox::RaiseNullReference();
    dialog->Invoke(Text("IDS_FEATURE_LOCKED"), std::move(message), System::Action<>::Static([] {}));
}
} // namespace

// Used as the click action in the BelowLevelRequirement state. The level is read at the click, not
// when the state was chosen.
void HomeAllianceWarPlateViewModel::ShowLevelLock() {
    ShowLock(_messageDialog, Filled("IDS_FEATURE_LOCKED_ALLIANCE",
                                    Rules(_playInfo).GetPlayerLevelRequirementToUseAlliance()));
}

// The click action for a roster that is too small, with the minimum likewise read at the click.
void HomeAllianceWarPlateViewModel::ShowMembersLock() {
    ShowLock(_messageDialog, Filled("IDS_FEATURE_LOCKED_ALLIANCE_MEMBERS",
                                    Rules(_playInfo).GetMinMemberCountToScheduleAllianceWar()));
}

// Gives zero both when no check is due and when the digest is missing. Unlike the methods that use
// Required, it does not raise an error.
System::TimeSpan HomeAllianceWarPlateViewModel::ReadRemainingTime() {
    auto* war = dynamic_cast<IWarfareDigest*>(_warfareDigest.Get());
    if (!war)
        return System::TimeSpan::Zero();
    return war->GetTimeTillNextWarStateCheck().value_or(System::TimeSpan::Zero());
}

// Makes a getter that passes Cache a delegate to the reader instead of a finished value, so the
// value can be read again later. Type_ must match what the reader returns.
#define VORN_WARPLATE_CACHED(Type_, Getter_, Reader_)                                              \
    Readable<Type_> HomeAllianceWarPlateViewModel::Getter_() {                                     \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&HomeAllianceWarPlateViewModel::Reader_>(VMRef(this)));    \
    }
VORN_WARPLATE_CACHED(ferrox::StringRef, title, ReadTitle)
VORN_WARPLATE_CACHED(ferrox::StringRef, subtitle, ReadSubtitle)
VORN_WARPLATE_CACHED(ferrox::StringRef, image, ReadImage)
VORN_WARPLATE_CACHED(HomeAllianceWarPlateState, state, ReadState)
VORN_WARPLATE_CACHED(bool, buttonEnabled, ReadButtonEnabled)
#undef VORN_WARPLATE_CACHED

// Without a timer the countdown cannot follow time: it is read again when the state changes.
Readable<System::TimeSpan> HomeAllianceWarPlateViewModel::remainingTime() {
    auto read =
        System::Func<System::TimeSpan>::Create<&HomeAllianceWarPlateViewModel::ReadRemainingTime>(
            VMRef(this));
    if (!timer())
        return Cache<System::TimeSpan>(read);
    // With a timer, ReadCountingDown goes along as a yes-or-no delegate beside the reader of the
    // time itself.
    return CacheVolatile<System::TimeSpan>(
        System::Func<bool>::Create<&HomeAllianceWarPlateViewModel::ReadCountingDown>(VMRef(this)),
        read);
}

void HomeAllianceWarPlateViewModel::OnDestroyed() {
    // Serves two purposes: equal handlers are built from it for the removal, and it keeps the
    // object alive until the base call is done, even if the removed handlers held references to
    // it.
    VMRef keep(this);
    // Plain casts instead of Required, so a service that is missing is skipped and the others are
    // still unhooked.
    if (auto* rules = dynamic_cast<PlayRules*>(_playInfo.Get()))
        rules->remove_OnSomeStateChanged(Changed(keep));
    if (auto* digest = dynamic_cast<IPlayerAllianceDigest*>(_playerDigest.Get())) {
        digest->remove_OnRosterSynced(Changed(keep));
        digest->remove_OnSummarySynced(Changed(keep));
    }
    if (auto* war = dynamic_cast<IWarfareDigest*>(_warfareDigest.Get()))
        war->remove_OnWarStateChanged(Changed(keep));
    IHomeAllianceWarPlateViewModel::OnDestroyed();
}

void RegisterHomeAllianceWarPlateViewModelClasses(ferrox::Image& image) {
    // The enum is registered along with the class because the view model exposes its state as a
    // value of that type.
    ferrox::RegisterEnum<HomeAllianceWarPlateState>(image, kHomeNamespace);
    ferrox::RegisterClass<HomeAllianceWarPlateViewModel>(image, kHomeNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Home
