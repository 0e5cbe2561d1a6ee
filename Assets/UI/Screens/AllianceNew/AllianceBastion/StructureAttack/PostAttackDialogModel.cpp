/*
 * Strikes one soldier as soon as the model is created and turns the outcome into the values the
 * dialog shows. A result can come in two ways, as the direct return of HitSoldier or later in a
 * packet response, and both are stored in _hitSoldierResult, from which the result readers take
 * their numbers. The start of a packet blocks the screen and its response frees it. Bastion
 * changes refresh the target's data separately from the result. New subscribes before it hits, and
 * OnDestroyed undoes the subscriptions and any block still held.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/PostAttackDialogModel.h"

#include "Game/Model/Orders/Warfare/PacketHitSoldierOrder.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Model/Warfare/WarfareEnums.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarScreenReads.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace W = Tarnwick::Game::Model::Warfare;
namespace OW = Tarnwick::Game::Model::Orders::Warfare;
using Tarnwick::Game::Operators::IWarfareDigest;
using Tarnwick::Game::Operators::PacketHitsResponseReceived;
using Tarnwick::Game::Operators::WarDigestEvent;
using PostRef = ferrox::Ref<PostAttackDialogModel>;
using ValueChangedHandler = UIIoC::Common::ViewModels::ValueChangedHandler;

// The three close and change callbacks, the target and the class power may be null, since they are
// tested where they are used. The digest must be present because it is used by reference at once.
// The caller gets back a model that has already tried its hit.
PostRef PostAttackDialogModel::New(ferrox::Ref<System::Object> playInfo,
                                   ferrox::Ref<System::Object> warfareDigest, SoldierInfoRef target,
                                   ClassPowerRef classPower,
                                   ferrox::Ref<System::Action<>> dialogClose,
                                   ferrox::Ref<Common::EnableScreenCommand> enableScreen,
                                   ferrox::Ref<System::Action<>> onClose,
                                   ferrox::Ref<ChangeAttackAction> changeAttack) {
    // Checked up front because the packet handlers invoke the command without a test. Throwing
    // before anything is created or subscribed leaves nothing to undo.
    if (!enableScreen)
        ferrox::corlib::ThrowArgumentNull("enableScreen");
    PostRef vm = ferrox::New<PostAttackDialogModel>();
    // The holder has to exist before the subscriptions and the hit, as the readers and DoHit use
    // it without a null test.
    vm->_hitSoldierResult = HitResultHolder::New();
    vm->_playInfo = std::move(playInfo);
    vm->_warfareDigest = std::move(warfareDigest);
    vm->_targetSoldierInfo = std::move(target);
    vm->_classPower = std::move(classPower);
    vm->_onDialogClose = std::move(dialogClose);
    vm->_enableScreenCommand = std::move(enableScreen);
    vm->_onClose = std::move(onClose);
    vm->_changeAttack = std::move(changeAttack);
    IWarfareDigest& digest = WarDigestOf(vm->_warfareDigest.Get());
    digest.add_OnBastionChanged(
        WarDigestEvent::Create<&PostAttackDialogModel::HandleBastionChanged>(vm));
    digest.add_OnPacketHitsStarted(
        WarDigestEvent::Create<&PostAttackDialogModel::HandleOnPacketHitsStarted>(vm));
    digest.add_OnPacketHitsResponseReceived(
        PacketHitsResponseReceived::Create<
            &PostAttackDialogModel::HandleOnPacketHitsResponseReceived>(vm));
    vm->_hitSoldierResult->add_onValueChanged(
        ValueChangedHandler::Create<&PostAttackDialogModel::HandleChanged>(vm));
    // Must stay last: a packet start or result change raised during the hit then finds its handler
    // already attached.
    vm->DoHit();
    return vm;
}

void PostAttackDialogModel::OnDestroyed() {
    // Removing the handlers can release the last references to this model while the method is
    // still using its fields, so a local one is kept.
    PostRef keep(this);
    // If the dialog goes between a packet's start and its response, the response handler is about
    // to be detached and can no longer free the screen, so it is done here.
    if (_disabledScreen) {
        _disabledScreen = false;
        _enableScreenCommand->Invoke(true);
    }
    IWarfareDigest& digest = WarDigestOf(_warfareDigest.Get());
    // These are new delegates, matched to the old ones by target and method. A subscription added
    // in New needs its counterpart here with exactly the same method.
    digest.remove_OnBastionChanged(
        WarDigestEvent::Create<&PostAttackDialogModel::HandleBastionChanged>(keep));
    digest.remove_OnPacketHitsStarted(
        WarDigestEvent::Create<&PostAttackDialogModel::HandleOnPacketHitsStarted>(keep));
    digest.remove_OnPacketHitsResponseReceived(
        PacketHitsResponseReceived::Create<
            &PostAttackDialogModel::HandleOnPacketHitsResponseReceived>(keep));
    _hitSoldierResult->remove_onValueChanged(
        ValueChangedHandler::Create<&PostAttackDialogModel::HandleChanged>(keep));
    BaseViewModel::OnDestroyed();
}

// Leaves quietly when there is no target, when its health is 0 or less, or when no war is on. The
// stored result is then untouched, so after a first attempt that stops here the number readers
// give 0.
void PostAttackDialogModel::DoHit() {
    PostRef keep(this);
    if (!_targetSoldierInfo || _targetSoldierInfo->currentHp <= 0)
        return;
    IWarfareDigest& digest = WarDigestOf(_warfareDigest.Get());
    if (!IsInWar(digest))
        return;
    // The side comes from the target itself, so the same call serves opponents and allies. Storing
    // the return value is what tells HandleChanged that there is something new to show.
    _hitSoldierResult->set_value(digest.HitSoldier(_targetSoldierInfo->isOpponent,
                                                   _targetSoldierInfo->playerId, _classPower));
}

// Fetches the target again by side, structure and player, because the stored info is where the
// dialog gets its health from. Without war info the target becomes null, and as the ids came from
// it, later calls cannot look it up again; the opponent's health then reads 0 and repeating is
// off.
void PostAttackDialogModel::HandleBastionChanged() {
    if (_targetSoldierInfo) {
        W::IWarfareInfo* info = WarDigestOf(_warfareDigest.Get()).GetInfo();
        _targetSoldierInfo =
            info ? info->GetSoldier(_targetSoldierInfo->isOpponent, _targetSoldierInfo->structureId,
                                    _targetSoldierInfo->playerId)
                 : SoldierInfoRef();
    }
    SignalStuffThatChanged();
}

void PostAttackDialogModel::HandleOnPacketHitsStarted() {
    if (_disabledScreen)
        return; // one block per packet
    // The flag is set before the command runs, so a second start arriving during the call already
    // sees the block as taken.
    _disabledScreen = true;
    _enableScreenCommand->Invoke(false);
}

void PostAttackDialogModel::HandleOnPacketHitsResponseReceived(
    ferrox::Ref<OW::PacketHitSoldierOrderResponse> response) {
    // Freeing the screen or storing the result can run outside handlers that drop this model, so
    // it is kept until the end.
    PostRef keep(this);
    // Frees the screen before looking at the response, so a null response also ends the block; in
    // that case the previous result stays on show.
    if (_disabledScreen) {
        _disabledScreen = false;
        _enableScreenCommand->Invoke(true);
    }
    if (response)
        _hitSoldierResult->set_value(response->hitSoldierResult);
}

ferrox::StringRef PostAttackDialogModel::ReadOpponentName() {
    return _targetSoldierInfo && _targetSoldierInfo->name ? PlayerText(_targetSoldierInfo->name)
                                                          : ferrox::NewString("");
}
// Gives null while there is no result, but an empty string for a result without lines. Every line,
// the last included, ends in a line break, and a null line becomes a blank one: "A", null, "B"
// gives "A\n\nB\n".
ferrox::StringRef PostAttackDialogModel::ReadAdditionalInfo() {
    HitResultRef result = _hitSoldierResult->get_value();
    if (!result)
        return nullptr;
    std::string text;
    for (const ferrox::StringRef& line : ResultLines(result.Get(), false))
        text += (line ? line->ToUtf8() : std::string()) + "\n";
    return ferrox::NewString(text);
}
// This and the next three readers give 0 until a result is stored, so the view needs no separate
// state for a hit that has not been answered.
std::int32_t PostAttackDialogModel::ReadHealthReceived() {
    HitResultRef r = _hitSoldierResult->get_value();
    return r ? r->healthReceived : 0;
}
std::int32_t PostAttackDialogModel::ReadDamageDealt() {
    HitResultRef r = _hitSoldierResult->get_value();
    return r ? r->damageDealt : 0;
}
std::int32_t PostAttackDialogModel::ReadDamageReceived() {
    HitResultRef r = _hitSoldierResult->get_value();
    return r ? r->damageReceived : 0;
}
std::int32_t PostAttackDialogModel::ReadPoints() {
    HitResultRef r = _hitSoldierResult->get_value();
    return r ? r->pointsReceived : 0;
}
// Health below zero is shown as 0, so -15 reads as 0 and 120 stays 120.
std::int32_t PostAttackDialogModel::ReadOpponentCurrentHp() {
    return _targetSoldierInfo && _targetSoldierInfo->currentHp > 0 ? _targetSoldierInfo->currentHp
                                                                   : 0;
}
// Needs a target; after that, repeating is allowed unless the result says otherwise. No result
// yet, or one without additional info, gives true. A single entry among the three below is enough
// for false, wherever it stands in the list.
bool PostAttackDialogModel::ReadCanRepeat() {
    if (!_targetSoldierInfo)
        return false;
    HitResultRef r = _hitSoldierResult->get_value();
    if (!r || !r->additionalInfo)
        return true;
    for (std::int32_t i = 0; i < r->additionalInfo->Count(); ++i) {
        const W::HitSoldierAdditionalInfo info = (*r->additionalInfo)[i];
        if (info == W::HitSoldierAdditionalInfo::AllOpponentSoldiersKilled ||
            info == W::HitSoldierAdditionalInfo::AllAllySoldiersKilled ||
            info == W::HitSoldierAdditionalInfo::DefenderIsEliminated)
            return false;
    }
    return true;
}
// Looks the player's own soldier up on each evaluation instead of holding on to it; the false
// argument selects the player's side. A missing war, id or soldier gives 0, and so does negative
// health.
std::int32_t PostAttackDialogModel::ReadHealth() {
    IWarfareDigest& digest = WarDigestOf(_warfareDigest.Get());
    W::IWarfareInfo* info = digest.GetInfo();
    ferrox::StringRef player = OwnPlayerId(digest);
    SoldierInfoRef own = info && player ? info->GetSoldier(false, player) : SoldierInfoRef();
    return own && own->currentHp > 0 ? own->currentHp : 0;
}
std::int32_t PostAttackDialogModel::ReadHealthMax() {
    IWarfareDigest& digest = WarDigestOf(_warfareDigest.Get());
    W::IWarfareInfo* info = digest.GetInfo();
    ferrox::StringRef player = OwnPlayerId(digest);
    SoldierInfoRef own = info && player ? info->GetSoldier(false, player) : SoldierInfoRef();
    // Passed on as it is, without the lower limit ReadHealth applies: a soldier at -20 of 500
    // shows as 0 of 500.
    return own ? own->maxHp : 0;
}
std::int32_t PostAttackDialogModel::ReadClassPowerLevel() {
    return _classPower ? _classPower->abilityLevel : 0;
}

namespace {
namespace PC = Tarnwick::Game::Model::Reference::PlayerClasses;
// Gives null when there is no war info or no player id, so both class readers have to test the
// result.
ferrox::Ref<PC::PlayerClassRef> OwnPlayerClass(IWarfareDigest& digest) {
    auto* info = digest.GetInfo();
    ferrox::StringRef player = OwnPlayerId(digest);
    return info && player ? info->GetOurSoldierPlayerClass(player) : nullptr;
}
// Stands in for a missing power name or description; the class name and description fall back to
// an empty string instead.
ferrox::StringRef PostPlaceholder() {
    return ferrox::NewString("_");
}
} // namespace

ferrox::StringRef PostAttackDialogModel::ReadOpponentAllianceName() {
    const AllianceSide side = OpponentSide(WarDigestOf(_warfareDigest.Get()));
    // The side's info pointer is followed only after valid has been tested, so keep that order.
    return side.valid ? PlayerText(side.info->GetDisplayName()) : ferrox::NewString("");
}
ferrox::StringRef PostAttackDialogModel::ReadPlayerClassName() {
    auto own = OwnPlayerClass(WarDigestOf(_warfareDigest.Get()));
    auto name = own ? own->get_name() : nullptr;
    return name ? name : ferrox::NewString("");
}
ferrox::StringRef PostAttackDialogModel::ReadPlayerClassDesc() {
    auto own = OwnPlayerClass(WarDigestOf(_warfareDigest.Get()));
    auto* rules = PlayRulesOf(_playInfo.Get());
    if (!own || !rules)
        return ferrox::NewString("");
    // Class effects are always described at level 1, whereas ReadClassPowerDesc uses the level of
    // the power.
    auto text = rules->GetEffectsDescription(own->get_description(), own->defaultEffects, 1);
    return text ? text : ferrox::NewString("");
}
ferrox::StringRef PostAttackDialogModel::ReadClassPowerName() {
    // A borrowed pointer: _classPower keeps the ability alive, so it must not be stored beyond
    // this call.
    PC::PlayerClassAbilityRef* ability = _classPower ? _classPower->abilityRef.Get() : nullptr;
    auto name = ability ? ability->get_name() : nullptr;
    return name ? name : PostPlaceholder();
}
ferrox::StringRef PostAttackDialogModel::ReadClassPowerDesc() {
    PC::PlayerClassAbilityRef* ability = _classPower ? _classPower->abilityRef.Get() : nullptr;
    auto* rules = PlayRulesOf(_playInfo.Get());
    if (!ability || !rules)
        return PostPlaceholder();
    // An ability can only have come from a non-null _classPower, so the level is read here without
    // another test.
    auto text = rules->GetEffectsDescription(ability->get_description(), ability->effects,
                                             _classPower->abilityLevel);
    return text ? text : PostPlaceholder();
}
ferrox::StringRef PostAttackDialogModel::ReadDebugText() {
    return ferrox::NewString("");
}

// Writes one getter per value, which passes its Read method to Cache as a delegate holding a
// reference to this model. The points entry, for example, becomes points(), returning a Readable
// of int32 computed by ReadPoints. The type given must match what the reader returns.
#define VORN_POST_VALUE(Member_, Type_, Reader_)                                                   \
    Readable<Type_> PostAttackDialogModel::Member_() {                                             \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&PostAttackDialogModel::Reader_>(PostRef(this)));          \
    }
VORN_POST_VALUE(opponentName, ferrox::StringRef, ReadOpponentName)
VORN_POST_VALUE(additionalInfo, ferrox::StringRef, ReadAdditionalInfo)
VORN_POST_VALUE(healthReceived, std::int32_t, ReadHealthReceived)
VORN_POST_VALUE(damageDealt, std::int32_t, ReadDamageDealt)
VORN_POST_VALUE(damageReceived, std::int32_t, ReadDamageReceived)
VORN_POST_VALUE(points, std::int32_t, ReadPoints)
VORN_POST_VALUE(opponentCurrentHp, std::int32_t, ReadOpponentCurrentHp)
VORN_POST_VALUE(canRepeat, bool, ReadCanRepeat)
VORN_POST_VALUE(health, std::int32_t, ReadHealth)
VORN_POST_VALUE(healthMax, std::int32_t, ReadHealthMax)
VORN_POST_VALUE(classPowerLevel, std::int32_t, ReadClassPowerLevel)
VORN_POST_VALUE(opponentAllianceName, ferrox::StringRef, ReadOpponentAllianceName)
VORN_POST_VALUE(playerClassName, ferrox::StringRef, ReadPlayerClassName)
VORN_POST_VALUE(playerClassDesc, ferrox::StringRef, ReadPlayerClassDesc)
VORN_POST_VALUE(classPowerName, ferrox::StringRef, ReadClassPowerName)
VORN_POST_VALUE(classPowerDesc, ferrox::StringRef, ReadClassPowerDesc)
VORN_POST_VALUE(debugText, ferrox::StringRef, ReadDebugText)
#undef VORN_POST_VALUE

void PostAttackDialogModel::ChangeAttack() {
    PostRef keep(this); // the caller may close the dialog and drop its model
    // Hands the dialog's close action to the receiver rather than invoking it, so this method
    // itself leaves the dialog open and the receiver decides when it closes.
    if (_changeAttack)
        _changeAttack->Invoke(_targetSoldierInfo, _onDialogClose);
}

void PostAttackDialogModel::Close() {
    // Either callback can lead to the model being released, and _onDialogClose is still read after
    // the first one returns.
    PostRef keep(this);
    // The owner's callback runs before the dialog is closed; each is optional, and a missing one
    // does not stop the other.
    if (_onClose)
        _onClose->Invoke();
    if (_onDialogClose)
        _onDialogClose->Invoke();
}

FERROX_DESCRIBE(IPostAttackDialogModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
// Records the fields from the shared list and the three actions by name; an action renamed in the
// class has to be renamed here as well.
FERROX_DESCRIBE(PostAttackDialogModel) {
    VORN_POSTATTACKDIALOGMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Repeat);
    FERROX_METHOD(builder, ChangeAttack);
    FERROX_METHOD(builder, Close);
}

void RegisterPostAttackDialogClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IPostAttackDialogModel>(image, kAllianceBastionNamespace);
    ferrox::RegisterClass<PostAttackDialogModel>(image, kAllianceBastionNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
