// The structure upgrade screen's view model: one purchase candidate of a bastion structure (the
// next rank of an upgrade grade, or a specialisation), its level, cost, effect now and after,
// the reason it is locked and the countdown while exactly it is being built; Purchase sends the
// order through the bastion orders and holds the screen block until the answer comes, nothing
// is sent, or the screen goes. The purchase's analytics event is raised on a passed answer.
#pragma once

#include "Game/Rules/State/TutorialState.h"
#include "UI/Screens/AllianceNew/AllianceBastion/AllianceBastionDelegates.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Common/ScreenBlock.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "ferrox/corlib/System/TimeSpan.h"

#include <string>
#include <utility>

namespace Vorn::Tarnwick::Game::Model::Orders {
// A forward declaration is enough, because this header names the type only in the Ref parameter of
// HandleAnswer.
class ValidatedResponse;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

// Describes the candidate rather than the structure: Upgrading means that this rank or
// specialisation is the one under construction.
enum class StructureMode : std::int32_t { Operating = 0, Upgrading = 1 };
FERROX_ENUM(StructureMode);
// An upgrade rank can give AllianceLevelRequirement or MaxLevelReached, a specialisation only
// CapReached. None also covers the case of no alliance.
enum class LockType : std::int32_t {
    None = 0,
    CapReached = 1,
    MaxLevelReached = 2,
    AllianceLevelRequirement = 3
};
FERROX_ENUM(LockType);

// What the view binds to: readable values and two commands, with no access to the digest or the
// orders behind them.
class IStructureUpgradeViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IStructureUpgradeViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IStructureUpgradeViewModel() = default;
    // True for an upgrade rank, false for a specialisation; it tells the view how to read level,
    // maxLevel and the effect pair.
    virtual Readable<bool> isUpgrade() = 0;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> icon() = 0;
    virtual Readable<ferrox::StringRef> description() = 0;
    // A rank for an upgrade, a count of built structures for a specialisation; maxLevel is the
    // limit in the same unit.
    virtual Readable<std::int32_t> level() = 0;
    virtual Readable<std::int32_t> maxLevel() = 0;
    virtual Readable<StructureMode> state() = 0;
    virtual Readable<std::int32_t> fundsCost() = 0;
    // A fraction of the build time, 0 at the start and 1 at the end, and 0 when no build is
    // running.
    virtual Readable<float> operationProgress() = 0;
    virtual Readable<System::TimeSpan> timeLeft() = 0;
    virtual Readable<LockType> lockType() = 0;
    // The long wording of the lock, which names the required alliance level; shortLockDescription
    // leaves the number out. Both are empty strings when lockType is None.
    virtual Readable<ferrox::StringRef> lockDescription() = 0;
    virtual Readable<ferrox::StringRef> shortLockDescription() = 0;
    // Forms a pair with nextEffectValue, the state before and after the purchase: effect values
    // for an upgrade, structure names for a specialisation.
    virtual Readable<ferrox::StringRef> effect() = 0;
    virtual Readable<ferrox::StringRef> nextEffectValue() = 0;
    // Has no return value: the outcome arrives later, as a status change on success or as an error
    // dialog. Calls made while an order is open are ignored.
    virtual void Purchase() = 0;
    virtual void Close() = 0;
};

// `_playerDigest` the own alliance digest (an IWarPlayerAllianceDigest); `_bastionOrders` the
// IBastionOrders; `_exlcusions` (spelt so) the play rules; `_gameEvents` the GameEvents hub.
#define VORN_STRUCTUREUPGRADEVIEWMODEL_FIELDS(F)                                                   \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::UpgradeRankRef,                 \
      _upgradeRankRef, ferrox::kFieldPrivate)                                                      \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::StructureRefRef,                \
      _specializedStructureRef, ferrox::kFieldPrivate)                                             \
    F(ferrox::Ref<System::Object>, _playerDigest, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Object>, _bastionOrders, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Action<>>, _navigateToAllianceLandingPage, ferrox::kFieldPrivate)        \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::StructureStateRef, _structure,  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::                    \
                      ShowStructureUpgradeNotification>,                                           \
      _showUpgradeNotification, ferrox::kFieldPrivate)                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>,                     \
      _enableScreenCommand, ferrox::kFieldPrivate)                                                 \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand>, _showMessage,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _exlcusions, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _gameEvents, ferrox::kFieldPrivate)                             \
    F(bool, _destroyed, ferrox::kFieldPrivate)

// Holds one candidate for its whole life; showing another one takes a new instance. Shared
// services are kept as plain objects and cast to their interface at each use, so a missing service
// turns its feature off.
class StructureUpgradeViewModel final : public IStructureUpgradeViewModel {
    FERROX_CLASS(StructureUpgradeViewModel, IStructureUpgradeViewModel)
public:
    VORN_STRUCTUREUPGRADEVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    StructureUpgradeViewModel() = default;
    // Callers pass either an upgrade or a specialised structure and leave the other null; if both
    // are given the upgrade takes precedence. A null enableScreen throws, while the digest, the
    // orders, the rules and the callbacks may be null.
    static ferrox::Ref<StructureUpgradeViewModel>
    New(ferrox::StringRef structureId, UpgradeRankRef upgrade, StructureRefRef specialized,
        ferrox::Ref<System::Object> playerDigest, ferrox::Ref<System::Object> bastionOrders,
        ferrox::Ref<ShowStructureUpgradeNotification> showUpgradeNotification,
        ferrox::Ref<Common::MessageDialogCommand> showMessage,
        ferrox::Ref<Common::EnableScreenCommand> enableScreen, ferrox::Ref<System::Action<>> close,
        ferrox::Ref<System::Action<>> navigateToAllianceLandingPage,
        ferrox::Ref<System::Object> exclusions, ferrox::Ref<System::Object> gameEvents);

    Readable<bool> isUpgrade() override;
    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> icon() override;
    Readable<ferrox::StringRef> description() override;
    Readable<std::int32_t> level() override;
    Readable<std::int32_t> maxLevel() override;
    Readable<StructureMode> state() override;
    Readable<std::int32_t> fundsCost() override;
    Readable<float> operationProgress() override;
    Readable<System::TimeSpan> timeLeft() override;
    Readable<LockType> lockType() override;
    Readable<ferrox::StringRef> lockDescription() override;
    Readable<ferrox::StringRef> shortLockDescription() override;
    Readable<ferrox::StringRef> effect() override;
    Readable<ferrox::StringRef> nextEffectValue() override;
    void Purchase() override;
    void Close() override;

    // The readers below are public members without arguments, so that the properties can bind them
    // as delegates. They store nothing and can be called in any order.
    bool ReadIsUpgrade() { return static_cast<bool>(_upgradeRankRef); }
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadIcon();
    ferrox::StringRef ReadDescription();
    std::int32_t ReadLevel();
    std::int32_t ReadMaxLevel();
    StructureMode ReadState();
    std::int32_t ReadFundsCost();
    float ReadOperationProgress();
    System::TimeSpan ReadTimeLeft();
    LockType ReadLockType();
    ferrox::StringRef ReadLockDescription();
    ferrox::StringRef ReadShortLockDescription();
    ferrox::StringRef ReadEffect();
    ferrox::StringRef ReadNextEffectValue();
    // The condition handed to CacheVolatile for the two clock-driven properties.
    bool Always() { return true; }
    // Ends an open order when the backend replies; HandleUnanswered ends it when no reply will
    // come. Purchase passes both along with the order.
    void HandleAnswer(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::ValidatedResponse> answer);
    void HandleUnanswered();
    // Bound by New and unbound by OnDestroyed, like the two handlers after it, so their signatures
    // must keep matching the events' delegate types.
    void HandleStatusChanged(ferrox::StringRef structureId, bool started);
    void HandleAllianceChanged();
    void HandleExclusionAdded(
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Tutorial::Exclusions::Exclusion> added);
    // True from the moment Purchase takes the block until an answer, a failed send or the
    // destruction of the screen releases it.
    bool IsBlocking() const { return m_Block.IsHeld(); }

protected:
    // Must run for every instance made by New, since it is where the event subscriptions end.
    void OnDestroyed() override;

private:
    // Doubles as the marker for an order in flight: Purchase refuses to start while it is held,
    // and HandleUnanswered does nothing once it is released. It is a plain member, outside the
    // recorded field list.
    Common::ScreenBlock m_Block;
};

// A signed value of an effect text: "+5", "0", "-3".
std::string SignedEffectValue(std::int32_t value);
// The two parts (now, after the purchase) of an upgrade rank's effect text.
std::pair<std::string, std::string>
UpgradeEffectTexts(::Vorn::Tarnwick::Game::Model::Warfare::StructureUpgradeRankRef* rank);

// Covers the two enums, the interface and the view model declared in this header.
void RegisterStructureUpgradeViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
