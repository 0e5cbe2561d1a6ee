#include "UI/Widgets/UIScrolling.h"

#include "ferrox/runtime/ClassBuilder.h"

FERROX_DESCRIBE(UICamera) {
    VORN_UICAMERA_FIELDS(FERROX_RECORD_FIELD)
    builder.AddStaticField("genericEventHandler", &genericEventHandler);
}

FERROX_DESCRIBE(UIScrollView) {
    VORN_UISCROLLVIEW_FIELDS(FERROX_RECORD_FIELD)
}

FERROX_DESCRIBE(UIGrid) {
    VORN_UIGRID_FIELDS(FERROX_RECORD_FIELD)
}

FERROX_DESCRIBE(UITable) {
    VORN_UITABLE_FIELDS(FERROX_RECORD_FIELD)
}
