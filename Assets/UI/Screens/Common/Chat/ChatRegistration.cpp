/*
 * Teaches the container how to build the chat screen and makes the chat classes known to the
 * script image. Register hands over one factory lambda per command, state and view, and each of
 * them looks up its parts in the container only when it runs. ShowChat merely dispatches an event
 * to the navigation state; the state under kChatState then pairs the fullscreen dialog with a
 * small state machine for the action dialogs. MakeChatViewModel and the message factory join the
 * screen's view models to the rules, the chat service and the optional commands.
 */
#include "ClientKit/Operations/TimeProvider.h"
#include "Game/Model/Chat/ChatRules.h"
#include "Game/Operators/Chat/ChatService.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Services/Events/GameEvents.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/Common/Chat/ChatScreen.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/CommandRunner.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/ScreenSeams.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::Chat {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;
using Tarnwick::Game::Model::Chat::ChatRules;
using Tarnwick::Game::Model::Rules::PlayRules;
using Tarnwick::Game::Operators::ChatService;
using UIIoC::Common::Fsm::DelegateState;
using UIIoC::Common::Fsm::Fsm;
using UIIoC::Common::Fsm::IState;
using UIIoC::Common::Fsm::MultiState;
namespace Tools = Common::RegistrationTools;
namespace Actions = Common::ChatActions;
namespace RoomActions = Common::ChatPrivateRoomActions;

// The cast is to a reference, so an object that is not an IState throws std::bad_cast instead of
// giving null. The pointer itself must not be null, as it is dereferenced first.
IState& AsState(System::Object* state) {
    return dynamic_cast<IState&>(*state);
}

// States share the type IState and are told apart by their string key. The result is a plain
// object reference, which is what the machine's In and TransitTo are given; AsState turns it back
// when an event has to be dispatched.
ObjectRef NamedState(DI::Container* c, const char* name) {
    return c->Resolve<IState>(ferrox::NewString(name));
}

// idle → the dialog's state on its start event (which the state then receives) → idle on its
// exit event; one action dialog at a time.
template <class Start, class Exit>
void AddDialog(Fsm& fsm, const ObjectRef& idle, const ObjectRef& dialog) {
    using Reaction = UIIoC::Common::Fsm::Reaction<Start>;
    // The start event is known on idle only. The lambda has no captures of its own and takes the
    // dialog from slot 0 of the closure, so the Capture call and the Get index have to agree.
    fsm.In(idle)->template On<Start>()->TransitTo(dialog)->Execute(
        Reaction::Bind(Capture(dialog), [](Closure* captured, ferrox::Ref<Start> evt) {
            AsState(captured->Get<System::Object>(0)).template Dispatch<Start>(evt);
        }));
    // Without this way back the machine would stay in the dialog's state, which has no reaction to
    // a start event, and no further action dialog could open.
    fsm.In(dialog)->template On<Exit>()->TransitTo(idle);
}

// Resolve is used for what ChatViewModel::New insists on, TryResolve for what it accepts as null
// and tests at each use. ResolveChatService gives null without a service, which New then answers
// with an ArgumentNullException.
ferrox::Ref<IChatViewModel> MakeChatViewModel(DI::Container* from) {
    // The hide command is looked up when the player closes the chat, not when the view model is
    // built. In a container without it, closing does nothing.
    auto close = System::Action<>::Bind(CRef(from), [](DI::Container* owner) {
        if (ferrox::Ref<Common::HideMainbarDialog> hide =
                owner->TryResolve<Common::HideMainbarDialog>())
            hide->Invoke();
    });
    ObjectRef rules = from->Resolve<PlayRules>();
    return ChatViewModel::New(
        rules, ObjectRef(from->Resolve<ChatRules>()), ResolveChatService(*from), std::move(close),
        from->Resolve<MessageFactory>(),
        from->TryResolve<RoomActions::ShowChatPrivateRoomActionsCommand>(),
        from->TryResolve<EnableScreenCommand>(), from->TryResolve<MessageDialogCommand>(),
        from->TryResolve<ConfirmationDialogCommand>(),
        from->TryResolve<Services::Analytics::GameEvents>());
}

} // namespace

// Puts the chat dialog and the machine for its action dialogs side by side in one MultiState, so
// opening a message's actions is a transition of the second part and leaves the dialog's own state
// alone.
ObjectRef MakeChatState(const CRef& c) {
    auto viewModels = Tools::Factory<IChatViewModel>::Bind(c, &MakeChatViewModel);
    auto setup =
        Tools::ViewSetup<ChatView>::Bind(c, [](DI::Container* from, ferrox::Ref<ChatView> view) {
            // The view is made from a prefab, so its row and tab factories reach it through Setup
            // and not through a constructor.
            view->Setup(from->Resolve<ChatViewMessageFactory>(),
                        from->Resolve<ChatViewInterlocutorFactory>());
        });
    const ObjectRef dialog =
        ObjectRef(Tools::CreateFullscreenDialogUIState<IChatViewModel, ChatView>(
            c, ferrox::NewString(kChatDialogPrefab), viewModels, setup));
    ferrox::Ref<Fsm> actions = Fsm::New();
    // Idle is a state without behaviour of its own, a place to wait for the two start events.
    const ObjectRef idle = DelegateState::New();
    actions->StartsIn(idle);
    // Both dialogs hang off the same idle state, and this keeps them apart: while the message
    // actions are open, the current state has no reaction to EvtShowChatPrivateRoomActions.
    AddDialog<Actions::EvtShowChatActions, Actions::EvtExitFromChatActions>(
        *actions, idle, NamedState(c.Get(), Actions::kChatActionsState));
    AddDialog<RoomActions::EvtShowChatPrivateRoomActions,
              RoomActions::EvtExitFromChatPrivateRoomActions>(
        *actions, idle, NamedState(c.Get(), RoomActions::kPrivateRoomActionsState));
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = dialog;
    parts[1] = ObjectRef(actions);
    return ObjectRef(MultiState::New(parts));
}

namespace {

// The main bar's chat button, for a run that names it.
bool RunShowChat(DI::Container* c) {
    // False tells the caller that the container has no ShowChat. True means that the command was
    // invoked, not that the dialog is already on screen.
    ferrox::Ref<ShowChat> command = c->TryResolve<ShowChat>();
    if (!command)
        return false;
    command->Invoke();
    return true;
}

} // namespace

FERROX_DESCRIBE(ChatRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void ChatRegistration::Register(DI::Container* container) {
    container->Register<ShowChat>([](CRef c) {
        // The command does not touch the dialog. It resolves the navigation state on every
        // invocation and leaves the change of screen to it.
        return ShowChat::Bind(c, [](DI::Container* from) {
            AsState(NamedState(from, "UINavigation").Get())
                .Dispatch<Common::EvtShowChat>(ferrox::New<Common::EvtShowChat>());
        });
    });
    container->Register<IState>(ferrox::NewString(kChatState),
                                [](CRef c) -> ObjectRef { return MakeChatState(c); });
    container->Register<MessageFactory>([](CRef c) {
        return MessageFactory::Bind(
            c,
            [](DI::Container* from, ChatRoomRef room, TextMessageRef message, bool alliance,
               ferrox::Ref<System::Action<>> quote) -> ferrox::Ref<IChatItemViewModel> {
                // The row's menu opens the message's actions with the chat's quote.
                auto showMenu = System::Action<>::Bind(
                    Capture(CRef(from), ObjectRef(message), ferrox::Box(alliance), quote),
                    [](Closure* captured) {
                        // The slots follow the Capture order: 0 the container, 1 the message, 2
                        // the alliance flag, boxed because the closure holds objects, 3 the quote
                        // action. Change the order in both places together.
                        captured->Get<DI::Container>(0)
                            ->Resolve<Actions::ShowChatActionsCommand>()
                            ->Invoke(
                                TextMessageRef(
                                    captured->Get<Tarnwick::Game::Model::Chat::TextMessage>(1)),
                                ferrox::UnboxAs<bool>(captured->Get<System::Object>(2)),
                                ferrox::Ref<System::Action<>>(captured->Get<System::Action<>>(3)));
                    });
                // The message is moved only now, after the menu's closure has taken its own
                // reference; moved earlier, the closure would have captured an emptied one.
                return ChatItemViewModel::New(ObjectRef(from->Resolve<PlayRules>()),
                                              ResolveChatService(*from), std::move(room),
                                              from->TryResolve<ClientKit::Common::ITimeProvider>(),
                                              std::move(message), std::move(showMenu));
            });
    });
    container->Register<ChatViewMessageFactory>([](CRef c) {
        return ChatViewMessageFactory::Bind(c, [](DI::Container* from) {
            ferrox::Ref<ChatItemView> view =
                Tools::Spawn<ChatItemView>(CRef(from), ferrox::NewString(kChatItemPrefab));
            // Both binding factories are optional here, so Setup may receive null for either. It
            // runs before the row is handed out, because the caller gets no other chance to supply
            // them.
            view->Setup(from->TryResolve<Asset::AgentIconBindingFactory>(),
                        from->TryResolve<Asset::AgentBackgroundBindingFactory>());
            return view;
        });
    });
    container->Register<ChatViewInterlocutorFactory>([](CRef c) {
        return ChatViewInterlocutorFactory::Bind(c, [](DI::Container* from) {
            return Tools::Spawn<ChatRoomButtonView>(CRef(from),
                                                    ferrox::NewString(kChatInterlocutorPrefab));
        });
    });
}

void RegisterChatClasses(ferrox::Image& image) {
    RegisterChatItemClasses(image);
    ChatActions::RegisterChatActionsClasses(image);
    ChatPrivateRoomActions::RegisterChatPrivateRoomActionsClasses(image);
    ferrox::RegisterEnum<Mode>(image, kChatNamespace);
    ferrox::RegisterClass<ShowChat>(image, kChatNamespace);
    // The last argument gives the nested name, with the outer class before the slash.
    // MessageFactory exists under both ChatViewModel and ChatView, so the C++ classes need
    // different names while the script names differ only in the outer class.
    ferrox::RegisterClass<MessageFactory>(image, kChatNamespace, "ChatViewModel/MessageFactory");
    ferrox::RegisterClass<ChatViewMessageFactory>(image, kChatNamespace, "ChatView/MessageFactory");
    ferrox::RegisterClass<ChatViewInterlocutorFactory>(image, kChatNamespace,
                                                       "ChatView/InterlocutorFactory");
    ferrox::RegisterClass<IChatRoomButtonViewModel>(image, kChatNamespace);
    ferrox::RegisterClass<ChatRoomButtonViewModel>(image, kChatNamespace);
    ferrox::RegisterClass<IChatViewModel>(image, kChatNamespace);
    ferrox::RegisterClass<ChatViewModel>(image, kChatNamespace);
    ferrox::RegisterClass<ChatRoomButtonView>(image, kChatNamespace);
    ferrox::RegisterClass<ChatView>(image, kChatNamespace);
    ferrox::RegisterClass<ChatRegistration>(image, kChatNamespace);
    CommandRunner::AddScreenCommand("ShowChat", &RunShowChat);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Chat
