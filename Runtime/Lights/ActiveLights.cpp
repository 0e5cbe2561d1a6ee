/*
 * Gathers the lights that matter to a camera into one ordered list of records, then picks from it
 * the lights that reach a given object. FindActiveLights filters the manager's lights, sorts the
 * local ones into visible and off-screen, and appends directional lights first, then on-screen
 * spots and points, then off-screen spots and points. The counts in ActiveLights mark these
 * ranges, so order and counts must change together. CullActiveLightsForObject returns indices into
 * that list, which hold only until it is rebuilt. The scissor functions turn a record's screen
 * rectangle into device pixels.
 */
#include "Lights/ActiveLights.h"

#include "Camera/CameraUtils.h"
#include "Camera/RendererCulling.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/MatrixKernels.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Lights/Light.h"
#include "Lights/LightManager.h"
#include "Lights/ShadowCulling.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The plane passes through the camera position and faces along the view direction, so the distance
// of a point to it is its depth, negative behind the camera.
struct ViewPlane {
    Plane plane;
    float farClip;
    bool shadowsPossible;
};

// A spot or point light on its way to becoming a record. The pointer is borrowed from the manager.
// `fade` is 1 in view and falls towards 0 as the sphere moves away from the frustum.
struct LocalCandidate {
    Light* light;
    Sphere sphere;
    float fade;
};

// Zero rules a light out as the main light, because the caller only accepts values above zero. A
// black light therefore drops out as well.
float LightImportanceForMain(const Light& light) {
    if (light.GetRenderMode() == kLightRenderNotImportant || light.GetType() == kLightArea ||
        (light.GetActuallyLightmapped() && light.GetLightmappingSetting() == kLightBakedOnly))
        return 0.0f;
    const ColorRGBAf& c = light.GetColor();
    float importance = light.GetIntensity() * (0.3f * c.r + 0.59f * c.g + 0.11f * c.b);
    // Shadows outweigh brightness: a white light of intensity 1 scores 1 without shadows and 16
    // with them, so an unshadowed white light needs more than 16 to win.
    if (light.GetShadowType() != 0)
        importance *= 16.0f;
    return importance;
}

// Fills what does not depend on the camera; both callers add visibility, bounds, fade and shadows
// themselves.
void FillCommon(const Light& light, ActiveLight& out) {
    out.light = const_cast<Light*>(&light);
    out.lightmapping = light.GetEffectiveLightmapping();
    out.cullingMask = light.GetCullingMask();
    out.hasCookie = light.HasCookie() ? 1 : 0;
    out.renderMode = light.GetRenderMode();
    out.type = light.GetType();
}

void FillDirectionalActiveLight(const Light& light, ActiveLight& out) {
    FillCommon(light, out);
    out.castsShadows = 1;
    out.visible = 1;
    const float inf = std::numeric_limits<float>::infinity();
    // No finite box could hold a directional light, so the extents are infinite and the screen
    // rectangle covers the whole view.
    out.bounds = AABB{Vector3f(0, 0, 0), Vector3f(inf, inf, inf)};
    out.screenRect = Rectf(0, 0, 1, 1);
    out.offscreen = 0;
    out.fade = 1.0f;
}

// Expects a spot or point light, since anything that is not a point light is handled as a spot
// pyramid. Visibility is first taken from `onscreen` and may then be withdrawn further down; the
// record itself stays in the list either way, so the counts remain right.
void FillActiveLight(const ViewPlane& view, const ShadowCullData& data,
                     const ActiveLightsCamera& cam, const LocalCandidate& candidate,
                     const Rectf& rect, bool onscreen, ActiveLight& out) {
    const Light& light = *candidate.light;
    FillCommon(light, out);
    out.fade = candidate.fade;
    out.screenRect = rect;
    out.visible = onscreen ? 1 : 0;
    out.offscreen = onscreen ? 0 : 1;
    const Vector3f centre = candidate.sphere.center;
    const float r = candidate.sphere.radius;
    const float c = view.plane.GetDistanceToPoint(centre);
    // The limits sit slightly inside the clip range, so a light that almost touches a clip plane
    // already counts as reaching it: near 0.3 becomes 0.3003, far 1000 becomes 999.
    const float nearLimit = cam.nearClip * 1.001f;
    const float farLimit = cam.farClip * 0.999f;
    float minDepth;
    if (light.GetType() == kLightPoint) {
        out.bounds = AABB{centre, Vector3f(r, r, r)};
        // The radius is widened for these two flags only. With radius 10 at depth 13 and near 0.3,
        // 13 - 12.7 = 0.3 sets reachesNear, while minDepth remains 3.
        out.reachesNear = (c - 1.27f * r <= nearLimit) ? 1 : 0;
        out.reachesFar = (c + 1.27f * r >= farLimit) ? 1 : 0;
        minDepth = c - r;
    } else {
        Vector3f points[5];
        CalculateSpotPyramid(light.GetRange(), light.GetCotanHalfSpotAngle(),
                             light.GetLocalToWorldMatrixNoScale(), points);
        MinMaxAABB box;
        float smallest = std::numeric_limits<float>::infinity();
        float largest = -std::numeric_limits<float>::infinity();
        for (const Vector3f& p : points) {
            box.Encapsulate(p);
            const float d = view.plane.GetDistanceToPoint(p);
            smallest = std::min(smallest, d);
            largest = std::max(largest, d);
        }
        out.bounds = ToAABB(box);
        // The pyramid and the sphere each give a lower bound for the depth of the lit volume, so
        // the larger one is the tighter.
        minDepth = std::max(smallest, c - r);
        out.reachesNear = minDepth <= nearLimit ? 1 : 0;
        out.reachesFar = largest >= farLimit ? 1 : 0;
        // A spot that begins beyond the far plane lights nothing the camera sees, so it is hidden.
        if (minDepth > cam.farClip) {
            out.visible = 0;
            out.screenRect = Rectf(0, 0, 0, 0);
        }
    }
    // Shadows are ruled out when even the nearest part of the light lies at or past the shadow
    // distance.
    if (minDepth >= data.shadowDistance) {
        out.castsShadows = 0;
    } else {
        out.castsShadows = view.shadowsPossible ? 1 : 0;
        if (view.shadowsPossible && data.fadeType == 1) {
            // Two spheres touch when their centres are no farther apart than the sum of the radii.
            // Comparing squares avoids the root: radius 5 and fade radius 20 allow a squared
            // distance up to 625. The costlier IsInShadowRange only runs once this passes.
            const float reach = r + data.fadeRadius;
            const bool touches = SqrMagnitude(centre - data.fadeCenter) <= reach * reach;
            out.castsShadows = touches && IsInShadowRange(data, out.bounds) ? 1 : 0;
        }
    }
    // A light with the auto setting stays visible only while it casts shadows, so this must come
    // after castsShadows has its final value.
    if (out.lightmapping == kLightAuto && !out.castsShadows) {
        out.visible = 0;
        out.screenRect = Rectf(0, 0, 0, 0);
    }
}

} // namespace

// Outlines the light with polygons, clips them in front of the camera and takes the bounds of
// their projection, as a rectangle from 0 to 1. A light that is neither point nor spot returns
// false and leaves `outRect` unwritten. One positive extent is enough for true, so callers must
// still check for a rectangle without width or height.
bool ComputeLightScreenRect(const ShadowCullData& data, const Light& light,
                            const Matrix4x4f& lightToWorld, Rectf& outRect) {
    std::vector<Vector3f> points;
    std::vector<int> counts;
    const float range = light.GetRange();
    if (light.GetType() == kLightPoint) {
        const Vector3f p = light.GetWorldPosition();
        Vector3f corners[8];
        // Corners 0 to 3 go round the face at -z, and 4 to 7 repeat the same walk at +z. The index
        // table below depends on this numbering: {0, 3, 7, 4}, for example, is the face at -x.
        for (int k = 0; k < 8; ++k) {
            const float sx = (k == 1 || k == 2 || k == 5 || k == 6) ? 1.0f : -1.0f;
            const float sy = (k == 2 || k == 3 || k == 6 || k == 7) ? 1.0f : -1.0f;
            const float sz = k >= 4 ? 1.0f : -1.0f;
            corners[k] = p + Vector3f(sx * range, sy * range, sz * range);
        }
        static const int kQuads[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4},
                                         {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2}};
        // `points` holds the polygons back to back and `counts` says how many points belong to
        // each: 24 points in 6 polygons for the box, 16 points in 5 for the spot pyramid.
        for (const auto& quad : kQuads) {
            for (int k : quad)
                points.push_back(corners[k]);
            counts.push_back(4);
        }
    } else if (light.GetType() == kLightSpot) {
        Vector3f pyramid[5];
        CalculateSpotPyramid(range, light.GetCotanHalfSpotAngle(), lightToWorld, pyramid);
        // Points 1 to 4 are the base and point 0 is the tip shared by all four sides.
        for (int k = 1; k <= 4; ++k)
            points.push_back(pyramid[k]);
        counts.push_back(4);
        for (int k = 0; k < 4; ++k) {
            points.push_back(pyramid[0]);
            points.push_back(pyramid[1 + k]);
            // The remainder closes the ring: for the last side, k = 3, it leads from corner 4 back
            // to corner 1.
            points.push_back(pyramid[1 + (k + 1) % 4]);
            counts.push_back(3);
        }
    } else {
        return false;
    }
    const Vector3f& dir = data.viewDirection;
    // D is the position of the near plane along the view direction. Clipping has to happen before
    // projection, because points behind the camera would not project to usable screen positions.
    const float D = Dot(dir, data.viewPosition + dir * data.projectionNear);
    // The plane is pushed slightly past the near plane, by an amount that grows with the scene's
    // scale: range 10 and D = 5 give 0.0015.
    const Plane clip{dir, -D - 0.0001f * (range + std::fabs(D))};
    MinMaxAABB box;
    CalculateClippedPolygonsScreenBounds(points.data(), counts.data(), int(counts.size()), clip,
                                         data.worldToClip, box);
    // Maps clip coordinates from -1..1 to 0..1. Bounds from -0.5 to 0.5 give x = 0.25 and width
    // 0.5.
    outRect = Rectf((box.min.x + 1.0f) * 0.5f, (box.min.y + 1.0f) * 0.5f,
                    (box.max.x - box.min.x) * 0.5f, (box.max.y - box.min.y) * 0.5f);
    return box.max.x > box.min.x || box.max.y > box.min.y;
}

namespace {

// Spot lights, then point lights: on-screen records first, then the off-screen ones. A visible
// light whose rectangle cannot be computed joins the off-screen ones with fade 1.
void AddSpotAndPointLights(const ViewPlane& view, const ShadowCullData& data,
                           const ActiveLightsCamera& camera,
                           const std::vector<LocalCandidate>& visible,
                           std::vector<LocalCandidate>& offscreen, ActiveLights& out) {
    // This order is the order of the ranges in the output list, in both passes.
    const int types[2] = {kLightSpot, kLightPoint};
    for (int type : types) {
        for (const LocalCandidate& c : visible) {
            if (c.light->GetType() != type)
                continue;
            Rectf rect;
            if (!ComputeLightScreenRect(data, *c.light, c.light->GetLocalToWorldMatrixNoScale(),
                                        rect)) {
                // `visible` is read-only here, so a copy moves over. The off-screen pass must
                // start only after this loop has ended, or it would miss these lights.
                LocalCandidate moved = c;
                moved.fade = 1.0f;
                offscreen.push_back(moved);
                continue;
            }
            // A rectangle this thin covers no pixels; the light is dropped altogether and does not
            // join the off-screen ones.
            if (rect.width <= 1e-5f || rect.height <= 1e-5f)
                continue;
            out.lights.emplace_back();
            FillActiveLight(view, data, camera, c, rect, true, out.lights.back());
            (type == kLightSpot ? out.onscreenSpotCount : out.onscreenPointCount)++;
        }
    }
    for (int type : types) {
        for (const LocalCandidate& c : offscreen) {
            if (c.light->GetType() != type)
                continue;
            out.lights.emplace_back();
            // Off-screen records carry an empty rectangle and visible = 0, but still get bounds
            // and can be picked for objects.
            FillActiveLight(view, data, camera, c, Rectf(0, 0, 0, 0), false, out.lights.back());
            (type == kLightSpot ? out.offscreenSpotCount : out.offscreenPointCount)++;
        }
    }
}

} // namespace

void FindActiveLights(const LightManager& manager, const ActiveLightsCamera& camera,
                      const ShadowCullData& data, ActiveLights& out) {
    // The output is rebuilt from nothing, so a reused ActiveLights keeps no record or count from
    // the previous camera.
    out.lights.clear();
    out.hasMainLight = 0;
    out.directionalCount = 0;
    out.onscreenSpotCount = out.onscreenPointCount = 0;
    out.offscreenSpotCount = out.offscreenPointCount = 0;

    ViewPlane view;
    view.plane.normal = data.viewDirection;
    view.plane.distance = -Dot(data.viewDirection, data.viewPosition);
    view.farClip = camera.farClip;
    // If the shadow distance ends before the near plane, nothing in view can receive shadows and
    // no local light gets them.
    view.shadowsPossible = data.shadowDistance > camera.nearClip;

    std::vector<Light*> directional;
    std::vector<LocalCandidate> local;
    for (Light* light = manager.First(); light != nullptr; light = manager.Next(*light)) {
        if (light->GetType() == kLightArea)
            continue;
        if (light->GetActuallyLightmapped() && light->GetLightmappingSetting() == kLightBakedOnly)
            continue;
        if ((light->GetCullingMask() & camera.cullingMask) == 0)
            continue;
        if (light->GetIntensity() < 0.01f || !light->IsValidToRender())
            continue;
        if (light->GetType() == kLightDirectional) {
            directional.push_back(light);
        } else if (light->GetType() == kLightSpot || light->GetType() == kLightPoint) {
            float radius = light->GetRange();
            // The sphere is centred on the tip of the cone and must reach the rim of its base,
            // which is farther away than the range: range 10 with a half angle of 60 degrees gives
            // 10 * 2 = 20.
            if (light->GetType() == kLightSpot)
                radius *= light->GetInvCosHalfSpotAngle();
            local.push_back({light, Sphere{light->GetWorldPosition(), radius}, 1.0f});
        } else {
            LogMessage("Unsupported light type", 0, "", 0, kLogModeError, light->GetInstanceID());
        }
    }

    std::vector<LocalCandidate> visible;
    std::vector<LocalCandidate> offscreen;
    for (LocalCandidate& c : local) {
        // Becomes the largest distance by which the centre lies outside a frustum plane; it is
        // negative when the centre is inside all of them. Without planes it stays at minus
        // infinity and every local light counts as visible.
        float d = -std::numeric_limits<float>::infinity();
        for (int i = 0; i < camera.planeCount; ++i)
            d = std::max(d, -camera.frustum[i].GetDistanceToPoint(c.sphere.center));
        const float r = c.sphere.radius;
        if (d < r) {
            visible.push_back(c);
        } else if (d < 2.0f * r) {
            // Fades over one radius beyond the frustum: with r = 10, d = 10 gives 1, d = 15 gives
            // 0.5, and from d = 20 the light is left out. A radius of zero never reaches the
            // division, since d < r and d < 2r are then the same test.
            c.fade = 1.0f - (d - r) / r;
            offscreen.push_back(c);
        }
    }
    OcclusionKit& kit = OcclusionKitSlot().Get();
    // Only lights in view are tested for occlusion, using the box around their sphere. The
    // off-screen candidates pass through unchanged.
    if (data.sceneCullParameters != nullptr && data.sceneCullParameters->useOcclusionCulling) {
        std::vector<LocalCandidate> kept;
        for (const LocalCandidate& c : visible) {
            const Vector3f r(c.sphere.radius, c.sphere.radius, c.sphere.radius);
            if (kit.IsBoxVisible(c.sphere.center - r, c.sphere.center + r))
                kept.push_back(c);
        }
        visible.swap(kept);
    }

    // An upper bound for all records: a light moved from visible to off-screen was already
    // counted, and others can only drop out.
    out.lights.reserve(visible.size() + offscreen.size() + directional.size());
    int main = -1;
    float best = 0.0f;
    for (std::size_t i = 0; i < directional.size(); ++i) {
        const float importance = LightImportanceForMain(*directional[i]);
        // The strict comparison keeps the earlier light on a tie and, with `best` starting at 0,
        // leaves `main` at -1 when every light scores zero.
        if (importance > best) {
            best = importance;
            main = int(i);
        }
    }
    // The main light goes in first, so it is at index 0 whenever hasMainLight is set.
    if (main >= 0) {
        out.lights.emplace_back();
        FillDirectionalActiveLight(*directional[std::size_t(main)], out.lights.back());
        out.hasMainLight = 1;
    }
    for (std::size_t i = 0; i < directional.size(); ++i) {
        if (int(i) == main)
            continue;
        out.lights.emplace_back();
        FillDirectionalActiveLight(*directional[i], out.lights.back());
    }
    // Taken while the list holds directional lights only, so it includes the main light. It has to
    // stay ahead of the call below.
    out.directionalCount = int(out.lights.size());

    AddSpotAndPointLights(view, data, camera, visible, offscreen, out);
}

// Writes the indices in ascending order, which keeps the main light in front and the types in
// their ranges. The tests run from cheap to costly: flags and masks, then boxes, then the shape of
// the light. `inverseScale` must match the uniform scale in `objectToWorld`.
void CullActiveLightsForObject(const ActiveLights& lights, const AABB& worldBounds,
                               const AABB& localBounds, const Matrix4x4f& objectToWorld,
                               float inverseScale, int rendererType, std::uint32_t layerMask,
                               bool objectUsesLightmaps, bool dualLightmaps,
                               std::vector<std::int32_t>& out) {
    out.clear();
    for (std::size_t i = 0; i < lights.lights.size(); ++i) {
        const ActiveLight& record = lights.lights[i];
        // An object with lightmaps skips lights with the auto setting, unless dual lightmaps are
        // in use.
        if (objectUsesLightmaps && record.lightmapping == kLightAuto && !dualLightmaps)
            continue;
        if ((record.cullingMask & layerMask) == 0)
            continue;
        const Light& light = *record.light;
        // Directional lights reach everywhere, so the layer mask is their last test.
        if (record.type == kLightDirectional) {
            out.push_back(std::int32_t(i));
            continue;
        }
        if (!IntersectAABBAABB(record.bounds, worldBounds))
            continue;
        if (record.type == kLightSpot) {
            Matrix4x4f projection;
            const float range = light.GetRange();
            // The near distance follows the range but never falls below 0.0001, as a perspective
            // projection needs it above zero: range 100 gives 0.001, range 5 is raised to 0.0001.
            projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(),
                                           std::max(range * 1e-5f, 1e-4f), range);
            Matrix4x4f flip;
            flip.SetScale(Vector3f(1, 1, -1));
            Matrix4x4f view, clip;
            // The world is taken into light space first, and z is negated after that to suit the
            // projection.
            MultiplyMatrices4x4(flip, light.GetWorldToLocalMatrix(), view);
            MultiplyMatrices4x4(projection, view, clip);
            Plane planes[6];
            ExtractProjectionPlanes(clip, planes);
            if (!TestPlanesAABB(planes, 6, worldBounds))
                continue;
        } else if (record.type == kLightPoint && rendererType != 4) {
            // The sphere is tested in the object's own space, where its box fits more closely than
            // the world box of a rotated object. Elements 12 to 14 hold the object's position.
            // Renderer type 4 skips this and is accepted on the world box alone.
            const Vector3f t(objectToWorld[12], objectToWorld[13], objectToWorld[14]);
            const Vector3f d = light.GetWorldPosition() - t;
            // Transpose of the 3x3 part: undoes the rotation (and, with the squared inverse
            // scale, the uniform scale).
            Vector3f local(objectToWorld[0] * d.x + objectToWorld[1] * d.y + objectToWorld[2] * d.z,
                           objectToWorld[4] * d.x + objectToWorld[5] * d.y + objectToWorld[6] * d.z,
                           objectToWorld[8] * d.x + objectToWorld[9] * d.y +
                               objectToWorld[10] * d.z);
            // The transpose leaves the scale in twice. At scale 2, a local offset of 2 is 4 in the
            // world and 8 after the transpose; times 0.5 * 0.5 it is 2 again. The range needs the
            // factor only once.
            local = local * (inverseScale * inverseScale);
            if (!IntersectAABBSphere(localBounds, Sphere{local, light.GetRange() * inverseScale}))
                continue;
        }
        out.push_back(std::int32_t(i));
    }
}

// `lightRect` is a fraction of the camera rectangle. With x = 0.25 and width = 0.5 on a camera 800
// pixels wide, the result starts at 200 and is 400 wide; a camera at x = 100 shifts the start to
// 300 unless `zeroOrigin` is set.
void SetLightScissorRect(const Rectf& lightRect, const Rectf& cameraRect, bool zeroOrigin) {
    Rectf r(lightRect.x * cameraRect.width, lightRect.y * cameraRect.height,
            lightRect.width * cameraRect.width, lightRect.height * cameraRect.height);
    if (!zeroOrigin) {
        r.x += cameraRect.x;
        r.y += cameraRect.y;
    }
    GfxDevice& device = GetGfxDevice();
    // Rounding to whole pixels comes before the flip, so the flip works on the final pixel size.
    const RectInt snapped = FlipScreenRectIfNeeded(device, RoundRectToInt(r));
    device.SetScissorRect(snapped.x, snapped.y, snapped.width, snapped.height);
}

// Puts back the scissor state from before the light. `saved` holds x, y, width and height, and is
// read only when `hadScissor` is true.
void ClearLightScissorRect(bool hadScissor, const int saved[4]) {
    GfxDevice& device = GetGfxDevice();
    if (hadScissor)
        device.SetScissorRect(saved[0], saved[1], saved[2], saved[3]);
    else
        device.DisableScissor();
}
