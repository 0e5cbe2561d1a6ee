/*
 * Builds the confirmation, message and not-enough-resources dialogs and registers the commands and
 * factories that show them. A call refuses missing callbacks, obtains the dialog's object, makes
 * its appearance, gives the dialog a close action and fills in the texts; a command then opens the
 * appearance, while a factory returns it unopened. A button runs the close action, a DialogClose,
 * which closes the appearance and invokes one of the caller's callbacks according to what the
 * dialog recorded about the click. The appearance must exist before the DialogClose, which
 * subscribes to its closing.
 */
#include "UI/Shell/Dialogs/SmallDialogs.h"

#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Dialogs/DialogAppearanceFactories.h"
#include "UI/Shell/Dialogs/StackedSlot.h"
#include "UI/Widgets/EventDelegate.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common {

using UIIoC::Common::Views::Appearances::AppearanceEvent;
using UIIoC::Common::Views::Appearances::AppearanceRef;
using UIIoC::Common::Views::Appearances::IAppearance;
using Container = DI::Container;
using CRef = ferrox::Ref<Container>;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using ObjectRef = ferrox::Ref<System::Object>;

// The four delegate types described here are registered in RegisterSmallDialogClasses at the end
// of the file.
VORN_DESCRIBE_SHELL_DELEGATE(ConfirmationDialogCommand)
VORN_DESCRIBE_SHELL_DELEGATE(MessageDialogCommand)
VORN_DESCRIBE_SHELL_DELEGATE(NotEnoughResourcesDialogCommand)
VORN_DESCRIBE_SHELL_DELEGATE(NotEnoughResourcesAppearanceFactory)

namespace {

// Gives the object its IAppearance face or raises. The cast runs before the move, while o still
// holds the object the face points into.
AppearanceRef DialogAppearanceOf(ObjectRef o) {
    auto* face = dynamic_cast<IAppearance*>(o.Get());
    if (!face)
        ferrox::RaiseNullReference();
    return AppearanceRef(std::move(o), face);
}

[[noreturn]] void RaiseMissingCallback(const char* param) {
    ferrox::ExceptionRef e = ferrox::CreateException(
        ferrox::ClassOf<System::ArgumentNullException>(), "Value cannot be null.");
    // The cast relies on the class passed to CreateException just above. The name set here tells
    // the caller which argument was missing, for example "onDeny".
    static_cast<System::ArgumentNullException*>(e.Get())->m_paramName = ferrox::NewString(param);
    ferrox::Raise(std::move(e));
}

// The callers' callbacks are run without a further check: a missing one is refused before
// anything is shown.
void RequireCallback(const DialogCallback& callback, const char* param) {
    if (!callback)
        RaiseMissingCallback(param);
}

// Invariant casing keeps the result independent of the device's language: "info" becomes "INFO"
// under Turkish settings too, where culture-aware casing would give a dotted capital I. A null
// caption raises.
ferrox::StringRef Upper(const ferrox::StringRef& caption) {
    if (!caption)
        ferrox::RaiseNullReference();
    return System::Strings::ToUpperInvariant(caption.Get());
}

// Expects a non-null object, which it dereferences at once; a component that is missing or not
// alive raises, so the result can be used directly.
template <class T> ferrox::Ref<T> ComponentOf(const GoRef& go) {
    ferrox::Ref<T> found = go->GetComponent<T>();
    if (!OndraEngine::IsAlive(found))
        ferrox::RaiseNullReference();
    return found;
}

// Resolves the object by the name under which the registrations below instantiate it.
GoRef DialogObject(Container* c, const char* name) {
    return c->Resolve<OndraEngine::GameObject>(ferrox::NewString(name));
}

// Decides which callback a close answers with. The value has to fit the dialog handed over with
// it, because Yes() casts _dialog according to it without checking the type.
enum class Answer : std::int32_t { Always, IfPositive, IfInstant };

#define VORN_DIALOGCLOSE_FIELDS(F)                                                                 \
    F(ferrox::Ref<System::Object>, _appearance, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _dialog, ferrox::kFieldPrivate)                                 \
    F(::Vorn::Tarnwick::UIIoC::Game::Common::DialogCallback, _onYes, ferrox::kFieldPrivate)        \
    F(::Vorn::Tarnwick::UIIoC::Game::Common::DialogCallback, _onNo, ferrox::kFieldPrivate)         \
    F(bool, _closed, ferrox::kFieldPrivate)

// A dialog's close: close the appearance, then answer the caller. It watches the appearance's
// closing, so that whichever close comes first is the only one: a later one does nothing
// (closing again would pop an entry the slot no longer holds).
class DialogClose final : public System::Object {
    FERROX_CLASS(DialogClose, System::Object)
public:
    // _dialog is read only for IfPositive and IfInstant, and _onNo is invoked only when one of
    // those comes out false, so both may stay empty with Always.
    VORN_DIALOGCLOSE_FIELDS(FERROX_DECLARE_FIELD)
    DialogClose() = default;
    Answer answer = Answer::Always;

    // Leave out onNo only together with Answer::Always: Run invokes the chosen callback without
    // testing it.
    static ferrox::Ref<DialogClose> New(ObjectRef appearance, ObjectRef dialog, Answer answer,
                                        DialogCallback onYes, DialogCallback onNo = {}) {
        ferrox::Ref<DialogClose> close = ferrox::New<DialogClose>();
        close->_appearance = std::move(appearance);
        close->_dialog = std::move(dialog);
        close->_onYes = std::move(onYes);
        close->_onNo = std::move(onNo);
        close->answer = answer;
        // Subscribes to the appearance itself, so a close started by something other than this
        // object is noticed as well.
        DialogAppearanceOf(close->_appearance)
            ->add_onClosing(AppearanceEvent::Create<&DialogClose::MarkClosed>(close));
        return close;
    }
    // Only sets the flag and calls nobody back: when the dialog is closed from elsewhere, this
    // object never answers its caller.
    void MarkClosed() { _closed = true; }
    void Run() {
        if (_closed)
            return;
        // Set before Close and before the callback, so a handler that runs this action again from
        // inside either of them returns at the check above. Nothing clears the flag, so one
        // DialogClose serves one showing.
        _closed = true;
        // The close is requested before the callback runs, so a callback that shows another dialog
        // does so after this one has been told to close. The dialog's flag is read after Close as
        // well, through the reference kept in _dialog.
        DialogAppearanceOf(_appearance)->Close();
        (Yes() ? _onYes : _onNo)->Invoke();
    }
    // Callers of New keep no reference of their own; they pass on only this delegate, which is
    // bound to a Ref of the object.
    ferrox::Ref<DialogAction> Action() {
        return DialogAction::Create<&DialogClose::Run>(ferrox::Ref<DialogClose>(this));
    }

private:
    // True selects _onYes, false _onNo. With IfInstant, a click on the instant button gives true
    // and a click on close or cancel gives false.
    bool Yes() {
        switch (answer) {
        case Answer::IfPositive:
            return static_cast<ConfirmationDialog*>(_dialog.Get())->get_isPositive();
        case Answer::IfInstant:
            return static_cast<NotEnoughResourcesDialog*>(_dialog.Get())->get_clickInstant();
        // Leaves _dialog untouched, which is why the message command can pass a null dialog.
        case Answer::Always:
            break;
        }
        return true;
    }
};

FERROX_DESCRIBE(DialogClose) {
    VORN_DIALOGCLOSE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, MarkClosed);
    FERROX_METHOD(builder, Run);
}

// The confirmation dialog over the appearance `appear` makes of its new object.
template <class Appear>
ObjectRef Confirmation(Container* c, Appear appear, ferrox::StringRef caption,
                       ferrox::StringRef text, DialogCallback onConfirmed, DialogCallback onDeny) {
    RequireCallback(onConfirmed, "onConfirmed");
    RequireCallback(onDeny, "onDeny");
    // Resolved only after both callbacks have passed the check, so a refused call leaves no unused
    // dialog object behind.
    GoRef go = DialogObject(c, "ConfirmationDialog");
    // Made before the close action, because DialogClose::New subscribes to this appearance. Which
    // factory makes it is the only thing in which the command and the named factory differ up to
    // this point.
    ObjectRef appearance = appear(c, go);
    ferrox::Ref<ConfirmationDialog> dialog = ComponentOf<ConfirmationDialog>(go);
    // The close action is in place before the appearance is returned, and so before anyone can
    // open it and click a button. onConfirmed becomes the positive answer, onDeny the other one.
    dialog->Setup(DialogClose::New(appearance, dialog, Answer::IfPositive, std::move(onConfirmed),
                                   std::move(onDeny))
                      ->Action());
    dialog->SetCaption(std::move(caption));
    dialog->SetMessage(std::move(text));
    return appearance;
}

ObjectRef MessageAppearance(Container* c, ferrox::StringRef caption, ferrox::StringRef text,
                            DialogCallback onClosed) {
    RequireCallback(onClosed, "onClosed");
    GoRef go = DialogObject(c, "MessageDialog");
    // Uses the same small appearance as the confirmation command, not the up-tweened one of the
    // confirmation factory.
    ObjectRef appearance = c->Resolve<SmallDialogAppearanceFactory>()->Invoke(go);
    ferrox::Ref<MessageDialog> dialog = ComponentOf<MessageDialog>(go);
    // A message has a single outcome, so any button that runs the action answers with onClosed and
    // no second callback is passed.
    dialog->Setup(
        DialogClose::New(appearance, dialog, Answer::Always, std::move(onClosed))->Action());
    dialog->SetCaption(std::move(caption));
    dialog->SetMessage(std::move(text));
    return appearance;
}

ObjectRef NotEnoughResourcesAppearance(Container* c, ferrox::StringRef caption,
                                       ferrox::StringRef message, std::int32_t hcAmount,
                                       ferrox::StringRef hcLabel, ferrox::StringRef cancelLabel,
                                       DialogCallback onClickInstant,
                                       DialogCallback onClickCancel) {
    RequireCallback(onClickInstant, "onClickInstant");
    RequireCallback(onClickCancel, "onClickCancel");
    GoRef go = DialogObject(c, "NotEnoughResourcesDialog");
    // Starts its slide at kSmallDialogTweenBottom, like the named ConfirmationDialogFactory.
    ObjectRef appearance = c->Resolve<UpTweenedStackedSmallDialogAppearanceFactory>()->Invoke(
        go, kSmallDialogTweenBottom);
    ferrox::Ref<NotEnoughResourcesDialog> dialog = ComponentOf<NotEnoughResourcesDialog>(go);
    // The instant callback takes the yes place and the cancel callback the no place. Swapping them
    // would reverse the answers without a compile error, as both have the same type.
    dialog->Setup(DialogClose::New(appearance, dialog, Answer::IfInstant, std::move(onClickInstant),
                                   std::move(onClickCancel))
                      ->Action());
    dialog->SetMessage(std::move(caption), std::move(message));
    dialog->SetHCButton(hcAmount, std::move(hcLabel));
    dialog->SetCancelButton(std::move(cancelLabel));
    return appearance;
}

} // namespace

// --- NotEnoughResourcesDialog

FERROX_DESCRIBE(NotEnoughResourcesDialog) {
    VORN_NOTENOUGHRESOURCESDIALOG_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, ClickInstant);
}

void NotEnoughResourcesDialog::Awake() {
    // The button callbacks are bound to this reference, not to the bare this pointer.
    ferrox::Ref<NotEnoughResourcesDialog> self(this);
    // Shared by the close and cancel buttons. It leaves m_ClickInstant alone, so both of them end
    // in the caller's onClickCancel.
    auto close = [](NotEnoughResourcesDialog* d) {
        // Looked up at the click and not captured in Awake, so Setup may hand the action over
        // after Awake has run. A click without an action raises.
        if (!d->_closeAction)
            ferrox::RaiseNullReference();
        d->_closeAction->Invoke();
    };
    EventDelegate::Add(closeButton->onClick.Get(), EventCallback::Bind(self, close));
    EventDelegate::Add(cancelButton->onClick.Get(), EventCallback::Bind(self, close));
    EventDelegate::Add(instantButton->onClick.Get(),
                       EventCallback::Create<&NotEnoughResourcesDialog::ClickInstant>(self));
}

void NotEnoughResourcesDialog::ClickInstant() {
    // Has to precede the invoke: the action asks the dialog for its instant flag while it runs,
    // and with the flag still unset it would answer with onClickCancel.
    m_ClickInstant = true;
    if (!_closeAction)
        ferrox::RaiseNullReference();
    _closeAction->Invoke();
}

// Only the caption is put in upper case; the message is shown as it was given. Both arrive as
// finished text, not as localization keys.
void NotEnoughResourcesDialog::SetMessage(ferrox::StringRef caption, ferrox::StringRef message) {
    captionLocalization->set_nonLocalizedText(Upper(caption));
    messageLocalization->set_nonLocalizedText(std::move(message));
}

void NotEnoughResourcesDialog::SetHCButton(std::int32_t amount, ferrox::StringRef caption) {
    // Plain decimal digits without grouping: 1250 is shown as "1250".
    hcPrice->set_nonLocalizedText(ferrox::NewString(std::to_string(amount)));
    hcPriceLabel->set_nonLocalizedText(std::move(caption));
}

void NotEnoughResourcesDialog::SetCancelButton(ferrox::StringRef caption) {
    cancelButtonLabel->set_nonLocalizedText(std::move(caption));
}

// --- registrations

namespace ConfirmationDialogRegistration {

void Register(const CRef& c) {
    // The command shows the dialog at once and returns nothing, so the caller learns the outcome
    // only through the two callbacks.
    c->Register<ConfirmationDialogCommand>([](CRef c) {
        return ConfirmationDialogCommand::Bind(
            c, [](Container* c, ferrox::StringRef caption, ferrox::StringRef text,
                  DialogCallback onConfirmed, DialogCallback onDeny) {
                ObjectRef appearance = Confirmation(
                    c,
                    [](Container* c, const GoRef& go) -> ObjectRef {
                        // Resolved when the command runs, not when it is created.
                        return c->Resolve<SmallDialogAppearanceFactory>()->Invoke(go);
                    },
                    std::move(caption), std::move(text), std::move(onConfirmed), std::move(onDeny));
                // Opening comes last, when the close action and the texts are already set.
                DialogAppearanceOf(std::move(appearance))->Open();
            });
    });
    // Returns the appearance without opening it; that is left to whoever invokes the factory.
    c->Register<ConfirmationDialogFactory>(
         ferrox::NewString("ConfirmationDialogFactory"),
         [](CRef c) {
             return ConfirmationDialogFactory::Bind(c, [](Container* c, ferrox::StringRef caption,
                                                          ferrox::StringRef text,
                                                          DialogCallback onConfirmed,
                                                          DialogCallback onDeny) {
                 return Confirmation(
                     c,
                     [](Container* c, const GoRef& go) -> ObjectRef {
                         // Where the command takes the ordinary small appearance, this one slides
                         // up from kSmallDialogTweenBottom.
                         return c->Resolve<UpTweenedStackedSmallDialogAppearanceFactory>()->Invoke(
                             go, kSmallDialogTweenBottom);
                     },
                     std::move(caption), std::move(text), std::move(onConfirmed),
                     std::move(onDeny));
             });
         })
        ->Scoped(DI::Scope::Hierarchy);
    // Not scoped like the factory above. A showing needs a dialog object of its own, since the
    // close action set on it works only once.
    c->Register<OndraEngine::GameObject>(ferrox::NewString("ConfirmationDialog"), [](CRef c) {
        return RegistrationDetail::Instantiate(*c, ferrox::NewString("ConfirmationDialog").Get());
    });
}

} // namespace ConfirmationDialogRegistration

namespace MessageDialogRegistration {

void Register(const CRef& c) {
    // Returns a callback with which the caller can close the message from code, besides the
    // dialog's own button.
    c->Register<MessageDialogCommand>([](CRef c) {
        return MessageDialogCommand::Bind(c, [](Container* c, ferrox::StringRef caption,
                                                ferrox::StringRef text, DialogCallback onClosed) {
            // Checked here in addition to MessageAppearance, because the second DialogClose below
            // uses onClosed directly, whatever the resolved factory does with it.
            RequireCallback(onClosed, "onClosed");
            // onClosed is copied into this call and moved only later: the button's DialogClose and
            // the one behind the returned callback both need it.
            ObjectRef appearance =
                c->Resolve<MessageDialogFactory>(ferrox::NewString("MessageDialogFactory"))
                    ->Invoke(std::move(caption), std::move(text), onClosed);
            // Two DialogClose objects watch this appearance. If the returned callback runs first,
            // it closes the dialog and calls onClosed, and the closing marks the button's object,
            // so a late click does nothing. In either order onClosed is called once.
            DialogAppearanceOf(appearance)->Open();
            // Watches the closing too: after a button closed the dialog it does nothing.
            return DialogCallback(
                DialogClose::New(appearance, nullptr, Answer::Always, std::move(onClosed))
                    ->Action());
        });
    });
    // The command above resolves this factory by name, so a different registration under that name
    // also changes what the command shows.
    c->Register<MessageDialogFactory>(ferrox::NewString("MessageDialogFactory"), [](CRef c) {
         return MessageDialogFactory::Bind(c, [](Container* c, ferrox::StringRef caption,
                                                 ferrox::StringRef text, DialogCallback onClosed) {
             return MessageAppearance(c, std::move(caption), std::move(text), std::move(onClosed));
         });
     })->Scoped(DI::Scope::Hierarchy);
    c->Register<OndraEngine::GameObject>(ferrox::NewString("MessageDialog"), [](CRef c) {
        return RegistrationDetail::Instantiate(*c, ferrox::NewString("MessageDialog").Get());
    });
}

} // namespace MessageDialogRegistration

namespace NotEnoughResourcesDialogRegistration {

void Register(const CRef& c) {
    // The unnamed command is an alias that resolves the named one, so both ways of asking lead to
    // the same registration.
    c->Register<NotEnoughResourcesDialogCommand>([](CRef c) {
        return c->Resolve<NotEnoughResourcesDialogCommand>(
            ferrox::NewString("openNotEnoughResourcesDialogCommand"));
    });
    c->Register<NotEnoughResourcesDialogCommand>(
        ferrox::NewString("openNotEnoughResourcesDialogCommand"), [](CRef c) {
            return NotEnoughResourcesDialogCommand::Bind(
                c,
                [](Container* c, ferrox::StringRef caption, ferrox::StringRef message,
                   std::int32_t hcAmount, ferrox::StringRef hcLabel, ferrox::StringRef cancelLabel,
                   DialogCallback onClickInstant, DialogCallback onClickCancel) {
                    // Goes through the named factory instead of calling
                    // NotEnoughResourcesAppearance itself, so the factory's registration decides
                    // which appearance is opened.
                    ObjectRef appearance =
                        c->Resolve<AppearanceFactory>(
                             ferrox::NewString("NotEnoughResourcesDialogFactory"))
                            ->Invoke(std::move(caption), std::move(message), hcAmount,
                                     std::move(hcLabel), std::move(cancelLabel),
                                     std::move(onClickInstant), std::move(onClickCancel));
                    DialogAppearanceOf(std::move(appearance))->Open();
                });
        });
    c->Register<AppearanceFactory>(ferrox::NewString("NotEnoughResourcesDialogFactory"), [](CRef
                                                                                                c) {
         return AppearanceFactory::Bind(
             c, [](Container* c, ferrox::StringRef caption, ferrox::StringRef message,
                   std::int32_t hcAmount, ferrox::StringRef hcLabel, ferrox::StringRef cancelLabel,
                   DialogCallback onClickInstant, DialogCallback onClickCancel) {
                 // Keep the argument order in step with NotEnoughResourcesAppearance. The four
                 // strings share one type and so do the two callbacks, so a swapped pair would
                 // compile and show the wrong label or run the wrong callback.
                 return NotEnoughResourcesAppearance(
                     c, std::move(caption), std::move(message), hcAmount, std::move(hcLabel),
                     std::move(cancelLabel), std::move(onClickInstant), std::move(onClickCancel));
             });
     })->Scoped(DI::Scope::Hierarchy);
    // The same string is the registration's name and the name given to Instantiate, and
    // DialogObject asks for it as well; all three have to change together.
    c->Register<OndraEngine::GameObject>(ferrox::NewString("NotEnoughResourcesDialog"), [](CRef c) {
        return RegistrationDetail::Instantiate(*c,
                                               ferrox::NewString("NotEnoughResourcesDialog").Get());
    });
}

} // namespace NotEnoughResourcesDialogRegistration

// Covers the classes described in this file: the four delegates, NotEnoughResourcesDialog and
// DialogClose, which is local to the file but still needs its entry.
void RegisterSmallDialogClasses(ferrox::Image& image) {
    ferrox::RegisterClass<ConfirmationDialogCommand>(image, kDialogsNamespace);
    ferrox::RegisterClass<MessageDialogCommand>(image, kDialogsNamespace);
    ferrox::RegisterClass<NotEnoughResourcesDialogCommand>(image, kDialogsNamespace);
    ferrox::RegisterClass<NotEnoughResourcesAppearanceFactory>(image, kDialogsNamespace);
    ferrox::RegisterClass<NotEnoughResourcesDialog>(image, kDialogsNamespace);
    ferrox::RegisterClass<DialogClose>(image, kDialogsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
