// How registrations turn a view model and a view prefab into a state of the UI machines in one
// call. The state makes the view model with the given factory; its appearance factory spawns
// the prefab under the 2D UI root "UI2D", runs the view set-up, hands the view its view model
// and wraps the view's object in a screen, dialog, full-screen dialog or pop-up appearance
// (the dialog kinds through the container's appearance factory delegates).
#pragma once

#include "Foundation/DI/Container.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Shell/Common/UIStates.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Game::Common {

// The appearance factories of the dialog stack, registered by the dialog appearances'
// registration: dialog object → an object that is an IAppearance.
VORN_SHELL_DELEGATE(DialogAppearanceFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<OndraEngine::GameObject>)
VORN_SHELL_DELEGATE(PopupAppearanceFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<OndraEngine::GameObject>)

inline constexpr const char* kUI2D = "UI2D";

// Set by the Create functions below and read by Wrap. A new value needs its own case there, or
// wrapping a view of that kind ends in a null-reference error.
enum class ViewAppearanceKind : std::int32_t { Screen, Dialog, FullscreenDialog, Popup };

namespace RegistrationDetail {
// The new instance of the prefab under "UI2D".
ferrox::Ref<OndraEngine::GameObject> Instantiate(DI::Container& c, const System::String* prefab);
// NullReferenceException "Prefab '<prefab>' does not contain component of type '<type>'".
[[noreturn]] void RaiseMissingComponent(const System::String* prefab, const ferrox::Class* type);
// The appearance of the kind over the spawned view's object.
ferrox::Ref<System::Object> Wrap(DI::Container& c, ViewAppearanceKind kind,
                                 const ferrox::Ref<OndraEngine::GameObject>& view);
// A view-appearance factory over `make`, which gets the captured values and the view model.
using MakeAppearance = ferrox::Ref<System::Object> (*)(DI::Container& c,
                                                       const ferrox::Ref<System::String>& prefab,
                                                       System::Delegate* viewSetup,
                                                       ViewAppearanceKind kind,
                                                       const ferrox::Ref<System::Object>& vm);
ferrox::Ref<ViewAppearanceFactory> AppearanceFactory(ferrox::Ref<DI::Container> c,
                                                     ferrox::StringRef prefab,
                                                     ferrox::Ref<System::Delegate> viewSetup,
                                                     ViewAppearanceKind kind, MakeAppearance make);
// The state's view-model factories over a typed one.
using CallFactory = ferrox::Ref<System::Object> (*)(System::Delegate* factory,
                                                    const ferrox::Ref<System::Object>& evt);
ferrox::Ref<ViewModelFactory> PlainFactory(ferrox::Ref<System::Delegate> factory, CallFactory call);
// `call` has to cast to exactly the delegate type that `factory` has, as nothing checks the pair
// at run time.
ferrox::Ref<StartedViewModelFactory> StartedFactory(ferrox::Ref<System::Delegate> factory,
                                                    CallFactory call);
// Binds one finished object to the name, so each call of the registered factory yields the same
// state.
void RegisterState(DI::Container& c, ferrox::StringRef name, ferrox::Ref<System::Object> state);
} // namespace RegistrationDetail

namespace RegistrationTools {

// Gives a typed view outside any state: it spawns the prefab and finds the component, but sets no
// view model and makes no appearance. A missing component raises an error that names the prefab
// and the type.
template <class TView>
ferrox::Ref<TView> Spawn(const ferrox::Ref<DI::Container>& c, ferrox::StringRef prefabName) {
    ferrox::Ref<OndraEngine::GameObject> go = RegistrationDetail::Instantiate(*c, prefabName.Get());
    ferrox::Ref<TView> view = go->GetComponent<TView>();
    if (!view)
        RegistrationDetail::RaiseMissingComponent(prefabName.Get(), ferrox::ClassOf<TView>());
    return view;
}

namespace detail {
// The typed body behind the view-appearance delegates. Appearance takes its address for one pair
// of types, and StateViewFactory calls it with the captured values each time a view is needed.
template <class TViewModel, class TView>
ferrox::Ref<System::Object> MakeView(DI::Container& c, const ferrox::Ref<System::String>& prefab,
                                     System::Delegate* viewSetup, ViewAppearanceKind kind,
                                     const ferrox::Ref<System::Object>& vm) {
    ferrox::Ref<OndraEngine::GameObject> go = RegistrationDetail::Instantiate(c, prefab.Get());
    ferrox::Ref<TView> view = go->GetComponent<TView>();
    // Stops before the set-up and the view model are touched. The error carries no prefab name,
    // unlike the one from Spawn.
    if (!view)
        ferrox::RaiseNullReference();
    // The set-up is optional and runs before the view model is handed over, so it must not count
    // on one; what it prepares on the view is in place when set_viewModel runs. The cast holds
    // because Appearance accepts only an action over this same TView.
    if (viewSetup)
        static_cast<System::Action<ferrox::Ref<TView>>*>(viewSetup)->Invoke(view);
    // The cast is unchecked. It holds because CreateUIState and CreateStartableUIState use one
    // TViewModel for both the view-model factory and this function.
    view->set_viewModel(ferrox::Ref<TViewModel>(static_cast<TViewModel*>(vm.Get())));
    // The appearance is built over the game object, not the component, and comes last, so it wraps
    // a view that already has its view model.
    return RegistrationDetail::Wrap(c, kind, go);
}

// Drops the view type from the signature: the set-up travels as a plain delegate, and MakeView,
// instantiated here for the same types, casts it back. Nothing is spawned until the returned
// delegate is invoked.
template <class TViewModel, class TView>
ferrox::Ref<ViewAppearanceFactory>
Appearance(const ferrox::Ref<DI::Container>& c, ferrox::StringRef prefab,
           const ferrox::Ref<System::Action<ferrox::Ref<TView>>>& viewSetup,
           ViewAppearanceKind kind) {
    return RegistrationDetail::AppearanceFactory(c, std::move(prefab), viewSetup, kind,
                                                 &MakeView<TViewModel, TView>);
}

// The lambda captures nothing, as it must convert to the plain function pointer CallFactory; the
// delegate reaches it as an argument instead.
template <class TViewModel>
ferrox::Ref<ViewModelFactory> Plain(const ferrox::Ref<System::Func<ferrox::Ref<TViewModel>>>& f) {
    return RegistrationDetail::PlainFactory(
        f,
        [](System::Delegate* d, const ferrox::Ref<System::Object>&) -> ferrox::Ref<System::Object> {
            // The cast repeats the parameter type of this template, so it always matches the
            // delegate passed alongside.
            return static_cast<System::Func<ferrox::Ref<TViewModel>>*>(d)->Invoke();
        });
}

// Counterpart of Plain for states that are entered with an event, which is passed on to the typed
// factory.
template <class TViewModel, class E>
ferrox::Ref<StartedViewModelFactory>
Started(const ferrox::Ref<System::Func<ferrox::Ref<TViewModel>, ferrox::Ref<E>>>& f) {
    return RegistrationDetail::StartedFactory(
        f,
        [](System::Delegate* d,
           const ferrox::Ref<System::Object>& evt) -> ferrox::Ref<System::Object> {
            // The event arrives as a plain object and is cast to E unchecked, so the state must be
            // started with an E or a class derived from it.
            return static_cast<System::Func<ferrox::Ref<TViewModel>, ferrox::Ref<E>>*>(d)->Invoke(
                ferrox::Ref<E>(static_cast<E*>(evt.Get())));
        });
}
} // namespace detail

// The set-up receives the view alone; whatever else it needs has to be bound into the delegate by
// the caller.
template <class TView> using ViewSetup = System::Action<ferrox::Ref<TView>>;
template <class TViewModel> using Factory = System::Func<ferrox::Ref<TViewModel>>;
// Shares its name with a function in RegistrationDetail, which is why Started calls that one with
// its namespace.
template <class TViewModel, class E>
using StartedFactory = System::Func<ferrox::Ref<TViewModel>, ferrox::Ref<E>>;

// The screen, dialog and full-screen functions without an event end here and differ only in the
// kind they pass.
template <class TViewModel, class TView>
ferrox::Ref<UIState> CreateUIState(const ferrox::Ref<DI::Container>& c, ferrox::StringRef prefab,
                                   const ferrox::Ref<Factory<TViewModel>>& viewModelFactory,
                                   const ferrox::Ref<ViewSetup<TView>>& viewSetup,
                                   ViewAppearanceKind kind) {
    // Without this check a missing container or factory would show up only once the state's
    // delegates are invoked. An empty viewSetup is allowed, since MakeView skips it.
    if (!c || !viewModelFactory)
        ferrox::RaiseNullReference();
    // Only wraps the delegates; neither the view model nor the view is made at this point.
    return UIState::New(
        detail::Plain<TViewModel>(viewModelFactory),
        detail::Appearance<TViewModel, TView>(c, std::move(prefab), viewSetup, kind));
}

// The event-started twin of CreateUIState, with the same checks; pop-up states are built through
// it too.
template <class TViewModel, class TView, class E>
ferrox::Ref<StartableUIState>
CreateStartableUIState(const ferrox::Ref<DI::Container>& c, ferrox::StringRef prefab,
                       const ferrox::Ref<StartedFactory<TViewModel, E>>& viewModelFactory,
                       const ferrox::Ref<ViewSetup<TView>>& viewSetup, ViewAppearanceKind kind) {
    if (!c || !viewModelFactory)
        ferrox::RaiseNullReference();
    // E goes both to Started, which casts to it, and to the state itself, so the two agree on the
    // event type.
    return StartableUIState::New<E>(
        detail::Started<TViewModel, E>(viewModelFactory),
        detail::Appearance<TViewModel, TView>(c, std::move(prefab), viewSetup, kind));
}

// When the set-up is left out, nothing in the arguments mentions TView, so the caller has to name
// the template arguments.
template <class TViewModel, class TView>
ferrox::Ref<UIState> CreateScreenUIState(const ferrox::Ref<DI::Container>& c,
                                         ferrox::StringRef prefab,
                                         const ferrox::Ref<Factory<TViewModel>>& viewModelFactory,
                                         const ferrox::Ref<ViewSetup<TView>>& viewSetup = {}) {
    return CreateUIState<TViewModel, TView>(c, std::move(prefab), viewModelFactory, viewSetup,
                                            ViewAppearanceKind::Screen);
}

// E stands last in the template list, so it can be deduced from the factory while the two types
// before it are named.
template <class TViewModel, class TView, class E>
ferrox::Ref<StartableUIState>
CreateScreenStartableUIState(const ferrox::Ref<DI::Container>& c, ferrox::StringRef prefab,
                             const ferrox::Ref<StartedFactory<TViewModel, E>>& viewModelFactory,
                             const ferrox::Ref<ViewSetup<TView>>& viewSetup = {}) {
    return CreateStartableUIState<TViewModel, TView, E>(c, std::move(prefab), viewModelFactory,
                                                        viewSetup, ViewAppearanceKind::Screen);
}

// The unnamed DialogAppearanceFactory is resolved when the view is wrapped, so it may be
// registered after this call but before the dialog is shown.
template <class TViewModel, class TView>
ferrox::Ref<UIState> CreateDialogUIState(const ferrox::Ref<DI::Container>& c,
                                         ferrox::StringRef prefab,
                                         const ferrox::Ref<Factory<TViewModel>>& viewModelFactory,
                                         const ferrox::Ref<ViewSetup<TView>>& viewSetup = {}) {
    return CreateUIState<TViewModel, TView>(c, std::move(prefab), viewModelFactory, viewSetup,
                                            ViewAppearanceKind::Dialog);
}

template <class TViewModel, class TView, class E>
ferrox::Ref<StartableUIState>
CreateDialogStartableUIState(const ferrox::Ref<DI::Container>& c, ferrox::StringRef prefab,
                             const ferrox::Ref<StartedFactory<TViewModel, E>>& viewModelFactory,
                             const ferrox::Ref<ViewSetup<TView>>& viewSetup = {}) {
    return CreateStartableUIState<TViewModel, TView, E>(c, std::move(prefab), viewModelFactory,
                                                        viewSetup, ViewAppearanceKind::Dialog);
}

// The set-up has no default here, so a caller without one passes an empty reference.
template <class TViewModel, class TView>
ferrox::Ref<UIState>
CreateFullscreenDialogUIState(const ferrox::Ref<DI::Container>& c, ferrox::StringRef prefab,
                              const ferrox::Ref<Factory<TViewModel>>& viewModelFactory,
                              const ferrox::Ref<ViewSetup<TView>>& viewSetup) {
    return CreateUIState<TViewModel, TView>(c, std::move(prefab), viewModelFactory, viewSetup,
                                            ViewAppearanceKind::FullscreenDialog);
}

// Wrapping this kind needs a DialogAppearanceFactory registered under "Fullscreen"; the unnamed
// one is not used in its place.
template <class TViewModel, class TView, class E>
ferrox::Ref<StartableUIState> CreateFullscreenDialogStartableUIState(
    const ferrox::Ref<DI::Container>& c, ferrox::StringRef prefab,
    const ferrox::Ref<StartedFactory<TViewModel, E>>& viewModelFactory,
    const ferrox::Ref<ViewSetup<TView>>& viewSetup) {
    return CreateStartableUIState<TViewModel, TView, E>(
        c, std::move(prefab), viewModelFactory, viewSetup, ViewAppearanceKind::FullscreenDialog);
}

// Takes no set-up: the empty reference it passes makes MakeView go straight from finding the view
// to setting its view model.
template <class TViewModel, class TView, class E>
ferrox::Ref<StartableUIState>
CreateStartablePopupUIState(const ferrox::Ref<DI::Container>& c, ferrox::StringRef prefab,
                            const ferrox::Ref<StartedFactory<TViewModel, E>>& viewModelFactory) {
    return CreateStartableUIState<TViewModel, TView, E>(c, std::move(prefab), viewModelFactory, {},
                                                        ViewAppearanceKind::Popup);
}

// Builds the dialog state and registers that one object as the IState named `name`.
template <class TViewModel, class TView>
void RegisterDialogUIState(const ferrox::Ref<DI::Container>& c, ferrox::StringRef name,
                           ferrox::StringRef prefab,
                           const ferrox::Ref<Factory<TViewModel>>& viewModelFactory) {
    // The state is built at once, without a view set-up, while its view model and view wait until
    // the state asks for them.
    RegistrationDetail::RegisterState(
        *c, std::move(name), CreateDialogUIState<TViewModel, TView>(c, prefab, viewModelFactory));
}

// Does the same for a dialog started by an event, and lets the caller add a view set-up.
template <class TViewModel, class TView, class E>
void RegisterDialogStartableUIState(
    const ferrox::Ref<DI::Container>& c, ferrox::StringRef name, ferrox::StringRef prefab,
    const ferrox::Ref<StartedFactory<TViewModel, E>>& viewModelFactory,
    const ferrox::Ref<ViewSetup<TView>>& viewSetup = {}) {
    RegistrationDetail::RegisterState(
        *c, std::move(name),
        CreateDialogStartableUIState<TViewModel, TView, E>(c, prefab, viewModelFactory, viewSetup));
}

// The state followed by one whose enter sets the main bar's title (SetMainbarTitle); leaving
// restores nothing: the next titled state replaces it.
ferrox::Ref<System::Object> AddTitle(const ferrox::Ref<DI::Container>& c, ferrox::StringRef title,
                                     ferrox::Ref<System::Object> sourceState);

} // namespace RegistrationTools

// Covers the two appearance factory delegates declared above and the holder classes behind the
// RegistrationDetail functions.
void RegisterRegistrationToolClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
