// Vorn.Tarnwick.Game.Model.Enums: the fixed words with which the rules describe every gain and
// spend of currencies and items to analytics (each code's value is its own name), and the small
// records that carry them.
#pragma once

#include "ClientKit/Reference/EntityTypes.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "ferrox/runtime/Declare.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Game::Model::Enums {

// Code lists, in declaration order: one C(NAME) per code.
// clang-format off
#define VORN_CODES_ItemCategory(C)                                                                 \
    C(AGENT) C(FACILITY) C(REWARD) C(BASE_UPGRADE) C(CONSUMABLES) C(PACK) C(IAP) C(CURRENCY)       \
    C(DONATE) C(REGION) C(BOSS) C(ALLIANCE) C(FINISHING) C(CLASS) C(ATTRIBUTE) C(MB) C(MB_FREE)    \
    C(STEAL) C(REQ_PACK)
#define VORN_CODES_ItemSource(C)                                                                   \
    C(FACILITY) C(CLASS) C(AGENT) C(GEAR) C(MB) C(IAP) C(FLURRY) C(PLAYHAVEN) C(MOPUB) C(ALLIANCE) \
    C(BOSS) C(TS) C(PVE) C(PVP) C(LEADERBOARD) C(AW) C(CHEAT) C(FUSION) C(EVOLUTION)               \
    C(HC_CONVERSION) C(SC_CONVERSION)
#define VORN_CODES_ItemSourceType(C)                                                               \
    C(IAP) C(STORE) C(AD) C(REWARD) C(MB) C(GAME) C(CHEAT) C(GOALS) C(CRAFT) C(CONVERSION)
#define VORN_ENUM_ItemCurrency(E) E(NONE, 0) E(USD, 1) E(HC, 2) E(SC, 3) E(AP, 4) E(AF, 5) E(CC, 6)
// clang-format on

#define VORN_CODE_CONSTANT(name_) static constexpr std::string_view name_{#name_};
#define VORN_CODE_ITEM(name_) name_,
#define VORN_CODE_COUNT(name_) +1
#define VORN_DECLARE_CODES(Class_)                                                                 \
    struct Class_ {                                                                                \
        VORN_CODES_##Class_(VORN_CODE_CONSTANT) /* Every code, in declaration order. */            \
            static constexpr std::array<std::string_view,                                          \
                                        0 VORN_CODES_##Class_(VORN_CODE_COUNT)> kAll{              \
                VORN_CODES_##Class_(VORN_CODE_ITEM)};                                              \
    };

VORN_DECLARE_CODES(ItemCategory)
VORN_DECLARE_CODES(ItemSource)
VORN_DECLARE_CODES(ItemSourceType)

VORN_DECLARE_ENUM(ItemCurrency, VORN_ENUM_ItemCurrency)

using ClientKit::Reference::RString;

// A gain: where something came from.
#define VORN_ANALYTICSOURCEINFO_FIELDS(F)                                                          \
    F(RString, source, ::ferrox::kFieldPublic)                                                     \
    F(RString, sourceType, ::ferrox::kFieldPublic)                                                 \
    F(std::int32_t, sourceLevelAfterCraft, ::ferrox::kFieldPublic)                                 \
    F(ItemCurrency, itemCurrency, ::ferrox::kFieldPublic)                                          \
    F(std::int32_t, currencyAmount, ::ferrox::kFieldPublic)                                        \
    F(bool, isFreeMB, ::ferrox::kFieldPublic)

class AnalyticSourceInfo final : public System::Object {
    FERROX_CLASS(AnalyticSourceInfo, System::Object)
public:
    VORN_ANALYTICSOURCEINFO_FIELDS(FERROX_DECLARE_FIELD)
    AnalyticSourceInfo() = default;
    void Ctor(); // sourceLevelAfterCraft -1, the rest empty or zero
    static ferrox::Ref<AnalyticSourceInfo> New();
};

// A spend: what was bought or paid for.
#define VORN_ANALYTICSINKINFO_FIELDS(F)                                                            \
    F(RString, source, ::ferrox::kFieldPublic)                                                     \
    F(RString, sourceType, ::ferrox::kFieldPublic)                                                 \
    F(std::int32_t, sourceLevel, ::ferrox::kFieldPublic)                                           \
    F(RString, itemName, ::ferrox::kFieldPublic)                                                   \
    F(RString, itemCategory, ::ferrox::kFieldPublic)                                               \
    F(std::int32_t, itemLevelBeforeCraft, ::ferrox::kFieldPublic)                                  \
    F(bool, isCurrencyConversion, ::ferrox::kFieldPublic)                                          \
    F(RString, currencyName, ::ferrox::kFieldPublic)

class AnalyticSinkInfo final : public System::Object {
    FERROX_CLASS(AnalyticSinkInfo, System::Object)
public:
    VORN_ANALYTICSINKINFO_FIELDS(FERROX_DECLARE_FIELD)
    AnalyticSinkInfo() = default;
    void Ctor(); // sourceLevel and itemLevelBeforeCraft -1, the rest empty or zero
    static ferrox::Ref<AnalyticSinkInfo> New();
};

// The record handed to the analytics senders.
#define VORN_ANALYTICITEMINFO_FIELDS(F)                                                            \
    F(RString, source, ::ferrox::kFieldPublic)                                                     \
    F(RString, sourceType, ::ferrox::kFieldPublic)                                                 \
    F(std::int32_t, sourceLevel, ::ferrox::kFieldPublic)                                           \
    F(ItemCurrency, itemCurrency, ::ferrox::kFieldPublic)                                          \
    F(std::int32_t, currencyAmount, ::ferrox::kFieldPublic)                                        \
    F(RString, itemName, ::ferrox::kFieldPublic)                                                   \
    F(RString, itemCategory, ::ferrox::kFieldPublic)                                               \
    F(std::int32_t, itemLevelBeforeCraft, ::ferrox::kFieldPublic)                                  \
    F(std::int32_t, itemLevelAfterCraft, ::ferrox::kFieldPublic)                                   \
    F(std::int32_t, quantity, ::ferrox::kFieldPublic)                                              \
    F(std::int32_t, region_number, ::ferrox::kFieldPublic)                                         \
    F(bool, isScConversion, ::ferrox::kFieldPublic)

class AnalyticItemInfo final : public System::Object {
    FERROX_CLASS(AnalyticItemInfo, System::Object)
public:
    VORN_ANALYTICITEMINFO_FIELDS(FERROX_DECLARE_FIELD)
    AnalyticItemInfo() = default;
    void Ctor(); // both craft levels -1, the rest empty or zero
    static ferrox::Ref<AnalyticItemInfo> New();
    // The defaults, then (when the record is given) source, sourceType, itemCurrency and
    // currencyAmount copied and itemLevelAfterCraft = sourceLevelAfterCraft.
    static ferrox::Ref<AnalyticItemInfo> New(const ferrox::Ref<AnalyticSourceInfo>& sourceInfo);
    // The defaults, then (when the record is given) source, sourceType, itemName, itemCategory,
    // itemLevelBeforeCraft and sourceLevel copied.
    static ferrox::Ref<AnalyticItemInfo> New(const ferrox::Ref<AnalyticSinkInfo>& sinkInfo);
    void CtorFromSource(ferrox::Ref<AnalyticSourceInfo> sourceInfo);
    void CtorFromSink(ferrox::Ref<AnalyticSinkInfo> sinkInfo);
};

// Registers ItemCurrency (with its constant names) and the three records.
void RegisterAnalyticClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Enums
