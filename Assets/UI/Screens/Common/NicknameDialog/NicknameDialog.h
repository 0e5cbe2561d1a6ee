// The nickname dialog: the current nickname in a text field, checked here (length, characters,
// profanity) and then by the backend; a refusal shows why (invalid or taken) with the backend's
// suggestions, a success closes the dialog. The screen is blocked while the backend answers and
// released once, on the answer or when the request ends unanswered.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Widgets/UIControls.h"
#include "engine-api/Objects/Transform.h"

#include <cstdint>

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}
namespace Vorn::Tarnwick::Game::Play::Commands {
class ChangeNicknameResponse;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::NicknameDialog {

inline constexpr const char* kNicknameNamespace = "Vorn.Tarnwick.UIIoC.Game.Common.NicknameDialog";

enum class NicknameStatus : std::int32_t {
    Unknown = 0,
    Good = 1,
    Checking = 2,
    AlreadyInUse = 3,
    Invalid = 4
};
FERROX_ENUM(NicknameStatus);

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
template <class T> using Holder = UIIoC::Common::ViewModels::ValueHolder<T>;

class INicknameViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(INicknameViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    INicknameViewModel() = default;
    // Two-way: the text being edited.
    virtual ferrox::Ref<Holder<ferrox::Ref<System::String>>> nickname() = 0;
    virtual Readable<NicknameStatus> nicknameStatus() = 0;
    // One suggestion per line.
    virtual Readable<ferrox::Ref<System::String>> suggestedNicknames() = 0;
    virtual Readable<bool> canSubmit() = 0;
    virtual Readable<std::int32_t> maxLength() = 0;
    virtual void Submit() = 0;
    virtual void Cancel() = 0;
};

#define VORN_NICKNAMEVIEWMODEL_FIELDS(F)                                                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _info, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<System::Object>, _bastionOrders, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, _profanityFilter, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>, _enableScreen,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::NicknameDialog::Holder<                   \
          ferrox::Ref<System::String>>>,                                                           \
      _nickname, ferrox::kFieldPrivate)                                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::NicknameDialog::Holder<                   \
          ::Vorn::Tarnwick::UIIoC::Game::Common::NicknameDialog::NicknameStatus>>,                 \
      _nicknameStatus, ferrox::kFieldPrivate)                                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::NicknameDialog::Holder<                   \
          ferrox::Ref<System::String>>>,                                                           \
      _suggestedNicknames, ferrox::kFieldPrivate)                                                  \
    F(bool, _screenBlocked, ferrox::kFieldPrivate)

class NicknameViewModel final : public INicknameViewModel {
    FERROX_CLASS(NicknameViewModel, INicknameViewModel)
public:
    VORN_NICKNAMEVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    NicknameViewModel() = default;
    // info: the play rules, orders: an IPlayOrders (ArgumentNullException without either);
    // bastionOrders (an IBastionOrders, refreshing the player's alliance-war slot after a
    // change), profanityFilter (the services' ProfanityFilter), close and enableScreen may be
    // null. The text starts as the player's nickname.
    static ferrox::Ref<NicknameViewModel>
    New(ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> orders,
        ferrox::Ref<System::Object> bastionOrders, ferrox::Ref<System::Object> profanityFilter,
        ferrox::Ref<System::Action<>> close, ferrox::Ref<EnableScreenCommand> enableScreen);

    ferrox::Ref<Holder<ferrox::Ref<System::String>>> nickname() override { return _nickname; }
    Readable<NicknameStatus> nicknameStatus() override { return _nicknameStatus; }
    Readable<ferrox::Ref<System::String>> suggestedNicknames() override {
        return _suggestedNicknames;
    }
    Readable<bool> canSubmit() override;
    Readable<std::int32_t> maxLength() override;
    // The trimmed text: nothing when empty; checked here, then sent with the screen blocked.
    void Submit() override;
    void Cancel() override;

    bool ReadCanSubmit();
    std::int32_t ReadMaxLength();
    void HandleNicknameChanged();
    void
    HandleResponse(ferrox::Ref<Tarnwick::Game::Play::Commands::ChangeNicknameResponse> response);
    // The request ended without an answer: the screen is released, the dialog stays.
    void HandleUnanswered();
    // Releases the block this dialog took, once.
    void ReleaseScreen();

protected:
    void OnDestroyed() override;
};

#define VORN_NICKNAMEVIEW_FIELDS(F)                                                                \
    F(ferrox::Ref<UIInput>, NicknameInput, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<OndraEngine::Transform>, InvalidNicknameIndicator, ferrox::kFieldPublic)         \
    F(ferrox::Ref<OndraEngine::Transform>, AlreadyInUseIndicator, ferrox::kFieldPublic)            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      SuggestedNamesLabel, ferrox::kFieldPublic)                                                   \
    F(ferrox::Ref<UIButton>, SubmitButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIButton>, CancelButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<System::String>, _suggestion,                                                    \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(bool, _replaceNext, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class NicknameView final : public UIIoC::Common::Views::FerroxBehaviourView<INicknameViewModel> {
    FERROX_CLASS(NicknameView, UIIoC::Common::Views::FerroxBehaviourView<INicknameViewModel>)
public:
    VORN_NICKNAMEVIEW_FIELDS(FERROX_DECLARE_FIELD)
    NicknameView() = default;
    void ShowStatus(NicknameStatus status);
    void ShowSuggestions(ferrox::Ref<System::String> suggestions);
    void ShowMaxLength(std::int32_t maxLength);
    // The field shows the current name as a suggestion: once it takes the focus while it still
    // shows it, the first key typed replaces the suggestion (a deleting key clears it) instead of
    // adding to it.
    void TakeFocus(ferrox::Ref<UIInput> input);
    void ReplaceSuggestion();

protected:
    void Wire() override;
};

// NicknameRegistration.ViewModelFactory: () → a new dialog view model.
VORN_SHELL_DELEGATE(NicknameViewModelFactory, ferrox::Ref<INicknameViewModel>)
// NicknameRegistration.AppearanceFactory: (viewModel) → the dialog's appearance. Declared for
// scripts that build the dialog themselves; the registration registers none.
VORN_SHELL_DELEGATE(NicknameAppearanceFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<INicknameViewModel>)

// The registration class the composition root runs (a default registrator): the IState
// "NicknameUIState" (the dialog "NicknameDialog", made anew on every resolution), the view-model
// factory, and the tutorial's "ShowChangeNickname" action (dispatching ShowChangeNickname).
class NicknameRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(NicknameRegistration, System::Object)
public:
    // The script names of the two nested delegate types.
    using ViewModelFactory = NicknameViewModelFactory;
    using AppearanceFactory = NicknameAppearanceFactory;

    NicknameRegistration() = default;
    void Register(DI::Container* container) override;
};

void RegisterNicknameClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::NicknameDialog
