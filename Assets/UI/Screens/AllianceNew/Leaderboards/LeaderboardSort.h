// The league choice over the alliance leaderboard: one row per alliance-war league of the
// reference, in the reference's order, the leaderboard's current league preselected; a tap
// selects exactly one row, Apply closes and hands the chosen league back, Close and the cross
// only close.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/AllianceNew/AllianceScreenDelegates.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

#include <cstdint>

namespace ferrox {
// A forward declaration is enough here, because the header only names Image by reference in
// RegisterLeaderboardSortClasses.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards {

// The state and prefab names are plain strings that nothing checks at compile time, so a rename
// here must be matched wherever the state or the prefab is named.
inline constexpr const char* kLeaderboardSortState = "AllianceLeaderboardSortUIState";
inline constexpr const char* kLeaderboardSortPrefab = "AllianceLeaderboardSortView";
inline constexpr const char* kLeaderboardSortItemPrefab = "AllianceLeaderboardSortItemView";

template <class T> using SortReadable = UIIoC::Common::ViewModels::ReadableRef<T>;
using LeagueRefPtr = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Alliances::AWLeagueRef>;

// Declared ahead of its body because the two depend on each other: the delegate type takes a row,
// and the row's interface takes that delegate in add_OnSelected.
class IAllianceLeaderboardSortItemViewModel;
using SortItemSelected = System::Action<ferrox::Ref<IAllianceLeaderboardSortItemViewModel>>;

// What the dialog and the row view know of a row. The view shows the readables and the selection,
// and a tap enters through Click. Whoever listens gets the row itself as the argument, so one
// handler can serve all rows and still tell which was tapped.
class IAllianceLeaderboardSortItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAllianceLeaderboardSortItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAllianceLeaderboardSortItemViewModel() = default;
    virtual void add_OnSelected(ferrox::Ref<SortItemSelected> handler) = 0;
    virtual void remove_OnSelected(ferrox::Ref<SortItemSelected> handler) = 0;
    // Hands out the ValueHolder itself, unlike the three readables below, so everyone who asks
    // shares one object and sees the same selection state.
    virtual ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<bool>> selected() = 0;
    virtual SortReadable<std::int32_t> leagueIndex() = 0;
    virtual SortReadable<ferrox::StringRef> leagueName() = 0;
    virtual SortReadable<LeagueRefPtr> leagueRef() = 0;
    virtual void Click() = 0;
};

// The field list is written once and expanded through the macro passed as F, which gets a type, a
// name and an access flag. FERROX_DECLARE_FIELD turns it into members in the class below. A type
// with a comma between its template arguments would be split into two macro arguments, so such a
// type needs an alias first. The types are spelled from the global namespace, so the list does not
// depend on where it is expanded.
#define VORN_ALLIANCELEADERBOARDSORTITEMVIEWMODEL_FIELDS(F)                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Alliances::AWLeagueRef>, _leagueRef,   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueHolder<bool>>, _selected,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::SortItemSelected>,     \
      OnSelected, ferrox::kFieldPrivate)

class AllianceLeaderboardSortItemViewModel final : public IAllianceLeaderboardSortItemViewModel {
    FERROX_CLASS(AllianceLeaderboardSortItemViewModel, IAllianceLeaderboardSortItemViewModel)
public:
    VORN_ALLIANCELEADERBOARDSORTITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AllianceLeaderboardSortItemViewModel() = default;
    static ferrox::Ref<AllianceLeaderboardSortItemViewModel> New(LeagueRefPtr league);

    void add_OnSelected(ferrox::Ref<SortItemSelected> handler) override;
    void remove_OnSelected(ferrox::Ref<SortItemSelected> handler) override;
    // Returns the stored holder and not a fresh one, so a binding made on an earlier result stays
    // attached to the current selection.
    ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<bool>> selected() override {
        return _selected;
    }
    SortReadable<std::int32_t> leagueIndex() override;
    SortReadable<ferrox::StringRef> leagueName() override;
    SortReadable<LeagueRefPtr> leagueRef() override;
    void Click() override;

    std::int32_t ReadLeagueIndex();
    ferrox::StringRef ReadLeagueName();
    // Returns the league reference as stored, which may be null if the row was given none.
    LeagueRefPtr ReadLeagueRef() { return _leagueRef; }
    // An empty handler with the signature of SortItemSelected. Being static, it needs no row to
    // exist.
    static void Ignore(ferrox::Ref<IAllianceLeaderboardSortItemViewModel>) {}
};

using SortLeagueList = System::Collections::Generic::List<LeagueRefPtr>;
using SortItems = UIIoC::Common::ViewModels::DelegateCollection<
    LeagueRefPtr, ferrox::Ref<IAllianceLeaderboardSortItemViewModel>>;

// What the dialog view knows of the dialog: the rows and two ways out. Only ClickApply is meant to
// hand a league back, so a button that merely dismisses the dialog belongs on ClickClose.
class IAllianceLeaderboardSortViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAllianceLeaderboardSortViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAllianceLeaderboardSortViewModel() = default;
    virtual ferrox::Ref<SortItems> items() = 0;
    virtual void ClickApply() = 0;
    virtual void ClickClose() = 0;
};

// The play rules are held as a plain System::Object, so code that needs the leagues has to cast
// them first. No field here keeps a chosen row: the choice lives in the selected value of the
// rows, while _defaultLeagueRef is the league the dialog was opened with.
#define VORN_ALLIANCELEADERBOARDSORTVIEWMODEL_FIELDS(F)                                            \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::                       \
                      AllianceLeaderboardSortItemViewModelFactory>,                                \
      _itemsFactory, ferrox::kFieldPrivate)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Alliances::AWLeagueRef>,               \
      _defaultLeagueRef, ferrox::kFieldPrivate)                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::LeagueApplied>, _apply,              \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)

class AllianceLeaderboardSortViewModel final : public IAllianceLeaderboardSortViewModel {
    FERROX_CLASS(AllianceLeaderboardSortViewModel, IAllianceLeaderboardSortViewModel)
public:
    VORN_ALLIANCELEADERBOARDSORTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AllianceLeaderboardSortViewModel() = default;
    // playInfo: the play rules (their reference lists the leagues).
    static ferrox::Ref<AllianceLeaderboardSortViewModel>
    New(ferrox::Ref<System::Object> playInfo,
        ferrox::Ref<AllianceLeaderboardSortItemViewModelFactory> itemsFactory,
        LeagueRefPtr defaultLeague, ferrox::Ref<LeagueApplied> apply,
        ferrox::Ref<System::Action<>> close);

    ferrox::Ref<SortItems> items() override;
    void ClickApply() override;
    void ClickClose() override;

    // ReadLeagues, MakeItem and RemoveItem fit the two type arguments of SortItems: a list of
    // leagues as the source, a row made for a league, and a row let go again.
    ferrox::Ref<SortLeagueList> ReadLeagues();
    ferrox::Ref<IAllianceLeaderboardSortItemViewModel> MakeItem(LeagueRefPtr league);
    void RemoveItem(ferrox::Ref<IAllianceLeaderboardSortItemViewModel> item);
    // Has the signature of SortItemSelected, so it can be attached to a row's OnSelected and
    // receives the tapped row.
    void HandleItemSelected(ferrox::Ref<IAllianceLeaderboardSortItemViewModel> item);
    // Compares identity and not content: two separate objects describing the same league count as
    // different, while two nulls count as the same. A league to be matched must therefore be the
    // very object that the reference lists.
    static bool SameLeague(LeagueRefPtr a, LeagueRefPtr b) { return a.Get() == b.Get(); }
};

// Needed before its definition because the dialog view's methods below take and return row views.
class AllianceLeaderboardSortItemView;

#define VORN_ALLIANCELEADERBOARDSORTVIEW_FIELDS(F)                                                 \
    F(ferrox::Ref<UIButton>, ApplyButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, CrossButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIGrid>, ItemsRoot, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::                       \
                      AllianceLeaderboardSortItemViewFactory>,                                     \
      _itemViewFactory, ferrox::kFieldPrivate)

// CreateItem, PlaceItem and RemoveItem have the same shapes as the factory, placer and remover
// that LeaderboardView passes to its collection binding, so a change to one signature has to suit
// that binding too.
class AllianceLeaderboardSortView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAllianceLeaderboardSortViewModel> {
    FERROX_CLASS(AllianceLeaderboardSortView,
                 UIIoC::Common::Views::FerroxBehaviourView<IAllianceLeaderboardSortViewModel>)
public:
    VORN_ALLIANCELEADERBOARDSORTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AllianceLeaderboardSortView() = default;
    void Setup(ferrox::Ref<AllianceLeaderboardSortItemViewFactory> itemViewFactory);
    ferrox::Ref<AllianceLeaderboardSortItemView>
    CreateItem(ferrox::Ref<IAllianceLeaderboardSortItemViewModel> item);
    void PlaceItem(ferrox::Ref<AllianceLeaderboardSortItemView> view, std::int32_t index);
    void RemoveItem(ferrox::Ref<AllianceLeaderboardSortItemView> view, std::int32_t index);
    void Reposition();

protected:
    void Wire() override;
    void Unwire() override;
};

#define VORN_ALLIANCELEADERBOARDSORTITEMVIEW_FIELDS(F)                                             \
    F(ferrox::Ref<UILabel>, LeagueName, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<OndraEngine::GameObject>, SelectedGroup, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UIButton>, Button, ferrox::kFieldPublic)

class AllianceLeaderboardSortItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAllianceLeaderboardSortItemViewModel> {
    FERROX_CLASS(AllianceLeaderboardSortItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IAllianceLeaderboardSortItemViewModel>)
public:
    VORN_ALLIANCELEADERBOARDSORTITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AllianceLeaderboardSortItemView() = default;
    // Takes both values because they share one label: index 3 and the name "Gold" read "3. GOLD"
    // in the format noted at SortItemText.
    void ShowName(std::int32_t index, ferrox::StringRef name);
    void ShowSelected(bool selected);

protected:
    void Wire() override;
};

// "<index>. <NAME>", the name upper-cased.
ferrox::StringRef SortItemText(std::int32_t index, const System::String* name);

// The dialog's registration (a default registrator): the two dispatchers, the state
// "AllianceLeaderboardSortUIState" (prefab "AllianceLeaderboardSortView"), the row factory and
// the row view factory (prefab "AllianceLeaderboardSortItemView").
class ScheduleDialogRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(ScheduleDialogRegistration, System::Object)
public:
    ScheduleDialogRegistration() = default;
    void Register(DI::Container* container) override;
};

void RegisterLeaderboardSortClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards
