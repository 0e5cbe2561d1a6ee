/*
 * Builds the GUI object, hands it to the installed engine API to be carried, and describes its
 * class to the script run time.
 */
#include "ClientKit/Timer/OndraGUI.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::ClientKit::Common {

FERROX_DESCRIBE(OndraGUI) {
    builder.AddInterface(ferrox::ClassOf<IOndraGUI>());
    VORN_ONDRAGUI_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&OndraGUI::Ctor>();
    builder.Def<&OndraGUI::Create>("Create", ferrox::kMethodStatic);
    FERROX_METHOD(builder, add_OnOndraGUI, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, remove_OnOndraGUI, ferrox::kMethodVirtual);
}

void OndraGUI::Ctor() {
    OnOndraGUI = GUIHandler::Static([] {});
}

ferrox::Ref<OndraGUI> OndraGUI::Create() {
    ferrox::Ref<OndraGUI> gui = ferrox::New<OndraGUI>();
    gui->Ctor();
    // Attached only after Ctor, so the event already holds its empty callback when the engine side
    // first sees the object.
    EngineScriptApiSlot().Get().AddPersistentBehaviour(ferrox::Ref<System::Object>(gui.Get()));
    return gui;
}

void OndraGUI::add_OnOndraGUI(ferrox::Ref<GUIHandler> value) {
    // Combine returns the joined delegate, so the result must be stored back.
    OnOndraGUI = ferrox::corlib::Combine(OnOndraGUI, value);
}
void OndraGUI::remove_OnOndraGUI(ferrox::Ref<GUIHandler> value) {
    OnOndraGUI = ferrox::corlib::Remove(OnOndraGUI, value);
}

} // namespace Vorn::ClientKit::Common
