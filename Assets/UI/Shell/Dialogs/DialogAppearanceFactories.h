// The dialog appearances every screen gets from the container: each factory takes the dialog's
// new game object and returns its appearance (an object that is an IAppearance), animated by
// the dialog's own tweened component, blocking the input while it animates, and stacked in one
// of the two shared slots. Also the slots themselves and the background behind the dialogs.
#pragma once

#include "Foundation/DI/Container.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "engine-api/Objects/GameObject.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Game::Common {

// (DialogAppearanceFactory and PopupAppearanceFactory are the registration tools'.)
VORN_SHELL_DELEGATE(SmallDialogAppearanceFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<OndraEngine::GameObject>)
VORN_SHELL_DELEGATE(TweenedStackedDialogAppearanceFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<OndraEngine::GameObject>)
VORN_SHELL_DELEGATE(UpTweenedStackedDialogAppearanceFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<OndraEngine::GameObject>)
// (dialog, tweenBottom): slides up from tweenBottom to 0.
VORN_SHELL_DELEGATE(UpTweenedStackedSmallDialogAppearanceFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<OndraEngine::GameObject>, std::int32_t)

// A dialog object → an object that is an IAppearance, registered under a name.
using NamedDialogAppearanceFactory =
    System::Func<ferrox::Ref<System::Object>, ferrox::Ref<OndraEngine::GameObject>>;

inline constexpr float kDialogTweenDuration = 0.25f;

namespace DialogAppearanceFactoryRegistration {
// "DIALOG_TWEEN_DURATION", the factories (unnamed and "Fullscreen" dialogs, small dialogs,
// pop-ups, tweened and up-tweened ones, "NoBlur", the small up-tweened one, and the
// game-object, tweened and animated named ones), "dialogStackedSlot" and
// "dialogStackedSlotNoBlur" (one shared instance each; filled, they open
// "dialogBackgroundAppearance" and "clickBlockerAppearance", emptied they close them) and
// "dialogBackgroundAppearance" over "clickBlockerAppearance"; "backgroundBlurAppearance",
// which enables the blur background's BlurUpdater on open and disables it on close (resolved
// under its class at each resolve; none registered, or none found, is the container's
// ResolutionException naming the class).
void Register(const ferrox::Ref<DI::Container>& container);
// The dialog's TweenedDialogAppearance as it is, else its UpTweenedDialogAppearance limited
// below the main bar ("MAIN_BAR_TOP_HEIGHT") and timed by "DIALOG_TWEEN_DURATION".
ferrox::Ref<System::Object> GetAppearance(const ferrox::Ref<DI::Container>& container,
                                          const ferrox::Ref<OndraEngine::GameObject>& dialog);
} // namespace DialogAppearanceFactoryRegistration

void RegisterDialogAppearanceFactoryClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
