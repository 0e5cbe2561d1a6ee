// Vorn.ClientKit.Common.OndraGUI: an inert immediate-mode GUI behaviour. It has no drawing
// method, so nothing raises OnOndraGUI: subscribers stay registered and are never called.
#pragma once

#include "ClientKit/Timer/EngineScriptApi.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"

namespace Vorn::ClientKit::Common {

using GUIHandler = System::Action<>;

class IOndraGUI {
    FERROX_INTERFACE(IOndraGUI)
public:
    virtual ~IOndraGUI() = default;
    virtual void add_OnOndraGUI(ferrox::Ref<GUIHandler> value) = 0;
    virtual void remove_OnOndraGUI(ferrox::Ref<GUIHandler> value) = 0;
};

#define VORN_ONDRAGUI_FIELDS(F)                                                                    \
    F(ferrox::Ref<::Vorn::ClientKit::Common::GUIHandler>, OnOndraGUI, ferrox::kFieldPublic)

class OndraGUI final : public System::Object, public IOndraGUI, public IEngineBehaviour {
    FERROX_CLASS(OndraGUI, System::Object)
public:
    VORN_ONDRAGUI_FIELDS(FERROX_DECLARE_FIELD)

    OndraGUI() = default;
    void Ctor();
    // A new persistent game object with an OndraGUI behaviour; the container's one IOndraGUI.
    static ferrox::Ref<OndraGUI> Create();

    void add_OnOndraGUI(ferrox::Ref<GUIHandler> value) override;
    void remove_OnOndraGUI(ferrox::Ref<GUIHandler> value) override;

    // The behaviour takes no part in the frame.
    void Update() override {}
    void OnApplicationPause(bool) override {}
};

} // namespace Vorn::ClientKit::Common
