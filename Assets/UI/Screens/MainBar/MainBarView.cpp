#include "UI/Screens/MainBar/MainBarView.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::MainBar {

FERROX_DESCRIBE(IMainBar) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(MainBarView) {
    VORN_MAINBARVIEW_FIELDS(FERROX_RECORD_FIELD)
}

void RegisterMainBarViewClasses(ferrox::Image& image) {
    Notifications::RegisterNotificationViewClasses(image);
    ferrox::RegisterClass<IMainBar>(image, kMainBarNamespace);
    ferrox::RegisterClass<MainBarView>(image, kMainBarNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::MainBar
