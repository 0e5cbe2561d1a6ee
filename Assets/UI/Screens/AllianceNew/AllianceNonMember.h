// The landing page of a player without an alliance: up to 20 suggested alliances (asked for
// once, when the screen opens, with the screen blocked until the answer or the failure), the
// price of founding one, and the create, search and help buttons. A change of the player's
// alliance leaves for the landing page.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/ScrollViews/UIVirtualGridScroll.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/AllianceNew/AllianceInfoItem.h"
#include "UI/Screens/AllianceNew/AllianceScreenDelegates.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Common/ScreenBlock.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "engine-api/Objects/Transform.h"

#include <cstdint>

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
// A forward declaration is enough here, since the rules appear only as the type of a reference
// field; the source file that calls them includes the full class.
class PlayRules;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew {

using DigestList = System::Collections::Generic::List<ferrox::Ref<System::Object>>;
using AllianceItems =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<System::Object>,
                                                  ferrox::Ref<IAllianceInfoItemViewModel>>;

// All that the view knows of its view-model: two observable values to bind and three handlers for
// its buttons. The view can therefore work with another implementation unchanged.
class IAllianceNonMemberViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAllianceNonMemberViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAllianceNonMemberViewModel() = default;
    // One row view-model per suggested digest; the collection makes them and destroys them, so the
    // view must not destroy one itself.
    virtual ferrox::Ref<AllianceItems> items() = 0;
    virtual ItemReadable<std::int32_t> allianceCreationCost() = 0;
    virtual void ShowHelp() = 0;
    virtual void Create() = 0;
    virtual void Search() = 0;
};

// Bundles what New needs, filled from the container by the registration. Several members are typed
// as plain objects and cast when used, so a wrong type is not caught by the compiler.
struct AllianceNonMemberServices {
    ferrox::Ref<System::Object> info;         // PlayRules
    ferrox::Ref<System::Object> audioManager; // IAudioManager (may be null)
    ferrox::Ref<System::Object> playerDigest; // IPlayerAllianceDigest
    // Run when the player's alliance changes; when null, such a change has no effect on the
    // screen.
    ferrox::Ref<System::Action<>> landingPage;
    // When null, no suggestions are requested and the list stays empty.
    ferrox::Ref<System::Object> vornOnRequests; // IVornOnRequests
    ferrox::Ref<AllianceInfoItemViewModelFactory> itemsFactory;
    // One action per button; a null one leaves its button without effect.
    ferrox::Ref<System::Action<>> onCreate, onShowHelp, onShowSearch;
    // When null, the request still runs, but the screen is not blocked meanwhile.
    ferrox::Ref<Common::EnableScreenCommand> enableScreen;
};

// Each entry gives a type, a name and flags to the macro passed as F. The class body and the
// description in the source file both expand this list, so a field is added or renamed here only.
// _operation holds the suggestion request and is set back to null by the answer, the failure or
// the destruction.
#define VORN_ALLIANCENONMEMBERVIEWMODEL_FIELDS(F)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _info, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<System::Object>, _playerDigest, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Action<>>, _navigateToAllianceLandingPage, ferrox::kFieldPrivate)        \
    F(ferrox::Ref<System::Object>, _vornOnRequests, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceInfoItemViewModelFactory>,   \
      _itemsFactory, ferrox::kFieldPrivate)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::DigestList>, _allianceList,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _onCreate, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Action<>>, _onShowHelp, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Action<>>, _onShowSearch, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>, _enableScreen,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _audioManager, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Object>, _operation, ferrox::kFieldPrivate)

// Create it with New, not the default constructor: the price query and MakeItem use _info and
// _itemsFactory without testing them, and only New guarantees both. New also subscribes to the
// player's digest and sends the request, which OnDestroyed undoes.
class AllianceNonMemberViewModel final : public IAllianceNonMemberViewModel {
    FERROX_CLASS(AllianceNonMemberViewModel, IAllianceNonMemberViewModel)
public:
    // Sent along with the request as its limit. The answer's handler does no counting of its own
    // and appends whatever it receives.
    static constexpr std::int32_t MAX_GROUPS_RETURNED = 20;
    VORN_ALLIANCENONMEMBERVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AllianceNonMemberViewModel() = default;
    // ArgumentNullException without the rules, the player's digest or the items factory.
    static ferrox::Ref<AllianceNonMemberViewModel> New(const AllianceNonMemberServices& services);

    ferrox::Ref<AllianceItems> items() override;
    ItemReadable<std::int32_t> allianceCreationCost() override;
    void ShowHelp() override;
    void Create() override;
    void Search() override;

    // This function and the next two serve the observable values: the digests, a row for one
    // digest, and the price. The handlers after them are called back by the request and by the
    // player's digest.
    ferrox::Ref<DigestList> ReadAlliances();
    ferrox::Ref<IAllianceInfoItemViewModel> MakeItem(ferrox::Ref<System::Object> digest);
    std::int32_t ReadAllianceCreationCost();
    // Accepts null as an answer without suggestions.
    void OnGetRandomGroupsResponse(
        ferrox::Ref<::Vorn::Plexa::Collections::Generic::LinqList<ferrox::Ref<System::Object>>>
            alliances);
    void HandleSuggestionFailed();
    void HandleAllianceChanged();
    // True from the moment the block is taken until the answer, the failure or the destruction
    // releases it. It stays false when there is no command to block with, even while a request is
    // running.
    bool IsBlocked() const { return m_Block.IsHeld(); }

protected:
    void OnDestroyed() override;

private:
    // Called once, by New, after the fields it reads have been assigned.
    void SuggestAlliances();
    // A plain C++ member outside the field list above, so the class description does not record
    // it.
    Common::ScreenBlock m_Block;
};

// The public entries are the widgets, and the code tests each for null before use. The two private
// ones come from Setup.
#define VORN_ALLIANCENONMEMBERVIEW_FIELDS(F)                                                       \
    F(ferrox::Ref<UIVirtualGrid>, ItemsRoot, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UICustomScrollView>, ItemsScroll, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<UIVirtualGridScroll>, ItemVisibilityProvider, ferrox::kFieldPublic)              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UIButton>, HelpButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, CreateButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      CreateAllianceCostLabel, ferrox::kFieldPublic)                                               \
    F(ferrox::Ref<UIButton>, SearchButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceInfoItemViewFactory>,        \
      _itemViewFactory, ferrox::kFieldPrivate)                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceInfoItemViewDisposer>,       \
      _itemViewDisposer, ferrox::kFieldPrivate)

// The suggestions are a virtual list: only the rows the visibility provider reports visible
// have views, taken from and given back to a pool over the factory and the disposer.
class AllianceNonMemberView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAllianceNonMemberViewModel> {
    FERROX_CLASS(AllianceNonMemberView,
                 UIIoC::Common::Views::FerroxBehaviourView<IAllianceNonMemberViewModel>)
public:
    VORN_ALLIANCENONMEMBERVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AllianceNonMemberView() = default;
    // Must run before the list makes its first row, since making a row without a factory raises
    // the null-reference error.
    void Setup(ferrox::Ref<AllianceInfoItemViewFactory> itemViewFactory,
               ferrox::Ref<AllianceInfoItemViewDisposer> itemViewDisposer);
    // This and RemoveItemView are the list binding's way to get and give back row views. A row
    // made here should leave through RemoveItemView so that it reaches the disposer.
    ferrox::Ref<AllianceInfoItemView> CreateItemView();
    void RemoveItemView(ferrox::Ref<AllianceInfoItemView> view);
    // Handed to the list binding as its last callback, to let the grid lay out its rows again.
    void Reposition();
    void ResetScroll();
    void ShowCost(std::int32_t cost);

protected:
    // Needs the view-model to be set already, because it reads the collection and the price from
    // it.
    void Wire() override;
    void Unwire() override;
};

// The registration the composition root runs (a default registrator): the state
// "AllianceNonMemberUIState" (titled "IDS_MAINBARTITLE_ALLIANCE", prefab "AllianceNonMemberView").
class AllianceNonMemberRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(AllianceNonMemberRegistration, System::Object)
public:
    AllianceNonMemberRegistration() = default;
    // Only files the recipe for the state; no view-model is made and no request is sent until the
    // state's function runs and the screen is built.
    void Register(DI::Container* container) override;
};

void RegisterAllianceNonMemberClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew
