#include "GameKit/GameKitFake.h"

#include <memory>

namespace Tarnwick::Platform {

namespace {
std::unique_ptr<GameKitFake> g_GameKit;
}

void GameKitFake::Answer(Completion completion) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Pending.push_back(std::move(completion));
}

int GameKitFake::DeliverAnswers() {
    int ran = 0;
    for (;;) {
        std::vector<Completion> batch;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            batch.swap(m_Pending);
        }
        if (batch.empty())
            return ran;
        for (Completion& completion : batch) {
            completion();
            ++ran;
        }
    }
}

bool GameKitFake::TakeFailure() {
    const bool fail = failNextRequest;
    failNextRequest = false;
    return fail;
}

GameKitFake& GetGameKit() {
    if (!g_GameKit)
        g_GameKit = std::make_unique<GameKitFake>();
    return *g_GameKit;
}

void ResetGameKit() {
    g_GameKit = std::make_unique<GameKitFake>();
}

} // namespace Tarnwick::Platform
