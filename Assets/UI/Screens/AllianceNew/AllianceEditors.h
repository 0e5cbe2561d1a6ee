// The alliance screens that edit: founding an alliance (name, description, banner, paid in gold),
// renaming the own alliance (paid in gold) and donating money to it. Names are checked here
// (the alliance rules' length and character rules, the profanity filter) before anything is
// sent; a description holding a typed backslash followed by "n" is refused too, since stored
// descriptions write each line break so. Each sent order blocks the screen until its answer,
// an order that could not go out or the screen's end.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/AllianceNew/AllianceScreenSupport.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Common/ScreenBlock.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Shell/Dialogs/SpendGold.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

#include <cstdint>

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
// A forward declaration is enough because this header only names the type inside ferrox::Ref; code
// that calls into the rules has to include their header itself.
class PlayRules;
}
namespace Vorn::Tarnwick::Services::Analytics {
class GameEvents;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew {

template <class T> using EditReadable = UIIoC::Common::ViewModels::ReadableRef<T>;
// In the view models below, a text the player edits is handed out as its holder, while each other
// value goes out as an EditReadable. Keep that split when adding a value: a holder is for what the
// input changes, a readable for what the view model works out.
template <class T> using EditHolder = UIIoC::Common::ViewModels::ValueHolder<T>;
using TextHolder = EditHolder<ferrox::Ref<System::String>>;

namespace AllianceNames {
// The text without blanks at either end (null gives the empty text).
ferrox::StringRef Trimmed(const System::String* text);
// True when the text holds a backslash followed by the letter n.
bool HasEscapedBreak(const System::String* text);
// Every line break as a backslash and the letter n (null gives the empty text).
ferrox::StringRef EscapeBreaks(const System::String* text);
} // namespace AllianceNames

// --- founding

class ICreateAllianceViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    // CreateAllianceView is typed on this contract, not on CreateAllianceViewModel, so whatever
    // the founding screen shows or triggers has to be declared here. The second macro argument
    // repeats the C++ base class; change both together.
    FERROX_CLASS(ICreateAllianceViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    ICreateAllianceViewModel() = default;
    // Both texts are holders shared with the input fields. There is no setter for them on the view
    // model, and CreateAlliance takes no arguments, so what is sent comes from state the view
    // model already has.
    virtual ferrox::Ref<TextHolder> allianceDisplayName() = 0;
    virtual ferrox::Ref<TextHolder> allianceDescription() = 0;
    // Read-only for the view: the choice of banner moves only through NextBanner and PrevBanner,
    // which take no index, so the view model owns the position.
    virtual EditReadable<ferrox::StringRef> allianceBanner() = 0;
    virtual EditReadable<std::int32_t> allianceCreationCost() = 0;
    virtual EditReadable<bool> nameIsValid() = 0;
    virtual EditReadable<std::int32_t> maxNameLength() = 0;
    virtual void CreateAlliance() = 0;
    virtual void NextBanner() = 0;
    virtual void PrevBanner() = 0;
};

// The first five members share the type System::Object, so two of them swapped in a positional
// initialiser still compile. The trailing comments name what each object has to be; that is
// checked at run time at the earliest.
struct CreateAllianceServices {
    // Needed by New but not kept: the view model's field list has no entry for it. The fields
    // _allianceInfo and _banners go the other way, as they have no member of their own in this
    // struct.
    ferrox::Ref<System::Object> reference;       // IReference
    ferrox::Ref<System::Object> info;            // PlayRules
    ferrox::Ref<System::Object> playOrders;      // IPlayOrders
    ferrox::Ref<System::Object> digest;          // IPlayerAllianceDigest
    ferrox::Ref<System::Object> profanityFilter; // the services' ProfanityFilter (may be null)
    ferrox::Ref<System::Action<>> landingPage;
    ferrox::Ref<Common::MessageDialogCommand> messageDialog;
    ferrox::Ref<Common::SpendGoldDialogCommandShort> notEnoughHC;
    ferrox::Ref<Common::EnableScreenCommand> enableScreen;
    ferrox::Ref<Services::Analytics::GameEvents> gameEvents;
};

// One list of type, name and access for each field, expanded with whatever macro is passed as F.
// The class body expands it with FERROX_DECLARE_FIELD; AllianceInfoItem.cpp shows the second use,
// where a class description expands its list with FERROX_RECORD_FIELD. Adding a field here
// therefore reaches both. The preprocessor splits arguments at commas even inside angle brackets,
// so a type with two template arguments needs an alias first.
#define VORN_CREATEALLIANCEVIEWMODEL_FIELDS(F)                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _info, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<System::Object>, _playOrders, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _digest, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules>, _allianceInfo,  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _navigateToAllianceLandingPage, ferrox::kFieldPrivate)        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand>, _messageDialog,    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::SpendGoldDialogCommandShort>,             \
      _notEnoughHCCommand, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>,                     \
      _enableScreenCommand, ferrox::kFieldPrivate)                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::GameEvents>, _gameEvents,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>>, _banners,                \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _profanityFilter, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::TextHolder>, _allianceDisplayName,   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::TextHolder>, _allianceDescription,   \
      ferrox::kFieldPrivate)                                                                       \
    F(std::int32_t, _bannerNum, ferrox::kFieldPrivate)                                             \
    F(ferrox::StringRef, _sentName, ferrox::kFieldPrivate)

// Create it through New. The default constructor is public, but it takes no services, so an object
// made with it alone has none of its collaborators.
class CreateAllianceViewModel final : public ICreateAllianceViewModel {
    FERROX_CLASS(CreateAllianceViewModel, ICreateAllianceViewModel)
public:
    VORN_CREATEALLIANCEVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    CreateAllianceViewModel() = default;
    // ArgumentNullException without the reference, the rules, the orders or the digest.
    static ferrox::Ref<CreateAllianceViewModel> New(const CreateAllianceServices& services);

    // Returns the stored holder itself, not a copy of its text, so each caller works on the same
    // value.
    ferrox::Ref<TextHolder> allianceDisplayName() override { return _allianceDisplayName; }
    ferrox::Ref<TextHolder> allianceDescription() override { return _allianceDescription; }
    EditReadable<ferrox::StringRef> allianceBanner() override;
    EditReadable<std::int32_t> allianceCreationCost() override;
    // The name passes the checks and the description holds no typed backslash-n.
    EditReadable<bool> nameIsValid() override;
    EditReadable<std::int32_t> maxNameLength() override;
    void CreateAlliance() override;
    void NextBanner() override;
    void PrevBanner() override;

    // These readers return plain values and are not part of ICreateAllianceViewModel, so the view
    // cannot reach them. The split matches AllianceInfoItemViewModel, where each readable getter
    // is built on a delegate bound to its reader.
    ferrox::StringRef ReadAllianceBanner();
    std::int32_t ReadAllianceCreationCost();
    bool ReadNameIsValid();
    std::int32_t ReadMaxNameLength();
    // Carries no text and does not say which field changed; both holders have to be read again to
    // judge the input.
    void HandleTextChanged();
    // One of the ways a sent creation ends. The screen block taken for the order has to be let go
    // here as well as in HandleCreateFailed and at the screen's end, or the player is left with a
    // screen that takes no input.
    void HandleCreated(ResponseRef response);
    // The creation's command ended without an answer.
    void HandleCreateFailed();
    // Asks the block directly instead of keeping a separate flag, so the answer cannot drift from
    // the block's real state.
    bool IsBlocked() const { return m_Block.IsHeld(); }

protected:
    // Covers the screen closing while an order is still unanswered, when neither handler has run
    // yet. An override also has to pass the call on to the base class, as
    // AllianceInfoItemViewModel::OnDestroyed does after its own clean-up.
    void OnDestroyed() override;

private:
    // Held by value and left out of the field macro: it is an ordinary C++ member that lives
    // exactly as long as the view model and is not among the fields recorded for the runtime.
    Common::ScreenBlock m_Block;
};

// The public entries are the widgets of the screen. The texture factory is private and arrives
// through Setup.
#define VORN_CREATEALLIANCEVIEW_FIELDS(F)                                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      createAllianceCostLabel, ferrox::kFieldPublic)                                               \
    F(ferrox::Ref<UIButton>, createAllianceButton, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UIInput>, allianceNameInput, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UIInput>, allianceDescriptionInput, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<OndraEngine::GameObject>, invalidLabelObject, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UIButton>, nextBannerButton, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UIButton>, prevBannerButton, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UITexture>, bannerTexture, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>,            \
      _textureBindingFactory, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<System::Object>, _eventDelegate, ferrox::kFieldPrivate)

class CreateAllianceView final
    : public UIIoC::Common::Views::FerroxBehaviourView<ICreateAllianceViewModel> {
    // The base is a template instance, and the macro names it in full just as the base list does.
    // The type argument decides which view model the view accepts.
    FERROX_CLASS(CreateAllianceView,
                 UIIoC::Common::Views::FerroxBehaviourView<ICreateAllianceViewModel>)
public:
    VORN_CREATEALLIANCEVIEW_FIELDS(FERROX_DECLARE_FIELD)
    CreateAllianceView() = default;
    // The view has only a constructor without arguments, so its dependency comes in afterwards.
    // Call this before the wiring that uses the factory; AllianceInfoItemView follows the same
    // order, with Setup run right after the prefab is spawned.
    void Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory);
    // The Show methods take finished values and return nothing, which is the shape an Action in a
    // ReadableBinding needs. Rules and checks stay in the view model.
    void ShowMaxLength(std::int32_t length);
    void ShowValid(bool valid);
    void ShowCost(std::int32_t cost);
    // Return in the name field moves on to the description.
    void OnSubmit();

protected:
    void Wire() override;
    // EditAllianceNameView overrides Wire alone, while this view has both halves. A step added to
    // Wire that is not an ordinary binding needs its counterpart here.
    void Unwire() override;
};

// --- renaming

class IEditAllianceNameViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    // The contract between the rename screen and its view model. It keeps the typed name, the name
    // in force and the verdicts on the typed name as separate values, so the view never has to
    // compare names itself.
    FERROX_CLASS(IEditAllianceNameViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IEditAllianceNameViewModel() = default;
    // The text being typed. It is distinct from currentName, which is read-only and does not
    // follow the input.
    virtual ferrox::Ref<TextHolder> editableName() = 0;
    virtual EditReadable<ferrox::StringRef> currentName() = 0;
    virtual EditReadable<std::int32_t> level() = 0;
    virtual EditReadable<ferrox::StringRef> banner() = 0;
    // Separate from canReset because the two can differ: a changed name that breaks the rules can
    // still be put back, though it must not be sent.
    virtual EditReadable<bool> canApply() = 0;
    virtual EditReadable<bool> canReset() = 0;
    virtual EditReadable<std::int32_t> cost() = 0;
    virtual EditReadable<bool> isNameValid() = 0;
    virtual EditReadable<std::int32_t> maxNameLength() = 0;
    virtual void Close() = 0;
    virtual void ApplyChanges() = 0;
    virtual void ResetName() = 0;
};

// Here orders is an IAllianceOrders, while CreateAllianceServices carries an IPlayOrders. Both
// travel as System::Object, so handing over the wrong one compiles.
struct EditAllianceNameServices {
    ferrox::Ref<System::Object> info;            // PlayRules
    ferrox::Ref<System::Object> digest;          // IPlayerAllianceDigest
    ferrox::Ref<System::Object> orders;          // IAllianceOrders
    ferrox::Ref<System::Object> profanityFilter; // the services' ProfanityFilter (may be null)
    ferrox::Ref<Common::EnableScreenCommand> enableScreen;
    ferrox::Ref<Common::MessageDialogCommand> messageDialog;
    ferrox::Ref<Common::SpendGoldDialogCommandShort> notEnoughHC;
    // The way out of the screen, kept as _onExit. The founding struct has landingPage instead,
    // since a new alliance leads on to a page of its own.
    ferrox::Ref<System::Action<>> onExit;
};

// Used like the founding list: one entry per field, with the access as the last argument.
// _initialDisplayName is a plain string beside the _editableName holder, so typing in the input
// does not alter it.
#define VORN_EDITALLIANCENAMEVIEWMODEL_FIELDS(F)                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::TextHolder>, _editableName,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _info, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<System::Object>, _digest, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<System::Object>, _allianceOrders, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules>, _allianceInfo,  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>,                     \
      _enableScreenCommand, ferrox::kFieldPrivate)                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand>, _messageDialog,    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::SpendGoldDialogCommandShort>,             \
      _notEnoughHCCommand, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<System::Action<>>, _onExit, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _profanityFilter, ferrox::kFieldPrivate)                        \
    F(ferrox::StringRef, _initialDisplayName, ferrox::kFieldPrivate)

// New is stricter than AllianceInfoItemViewModel::New, which accepts a digest without a summary
// and requests one. Here the caller has to make sure that the alliance and its summary are present
// before opening the screen.
class EditAllianceNameViewModel final : public IEditAllianceNameViewModel {
    FERROX_CLASS(EditAllianceNameViewModel, IEditAllianceNameViewModel)
public:
    VORN_EDITALLIANCENAMEVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    EditAllianceNameViewModel() = default;
    // Raises "[EditAllianceNameViewModel] There is no alliance" without an alliance and
    // "[EditAllianceNameViewModel] There is no valid summary" before its summary.
    static ferrox::Ref<EditAllianceNameViewModel> New(const EditAllianceNameServices& services);

    // The same holder on each call, so the input and the view model share one text.
    ferrox::Ref<TextHolder> editableName() override { return _editableName; }
    EditReadable<ferrox::StringRef> currentName() override;
    EditReadable<std::int32_t> level() override;
    EditReadable<ferrox::StringRef> banner() override;
    EditReadable<bool> canApply() override;
    EditReadable<bool> canReset() override;
    EditReadable<std::int32_t> cost() override;
    EditReadable<bool> isNameValid() override;
    EditReadable<std::int32_t> maxNameLength() override;
    void Close() override;
    void ApplyChanges() override;
    void ResetName() override;

    // The readers stand in the same order as the readable getters above. There is no ReadCanReset
    // or ReadIsNameValid; ChangesWereMade and ValuesAreValid take their places in that order.
    ferrox::StringRef ReadCurrentName();
    std::int32_t ReadLevel();
    ferrox::StringRef ReadBanner();
    bool ReadCanApply();
    bool ChangesWereMade();
    std::int32_t ReadCost();
    bool ValuesAreValid();
    std::int32_t ReadMaxNameLength();
    // Receives no argument, so the new text has to be taken from _editableName.
    void HandleChanged();
    // Runs when the rename was answered; HandleRenameUnanswered is the ending without an answer
    // and so gets no response to inspect. Each of them has to leave the screen usable again.
    void HandleRenamed(ResponseRef response);
    void HandleRenameUnanswered();
    bool IsBlocked() const { return m_Block.IsHeld(); }

protected:
    // Last chance to end a block whose rename is still under way when the screen goes.
    void OnDestroyed() override;

private:
    // Outside the field macro for the same reason as in CreateAllianceViewModel: a plain C++ value
    // tied to the object's lifetime.
    Common::ScreenBlock m_Block;
};

// Two labels of this view, NameLevelLabel and CostLabel, are LabelLocalization objects, while the
// typed name sits in a UIInput. Only the texture factory is private.
#define VORN_EDITALLIANCENAMEVIEW_FIELDS(F)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      NameLevelLabel, ferrox::kFieldPublic)                                                        \
    F(ferrox::Ref<UITexture>, BannerTexture, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIInput>, NameInput, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<OndraEngine::GameObject>, InvalidNameIndicator, ferrox::kFieldPublic)            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, CostLabel,    \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UIButton>, ResetNameButton, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UIButton>, ApplyChangesButton, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UIButton>, CancelButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>,            \
      _textureBindingFactory, ferrox::kFieldPrivate)

class EditAllianceNameView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IEditAllianceNameViewModel> {
    FERROX_CLASS(EditAllianceNameView,
                 UIIoC::Common::Views::FerroxBehaviourView<IEditAllianceNameViewModel>)
public:
    VORN_EDITALLIANCENAMEVIEW_FIELDS(FERROX_DECLARE_FIELD)
    EditAllianceNameView() = default;
    // Has to come before wiring, for the same reason as in CreateAllianceView.
    void Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory);
    // Name and level share one label, so both arrive in one call; a change of either rewrites the
    // whole text.
    void ShowNameLevel(ferrox::StringRef name, std::int32_t level);
    void ShowValid(bool valid);
    // Kept apart from ShowValid and ShowCanReset, so the apply button, the reset button and the
    // invalid-name mark can each change without the others.
    void ShowCanApply(bool can);
    void ShowCanReset(bool can);
    void ShowCost(std::int32_t cost);
    void ShowMaxLength(std::int32_t length);

protected:
    void Wire() override;
};

// The registrations the composition root runs (default registrators): "CreateAllianceUIState"
// (prefab "CreateAllianceScreen") and "EditAllianceNameUIState" (prefab
// "EditAllianceNameScreen").
class CreateAllianceRegistration final : public System::Object, public DI::IRegistrator {
    // The macro names only System::Object although the C++ class also derives from
    // DI::IRegistrator. AllianceItemInfoRegistration shows how such an interface becomes known to
    // the runtime: its description adds it with AddInterface, next to the default registrator
    // attribute.
    FERROX_CLASS(CreateAllianceRegistration, System::Object)
public:
    CreateAllianceRegistration() = default;
    void Register(DI::Container* container) override;
};

class EditAllianceNameRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(EditAllianceNameRegistration, System::Object)
public:
    EditAllianceNameRegistration() = default;
    void Register(DI::Container* container) override;
};

// Makes the classes known to the runtime image. That is separate from the two registrations above,
// which fill a DI container; a new class in this header needs its entry here even if no container
// creates it.
void RegisterAllianceEditorClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew
