// The order facade's debug cheat (built only with TARNWICK_CHEATS): a mail to oneself alone, or
// the preferences reset when asked, the cheat command unless offline and the cheat applied
// locally.
#ifdef TARNWICK_CHEATS

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "Game/Model/Mail/GameMails.h"
#include "Game/Play/Commands/CheatRequest.h"
#include "Game/Play/PlayOrders.h"
#include "Game/Rules/PlayRules/Cheat.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::Game::Play {

void PlayOrders::Cheat(ferrox::Ref<Model::Rules::Cheat> cheat) {
    if (!cheat)
        ferrox::Throw<System::ArgumentNullException>("cheat");
    // A mail to oneself is all the record does, whatever else it holds.
    if (cheat->sendSelfMail) {
        auto* mail = dynamic_cast<GameMail*>(cheat->sendSelfMail.Get());
        if (!mail)
            ferrox::Throw<System::ArgumentException>("The cheat's mail to oneself is no game mail");
        SendSelfMail(ferrox::Ref<GameMail>(mail));
        return;
    }
    if (cheat->resetUser) {
        auto* prefs = dynamic_cast<Services::IPlayerPrefsWrapper*>(_playerPrefs.Get());
        if (!prefs)
            ferrox::Throw<System::NullReferenceException>(
                "The order facade has no player preferences");
        prefs->DeleteAll();
        if (_gameEvents)
            Services::Analytics::Raise(_gameEvents->OnResetUser);
    }
    if (!_useOfflineEmulation) {
        using Command = Commands::CheatRequest;
        // The command carries a copy of the whole record (what the serializer reads back).
        auto* codec = dynamic_cast<ClientKit::Common::ISerializer*>(_serializer.Get());
        auto* factories = dynamic_cast<ClientKit::Common::IFactoryFactory*>(_netCmdFactory.Get());
        if (!codec || !factories)
            ferrox::Throw<System::NullReferenceException>(
                "The order facade has no serializer or command factory");
        auto parameters = ferrox::New<Command::Parameters>();
        parameters->cheat =
            codec->Deserialize<ferrox::Ref<Model::Rules::Cheat>>(codec->Serialize(cheat).Get());
        static const ferrox::Ref<Command::ResponseHandler> s_NoReply =
            Command::ResponseHandler::Static([](ferrox::Ref<Command::Response>) {});
        static const ferrox::Ref<Commands::GameServerFail> s_NoFail =
            Commands::GameServerFail::Static([] {});
        ferrox::Ref<Command> command =
            factories->Create<Command::Factory>()->Invoke(parameters, s_NoReply, s_NoFail);
        Enqueue(ferrox::Ref<System::Object>(command.Get()));
    }
    _playRules->Cheat(cheat);
}

} // namespace Vorn::Tarnwick::Game::Play

#endif // TARNWICK_CHEATS
