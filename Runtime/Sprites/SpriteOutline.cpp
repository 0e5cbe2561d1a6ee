// The sprite outline: the sprite's region of its texture traced, simplified and turned into
// paths in world units around the pivot and, on request, a welded triangle mesh (the polygon
// tessellator of the GLU library, non-zero winding, triangles only).
#include "Sprites/SpriteOutline.h"

#include "Core/Log/LogMessage.h"
#include "Sprites/Sprite.h"
#include "Textures/Texture2D.h"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <unordered_map>
#include <utility>

namespace {

// The tessellator's output gathered through its callbacks.
struct TessellationOutput {
    // A deque, because adding at its end never moves existing elements: the tessellator holds the
    // addresses handed out by OnTessCombine, and a growing vector would invalidate them.
    std::deque<std::array<double, 3>> combined; // vertices the tessellator made at crossings
    // Each pointer leads either into the caller's coordinate array or into combined, so both must
    // stay in place until the corners have been turned into indices.
    std::vector<const double*> corners;         // three per triangle, in order
    bool failed = false;
};

void OnTessBegin(GLenum, void*) {}
void OnTessEdgeFlag(GLboolean, void*) {
    // Registering an edge-flag callback makes the tessellator emit separate triangles only.
}
// The vertex argument is the data pointer given to gluTessVertex, or the one OnTessCombine
// returned, so a corner is identified by address rather than by value.
void OnTessVertex(void* vertex, void* data) {
    static_cast<TessellationOutput*>(data)->corners.push_back(static_cast<const double*>(vertex));
}
// Called where edges cross or points merge. The neighbours and their weights are ignored, since a
// position is all a vertex carries here.
void OnTessCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* data) {
    auto* output = static_cast<TessellationOutput*>(data);
    output->combined.push_back({coords[0], coords[1], coords[2]});
    *out = output->combined.back().data();
}
void OnTessError(GLenum, void* data) {
    // The flag is only recorded here; both callers test it after the polygon has ended and then
    // discard the result.
    static_cast<TessellationOutput*>(data)->failed = true;
}
void OnTessEnd(void*) {}

// An open-addressing table of (grid cell, vertex index); several vertices may share a cell.
// Sized for every vertex up front, so it never grows.
class WeldGrid {
public:
    // The size is a power of two, at least 16 and at least twice the expected count: 100 gives 256
    // slots and a mask of 255. The table is therefore at most half full, and every probe is sure
    // to reach an empty slot, provided no more than the expected count is inserted.
    explicit WeldGrid(size_t expected) {
        size_t size = 16;
        while (size < expected * 2)
            size <<= 1;
        m_Keys.resize(size);
        // A negative value marks a free slot, so stored values must be zero or greater.
        m_Values.assign(size, -1);
        m_Mask = size - 1;
    }
    // Takes the next free slot after the hashed one, wrapping at the end. Equal keys are not
    // merged, which is what lets one cell hold several vertices.
    void Insert(uint64_t key, int32_t value) {
        size_t i = Slot(key);
        while (m_Values[i] >= 0)
            i = (i + 1) & m_Mask;
        m_Keys[i] = key;
        m_Values[i] = value;
    }
    // Walks the unbroken run of used slots from the key's own slot. Other cells can sit in the
    // same run, hence the key comparison; nothing is ever removed, so no gap can hide an entry.
    template <class F> void ForEach(uint64_t key, F&& f) const {
        for (size_t i = Slot(key); m_Values[i] >= 0; i = (i + 1) & m_Mask)
            if (m_Keys[i] == key)
                f(m_Values[i]);
    }

private:
    // The mask keeps only low bits, while the x cell sits in the upper half of the key. Without
    // the mixing, cells that differ only in x would all start at the same slot.
    size_t Slot(uint64_t key) const {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdull;
        key ^= key >> 33;
        return size_t(key) & m_Mask;
    }
    std::vector<uint64_t> m_Keys;
    std::vector<int32_t> m_Values;
    size_t m_Mask = 0;
};

} // namespace

// Triangulates under the odd rule: a square inside another has winding 2 or 0, both even, and
// becomes a hole whatever its direction. The vertices are the contour points in input order
// followed by those made at crossings, so two squares use 0 to 3 and 4 to 7. No points at all
// counts as success with empty outputs; any failure returns false, also with empty outputs.
bool TessellateContoursOdd(const std::vector<std::vector<Vector2f>>& contours,
                           std::vector<Vector2f>& vertices, std::vector<int32_t>& triangles) {
    vertices.clear();
    triangles.clear();
    size_t total = 0;
    for (const auto& contour : contours)
        total += contour.size();
    if (total == 0)
        return true;
    GLUtesselator* tess = gluNewTess();
    if (tess == nullptr)
        return false;
    TessellationOutput output;
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&OnTessBegin));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&OnTessEdgeFlag));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&OnTessVertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&OnTessCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&OnTessError));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(&OnTessEnd));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    // All points lie in the z = 0 plane. Naming the normal keeps the orientation of the triangles
    // fixed instead of leaving it to be worked out from the points.
    gluTessNormal(tess, 0.0, 0.0, 1.0);
    // The tessellator keeps pointers into the coordinates: sized up front.
    std::vector<std::array<double, 3>> coordinates;
    coordinates.reserve(total);
    gluTessBeginPolygon(tess, &output);
    for (const auto& contour : contours) {
        if (contour.empty())
            continue;
        gluTessBeginContour(tess);
        for (const Vector2f& p : contour) {
            coordinates.push_back({double(p.x), double(p.y), 0.0});
            // The first pointer is the location, the second the value handed back to OnTessVertex.
            // Using one address for both is what allows the lookup by address below.
            gluTessVertex(tess, coordinates.back().data(), coordinates.back().data());
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    // The tessellator can go now, because the corners and the made vertices live in output and
    // coordinates.
    gluDeleteTess(tess);
    if (output.failed)
        return false;
    // Corners map back to their index: a contour point or a made one.
    std::unordered_map<const double*, int32_t> index;
    // Keyed by address, so two contour points at the same place stay separate vertices; nothing is
    // welded here. The index is taken before the push and thus names the vertex about to be added.
    for (const auto& c : coordinates) {
        index.emplace(c.data(), int32_t(vertices.size()));
        vertices.push_back(Vector2f(float(c[0]), float(c[1])));
    }
    for (const auto& c : output.combined) {
        index.emplace(c.data(), int32_t(vertices.size()));
        vertices.push_back(Vector2f(float(c[0]), float(c[1])));
    }
    // Rounds down to whole triangles: 8 corners would use 6.
    const size_t corners = output.corners.size() / 3 * 3;
    triangles.reserve(corners);
    for (size_t i = 0; i < corners; ++i) {
        auto it = index.find(output.corners[i]);
        // A corner with an unknown address has no vertex to refer to, so the partial result is
        // dropped.
        if (it == index.end()) {
            vertices.clear();
            triangles.clear();
            return false;
        }
        triangles.push_back(it->second);
    }
    return true;
}

// Turns the contours into a welded mesh with whole-number coordinates. Without contours the
// outputs are left untouched; past that point they are cleared first, so a tessellator failure
// shows as empty lists and not as a return value.
void OutlineGenerator::Tessellate(std::vector<Vector2f>& vertices,
                                  std::vector<int32_t>& indices) const {
    if (m_Contours.empty())
        return;
    vertices.clear();
    indices.clear();
    GLUtesselator* tess = gluNewTess();
    if (tess == nullptr)
        return;
    TessellationOutput output;
    output.corners.reserve(3 * 3 * 1024);
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&OnTessBegin));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&OnTessEdgeFlag));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&OnTessVertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&OnTessCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&OnTessError));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(&OnTessEnd));
    // Under this rule any region with a winding other than zero is filled. Contours of the same
    // direction that overlap merge, and an inner contour makes a hole only if it runs against the
    // outer one: 1 - 1 = 0.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess, 0.0, 0.0, 1.0);

    // The kept points of every contour in one array, sized up front: the tessellator keeps
    // pointers into it.
    size_t total = 0;
    // Counts the points before any are dropped, so it is an upper bound on what is stored and the
    // reserved array cannot move.
    for (const OutlineContour& contour : m_Contours)
        total += contour.points.size();
    std::vector<std::array<double, 3>> coordinates;
    coordinates.reserve(total);
    std::vector<std::pair<size_t, size_t>> ranges; // [first, last) per contour
    ranges.reserve(m_Contours.size());
    std::vector<uint32_t> kept;
    for (const OutlineContour& contour : m_Contours) {
        // kept receives positions within this contour's points and is reused from one contour to
        // the next.
        CollinearKeptPoints(contour.points, kept);
        const size_t first = coordinates.size();
        for (uint32_t i : kept)
            coordinates.push_back({double(contour.points[i].x), double(contour.points[i].y), 0.0});
        ranges.emplace_back(first, coordinates.size());
    }
    gluTessBeginPolygon(tess, &output);
    for (const auto& [first, last] : ranges) {
        // A contour that kept no points has an empty range and is not sent.
        if (first == last)
            continue;
        gluTessBeginContour(tess);
        for (size_t i = first; i < last; ++i)
            gluTessVertex(tess, coordinates[i].data(), coordinates[i].data());
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    if (output.failed)
        return;

    const size_t triangleCorners = output.corners.size() / 3 * 3;
    // Each corner takes the first vertex within 1e-5 of it on both axes, else becomes a new
    // vertex. Vertices only grow, so that answer stays the same for every later corner at the
    // same tessellator vertex: the search runs once per tessellator vertex (remembered by its
    // place in the coordinates, or for the few the tessellator made, by address), through a
    // grid of cells twice as wide as the tolerance (a match lies in the corner's cell or a
    // neighbour).
    constexpr float kTolerance = 1e-5f;
    // Cells are about 0.00002 wide. Rounding down rather than toward zero matters around the
    // origin: -0.00001 falls in cell -1, while truncation would put it in cell 0 and make that
    // cell twice as wide.
    auto cellOf = [](float v) {
        return static_cast<int64_t>(std::floor(double(v) / (2.0 * double(kTolerance))));
    };
    // Keeps the low 32 bits of each cell number. Distant cells may share a key, which costs an
    // extra comparison but no wrong match, since the coordinates themselves are tested.
    auto key = [](int64_t cx, int64_t cy) {
        return (uint64_t(uint32_t(cx)) << 32) | uint64_t(uint32_t(cy));
    };
    // Each tessellator vertex inserts at most one entry, so this count meets the table's fixed
    // size.
    WeldGrid grid(coordinates.size() + output.combined.size());
    std::vector<int32_t> weldedCoordinate(coordinates.size(), -1);
    std::unordered_map<const double*, int32_t> weldedCombined;
    const double* base = coordinates.empty() ? nullptr : coordinates.front().data();
    for (size_t k = 0; k < triangleCorners; ++k) {
        const double* corner = output.corners[k];
        // Tells the two sources apart by address range. The coordinates are contiguous with three
        // doubles each, so a corner 12 doubles past the base is coordinate 4.
        const bool original = corner >= base && corner < base + 3 * coordinates.size();
        int32_t* known = nullptr;
        if (original) {
            known = &weldedCoordinate[size_t(corner - base) / 3];
        } else {
            // Adds -1, meaning not yet welded, on the first visit and finds the stored index on
            // later ones. The pointer is used only within this pass of the loop.
            known = &weldedCombined.try_emplace(corner, -1).first->second;
        }
        if (*known >= 0) {
            indices.push_back(*known);
            continue;
        }
        const float x = static_cast<float>(corner[0]);
        const float y = static_cast<float>(corner[1]);
        const int64_t cx = cellOf(x), cy = cellOf(y);
        int32_t found = -1;
        // A match is at most half a cell away on either axis, so the nine cells around the corner
        // cover every candidate.
        for (int64_t gx = cx - 1; gx <= cx + 1; ++gx)
            for (int64_t gy = cy - 1; gy <= cy + 1; ++gy)
                grid.ForEach(key(gx, gy), [&](int32_t v) {
                    // The grid yields vertices in probe order, so the lowest index is chosen
                    // explicitly; otherwise the weld would depend on the hashing.
                    if ((found < 0 || v < found) &&
                        std::fabs(vertices[size_t(v)].x - x) <= kTolerance &&
                        std::fabs(vertices[size_t(v)].y - y) <= kTolerance)
                        found = v;
                });
        // The new vertex is filed under its own cell only; the search over neighbours finds it
        // from the other side of a cell edge.
        if (found < 0) {
            found = static_cast<int32_t>(vertices.size());
            vertices.emplace_back(x, y);
            grid.Insert(key(cx, cy), found);
        }
        *known = found;
        indices.push_back(found);
    }
    // Rounded only after welding, because the tolerance test needs the exact positions. Halves go
    // up: 2.5 becomes 3 and -2.5 becomes -2. Vertices that round to the same place remain separate
    // entries, so the indices stay valid.
    for (Vector2f& v : vertices) {
        v.x = std::floor(v.x + 0.5f);
        v.y = std::floor(v.y + 0.5f);
    }
}

// Copies the sprite's region out of the texture, traces it and converts the result from region
// texels to world units around the pivot. Each output may be null, but the mesh needs both its
// vertex and index lists. The early returns leave all outputs as they were.
void GenerateSpriteOutline(Texture2D* texture, float ppu, const Rectf& rect,
                           const Vector2f& pivotOffset, float detail, uint8_t alphaTolerance,
                           bool holeDetection, unsigned extrude, int simplifyMode,
                           std::vector<std::vector<Vector2f>>* outPaths,
                           std::vector<SpriteVertex>* outVertices,
                           std::vector<uint16_t>* outIndices, Rectf* outRect,
                           Vector4f* outUVTransform) {
    if (texture == nullptr)
        return;
    // The region is clamped to the texture in whole texels: a rectangle that is not finite has
    // no texels (and no integer to clamp), so it gives no outline.
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) ||
        !std::isfinite(rect.height)) {
        ONDRA_ERROR_OBJECT(
            "Sprite outline generation failed - the sprite's rectangle is not finite.",
            texture->GetInstanceID());
        return;
    }
    const int texWidth = texture->GetDataWidth(), texHeight = texture->GetDataHeight();
    // Both edges of the region are clamped to the texture (a rectangle reaching outside it
    // reads only the texels that exist).
    const int x0 = std::clamp(static_cast<int>(std::floor(rect.x)), 0, std::max(texWidth, 0));
    const int y0 = std::clamp(static_cast<int>(std::floor(rect.y)), 0, std::max(texHeight, 0));
    // The near edge rounds down and the far edge up, so partly covered texels count: x = 10.25
    // with width 20.5 gives 10 to 31, or 21 texels.
    const int x1 = std::clamp(static_cast<int>(std::ceil(rect.x + rect.width)), x0, texWidth);
    const int y1 = std::clamp(static_cast<int>(std::ceil(rect.y + rect.height)), y0, texHeight);
    const int w = std::max(x1 - x0, 0), h = std::max(y1 - y0, 0);

    std::vector<uint32_t> whole(static_cast<size_t>(std::max(texWidth, 0)) *
                                static_cast<size_t>(std::max(texHeight, 0)));
    // The empty test comes first, so a texture without texels is reported the same way and no read
    // is attempted.
    if (whole.empty() || !texture->GetPixels32(0, whole.data())) {
        ONDRA_ERROR_OBJECT("Sprite outline generation failed - could not read texture pixel data. "
                           "Did you forget to make the texture readable?",
                           texture->GetInstanceID());
        return;
    }
    // The generator receives a width and height but no row stride, so the rows are packed without
    // gaps.
    std::vector<uint32_t> region(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int row = 0; row < h; ++row)
        std::copy_n(whole.begin() + static_cast<std::ptrdiff_t>((y0 + row) * texWidth + x0), w,
                    region.begin() + static_cast<std::ptrdiff_t>(row * w));
    // The copy of the whole texture is no longer needed and can be large, so its memory is given
    // up before the tracing starts.
    whole.clear();
    whole.shrink_to_fit();

    // Detail is inverted for the generator: 0.25 becomes 0.75, and 1 or more becomes 0. Negative
    // values pass through unchanged.
    const float mappedDetail = detail >= 0.0f ? 1.0f - std::min(1.0f, detail) : detail;
    // Zero becomes 1 and the upper limit is 32. The limit is applied while the value is still
    // unsigned, so a huge one cannot turn negative in the cast.
    const int mappedExtrude = extrude == 0 ? 1 : static_cast<int>(std::min(extrude, 32u));
    OutlineGenerator generator;
    generator.Generate(reinterpret_cast<const uint8_t*>(region.data()), w, h, mappedDetail,
                       alphaTolerance, holeDetection, mappedExtrude, 1.0f, simplifyMode);

    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The same scale and offset form that SpriteRenderData::UpdateUVs reads. For a region at x =
    // 32, 64 wide, with no pivot offset and 100 texels per unit, the offset is 64, so position
    // -0.32 maps to texel 32.
    if (outUVTransform != nullptr)
        *outUVTransform = Vector4f(ppu, static_cast<float>(x0) + fw / 2 + pivotOffset.x, ppu,
                                   static_cast<float>(y0) + fh / 2 + pivotOffset.y);
    // The pivot in region texels. For a rectangle on whole texels inside the texture the last term
    // is zero: 64 wide with no offset gives 32, and region texel 0 becomes (0 - 32) / 100 = -0.32
    // units.
    const float ox = fw / 2 + pivotOffset.x - (rect.x - static_cast<float>(x0));
    const float oy = fh / 2 + pivotOffset.y - (rect.y - static_cast<float>(y0));

    const std::vector<OutlineContour>& contours = generator.Contours();
    if (outPaths != nullptr) {
        // One path per contour; longer previous content is cut off here and each remaining path is
        // cleared before it is filled.
        outPaths->resize(contours.size());
        std::vector<OutlinePoint> points;
        for (size_t i = 0; i < contours.size(); ++i) {
            generator.GetContourPoints(static_cast<int>(i), points);
            std::vector<Vector2f>& path = (*outPaths)[i];
            path.clear();
            for (const OutlinePoint& p : points)
                path.emplace_back((p.x - ox) / ppu, (p.y - oy) / ppu);
        }
    }
    if (outVertices != nullptr && outIndices != nullptr) {
        std::vector<Vector2f> vertices;
        std::vector<int32_t> indices;
        generator.Tessellate(vertices, indices);
        // Exactly 65536 vertices still fit, as the highest index is then 65535.
        if (vertices.size() > 65536) {
            // 16-bit indices cannot address the mesh: the outputs keep what they held.
            ONDRA_ERROR_OBJECT("Sprite outline mesh has more than 65536 vertices; the mesh is "
                               "left unchanged",
                               texture->GetInstanceID());
        } else if (!indices.empty()) {
            // Reached only with at least one triangle, so a failed tessellation also leaves the
            // caller's mesh in place.
            outVertices->clear();
            outIndices->clear();
            // Reading the list backwards reverses the winding of each triangle and keeps its
            // corners together, as the count is a multiple of 3: 0 1 2, 3 4 5 becomes 5 4 3, 2 1
            // 0.
            for (auto it = indices.rbegin(); it != indices.rend(); ++it)
                outIndices->push_back(static_cast<uint16_t>(*it));
            for (const Vector2f& v : vertices) {
                SpriteVertex sv;
                sv.pos = Vector3f((v.x - ox) / ppu, (v.y - oy) / ppu, 0.0f);
                // Left at zero here; outUVTransform carries what is needed to compute them from
                // the positions.
                sv.uv = Vector2f(0.0f, 0.0f);
                outVertices->push_back(sv);
            }
        }
    }
    // The rectangle is in region texels, not texture texels, which is why the fallback for a
    // missing bound starts at zero and covers the whole region.
    if (outRect != nullptr && !generator.GetBoundingRect(*outRect))
        *outRect = Rectf(0.0f, 0.0f, fw, fh);
}

// Asks for the paths alone, so no mesh is tessellated and the sprite's render data does not
// change. If the texture does not resolve, outPaths keeps its contents.
void Sprite::GenerateOutline(float detail, uint8_t alphaTolerance, bool holeDetection,
                             std::vector<std::vector<Vector2f>>& outPaths, int extrude) {
    Object* object = ResolveInstanceID(m_RD.texture.GetInstanceID());
    Texture2D* texture = object != nullptr && object->IsDerivedFrom(ClassID_Texture2D)
                             ? static_cast<Texture2D*>(object)
                             : nullptr;
    // A result of zero, whether passed in or taken from m_Extrude, is still raised to 1 by
    // GenerateSpriteOutline.
    const unsigned extrusion = extrude < 0 ? m_Extrude : static_cast<unsigned>(extrude);
    GenerateSpriteOutline(texture, m_PixelsToUnits, m_Rect, m_Offset, detail, alphaTolerance,
                          holeDetection, extrusion, 1, &outPaths, nullptr, nullptr, nullptr,
                          nullptr);
}
