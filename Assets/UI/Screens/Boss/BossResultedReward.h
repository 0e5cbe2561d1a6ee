// The resulted-reward dialog's view models: collecting a finished boss's reward (through its
// digest) and showing the first item the reward's box gave, or nothing; closing may have the
// lobby reload the active bosses. A package entry's view model (name and quantity) beside it.
#pragma once

#include "ClientKit/Reference/EntityTypes.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "UI/Screens/Boss/BossFightTypes.h"

namespace Vorn::Tarnwick::Game::Model::Reference::Items {
// A declaration suffices because the header only names the type inside references and lists;
// reading an item's fields takes the full definition, which the source file includes.
class PackageItemRef;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

using BossPackageRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Items::PackageItemRef>;

// What the dialog binds to. The values are only meaningful together with hasAnyReward, since the
// others fall back to neutral ones when nothing was given.
class IBossResultedRewardViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IBossResultedRewardViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IBossResultedRewardViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> icon() = 0;
    // Common is also the value without a reward, so it does not prove that a common item was
    // received.
    virtual Readable<::Vorn::Tarnwick::Game::Model::Enums::Rarity> rarity() = 0;
    virtual Readable<std::int32_t> count() = 0;
    // False until a box has delivered a package, and it stays false if none does.
    virtual Readable<bool> hasAnyReward() = 0;
    virtual void Close() = 0;
};

// New sets the first four once; _givenItem is the only field that changes afterwards, and every
// displayed value derives from it.
#define VORN_BOSSRESULTEDREWARDVIEWMODEL_FIELDS(F)                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _info, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<System::Object>, _lobby, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(bool, _isLobbyRefreshReq, ferrox::kFieldPrivate)                                             \
    F(::Vorn::Tarnwick::UIIoC::Game::Boss::BossPackageRef, _givenItem, ferrox::kFieldPrivate)

// Creating one has an effect beyond the object: New collects the reward. It should be made once
// per dialog shown, not to preview a reward.
class BossResultedRewardViewModel final : public IBossResultedRewardViewModel {
    FERROX_CLASS(BossResultedRewardViewModel, IBossResultedRewardViewModel)
public:
    using Rarity = ::Vorn::Tarnwick::Game::Model::Enums::Rarity;
    VORN_BOSSRESULTEDREWARDVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BossResultedRewardViewModel() = default;
    // lobby: the IInfusionLobby; boss: the IBossDigest whose reward is collected at once.
    static ferrox::Ref<BossResultedRewardViewModel>
    New(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules> info,
        ferrox::Ref<System::Object> lobby, ferrox::Ref<System::Object> boss,
        ferrox::Ref<System::Action<>> close, bool isLobbyRefreshReq);
    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> icon() override;
    Readable<Rarity> rarity() override;
    Readable<std::int32_t> count() override;
    Readable<bool> hasAnyReward() override;
    // Does not end the box subscription; that is left to OnDestroyed, so a dialog torn down
    // without Close is covered as well.
    void Close() override;

    // Public because the helper that builds the event delegate is a free function and names this
    // method from outside the class.
    void OnBoxOpened(::Vorn::ClientKit::Reference::EntityList<
                     ::Vorn::Tarnwick::Game::Model::Reference::Items::PackageItemRef>
                         packages);
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadIcon();
    Rarity ReadRarity();
    std::int32_t ReadCount();
    // Tests the package, not the item inside it: a package whose item is null still counts as a
    // reward, though its name and icon read as empty.
    bool ReadHasAnyReward() { return static_cast<bool>(_givenItem); }

protected:
    // Must go on to the base class's version after leaving the box event, or the base cleanup
    // would be skipped.
    void OnDestroyed() override;
};

// A read-only entry: it offers no action, and its two values describe one package.
class IBossResultedRewardItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IBossResultedRewardItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IBossResultedRewardItemViewModel() = default;
    virtual Readable<ferrox::StringRef> itemName() = 0;
    virtual Readable<std::int32_t> itemCount() = 0;
};

#define VORN_BOSSRESULTEDREWARDITEMVIEWMODEL_FIELDS(F)                                             \
    F(::Vorn::Tarnwick::UIIoC::Game::Boss::BossPackageRef, _package, ferrox::kFieldPrivate)

// Holds a package fixed at creation and subscribes to nothing, so unlike the dialog's view model
// it needs no OnDestroyed of its own.
class BossResultedRewardItemViewModel final : public IBossResultedRewardItemViewModel {
    FERROX_CLASS(BossResultedRewardItemViewModel, IBossResultedRewardItemViewModel)
public:
    VORN_BOSSRESULTEDREWARDITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BossResultedRewardItemViewModel() = default;
    static ferrox::Ref<BossResultedRewardItemViewModel> New(BossPackageRef package);
    Readable<ferrox::StringRef> itemName() override;
    Readable<std::int32_t> itemCount() override;
    ferrox::StringRef ReadName();
    // The package's quantity, or 0 without a package; a package with no item still reports its
    // quantity.
    std::int32_t ReadCount();
};

// (package item) → its entry.
VORN_SHELL_DELEGATE(
    BossResultedRewardItemViewModelFactory,
    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Boss::IBossResultedRewardItemViewModel>,
    ::Vorn::Tarnwick::UIIoC::Game::Boss::BossPackageRef)

void RegisterBossResultedRewardClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
