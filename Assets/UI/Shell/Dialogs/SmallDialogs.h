// The small shared dialogs and their commands: the confirmation (yes, no, the cross counts as
// no), the message (a close button and a cross) and the not-enough-resources dialog (pay the
// hard-currency price or cancel). Each showing instantiates its prefab under "UI2D", slides it
// in on the dialog stack and reports the choice after the close was requested. A dialog
// answers once: a second close (a button pressed again while it slides out, or the message
// command's close callback after a button) does nothing.
#pragma once

#include "Foundation/DI/Container.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Shell/Common/ShellComponents.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Widgets/UIControls.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Game::Common {

using DialogCallback = ferrox::Ref<System::Action<>>;

// (caption, text, onConfirmed, onDeny): opens the confirmation dialog.
VORN_SHELL_DELEGATE(ConfirmationDialogCommand, void, ferrox::StringRef, ferrox::StringRef,
                    DialogCallback, DialogCallback)
// (caption, text, onClosed) → a callback that closes the message dialog.
VORN_SHELL_DELEGATE(MessageDialogCommand, DialogCallback, ferrox::StringRef, ferrox::StringRef,
                    DialogCallback)
// (caption, text, hcAmount, hcLabel, cancelLabel, onClickInstant, onClickCancel).
VORN_SHELL_DELEGATE(NotEnoughResourcesDialogCommand, void, ferrox::StringRef, ferrox::StringRef,
                    std::int32_t, ferrox::StringRef, ferrox::StringRef, DialogCallback,
                    DialogCallback)
// The same arguments → the dialog's appearance, not yet opened.
VORN_SHELL_DELEGATE(NotEnoughResourcesAppearanceFactory, ferrox::Ref<System::Object>,
                    ferrox::StringRef, ferrox::StringRef, std::int32_t, ferrox::StringRef,
                    ferrox::StringRef, DialogCallback, DialogCallback)

// The named factories: the dialog's appearance, not yet opened.
using ConfirmationDialogFactory = System::Func<ferrox::Ref<System::Object>, ferrox::StringRef,
                                               ferrox::StringRef, DialogCallback, DialogCallback>;
using MessageDialogFactory =
    System::Func<ferrox::Ref<System::Object>, ferrox::StringRef, ferrox::StringRef, DialogCallback>;

// The tween bottom the small dialogs slide up from.
inline constexpr std::int32_t kSmallDialogTweenBottom = -920;

#define VORN_NOTENOUGHRESOURCESDIALOG_FIELDS(F)                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      captionLocalization, ferrox::kFieldPublic)                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      messageLocalization, ferrox::kFieldPublic)                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, hcPrice,      \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, hcPriceLabel, \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      cancelButtonLabel, ferrox::kFieldPublic)                                                     \
    F(ferrox::Ref<UIButton>, closeButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, instantButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIButton>, cancelButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::DialogAction>, _closeAction,              \
      ferrox::kFieldPrivate)

// Caption, message, a button with the hard-currency price, a cancel button and a cross (which
// cancels). The texts come already localized.
class NotEnoughResourcesDialog final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(NotEnoughResourcesDialog, OndraEngine::FerroxBehaviour)
public:
    VORN_NOTENOUGHRESOURCESDIALOG_FIELDS(FERROX_DECLARE_FIELD)
    NotEnoughResourcesDialog() = default;
    void Awake();
    void Setup(ferrox::Ref<DialogAction> closeAction) { _closeAction = std::move(closeAction); }
    void SetMessage(ferrox::StringRef caption, ferrox::StringRef message);
    void SetHCButton(std::int32_t amount, ferrox::StringRef caption);
    void SetCancelButton(ferrox::StringRef caption);
    void ClickInstant();
    bool get_clickInstant() const { return m_ClickInstant; }
    void set_clickInstant(bool value) { m_ClickInstant = value; }

private:
    bool m_ClickInstant = false;
};

namespace ConfirmationDialogRegistration {
// ConfirmationDialogCommand, "ConfirmationDialogFactory" (one shared instance) and the dialog
// object "ConfirmationDialog" (a new instance of the prefab each time).
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace ConfirmationDialogRegistration

namespace MessageDialogRegistration {
// MessageDialogCommand, "MessageDialogFactory" (one shared instance) and "MessageDialog".
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace MessageDialogRegistration

namespace NotEnoughResourcesDialogRegistration {
// The type of "NotEnoughResourcesDialogFactory".
using AppearanceFactory = NotEnoughResourcesAppearanceFactory;
// NotEnoughResourcesDialogCommand (unnamed, and as "openNotEnoughResourcesDialogCommand"),
// "NotEnoughResourcesDialogFactory" (one shared instance) and "NotEnoughResourcesDialog".
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace NotEnoughResourcesDialogRegistration

void RegisterSmallDialogClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
