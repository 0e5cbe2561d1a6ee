// The support form: name, e-mail address, description and issue type, checked here and handed to
// the settings' issue sender. Its registration makes the screen's state available through
// SupportUIStateFactory; the More menu's customer care opens the support desk instead, so no
// machine of the game enters it.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Common/Settings/SettingsTypes.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings::Support {

inline constexpr const char* kSupportNamespace = "Vorn.Tarnwick.UIIoC.Game.Common.Settings.Support";

template <class T> using Holder = UIIoC::Common::ViewModels::ValueHolder<T>;
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using Text = ferrox::Ref<System::String>;
using IssueSelected = System::Action<IssueType>;

// The screen's events (declared for the navigation; no state reacts to them).
class EvtShowSupport final : public System::Object {
    FERROX_CLASS(EvtShowSupport, System::Object)
public:
    EvtShowSupport() = default;
};
class EvtShowIssueTypeSelection final : public System::Object {
    FERROX_CLASS(EvtShowIssueTypeSelection, System::Object)
public:
    EvtShowIssueTypeSelection() = default;
};
class EvtHideIssueTypeSelection final : public System::Object {
    FERROX_CLASS(EvtHideIssueTypeSelection, System::Object)
public:
    EvtHideIssueTypeSelection() = default;
};

VORN_SHELL_DELEGATE(SupportUIStateFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<System::Action<>>)
VORN_SHELL_DELEGATE(IssueTypeSelectionUIStatefactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<System::Action<>>)
VORN_SHELL_DELEGATE(ShowIssueTypeSelection, void)
VORN_SHELL_DELEGATE(HideIssueTypeSelection, void)
// (onSelected): lets the player pick a type and calls onSelected with it.
VORN_SHELL_DELEGATE(SelectIssueDelegate, void, ferrox::Ref<IssueSelected>)

class ISupportViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(ISupportViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    ISupportViewModel() = default;
    virtual ferrox::Ref<Holder<Text>> name() = 0;
    virtual ferrox::Ref<Holder<Text>> email() = 0;
    virtual ferrox::Ref<Holder<Text>> description() = 0;
    virtual Readable<IssueType> issueType() = 0;
    virtual void SelectIssue() = 0;
    virtual void Submit() = 0;
    virtual void Close() = 0;
};

// AgentPickerRegistration.ViewModelFactory and .AppearanceFactory (the support screen's).
VORN_SHELL_DELEGATE(SupportViewModelFactory, ferrox::Ref<ISupportViewModel>,
                    ferrox::Ref<System::Action<>>)
VORN_SHELL_DELEGATE(SupportAppearanceFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<ISupportViewModel>)

#define VORN_SUPPORTVIEWMODEL_FIELDS(F)                                                            \
    F(ferrox::Ref<System::Object>, _issueToSupport, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Settings::Support::SelectIssueDelegate>,  \
      _selectIssue, ferrox::kFieldPrivate)                                                         \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<System::Object>, _showMessage, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Settings::Support::Holder<                \
          ::Vorn::Tarnwick::UIIoC::Game::Common::Settings::Support::Text>>,                        \
      _name, ferrox::kFieldPrivate)                                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Settings::Support::Holder<                \
          ::Vorn::Tarnwick::UIIoC::Game::Common::Settings::Support::Text>>,                        \
      _email, ferrox::kFieldPrivate)                                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Settings::Support::Holder<                \
          ::Vorn::Tarnwick::UIIoC::Game::Common::Settings::Support::Text>>,                        \
      _description, ferrox::kFieldPrivate)                                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Settings::Support::Holder<                \
          ::Vorn::Tarnwick::UIIoC::Game::Common::Settings::IssueType>>,                            \
      _issueType, ferrox::kFieldPrivate)

class SupportViewModel final : public ISupportViewModel {
    FERROX_CLASS(SupportViewModel, ISupportViewModel)
public:
    VORN_SUPPORTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    static constexpr std::int32_t _minimumDescriptionLength = 30;
    SupportViewModel() = default;
    // settings: an ISettings (ArgumentNullException without); the issue sender is its
    // issueToSupport. showMessage is a MessageDialogCommand (may be null: a failed check is
    // logged).
    static ferrox::Ref<SupportViewModel> New(ferrox::Ref<System::Object> settings,
                                             ferrox::Ref<SelectIssueDelegate> selectIssue,
                                             ferrox::Ref<System::Action<>> close,
                                             ferrox::Ref<System::Object> showMessage);

    ferrox::Ref<Holder<Text>> name() override { return _name; }
    ferrox::Ref<Holder<Text>> email() override { return _email; }
    ferrox::Ref<Holder<Text>> description() override { return _description; }
    Readable<IssueType> issueType() override { return _issueType; }
    void SelectIssue() override;
    // Name, then e-mail address, then description: the first that fails shows its message;
    // all good, the issue is sent as typed and the screen closed.
    void Submit() override;
    void Close() override;

    void SetIssueType(IssueType type) { _issueType->set_value(type); }
    // one or more of [A-Za-z0-9_.+-], "@", one or more of [A-Za-z0-9-], ".", one or more of
    // [A-Za-z0-9.-]; nothing else.
    static bool IsEmailAddress(const System::String* text);

private:
    void ShowError(ferrox::StringRef message);
};

#define VORN_SUPPORTVIEW_FIELDS(F)                                                                 \
    F(ferrox::Ref<UIInput>, NameInput, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UIInput>, EmailInput, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UIInput>, DescriptionInput, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UILabel>, IssueTypeLabel, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIButton>, IssueTypeButton, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UIButton>, SubmitButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)

class SupportView final : public UIIoC::Common::Views::FerroxBehaviourView<ISupportViewModel> {
    FERROX_CLASS(SupportView, UIIoC::Common::Views::FerroxBehaviourView<ISupportViewModel>)
public:
    VORN_SUPPORTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    SupportView() = default;
    // The localised description of the type; NotImplementedException "Unknown issue type" for
    // another value.
    void ShowIssueType(IssueType type);

protected:
    void Wire() override;
};

// Vorn.Tarnwick.UIIoC.Game.Common.Settings.Support.AgentPickerRegistration (the support
// screen's registration: the two selection commands, SupportUIStateFactory, the view-model and
// appearance factories, and the "SupportView" instance).
namespace AgentPickerRegistration {
// The registration's own names of its two factory delegates.
using ViewModelFactory = SupportViewModelFactory;
using AppearanceFactory = SupportAppearanceFactory;
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace AgentPickerRegistration

void RegisterSupportClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings::Support
