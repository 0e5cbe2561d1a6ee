// The behaviours the shell's scenes and dialog prefabs carry, with the fields those scenes and
// prefabs set: the first scene's level start, the UI root's scaling, the network-error dialog
// and the three shared dialogs (confirmation, message, fatal error). Each dialog only shows
// what it is given and reports the button pressed; its registration opens and closes it.
#pragma once

#include "ClientKit/Issues/Issue.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common {

inline constexpr const char* kShellNamespace = "Vorn.Tarnwick.UIIoC.Game.Common";

using DialogAction = System::Action<>;

#define VORN_LEVELSTART_FIELDS(F)                                                                  \
    F(ferrox::StringRef, awakeInjection, ferrox::kFieldPublic)                                     \
    F(ferrox::StringRef, startInjection, ferrox::kFieldPublic)

// Hands itself to the container's injections named in the scene: the game layer starts there.
class LevelStart final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(LevelStart, OndraEngine::FerroxBehaviour)
public:
    VORN_LEVELSTART_FIELDS(FERROX_DECLARE_FIELD)
    LevelStart() = default;
    void Awake();
    void Start();
};

#define VORN_UIROOTSETTINGS_FIELDS(F) F(std::int32_t, fixedWidth, ferrox::kFieldPublic)

// Scales the UI root on the same object to a fixed design width, whatever the screen's aspect.
class UIRootSettings final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UIRootSettings, OndraEngine::FerroxBehaviour)
public:
    VORN_UIROOTSETTINGS_FIELDS(FERROX_DECLARE_FIELD)
    UIRootSettings() : fixedWidth(1280) {}
    void Awake() { SetupUIRoot(); }
    // Only outside play mode: in the game the height is fixed once, in Awake.
    void Update();
    void SetupUIRoot();
    // The root height for a design width on a screen of that size.
    static std::int32_t RootHeight(std::int32_t fixedWidth, std::int32_t screenWidth,
                                   std::int32_t screenHeight);
};

#define VORN_NETWORKERRORDIALOG_FIELDS(F)                                                          \
    F(ferrox::Ref<UILabel>, TitleLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UILabel>, MessageLabel, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UILabel>, ErrorCodeLabel, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIButton>, DetailsButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIButton>, SupportButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIButton>, RetryButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, RestartButton, ferrox::kFieldPublic)                                  \
    F(::Vorn::ClientKit::Issues::IssueDialogResult, result, ferrox::kFieldPublic)                  \
    F(bool, showDetails, ferrox::kFieldPublic)                                                     \
    F(ferrox::Ref<::Vorn::ClientKit::Issues::Issue>, _issue, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::DialogAction>, _closeAction,              \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::DialogAction>, _showSupport,              \
      ferrox::kFieldPublic)

// A backend or network failure: retry, restart, the support desk, or the technical details.
class NetworkErrorDialog final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(NetworkErrorDialog, OndraEngine::FerroxBehaviour)
public:
    static constexpr std::int32_t MAX_DETAILS_LEN = 3000;
    VORN_NETWORKERRORDIALOG_FIELDS(FERROX_DECLARE_FIELD)
    NetworkErrorDialog() = default;
    void Awake();
    void Setup(ferrox::Ref<ClientKit::Issues::Issue> issue, ferrox::Ref<DialogAction> showSupport,
               ferrox::Ref<DialogAction> closeAction);
    void UpdateContent();
    void RetryClick();
    void RestartClick();
    void ShowSupport();
    void DetailsClick();
    void UpdateTextContent();
    ferrox::StringRef DetailsText();
};

#define VORN_CONFIRMATIONDIALOG_FIELDS(F)                                                          \
    F(ferrox::Ref<UILabel>, captionLabel, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UILabel>, messageLabel, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, closeButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, yesButton, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UIButton>, noButton, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::DialogAction>, _closeAction,              \
      ferrox::kFieldPrivate)

// Caption, message, yes and no; the close cross answers no.
class ConfirmationDialog final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(ConfirmationDialog, OndraEngine::FerroxBehaviour)
public:
    VORN_CONFIRMATIONDIALOG_FIELDS(FERROX_DECLARE_FIELD)
    ConfirmationDialog() = default;
    void Awake();
    void Setup(ferrox::Ref<DialogAction> closeAction) { _closeAction = std::move(closeAction); }
    void SetCaption(ferrox::StringRef caption);
    void SetMessage(ferrox::StringRef message);
    void YesClick();
    bool get_isPositive() const { return m_IsPositive; }
    void set_isPositive(bool value) { m_IsPositive = value; }

private:
    bool m_IsPositive = false;
};

#define VORN_MESSAGEDIALOG_FIELDS(F)                                                               \
    F(ferrox::Ref<UILabel>, captionLocalization, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UILabel>, messageLocalization, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UIButton>, closeButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, crossButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::DialogAction>, _closeAction,              \
      ferrox::kFieldPrivate)

// Caption and message with a close button and a close cross.
class MessageDialog final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(MessageDialog, OndraEngine::FerroxBehaviour)
public:
    VORN_MESSAGEDIALOG_FIELDS(FERROX_DECLARE_FIELD)
    MessageDialog() = default;
    void Awake();
    void Setup(ferrox::Ref<DialogAction> closeAction) { _closeAction = std::move(closeAction); }
    void SetCaption(ferrox::StringRef caption);
    void SetMessage(ferrox::StringRef message);
};

#define VORN_FATALERRORDIALOG_FIELDS(F)                                                            \
    F(ferrox::Ref<UILabel>, captionLabel, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UILabel>, messageLabel, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, retryButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, skipButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, haltButton, ferrox::kFieldPublic)                                     \
    F(::Vorn::ClientKit::Issues::IssueDialogResult, result, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<::Vorn::ClientKit::Issues::Issue>, _issue, ferrox::kFieldPrivate)                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::DialogAction>, _closeAction,              \
      ferrox::kFieldPrivate)

// An issue of the client kit with its technical report: retry, skip or halt.
class FatalErrorDialog final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(FatalErrorDialog, OndraEngine::FerroxBehaviour)
public:
    VORN_FATALERRORDIALOG_FIELDS(FERROX_DECLARE_FIELD)
    FatalErrorDialog() = default;
    void Awake();
    void Setup(ferrox::Ref<ClientKit::Issues::Issue> issue, ferrox::Ref<DialogAction> closeAction);
    void RetryClick();
    void SkipClick();
    void HaltClick();
};

// The shell's behaviours and blockers.
void RegisterShellClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
