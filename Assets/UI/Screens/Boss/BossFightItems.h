// The entries of the boss fight's list: a fighter of the leaderboard (re-read when the digest
// changes) and a line of the battle log (its target's name resolved once).
#pragma once

#include "UI/Screens/Boss/BossFightTypes.h"

namespace Vorn::Tarnwick::Game::Model::Rules {
// A forward declaration is enough for the Ref field and parameter below; the source file includes
// the full definition before calling into the rules.
class PlayRules;
}

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

// This list is expanded twice, once to declare the fields in the class and once to record them for
// the runtime, so a field added here reaches both places.
#define VORN_BOSSFIGHTMEMBERITEMVIEWMODEL_FIELDS(F)                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _playInfo,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _boss, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::BossTypes::SI::InfusionLeaderboardItem>, _item,      \
      ferrox::kFieldPrivate)

// Has to be created through New: the default constructor alone leaves _item unset, and the readers
// dereference it without a check.
class BossFightMemberItemViewModel final : public IBossFightMemberItemViewModel {
    FERROX_CLASS(BossFightMemberItemViewModel, IBossFightMemberItemViewModel)
public:
    VORN_BOSSFIGHTMEMBERITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BossFightMemberItemViewModel() = default;
    // boss: the IBossDigest whose changes the values follow (may be null).
    static ferrox::Ref<BossFightMemberItemViewModel>
    New(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules> playInfo,
        ferrox::Ref<System::Object> boss,
        ferrox::Ref<Services::BossTypes::SI::InfusionLeaderboardItem> item);
    // These overrides return cached handles and compute nothing themselves; the Read method of the
    // same name supplies the value.
    Readable<std::int32_t> position() override;
    Readable<ferrox::StringRef> nickname() override;
    Readable<ferrox::StringRef> alliance() override;
    Readable<std::int32_t> level() override;
    Readable<std::int64_t> points() override;
    Readable<ferrox::StringRef> rankIcon() override;
    Readable<ferrox::StringRef> agentIcon() override;
    Readable<ferrox::StringRef> agentClassIcon() override;
    Readable<std::int32_t> agentLevel() override;

    // Targets of the getters' delegates. They work from the stored record, and ReadRankIcon also
    // asks the rules in _playInfo.
    std::int32_t ReadPosition();
    ferrox::StringRef ReadNickname();
    ferrox::StringRef ReadAlliance();
    std::int32_t ReadLevel();
    std::int64_t ReadPoints();
    ferrox::StringRef ReadRankIcon();
    ferrox::StringRef ReadAgentIcon();
    ferrox::StringRef ReadAgentClassIcon();
    std::int32_t ReadAgentLevel();
    // Handler for the digest's event. It receives no data and does not replace _item, so the
    // values are read again from the same record.
    void Changed() { SignalStuffThatChanged(); }

protected:
    // Removes the digest subscription made in New before the base class tears down.
    void OnDestroyed() override;
};

// _targetName is stored next to the record because the boss prototype given to New is not kept.
#define VORN_BOSSFIGHTLOGITEMVIEWMODEL_FIELDS(F)                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::BossTypes::SI::InfusionLogItem>, _item,              \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::StringRef, _targetName, ferrox::kFieldPrivate)

// Unlike a fighter's entry it has no change handler: its record and target name are set in New and
// not reassigned by this class afterwards.
class BossFightLogItemViewModel final : public IBossFightLogItemViewModel {
    FERROX_CLASS(BossFightLogItemViewModel, IBossFightLogItemViewModel)
public:
    VORN_BOSSFIGHTLOGITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BossFightLogItemViewModel() = default;
    // The target's name is left unset when the line names a stage or target the boss lacks.
    static ferrox::Ref<BossFightLogItemViewModel>
    New(ferrox::Ref<Services::BossTypes::InfusionRef> infRef,
        ferrox::Ref<Services::BossTypes::SI::InfusionLogItem> item);
    Readable<ferrox::StringRef> playerName() override;
    Readable<ferrox::StringRef> targetName() override;
    Readable<std::int32_t> bossDamage() override;
    Readable<std::int32_t> playerDamage() override;
    Readable<std::int32_t> time() override;

    ferrox::StringRef ReadPlayerName();
    // Returns the stored name without a fallback, so an unresolved target gives an unset string,
    // whereas ReadPlayerName replaces a null name.
    ferrox::StringRef ReadTargetName() { return _targetName; }
    std::int32_t ReadBossDamage();
    std::int32_t ReadPlayerDamage();
    std::int32_t ReadTime();
};

void RegisterBossFightItemClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
