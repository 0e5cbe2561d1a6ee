// The two small dialogs over the member list: the actions on another member (promote, demote,
// kick, each confirmed first and enabled only when the alliance rules allow it) and the actions
// on an application (accept or decline, sent at once). Each order blocks the screen until its
// answer; a refusal shows its reason and keeps the dialog open, a passed order closes it. A
// block is released once: by the answer, at once when the order could not go out, or when the
// dialog is destroyed.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "Game/Model/Mail/MailServices.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/AllianceNew/AllianceScreenDelegates.h"
#include "UI/Screens/AllianceNew/AllianceScreenSupport.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Common/ScreenBlock.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Widgets/UIControls.h"

namespace ferrox {
// A forward declaration is enough here: Image is named below just as a reference parameter of
// RegisterMemberActionClasses, so the full type is needed where that function is defined and
// called.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew {

// Getters hand out this wrapper and not a bare value, so a view can hold on to the readable and
// read it again later.
template <class T> using ActionReadable = UIIoC::Common::ViewModels::ReadableRef<T>;

// The contract between the member dialog's view and its logic. AllyActionsView and the factory
// delegate name this interface and not AllyActionsViewModel, so the class behind it can change
// without touching either of them.
class IAllyActionsViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAllyActionsViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAllyActionsViewModel() = default;
    virtual ActionReadable<ferrox::StringRef> nickname() = 0;
    // The permissions are three separate flags because the orders are allowed independently: a
    // member may be open to a promotion and still not to a kick. The order methods return void, so
    // a caller learns nothing about the outcome from the call itself.
    virtual ActionReadable<bool> canKick() = 0;
    virtual ActionReadable<bool> canPromote() = 0;
    virtual ActionReadable<bool> canDemote() = 0;
    virtual void ShowDetails() = 0;
    virtual void Kick() = 0;
    virtual void Promote() = 0;
    virtual void Demote() = 0;
    virtual void Close() = 0;
};

// `_allyInfo` is an IAllyInfo, `_playerDigest` the IPlayerAllianceDigest (null for another
// alliance's digest), `_orders` an IAllianceOrders.
#define VORN_ALLYACTIONSVIEWMODEL_FIELDS(F)                                                        \
    F(ferrox::Ref<System::Object>, _allyInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _playerDigest, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<System::Action<>>, _onExit, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Action<>>, _showDetails, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand>, _messageDialog,    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>, _enableScreen,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::ConfirmationDialogCommand>,               \
      _askConfirmation, ferrox::kFieldPrivate)

// Logic of the member dialog. An order starts in Kick, Promote or Demote, goes through a
// confirmation and continues in the matching Execute function; its outcome comes back through
// HandleResult or HandleUnanswered.
class AllyActionsViewModel final : public IAllyActionsViewModel {
    FERROX_CLASS(AllyActionsViewModel, IAllyActionsViewModel)
public:
    // The field list takes a macro as its argument, so the same list can be expanded again for
    // another purpose and the two cannot drift apart. A field type with a comma in its template
    // arguments would split into two macro arguments and needs an alias first.
    VORN_ALLYACTIONSVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AllyActionsViewModel() = default;
    // ArgumentNullException without the member or the orders.
    static ferrox::Ref<AllyActionsViewModel>
    New(ferrox::Ref<System::Object> allyInfo, ferrox::Ref<System::Object> digest,
        ferrox::Ref<System::Object> orders, ferrox::Ref<Common::MessageDialogCommand> messageDialog,
        ferrox::Ref<Common::EnableScreenCommand> enableScreen, ferrox::Ref<System::Action<>> onExit,
        ferrox::Ref<System::Action<>> showDetails,
        ferrox::Ref<Common::ConfirmationDialogCommand> askConfirmation);

    // Getters pair by name with the Read functions below, as canKick with ReadCanKick: the getter
    // returns the readable wrapper, the Read function the bare value at the moment of the call.
    ActionReadable<ferrox::StringRef> nickname() override;
    ActionReadable<bool> canKick() override;
    ActionReadable<bool> canPromote() override;
    ActionReadable<bool> canDemote() override;
    void ShowDetails() override;
    void Kick() override;
    void Promote() override;
    void Demote() override;
    void Close() override;

    ferrox::StringRef ReadNickname();
    bool ReadCanKick();
    bool ReadCanPromote();
    bool ReadCanDemote();
    // The Execute functions take no arguments and return nothing, which is the shape of
    // System::Action<>, the type Ask takes for its confirmed step. Calling one directly skips the
    // question to the player.
    void ExecuteKick();
    void ExecutePromote();
    void ExecuteDemote();
    // Shared by the kick and both rank orders: the signature carries the response alone, so
    // nothing in it tells which order was answered.
    void HandleResult(ResponseRef response);
    // Has no parameter because an order that did not go out has no response to read.
    void HandleUnanswered();
    // Asks the block itself and keeps no flag of its own, so the result cannot disagree with what
    // m_Block holds.
    bool IsBlocking() const { return m_Block.IsHeld(); }

protected:
    void OnDestroyed() override;

private:
    // The confirmed step is passed in as an action, so one helper can put the question for
    // different orders; messageKey is a plain C string and must be valid during the call.
    void Ask(const char* messageKey, ferrox::Ref<System::Action<>> confirmed);
    // Promote and demote share this helper. The direction arrives as a signed step and as a flag,
    // and a caller has to keep the two in agreement.
    void ChangeRank(std::int32_t step, bool promote);
    // The callable comes by const reference: a lambda converted at the call site lives until that
    // call's full expression ends, so keeping it for longer takes a copy, not a stored reference.
    void Send(const std::function<void()>& send);
    // A plain C++ member outside the field list, so expansions of that list do not see it. It is
    // held by value and shares the lifetime of the view model.
    Common::ScreenBlock m_Block;
};

// The contract of the application dialog. Unlike the member dialog it offers no permission flags,
// so a view has nothing here to bind the enabled state of accept or decline to.
class IApplicantsActionsViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IApplicantsActionsViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IApplicantsActionsViewModel() = default;
    virtual ActionReadable<ferrox::StringRef> nickname() = 0;
    virtual void AcceptApplication() = 0;
    virtual void DeclineApplication() = 0;
    virtual void ShowDetails() = 0;
    virtual void Close() = 0;
};

// Names start with :: because a macro is resolved where it is expanded, not where it is written;
// the full path means the same type in whichever scope that is. The orders are held as
// System::Object and need a cast before use.
#define VORN_APPLICANTSACTIONSVIEWMODEL_FIELDS(F)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::ApplicationState>, _application,     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _allianceOrders, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand>, _messageDialog,    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>, _enableScreen,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _onExit, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Action<>>, _showDetails, ferrox::kFieldPrivate)

// Logic of the application dialog. It has no counterpart to Ask or the Execute functions, because
// accept and decline go to Send without a confirmation between them.
class ApplicantsActionsViewModel final : public IApplicantsActionsViewModel {
    FERROX_CLASS(ApplicantsActionsViewModel, IApplicantsActionsViewModel)
public:
    VORN_APPLICANTSACTIONSVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    ApplicantsActionsViewModel() = default;
    // ArgumentNullException without the application or the orders.
    static ferrox::Ref<ApplicantsActionsViewModel>
    New(ferrox::Ref<ApplicationState> application, ferrox::Ref<System::Object> allianceOrders,
        ferrox::Ref<Common::MessageDialogCommand> messageDialog,
        ferrox::Ref<Common::EnableScreenCommand> enableScreen, ferrox::Ref<System::Action<>> onExit,
        ferrox::Ref<System::Action<>> showDetails);

    ActionReadable<ferrox::StringRef> nickname() override;
    void AcceptApplication() override;
    void DeclineApplication() override;
    void ShowDetails() override;
    void Close() override;

    // Reads the application without a null check and relies on New having refused a null one. An
    // object made through the default constructor alone has no application yet.
    ferrox::StringRef ReadNickname() { return _application->nickname; }
    // Serves both accept and decline; as in the member dialog, the response is its one input.
    void HandleResult(ResponseRef response);
    void HandleUnanswered();
    bool IsBlocking() const { return m_Block.IsHeld(); }

protected:
    void OnDestroyed() override;

private:
    void Send(const std::function<void()>& send);
    // Belongs to this dialog alone, separate from the one AllyActionsViewModel holds.
    Common::ScreenBlock m_Block;
};

// The controls are marked as public fields, whereas the view models mark theirs private. The list
// has both an exitButton and a closeButton, while the view model interface has a single Close.
#define VORN_ALLYACTIONSVIEW_FIELDS(F)                                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      nicknameLabel, ferrox::kFieldPublic)                                                         \
    F(ferrox::Ref<UIButton>, promoteButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIButton>, demoteButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIButton>, kickButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, detailsButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIButton>, exitButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, closeButton, ferrox::kFieldPublic)

// Typed on the interface, so the view reaches the member dialog through IAllyActionsViewModel
// alone and knows nothing of orders, digests or the screen block.
class AllyActionsView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAllyActionsViewModel> {
    FERROX_CLASS(AllyActionsView, UIIoC::Common::Views::FerroxBehaviourView<IAllyActionsViewModel>)
public:
    VORN_ALLYACTIONSVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AllyActionsView() = default;

protected:
    // Protected: connecting the controls is a step of the base view's own sequence, not something
    // other code calls on this class.
    void Wire() override;
};

#define VORN_APPLICANTSACTIONSVIEW_FIELDS(F)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      nicknameLabel, ferrox::kFieldPublic)                                                         \
    F(ferrox::Ref<UIButton>, acceptButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIButton>, declineButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIButton>, detailsButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIButton>, exitButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, closeButton, ferrox::kFieldPublic)

// Bound to the applicant interface in the same way. FERROX_CLASS has to name the same base,
// template argument included, as the class declaration above it.
class ApplicantsActionsView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IApplicantsActionsViewModel> {
    FERROX_CLASS(ApplicantsActionsView,
                 UIIoC::Common::Views::FerroxBehaviourView<IApplicantsActionsViewModel>)
public:
    VORN_APPLICANTSACTIONSVIEW_FIELDS(FERROX_DECLARE_FIELD)
    ApplicantsActionsView() = default;

protected:
    void Wire() override;
};

// AllyActionsRegistration.AllyActionsViewModelFactory: (member, digest, close) → the view model.
VORN_SHELL_DELEGATE(AllyActionsViewModelFactory, ferrox::Ref<IAllyActionsViewModel>,
                    ferrox::Ref<System::Object>, ferrox::Ref<System::Object>,
                    ferrox::Ref<System::Action<>>)
// ApplicantsActionsRegistration.ApplicantsActionsViewModelFactory: (application, close).
VORN_SHELL_DELEGATE(ApplicantsActionsViewModelFactory, ferrox::Ref<IApplicantsActionsViewModel>,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::ApplicationState>,
                    ferrox::Ref<System::Action<>>)

// The registrations the composition root runs (default registrators): the dialog-state
// factories AllyActionsUIStateFactory / ApplicantActionsUIStateFactory (dialogs over the
// prefabs "AllyActionsView" / "ApplicantsActionsView", started by EvtShowAllyActions /
// EvtShowApplicantsActions) and the view-model factories.
class AllyActionsRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(AllyActionsRegistration, System::Object)
public:
    AllyActionsRegistration() = default;
    // The container comes as a raw pointer, which passes no ownership to the registration.
    void Register(DI::Container* container) override;
};

// Kept apart from AllyActionsRegistration so that the two dialogs are registered independently of
// one another.
class ApplicantsActionsRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(ApplicantsActionsRegistration, System::Object)
public:
    // The nested name of the view-model factory, as the script image holds it.
    using ApplicantsActionsViewModelFactory =
        ::Vorn::Tarnwick::UIIoC::Game::AllianceNew::ApplicantsActionsViewModelFactory;
    ApplicantsActionsRegistration() = default;
    void Register(DI::Container* container) override;
};

// Takes the image by reference, so a caller must already have one; there is no null case to
// handle.
void RegisterMemberActionClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew
