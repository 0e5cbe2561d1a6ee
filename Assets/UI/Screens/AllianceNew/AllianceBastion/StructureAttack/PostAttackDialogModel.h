// The post-attack dialog's view model: it hits one soldier when it opens and on each repeat,
// shows what the last hit did (the prediction, then the backend's answer), and holds the screen
// block while the digest's packet of hits is out (released once, also when the dialog goes). No
// registration opens it; a caller builds it with its inputs.
#pragma once

#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/StructureAttackViewModel.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

// (soldier, the dialog's close action): the caller's way to choose another attack.
using ChangeAttackAction = System::Action<SoldierInfoRef, ferrox::Ref<System::Action<>>>;

// The surface a view binds to: each value is a Readable that can be watched, and the three void
// methods are the commands. PostAttackDialogModel is final and implements this interface, so a
// value added here also needs an override there, and by the pattern of that class a Read method of
// the same name behind it.
class IPostAttackDialogModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IPostAttackDialogModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IPostAttackDialogModel() = default;
    virtual Readable<ferrox::StringRef> opponentName() = 0;
    virtual Readable<ferrox::StringRef> additionalInfo() = 0;
    virtual Readable<std::int32_t> healthReceived() = 0;
    virtual Readable<std::int32_t> damageDealt() = 0;
    virtual Readable<std::int32_t> damageReceived() = 0;
    virtual Readable<std::int32_t> points() = 0;
    virtual Readable<std::int32_t> opponentCurrentHp() = 0;
    virtual Readable<bool> canRepeat() = 0;
    virtual Readable<std::int32_t> health() = 0;
    virtual Readable<std::int32_t> healthMax() = 0;
    virtual Readable<std::int32_t> classPowerLevel() = 0;
    virtual Readable<ferrox::StringRef> opponentAllianceName() = 0;
    virtual Readable<ferrox::StringRef> playerClassName() = 0;
    virtual Readable<ferrox::StringRef> playerClassDesc() = 0;
    virtual Readable<ferrox::StringRef> classPowerName() = 0;
    virtual Readable<ferrox::StringRef> classPowerDesc() = 0;
    virtual Readable<ferrox::StringRef> debugText() = 0;
    virtual void Repeat() = 0;
    virtual void ChangeAttack() = 0;
    virtual void Close() = 0;
};

// `_playInfo` the play rules; `_warfareDigest` the IWarfareDigest.
#define VORN_POSTATTACKDIALOGMODEL_FIELDS(F)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::HitResultHolder>,   \
      _hitSoldierResult, ferrox::kFieldPrivate)                                                    \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::SoldierInfoRef,                 \
      _targetSoldierInfo, ferrox::kFieldPrivate)                                                   \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::ClassPowerRef, _classPower,     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _warfareDigest, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>,                     \
      _enableScreenCommand, ferrox::kFieldPrivate)                                                 \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::Action<>>, _onDialogClose, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::ChangeAttackAction>,        \
      _changeAttack, ferrox::kFieldPrivate)                                                        \
    F(bool, _disabledScreen, ferrox::kFieldPrivate)

// Each Readable accessor is paired with a Read method that returns the plain value, for example
// canRepeat with ReadCanRepeat. The accessor is what a view holds on to, while the Read method
// computes the value from the fields at the moment it is called. Keep the value types of a pair
// equal.
class PostAttackDialogModel final : public IPostAttackDialogModel {
    FERROX_CLASS(PostAttackDialogModel, IPostAttackDialogModel)
public:
    // The fields come from a macro that takes F, so one list can serve several uses: here F
    // declares them, and the slot view model passes its own list to FERROX_RECORD_FIELD as well.
    // Add a field to the list and not to the class body.
    VORN_POSTATTACKDIALOGMODEL_FIELDS(FERROX_DECLARE_FIELD)
    PostAttackDialogModel() = default;
    // Hits the target at once.
    static ferrox::Ref<PostAttackDialogModel>
    New(ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> warfareDigest,
        SoldierInfoRef target, ClassPowerRef classPower, ferrox::Ref<System::Action<>> dialogClose,
        ferrox::Ref<Common::EnableScreenCommand> enableScreen,
        ferrox::Ref<System::Action<>> onClose, ferrox::Ref<ChangeAttackAction> changeAttack);

    // These overrides hand out watchable values, so a view keeps the Readable and does not call
    // again after a hit.
    Readable<ferrox::StringRef> opponentName() override;
    Readable<ferrox::StringRef> additionalInfo() override;
    Readable<std::int32_t> healthReceived() override;
    Readable<std::int32_t> damageDealt() override;
    Readable<std::int32_t> damageReceived() override;
    Readable<std::int32_t> points() override;
    Readable<std::int32_t> opponentCurrentHp() override;
    Readable<bool> canRepeat() override;
    Readable<std::int32_t> health() override;
    Readable<std::int32_t> healthMax() override;
    Readable<std::int32_t> classPowerLevel() override;
    Readable<ferrox::StringRef> opponentAllianceName() override;
    Readable<ferrox::StringRef> playerClassName() override;
    Readable<ferrox::StringRef> playerClassDesc() override;
    Readable<ferrox::StringRef> classPowerName() override;
    Readable<ferrox::StringRef> classPowerDesc() override;
    Readable<ferrox::StringRef> debugText() override;
    // Repeat goes straight to DoHit without asking canRepeat first. The value is information for
    // the view, not a gate in this method.
    void Repeat() override { DoHit(); }
    // The action behind this takes the soldier and a close action together, so whoever receives
    // them can shut this dialog when the new choice is ready.
    void ChangeAttack() override;
    void Close() override;

    // Plain reads with no arguments, the form a System::Func of the same value type needs.
    ferrox::StringRef ReadOpponentName();
    ferrox::StringRef ReadAdditionalInfo();
    std::int32_t ReadHealthReceived();
    std::int32_t ReadDamageDealt();
    std::int32_t ReadDamageReceived();
    std::int32_t ReadPoints();
    std::int32_t ReadOpponentCurrentHp();
    bool ReadCanRepeat();
    std::int32_t ReadHealth();
    std::int32_t ReadHealthMax();
    std::int32_t ReadClassPowerLevel();
    // The opponent alliance's name (empty while its summary is not valid).
    ferrox::StringRef ReadOpponentAllianceName();
    ferrox::StringRef ReadPlayerClassName();
    ferrox::StringRef ReadPlayerClassDesc();
    ferrox::StringRef ReadClassPowerName();
    ferrox::StringRef ReadClassPowerDesc();
    ferrox::StringRef ReadDebugText();
    // Shared path of a hit, reached from Repeat. Anything that must happen on each repeated hit
    // belongs here and not in Repeat, which only forwards.
    void DoHit();
    void HandleBastionChanged();
    // Takes no argument, as the digest's start event carries none. The matching end is the
    // response handler below, and _disabledScreen links the two.
    void HandleOnPacketHitsStarted();
    // The answer arrives as a reference that can be null; StructureAttackViewModel listens to the
    // same event and tests the response before it reads the hit result from it.
    void HandleOnPacketHitsResponseReceived(
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Warfare::PacketHitSoldierOrderResponse>
            response);
    // Changes no field. It fits events after which the sources behind the Read methods may give
    // other values while this model's own state stays as it was.
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    // An override of this must also reach BaseViewModel::OnDestroyed; the slot and screen view
    // models call it as their last step, after their own clean-up.
    void OnDestroyed() override;
};

void RegisterPostAttackDialogClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
