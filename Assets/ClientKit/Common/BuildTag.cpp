/*
 * Gives the behaviour its fixed draw rectangle on construction, and describes that field and the
 * constructor to the runtime so the class can be registered into an image.
 */
#include "ClientKit/Common/BuildTag.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::ClientKit::Common {

void BuildTag::Ctor() {
    OndraEngine::FerroxBehaviour::Ctor();
    rect = OndraEngine::Rect{5.0f, 20.0f, 400.0f, 20.0f};
}

FERROX_DESCRIBE(BuildTag) {
    VORN_BUILD_TAG_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&BuildTag::Ctor>();
}

void RegisterBuildTag(ferrox::Image& image) {
    ferrox::RegisterClass<BuildTag>(image, "Vorn.ClientKit.Common");
}

} // namespace Vorn::ClientKit::Common
