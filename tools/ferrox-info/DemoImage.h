// The demo image of ferrox-info: one script class whose method uses an internal call.
#pragma once

#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Object.h"
#include "ferrox/runtime/String.h"

namespace ferrox {
class Image;
}

namespace Tarnwick::Demo {

#define TARNWICK_DEMO_BRIEFING_FIELDS(F)                                                           \
    F(ferrox::Ref<System::String>, m_Agency, ferrox::kFieldPublic)                                 \
    F(std::int32_t, m_Briefings, ferrox::kFieldPrivate)

class Briefing final : public System::Object {
    FERROX_CLASS(Briefing, System::Object)
public:
    TARNWICK_DEMO_BRIEFING_FIELDS(FERROX_DECLARE_FIELD)

    Briefing() = default;
    void Ctor();
    // "Agent <name>, codename <codename>. Briefing <n> from <agency>."
    ferrox::Ref<System::String> Describe(ferrox::Ref<System::String> agent);
};

void RegisterDemoImage(ferrox::Image& image);
void RegisterDemoInternalCalls();

} // namespace Tarnwick::Demo
