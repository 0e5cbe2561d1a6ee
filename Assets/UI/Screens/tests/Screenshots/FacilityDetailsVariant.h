// A facility's details dialog wired to its view model over the real play rules, for its picture.
#pragma once

#include <functional>

namespace Vorn::Tarnwick::UIIoC::Game::Facilities::Details {
class DetailsView;
}

namespace Screenshots {

// A new player's details of the sample safe (not built yet: its first level to build) over the
// real rules on the sample catalogue, with English texts. Returns what unbinds the view.
std::function<void()>
ShowSampleFacilityDetails(Vorn::Tarnwick::UIIoC::Game::Facilities::Details::DetailsView& view);

} // namespace Screenshots
