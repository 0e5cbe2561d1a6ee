// The in-game distribution dialog's view ("InGameDistributionDialog"): the points at hand, one
// stat row view per stat under the table (made by the registered row factory, named "b00".."b04"
// so the table keeps their order), close and help.
#pragma once

#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/APDistribution/DistributionView.h"
#include "UI/Screens/APDistribution/InGameDistribution.h"
#include "UI/Screens/APDistribution/StatViews.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"

#include <cstdint>
#include <vector>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::APDistribution {

// A new stat row view, not yet under any parent.
VORN_SHELL_DELEGATE(InGameStatViewFactory,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::StatView>)

#define VORN_INGAMEDISTRIBUTIONVIEW_FIELDS(F)                                                      \
    F(ferrox::Ref<VORN_SV_LABEL>, availablePoints, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UITable>, table, ferrox::kFieldPublic)                                           \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, HelpButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::GeneralPlayerInfoFactory>,        \
      _generalInfoFactory, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::InGameStatViewFactory>,           \
      _statFactory, ferrox::kFieldPrivate)

class InGameDistributionView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IInGameDistributionViewModel> {
    FERROX_CLASS(InGameDistributionView,
                 UIIoC::Common::Views::FerroxBehaviourView<IInGameDistributionViewModel>)
public:
    VORN_INGAMEDISTRIBUTIONVIEW_FIELDS(FERROX_DECLARE_FIELD)
    InGameDistributionView() = default;
    // generalInfoFactory is kept but not used (the dialog shows no general information).
    InGameDistributionView* Setup(ferrox::Ref<GeneralPlayerInfoFactory> generalInfoFactory,
                                  ferrox::Ref<InGameStatViewFactory> statFactory);
    ferrox::Ref<StatView> CreateSlotStat(InGameStatRef row);
    static void PlaceStat(ferrox::Ref<StatView> view, std::int32_t index);
    void RemoveStat(ferrox::Ref<StatView> view, std::int32_t index);
    void Reposition();
    void ShowPoints(std::int32_t points);
    void ShowHelpButton(bool visible);
    // The rows come in one after another, 0.05 s apart from 0.25 s on.
    void BuildAnimationIn();
    void Start();
    // The rows made, in the order they were made.
    std::vector<ferrox::Ref<StatView>> _items;

protected:
    void Wire() override;
};

void RegisterInGameDistributionViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::APDistribution
