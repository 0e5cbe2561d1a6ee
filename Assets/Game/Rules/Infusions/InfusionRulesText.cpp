// The texts of a boss event: its full id and the parts read back from one, the shared-table
// ids, the best-time key, the fight-log line and its parser, and the duration text.
#include "Foundation/Plexa/Exceptions.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Rules/Infusions/BossPushes.h"
#include "Game/Rules/Infusions/InfusionRules.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <charconv>
#include <string>
#include <system_error>
#include <vector>

namespace Vorn::Tarnwick::Game::Model::Infusions {

using Reference::Infusions::InfusionRef;
using State::Infusions::InfusionIdentifier;
using State::Infusions::InfusionLogItem;
using State::Infusions::InfusionState;

namespace {

// Widens byte for byte and decodes nothing, so it is right only for ASCII input such as the tags,
// digits and signs passed to it here.
std::u16string U16(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// A null string reads as empty, so the builders below leave that part blank instead of raising.
std::u16string View(const ferrox::StringRef& text) {
    return text ? std::u16string(text->View()) : std::u16string();
}

std::u16string Decimal(std::int64_t value) {
    return U16(std::to_string(value));
}

// A decimal integer of the whole text (an optional sign, then digits only) in [lo, hi].
template <class T> bool ParseWhole(const std::u16string& text, T* out) {
    // std::from_chars reads char, so the text is narrowed first. A unit above 0x7f is rejected
    // before the cast, which would otherwise cut U+0131 down to 0x31 and read it as the digit 1.
    std::string ascii;
    ascii.reserve(text.size());
    for (char16_t c : text) {
        if (c > 0x7f)
            return false;
        ascii.push_back(static_cast<char>(c));
    }
    const char* first = ascii.data();
    const char* last = ascii.data() + ascii.size();
    // std::from_chars takes a minus but not a plus, so one leading plus is stepped over by hand:
    // "+5" gives 5, while "" and "+" alone fail below.
    if (first != last && *first == '+')
        ++first;
    if (first == last || (*first == '+'))
        return false;
    T value{};
    // Parsing stops at the first character that is not a digit, so "12a" fails on the end check,
    // and 2147483648 fails for a 32-bit T on the error check. On failure the caller's value is
    // left untouched.
    auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last)
        return false;
    *out = value;
    return true;
}

// "_#playerId_" + player + "_#shareTime_" + time + "_#infRefId_" + reference id.
std::u16string Tail(const ferrox::StringRef& infRefId, const ferrox::StringRef& playerId,
                    std::int64_t shareTime) {
    // ParseFullBossId relies on this order of parts. Player p1, time 5 and reference boss give
    // "_#playerId_p1_#shareTime_5_#infRefId_boss".
    return U16(InfusionRules::PLAYER_ID_TAG) + View(playerId) + U16(InfusionRules::SHARE_TIME_TAG) +
           Decimal(shareTime) + U16(InfusionRules::INF_REF_TAG) + View(infRefId);
}

[[noreturn]] void UnknownScope() {
    Plexa::Exceptions::ThrowRuntime("Unknown InfusionScope");
}

// "{n:00}": at least two digits, the sign before them.
std::u16string TwoDigits(std::int32_t value) {
    // Widened before the sign is dropped, because the magnitude of the lowest 32-bit value does
    // not fit in 32 bits. The sign goes on after the padding: 7 gives "07", -5 gives "-05", 123
    // stays "123".
    const std::int64_t magnitude = value < 0 ? -static_cast<std::int64_t>(value) : value;
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 2)
        digits.insert(0, 2 - digits.size(), '0');
    return U16((value < 0 ? "-" : "") + digits);
}

} // namespace

ferrox::StringRef InfusionRules::GetTimeString(System::TimeSpan duration) {
    // Whole days are folded into the hours, which are not padded: 1 day, 2 h, 3 min, 4 s gives
    // "26:03:04", and 5 min 9 s gives "0:05:09".
    const std::int64_t hours = static_cast<std::int64_t>(duration.Days()) * 24 + duration.Hours();
    return ferrox::NewStringUtf16(Decimal(hours) + u":" + TwoDigits(duration.Minutes()) + u":" +
                                  TwoDigits(duration.Seconds()));
}

ferrox::StringRef InfusionRules::GetBestTimeKey(InfusionRef* infRef) {
    if (!infRef)
        ferrox::RaiseNullReference();
    // Only the reference id goes into the key, so it is the same for every scope, player and share
    // time of that reference.
    return ferrox::NewStringUtf16(U16(BEST_TIME) + View(infRef->id));
}

ferrox::StringRef InfusionRules::GetLogString(const ferrox::StringRef& playerId,
                                              std::int32_t stageId, std::int32_t targetId,
                                              std::int32_t bossDamage, std::int32_t playerDamage,
                                              std::int32_t timeSinceStartMS) {
    // ParseLogItem reads the parts back in exactly this order, for example "p1_0_1_30_5_90000". It
    // counts the parts, so the player id must hold no underscore of its own.
    return ferrox::NewStringUtf16(View(playerId) + u"_" + Decimal(stageId) + u"_" +
                                  Decimal(targetId) + u"_" + Decimal(bossDamage) + u"_" +
                                  Decimal(playerDamage) + u"_" + Decimal(timeSinceStartMS));
}

ferrox::Ref<InfusionLogItem> InfusionRules::ParseLogItem(const ferrox::StringRef& log) {
    if (!log)
        return nullptr;
    std::vector<std::u16string> parts;
    const std::u16string text = View(log);
    std::size_t start = 0;
    // Empty parts are kept: "a__b" splits into three. The text after the last underscore is added
    // behind the loop, so a line without any underscore still gives one part.
    for (std::size_t at = text.find(u'_'); at != std::u16string::npos;
         at = text.find(u'_', start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    if (parts.size() != 6)
        return nullptr;
    // All five numbers are read before the item is created, so a bad line gives null and never a
    // half-filled item.
    std::int32_t numbers[5];
    // A line with a part that is not a number is as unreadable as one with the wrong count.
    for (int i = 0; i < 5; ++i)
        if (!ParseWhole(parts[i + 1], &numbers[i]))
            return nullptr;
    ferrox::Ref<InfusionLogItem> item = ferrox::New<InfusionLogItem>();
    item->playerId = ferrox::NewStringUtf16(parts[0]);
    item->stageId = numbers[0];
    item->targetId = numbers[1];
    item->bossDamage = numbers[2];
    item->playerDamage = numbers[3];
    item->timeMS = numbers[4];
    return item;
}

ferrox::StringRef InfusionRules::GetFullBossId(InfusionState* infState) {
    // The reference must be set as well as the state, since its id ends the text. The scope stored
    // in the state then picks the prefix.
    if (!infState || !infState->eventRef)
        ferrox::RaiseNullReference();
    return GetFullBossId(infState->eventRef.Get(), infState->scope, infState->allianceId,
                         infState->playerId, infState->shareTime);
}

ferrox::StringRef InfusionRules::GetFullBossId(InfusionRef* infRef, InfusionScope scope,
                                               const ferrox::StringRef& allianceId,
                                               const ferrox::StringRef& playerId,
                                               std::int64_t shareTime) {
    if (!infRef)
        ferrox::RaiseNullReference();
    // The tail is the same for the three scopes and only the text before it differs: nothing, the
    // alliance id, or the public prefix.
    const std::u16string tail = Tail(infRef->id, playerId, shareTime);
    switch (scope) {
    case InfusionScope::Personal:
        return ferrox::NewStringUtf16(tail);
    case InfusionScope::Alliance:
        return ferrox::NewStringUtf16(View(allianceId) + tail);
    case InfusionScope::Public:
        return ferrox::NewStringUtf16(U16(PUBLIC_BOSS_PREFIX) + tail);
    }
    // Reached only by a value that is none of the three scopes, such as a number cast to the enum.
    // The helper never returns, so no return statement is needed here.
    UnknownScope();
}

ferrox::Ref<InfusionIdentifier> InfusionRules::ParseFullBossId(const ferrox::StringRef& fullBossId,
                                                               InfusionScope scope) {
    std::u16string rest = View(fullBossId);
    // Returns the text after the first occurrence of the tag and shortens rest to what stood
    // before it. The copy is taken before the erase, which would destroy it. A missing tag throws.
    const auto cut = [&rest](const char* tag) {
        const std::u16string tag16 = U16(tag);
        const std::size_t at = rest.find(tag16);
        if (at == std::u16string::npos)
            Plexa::Exceptions::ThrowRuntime(std::string("Invalid full boss id: no ") + tag);
        std::u16string after = rest.substr(at + tag16.size());
        rest.erase(at);
        return after;
    };
    ferrox::Ref<InfusionIdentifier> id = ferrox::New<InfusionIdentifier>();
    // The cuts must run from the last tag to the first, because each one takes everything up to
    // the end of rest. Cutting the player first would return "p1_#shareTime_5_#infRefId_boss" as
    // the player id.
    id->infRefId = ferrox::NewStringUtf16(cut(INF_REF_TAG));
    std::int64_t shareTime = 0;
    if (!ParseWhole(cut(SHARE_TIME_TAG), &shareTime))
        Plexa::Exceptions::ThrowRuntime("Invalid full boss id: the share time is not a number");
    id->shareTime = shareTime;
    id->playerId = ferrox::NewStringUtf16(cut(PLAYER_ID_TAG));
    // After three cuts rest holds only the prefix. It is kept as the alliance id in alliance scope
    // and dropped in the others, so the caller has to pass the scope the id was built with.
    if (scope == InfusionScope::Alliance)
        id->allianceId = ferrox::NewStringUtf16(rest);
    return id;
}

ferrox::StringRef InfusionRules::GetMatchmakingTableId(InfusionScope scope,
                                                       const ferrox::StringRef& allianceId) {
    // Each alliance has its own table and the public bosses share one fixed id. A personal boss is
    // in no table, so asking for one throws.
    switch (scope) {
    case InfusionScope::Alliance:
        return ferrox::NewStringUtf16(u"#allianceBosses_" + View(allianceId));
    case InfusionScope::Public:
        return ferrox::NewString("#publicBosses");
    case InfusionScope::Personal:
        Plexa::Exceptions::ThrowRuntime("There is no table for personal boss");
    }
    UnknownScope();
}

FERROX_DESCRIBE(InfusionOutcome) {
    VORN_INFUSIONOUTCOME_FIELDS(FERROX_RECORD_FIELD)
}

void RegisterInfusionOutcomeClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Infusions";
    ferrox::RegisterEnum<InfusionStatus>(image, ns, "InfusionStatus");
    // The names and numbers are written out by hand, so a change to InfusionStatus has to be
    // repeated here.
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<InfusionStatus>(),
                                     {{"Active", 0},
                                      {"Spoiled", 1},
                                      {"ToBeRemoved", 2},
                                      {"Beaten", 3},
                                      {"BeatenAndCollected", 4}});
    ferrox::RegisterClass<InfusionOutcome>(image, ns);
}

void RegisterInfusionRulesClasses(ferrox::Image& image) {
    RegisterInfusionOutcomeClasses(image);
    Pushes::RegisterBossPushClasses(image);
    ferrox::RegisterClass<InfusionRules>(image, "Vorn.Tarnwick.Game.Model.Infusions");
}

} // namespace Vorn::Tarnwick::Game::Model::Infusions
