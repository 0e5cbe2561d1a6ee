// One candidate row of the soldier assignment dialog: the alliance member (portrait, class,
// name, level, battle rank, training and the rarity colour of its team leader), where it stands
// now, and PlaceHere, which puts it into the dialog's place through the bastion orders and holds
// the screen block until the answer comes, nothing is sent, or the row goes.
#pragma once

#include "Game/Model/Enums/ModelEnums.h"
#include "UI/Screens/AllianceNew/AllianceBastion/AllianceBastionDelegates.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Common/ScreenBlock.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"

namespace Vorn::Tarnwick::Game::Model::Orders {
// A forward declaration is enough because this header names the type only inside a Ref parameter;
// a source file that reads the answer needs the full definition.
class ValidatedResponse;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

// The contract a row's view works against: it can bind the values, subscribe to completion and
// place the soldier without reaching the ids, digests or orders behind them. Every member apart
// from the constructor is pure virtual, so a value added here must also be added to each
// implementing class.
class ISoldierSlotViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(ISoldierSlotViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    ISoldierSlotViewModel() = default;
    // Subscriptions work like a .NET event: the remove call has to be given a handler equal to the
    // one that was added, meaning the same target and the same method.
    virtual void add_OnAssignComplete(ferrox::Ref<System::Action<>> handler) = 0;
    virtual void remove_OnAssignComplete(ferrox::Ref<System::Action<>> handler) = 0;
    virtual Readable<ferrox::StringRef> currentPlacement() = 0;
    virtual Readable<bool> isPlayerAssigned() = 0;
    virtual Readable<ferrox::StringRef> playerClassIcon() = 0;
    virtual Readable<ferrox::StringRef> playerName() = 0;
    virtual Readable<ferrox::StringRef> playerIcon() = 0;
    virtual Readable<ferrox::StringRef> playerBackIcon() = 0;
    virtual Readable<std::int32_t> playerLevel() = 0;
    virtual Readable<ferrox::StringRef> playerBattleRankIcon() = 0;
    virtual Readable<std::int32_t> playerTrainingLevel() = 0;
    // The team leader's rarity (Common without one); the row shows it in the rarity's colour.
    virtual Readable<::Vorn::Tarnwick::Game::Model::Enums::Rarity> rarity() = 0;
    // Returns nothing, so the call itself tells the caller nothing about the outcome; that arrives
    // later, through the two answer handlers of the implementing class.
    virtual void PlaceHere() = 0;
};

// `_playerDigest` the war digest's own alliance digest; `_warfareDigest` the IWarfareDigest;
// `_bastionOrders` the IBastionOrders; `_exclusions` the play rules; `_gameEvents` the hub.
#define VORN_SOLDIERSLOTVIEWMODEL_FIELDS(F)                                                        \
    F(ferrox::StringRef, _potentialSoldierId, ferrox::kFieldPrivate)                               \
    F(ferrox::StringRef, _currentSoldierId, ferrox::kFieldPrivate)                                 \
    F(ferrox::StringRef, _targetStructureId, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<System::Object>, _playerDigest, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Object>, _warfareDigest, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, _bastionOrders, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>,                     \
      _enableScreenCommand, ferrox::kFieldPrivate)                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand>, _messageDialog,    \
      ferrox::kFieldPrivate)                                                                       \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::SoldierInfoRef, _soldierInfo,   \
      ferrox::kFieldPrivate)                                                                       \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::StructureStateRef, _structure,  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _exclusions, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _gameEvents, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Action<>>, OnAssignComplete, ferrox::kFieldPrivate)                      \
    F(bool, _destroyed, ferrox::kFieldPrivate)

// The implementation keeps two layers: each Readable getter has a Read function of the same name
// that works out the plain value, as rarity has ReadRarity. A new value therefore needs the
// interface member, the override and its reader.
class SoldierSlotViewModel final : public ISoldierSlotViewModel {
    FERROX_CLASS(SoldierSlotViewModel, ISoldierSlotViewModel)
public:
    // The field list is a macro that takes another macro, so the list that declares the members
    // here can be reused to describe them. Add a field to the list rather than beside it if the
    // description should include it.
    VORN_SOLDIERSLOTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    SoldierSlotViewModel() = default;
    // The three ids share one type, and so do the four Object references, so the compiler does not
    // notice arguments passed in the wrong order. The player digest, soldier info and structure
    // have fields but no parameter here, so they are not the caller's to supply.
    static ferrox::Ref<SoldierSlotViewModel>
    New(ferrox::StringRef potentialSoldierId, ferrox::StringRef currentSoldierId,
        ferrox::StringRef targetStructureId, ferrox::Ref<System::Object> warfareDigest,
        ferrox::Ref<System::Object> bastionOrders,
        ferrox::Ref<Common::EnableScreenCommand> enableScreen,
        ferrox::Ref<Common::MessageDialogCommand> messageDialog,
        ferrox::Ref<System::Object> exclusions, ferrox::Ref<System::Object> gameEvents);

    void add_OnAssignComplete(ferrox::Ref<System::Action<>> handler) override;
    void remove_OnAssignComplete(ferrox::Ref<System::Action<>> handler) override;
    Readable<ferrox::StringRef> currentPlacement() override;
    Readable<bool> isPlayerAssigned() override;
    Readable<ferrox::StringRef> playerClassIcon() override;
    Readable<ferrox::StringRef> playerName() override;
    Readable<ferrox::StringRef> playerIcon() override;
    Readable<ferrox::StringRef> playerBackIcon() override;
    Readable<std::int32_t> playerLevel() override;
    Readable<ferrox::StringRef> playerBattleRankIcon() override;
    Readable<std::int32_t> playerTrainingLevel() override;
    Readable<::Vorn::Tarnwick::Game::Model::Enums::Rarity> rarity() override;
    void PlaceHere() override;

    ferrox::StringRef ReadCurrentPlacement();
    bool ReadIsPlayerAssigned();
    ferrox::StringRef ReadPlayerName();
    std::int32_t ReadPlayerLevel();
    ferrox::StringRef ReadPlayerClassIcon();
    ferrox::StringRef ReadPlayerIcon();
    ferrox::StringRef ReadPlayerBackIcon();
    ferrox::StringRef ReadPlayerBattleRankIcon();
    std::int32_t ReadPlayerTrainingLevel();
    ::Vorn::Tarnwick::Game::Model::Enums::Rarity ReadRarity();
    void HandleBastionChanged();
    // Only raises the change signal; it refreshes no stored field itself.
    void HandleRosterSynced() { SignalStuffThatChanged(); }
    // An order ends in one of two handlers: this one when there is a response to read,
    // HandleUnanswered when there is none. Work that must happen at the end of every order belongs
    // in both.
    void HandleAnswer(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::ValidatedResponse> answer);
    void HandleUnanswered();
    // Asks the block itself instead of keeping a second flag, so the reply cannot drift from what
    // is really held.
    bool IsBlocking() const { return m_Block.IsHeld(); }

protected:
    // This replaces the base hook, so the base teardown runs only if the override calls it.
    void OnDestroyed() override;

private:
    // Held by value, so each row has its own block, which lives exactly as long as the row. It
    // stands outside the field macro, so nothing generated from that list knows about it.
    Common::ScreenBlock m_Block;
};

void RegisterSoldierSlotClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
