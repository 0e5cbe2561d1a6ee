// The player state's durables: things that run for a while and then finish, timed
// (Vorn.Tarnwick.Game.Model.State.Durables.Abstracts: Durable, TimeDurable, CountDurable,
// Activity, LeaderboardEvent) or counted, and the activities the player started
// (Vorn.Tarnwick.Game.Model.State.Activities). Screens read entity ids, durations and progress.
#pragma once

#include "Game/Model/Reference/ReferenceClasses.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/runtime/Declare.h"

namespace Vorn::Tarnwick::Game::Model::Warfare {
class StructureRef;
class StructureUpgradeRankRef;
} // namespace Vorn::Tarnwick::Game::Model::Warfare

namespace Vorn::Tarnwick::Game::Model::State::Durables::Abstracts {

class Activity;

class IActivity {
    FERROX_INTERFACE(IActivity)
public:
    virtual ~IActivity() = default;
    virtual ferrox::Ref<Activity> GetActivity() = 0;
};

#define VORN_DURABLE_FIELDS(F) F(std::int32_t, passport, ferrox::kFieldPublic)
class Durable : public System::Object {
    FERROX_CLASS(Durable, System::Object)
public:
    VORN_DURABLE_FIELDS(FERROX_DECLARE_FIELD)
    Durable() = default;
};

#define VORN_TIMEDURABLE_FIELDS(F)                                                                 \
    F(System::DateTime, durableStarted, ferrox::kFieldPublic)                                      \
    F(System::DateTime, durableToBeFinished, ferrox::kFieldPublic)
class TimeDurable : public Durable {
    FERROX_CLASS(TimeDurable, Durable)
public:
    VORN_TIMEDURABLE_FIELDS(FERROX_DECLARE_FIELD)
    TimeDurable() = default;
    // The id of the reference the durable is about; empty by default.
    virtual ferrox::StringRef GetEntityId();
    System::TimeSpan GetDuration() const;
    // Seconds since the start over the duration's seconds, unclamped. A zero duration counts
    // as finished (1) rather than giving a non-finite ratio.
    float GetProgress(System::DateTime moment) const;
};

#define VORN_COUNTDURABLE_FIELDS(F)                                                                \
    F(std::int32_t, countCurrent, ferrox::kFieldPublic)                                            \
    F(std::int32_t, countToBeFinished, ferrox::kFieldPublic)
class CountDurable : public Durable {
    FERROX_CLASS(CountDurable, Durable)
public:
    VORN_COUNTDURABLE_FIELDS(FERROX_DECLARE_FIELD)
    CountDurable() = default;
};

class Activity : public TimeDurable, public IActivity {
    FERROX_CLASS(Activity, TimeDurable)
public:
    Activity() = default;
    ferrox::Ref<Activity> GetActivity() override { return ferrox::Ref<Activity>(this); }
};

#define VORN_LEADERBOARDEVENT_FIELDS(F)                                                            \
    F(ferrox::StringRef, name, ferrox::kFieldPublic)                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Leaderboards::LeaderboardRef>,         \
      leaderboard, ferrox::kFieldPublic)
class LeaderboardEvent final : public TimeDurable {
    FERROX_CLASS(LeaderboardEvent, TimeDurable)
public:
    VORN_LEADERBOARDEVENT_FIELDS(FERROX_DECLARE_FIELD)
    LeaderboardEvent() = default;
};

} // namespace Vorn::Tarnwick::Game::Model::State::Durables::Abstracts

namespace Vorn::Tarnwick::Game::Model::State::Activities {

using Durables::Abstracts::Activity;

#define VORN_ACTIVITY_KIND(Class_, Base_, FIELDS_)                                                 \
    class Class_ : public Base_ {                                                                  \
        FERROX_CLASS(Class_, Base_)                                                                \
    public:                                                                                        \
        FIELDS_(FERROX_DECLARE_FIELD)                                                              \
        Class_() = default;

#define VORN_CRAFTITEM_FIELDS(F)                                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Items::ItemRef>, craftable,            \
      ferrox::kFieldPublic)
VORN_ACTIVITY_KIND(CraftItem, Activity, VORN_CRAFTITEM_FIELDS)
ferrox::StringRef GetEntityId() override;
};

#define VORN_DELIVERY_FIELDS(F)                                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Items::ItemRef>, item,                 \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, amount, ferrox::kFieldPublic)
VORN_ACTIVITY_KIND(Delivery, Activity, VORN_DELIVERY_FIELDS)
ferrox::StringRef GetEntityId() override;
}
;

#define VORN_UPGRADEFACILITY_FIELDS(F)                                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Facilities::FacilityUpgradeRef>,       \
      upgrade, ferrox::kFieldPublic)
VORN_ACTIVITY_KIND(UpgradeFacility, Activity, VORN_UPGRADEFACILITY_FIELDS)
ferrox::StringRef GetEntityId() override;
}
;

#define VORN_UPGRADEPLAYERCLASSABILITYACTIVITY_FIELDS(F)                                           \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::Game::Model::Reference::PlayerClasses::PlayerClassAbilityUpgradeRef>,  \
      upgrade, ferrox::kFieldPublic)
VORN_ACTIVITY_KIND(UpgradePlayerClassAbilityActivity, Activity,
                   VORN_UPGRADEPLAYERCLASSABILITYACTIVITY_FIELDS)
ferrox::StringRef GetEntityId() override;
}
;

#define VORN_UPGRADESTRUCTUREACTIVITY_FIELDS(F)                                                    \
    F(ferrox::StringRef, structureId, ferrox::kFieldPublic)
VORN_ACTIVITY_KIND(UpgradeStructureActivity, Activity, VORN_UPGRADESTRUCTUREACTIVITY_FIELDS)
}
;

#define VORN_SPECIALIZESTRUCTUREACTIVITY_FIELDS(F)                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::StructureRef>, newStructure,             \
      ferrox::kFieldPublic)
VORN_ACTIVITY_KIND(SpecializeStructureActivity, UpgradeStructureActivity,
                   VORN_SPECIALIZESTRUCTUREACTIVITY_FIELDS)
}
;

#define VORN_UPGRADESTRUCTURERANKACTIVITY_FIELDS(F)                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::StructureUpgradeRankRef>, upgradeRank,   \
      ferrox::kFieldPublic)
VORN_ACTIVITY_KIND(UpgradeStructureRankActivity, UpgradeStructureActivity,
                   VORN_UPGRADESTRUCTURERANKACTIVITY_FIELDS)
ferrox::StringRef GetEntityId() override;
}
;

#define VORN_FACTIONACTIVITY_FIELDS(F)                                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Factions::FactionRef>, factionRef,     \
      ferrox::kFieldPublic)
VORN_ACTIVITY_KIND(FactionActivity, Activity, VORN_FACTIONACTIVITY_FIELDS)
}
;

#define VORN_INCAPACITATIONACTIVITY_FIELDS(F) F(std::int32_t, agentId, ferrox::kFieldPublic)
VORN_ACTIVITY_KIND(IncapacitationActivity, Activity, VORN_INCAPACITATIONACTIVITY_FIELDS)
}
;

#define VORN_LOYALTYCAPACTIVITY_FIELDS(F)
VORN_ACTIVITY_KIND(LoyaltyCapActivity, Activity, VORN_LOYALTYCAPACTIVITY_FIELDS)
}
;

#undef VORN_ACTIVITY_KIND

void RegisterDurableClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::State::Activities
