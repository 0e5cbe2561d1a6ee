#include "Vornon/Facade/CGSHeader.h"

#include "Vornon/Facade/Vornon.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Vornon {

CGSHeader::CGSHeader() : utc_timestamp(System::DateTime::UtcNow().Ticks()) {
    Vornon* facade = Vornon::Instance();
    if (facade == nullptr || !facade->playerInfo)
        ferrox::RaiseNullReference();
    playerId = facade->playerInfo->playerId;
    gameId = ferrox::NewString(facade->gameId);
}

CGSHeader::CGSHeader(std::int64_t timestamp, ferrox::StringRef id, ferrox::StringRef player,
                     ferrox::StringRef game, ferrox::StringRef type)
    : utc_timestamp(timestamp), messageId(std::move(id)), playerId(std::move(player)),
      gameId(std::move(game)), messageType(std::move(type)) {}

namespace {
std::string Text(const ferrox::StringRef& value) {
    return value ? value->ToUtf8() : std::string();
}
} // namespace

ferrox::StringRef CGSHeader::ToString() {
    return ferrox::NewString(
        "        CGSHeader: \n          utc_timestamp: " + std::to_string(utc_timestamp) +
        "\n          messageId: " + Text(messageId) + "\n          playerId: " + Text(playerId) +
        "\n          gameId: " + Text(gameId) + "\n          messageType: " + Text(messageType));
}

FERROX_DESCRIBE(AbstractCGSPayload) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(CGSHeader) {
    VORN_CGSHEADER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ToString);
}

void RegisterCGSClasses(ferrox::Image& image) {
    ferrox::RegisterClass<AbstractCGSPayload>(image, "vorn.Vornon");
    ferrox::RegisterClass<CGSHeader>(image, "vorn.Vornon");
}

} // namespace Vorn::Vornon
