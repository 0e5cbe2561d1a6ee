// The client's process of the exit test: it connects to the loopback peer on the port it is
// given, asks for answers and returns from main while they still arrive, without shutting the
// client down, as a process that ends some other way than the player's quit path. Nothing
// before the client has started the crypto library. Exit code 0 when it got that far; a crash
// or a sanitizer's report at exit fails it. With "--exit-holding-the-client" after the port it
// calls `std::exit` instead of returning, so the client is still referenced from main's frame
// while the exit handlers run.
#include "Vornon/Client/VornonClient.h"
#include "Vornon/Protocol/Frames.h"
#include "Vornon/Serialization/Bson.h"
#include "ferrox/testing/RuntimeStart.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace {

using namespace Vorn::Vornon;

void RegisterBackendClasses(ferrox::Image& image) {
    CoreLib::Serialization::RegisterSerializationClasses(image);
    RegisterVornonMessageClasses(image);
    RegisterFrameClasses(image);
    RegisterClientClasses(image);
}

std::atomic<int> g_Connected{-1};
std::atomic<int> g_Heartbeats{0};

// Runs the client's frames until `done` holds; false after 60 s (the bound only ends a hung
// run: a handshake on a loaded machine under the sanitizers has taken over ten seconds).
template <class F> bool Pump(VornonClient& client, F done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        client.Think();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    const bool exitHoldingTheClient =
        argc == 3 && std::string_view(argv[2]) == "--exit-holding-the-client";
    if (argc != 2 && !exitHoldingTheClient)
        return 64;
    const int port = std::atoi(argv[1]);
    static const ferrox::ImageDefinition images[] = {{"vorn.Vornon", &RegisterBackendClasses}};
    ferrox::harness::StartRuntimeOrAbort(images, ferrox::harness::ClassLibrary::CoreAndServices);
    RegisterVornonMessageCodes();
    // The single client, as the game makes it, registers its exit handler.
    ferrox::Ref<VornonClient> client = VornonClient::Instance();
    client->OnConnected = OnConnectedDelegate::Static([](bool ok) { g_Connected = ok ? 1 : 0; });
    client->OnUtcHeartbeat =
        OnUtcHeartbeatDelegate::Static([](System::DateTime) { ++g_Heartbeats; });
    client->SetEdgeAddress("127.0.0.1", port);
    client->SetRedBlackLoginComplete(true);
    client->Connect();
    if (!Pump(*client, [] { return g_Connected.load() >= 0; }) || g_Connected.load() != 1)
        return 2;
    for (int i = 0; i < 2000; ++i)
        if (!client->SendHeartbeat())
            return 3;
    // Some answers have arrived: the receive thread is checking frames when exit begins.
    if (!Pump(*client, [] { return g_Heartbeats.load() >= 20; }))
        return 4;
    if (exitHoldingTheClient)
        std::exit(0);
    return 0;
}
