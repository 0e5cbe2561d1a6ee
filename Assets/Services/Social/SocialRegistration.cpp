#include "Services/Social/SocialRegistration.h"

#include "Services/Social/AttributionServices.h"
#include "Services/Social/FacebookService.h"
#include "Services/Social/HelpShiftService.h"

namespace Vorn::Tarnwick::Services {

void RegisterSocialClasses(ferrox::Image& image) {
    RegisterAttributionServiceClasses(image);
    RegisterFacebookServiceClasses(image);
    RegisterHelpShiftServiceClasses(image);
}

} // namespace Vorn::Tarnwick::Services
