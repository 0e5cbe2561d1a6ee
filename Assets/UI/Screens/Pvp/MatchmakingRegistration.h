// The matchmaking screen's registration: its state factory (the screen "PvpMatchmakingScreen"
// under the main bar's title "IDS_MAINBARTITLE_TARNWICK"), the item view-model factories (a duel
// navigates to the solo or social battle for the opponent) and the item view factories
// ("PvpOpponentItem", "PvpRankItem").
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pvp {

class MatchmakingRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(MatchmakingRegistration, System::Object)
public:
    MatchmakingRegistration() = default;
    void Register(DI::Container* container) override;
};

void RegisterMatchmakingRegistrationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp
