/*
 * Creates the analytics records for gains, spends and items, and registers them with the run time
 * together with the ItemCurrency enum. A gain or spend record can be turned into an item record:
 * the matching New overload allocates it, sets the defaults and then copies the shared fields.
 * Levels start at -1 in the fields the Ctor methods name.
 */
#include "Game/Model/Enums/AnalyticCodes.h"

#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Tarnwick::Game::Model::Enums {

FERROX_DESCRIBE(AnalyticSourceInfo) {
    // Expands the same field list that declares the members in the header, so a field added there
    // is described here as well.
    VORN_ANALYTICSOURCEINFO_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&AnalyticSourceInfo::Ctor>();
}

void AnalyticSourceInfo::Ctor() {
    sourceLevelAfterCraft = -1;
}

// The C++ constructor is defaulted and does not set the -1 level, so Ctor has to be called after
// allocation.
ferrox::Ref<AnalyticSourceInfo> AnalyticSourceInfo::New() {
    ferrox::Ref<AnalyticSourceInfo> info = ferrox::New<AnalyticSourceInfo>();
    info->Ctor();
    return info;
}

FERROX_DESCRIBE(AnalyticSinkInfo) {
    VORN_ANALYTICSINKINFO_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&AnalyticSinkInfo::Ctor>();
}

void AnalyticSinkInfo::Ctor() {
    sourceLevel = -1;
    itemLevelBeforeCraft = -1;
}

ferrox::Ref<AnalyticSinkInfo> AnalyticSinkInfo::New() {
    ferrox::Ref<AnalyticSinkInfo> info = ferrox::New<AnalyticSinkInfo>();
    info->Ctor();
    return info;
}

FERROX_DESCRIBE(AnalyticItemInfo) {
    VORN_ANALYTICITEMINFO_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&AnalyticItemInfo::Ctor>();
    builder.Constructor<&AnalyticItemInfo::CtorFromSource>();
    builder.Constructor<&AnalyticItemInfo::CtorFromSink>();
}

void AnalyticItemInfo::Ctor() {
    itemLevelBeforeCraft = -1;
    itemLevelAfterCraft = -1;
}

// Defaults come first, so a null record still leaves a usable item. A gain with
// sourceLevelAfterCraft 5 gives itemLevelAfterCraft 5, while itemLevelBeforeCraft stays -1.
// isFreeMB has no counterpart in the item and is not carried over.
void AnalyticItemInfo::CtorFromSource(ferrox::Ref<AnalyticSourceInfo> sourceInfo) {
    Ctor();
    if (!sourceInfo)
        return;
    source = sourceInfo->source;
    sourceType = sourceInfo->sourceType;
    itemCurrency = sourceInfo->itemCurrency;
    currencyAmount = sourceInfo->currencyAmount;
    itemLevelAfterCraft = sourceInfo->sourceLevelAfterCraft;
}

// An untouched spend record passes on its sourceLevel of -1, whereas a null one leaves the item's
// sourceLevel at zero. isCurrencyConversion and currencyName are not carried over.
void AnalyticItemInfo::CtorFromSink(ferrox::Ref<AnalyticSinkInfo> sinkInfo) {
    Ctor();
    if (!sinkInfo)
        return;
    source = sinkInfo->source;
    sourceType = sinkInfo->sourceType;
    itemName = sinkInfo->itemName;
    itemCategory = sinkInfo->itemCategory;
    itemLevelBeforeCraft = sinkInfo->itemLevelBeforeCraft;
    sourceLevel = sinkInfo->sourceLevel;
}

ferrox::Ref<AnalyticItemInfo> AnalyticItemInfo::New() {
    ferrox::Ref<AnalyticItemInfo> info = ferrox::New<AnalyticItemInfo>();
    info->Ctor();
    return info;
}

ferrox::Ref<AnalyticItemInfo>
AnalyticItemInfo::New(const ferrox::Ref<AnalyticSourceInfo>& sourceInfo) {
    ferrox::Ref<AnalyticItemInfo> info = ferrox::New<AnalyticItemInfo>();
    info->CtorFromSource(sourceInfo);
    return info;
}

ferrox::Ref<AnalyticItemInfo> AnalyticItemInfo::New(const ferrox::Ref<AnalyticSinkInfo>& sinkInfo) {
    ferrox::Ref<AnalyticItemInfo> info = ferrox::New<AnalyticItemInfo>();
    info->CtorFromSink(sinkInfo);
    return info;
}

void RegisterAnalyticClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Enums";
// Turns each enum entry into a name and value pair, so E(USD, 1) becomes {"USD", 1}. The names
// therefore follow the header's list without a second copy.
#define VORN_CURRENCY_CONSTANT(name_, value_) {#name_, value_},
    ferrox::RegisterEnum<ItemCurrency>(image, ns, "ItemCurrency");
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<ItemCurrency>(),
                                     {VORN_ENUM_ItemCurrency(VORN_CURRENCY_CONSTANT)});
#undef VORN_CURRENCY_CONSTANT
    ferrox::RegisterClass<AnalyticSourceInfo>(image, ns);
    ferrox::RegisterClass<AnalyticSinkInfo>(image, ns);
    ferrox::RegisterClass<AnalyticItemInfo>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Model::Enums
