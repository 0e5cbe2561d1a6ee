// The two faces a list shares with its scroll widgets: a row that knows its extent along the
// list (ISized), and a source of the index range of items that may be seen under a clip window
// (IItemVisibilityProvider). Either index of the range may fall outside the collection (-1 when
// nothing is visible); consumers clamp.
#pragma once

#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Common::Views::Bindings {

// Listeners take the sized row whose size changed.
using SizeChangedHandler = System::Action<ferrox::Ref<System::Object>>;

class ISized {
    FERROX_INTERFACE(ISized)
public:
    virtual ~ISized() = default;
    virtual void add_SizeChanged(ferrox::Ref<SizeChangedHandler> listener) = 0;
    virtual void remove_SizeChanged(ferrox::Ref<SizeChangedHandler> listener) = 0;
    // The row's extent along the list, in panel units.
    virtual std::int32_t get_Size() = 0;
};

class IItemVisibilityProvider {
    FERROX_INTERFACE(IItemVisibilityProvider)
public:
    virtual ~IItemVisibilityProvider() = default;
    virtual void add_onVisibleItemsChanged(ferrox::Ref<System::Action<>> listener) = 0;
    virtual void remove_onVisibleItemsChanged(ferrox::Ref<System::Action<>> listener) = 0;
    virtual std::int32_t get_FirstPotentiallyVisibleItem() = 0;
    virtual std::int32_t get_LastPotentiallyVisibleItem() = 0;
};

void RegisterItemVisibilityInterfaces(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Bindings
