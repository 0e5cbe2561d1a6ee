/*
 * Describes the patch and push types to the ferrox runtime, builds the resource and XP patches,
 * and registers the lot in an image. Field records come from the lists that also declare the
 * members. Construction takes two steps: ferrox::New makes the object, then a Ctor method fills
 * it, and the New functions here do both in order.
 */
#include "Game/Model/State/Pushes/StatePatches.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::State::Pushes::Abstracts {
FERROX_DESCRIBE(PendingPush) {}
} // namespace Vorn::Tarnwick::Game::Model::State::Pushes::Abstracts

namespace Vorn::Tarnwick::Game::Model::State::Pushes {
FERROX_DESCRIBE(AddMoneyPush) {
    VORN_ADDMONEYPUSH_FIELDS(FERROX_RECORD_FIELD)
}
} // namespace Vorn::Tarnwick::Game::Model::State::Pushes

namespace Vorn::Tarnwick::Game::Model::State {

FERROX_DESCRIBE(ResourcePatch) {
    // Both constructors are recorded, with and without a source, so the runtime can also build a
    // patch that has none.
    VORN_RESOURCEPATCH_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&ResourcePatch::Ctor>();
    builder.Constructor<&ResourcePatch::CtorWithSource>();
}
void ResourcePatch::Ctor() {
    resources = Plexa::Collections::Generic::LinqDictionary<Enums::Resource, std::int32_t>::New();
}
void ResourcePatch::CtorWithSource(ferrox::StringRef from, ferrox::StringRef fromType) {
    // Has to run in this constructor too, or a patch with a source would have no resources
    // dictionary.
    Ctor();
    source = std::move(from);
    sourceType = std::move(fromType);
}
ferrox::Ref<ResourcePatch> ResourcePatch::New() {
    ferrox::Ref<ResourcePatch> patch = ferrox::New<ResourcePatch>();
    // ferrox::New does not call Ctor by itself, so leaving this out would return a patch whose
    // dictionary was never created.
    patch->Ctor();
    return patch;
}
ferrox::Ref<ResourcePatch> ResourcePatch::New(ferrox::StringRef from, ferrox::StringRef fromType) {
    ferrox::Ref<ResourcePatch> patch = ferrox::New<ResourcePatch>();
    patch->CtorWithSource(std::move(from), std::move(fromType));
    return patch;
}

FERROX_DESCRIBE(PlayerXpPatch) {
    VORN_PLAYERXPPATCH_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&PlayerXpPatch::CtorWithSource>();
}
void PlayerXpPatch::CtorWithSource(ferrox::StringRef from, ferrox::StringRef fromType) {
    source = std::move(from);
    sourceType = std::move(fromType);
}
ferrox::Ref<PlayerXpPatch> PlayerXpPatch::New(ferrox::StringRef from, ferrox::StringRef fromType) {
    ferrox::Ref<PlayerXpPatch> patch = ferrox::New<PlayerXpPatch>();
    patch->CtorWithSource(std::move(from), std::move(fromType));
    return patch;
}

FERROX_DESCRIBE(CoreStatPatch){VORN_CORESTATPATCH_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(MMRPatch){VORN_MMRPATCH_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(PvpInfoPatch){VORN_PVPINFOPATCH_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(PendingPushPatch) {
    VORN_PENDINGPUSHPATCH_FIELDS(FERROX_RECORD_FIELD)
}

void RegisterPatchClasses(ferrox::Image& image) {
    ferrox::RegisterClass<Pushes::Abstracts::PendingPush>(
        image, "Vorn.Tarnwick.Game.Model.State.Pushes.Abstracts");
    ferrox::RegisterClass<Pushes::AddMoneyPush>(image, "Vorn.Tarnwick.Game.Model.State.Pushes");
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.State";
    // The enum is registered under the Enums namespace, not under ns like the patches, so a lookup
    // by name has to use that one.
    ferrox::RegisterEnum<PvpInfoPatchType>(image, "Vorn.Tarnwick.Game.Model.Enums",
                                           "PvpInfoPatchType");
    // These names and numbers are written by hand, so a change to the C++ enumerators has to be
    // repeated here.
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<PvpInfoPatchType>(),
                                     {{"PvpAttackPerformed", 0}, {"PvpExecutionPerformed", 1}});
    ferrox::RegisterClass<ResourcePatch>(image, ns);
    ferrox::RegisterClass<PlayerXpPatch>(image, ns);
    ferrox::RegisterClass<CoreStatPatch>(image, ns);
    ferrox::RegisterClass<MMRPatch>(image, ns);
    ferrox::RegisterClass<PvpInfoPatch>(image, ns);
    ferrox::RegisterClass<PendingPushPatch>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Model::State
