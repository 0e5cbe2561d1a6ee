// The generic states of the UI machines. A UI state makes its view model and the view's
// appearance on Enter and opens it; on Exit it forgets both at once (so it can be entered
// again) and closes the appearance, destroying the view when the close completes and the view
// model when the view is gone. A startable UI state waits idle for its start event and shows a
// UI state whose view model is made from that event; further start events are left to the
// enclosing machine while the view is shown. View models travel as objects here; the
// registration tools (RegistrationTools.h) keep their types.
#pragma once

#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common {

inline constexpr const char* kShellStatesNamespace = "Vorn.Tarnwick.UIIoC.Game.Common";

using UIIoC::Common::Fsm::EventKind;
using ViewModelFactory = System::Func<ferrox::Ref<System::Object>>;
using StartedViewModelFactory =
    System::Func<ferrox::Ref<System::Object>, ferrox::Ref<System::Object>>;
// View model → an object that is an IAppearance, not yet opened.
using ViewAppearanceFactory =
    System::Func<ferrox::Ref<System::Object>, ferrox::Ref<System::Object>>;

class IUIState {
    FERROX_INTERFACE(IUIState)
public:
    virtual ~IUIState() = default;
    virtual ferrox::Ref<System::Object> get_viewModel() = 0;
};

#define VORN_UISTATE_FIELDS(F)                                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::ViewModelFactory>, _viewModelFactory,     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::ViewAppearanceFactory>,                   \
      _viewAppearanceFactory, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<System::Object>, _viewAppearance, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<System::Object>, _viewModel, ferrox::kFieldPrivate)

class UIState final : public System::Object, public UIIoC::Common::Fsm::IState, public IUIState {
    FERROX_CLASS(UIState, System::Object)
public:
    VORN_UISTATE_FIELDS(FERROX_DECLARE_FIELD)
    UIState() = default;
    static ferrox::Ref<UIState> New(ferrox::Ref<ViewModelFactory> viewModelFactory,
                                    ferrox::Ref<ViewAppearanceFactory> viewAppearanceFactory);
    void Enter() override;
    void Exit() override;
    // A plain UI state reacts to no event.
    bool DispatchEvent(EventKind, const ferrox::Ref<System::Object>&) override { return false; }
    ferrox::Ref<System::Object> get_viewModel() override { return _viewModel; }
};

#define VORN_STARTABLEUISTATE_FIELDS(F)                                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::StartedViewModelFactory>,                 \
      _viewModelFactory, ferrox::kFieldPrivate)                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::UIState>, _uiState,                       \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Fsm::Fsm>, _fsm, ferrox::kFieldPrivate)         \
    F(ferrox::Ref<System::Object>, _param, ferrox::kFieldPrivate)

class StartableUIState final : public System::Object,
                               public UIIoC::Common::Fsm::IState,
                               public IUIState {
    FERROX_CLASS(StartableUIState, System::Object)
public:
    VORN_STARTABLEUISTATE_FIELDS(FERROX_DECLARE_FIELD)
    StartableUIState() = default;
    // Started by events of kind E.
    template <class E>
    static ferrox::Ref<StartableUIState> New(ferrox::Ref<StartedViewModelFactory> viewModelFactory,
                                             ferrox::Ref<ViewAppearanceFactory> appearanceFactory) {
        ferrox::Ref<StartableUIState> s = Make(std::move(viewModelFactory), appearanceFactory);
        auto keep = UIIoC::Common::Fsm::Reaction<E>::Bind(
            s, [](StartableUIState* self, ferrox::Ref<E> evt) { self->_param = std::move(evt); });
        s->_fsm->StartsIn(s->Idle())->template On<E>(keep)->TransitTo(s->_uiState);
        return s;
    }
    ferrox::Ref<System::Object> get_viewModel() override { return _uiState->get_viewModel(); }
    void Enter() override { _fsm->Enter(); }
    void Exit() override { _fsm->Exit(); }
    bool DispatchEvent(EventKind kind, const ferrox::Ref<System::Object>& evt) override {
        return _fsm->DispatchEvent(kind, evt);
    }
    ferrox::Ref<System::Object> ParametrizedViewModelFactory();

private:
    static ferrox::Ref<StartableUIState> Make(ferrox::Ref<StartedViewModelFactory> viewModelFactory,
                                              ferrox::Ref<ViewAppearanceFactory> appearanceFactory);
    ferrox::Ref<System::Object> Idle();
    ferrox::Ref<System::Object> m_Idle;
};

void RegisterUIStateClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
