#include "Device/DeviceProfile.h"

namespace Tarnwick::Platform {

DeviceProfile& GetDeviceProfile() {
    static DeviceProfile profile;
    return profile;
}

void SetDeviceProfile(const DeviceProfile& profile) {
    GetDeviceProfile() = profile;
}

} // namespace Tarnwick::Platform
