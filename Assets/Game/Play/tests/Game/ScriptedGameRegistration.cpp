// The scripted game's registration: the game classes of the play benchmark's too, then the war
// digest and the doubles of its tests (the alliance digests and the bastion orders) that the war
// packet's scene uses.
#include "GameSupport.h"
#include "WarDigestTestSupport.h"

#include "engine-api/Application/OndraException.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Operators::Tests {
void RegisterDigestQueue(ferrox::Image& image);
} // namespace Vorn::Tarnwick::Game::Operators::Tests

void RegisterScriptedGameClasses(ferrox::Image& image) {
    RegisterGameTestClasses(image);
    namespace T = Vorn::Tarnwick::Game::Operators::Tests;
    Vorn::Tarnwick::Game::Operators::RegisterWarDigestClasses(image);
    ferrox::RegisterClass<OndraEngine::OndraException>(image, "OndraEngine");
    constexpr const char* ns = "Vorn.Tarnwick.Game.Operators.Tests";
    ferrox::RegisterClass<T::TestOp>(image, ns);
    ferrox::RegisterClass<T::FakeDigest>(image, ns);
    ferrox::RegisterClass<T::FakeOrders>(image, ns);
    ferrox::RegisterClass<T::SteppedTimer>(image, ns);
    ferrox::RegisterClass<T::Recorder>(image, ns);
    T::RegisterDigestQueue(image);
}
