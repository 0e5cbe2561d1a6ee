// The facility details dialog's widgets ("FacilityDetailsDialog") bound to IDetailsViewModel:
// name, picture, level, current and next values, cost, speed-up price, countdown, progress,
// lock reason, the three action sections and four buttons. A section that appears or goes lays
// the dialog's table out again one frame later (when the dialog is enabled).
#pragma once

#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Facilities/Details/DetailsViewModel.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

namespace Vorn::Tarnwick::UIIoC::Game::Facilities::Details {

// Short names for the long types in the field list below; DetailsView.cpp uses them too, for its
// helpers' parameters.
#define VORN_DETAILS_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization
// The array and its entries may both be null, and the helpers that switch a group allow for that.
#define VORN_DETAILS_OBJECTS ferrox::ArrayRef<ferrox::Ref<OndraEngine::GameObject>>

// The single list of the view's fields. It is expanded twice, with FERROX_DECLARE_FIELD in the
// class and with FERROX_RECORD_FIELD in its description, so a field added here is declared and
// recorded under the same name. The widget fields may stay unset, since the code tests them before
// use. The last entry is no widget: Setup fills it, and it alone is flagged private.
#define VORN_DETAILSVIEW_FIELDS(F)                                                                 \
    F(ferrox::Ref<VORN_DETAILS_LABEL>, FacilityNameLabel, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<UITexture>, Image, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<VORN_DETAILS_LABEL>, OwnedLabel, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<VORN_DETAILS_LABEL>, LevelLabel, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<VORN_DETAILS_LABEL>, DescriptionLabel, ferrox::kFieldPublic)                     \
    F(VORN_DETAILS_OBJECTS, IncomeGroup, ferrox::kFieldPublic)                                     \
    F(VORN_DETAILS_OBJECTS, CapacityGroup, ferrox::kFieldPublic)                                   \
    F(VORN_DETAILS_OBJECTS, EffectGroup, ferrox::kFieldPublic)                                     \
    F(VORN_DETAILS_OBJECTS, OwnedIndicator, ferrox::kFieldPublic)                                  \
    F(VORN_DETAILS_OBJECTS, NotOwnedIndicator, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<VORN_DETAILS_LABEL>, CurrentLevelBonusLabel, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_DETAILS_LABEL>, CurrentLevelCapacityLabel, ferrox::kFieldPublic)            \
    F(ferrox::Ref<VORN_DETAILS_LABEL>, IncomeLabel, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<VORN_DETAILS_LABEL>, CapacityLabel, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<VORN_DETAILS_LABEL>, UpgradedCapacityLabel, ferrox::kFieldPublic)                \
    F(ferrox::Ref<VORN_DETAILS_LABEL>, EffectLabel, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<VORN_DETAILS_LABEL>, UpgradedEffectLabel, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_DETAILS_LABEL>, MoneyCostLabel, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_DETAILS_LABEL>, SpeedUpHCCostLabel, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_DETAILS_LABEL>, TimerLabel, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UIProgressBar>, OperationProgressBar, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<UIButton>, UpgradeButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIButton>, SpeedUpButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, ConfirmButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<VORN_DETAILS_LABEL>, LockReasonLabel, ferrox::kFieldPublic)                      \
    F(VORN_DETAILS_OBJECTS, BusyGroup, ferrox::kFieldPublic)                                       \
    F(VORN_DETAILS_OBJECTS, LockedGroup, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<OndraEngine::GameObject>, NextLevelGroup, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<OndraEngine::GameObject>, UpgradeGroup, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<OndraEngine::GameObject>, SpeedUpGroup, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<OndraEngine::GameObject>, ConfirmGroup, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<UITable>, TableLayout, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>,            \
      _textureBindingFactory, ferrox::kFieldPrivate)

// The Show methods are the targets of the bindings made in Wire. They read nothing but their
// arguments and the widget fields, so the view keeps no copy of the view model's values; its only
// state of its own is the layout counter.
class DetailsView final : public UIIoC::Common::Views::FerroxBehaviourView<IDetailsViewModel> {
    FERROX_CLASS(DetailsView, UIIoC::Common::Views::FerroxBehaviourView<IDetailsViewModel>)
public:
    VORN_DETAILSVIEW_FIELDS(FERROX_DECLARE_FIELD)
    DetailsView() = default;

    // Call it before the view model is bound. Without a factory the rest of the dialog still
    // works, but the picture is not bound.
    void Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory);
    // Engine message: lays the table out again.
    void OnEnable();
    // One frame later, the table laid out again; nothing while the dialog is not enabled.
    void Reposition();
    // The target of the action Reposition schedules. It does not test again whether the dialog is
    // enabled; it only skips an unset table.
    void RepositionTable();
    // Counts layouts that were scheduled, not ones that were carried out, so it goes up a frame
    // before the table moves.
    std::int32_t RepositionsStarted() const { return m_Repositions; }

    // Shown in upper case; null empties the label.
    void ShowName(ferrox::StringRef name);
    void ShowDescription(ferrox::StringRef text);
    // Sets the caption to the level wording for Qualitive and to the owned wording otherwise.
    void ShowFiction(UpgradeFiction fiction);
    // Chooses which of the income, capacity and effect sections is visible.
    void ShowType(FacilityType type);
    void ShowCapacity(std::int32_t value);
    void ShowNextCapacity(std::int32_t value);
    // Affects CloseButton only; ConfirmButton, which also closes the dialog, is left as it is.
    void ShowCloseEnabled(bool enabled);
    void ShowEffect(ferrox::StringRef text);
    void ShowNextEffect(ferrox::StringRef text);
    // An hourly amount, written with its localized unit behind it.
    void ShowIncome(std::int32_t income);
    void ShowLevel(std::int32_t level, std::int32_t maxLevel);
    void ShowCost(std::int32_t cost);
    void ShowSpeedUpCost(std::int32_t cost);
    // Takes both values because the fiction picks the sentence and the time fills it.
    void ShowTimer(System::TimeSpan left, UpgradeFiction fiction);
    // Requests a new table layout whether the group is being shown or hidden.
    void ShowBusy(bool busy);
    // Requests one layout for each entry of LockedGroup, so none when the group is empty or unset.
    void ShowLocked(bool locked);
    void ShowNextLevel(bool visible);
    // Switches the two opposite indicator groups and rewords two captions; it does not ask for a
    // new layout.
    void ShowOwned(bool owned);
    void ShowProgress(float progress);
    void ShowLockReason(ferrox::StringRef text);
    // This section and the two after it are switched separately, each by its own view model flag,
    // so the view itself does not keep them from being visible together.
    void ShowConfirm(bool shown);
    void ShowUpgrade(bool shown);
    void ShowSpeedUp(bool shown);

protected:
    // Creates all the bindings in one pass. Widgets read here, such as the buttons and the
    // picture, must be assigned by then, whereas labels are looked up when their value is shown.
    void Wire() override;

private:
    // Raised only in Reposition, after the enabled test, and not reset in this class.
    std::int32_t m_Repositions = 0;
};

// "{level}[f9d130][sub]/{max}[/sub][-]".
ferrox::StringRef DetailsLevelText(std::int32_t level, std::int32_t maxLevel);
// The time left raised to the next whole second, in the span's default text form.
std::string DetailsTimeLeftText(System::TimeSpan left);

// Puts DetailsView into the image under the details namespace, using the description in
// DetailsView.cpp.
void RegisterDetailsViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Facilities::Details
