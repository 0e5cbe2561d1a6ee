// The facilities list wired to its view model over the real play rules, for its picture.
#pragma once

#include "DialogVariants.h"

#include <functional>

namespace Vorn::Tarnwick::UIIoC::Game::Facilities {
class FacilityListView;
}

namespace Screenshots {

// The test classes the variant uses, into the program's image.
void RegisterFacilityListVariantClasses(ferrox::Image& image);

// A timer that never ticks (a picture is one still moment), for the facilities' view models.
ferrox::Ref<System::Object> NewStillTimer();

// A new player's facilities list on the sample catalogue over the real rules, on its first
// visit (the safe category open): the category views and rows made from the sample prefabs by
// `spawn`, with English texts. Returns what unbinds the view and forgets the open category.
std::function<void()>
ShowSampleFacilityList(Vorn::Tarnwick::UIIoC::Game::Facilities::FacilityListView& view,
                       SpawnView spawn);

} // namespace Screenshots
