// The view models of the cards that play a mission step's outcome: the step card itself, the
// choice, mission-complete, mission-unlocked and region-unlocked cards, and the agent and item
// cards (wounded, gained, unlocked, levelled-up agent; gained item). The mission screen's view
// model makes one of each per screen and feeds the subjects as the outcome plays; every value
// is cached and re-read on the player's state changes. A card read before its subject is set
// shows empty texts, 0 and white.
#pragma once

#include "Game/Model/Enums/ModelEnums.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "engine-api/Values/Color.h"
#include "ferrox/corlib/System/TimeSpan.h"

namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
class PveRules;
} // namespace Vorn::Tarnwick::Game::Model::Rules
namespace Vorn::Tarnwick::Game::Model::Reference::Pve {
class PveMissionRef;
}
namespace Vorn::Tarnwick::Game::Model::Reference::World {
class LocationRef;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Agents {
class AgentRef;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Items {
class ItemRef;
}
namespace Vorn::Tarnwick::Game::Model::State::Agents {
class AgentState;
}
namespace Vorn::Tarnwick::UIIoC::Game::Common::Mappers {
class RarityToColor;
}
namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pve::StepCards {

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using PlayRulesRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>;
using PveRulesRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PveRules>;
using AgentStateRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Agents::AgentState>;
using RarityToColorRef = ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mappers::RarityToColor>;

// The base of the cards that follow the player's state: subscribes SignalStuffThatChanged to
// the rules' OnSomeStateChanged at Attach and unsubscribes when destroyed.
#define VORN_PLAYCARDVIEWMODEL_FIELDS(F)                                                           \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::StepCards::PlayRulesRef, _playInfo, ferrox::kFieldPrivate)
class PlayCardViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(PlayCardViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    VORN_PLAYCARDVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    PlayCardViewModel();
    ~PlayCardViewModel() override;
    ::Vorn::Tarnwick::Game::Model::Rules::PlayRules& Rules() const;
    // Re-reads every value.
    void HandleStateChanged() { SignalStuffThatChanged(); }

protected:
    // info: the play rules (ArgumentNullException without them).
    void Attach(ferrox::Ref<System::Object> info);
    void OnDestroyed() override;
};

#define VORN_STEPCARDVIEWMODEL_FIELDS(F)                                                           \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::StepCards::PveRulesRef, _pveInfo, ferrox::kFieldPrivate)
class StepCardViewModel final : public PlayCardViewModel {
    FERROX_CLASS(StepCardViewModel, PlayCardViewModel)
public:
    VORN_STEPCARDVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    StepCardViewModel();
    ~StepCardViewModel() override;
    static ferrox::Ref<StepCardViewModel> New(PveRulesRef pveInfo,
                                              ferrox::Ref<System::Object> info);
    Readable<bool> isSpecial();
    Readable<bool> isSpecialSuccess();
    Readable<bool> hasNarrative();
    Readable<bool> hasIncapacitated();
    Readable<ferrox::StringRef> narrative();
    Readable<ferrox::StringRef> iconId();
    // The step's status updates hold a wounded agent.
    bool IsAgentIncapacitated();

    bool ReadIsSpecial();
    bool ReadIsSpecialSuccess();
    bool ReadHasNarrative();
    ferrox::StringRef ReadNarrative();
    ferrox::StringRef ReadIconId();
};

#define VORN_CHOICECARDVIEWMODEL_FIELDS(F) F(ferrox::StringRef, _choiceText, ferrox::kFieldPrivate)
// Follows nothing: its text is set by whoever shows it.
class ChoiceCardViewModel final : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(ChoiceCardViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    VORN_CHOICECARDVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    ChoiceCardViewModel();
    ~ChoiceCardViewModel() override;
    Readable<ferrox::StringRef> choiceText();
    Readable<ferrox::StringRef> choiceImage();
    void SetChoiceText(ferrox::StringRef text);

    ferrox::StringRef ReadChoiceText();
    ferrox::StringRef ReadChoiceImage();
};

#define VORN_MISSIONCOMPLETECARDVIEWMODEL_FIELDS(F)                                                \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::StepCards::PveRulesRef, _pveInfo, ferrox::kFieldPrivate)
class MissionCompleteCardViewModel final : public PlayCardViewModel {
    FERROX_CLASS(MissionCompleteCardViewModel, PlayCardViewModel)
public:
    VORN_MISSIONCOMPLETECARDVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    MissionCompleteCardViewModel();
    ~MissionCompleteCardViewModel() override;
    static ferrox::Ref<MissionCompleteCardViewModel> New(ferrox::Ref<System::Object> info,
                                                         PveRulesRef pveInfo);
    Readable<ferrox::StringRef> missionName();
    Readable<ferrox::StringRef> locationName();
    Readable<std::int32_t> attributPointsGain();
    Readable<std::int32_t> intelGain();
    Readable<bool> isAllIntelGathered();
    Readable<ferrox::StringRef> locationIconId();
    // From the first ApAndIntelGained status update; 0 without one.
    std::int32_t GetAttributePointsGain();
    std::int32_t GetIntelGain();

    ferrox::StringRef ReadMissionName();
    ferrox::StringRef ReadLocationName();
    bool ReadIsAllIntelGathered();
    ferrox::StringRef ReadLocationIconId();
};

#define VORN_MISSIONUNLOCKEDCARDVIEWMODEL_FIELDS(F)                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Pve::PveMissionRef>, _missionRef,      \
      ferrox::kFieldPrivate)
class MissionUnlockedCardViewModel final : public PlayCardViewModel {
    FERROX_CLASS(MissionUnlockedCardViewModel, PlayCardViewModel)
public:
    VORN_MISSIONUNLOCKEDCARDVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    MissionUnlockedCardViewModel();
    ~MissionUnlockedCardViewModel() override;
    static ferrox::Ref<MissionUnlockedCardViewModel> New(ferrox::Ref<System::Object> info);
    Readable<ferrox::StringRef> region();
    Readable<ferrox::StringRef> missionName();
    Readable<ferrox::StringRef> icon();
    void SetMission(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Pve::PveMissionRef> m);

    ferrox::StringRef ReadRegion();
    ferrox::StringRef ReadMissionName();
    ferrox::StringRef ReadIcon();
};

#define VORN_REGIONUNLOCKEDCARDVIEWMODEL_FIELDS(F)                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::World::LocationRef>, _locationRef,     \
      ferrox::kFieldPrivate)
class RegionUnlockedCardViewModel final : public PlayCardViewModel {
    FERROX_CLASS(RegionUnlockedCardViewModel, PlayCardViewModel)
public:
    VORN_REGIONUNLOCKEDCARDVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    RegionUnlockedCardViewModel();
    ~RegionUnlockedCardViewModel() override;
    static ferrox::Ref<RegionUnlockedCardViewModel> New(ferrox::Ref<System::Object> info);
    Readable<ferrox::StringRef> region();
    Readable<ferrox::StringRef> icon();
    void SetRegion(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::World::LocationRef> l);

    ferrox::StringRef ReadRegion();
    ferrox::StringRef ReadIcon();
};

// ---- agent and item cards ----

// What the agent cards share: a subject agent (a reference, and for the wounded and level-up
// cards its state) shown with its name, pictures, rarity colour, faction and stats.
#define VORN_AGENTCARDVIEWMODEL_FIELDS(F)                                                          \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::StepCards::AgentStateRef, _agentState,                   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>, _agentRef,          \
      ferrox::kFieldPrivate)                                                                       \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::StepCards::RarityToColorRef, _rarityToColor,             \
      ferrox::kFieldPrivate)
class AgentCardViewModel : public PlayCardViewModel {
    FERROX_CLASS(AgentCardViewModel, PlayCardViewModel)
public:
    VORN_AGENTCARDVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AgentCardViewModel();
    ~AgentCardViewModel() override;
    Readable<std::int32_t> agentTier();
    Readable<ferrox::StringRef> agentName();
    Readable<std::int32_t> offense();
    Readable<std::int32_t> defense();
    Readable<ferrox::StringRef> agentIcon();
    Readable<ferrox::StringRef> agentBackIcon();
    Readable<OndraEngine::Color> rarityColor();
    Readable<ferrox::StringRef> factionIcon();

    // The reference shown: the state's agent, else the reference field.
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef> Subject();
    virtual std::int32_t ReadAgentTier();
    ferrox::StringRef ReadAgentName();
    std::int32_t ReadOffense();
    std::int32_t ReadDefense();
    ferrox::StringRef ReadAgentIcon();
    ferrox::StringRef ReadAgentBackIcon();
    OndraEngine::Color ReadRarityColor();
    ferrox::StringRef ReadFactionIcon();

protected:
    void Init(ferrox::Ref<System::Object> info, RarityToColorRef rarityToColor);
    std::int32_t Stat(::Vorn::Tarnwick::Game::Model::Enums::CoreStat stat);
};

class AgentWoundedCardViewModel final : public AgentCardViewModel {
    FERROX_CLASS(AgentWoundedCardViewModel, AgentCardViewModel)
public:
    AgentWoundedCardViewModel() = default;
    static ferrox::Ref<AgentWoundedCardViewModel>
    New(ferrox::Ref<System::Object> info, AgentStateRef agentState, RarityToColorRef rarityToColor);
    // Re-read on every timer tick (on state changes without a timer).
    Readable<System::TimeSpan> timeRemaining();
    System::TimeSpan ReadTimeRemaining();
};

// The gained and the unlocked agent: a reference at training and experience level 1.
class AgentGainedCardViewModel : public AgentCardViewModel {
    FERROX_CLASS(AgentGainedCardViewModel, AgentCardViewModel)
public:
    AgentGainedCardViewModel() = default;
    static ferrox::Ref<AgentGainedCardViewModel> New(ferrox::Ref<System::Object> info,
                                                     RarityToColorRef rarityToColor);
    void SetAgent(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef> agent);
    std::int32_t ReadAgentTier() override;
};

class AgentUnlockedCardViewModel final : public AgentGainedCardViewModel {
    FERROX_CLASS(AgentUnlockedCardViewModel, AgentGainedCardViewModel)
public:
    AgentUnlockedCardViewModel() = default;
    static ferrox::Ref<AgentUnlockedCardViewModel> New(ferrox::Ref<System::Object> info,
                                                       RarityToColorRef rarityToColor);
};

class AgentLevelUpCardViewModel final : public AgentCardViewModel {
    FERROX_CLASS(AgentLevelUpCardViewModel, AgentCardViewModel)
public:
    AgentLevelUpCardViewModel() = default;
    static ferrox::Ref<AgentLevelUpCardViewModel> New(ferrox::Ref<System::Object> info,
                                                      RarityToColorRef rarityToColor);
    Readable<std::int32_t> newLevel();
    Readable<std::int32_t> maxLevel();
    // The player's agent of this passport.
    void SetAgent(std::int32_t passport);
    std::int32_t ReadNewLevel();
    std::int32_t ReadMaxLevel();
};

#define VORN_ITEMGAINEDCARDVIEWMODEL_FIELDS(F)                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Items::ItemRef>, _itemRef,             \
      ferrox::kFieldPrivate)                                                                       \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::StepCards::RarityToColorRef, _rarityToColor,             \
      ferrox::kFieldPrivate)
class ItemGainedCardViewModel final : public PlayCardViewModel {
    FERROX_CLASS(ItemGainedCardViewModel, PlayCardViewModel)
public:
    VORN_ITEMGAINEDCARDVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    ItemGainedCardViewModel();
    ~ItemGainedCardViewModel() override;
    static ferrox::Ref<ItemGainedCardViewModel> New(ferrox::Ref<System::Object> info,
                                                    RarityToColorRef rarityToColor);
    Readable<ferrox::StringRef> itemName();
    Readable<ferrox::StringRef> icon();
    Readable<std::int32_t> offense();
    Readable<std::int32_t> defense();
    Readable<OndraEngine::Color> rarityColor();
    void SetItem(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Items::ItemRef> item);

    ferrox::StringRef ReadItemName();
    ferrox::StringRef ReadIcon();
    std::int32_t ReadOffense();
    std::int32_t ReadDefense();
    OndraEngine::Color ReadRarityColor();
};

// The vertical field of view, in degrees, at which a strip `width` units wide at `distance`
// in front of the camera fills a screen of this size: 2 atan2(width / aspect / 2, distance).
// A screen without height counts as square.
float FixedWidthFov(float width, float distance, float screenWidth, float screenHeight);

void RegisterStepCardClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::StepCards
