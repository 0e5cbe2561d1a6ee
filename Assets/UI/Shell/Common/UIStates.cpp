/*
 * Opens a view with its view model when a state is entered, and takes both down in steps when it
 * is left. Exit hands the pair to a ClosingView, which lives on through the view's events: closed
 * leads to the view's Destroy, and destroyed leads to the view model's Destroy. The state itself
 * is empty again at once and does not wait for the view to close. StartableUIState wraps such a
 * state and feeds a stored parameter to its view model factory.
 */
#include "UI/Shell/Common/UIStates.h"

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common {

using UIIoC::Common::Views::Appearances::AppearanceEvent;
using UIIoC::Common::Views::Appearances::IAppearance;
using ObjectRef = ferrox::Ref<System::Object>;

namespace {

// A dynamic_cast of null gives null, so a missing object and one that is not an appearance raise
// the same error.
IAppearance& AsAppearance(System::Object* o) {
    auto* a = dynamic_cast<IAppearance*>(o);
    if (!a)
        ferrox::RaiseNullReference();
    return *a;
}

#define VORN_CLOSINGVIEW_FIELDS(F)                                                                 \
    F(ferrox::Ref<System::Object>, _appearance, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _viewModel, ferrox::kFieldPrivate)

// A view being closed after its state was left: destroyed once closed, its view model once the
// view is gone.
class ClosingView final : public System::Object {
    FERROX_CLASS(ClosingView, System::Object)
public:
    VORN_CLOSINGVIEW_FIELDS(FERROX_DECLARE_FIELD)
    ClosingView() = default;
    // Makes a new delegate on each call, so the one removed in OnClosed is not the object added in
    // Exit. The two share target and method, which is what delegate equality compares in .NET.
    ferrox::Ref<AppearanceEvent> ClosedListener() {
        return AppearanceEvent::Create<&ClosingView::OnClosed>(ferrox::Ref<ClosingView>(this));
    }
    void OnClosed() {
        // The event listeners may hold the last references to this object; keep holds it until the
        // method returns.
        ferrox::Ref<ClosingView> keep(this);
        if (!_appearance)
            return;
        // Taken out of the field before Destroy, so a repeated closed event stops at the check
        // above and the view is destroyed once.
        ObjectRef appearance = std::move(_appearance);
        IAppearance& a = AsAppearance(appearance.Get());
        a.remove_onClosed(ClosedListener());
        a.Destroy();
    }
    void OnDestroyed() {
        ferrox::Ref<ClosingView> keep(this);
        ObjectRef viewModel = std::move(_viewModel);
        // A view model that is null or not IDestructible is simply dropped.
        if (auto* d = dynamic_cast<UIIoC::Common::ViewModels::IDestructible*>(viewModel.Get()))
            d->Destroy();
    }
};

FERROX_DESCRIBE(ClosingView) {
    VORN_CLOSINGVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OnClosed);
    FERROX_METHOD(builder, OnDestroyed);
}

} // namespace

FERROX_DESCRIBE(IUIState) {}

// --- UIState

FERROX_DESCRIBE(UIState) {
    VORN_UISTATE_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Fsm::IState>());
    builder.AddInterface(ferrox::ClassOf<IUIState>());
}

ferrox::Ref<UIState> UIState::New(ferrox::Ref<ViewModelFactory> viewModelFactory,
                                  ferrox::Ref<ViewAppearanceFactory> viewAppearanceFactory) {
    ferrox::Ref<UIState> s = ferrox::New<UIState>();
    s->_viewModelFactory = std::move(viewModelFactory);
    s->_viewAppearanceFactory = std::move(viewAppearanceFactory);
    return s;
}

void UIState::Enter() {
    // Both factories are checked before either runs, so a missing one does not leave a view model
    // without a view.
    if (!_viewModelFactory || !_viewAppearanceFactory)
        ferrox::RaiseNullReference();
    // The view model comes first because the view is built from it.
    _viewModel = _viewModelFactory->Invoke();
    _viewAppearance = _viewAppearanceFactory->Invoke(_viewModel);
    AsAppearance(_viewAppearance.Get()).Open();
}

// Needs an Enter before it: without an appearance, AsAppearance raises.
void UIState::Exit() {
    ObjectRef destroyViewModel = std::move(_viewModel);
    ObjectRef appearance = std::move(_viewAppearance);
    IAppearance& a = AsAppearance(appearance.Get());
    ferrox::Ref<ClosingView> closing = ferrox::New<ClosingView>();
    // Copied, not moved: the local reference keeps the view alive through Close, even if OnClosed
    // empties the field meanwhile.
    closing->_appearance = appearance;
    closing->_viewModel = std::move(destroyViewModel);
    // Both listeners are added before Close, so a view that closes at once is still cleaned up.
    a.add_onClosed(closing->ClosedListener());
    a.add_onDestroyed(AppearanceEvent::Create<&ClosingView::OnDestroyed>(closing));
    a.Close();
}

// --- StartableUIState

FERROX_DESCRIBE(StartableUIState) {
    VORN_STARTABLEUISTATE_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Fsm::IState>());
    builder.AddInterface(ferrox::ClassOf<IUIState>());
    FERROX_METHOD(builder, ParametrizedViewModelFactory);
}

ferrox::Ref<StartableUIState>
StartableUIState::Make(ferrox::Ref<StartedViewModelFactory> viewModelFactory,
                       ferrox::Ref<ViewAppearanceFactory> appearanceFactory) {
    ferrox::Ref<StartableUIState> s = ferrox::New<StartableUIState>();
    s->_fsm = UIIoC::Common::Fsm::Fsm::New();
    s->_viewModelFactory = std::move(viewModelFactory);
    // The inner state's factory is bound to s, so s has to exist first. The parameter is not read
    // here but when the inner state is entered.
    s->_uiState =
        UIState::New(ViewModelFactory::Create<&StartableUIState::ParametrizedViewModelFactory>(s),
                     std::move(appearanceFactory));
    s->m_Idle = UIIoC::Common::Fsm::DelegateState::New();
    return s;
}

// Returns the one idle state created in Make, not a new one per call.
ObjectRef StartableUIState::Idle() {
    return m_Idle;
}

// Reads _param when invoked, so it must be set before the inner state is entered.
ObjectRef StartableUIState::ParametrizedViewModelFactory() {
    if (!_viewModelFactory)
        ferrox::RaiseNullReference();
    return _viewModelFactory->Invoke(_param);
}

void RegisterUIStateClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<IUIState>(image, kShellStatesNamespace);
    ferrox::RegisterClass<UIState>(image, kShellStatesNamespace);
    ferrox::RegisterClass<StartableUIState>(image, kShellStatesNamespace);
    ferrox::RegisterClass<ClosingView>(image, kShellStatesNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
