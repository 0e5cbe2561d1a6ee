/*
 * Connects the mailbox screen to the dependency container and declares its types to the runtime.
 * Register hands the container factory lambdas, so the objects are put together when something
 * asks for them and not while registering. Control starts at the state named kMailboxState: it
 * pairs a view model factory with an appearance factory, and the appearance factory turns the
 * prefab into a view holding that view model. Rows follow the same split, with one factory for the
 * row's view model and another that clones its view. Next to the screen runs a small state machine
 * that moves between an idle state and the state showing a single message.
 */
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Services/Mail/CombinedMail.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Screens/Common/Mailbox/AllianceInfo.h"
#include "UI/Screens/Common/Mailbox/Mailbox.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::Mailbox {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;
using Tarnwick::Game::Model::Rules::PlayRules;
using UIIoC::Common::Fsm::DelegateState;
using UIIoC::Common::Fsm::Fsm;
using UIIoC::Common::Fsm::IState;
using UIIoC::Common::Fsm::MultiState;
namespace Ops = Tarnwick::Game::Operators;
namespace Message = Alliance::MailMessage;
namespace Tools = Common::RegistrationTools;

// A reference cast is used so that an object which is no IState ends in std::bad_cast at this
// point instead of a null pointer that fails later.
IState& StateOf(System::Object* state) {
    return dynamic_cast<IState&>(*state);
}

// Builds two parts that live side by side: the titled list screen, and a machine deciding whether
// a message is open over it. Because they are joined in one MultiState and not chained, opening a
// message does not go through a transition that leaves the list.
ObjectRef MakeMailboxState(CRef c) {
    auto viewModels = ViewModelFactory::Bind(c, [](DI::Container* from) -> ObjectRef {
        return from->Resolve<MailboxViewModelFactory>()->Invoke();
    });
    // The appearance factory receives the view model as a plain object, so it is cast back to the
    // interface here. A view model of another type would arrive at MailboxAppearanceFactory as an
    // empty reference.
    auto appearances = ViewAppearanceFactory::Bind(c, [](DI::Container* from, ObjectRef vm) {
        return from->Resolve<MailboxAppearanceFactory>()->Invoke(
            ferrox::Ref<IMailboxViewModel>(dynamic_cast<IMailboxViewModel*>(vm.Get())));
    });
    const ObjectRef screen = Tools::AddTitle(c, ferrox::NewString("Mail"),
                                             ObjectRef(UIState::New(viewModels, appearances)));
    ferrox::Ref<Fsm> messages = Fsm::New();
    // The idle state is given no actions: it stands for no message being open and gives the
    // machine somewhere to start and to return to.
    const ObjectRef idle = DelegateState::New();
    const ObjectRef message = c->Resolve<IState>(ferrox::NewString(Message::kMailMessageState));
    messages->StartsIn(idle);
    using Show = Message::EvtShowMailMessage;
    // The transition alone would not tell the message state what to show, so the reaction passes
    // the triggering event on to it. The state travels in the capture, and index 0 below is its
    // place there; adding captured values in front of it would shift that index. A rule for Show
    // is declared on idle and not on message.
    messages->In(idle)->On<Show>()->TransitTo(message)->Execute(
        UIIoC::Common::Fsm::Reaction<Show>::Bind(
            Capture(message), [](Closure* captured, ferrox::Ref<Show> evt) {
                StateOf(captured->Get<System::Object>(0)).Dispatch<Show>(evt);
            }));
    // Leaving a message goes back to idle, which makes the rule for Show apply again. Without this
    // line the machine could open one message and no more.
    messages->In(message)->On<Message::EvtExitFromMailMessage>()->TransitTo(idle);
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = screen;
    parts[1] = ObjectRef(messages);
    return ObjectRef(MultiState::New(parts));
}

} // namespace

FERROX_DESCRIBE(MailboxRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// Factories look up their collaborators inside the inner lambdas, when they are invoked, so the
// order of the registrations below does not matter to them. Services fetched with TryResolve may
// be absent, and then an empty reference is passed on; those fetched with Resolve are treated as
// required.
void MailboxRegistration::Register(DI::Container* container) {
    container->Register<IState>(ferrox::NewString(kMailboxState), &MakeMailboxState);
    container->Register<MailboxViewModelFactory>([](CRef c) {
        return MailboxViewModelFactory::Bind(
            c, [](DI::Container* from) -> ferrox::Ref<IMailboxViewModel> {
                // The dialog command is looked up when the mailbox closes, not when the view model
                // is made, and closing does nothing here if it is not registered.
                auto close = System::Action<>::Bind(CRef(from), [](DI::Container* owner) {
                    if (ferrox::Ref<Common::HideMainbarDialog> hide =
                            owner->TryResolve<Common::HideMainbarDialog>())
                        hide->Invoke();
                });
                return MailboxViewModel::New(
                    from->Resolve<Ops::IMailbox>(),
                    ObjectRef(from->Resolve<Services::CombinedMail>()),
                    from->TryResolve<Audio::IAudioManager>(),
                    from->TryResolve<ClientKit::Operations::IOperationsQueue>(), std::move(close),
                    from->Resolve<MailboxItemViewModelFactory>(),
                    from->TryResolve<MessageDialogCommand>(),
                    from->TryResolve<EnableScreenCommand>());
            });
    });
    container->Register<MailTimeStampText>([](CRef c) {
        // The current time is read anew on each call, so the same stamp gives an older age later
        // on. The clock service comes first; if it is missing, or is no ITimeProvider, the cast
        // gives null and the time comes from PlayRules. Both sources are asked for UTC, so stamp
        // has to be UTC too.
        return MailTimeStampText::Bind(c, [](DI::Container* from, System::DateTime stamp) {
            ObjectRef clock = from->TryResolve<ClientKit::Common::ITimeProvider>();
            auto* time = dynamic_cast<ClientKit::Common::ITimeProvider*>(clock.Get());
            const System::DateTime now =
                time ? time->GetUtcTime() : from->Resolve<PlayRules>()->DateTimeUtcNow();
            return MailAgeText(now, stamp);
        });
    });
    container->Register<MailboxItemViewModelFactory>([](CRef c) {
        return MailboxItemViewModelFactory::Bind(
            c,
            [](DI::Container* from,
               ferrox::Ref<GameMailList> mails) -> ferrox::Ref<IMailboxItemViewModel> {
                // The row's open action holds the container and resolves the show command on each
                // click. The group of mails comes in as an argument of the action, so nothing
                // about it is captured here.
                auto open = System::Action<ferrox::Ref<GameMailList>>::Bind(
                    CRef(from), [](DI::Container* owner, ferrox::Ref<GameMailList> shown) {
                        owner->Resolve<Message::ShowMailMessage>()->Invoke(std::move(shown));
                    });
                return MailboxItemViewModel::New(
                    from->Resolve<Ops::IMailbox>(), std::move(mails),
                    ObjectRef(from->Resolve<PlayRules>()),
                    from->TryResolve<Tarnwick::Game::Play::IPlayOrders>(),
                    from->Resolve<MailTimeStampText>(), from->TryResolve<EnableScreenCommand>(),
                    std::move(open));
            });
    });
    container->Register<MailboxAppearanceFactory>([](CRef c) {
        return MailboxAppearanceFactory::Bind(
            c, [](DI::Container* from, ferrox::Ref<IMailboxViewModel> vm) -> ObjectRef {
                ferrox::Ref<OndraEngine::GameObject> go =
                    from->Resolve<OndraEngine::GameObject>(ferrox::NewString(kMailboxPrefab));
                // A prefab that yields no object and an object without a MailboxView take the same
                // path to the error below, which names both the prefab and the expected component.
                ferrox::Ref<MailboxView> view = go ? go->GetComponent<MailboxView>() : nullptr;
                if (!view)
                    RegistrationDetail::RaiseMissingComponent(
                        ferrox::NewString(kMailboxPrefab).Get(), ferrox::ClassOf<MailboxView>());
                // The row factory goes in before the view model, because CreateItem raises a null
                // reference without it and a view that has its view model may start asking for
                // rows.
                view->Setup(from->Resolve<MailboxItemViewFactory>());
                view->set_viewModel(std::move(vm));
                return UIIoC::Common::Views::Appearances::GameObjectAppearance::New(go);
            });
    });
    container->Register<MailboxItemViewFactory>([](CRef c) {
        return MailboxItemViewFactory::Bind(
            c,
            [](DI::Container* from,
               ferrox::Ref<MailboxItemView> item) -> ferrox::Ref<MailboxItemView> {
                // Clones the whole game object of the template row and then looks for the
                // component on the copy, so the template itself stays unchanged.
                ferrox::Ref<OndraEngine::Object> copy =
                    OndraEngine::Object::Instantiate(item->get_gameObject().Get());
                auto* go = dynamic_cast<OndraEngine::GameObject*>(copy.Get());
                ferrox::Ref<MailboxItemView> made =
                    go ? go->GetComponent<MailboxItemView>() : nullptr;
                if (!made)
                    ferrox::RaiseNullReference();
                // Setup has to come before the row gets a view model: the row's Wire checks for
                // the icon factory once, and without it makes no portrait binding. Both services
                // are optional, and a row lacking them still shows its texts.
                made->Setup(from->TryResolve<Asset::AgentIconBindingFactory>(),
                            from->TryResolve<Mappers::RarityToColor>());
                return made;
            });
    });
    // Registered under the same name that the appearance factory resolves; the two uses of
    // kMailboxPrefab must stay equal.
    container->Register<OndraEngine::GameObject>(ferrox::NewString(kMailboxPrefab), [](CRef c) {
        return RegistrationDetail::Instantiate(*c, ferrox::NewString(kMailboxPrefab).Get());
    });
}

// Declares the types of the related alliance and message screens first, then those of the mailbox.
// A mailbox type added later needs its own line here to be known to the image.
void RegisterMailboxClasses(ferrox::Image& image) {
    AllianceOld::RegisterAllianceInfoClasses(image);
    Message::RegisterMailMessageClasses(image);
    ferrox::RegisterEnum<MailboxCategory>(image, kMailboxNamespace);
    ferrox::RegisterEnum<MailType>(image, kMailboxNamespace);
    ferrox::RegisterEnum<Result>(image, kMailboxNamespace);
    ferrox::RegisterClass<MailTimeStampText>(image, kMailboxNamespace);
    ferrox::RegisterClass<MailboxItemViewModelFactory>(image, kMailboxNamespace);
    ferrox::RegisterClass<MailboxItemViewFactory>(image, kMailboxNamespace);
    // This factory and the appearance factory are registered under explicit names in the nested
    // form Outer/Inner, so a lookup by name has to use that text and not the C++ type name.
    ferrox::RegisterClass<MailboxViewModelFactory>(image, kMailboxNamespace,
                                                   "MailboxRegistration/ViewModelFactory");
    ferrox::RegisterClass<MailboxAppearanceFactory>(image, kMailboxNamespace,
                                                    "MailboxRegistration/AppearanceFactory");
    ferrox::RegisterClass<IMailboxItemViewModel>(image, kMailboxNamespace);
    ferrox::RegisterClass<MailboxItemViewModel>(image, kMailboxNamespace);
    ferrox::RegisterClass<IMailboxViewModel>(image, kMailboxNamespace);
    ferrox::RegisterClass<MailboxViewModel>(image, kMailboxNamespace);
    ferrox::RegisterClass<MailboxItemView>(image, kMailboxNamespace);
    ferrox::RegisterClass<MailboxView>(image, kMailboxNamespace);
    ferrox::RegisterClass<MailboxRegistration>(image, kMailboxNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Mailbox
