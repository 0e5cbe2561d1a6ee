// The nine tiles of the home screen, each the root of a prefab named after its class: the
// widgets its view model is bound to. Each binds its values to its labels, badge, bar and
// lock, and its button to the view model's Click.
#pragma once

#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Home/HomeViewModelTypes.h"
#include "UI/Widgets/UIControls.h"
#include "engine-api/Objects/GameObject.h"

namespace Vorn::Tarnwick::UIIoC::Game::Home {

// What the home view plays of an item view when it enters.
class IHomeItemView {
    // The interface does not depend on a view model type, so tiles whose FerroxBehaviourView bases
    // differ can still be handled through one type.
    FERROX_INTERFACE(IHomeItemView)
public:
    // Virtual so that deleting a tile through this interface runs the tile's own destructor.
    virtual ~IHomeItemView() = default;
    // Hands back the tile's CurvesAppear reference as it stands, so a tile whose field was left
    // unset gives null and the caller has to expect that.
    virtual ferrox::Ref<UIAnimationCurvesBase> appearCurves() = 0;
    // Answers from ColorAppear in the same way. The two are independent, so a tile may have one
    // set and lack the other.
    virtual ferrox::Ref<UIAnimationCurvesBase> colorCurves() = 0;
};

// Spelled from the global namespace so that it resolves wherever a field list is expanded. It
// stays defined after this header because the wiring helpers use it in their own signatures.
#define VORN_HOME_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization

// A field list: F is applied to each entry's type, name and flags, and VORN_HOME_ITEM_VIEW passes
// FERROX_DECLARE_FIELD as F to turn the entries into members. Button, CurvesAppear and ColorAppear
// must keep these names in each list, since BindClick and the two curve getters reach them by
// name.
#define VORN_HOMEAGENTSITEMVIEW_FIELDS(F)                                                          \
    F(ferrox::Ref<UIButton>, Button, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<VORN_HOME_LABEL>, BadgeCountLabel, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<VORN_HOME_LABEL>, CountLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<VORN_HOME_LABEL>, MaxTierLabel, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesAppear, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<UIAnimationCurvesBase>, ColorAppear, ferrox::kFieldPublic)

// LocationProgress and LocationProgressBar are fed by one float: the label gets it as formatted
// text, the bar gets the number itself.
#define VORN_HOMEMISSIONSITEMVIEW_FIELDS(F)                                                        \
    F(ferrox::Ref<UIButton>, Button, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<VORN_HOME_LABEL>, LocationName, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<VORN_HOME_LABEL>, LocationProgress, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UIProgressBar>, LocationProgressBar, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesAppear, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<UIAnimationCurvesBase>, ColorAppear, ferrox::kFieldPublic)

// InfluenceLabel takes the points held, InfluenceMaxLabel the points of the next rank behind a
// separator text, and InfluenceSlider the fraction the two make.
#define VORN_HOMEPVPITEMVIEW_FIELDS(F)                                                             \
    F(ferrox::Ref<UIButton>, Button, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesAppear, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<UIAnimationCurvesBase>, ColorAppear, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_HOME_LABEL>, RankLabel, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<VORN_HOME_LABEL>, InfluenceLabel, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<VORN_HOME_LABEL>, InfluenceMaxLabel, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<UIProgressBar>, InfluenceSlider, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<OndraEngine::GameObject>, ArrowDummy, ferrox::kFieldPublic)

// TimerGroup is more than something to show or hide: the timer binding reads its active flag back
// and leaves UpgradingBar and UpgradingTimer alone while it is off.
#define VORN_HOMEFACILITIESITEMVIEW_FIELDS(F)                                                      \
    F(ferrox::Ref<VORN_HOME_LABEL>, IncomePerHour, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<VORN_HOME_LABEL>, UpgradingTimer, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<UIProgressBar>, UpgradingBar, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<VORN_HOME_LABEL>, BadgeCountLabel, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<OndraEngine::GameObject>, TimerGroup, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesAppear, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<UIAnimationCurvesBase>, ColorAppear, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<UIButton>, Button, ferrox::kFieldPublic)

// The gear, laboratory and boss tiles: a button and a badge.
#define VORN_HOMEBADGEITEMVIEW_FIELDS(F)                                                           \
    F(ferrox::Ref<UIButton>, Button, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<VORN_HOME_LABEL>, BadgeCountLabel, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesAppear, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<UIAnimationCurvesBase>, ColorAppear, ferrox::kFieldPublic)
// The name per tile lets one of the three gain a field of its own without changing the other two.
// A replacement list still needs Button and BadgeCountLabel, because the three tiles share one
// generated Wire.
#define VORN_HOMEGEARITEMVIEW_FIELDS(F) VORN_HOMEBADGEITEMVIEW_FIELDS(F)
#define VORN_HOMELABORATORYITEMVIEW_FIELDS(F) VORN_HOMEBADGEITEMVIEW_FIELDS(F)
#define VORN_HOMEBOSSITEMVIEW_FIELDS(F) VORN_HOMEBADGEITEMVIEW_FIELDS(F)

// Nothing here displays a value, so Wire binds the click alone. The curves are still required,
// because the generated getters return them.
#define VORN_HOMEREPUTATIONITEMVIEW_FIELDS(F)                                                      \
    F(ferrox::Ref<UIButton>, Button, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesAppear, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<UIAnimationCurvesBase>, ColorAppear, ferrox::kFieldPublic)

// LockedPart and Button answer to the same lock value in opposite ways: while the tile is locked
// the part is active and the button disabled.
#define VORN_HOMECLASSSHOPITEMVIEW_FIELDS(F)                                                       \
    F(ferrox::Ref<UIButton>, Button, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<VORN_HOME_LABEL>, NameLabel, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<OndraEngine::GameObject>, LockedPart, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesAppear, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<UIAnimationCurvesBase>, ColorAppear, ferrox::kFieldPublic)

// Generates one tile class. Fields_ is the name of a list macro, expanded here with
// FERROX_DECLARE_FIELD; no separator follows it, so the declarations must end themselves. The
// fields are public because the free helpers and lambdas of the wiring code write to them. Wire is
// declared but not defined, so each class made here needs its own definition.
#define VORN_HOME_ITEM_VIEW(Name_, ViewModel_, Fields_)                                            \
    class Name_ final : public UIIoC::Common::Views::FerroxBehaviourView<ViewModel_>,              \
                        public IHomeItemView {                                                     \
        FERROX_CLASS(Name_, UIIoC::Common::Views::FerroxBehaviourView<ViewModel_>)                 \
    public:                                                                                        \
        Fields_(FERROX_DECLARE_FIELD) Name_() = default;                                           \
        ferrox::Ref<UIAnimationCurvesBase> appearCurves() override { return CurvesAppear; }        \
        ferrox::Ref<UIAnimationCurvesBase> colorCurves() override { return ColorAppear; }          \
                                                                                                   \
    protected:                                                                                     \
        void Wire() override;                                                                      \
    };

// The second argument fixes what get_viewModel() returns inside Wire: here a reference to
// IHomeAgentsItemViewModel. A new tile takes three pieces that must agree: a field list, a line
// here, and a Wire that uses the names in that list.
VORN_HOME_ITEM_VIEW(HomeAgentsItemView, IHomeAgentsItemViewModel, VORN_HOMEAGENTSITEMVIEW_FIELDS)
VORN_HOME_ITEM_VIEW(HomeMissionsItemView, IHomeMissionsItemViewModel,
                    VORN_HOMEMISSIONSITEMVIEW_FIELDS)
VORN_HOME_ITEM_VIEW(HomePVPItemView, IHomePVPItemViewModel, VORN_HOMEPVPITEMVIEW_FIELDS)
VORN_HOME_ITEM_VIEW(HomeFacilitiesItemView, IHomeFacilitiesItemViewModel,
                    VORN_HOMEFACILITIESITEMVIEW_FIELDS)
VORN_HOME_ITEM_VIEW(HomeGearItemView, IHomeGearItemViewModel, VORN_HOMEGEARITEMVIEW_FIELDS)
VORN_HOME_ITEM_VIEW(HomeReputationItemView, IHomeReputationItemViewModel,
                    VORN_HOMEREPUTATIONITEMVIEW_FIELDS)
VORN_HOME_ITEM_VIEW(HomeClassShopItemView, IHomeClassShopItemViewModel,
                    VORN_HOMECLASSSHOPITEMVIEW_FIELDS)
VORN_HOME_ITEM_VIEW(HomeLaboratoryItemView, IHomeLaboratoryItemViewModel,
                    VORN_HOMELABORATORYITEMVIEW_FIELDS)
VORN_HOME_ITEM_VIEW(HomeBossItemView, IHomeBossItemViewModel, VORN_HOMEBOSSITEMVIEW_FIELDS)

void RegisterHomeItemViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Home
