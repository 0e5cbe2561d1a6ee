// The occlusion kit over the platform stand-in (platform/occlusion): the camera's frustum
// becomes the query's planes, loaded data is the stand-in's tome.

#include "Camera/CameraUtils.h"
#include "Camera/RendererCulling.h"

#include "occlusion/OcclusionKitStandIn.h"

#include <algorithm>

namespace {

// Takes two opposite corners, not a centre and an extent. Callers that hold centre and extent
// subtract and add first: centre 5 with extent 2 on an axis gives min 3 and max 7.
occlusion::Box ToBox(const Vector3f& minimum, const Vector3f& maximum) {
    occlusion::Box box;
    box.min[0] = minimum.x, box.min[1] = minimum.y, box.min[2] = minimum.z;
    box.max[0] = maximum.x, box.max[1] = maximum.y, box.max[2] = maximum.z;
    return box;
}

// Copies normal and distance as they are, with no sign change or normalising, so the query sees
// the frustum planes exactly as ExtractProjectionPlanes produced them.
occlusion::Plane4 ToPlane(const Plane& p) {
    occlusion::Plane4 out;
    out.n[0] = p.normal.x, out.n[1] = p.normal.y, out.n[2] = p.normal.z;
    out.d = p.distance;
    return out;
}

// Every `data` pointer passed in is cast to a Tome without a check, so callers may pass only what
// LoadData returned, or null where a method tests for it. One query object carries the frustum,
// the last queried tome and the gate states from call to call.
class PlatformOcclusionKit final : public OcclusionKit {
public:
    void SetupFrustum(const Matrix4x4f& worldToClip, const Vector3f& viewPosition,
                      const Plane* extraPlanes, int extraPlaneCount) override {
        Plane six[6];
        ExtractProjectionPlanes(worldToClip, six);
        // The six frustum planes are written without a bound check, so kMaxPlanes must be at least
        // 6. Extra planes fill what is left and the surplus is dropped silently: a capacity of 10
        // would keep the first four extras.
        occlusion::Plane4 planes[occlusion::Query::kMaxPlanes];
        int count = 0;
        for (const Plane& p : six)
            planes[count++] = ToPlane(p);
        for (int i = 0; i < extraPlaneCount && count < occlusion::Query::kMaxPlanes; ++i)
            planes[count++] = ToPlane(extraPlanes[i]);
        const float position[3] = {viewPosition.x, viewPosition.y, viewPosition.z};
        m_Query.SetFrustum(planes, count, position);
    }
    int QueryVisibleStaticObjects(const void* data, std::uint32_t,
                                  std::vector<int>& outIndices) override {
        return m_Query.QueryVisibleObjects(static_cast<const occlusion::Tome*>(data), outIndices);
    }
    bool IsBoxVisible(const Vector3f& minimum, const Vector3f& maximum) override {
        return m_Query.IsBoxVisible(ToBox(minimum, maximum));
    }
    int QueryShadowCasters(const ShadowCasterQuery& q, std::vector<int>& outStatic, int* outDynamic,
                           int& outDynamicCount) override {
        // A negative count becomes 0 before the cast; cast directly, -1 would turn into a huge
        // size and the allocation would fail.
        std::vector<occlusion::Box> receivers(std::size_t(std::max(q.receiverCount, 0)));
        for (std::size_t i = 0; i < receivers.size(); ++i)
            receivers[i] = ToBox(q.receivers[i].center - q.receivers[i].extent,
                                 q.receivers[i].center + q.receivers[i].extent);
        std::vector<occlusion::Box> casters(std::size_t(std::max(q.dynamicCasterCount, 0)));
        for (std::size_t i = 0; i < casters.size(); ++i)
            casters[i] = ToBox(q.dynamicCasters[i].center - q.dynamicCasters[i].extent,
                               q.dynamicCasters[i].center + q.dynamicCasters[i].extent);
        const float towards[3] = {q.towardsLight.x, q.towardsLight.y, q.towardsLight.z};
        // Both box lists keep the order of the query's own arrays, so box i stands for receiver or
        // dynamic caster i.
        return m_Query.QueryShadowCasters(static_cast<const occlusion::Tome*>(q.occlusionData),
                                          towards, q.visibleStatics, q.visibleStaticCount,
                                          receivers.data(), int(receivers.size()), casters.data(),
                                          int(casters.size()), q.workArea, q.workAreaSize,
                                          outStatic, outDynamic, outDynamicCount);
    }
    // A null tome is the one failure signal, so whatever makes LoadTome return null is reported as
    // deprecated data. The caller hands the result back through ReleaseData.
    void* LoadData(const std::uint8_t* bytes, std::size_t size, bool& deprecated) override {
        occlusion::Tome* tome = occlusion::LoadTome(bytes, size);
        deprecated = tome == nullptr;
        return tome;
    }
    // Detaches the query whichever tome is being released, so a static query has to be made again
    // before results based on loaded data are wanted.
    void ReleaseData(void* data) override {
        // A query must not keep reading released cells.
        std::vector<int> none;
        m_Query.QueryVisibleObjects(nullptr, none);
        occlusion::ReleaseTome(static_cast<occlusion::Tome*>(data));
    }
    std::vector<std::uint8_t> SerializeData(const void* data) override {
        return data != nullptr
                   ? occlusion::SerializeTome(*static_cast<const occlusion::Tome*>(data))
                   : std::vector<std::uint8_t>{};
    }
    int GetStaticObjectCount(const void* data) override {
        return data != nullptr ? int(static_cast<const occlusion::Tome*>(data)->objects.size()) : 0;
    }
    // Answers -1 for null data or an index outside the list. The null test comes first because the
    // size test reads through the pointer.
    int GetStaticObjectUserIndex(const void* data, int object) override {
        const auto* tome = static_cast<const occlusion::Tome*>(data);
        if (tome == nullptr || object < 0 || std::size_t(object) >= tome->objects.size())
            return -1;
        return tome->objects[std::size_t(object)].userIndex;
    }
    int GetGateCount(const void* data) override {
        return data != nullptr ? int(static_cast<const occlusion::Tome*>(data)->gates.size()) : 0;
    }
    int GetGateUserIndex(const void* data, int gate) override {
        const auto* tome = static_cast<const occlusion::Tome*>(data);
        if (tome == nullptr || gate < 0 || std::size_t(gate) >= tome->gates.size())
            return -1;
        return tome->gates[std::size_t(gate)].userIndex;
    }
    void AttachGateStates(const std::uint8_t* states, int count) override {
        m_Query.AttachGateStates(states, count);
    }

private:
    occlusion::Query m_Query;
};

} // namespace

// The kit is built on the first call and shared by all callers, so a frustum set by one stays in
// force for the next. Nothing here locks it.
OcclusionKit& StandInOcclusionKit() {
    static PlatformOcclusionKit kit;
    return kit;
}
