// The season rewards dialog of the alliance war: while a season runs, every league's rewards by
// leaderboard position and for every alliance of the league, with the reset date; after it, what
// the player was granted. Closing it after a season-ended notification marks the notification
// read and claims the granted rewards.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "Game/Model/Enums/AnalyticCodes.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "UI/Framework/ScrollViews/UIWidgetGrid.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/AllianceNew/AllianceScreenDelegates.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

#include <cstdint>

namespace ferrox {
// Forward declarations are enough here, because this header uses these types only through
// references, pointers and Ref.
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Prizes {
class RewardRef;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::RankingsRewards {

namespace RA = Tarnwick::Game::Model::Reference::Alliances;
using ItemCurrency = Tarnwick::Game::Model::Enums::ItemCurrency;
// Short name for the readable wrapper that each property of the view models below returns.
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;

// The kind decides which of a line's values carry meaning. The numbers are explicit and the enum
// is registered with the runtime, so append new kinds rather than renumbering.
enum class LeagueRewardViewModelType : std::int32_t {
    Title = 0,
    // A heading within a league. It shows either a range of positions or, without bounds, all
    // alliances of the league.
    AdditionalTitle = 1,
    Item = 2,
    Currency = 3
};
FERROX_ENUM(LeagueRewardViewModelType);

// What a line view sees of a line. All kinds share this one interface, so a view has to read
// type() first and then only the values that belong to that kind.
class ILeagueRewardsViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(ILeagueRewardsViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    ILeagueRewardsViewModel() = default;
    virtual Readable<LeagueRewardViewModelType> type() = 0;
    // The league's index, starting at 0, or -1 for a line without a league.
    virtual Readable<std::int32_t> rank() = 0;
    // The first position of the band, or -1 when the line has no season reward; rankTo follows the
    // same rule for the last position.
    virtual Readable<std::int32_t> rankFrom() = 0;
    virtual Readable<std::int32_t> rankTo() = 0;
    // Used by both item and currency lines; heading lines do not set it.
    virtual Readable<std::int32_t> count() = 0;
    // Set for item lines only.
    virtual Readable<ferrox::StringRef> itemName() = 0;
    virtual Readable<ItemCurrency> currency() = 0;
};

// The single list of the line's fields. It is expanded once to declare them in the class and once
// to record them in the runtime description, so both stay in step. The types are fully qualified
// so that the macro does not depend on the namespace where it is expanded.
#define VORN_LEAGUEREWARDSVIEWMODEL_FIELDS(F)                                                      \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::RankingsRewards::                  \
          LeagueRewardViewModelType,                                                               \
      _type, ferrox::kFieldPrivate)                                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Alliances::AWLeagueRef>, _league,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Alliances::SeasonRewardRef>,           \
      _seasonReward, ferrox::kFieldPrivate)                                                        \
    F(std::int32_t, _count, ferrox::kFieldPrivate)                                                 \
    F(ferrox::StringRef, _itemName, ferrox::kFieldPrivate)                                         \
    F(::Vorn::Tarnwick::Game::Model::Enums::ItemCurrency, _currency, ferrox::kFieldPrivate)

// One line of the list: a league's title, a positions title, an item or a currency.
class LeagueRewardsViewModel final : public ILeagueRewardsViewModel {
    FERROX_CLASS(LeagueRewardsViewModel, ILeagueRewardsViewModel)
public:
    VORN_LEAGUEREWARDSVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    LeagueRewardsViewModel() = default;
    // The four factories are the intended way to make a line: each sets _type together with the
    // values its kind needs and leaves the others at their defaults.
    static ferrox::Ref<LeagueRewardsViewModel> Title(ferrox::Ref<RA::AWLeagueRef> league);
    static ferrox::Ref<LeagueRewardsViewModel>
    AdditionalTitle(ferrox::Ref<RA::AWLeagueRef> league, ferrox::Ref<RA::SeasonRewardRef> reward);
    // The name is the finished text, already localized where needed, as with the alliance XP line.
    static ferrox::Ref<LeagueRewardsViewModel> Item(std::int32_t count, ferrox::StringRef name);
    static ferrox::Ref<LeagueRewardsViewModel> Currency(std::int32_t count, ItemCurrency currency);

    Readable<LeagueRewardViewModelType> type() override;
    Readable<std::int32_t> rank() override;
    Readable<std::int32_t> rankFrom() override;
    Readable<std::int32_t> rankTo() override;
    Readable<std::int32_t> count() override;
    Readable<ferrox::StringRef> itemName() override;
    Readable<ItemCurrency> currency() override;

    // The Read methods compute the plain values, and the properties above wrap them. They are
    // public members so that the delegates and the runtime description can name them.
    LeagueRewardViewModelType ReadType() { return _type; }
    std::int32_t ReadRank();
    std::int32_t ReadRankFrom();
    std::int32_t ReadRankTo();
    std::int32_t ReadCount() { return _count; }
    ferrox::StringRef ReadItemName() { return _itemName; }
    ItemCurrency ReadCurrency() { return _currency; }
};

using LineList = System::Collections::Generic::List<ferrox::Ref<ILeagueRewardsViewModel>>;
using LineCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<ILeagueRewardsViewModel>,
                                                  ferrox::Ref<ILeagueRewardsViewModel>>;

// What the dialog's view binds to. The three values and the collection are read separately, and
// Close is the one action that goes back to the view model.
class IRankingsRewardsViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IRankingsRewardsViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IRankingsRewardsViewModel() = default;
    // A default date when there is no season, so it has to be read together with isSeasonActive.
    virtual Readable<System::DateTime> dateEnd() = 0;
    virtual Readable<bool> isSeasonActive() = 0;
    // True for a running season whatever its contents, else true only if granted rewards exist.
    virtual Readable<bool> hasRewards() = 0;
    virtual ferrox::Ref<LineCollection> ranksRewards() = 0;
    // Runs the notification callback, if there is one, and then the close callback.
    virtual void Close() = 0;
};

// Declares and records the dialog's fields in one place. _alliance is kept as a plain object and
// cast on each use, _season is fixed when the dialog is made, and _vms is the list currently being
// filled.
#define VORN_RANKINGSREWARDSVIEWMODEL_FIELDS(F)                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _info, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<System::Object>, _alliance, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Action<>>, _onReceiveNotification, ferrox::kFieldPrivate)                \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Alliances::SeasonRef>, _season,        \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::RankingsRewards::LineList>,    \
      _vms, ferrox::kFieldPrivate)

// Decides which rewards to list and builds their lines. It does not itself claim or mark anything;
// that is left to the callbacks it was given.
class RankingsRewardsViewModel final : public IRankingsRewardsViewModel {
    FERROX_CLASS(RankingsRewardsViewModel, IRankingsRewardsViewModel)
public:
    VORN_RANKINGSREWARDSVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    RankingsRewardsViewModel() = default;
    // info: the play rules (ArgumentNullException); alliance: an IAllianceDigest whose
    // information gives the season and the leagues (none: no season, no leagues).
    static ferrox::Ref<RankingsRewardsViewModel>
    New(ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> alliance,
        ferrox::Ref<System::Action<>> onReceiveNotification, ferrox::Ref<System::Action<>> close);

    Readable<System::DateTime> dateEnd() override;
    Readable<bool> isSeasonActive() override;
    Readable<bool> hasRewards() override;
    ferrox::Ref<LineCollection> ranksRewards() override;
    void Close() override;

    System::DateTime ReadDateEnd();
    bool ReadIsSeasonActive();
    bool ReadHasRewards();
    // Returns the list it has just filled, the same object that _vms refers to. The next call
    // replaces _vms and leaves the returned list untouched.
    ferrox::Ref<LineList> GetRewardsVMs();
    // Returns false even for one and the same line. Each query creates new line objects, so an old
    // line is never reported as equal to a new one.
    static bool NeverSame(ferrox::Ref<ILeagueRewardsViewModel>,
                          ferrox::Ref<ILeagueRewardsViewModel>) {
        return false;
    }
    // The factory callback: source and result are the same type, so the line is returned as it is,
    // with no second object to own.
    static ferrox::Ref<ILeagueRewardsViewModel> Same(ferrox::Ref<ILeagueRewardsViewModel> line) {
        return line;
    }
    // The remover callback, which destroys a line's view model and accepts null.
    static void DestroyLine(ferrox::Ref<ILeagueRewardsViewModel> line);

private:
    // The Add methods below append to _vms and return nothing, so they rely on GetRewardsVMs
    // having set a fresh list first.
    void AddActiveSeason();
    void AddReceived();
    // Both reward methods take a raw pointer that may be null and do not keep it. This one ends by
    // calling AddReward for the members' share.
    void AddAllianceReward(RA::AllianceRewardRef* reward);
    void AddReward(Tarnwick::Game::Model::Reference::Prizes::RewardRef* reward);
    void Add(ferrox::Ref<LeagueRewardsViewModel> line);
};

// () → a new LeagueRewardsView (the line prefab "LeagueRewardsView" under "UI2D").
VORN_SHELL_DELEGATE(LeagueRewardsViewFactory, ferrox::Ref<System::Object>)

#define VORN_LEAGUEREWARDSVIEW_FIELDS(F)                                                           \
    F(ferrox::Ref<OndraEngine::GameObject>, TitleGroup, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<UILabel>, TitleLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<OndraEngine::GameObject>, AdditionalTitleGroup, ferrox::kFieldPublic)            \
    F(ferrox::Ref<UILabel>, AdditionalTitleLabel, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<OndraEngine::GameObject>, ItemGroup, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<UILabel>, ItemDescLabel, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<OndraEngine::GameObject>, CurrencyGroup, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UISprite>, CurrencyIcon, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UILabel>, CurrencyLabel, ferrox::kFieldPublic)

// One line: the group of its kind shown, its text filled.
class LeagueRewardsView final
    : public UIIoC::Common::Views::FerroxBehaviourView<ILeagueRewardsViewModel> {
    // The class macro is given the same base as the C++ declaration; the two have to be changed
    // together.
    FERROX_CLASS(LeagueRewardsView,
                 UIIoC::Common::Views::FerroxBehaviourView<ILeagueRewardsViewModel>)
public:
    VORN_LEAGUEREWARDSVIEW_FIELDS(FERROX_DECLARE_FIELD)
    LeagueRewardsView() = default;
    void ShowType(LeagueRewardViewModelType type);
    // Takes the rank as the line reports it, so -1 stands for a heading without a league.
    void ShowTitle(std::int32_t rank);
    // Needs all three numbers at once, because BandText chooses its wording from the bounds and
    // may print either the rank or the bounds.
    void ShowBand(std::int32_t rank, std::int32_t rankFrom, std::int32_t rankTo);
    // The name may be null; ItemText accepts that and prints the count alone.
    void ShowItem(std::int32_t count, ferrox::StringRef name);
    // The currency affects both the text, where HC is coloured, and the icon, which CurrencySprite
    // may give as null.
    void ShowCurrency(std::int32_t count, ItemCurrency currency);

protected:
    void Wire() override;
};

// The public fields are the widgets and the private ones are the view's own state.
// _leagueRewardsViewFactory makes the line views, and _factionsListViews is typed as a plain
// object, so it has to be cast before its own members can be used.
#define VORN_RANKINGSREWARDSVIEW_FIELDS(F)                                                         \
    F(ferrox::Ref<UILabel>, DateLabel, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, CloseButton2, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<::UIWidgetGrid>, LeagueRewardsListGrid, ferrox::kFieldPublic)                    \
    F(ferrox::StringRef, _dateFormat, ferrox::kFieldPrivate)                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::RankingsRewards::      \
                      LeagueRewardsViewFactory>,                                                   \
      _leagueRewardsViewFactory, ferrox::kFieldPrivate)                                            \
    F(ferrox::Ref<System::Object>, _factionsListViews, ferrox::kFieldPrivate)

// The dialog's view. Setup has to supply the line factory before lines can be made from it.
class RankingsRewardsView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IRankingsRewardsViewModel> {
    FERROX_CLASS(RankingsRewardsView,
                 UIIoC::Common::Views::FerroxBehaviourView<IRankingsRewardsViewModel>)
public:
    VORN_RANKINGSREWARDSVIEW_FIELDS(FERROX_DECLARE_FIELD)
    RankingsRewardsView() = default;
    // Keeps the line factory; the end date is written in the texts' locale's short date.
    void Setup(ferrox::Ref<LeagueRewardsViewFactory> factory);
    ferrox::Ref<LeagueRewardsView> CreateItem(ferrox::Ref<ILeagueRewardsViewModel> line);
    void PlaceItem(ferrox::Ref<LeagueRewardsView> view, std::int32_t index);
    void RemoveItem(ferrox::Ref<LeagueRewardsView> view, std::int32_t index);
    void Reposition();
    // Takes the three values together because the text depends on all of them: the end date
    // matters while the season is active, and hasRewards once it is not.
    void ShowDate(bool active, System::DateTime end, bool hasRewards);

protected:
    void Wire() override;
    // Drops the reference to the list views, so the view does not hold on to them after unbinding.
    void Unwire() override { _factionsListViews = nullptr; }
};

// What the date line reads: the reset date of a running season, else whether there are
// rewards of the last one.
ferrox::StringRef SeasonDateText(bool active, const System::String* endDate, bool hasRewards);

// The texts a reward line shows. A positions title: "IDS_ALL_RANK_X_ALLIANCES_WILL_GET" (rank)
// without bounds, "IDS_TOP_X_ALLIANCES_WILL_GET" with one, "IDS_ALLIANCES_WITH_RANK_X_WILL_GET"
// with equal bounds, "IDS_ALLIANCES_WITH_RANKS_X_X_WILL_GET" otherwise.
ferrox::StringRef BandText(std::int32_t rank, std::int32_t rankFrom, std::int32_t rankTo);
// A league title: "IDS_RANK" and the rank; without a league "IDS_REWARD_FOR_AW_PARTICIPATION".
ferrox::StringRef TitleText(std::int32_t rank);
// "[04F1F3]<count><IDS_CROSS>[-] <name>".
ferrox::StringRef ItemText(std::int32_t count, const System::String* name);
// "<IDS_CROSS><count>", in "[FEC900]" for hard currency.
ferrox::StringRef CurrencyText(std::int32_t count, ItemCurrency currency);
// The currency's icon sprite; none for a currency without one.
ferrox::StringRef CurrencySprite(ItemCurrency currency);

// (digest, notification): the season-ended notification opens the dialog; its closing marks the
// notification read and claims the granted rewards.
void RegisterSeasonEndedCommand(const ferrox::Ref<DI::Container>& container);

// RankingsRewardsUIStateFactory (prefab "RankingsRewardsView") and LeagueRewardsViewFactory.
void RegisterRewardsDialog(const ferrox::Ref<DI::Container>& container);

// The entry point for the container: one call to Register adds both the season-ended command and
// the dialog with its line views.
class RankingsRewardsRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(RankingsRewardsRegistration, System::Object)
public:
    RankingsRewardsRegistration() = default;
    void Register(DI::Container* container) override;
};

// Also registers the leaderboard classes, so a caller that uses this function does not need to
// register those separately.
void RegisterRankingsRewardsClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::RankingsRewards
