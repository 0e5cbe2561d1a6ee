/*
 * Describes the three boss push classes to the ferrox runtime and registers them, expanding the
 * same field macros that declare the members, so the recorded fields and the declared ones stay in
 * step.
 */
#include "Game/Rules/Infusions/BossPushes.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Infusions::Pushes {

using ::Vorn::ClientKit::Pushes::ClientPush;

// Every boss push starts with the base's empty patch list, as the other pushes do.
FERROX_DESCRIBE(BossPush) {
    builder.Constructor<static_cast<void (ClientPush::*)()>(&ClientPush::Ctor)>();
}
FERROX_DESCRIBE(BossInfoPush) {
    VORN_BOSSINFOPUSH_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<static_cast<void (ClientPush::*)()>(&ClientPush::Ctor)>();
}
FERROX_DESCRIBE(BossProgressPush) {
    VORN_BOSSPROGRESSPUSH_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<static_cast<void (ClientPush::*)()>(&ClientPush::Ctor)>();
}

void RegisterBossPushClasses(ferrox::Image& image) {
    // Passed as plain text, so renaming the C++ namespace does not change it; the two have to be
    // edited together.
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Infusions.Pushes";
    ferrox::RegisterClass<BossPush>(image, ns);
    ferrox::RegisterClass<BossInfoPush>(image, ns);
    ferrox::RegisterClass<BossProgressPush>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Model::Infusions::Pushes
