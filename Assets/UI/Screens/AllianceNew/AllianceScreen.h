// The alliance screen: one alliance's header (name, level, members, banner, league, description,
// requirements, experience, recruitment) and the rows of what the player may do with it. For
// the player's own alliance the rows are the member actions (members, donate, class shop,
// leaderboards, base, edit, rename, leave or disband); for another alliance the visitor's
// (accept or reject an invitation, join or apply) and then members and leaderboards. The
// screen is blocked while it waits for the summary, the invitations or an order's answer, each
// block released once: by its answer, by an order that could not go out, or on destruction.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "Game/Model/Mail/MailServices.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/AllianceNew/AllianceScreenSupport.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Common/ScreenBlock.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Values/Color.h"

#include <cstdint>

namespace ferrox {
// Declares the screen in two layers, view models that hold data and orders, and views that are
// typed on the abstract view models and draw plain values through their Show methods. The services
// struct goes into AllianceScreenViewModel::New, the Read getters supply the values, and the
// Readable accessors offer them to the view. Control runs the other way: a row holds a
// System::Action, which leads back to a method of the screen's view model, and an order's answer
// returns through a Handle method. The waits share three screen blocks kept by the view model.
// AllianceScreenRegistration joins the layers in the container, so neither has to construct the
// other.
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew {

// Shorthand for a value a view can follow. Of the values handed out this way below, the row index
// alone has a matching setter in its interface.
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;

// What a row view knows about its row. The view and the factory delegates name this type and not
// the concrete class, so another implementation can be supplied without touching them.
class IAllianceActionViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAllianceActionViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAllianceActionViewModel() = default;
    virtual Readable<ferrox::StringRef> title() = 0;
    virtual Readable<ferrox::StringRef> additionalInfo() = 0;
    virtual void OnClick() = 0;
    virtual Readable<std::int32_t> index() = 0;
    // The index is set after creation because neither New nor the row factory takes one: a row
    // does not know its place until it is put in a list.
    virtual void SetIndex(std::int32_t index) = 0;
};

using ActionList =
    UIIoC::Common::ViewModels::ObservableCollection<ferrox::Ref<IAllianceActionViewModel>>;
using ActionsRef = ferrox::Ref<ActionList>;

// The field list is a macro that applies F to type, name and access flag, so the one list can
// serve both to declare the fields and to record them in the class description. A type with a
// comma inside its angle brackets cannot be written here directly, since the preprocessor would
// split it into two arguments; use an alias for it, as ActionsRef's list type does with
// ActionList.
#define VORN_ALLIANCEACTIONVIEWMODEL_FIELDS(F)                                                     \
    F(ferrox::Ref<System::Action<>>, _onClick, ferrox::kFieldPrivate)                              \
    F(ferrox::StringRef, _title, ferrox::kFieldPrivate)                                            \
    F(ferrox::StringRef, _additionalInfo, ferrox::kFieldPrivate)                                   \
    F(std::int32_t, _index, ferrox::kFieldPrivate)

// One row: two texts, the action behind it and its place. It knows nothing about alliances, so all
// the meaning of a row lies in the action it was given.
class AllianceActionViewModel final : public IAllianceActionViewModel {
    FERROX_CLASS(AllianceActionViewModel, IAllianceActionViewModel)
public:
    VORN_ALLIANCEACTIONVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AllianceActionViewModel() = default;
    // Takes the action last, whereas AllianceActionViewModelFactory takes it first. Title and
    // additionalInfo have the same type, so swapping those two compiles and shows up merely as
    // wrong text on the row.
    static ferrox::Ref<AllianceActionViewModel> New(ferrox::StringRef title,
                                                    ferrox::StringRef additionalInfo,
                                                    ferrox::Ref<System::Action<>> onClick);
    Readable<ferrox::StringRef> title() override;
    Readable<ferrox::StringRef> additionalInfo() override;
    void OnClick() override;
    Readable<std::int32_t> index() override;
    void SetIndex(std::int32_t index) override;
    // The plain values behind title(), additionalInfo() and index(), read straight from the fields
    // at the time of the call.
    ferrox::StringRef ReadTitle() { return _title; }
    ferrox::StringRef ReadAdditionalInfo() { return _additionalInfo; }
    std::int32_t ReadIndex() { return _index; }
};

// AllianceScreenViewModel.ActionFactory: (onClick, title, additionalInfo) → a row view model.
VORN_SHELL_DELEGATE(AllianceActionViewModelFactory, ferrox::Ref<IAllianceActionViewModel>,
                    ferrox::Ref<System::Action<>>, ferrox::StringRef, ferrox::StringRef)

class IAllianceScreenViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAllianceScreenViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAllianceScreenViewModel() = default;
    // Several of these values are drawn in pairs: the view's ShowNameLevel, ShowMembers, ShowXp
    // and ShowRequirements each take two of them. A change to either half therefore concerns the
    // whole label.
    virtual Readable<ferrox::StringRef> allianceName() = 0;
    virtual Readable<ferrox::StringRef> allianceRankIcon() = 0;
    virtual Readable<ferrox::StringRef> description() = 0;
    virtual Readable<ferrox::StringRef> allianceBanner() = 0;
    virtual Readable<std::int32_t> memberCount() = 0;
    virtual Readable<std::int32_t> maxMemberCount() = 0;
    virtual Readable<RecruitmentPolicy> recruitmentPolicy() = 0;
    virtual Readable<std::int32_t> requiredBattleRank() = 0;
    virtual Readable<std::int32_t> requiredMemberLevel() = 0;
    virtual Readable<std::int32_t> allianceLevel() = 0;
    virtual Readable<std::int32_t> allianceXP() = 0;
    virtual Readable<std::int32_t> allianceXPMax() = 0;
    virtual Readable<bool> forceScroll() = 0;
    // This is the collection itself and not a Readable of one, so a view follows rows through the
    // collection's own changes instead of waiting for a new list.
    virtual ActionsRef actions() = 0;
    virtual void ShowHelp() = 0;
};

// What the screen is made with: the services, then the navigation actions (each resolves its
// command when it runs).
struct AllianceScreenServices {
    // The first five services are typed System::Object, so the compiler accepts any object in any
    // of these places; the types named beside them are the contract. The rules end up in a field
    // of type PlayRules, while the other four stay untyped in the view model too.
    ferrox::Ref<System::Object> info;         // PlayRules
    ferrox::Ref<System::Object> digest;       // the IAllianceDigest shown
    ferrox::Ref<System::Object> playerDigest; // IPlayerAllianceDigest
    ferrox::Ref<System::Object> orders;       // IAllianceOrders
    ferrox::Ref<System::Object> audioManager; // IAudioManager (may be null)
    ferrox::Ref<Common::EnableScreenCommand> enableScreen;
    ferrox::Ref<Common::MessageDialogCommand> messageDialog;
    ferrox::Ref<Common::ConfirmationDialogCommand> confirmationDialog;
    // Makes the rows as IAllianceActionViewModel, which keeps the concrete row class out of the
    // screen's dependencies.
    ferrox::Ref<AllianceActionViewModelFactory> itemFactory;
    // Nine actions of one and the same type, so two that are swapped still compile. Assign them by
    // name, not by position.
    ferrox::Ref<System::Action<>> landingPage, donate, editAlliance, changeAllianceName,
        showMembers, showLeaderboard, goToBastion, goToClassShop, showHelp;
};

// The digests, the orders, the audio manager and the pending invitations request are held as
// System::Object; typed use of the first three goes through Digest(), PlayerDigest() and Orders().
// The screen blocks are not in this list, because they are plain C++ members declared at the end
// of the class.
#define VORN_ALLIANCESCREENVIEWMODEL_FIELDS(F)                                                     \
    F(bool, _isPlayersDigest, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _info, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<System::Object>, _digest, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<System::Object>, _playerDigest, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>,                     \
      _enableScreenCommand, ferrox::kFieldPrivate)                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand>, _messageDialog,    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::ConfirmationDialogCommand>,               \
      _confirmationDialog, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<System::Action<>>, _showLeaderboard, ferrox::kFieldPrivate)                      \
    F(ferrox::Ref<System::Action<>>, _navigateToAllianceLandingPage, ferrox::kFieldPrivate)        \
    F(ferrox::Ref<System::Action<>>, _donate, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Action<>>, _editAlliance, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<System::Action<>>, _changeAllianceName, ferrox::kFieldPrivate)                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceActionViewModelFactory>,     \
      _itemFactory, ferrox::kFieldPrivate)                                                         \
    F(ferrox::Ref<System::Action<>>, _showMembers, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Action<>>, _goToBastion, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Action<>>, _goToClassShop, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<System::Action<>>, _showHelp, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules>, _allianceInfo,  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::ActionList>, _actions,               \
      ferrox::kFieldPrivate)                                                                       \
    F(bool, _isWaitingForSummary, ferrox::kFieldPrivate)                                           \
    F(ferrox::Ref<System::Object>, _invitesRequestOperation, ferrox::kFieldPrivate)                \
    F(ferrox::Ref<System::Object>, _audioManager, ferrox::kFieldPrivate)

// Stands between the digests, which supply the state, and the orders, which change it. Handler
// turns its parameterless methods into row actions and Answered turns its response methods into
// order callbacks, so clicks and answers both arrive as ordinary member calls on the same object.
class AllianceScreenViewModel final : public IAllianceScreenViewModel {
    FERROX_CLASS(AllianceScreenViewModel, IAllianceScreenViewModel)
public:
    VORN_ALLIANCESCREENVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    // The script name of the row factory nested in the class.
    using ActionFactory = AllianceActionViewModelFactory;
    // Sets none of the services. Create instances with New, which makes sure that the required
    // ones are present.
    AllianceScreenViewModel() = default;
    // ArgumentNullException without the rules, the digest, the player's digest or the orders.
    static ferrox::Ref<AllianceScreenViewModel> New(const AllianceScreenServices& services);

    // Thirteen readables, each with a Read getter of the same value type below. A new value needs
    // three parts: the pure virtual in the interface, the override here and the getter.
    Readable<ferrox::StringRef> allianceName() override;
    Readable<ferrox::StringRef> allianceRankIcon() override;
    Readable<ferrox::StringRef> description() override;
    Readable<ferrox::StringRef> allianceBanner() override;
    Readable<std::int32_t> memberCount() override;
    Readable<std::int32_t> maxMemberCount() override;
    Readable<RecruitmentPolicy> recruitmentPolicy() override;
    Readable<std::int32_t> requiredBattleRank() override;
    Readable<std::int32_t> requiredMemberLevel() override;
    Readable<std::int32_t> allianceLevel() override;
    Readable<std::int32_t> allianceXP() override;
    Readable<std::int32_t> allianceXPMax() override;
    Readable<bool> forceScroll() override;
    // Hands out the live list and not a snapshot: whoever keeps the reference sees later rows come
    // and go, and a change made through it changes the screen's own list.
    ActionsRef actions() override { return _actions; }
    void ShowHelp() override;

    // The getters behind the cached values.
    ferrox::StringRef ReadAllianceName();
    ferrox::StringRef ReadAllianceRankIcon();
    ferrox::StringRef ReadDescription();
    ferrox::StringRef ReadAllianceBanner();
    std::int32_t ReadMemberCount();
    std::int32_t ReadMaxMemberCount();
    RecruitmentPolicy ReadRecruitmentPolicy();
    std::int32_t ReadRequiredBattleRank();
    std::int32_t ReadRequiredMemberLevel();
    std::int32_t ReadAllianceLevel();
    std::int32_t ReadAllianceXP();
    std::int32_t ReadAllianceXPMax();
    bool ReadForceScroll();

    // The rows' actions.
    void ShowMembers();
    // The row actions take no argument and return nothing, since that is the shape Handler binds.
    // Whatever an action needs has to come from the view model's own state.
    void JoinAlliance();
    void SendApplication();
    void AcceptInvite();
    void RejectInvite();
    void LeaveAlliance();
    // The second step of leaving, kept apart from LeaveAlliance and shaped like the other actions,
    // so that it can be handed on as a callback of its own. Disbanding is split the same way.
    void ExecuteLeaveAlliance();
    void DisbandAlliance();
    void ExecuteDisbandAlliance();
    // Gives Handler something to bind where an action object is required but nothing is to happen,
    // which spares the caller a null.
    void DoNothing() {}

    // The orders' answers.
    void HandleJoined(ResponseRef response);
    void HandleApplied(ResponseRef response);
    // Spells out its parameter type instead of using ResponseRef, the type Answered binds. Check
    // that the two agree before passing this method to Answered.
    void HandleRejected(ferrox::Ref<::Vorn::ClientKit::Orders::OrderResponse> response);
    void HandleLeft(ResponseRef response);
    void HandleDisbanded(ResponseRef response);

    // The digests' events.
    void HandleSummarySynced();
    // The event handlers receive no data: an event says that something changed, and the new state
    // has to be read from the digests.
    void HandleInvitesChanged();
    void HandleAllianceChanged();
    void HandleStateChanged();

    // Reads the flag and not m_SummaryBlock. The two have to change together, or this answer and
    // HeldBlocks() would disagree.
    bool IsWaitingForSummary() const { return _isWaitingForSummary; }
    // How many of the screen's own blocks it holds (summary, invitations, order).
    std::int32_t HeldBlocks() const;

protected:
    // Cleanup belongs in this hook and not in a destructor, because references held elsewhere can
    // keep the object in memory after its screen has closed.
    void OnDestroyed() override;

private:
    // Typed access to _digest. A returned reference cannot report that the digest is absent, so
    // this relies on New having refused a null one.
    Services::IAllianceDigest& Digest();
    // The player's own side, kept apart from Digest() because the alliance shown may be another
    // one.
    Services::IPlayerAllianceDigest& PlayerDigest();
    ::Vorn::Tarnwick::Game::Operators::IAllianceOrders& Orders();
    bool Valid();
    // Has the same return type as PlayerInfo(), so using one for the other compiles, unlike a
    // mix-up of Digest() and PlayerDigest(). Both return a Ref, which can be empty.
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules> Info();
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules> PlayerInfo();
    void RequestInvites();
    // The two builders that follow cover the player's own alliance and another one. The members
    // and leaderboards rows occur in both lists, hence their separate helpers.
    void CreateActionList();
    void CreateActionListMember();
    void CreateActionListNonMember();
    // Takes the title as a text key but the additional info as a finished string; a key passed as
    // additionalInfo would be taken for the text itself.
    void AddAllianceAction(ferrox::Ref<System::Action<>> onClick, const char* titleKey,
                           ferrox::StringRef additionalInfo);
    void AddMembersAction();
    void AddLeaderboardAction();
    bool CanAcceptInvite();
    bool CanJoin();
    bool CanApply();
    // The rule to apply is passed as a pointer to a member of AllianceRules, so different checks
    // can share the work of finding the rules and the player's data. The result is a plain bool,
    // which means the caller does not learn the reason held in a ValidationResult.
    bool IsPlayerEligible(
        ValidationResult (::Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules::*test)(
            ::Vorn::Tarnwick::Game::Model::Alliances::Rules::IAllyInfo*));
    void StopWaitingForSummary();
    void Congratulate(const char* key);
    // Binds a method to this instance as a System::Action, the type that the rows and their
    // factory take.
    ferrox::Ref<System::Action<>> Handler(void (AllianceScreenViewModel::*method)());
    // The counterpart of Handler for orders: the bound method receives the response as its
    // argument.
    ferrox::Ref<Answer> Answered(void (AllianceScreenViewModel::*method)(ResponseRef));
    // Takes the sending as a closure, so that the handling around an order can be written once and
    // shared by all the row actions that send one.
    void Send(const std::function<void()>& send);

    // Each kind of wait has its own block, so ending one cannot release another. For example, with
    // the invitations and an order both pending, HeldBlocks() is 2; the order's answer brings it
    // to 1, and the screen stays blocked until the invitations arrive.
    Common::ScreenBlock m_SummaryBlock;
    Common::ScreenBlock m_InvitesBlock;
    // One block serves every order, so it does not tell two orders in flight apart.
    Common::ScreenBlock m_OrderBlock;
};

// The class has no setter for these widgets, so they have to be assigned from outside before the
// Show methods can use them.
#define VORN_ALLIANCEACTIONVIEW_FIELDS(F)                                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, TitleLabel,   \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      AdditionalInfoLabel, ferrox::kFieldPublic)                                                   \
    F(ferrox::Ref<UIButton>, Button, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<OndraEngine::GameObject>, TutorialArrowDummy, ferrox::kFieldPublic)

// Draws one row from the interface alone, so it works with whatever implementation the view-model
// factory returns.
class AllianceActionView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAllianceActionViewModel> {
    FERROX_CLASS(AllianceActionView,
                 UIIoC::Common::Views::FerroxBehaviourView<IAllianceActionViewModel>)
public:
    VORN_ALLIANCEACTIONVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AllianceActionView() = default;
    // The Show methods take plain values and not Readables, so each can be called with a new value
    // whenever one changes.
    void ShowTitle(ferrox::StringRef title);
    void ShowAdditionalInfo(ferrox::StringRef info);
    void ShowIndex(std::int32_t index);

protected:
    void Wire() override;
};

// AllianceScreenView.ActionFactory: () → a new row view.
VORN_SHELL_DELEGATE(AllianceActionViewFactory, ferrox::Ref<AllianceActionView>)

#define VORN_ALLIANCESCREENVIEW_FIELDS(F)                                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      AllianceNameLevelLabel, ferrox::kFieldPublic)                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      MembersCountLabel, ferrox::kFieldPublic)                                                     \
    F(ferrox::Ref<UITexture>, Banner, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<UISprite>, BattleRankSprite, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      DescriptionLabel, ferrox::kFieldPublic)                                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      RequirementsLabel, ferrox::kFieldPublic)                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, LevelLabel,   \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, XpLabel,      \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UIProgressBar>, XpBar, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      ApplicationPolicyLabel, ferrox::kFieldPublic)                                                \
    F(ferrox::Ref<UISprite>, ApplicationPolicySprite, ferrox::kFieldPublic)                        \
    F(OndraEngine::Color, FreeForJoinColor, ferrox::kFieldPublic)                                  \
    F(OndraEngine::Color, ByApplicationColor, ferrox::kFieldPublic)                                \
    F(OndraEngine::Color, ByInviteColor, ferrox::kFieldPublic)                                     \
    F(OndraEngine::Color, PrivateColor, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UICustomScrollView>, ItemsScroll, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<UIWidgetTable>, Grid, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UIButton>, HelpButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceActionViewFactory>,          \
      _itemViewFactory, ferrox::kFieldPrivate)                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>,            \
      _textureBindingFactory, ferrox::kFieldPrivate)

class AllianceScreenView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAllianceScreenViewModel> {
    FERROX_CLASS(AllianceScreenView,
                 UIIoC::Common::Views::FerroxBehaviourView<IAllianceScreenViewModel>)
public:
    VORN_ALLIANCESCREENVIEW_FIELDS(FERROX_DECLARE_FIELD)
    // The script name of the row-view factory nested in the class.
    using ActionFactory = AllianceActionViewFactory;
    AllianceScreenView() = default;
    // Supplies the two private factory fields, which the public widget fields do not cover. Call
    // it before rows are needed, since CreateRow has no factory parameter of its own.
    void Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory,
               ferrox::Ref<AllianceActionViewFactory> itemViewFactory);
    void OnEnable();

    // The level appears here, joined to the name, and again through ShowLevel in a label of its
    // own, so a change of level concerns both.
    void ShowNameLevel(ferrox::StringRef name, std::int32_t level);
    void ShowMembers(std::int32_t count, std::int32_t max);
    void ShowPolicy(RecruitmentPolicy policy);
    // Level comes first here, while the view model's interface lists the battle rank first. Both
    // are int32, so a swapped call compiles.
    void ShowRequirements(std::int32_t level, std::int32_t battleRank);
    void ShowDescription(ferrox::StringRef description);
    void ShowRankIcon(ferrox::StringRef icon);
    void ShowLevel(std::int32_t level);
    // Needs both numbers at once because a progress bar shows their ratio: 50 of 200 is a quarter.
    void ShowXp(std::int32_t xp, std::int32_t max);
    // CreateRow, PlaceRow and RemoveRow mirror the life of an item in the action list. Creation
    // does not involve the index; placing and removing do.
    ferrox::Ref<AllianceActionView> CreateRow(ferrox::Ref<IAllianceActionViewModel> item);
    void PlaceRow(ferrox::Ref<AllianceActionView> view, std::int32_t index);
    void RemoveRow(ferrox::Ref<AllianceActionView> view, std::int32_t index);
    // Separate from PlaceRow, so several rows can change before the layout is worked out once.
    void Reposition();
    void ScrollForTutorial();
    // The view has four policy colours as fields, so a further RecruitmentPolicy value would need
    // a colour of its own as well as a case here.
    OndraEngine::Color PolicyToColor(RecruitmentPolicy policy);

protected:
    void Wire() override;
};

// The registration the composition root runs (a default registrator): the shared
// AllianceValidityPredicate, the state "AllianceScreenUIState" (titled "IDS_MAINBARTITLE_ALLIANCE",
// prefab "AllianceScreen", started by EvtNavigateToAllianceScreen), the row view factory
// ("AllianceActionItem") and the shared row view-model factory.
class AllianceScreenRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(AllianceScreenRegistration, System::Object)
public:
    AllianceScreenRegistration() = default;
    // The registration object has no fields, so everything it sets up lives in the container it is
    // given.
    void Register(DI::Container* container) override;
};

// Makes the types known to the runtime image, whereas AllianceScreenRegistration tells the
// container how to build and share the objects.
void RegisterAllianceScreenClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew
