// The head of the player profile: the active team leader's portrait and training level, the
// player's name, level, alliance, faction, rank, class, points at hand and motto (filtered as it
// is typed, sent trimmed on submit). Other players' text (the alliance name) and the motto, which
// others read, are shown literally: the view escapes the labels' markup in them.
#pragma once

#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/APDistribution/StatViewModels.h"
#include "UI/Widgets/EventDelegate.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::APDistribution {

// What the getters hand out: a value to read and bind to, not one to assign. The motto is the
// exception and is exposed as its holder.
template <class T> using InfoValue = UIIoC::Common::ViewModels::ReadableRef<T>;

// What the view knows of its model: GeneralPlayerInfoView uses this type alone and never the
// concrete class, so another implementation can stand behind the same widgets.
class IGeneralPlayerInfoViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IGeneralPlayerInfoViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IGeneralPlayerInfoViewModel() = default;
    // Empty when the team has no active leader; leaderTier is then 0.
    virtual InfoValue<ferrox::StringRef> leaderIconId() = 0;
    virtual InfoValue<std::int32_t> leaderTier() = 0;
    virtual InfoValue<ferrox::StringRef> playerName() = 0;
    virtual InfoValue<std::int32_t> playerLevel() = 0;
    // Empty without a digest or a valid summary, which leaves the alliance label blank.
    virtual InfoValue<ferrox::StringRef> allianceName() = 0;
    virtual InfoValue<ferrox::StringRef> factionName() = 0;
    virtual InfoValue<ferrox::StringRef> factionIconId() = 0;
    // Writable, because the view binds its text input to it in both directions. Must not return
    // null: the view reads the holder's value without checking the holder.
    virtual ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<ferrox::StringRef>> motto() = 0;
    virtual InfoValue<std::int32_t> availableAp() = 0;
    virtual InfoValue<std::int32_t> tarnwickRank() = 0;
    virtual InfoValue<ferrox::StringRef> tarnwickRankIcon() = 0;
    // Holds a localized placeholder when no class is chosen, so emptiness of this text cannot be
    // used to test for a class.
    virtual InfoValue<ferrox::StringRef> className() = 0;
    // An empty id means there is nothing to draw, and the view then hides the sprite's object.
    virtual InfoValue<ferrox::StringRef> classIcon() = 0;
    // Acts on the current content of motto(), so the text has to be in the holder before the call.
    virtual void SubmitMotto() = 0;
    virtual void ShowHelp() = 0;
};

// `_info` the play rules, `_orders` the IPlayOrders, `_digest` the IPlayerAllianceDigest (may be
// none: no alliance shown), `_profanityFilter` the IProfanityFilter (may be none: no filtering).
#define VORN_GENERALPLAYERINFOVIEWMODEL_FIELDS(F)                                                  \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<System::Object>, _digest, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<System::Object>, _profanityFilter, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<ferrox::StringRef>>, _motto,              \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _showHelp, ferrox::kFieldPrivate)

// Holds no copy of the player's data apart from the motto being edited; everything else is read
// from the rules or the digest. Instances have to come from New: a default-constructed one has no
// rules, and its readers raise a null reference.
class GeneralPlayerInfoViewModel final : public IGeneralPlayerInfoViewModel {
    FERROX_CLASS(GeneralPlayerInfoViewModel, IGeneralPlayerInfoViewModel)
public:
    VORN_GENERALPLAYERINFOVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    GeneralPlayerInfoViewModel() = default;
    // info must be PlayRules, orders must be IPlayOrders and showHelp must be set, otherwise an
    // argument-null exception is thrown. The other two may be null. The result is already
    // subscribed to its sources, and OnDestroyed ends that.
    static ferrox::Ref<GeneralPlayerInfoViewModel> New(ferrox::Ref<System::Object> info,
                                                       ferrox::Ref<System::Object> orders,
                                                       ferrox::Ref<System::Object> profanityFilter,
                                                       ferrox::Ref<System::Object> digest,
                                                       ferrox::Ref<System::Action<>> showHelp);
    InfoValue<ferrox::StringRef> leaderIconId() override;
    InfoValue<std::int32_t> leaderTier() override;
    InfoValue<ferrox::StringRef> playerName() override;
    InfoValue<std::int32_t> playerLevel() override;
    InfoValue<ferrox::StringRef> allianceName() override;
    InfoValue<ferrox::StringRef> factionName() override;
    InfoValue<ferrox::StringRef> factionIconId() override;
    // Gives out the holder itself, so a write by the view is seen by FilterMotto and SubmitMotto.
    ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<ferrox::StringRef>> motto() override {
        return _motto;
    }
    InfoValue<std::int32_t> availableAp() override;
    InfoValue<std::int32_t> tarnwickRank() override;
    InfoValue<ferrox::StringRef> tarnwickRankIcon() override;
    InfoValue<ferrox::StringRef> className() override;
    InfoValue<ferrox::StringRef> classIcon() override;
    void SubmitMotto() override;
    void ShowHelp() override;

    // The Read methods back the cached getters above. They change nothing and replace missing
    // leaders, factions, ranks and the like with an empty string or 0, so the view needs no
    // special case for them.
    ferrox::StringRef ReadLeaderIcon();
    std::int32_t ReadLeaderTier();
    ferrox::StringRef ReadName();
    std::int32_t ReadLevel();
    ferrox::StringRef ReadAlliance();
    ferrox::StringRef ReadFactionName();
    ferrox::StringRef ReadFactionIcon();
    std::int32_t ReadPoints();
    // Also used by ReadRankIcon, so a change here affects the icon as well as the number.
    std::int32_t ReadRank();
    ferrox::StringRef ReadRankIcon();
    ferrox::StringRef ReadClassName();
    ferrox::StringRef ReadClassIcon();
    // Attached to the motto's change event in New and detached in OnDestroyed; both must name this
    // method.
    void FilterMotto();
    // Handler for both sources. It does not look at what changed but leaves that to the base
    // class.
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    // Detaches from the rules, the digest and the motto holder; a subscription added in New needs
    // its counterpart here.
    void OnDestroyed() override;
};

// Stays defined past this header because the source file uses it for its label helper.
#define VORN_GPI_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization
// The label, input, button and sprite references used by the view are tested before use, so a
// layout may leave them unset. The two textures are passed to the icon factories as they are.
#define VORN_GENERALPLAYERINFOVIEW_FIELDS(F)                                                       \
    F(ferrox::Ref<UITexture>, agentImage, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<VORN_GPI_LABEL>, playerName, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<VORN_GPI_LABEL>, playerLevel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<VORN_GPI_LABEL>, playerAlliance, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<VORN_GPI_LABEL>, tarnwickRank, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UISprite>, tarnwickRankIcon, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<VORN_GPI_LABEL>, factionName, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UITexture>, factionIcon, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIInput>, mottoInput, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<VORN_GPI_LABEL>, fakeMottoInput, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UIButton>, mottoSubmitButton, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<VORN_GPI_LABEL>, availablePoints, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<VORN_GPI_LABEL>, agentTier, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<VORN_GPI_LABEL>, className, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UIButton>, HelpButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UISprite>, classIcon, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<System::Object>, _factionsIconFactory, ferrox::kFieldPrivate)                    \
    F(ferrox::Ref<System::Object>, _iconBindingFactory, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<EventDelegate>, _eventDelegate, ferrox::kFieldPrivate)

// Pure display: it keeps no player data, only widgets, the two icon factories and the submit hook.
// Values arrive through the Show methods, which Wire binds, and input leaves through the view
// model's motto, SubmitMotto and ShowHelp.
class GeneralPlayerInfoView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IGeneralPlayerInfoViewModel> {
    FERROX_CLASS(GeneralPlayerInfoView,
                 UIIoC::Common::Views::FerroxBehaviourView<IGeneralPlayerInfoViewModel>)
public:
    VORN_GENERALPLAYERINFOVIEW_FIELDS(FERROX_DECLARE_FIELD)
    GeneralPlayerInfoView() = default;
    // iconBindingFactory: the AgentIconBindingFactory; factionsIconFactory: the IconBindingFactory
    // registered as "Factions" (either may be none: no picture). Returns the view.
    ferrox::Ref<GeneralPlayerInfoView> Setup(ferrox::Ref<System::Object> iconBindingFactory,
                                             ferrox::Ref<System::Object> factionsIconFactory);
    void UpdateMotto();
    // Hooked to the input's submit list in Wire. Submits first and then redraws the motto line.
    void OnSubmit();
    void ShowName(ferrox::StringRef name);
    // Formats the number through a localized pattern, so the word order is up to the translation.
    void ShowLevel(std::int32_t level);
    void ShowAlliance(ferrox::StringRef name);
    void ShowFaction(ferrox::StringRef name);
    void ShowPoints(std::int32_t points);
    void ShowTier(std::int32_t tier);
    void ShowClass(ferrox::StringRef name);
    // The only Show method that also switches its widget's object on and off.
    void ShowClassIcon(ferrox::StringRef icon);
    void ShowRank(std::int32_t rank);
    void ShowRankIcon(ferrox::StringRef icon);

protected:
    void Wire() override;
    // Removes the submit hook, which is not among the bindings handed to AddBinding and so needs
    // its own removal.
    void Unwire() override;
};

// The text made literal for a label: every markup bracket escaped (none stays none).
ferrox::StringRef ShownLiterally(const ferrox::StringRef& text);

// Has to be given the image in which the profile's classes are to be found; all three types of
// this header are registered under the shared profile namespace.
void RegisterGeneralPlayerInfoClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::APDistribution
