/*
 * Holds the untyped half of building UI states, where views, view models and delegates travel as
 * plain objects. Small holder objects keep a delegate together with a function pointer that knows
 * its real type, and their methods are bound into the delegates a state is given. When such a
 * delegate is invoked, control passes through the pointer into a typed template from the header;
 * for a view, that template comes back to Instantiate to spawn the prefab and to Wrap to give it
 * an appearance. RegisterState files a finished state in the container.
 */
#include "UI/Shell/Common/RegistrationTools.h"

#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common {

using ObjectRef = ferrox::Ref<System::Object>;

VORN_DESCRIBE_SHELL_DELEGATE(DialogAppearanceFactory)
VORN_DESCRIBE_SHELL_DELEGATE(PopupAppearanceFactory)

namespace {

#define VORN_STATEVIEWFACTORY_FIELDS(F)                                                            \
    F(ferrox::Ref<::Vorn::DI::Container>, container, ferrox::kFieldPrivate)                        \
    F(ferrox::StringRef, prefabName, ferrox::kFieldPrivate)                                        \
    F(ferrox::Ref<System::Delegate>, viewSetup, ferrox::kFieldPrivate)

// The appearance factory a registration tool hands its state.
class StateViewFactory final : public System::Object {
    FERROX_CLASS(StateViewFactory, System::Object)
public:
    VORN_STATEVIEWFACTORY_FIELDS(FERROX_DECLARE_FIELD)
    StateViewFactory() = default;
    // This and the pointer below are plain values outside the field list. AppearanceFactory sets
    // both before it binds Make, which calls through the pointer without a null test.
    ViewAppearanceKind kind = ViewAppearanceKind::Screen;
    RegistrationDetail::MakeAppearance make = nullptr;
    // Each call goes through the pointer anew with the same captured values; only the view model
    // comes from the caller.
    ObjectRef Make(ObjectRef viewModel) {
        return make(*container, prefabName, viewSetup.Get(), kind, viewModel);
    }
};

FERROX_DESCRIBE(StateViewFactory) {
    VORN_STATEVIEWFACTORY_FIELDS(FERROX_RECORD_FIELD)
}

#define VORN_TYPEDVIEWMODELFACTORY_FIELDS(F)                                                       \
    F(ferrox::Ref<System::Delegate>, viewModelFactory, ferrox::kFieldPrivate)

// A typed view-model factory seen as one that yields objects.
class TypedViewModelFactory final : public System::Object {
    FERROX_CLASS(TypedViewModelFactory, System::Object)
public:
    VORN_TYPEDVIEWMODELFACTORY_FIELDS(FERROX_DECLARE_FIELD)
    TypedViewModelFactory() = default;
    // Must be the function written for the delegate's real type, because it casts without a check.
    // The header's Plain and Started templates create the two as a pair.
    RegistrationDetail::CallFactory call = nullptr;
    // The empty event only fills the shared signature; the function paired with a plain factory
    // ignores it.
    ObjectRef Plain() { return call(viewModelFactory.Get(), {}); }
    ObjectRef Started(ObjectRef evt) { return call(viewModelFactory.Get(), evt); }
};

FERROX_DESCRIBE(TypedViewModelFactory) {
    VORN_TYPEDVIEWMODELFACTORY_FIELDS(FERROX_RECORD_FIELD)
}

#define VORN_SINGLESTATE_FIELDS(F) F(ferrox::Ref<System::Object>, state, ferrox::kFieldPrivate)

// The one state object a register operation files under its name.
class SingleState final : public System::Object {
    FERROX_CLASS(SingleState, System::Object)
public:
    VORN_SINGLESTATE_FIELDS(FERROX_DECLARE_FIELD)
    SingleState() = default;
    // Ignores the container it is passed and returns the stored object on every call.
    ObjectRef Get(ferrox::Ref<DI::Container>) { return state; }
};

FERROX_DESCRIBE(SingleState) {
    VORN_SINGLESTATE_FIELDS(FERROX_RECORD_FIELD)
}

} // namespace

namespace RegistrationDetail {

ferrox::Ref<OndraEngine::GameObject> Instantiate(DI::Container& c, const System::String* prefab) {
    // The factory is held as a plain object and its interface reached by dynamic_cast, which
    // yields null for an empty reference as well as for an object of another type, so one check
    // covers both.
    ObjectRef factoryObject = c.Resolve<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>();
    auto* factory =
        dynamic_cast<UIIoC::Common::Views::PrefabFactory::IPrefabFactory*>(factoryObject.Get());
    if (!factory)
        ferrox::RaiseNullReference();
    // Looked up by name on each call and not kept, so the root has to be registered by the time a
    // view is spawned, not when its state is created.
    ferrox::Ref<OndraEngine::Transform> root =
        c.Resolve<OndraEngine::Transform>(ferrox::NewString(kUI2D));
    return factory->CreateInstance(const_cast<System::String*>(prefab), root.Get());
}

void RaiseMissingComponent(const System::String* prefab, const ferrox::Class* type) {
    ferrox::Throw<System::NullReferenceException>("Prefab '" + ferrox::ToUtf8(prefab) +
                                                  "' does not contain component of type '" +
                                                  type->FullName() + "'");
}

// A screen is wrapped directly, the other kinds through delegates from the container. Both dialog
// kinds use the same delegate type and differ only in the registration name "Fullscreen".
ObjectRef Wrap(DI::Container& c, ViewAppearanceKind kind,
               const ferrox::Ref<OndraEngine::GameObject>& view) {
    switch (kind) {
    case ViewAppearanceKind::Screen:
        return UIIoC::Common::Views::Appearances::GameObjectAppearance::New(view);
    case ViewAppearanceKind::Dialog:
        return c.Resolve<DialogAppearanceFactory>()->Invoke(view);
    case ViewAppearanceKind::FullscreenDialog:
        return c.Resolve<DialogAppearanceFactory>(ferrox::NewString("Fullscreen"))->Invoke(view);
    case ViewAppearanceKind::Popup:
        return c.Resolve<PopupAppearanceFactory>()->Invoke(view);
    }
    // Reached only by a value outside the four enumerators; it also closes the path that would
    // otherwise return nothing.
    ferrox::RaiseNullReference();
}

ferrox::Ref<ViewAppearanceFactory> AppearanceFactory(ferrox::Ref<DI::Container> c,
                                                     ferrox::StringRef prefab,
                                                     ferrox::Ref<System::Delegate> viewSetup,
                                                     ViewAppearanceKind kind, MakeAppearance make) {
    // Each call makes its own holder, so two states never share captured values.
    ferrox::Ref<StateViewFactory> f = ferrox::New<StateViewFactory>();
    f->container = std::move(c);
    f->prefabName = std::move(prefab);
    f->viewSetup = std::move(viewSetup);
    f->kind = kind;
    f->make = make;
    return ViewAppearanceFactory::Create<&StateViewFactory::Make>(f);
}

// Uses the same holder class as StartedFactory; the bound method decides whether an event reaches
// the typed function.
ferrox::Ref<ViewModelFactory> PlainFactory(ferrox::Ref<System::Delegate> factory,
                                           CallFactory call) {
    ferrox::Ref<TypedViewModelFactory> f = ferrox::New<TypedViewModelFactory>();
    f->viewModelFactory = std::move(factory);
    f->call = call;
    return ViewModelFactory::Create<&TypedViewModelFactory::Plain>(f);
}

ferrox::Ref<StartedViewModelFactory> StartedFactory(ferrox::Ref<System::Delegate> factory,
                                                    CallFactory call) {
    ferrox::Ref<TypedViewModelFactory> f = ferrox::New<TypedViewModelFactory>();
    f->viewModelFactory = std::move(factory);
    f->call = call;
    return StartedViewModelFactory::Create<&TypedViewModelFactory::Started>(f);
}

void RegisterState(DI::Container& c, ferrox::StringRef name, ObjectRef state) {
    ferrox::Ref<SingleState> single = ferrox::New<SingleState>();
    single->state = std::move(state);
    // The container takes a factory rather than an object, so the holder stands in between and
    // hands out the one state.
    c.Register<UIIoC::Common::Fsm::IState>(
        std::move(name),
        DI::Factory<UIIoC::Common::Fsm::IState>::Create<&SingleState::Get>(single));
}

} // namespace RegistrationDetail

// The three holder classes are local to this file's unnamed namespace, so they can be registered
// only from here.
void RegisterRegistrationToolClasses(ferrox::Image& image) {
    ferrox::RegisterClass<DialogAppearanceFactory>(image, kShellStatesNamespace);
    ferrox::RegisterClass<PopupAppearanceFactory>(image, kShellStatesNamespace);
    ferrox::RegisterClass<StateViewFactory>(image, kShellStatesNamespace);
    ferrox::RegisterClass<TypedViewModelFactory>(image, kShellStatesNamespace);
    ferrox::RegisterClass<SingleState>(image, kShellStatesNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
