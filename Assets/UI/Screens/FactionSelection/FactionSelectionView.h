// The faction selection's views: the screen (the prefab "FactionSelectionScreen"), which lays
// the cards out in its grid and lets them appear one after another, and a card (the prefab
// "FactionItem") with the faction's picture, emblem, name and choose button.
#pragma once

#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/FactionSelection/FactionSelectionTypes.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::FactionSelection {

#define VORN_FACTIONVIEW_FIELDS(F)                                                                 \
    F(ferrox::Ref<UITexture>, Icon, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<UISprite>, SmallIcon, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UILabel>, NameLabel, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UIButton>, ChooseButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIAnimationCurvesColor>, AlphaCurve, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<UIAnimationCurvesPosition>, PositionCurve, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>,            \
      _textureBindingFactory, ferrox::kFieldPrivate)

class FactionView final : public UIIoC::Common::Views::FerroxBehaviourView<IFactionViewModel> {
    FERROX_CLASS(FactionView, UIIoC::Common::Views::FerroxBehaviourView<IFactionViewModel>)
public:
    VORN_FACTIONVIEW_FIELDS(FERROX_DECLARE_FIELD)
    FactionView() = default;
    // Runs before the view model is assigned.
    void Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory) {
        _textureBindingFactory = std::move(textureBindingFactory);
    }
    void ShowName(ferrox::StringRef name);
    void ShowSmallIcon(ferrox::StringRef spriteName);

protected:
    // The picture is bound under "Factions/"; a view without a texture factory raises the
    // null-reference error.
    void Wire() override;
};

// () → a new card under "UI2D".
VORN_SHELL_DELEGATE(FactionViewFactory, ferrox::Ref<FactionView>)

using FactionViewList = System::Collections::Generic::List<ferrox::Ref<FactionView>>;

#define VORN_FACTIONSELECTIONVIEW_FIELDS(F)                                                        \
    F(float, ItemAnimationDelay, ferrox::kFieldPublic)                                             \
    F(ferrox::Ref<UIGrid>, Grid, ferrox::kFieldPublic)                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::FactionSelection::FactionViewFactory>,            \
      _factionViewFactory, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::FactionSelection::FactionViewList>, _items,       \
      ferrox::kFieldPrivate)

class FactionSelectionView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IFactionSelectionViewModel> {
    FERROX_CLASS(FactionSelectionView,
                 UIIoC::Common::Views::FerroxBehaviourView<IFactionSelectionViewModel>)
public:
    VORN_FACTIONSELECTIONVIEW_FIELDS(FERROX_DECLARE_FIELD)
    // Seconds between two cards' appearance.
    static constexpr float kItemAnimationStep = 0.07f;

    FactionSelectionView() : ItemAnimationDelay(0.5f) {}
    // Runs before the view model is assigned.
    void Setup(ferrox::Ref<FactionViewFactory> factionViewFactory) {
        _factionViewFactory = std::move(factionViewFactory);
    }

    // The collection binding's three callbacks.
    ferrox::Ref<FactionView> CreateItem(ferrox::Ref<IFactionViewModel> viewModel);
    static void PlaceItem(ferrox::Ref<FactionView> card, std::int32_t index);
    void RemoveItem(ferrox::Ref<FactionView> card, std::int32_t index);
    void AfterChanged() {}
    // Card i starts both its curves after ItemAnimationDelay + i * 0.07 s.
    void StartAnimation();
    std::int32_t ItemCount() const { return _items ? _items->Count() : 0; }
    ferrox::Ref<FactionView> ItemAt(std::int32_t index) const { return (*_items)[index]; }

protected:
    void Wire() override;
};

void RegisterFactionSelectionViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::FactionSelection
