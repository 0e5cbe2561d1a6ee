/*
 * Builds the two kinds of entry in the boss fight's list and serves their values through cached
 * readers. A getter binds one Read method to its entry and hands the delegate to Cache, so the
 * lookup itself lives in the reader. A fighter's entry subscribes to the digest in New and
 * unsubscribes in OnDestroyed; in between, the event runs Changed, which signals the cached
 * values. A log line has no subscription and settles its target's name while it is built. Both New
 * methods put a blank record in place of a null one, which lets the readers dereference _item
 * without a check.
 */
#include "UI/Screens/Boss/BossFightItems.h"

#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

namespace {
using MemberRef = ferrox::Ref<BossFightMemberItemViewModel>;
using LineRef = ferrox::Ref<BossFightLogItemViewModel>;
ferrox::StringRef Empty() {
    return ferrox::NewString("");
}
// Replaces a null reference with the fallback from Empty(); other text is passed on as the same
// reference.
ferrox::StringRef OrEmpty(const ferrox::StringRef& text) {
    return text ? text : Empty();
}
} // namespace

FERROX_DESCRIBE(BossFightMemberItemViewModel){VORN_BOSSFIGHTMEMBERITEMVIEWMODEL_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(BossFightLogItemViewModel){
    VORN_BOSSFIGHTLOGITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)}

// --- a fighter

MemberRef BossFightMemberItemViewModel::New(
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules> playInfo,
    ferrox::Ref<System::Object> boss,
    ferrox::Ref<Services::BossTypes::SI::InfusionLeaderboardItem> item) {
    MemberRef vm = ferrox::New<BossFightMemberItemViewModel>();
    vm->_playInfo = std::move(playInfo);
    vm->_boss = std::move(boss);
    vm->_item =
        item ? std::move(item) : ferrox::New<Services::BossTypes::SI::InfusionLeaderboardItem>();
    // The cast gives null for a null boss and also for an object that is not a digest. Such an
    // entry is still built, but no digest change reaches it.
    if (auto* digest = dynamic_cast<Services::IBossDigest*>(vm->_boss.Get()))
        digest->add_onSomeStateChanged(
            System::Action<>::Create<&BossFightMemberItemViewModel::Changed>(vm));
    return vm;
}

void BossFightMemberItemViewModel::OnDestroyed() {
    // Holds a reference for the whole call, because removing the handler may drop the last other
    // reference to this object.
    const MemberRef keep(this);
    // The handler is built anew from the same method and object, so the removal depends on
    // delegates comparing by target and method rather than by instance.
    if (auto* digest = dynamic_cast<Services::IBossDigest*>(_boss.Get()))
        digest->remove_onSomeStateChanged(
            System::Action<>::Create<&BossFightMemberItemViewModel::Changed>(keep));
    IBossFightMemberItemViewModel::OnDestroyed();
}

std::int32_t BossFightMemberItemViewModel::ReadPosition() {
    return _item->position;
}
ferrox::StringRef BossFightMemberItemViewModel::ReadNickname() {
    return OrEmpty(_item->playerNickname);
}
ferrox::StringRef BossFightMemberItemViewModel::ReadAlliance() {
    // The record is not consulted here: each fighter gets the same fallback, whatever the item
    // holds.
    return Empty();
}
std::int32_t BossFightMemberItemViewModel::ReadLevel() {
    return _item->playerLevel;
}
std::int64_t BossFightMemberItemViewModel::ReadPoints() {
    return _item->score;
}
ferrox::StringRef BossFightMemberItemViewModel::ReadRankIcon() {
    // A rank the rules do not know shows no icon.
    auto rank = _playInfo ? _playInfo->GetInfluenceRankByRank(_item->playerRank) : nullptr;
    // Covers a rank that is found but has no icon as well as the case where no rank was found or
    // no rules were given.
    return rank ? OrEmpty(rank->icon) : Empty();
}
ferrox::StringRef BossFightMemberItemViewModel::ReadAgentIcon() {
    return OrEmpty(_item->agentIcon);
}
ferrox::StringRef BossFightMemberItemViewModel::ReadAgentClassIcon() {
    // The class reference is optional in the record, so it is tested before its icon is read.
    return _item->playerClassRef ? OrEmpty(_item->playerClassRef->icon) : Empty();
}
std::int32_t BossFightMemberItemViewModel::ReadAgentLevel() {
    return _item->agentLevel;
}

// Generates a getter whose delegate is bound to a counted reference to this entry. Type_ must
// match both the reader's return type and the type declared in the interface.
#define VORN_BOSSMEMBER_CACHED(Type_, Getter_, Reader_)                                            \
    Readable<Type_> BossFightMemberItemViewModel::Getter_() {                                      \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&BossFightMemberItemViewModel::Reader_>(MemberRef(this))); \
    }
VORN_BOSSMEMBER_CACHED(std::int32_t, position, ReadPosition)
VORN_BOSSMEMBER_CACHED(ferrox::StringRef, nickname, ReadNickname)
VORN_BOSSMEMBER_CACHED(ferrox::StringRef, alliance, ReadAlliance)
VORN_BOSSMEMBER_CACHED(std::int32_t, level, ReadLevel)
VORN_BOSSMEMBER_CACHED(std::int64_t, points, ReadPoints)
VORN_BOSSMEMBER_CACHED(ferrox::StringRef, rankIcon, ReadRankIcon)
VORN_BOSSMEMBER_CACHED(ferrox::StringRef, agentIcon, ReadAgentIcon)
VORN_BOSSMEMBER_CACHED(ferrox::StringRef, agentClassIcon, ReadAgentClassIcon)
VORN_BOSSMEMBER_CACHED(std::int32_t, agentLevel, ReadAgentLevel)
#undef VORN_BOSSMEMBER_CACHED

// --- a log line

LineRef BossFightLogItemViewModel::New(ferrox::Ref<Services::BossTypes::InfusionRef> infRef,
                                       ferrox::Ref<Services::BossTypes::SI::InfusionLogItem> item) {
    LineRef vm = ferrox::New<BossFightLogItemViewModel>();
    // Without an entry the line shows a blank one, and names no target.
    const bool hasEntry = static_cast<bool>(item);
    // The presence of an entry has to be noted before this line: item is moved from here, and the
    // blank record makes _item non-null in either case.
    vm->_item = item ? std::move(item) : ferrox::New<Services::BossTypes::SI::InfusionLogItem>();
    if (hasEntry) {
        auto& line = *vm->_item;
        // The ids are used directly as zero-based indexes, so both are checked against their list
        // first. With 3 stages, a stageId of 2 is looked up, while 3 or -1 skips the lookup;
        // targetId is then checked in the same way within that stage.
        if (infRef && infRef->stages && line.stageId >= 0 &&
            line.stageId < infRef->stages->Count()) {
            auto stage = infRef->stages->get_Item(line.stageId);
            if (stage && stage->targets && line.targetId >= 0 &&
                line.targetId < stage->targets->Count())
                vm->_targetName = stage->targets->get_Item(line.targetId)->get_name();
        }
    }
    return vm;
}

ferrox::StringRef BossFightLogItemViewModel::ReadPlayerName() {
    return OrEmpty(_item->playerNickname);
}
std::int32_t BossFightLogItemViewModel::ReadBossDamage() {
    return _item->bossDamage;
}
std::int32_t BossFightLogItemViewModel::ReadPlayerDamage() {
    return _item->playerDamage;
}
std::int32_t BossFightLogItemViewModel::ReadTime() {
    // Integer division drops the fraction: 1999 ms reads as 1 second and 999 ms as 0.
    return _item->timeMS / 1000;
}

// Same scheme as for the fighter's getters, bound to a LineRef.
#define VORN_BOSSLINE_CACHED(Type_, Getter_, Reader_)                                              \
    Readable<Type_> BossFightLogItemViewModel::Getter_() {                                         \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&BossFightLogItemViewModel::Reader_>(LineRef(this)));      \
    }
VORN_BOSSLINE_CACHED(ferrox::StringRef, playerName, ReadPlayerName)
VORN_BOSSLINE_CACHED(ferrox::StringRef, targetName, ReadTargetName)
VORN_BOSSLINE_CACHED(std::int32_t, bossDamage, ReadBossDamage)
VORN_BOSSLINE_CACHED(std::int32_t, playerDamage, ReadPlayerDamage)
VORN_BOSSLINE_CACHED(std::int32_t, time, ReadTime)
#undef VORN_BOSSLINE_CACHED

void RegisterBossFightItemClasses(ferrox::Image& image) {
    ferrox::RegisterClass<BossFightMemberItemViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<BossFightLogItemViewModel>(image, kBossNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
