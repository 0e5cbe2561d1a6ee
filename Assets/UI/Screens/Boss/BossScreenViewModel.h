// The boss screen's view model: one of three folders (the player's active bosses, the bosses to
// create, the bosses to join) listed from the shared lobby and the player's rules. It asks the
// lobby for the active bosses when made, for the join list when the join folder is entered, and
// moves to the creation folder when the lobby reports no active boss.
#pragma once

#include "UI/Screens/Boss/BossNavigation.h"
#include "UI/Screens/Boss/BossRunningItems.h"

namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

enum class BossScreenFolder : std::int32_t {
    ActiveOperations = 0,
    CreateOperation = 1,
    JoinOperation = 2
};
FERROX_ENUM(BossScreenFolder);

using ScreenFolderHolder = UIIoC::Common::ViewModels::ValueHolder<BossScreenFolder>;
using BossScreenItemCollection = UIIoC::Common::ViewModels::DelegateCollection<
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Infusions::InfusionInfo>,
    ferrox::Ref<IBossBaseItemViewModel>>;

class IBossScreenViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IBossScreenViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IBossScreenViewModel() = default;
    virtual ferrox::Ref<BossScreenItemCollection> items() = 0;
    virtual ferrox::Ref<ScreenFolderHolder> folder() = 0;
    virtual Readable<bool> isActiveFolderActiveAndEmpty() = 0;
    virtual Readable<bool> helpButtonVisible() = 0;
    virtual void ShowHelp() = 0;
};

#define VORN_BOSSSCREENVIEWMODEL_FIELDS(F)                                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _info, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<System::Object>, _lobby, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Boss::BossItemViewModelFactory>,                  \
      _bossViewModelFactory, ferrox::kFieldPrivate)                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Boss::BossProtoItemViewModelFactory>,             \
      _protoViewModelFactory, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Boss::BossJoinItemViewModelFactory>,              \
      _joinViewModelFactory, ferrox::kFieldPrivate)                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Boss::BossDigestFactory>, _modelFactory,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _showHelp, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Boss::ScreenFolderHolder>, _thisFolder,           \
      ferrox::kFieldPrivate)                                                                       \
    F(::Vorn::Tarnwick::UIIoC::Game::Boss::BossScreenFolder, _prevFolder, ferrox::kFieldPrivate)

class BossScreenViewModel final : public IBossScreenViewModel {
    FERROX_CLASS(BossScreenViewModel, IBossScreenViewModel)
public:
    using InfoRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Infusions::InfusionInfo>;
    using InfoList = System::Collections::Generic::List<InfoRef>;
    VORN_BOSSSCREENVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BossScreenViewModel() = default;
    // lobby: the IInfusionLobby ("BossLobby"). Asks the lobby for the active bosses.
    static ferrox::Ref<BossScreenViewModel>
    New(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules> info,
        ferrox::Ref<System::Object> lobby, ferrox::Ref<BossItemViewModelFactory> bosses,
        ferrox::Ref<BossProtoItemViewModelFactory> protos,
        ferrox::Ref<BossJoinItemViewModelFactory> joins, ferrox::Ref<BossDigestFactory> digests,
        ferrox::Ref<System::Action<>> showHelp);
    ferrox::Ref<BossScreenItemCollection> items() override;
    ferrox::Ref<ScreenFolderHolder> folder() override { return _thisFolder; }
    Readable<bool> isActiveFolderActiveAndEmpty() override;
    Readable<bool> helpButtonVisible() override;
    void ShowHelp() override;

    // The entries of the current folder.
    ferrox::Ref<InfoList> GetBossModelList();
    // One prototype entry per boss the player may create, in the rules' order.
    ferrox::Ref<InfoList> GetInfusionInfoForCreation();
    ferrox::Ref<IBossBaseItemViewModel> CreateViewModel(InfoRef entry);
    // Entries the backend sent broken (no state or boss) equal nothing.
    static bool SameEntry(InfoRef a, InfoRef b);
    static void DestroyItem(ferrox::Ref<IBossBaseItemViewModel> item);
    bool ReadActiveAndEmpty();
    void OnFolderChanged();
    void OnRequestFinished();
    void Changed() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;

private:
    Services::IInfusionLobby& Lobby();
};

// () → the boss screen's view model.
VORN_SHELL_DELEGATE(BossScreenViewModelFactory, ferrox::Ref<IBossScreenViewModel>)

void RegisterBossScreenViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
