// The main bar's HP restoration dialog: the money it takes to restore the agency's HP to the
// maximum (more for more missing HP and a higher level), bought through the spend-money
// command; with HP full it shows another message and the purchase button is disabled.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Widgets/UIControls.h"
#include "engine-api/Objects/GameObject.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::HPRestoration {

inline constexpr const char* kHPRestorationNamespace = "Vorn.Tarnwick.UIIoC.Game.HPRestoration";

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using Common::HPRestorationUIStateFactory;
using SpendMoneyDialogCommand = Common::NotEnoughMoney::SpendMoneyDialogCommand;

class IHPRestorationViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IHPRestorationViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IHPRestorationViewModel() = default;
    // Money; 0 with HP full.
    virtual Readable<std::int32_t> cost() = 0;
    virtual Readable<bool> canRestore() = 0;
    virtual void Restore() = 0;
    virtual void Close() = 0;
    virtual void ShowHelp() = 0;
};

#define VORN_HPRESTORATIONVIEWMODEL_FIELDS(F)                                                      \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::HPRestoration::SpendMoneyDialogCommand>,          \
      _spendMoney, ferrox::kFieldPrivate)                                                          \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<System::Action<>>, _showHelp, ferrox::kFieldPrivate)

class HPRestorationViewModel final : public IHPRestorationViewModel {
    FERROX_CLASS(HPRestorationViewModel, IHPRestorationViewModel)
public:
    VORN_HPRESTORATIONVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    HPRestorationViewModel() = default;
    // info: the play rules; orders: an IPlayOrders; spendMoney and close are required
    // (ArgumentNullException); showHelp may be null. Every value is re-read on each state change.
    static ferrox::Ref<HPRestorationViewModel> New(ferrox::Ref<System::Object> info,
                                                   ferrox::Ref<System::Object> orders,
                                                   ferrox::Ref<SpendMoneyDialogCommand> spendMoney,
                                                   ferrox::Ref<System::Action<>> close,
                                                   ferrox::Ref<System::Action<>> showHelp);

    Readable<std::int32_t> cost() override;
    Readable<bool> canRestore() override;
    // Spends the current cost in money; once paid, the heal is ordered at the price read then.
    void Restore() override;
    void Close() override;
    void ShowHelp() override;

    std::int32_t ReadCost();
    bool ReadCanRestore();
    void HandleStateChanged();
    void Purchase();
    static void Nothing();

protected:
    void OnDestroyed() override;
};

#define VORN_HPRESTORATIONVIEW_LABEL                                                               \
    ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization

#define VORN_HPRESTORATIONVIEW_FIELDS(F)                                                           \
    F(ferrox::Ref<VORN_HPRESTORATIONVIEW_LABEL>, CostLabel, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_HPRESTORATIONVIEW_LABEL>, BabbleLebel, ferrox::kFieldPublic)                \
    F(ferrox::Ref<::UIButton>, PurchaseButton, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<::UIButton>, CrossButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<::UIButton>, HelpButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<OndraEngine::GameObject>, CostGroup, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<OndraEngine::GameObject>, MinimumExposureGroup, ferrox::kFieldPublic)

class HPRestorationView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IHPRestorationViewModel> {
    FERROX_CLASS(HPRestorationView,
                 UIIoC::Common::Views::FerroxBehaviourView<IHPRestorationViewModel>)
public:
    VORN_HPRESTORATIONVIEW_FIELDS(FERROX_DECLARE_FIELD)
    HPRestorationView() = default;
    void ShowCost(std::int32_t cost);
    void ShowCanRestore(bool canRestore);

protected:
    void Wire() override;
};

// RefillEnergyRegistration.ViewModelFactory: (close) → a new view model.
VORN_SHELL_DELEGATE(HPRestorationViewModelFactory, ferrox::Ref<IHPRestorationViewModel>,
                    ferrox::Ref<System::Action<>>)
// RefillEnergyRegistration.AppearanceFactory: (view model) → the wired view's appearance.
VORN_SHELL_DELEGATE(HPRestorationAppearanceFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<IHPRestorationViewModel>)

// The registration class the composition root runs (a default registrator), named as the
// energy refill's: HPRestorationUIStateFactory, the two factories above and the GameObject
// "HPRestorationView" (a new "HPRestorationDialog" under "UI2D" on every resolution).
class RefillEnergyRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(RefillEnergyRegistration, System::Object)
public:
    using ViewModelFactory = HPRestorationViewModelFactory;
    using AppearanceFactory = HPRestorationAppearanceFactory;
    RefillEnergyRegistration() = default;
    void Register(DI::Container* container) override;
};

void RegisterHPRestorationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::HPRestoration
