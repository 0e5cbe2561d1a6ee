// The summary editor: a member edits the own alliance's description and banner and its
// recruitment (policy, minimum level and battle rank). Applying asks first, then sends the
// summary order, the recruitment order or both; the screen leaves once every order sent has
// answered and all of them passed. A typed backslash followed by "n" is refused (stored
// descriptions write each line break so): the hint shows and nothing is sent.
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
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/Array.h"

#include <cstdint>

namespace ferrox {
// A forward declaration is enough here, because the header takes an Image by reference and never
// touches its members.
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
// Named in this header just as the template argument of the _info field. Code that calls into the
// rules needs the full type.
class PlayRules;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew {

// Two kinds of value cross between view and view model. A readable is for values the view model
// works out itself, while a holder is a shared object that either side can reach through its Ref.
template <class T> using SummaryReadable = UIIoC::Common::ViewModels::ReadableRef<T>;
template <class T> using SummaryHolder = UIIoC::Common::ViewModels::ValueHolder<T>;

// The view is written against this interface and not the concrete class, so a member the screen
// needs has to be declared here first.
class IEditSummaryViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IEditSummaryViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IEditSummaryViewModel() = default;
    virtual SummaryReadable<ferrox::StringRef> name() = 0;
    virtual SummaryReadable<std::int32_t> level() = 0;
    // Handed out as a holder and not a readable, because the player edits this text. The same goes
    // for the three recruitment values below.
    virtual ferrox::Ref<SummaryHolder<ferrox::Ref<System::String>>> description() = 0;
    // Readable, unlike the description: the player never types a banner, but steps through the
    // choices with NextBanner and PrevBanner.
    virtual SummaryReadable<ferrox::StringRef> banner() = 0;
    virtual ferrox::Ref<SummaryHolder<std::int32_t>> recruitmentLevel() = 0;
    virtual ferrox::Ref<SummaryHolder<std::int32_t>> recruitmentBattleRank() = 0;
    virtual ferrox::Ref<SummaryHolder<RecruitmentPolicy>> recruitmentPolicy() = 0;
    virtual SummaryReadable<bool> canApply() = 0;
    // False while the description holds a typed backslash-n.
    virtual SummaryReadable<bool> descriptionIsValid() = 0;
    virtual void Exit() = 0;
    virtual void ApplyChanges() = 0;
    virtual void ShowRecruitment() = 0;
    virtual void NextBanner() = 0;
    virtual void PrevBanner() = 0;
};

// Bundles what New needs. The first four members are plain System::Object references, so the
// compiler accepts any object there; the type noted beside each one is a precondition the caller
// must meet. A mix-up of digest and orders, for example, still compiles.
struct EditSummaryServices {
    // Has no counterpart among the view model's fields, whereas the other services do.
    ferrox::Ref<System::Object> reference; // IReference
    ferrox::Ref<System::Object> info;      // PlayRules
    ferrox::Ref<System::Object> digest;    // IPlayerAllianceDigest
    ferrox::Ref<System::Object> orders;    // IAllianceOrders
    ferrox::Ref<Common::EnableScreenCommand> enableScreen;
    ferrox::Ref<Common::MessageDialogCommand> messageDialog;
    // Both actions have the same type, so swapping them compiles without a warning and sends the
    // player to the wrong place.
    ferrox::Ref<System::Action<>> landingPage, onExit;
    ferrox::Ref<Common::ConfirmationDialogCommand> askConfirmation;
};

// The field list is a macro that takes another macro, F, and calls it with type, name and access
// flag for each field. Types are spelled from the global namespace so that the list can expand
// anywhere. Angle brackets do not shield commas from the preprocessor, so a type such as a
// two-argument template would split into two arguments and break the expansion. The _initial
// fields pair with live values: _initialBannerNum with _bannerNum, and
// _initialRecruitmentExclusivity, despite its name, with _recruitmentPolicy, the one holder of
// that type.
#define VORN_EDITSUMMARYVIEWMODEL_FIELDS(F)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _info, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<System::Object>, _allianceDigest, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<System::Object>, _allianceOrders, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>,                     \
      _enableScreenCommand, ferrox::kFieldPrivate)                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand>, _messageDialog,    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _navigateToAllianceLandingPage, ferrox::kFieldPrivate)        \
    F(ferrox::Ref<System::Action<>>, _onExit, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::ConfirmationDialogCommand>,               \
      _askConfirmation, ferrox::kFieldPrivate)                                                     \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>>, _banners,                \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::StringRef, _initialDescription, ferrox::kFieldPrivate)                               \
    F(std::int32_t, _initialBannerNum, ferrox::kFieldPrivate)                                      \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::RecruitmentPolicy,                               \
      _initialRecruitmentExclusivity, ferrox::kFieldPrivate)                                       \
    F(std::int32_t, _initialRecruitmentLevel, ferrox::kFieldPrivate)                               \
    F(std::int32_t, _initialRecruitmentBattleRank, ferrox::kFieldPrivate)                          \
    F(bool, _summaryChanging, ferrox::kFieldPrivate)                                               \
    F(bool, _recruitmentChanging, ferrox::kFieldPrivate)                                           \
    F(bool, _anyRefused, ferrox::kFieldPrivate)                                                    \
    F(std::int32_t, _bannerNum, ferrox::kFieldPrivate)                                             \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::AllianceNew::SummaryHolder<ferrox::Ref<System::String>>>, \
      _allianceDescription, ferrox::kFieldPrivate)                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::SummaryHolder<                       \
          ::Vorn::Tarnwick::UIIoC::Game::AllianceNew::RecruitmentPolicy>>,                         \
      _recruitmentPolicy, ferrox::kFieldPrivate)                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::SummaryHolder<std::int32_t>>,        \
      _recruitmentLevel, ferrox::kFieldPrivate)                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::SummaryHolder<std::int32_t>>,        \
      _recruitmentBattleRank, ferrox::kFieldPrivate)

// Work on the two orders is kept apart throughout: a changed test, an answer handler, an
// unanswered handler, a changing flag and a screen block for each. A change to one side usually
// needs its twin checked.
class EditSummaryViewModel final : public IEditSummaryViewModel {
    FERROX_CLASS(EditSummaryViewModel, IEditSummaryViewModel)
public:
    // Expands the list above into member declarations, so a new field is added to the list and not
    // here.
    VORN_EDITSUMMARYVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    EditSummaryViewModel() = default;
    // Raises "[EditSummaryViewModel] There is no alliance" without an alliance and
    // "[EditSummaryViewModel] There is no valid summary" before its summary.
    static ferrox::Ref<EditSummaryViewModel> New(const EditSummaryServices& services);

    SummaryReadable<ferrox::StringRef> name() override;
    SummaryReadable<std::int32_t> level() override;
    // Returns the view model's own holder, not a copy, so text written through it is the text the
    // view model later reads.
    ferrox::Ref<SummaryHolder<ferrox::Ref<System::String>>> description() override {
        return _allianceDescription;
    }
    // The string is derived: the view model keeps the current banner as a number, _bannerNum,
    // beside the list _banners.
    SummaryReadable<ferrox::StringRef> banner() override;
    ferrox::Ref<SummaryHolder<std::int32_t>> recruitmentLevel() override {
        return _recruitmentLevel;
    }
    ferrox::Ref<SummaryHolder<std::int32_t>> recruitmentBattleRank() override {
        return _recruitmentBattleRank;
    }
    ferrox::Ref<SummaryHolder<RecruitmentPolicy>> recruitmentPolicy() override {
        return _recruitmentPolicy;
    }
    SummaryReadable<bool> canApply() override;
    SummaryReadable<bool> descriptionIsValid() override;
    void Exit() override;
    void ApplyChanges() override;
    void ShowRecruitment() override;
    void NextBanner() override;
    void PrevBanner() override;

    // The five Read methods return the bare values behind the readables above. ReadLevel, for
    // example, gives the std::int32_t that level() wraps.
    ferrox::StringRef ReadName();
    std::int32_t ReadLevel();
    ferrox::StringRef ReadBanner();
    bool ReadCanApply();
    bool ReadDescriptionIsValid();
    // Kept separate from the recruitment test because the two groups travel in different orders.
    // If just the minimum level goes from 10 to 12, recruitment has changed and the summary has
    // not, so one order is enough. A new editable value must count in one of the two tests, or
    // editing it alone would go unnoticed.
    bool SummaryWasChanged();
    bool RecruitmentWasChanged();
    void Confirmed();
    // The empty body leaves the edits, the initial values and both blocks exactly as they were.
    void DoNothing() {}
    void HandleChanged();
    // The two answers arrive independently and in either order, so neither handler may assume that
    // the other has run. With both orders sent, the first answer must not close the screen while
    // the second is pending.
    void HandleSummaryChanged(ResponseRef response);
    void HandleRecruitmentChanged(ResponseRef response);
    // Takes no response, since there is none to inspect. An order that goes unanswered therefore
    // needs its own path to finish.
    void HandleSummaryUnanswered();
    void HandleRecruitmentUnanswered();
    void HandlePlayerKickedFromAlliance();
    // Const, so asking for the count leaves the view model's own fields unchanged.
    std::int32_t HeldBlocks() const;

protected:
    void OnDestroyed() override;

private:
    void TryExit();
    // One block per order, so that ending the first order's block does not end the second's. Both
    // are held by value and sit outside the field list, so they last exactly as long as the view
    // model.
    Common::ScreenBlock m_SummaryBlock;
    Common::ScreenBlock m_RecruitmentBlock;
};

// Same macro scheme as the view model's list. The widgets are flagged public; the texture factory
// is the one private entry, and its type is the one Setup takes.
#define VORN_EDITSUMMARYVIEW_FIELDS(F)                                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      NameLevelLabel, ferrox::kFieldPublic)                                                        \
    F(ferrox::Ref<UITexture>, BannerTexture, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIButton>, NextBannerButton, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UIButton>, PrevBannerButton, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, ApplyButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, ChangePolicyButton, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UIInput>, DescriptionInput, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UIInput>, MinLevelInput, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIInput>, MinRankInput, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, PolicyLabel,  \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      PolicyDescriptionLabel, ferrox::kFieldPublic)                                                \
    F(ferrox::ArrayRef<ferrox::Ref<OndraEngine::GameObject>>, PolicyDots, ferrox::kFieldPublic)    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>,            \
      _textureBindingFactory, ferrox::kFieldPrivate)

// Bound to the interface, so the view cannot reach the concrete class's Read methods or handlers
// without a cast.
class EditSummaryView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IEditSummaryViewModel> {
    FERROX_CLASS(EditSummaryView, UIIoC::Common::Views::FerroxBehaviourView<IEditSummaryViewModel>)
public:
    VORN_EDITSUMMARYVIEW_FIELDS(FERROX_DECLARE_FIELD)
    EditSummaryView() = default;
    void Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory);
    // Takes both values together because they share one label, NameLevelLabel. When either
    // changes, the text has to be built again from both.
    void ShowNameLevel(ferrox::StringRef name, std::int32_t level);
    void ShowPolicy(RecruitmentPolicy policy);
    void ShowCanApply(bool can);

protected:
    void Wire() override;
};

// The registration the composition root runs (a default registrator): "EditSummaryUIState"
// (prefab "EditSummaryScreen").
class EditSummaryRegistration final : public System::Object, public DI::IRegistrator {
    // Names System::Object alone as the base; IRegistrator is joined through ordinary C++
    // inheritance in the line above.
    FERROX_CLASS(EditSummaryRegistration, System::Object)
public:
    EditSummaryRegistration() = default;
    // The container comes as a raw pointer, so the signature takes no share in its ownership.
    void Register(DI::Container* container) override;
};

// Takes the image by non-const reference, so the caller must own a live one and should expect it
// to be modified.
void RegisterEditSummaryClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew
