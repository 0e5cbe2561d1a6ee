#include "UI/Widgets/UICoveredQuads.h"

#include "engine-api/Objects/Object.h"
#include "engine-api/Textures/Texture2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <unordered_map>

namespace {

using OndraEngine::Vector2;
using OndraEngine::Vector3;

// The quad's corners at [v, v + 4) as a rectangle (either corner order a transform without
// rotation leaves), or false.
bool RectangleAt(const UIGeometry& g, std::size_t v, float& x0, float& y0, float& x1, float& y1) {
    const Vector3 &a = g.verts[v], &b = g.verts[v + 1], &c = g.verts[v + 2], &d = g.verts[v + 3];
    const bool upright = a.x == b.x && c.x == d.x && a.y == d.y && b.y == c.y;
    const bool turned = a.y == b.y && c.y == d.y && a.x == d.x && b.x == c.x;
    if (!upright && !turned)
        return false;
    x0 = std::min(a.x, c.x);
    x1 = std::max(a.x, c.x);
    y0 = std::min(a.y, c.y);
    y1 = std::max(a.y, c.y);
    return x1 > x0 && y1 > y0;
}

// A rectangle in the order the kit fills quads (bottom left, top left, top right, bottom right,
// or mirrored), flat, whose picture coordinates follow its sides and whose corners share one
// colour: any piece of it is drawn as the same part of the whole would be.
bool Plain(const UIGeometry& g, std::size_t v) {
    const Vector3 &a = g.verts[v], &b = g.verts[v + 1], &c = g.verts[v + 2], &d = g.verts[v + 3];
    if (!(a.x == b.x && c.x == d.x && a.y == d.y && b.y == c.y && a.x != c.x && a.y != b.y &&
          a.z == b.z && a.z == c.z && a.z == d.z))
        return false;
    const Vector2 &p = g.uvs[v], &q = g.uvs[v + 1], &r = g.uvs[v + 2], &s = g.uvs[v + 3];
    if (!(p.x == q.x && r.x == s.x && p.y == s.y && q.y == r.y))
        return false;
    for (std::size_t i = 1; i < 4; ++i) {
        const OndraEngine::Color32 &k = g.cols[v], &o = g.cols[v + i];
        if (k.r != o.r || k.g != o.g || k.b != o.b || k.a != o.a)
            return false;
    }
    return true;
}

// The value at `x` of the line through (from, a) and (to, b); the ends exactly.
float Along(float x, float from, float to, float a, float b) {
    if (x == from)
        return a;
    if (x == to)
        return b;
    return a + (b - a) * ((x - from) / (to - from));
}

} // namespace

void UICoveredQuads::AddCover(const Box& box) {
    const auto area = [](const Box& b) { return (b.x1 - b.x0) * (b.y1 - b.y0); };
    // A small cover would cut quads into many pieces for few pixels.
    if (box.x1 - box.x0 < kLeastCoverSide || box.y1 - box.y0 < kLeastCoverSide)
        return;
    if (m_Covers.size() < kMostCovers) {
        m_Covers.push_back(box);
        return;
    }
    // The largest are kept.
    auto smallest = std::min_element(m_Covers.begin(), m_Covers.end(),
                                     [&](const Box& a, const Box& b) { return area(a) < area(b); });
    if (area(*smallest) < area(box))
        *smallest = box;
}

void UICoveredQuads::Cut(const UIGeometry& in, const std::vector<std::uint8_t>& opaque,
                         UIGeometry& out, std::vector<std::size_t>& firstOut) {
    const std::size_t quads = in.size() / 4;
    m_Covers.clear();
    m_Pieces.clear();
    m_PieceStart.assign(quads, 0);
    m_PieceCount.assign(quads, kWhole);
    // Last to first: each quad meets the covers drawn after it.
    for (std::size_t q = quads; q-- > 0;) {
        const std::size_t v = q * 4;
        Box box{};
        const bool rectangle = RectangleAt(in, v, box.x0, box.y0, box.x1, box.y1);
        if (!m_Covers.empty()) {
            // Wholly under one cover: a rectangle may share its sides (they fall on the same
            // pixels), any other quad lies strictly inside.
            Box bounds{in.verts[v].x, in.verts[v].y, in.verts[v].x, in.verts[v].y};
            for (std::size_t i = 1; i < 4; ++i) {
                bounds.x0 = std::min(bounds.x0, in.verts[v + i].x);
                bounds.y0 = std::min(bounds.y0, in.verts[v + i].y);
                bounds.x1 = std::max(bounds.x1, in.verts[v + i].x);
                bounds.y1 = std::max(bounds.y1, in.verts[v + i].y);
            }
            const bool hidden = std::any_of(m_Covers.begin(), m_Covers.end(), [&](const Box& c) {
                return rectangle ? c.x0 <= bounds.x0 && c.y0 <= bounds.y0 && c.x1 >= bounds.x1 &&
                                       c.y1 >= bounds.y1
                                 : c.x0 < bounds.x0 && c.y0 < bounds.y0 && c.x1 > bounds.x1 &&
                                       c.y1 > bounds.y1;
            });
            if (hidden) {
                m_PieceCount[q] = 0;
            } else if (rectangle && Plain(in, v)) {
                m_Work.assign(1, box);
                bool overlapped = false;
                for (const Box& c : m_Covers) {
                    m_Next.clear();
                    bool met = false;
                    for (const Box& p : m_Work) {
                        if (p.x1 <= c.x0 || p.x0 >= c.x1 || p.y1 <= c.y0 || p.y0 >= c.y1) {
                            m_Next.push_back(p);
                            continue;
                        }
                        met = true;
                        const float low = std::max(p.y0, c.y0), high = std::min(p.y1, c.y1);
                        if (c.y0 > p.y0)
                            m_Next.push_back({p.x0, p.y0, p.x1, c.y0});
                        if (c.y1 < p.y1)
                            m_Next.push_back({p.x0, c.y1, p.x1, p.y1});
                        if (c.x0 > p.x0)
                            m_Next.push_back({p.x0, low, c.x0, high});
                        if (c.x1 < p.x1)
                            m_Next.push_back({c.x1, low, p.x1, high});
                    }
                    if (m_Next.size() > kMostPieces)
                        break; // the pieces so far are kept: they hold all that shows
                    overlapped = overlapped || met;
                    std::swap(m_Work, m_Next);
                }
                if (overlapped) {
                    m_PieceStart[q] = static_cast<std::uint32_t>(m_Pieces.size());
                    m_PieceCount[q] = static_cast<std::uint32_t>(m_Work.size());
                    m_Pieces.insert(m_Pieces.end(), m_Work.begin(), m_Work.end());
                }
            }
        }
        // A cover hides what is under its whole rectangle, however much of it is drawn itself:
        // the rest is under later covers.
        if (rectangle && opaque[q] != 0)
            AddCover(box);
    }

    out.Clear();
    firstOut.resize(quads + 1);
    for (std::size_t q = 0; q < quads; ++q) {
        firstOut[q] = out.size();
        const std::size_t v = q * 4;
        if (m_PieceCount[q] == kWhole) {
            out.verts.insert(out.verts.end(), in.verts.begin() + std::ptrdiff_t(v),
                             in.verts.begin() + std::ptrdiff_t(v + 4));
            out.uvs.insert(out.uvs.end(), in.uvs.begin() + std::ptrdiff_t(v),
                           in.uvs.begin() + std::ptrdiff_t(v + 4));
            out.cols.insert(out.cols.end(), in.cols.begin() + std::ptrdiff_t(v),
                            in.cols.begin() + std::ptrdiff_t(v + 4));
            continue;
        }
        // Pieces of a plain quad: corners a (x0, y0), b (x0, y1), c (x1, y1).
        const Vector3 &a = in.verts[v], &b = in.verts[v + 1], &c = in.verts[v + 2];
        const Vector2 &ua = in.uvs[v], &ub = in.uvs[v + 1], &uc = in.uvs[v + 2];
        for (std::uint32_t i = 0; i < m_PieceCount[q]; ++i) {
            const Box& p = m_Pieces[m_PieceStart[q] + i];
            const float u0 = Along(p.x0, a.x, c.x, ua.x, uc.x);
            const float u1 = Along(p.x1, a.x, c.x, ua.x, uc.x);
            const float v0 = Along(p.y0, a.y, b.y, ua.y, ub.y);
            const float v1 = Along(p.y1, a.y, b.y, ua.y, ub.y);
            out.verts.insert(
                out.verts.end(),
                {{p.x0, p.y0, a.z}, {p.x0, p.y1, a.z}, {p.x1, p.y1, a.z}, {p.x1, p.y0, a.z}});
            out.uvs.insert(out.uvs.end(), {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}});
            out.cols.insert(out.cols.end(), 4, in.cols[v]);
        }
    }
    firstOut[quads] = out.size();
}

namespace {

// A texture's region, and what its texels were found to be.
struct RegionKey {
    const OndraEngine::Texture2D* texture;
    std::int32_t x, y, width, height;
    bool operator==(const RegionKey&) const = default;
};
struct RegionHash {
    std::size_t operator()(const RegionKey& k) const noexcept {
        std::size_t h = std::hash<const void*>()(k.texture);
        for (const std::int32_t v : {k.x, k.y, k.width, k.height})
            h = h * 1000003u ^ std::hash<std::int32_t>()(v);
        return h;
    }
};
struct KnownRegion {
    // The texture itself, so that a new texture at a freed one's address is not taken for it.
    ferrox::WeakRef<OndraEngine::Texture2D> texture;
    bool opaque = false;
};
struct KnownRows {
    ferrox::WeakRef<OndraEngine::Texture2D> texture;
    bool uniform = false;
    std::vector<OndraEngine::Color> rows;
};

// Enough for the regions of a few atlases' sprites; past it all are forgotten and read again.
constexpr std::size_t kMostKnownRegions = 4096;

std::unordered_map<RegionKey, KnownRegion, RegionHash>& KnownRegions() {
    static std::unordered_map<RegionKey, KnownRegion, RegionHash> known;
    return known;
}

std::unordered_map<RegionKey, KnownRows, RegionHash>& KnownRowRegions() {
    static std::unordered_map<RegionKey, KnownRows, RegionHash> known;
    return known;
}

} // namespace

bool OpaqueTexels(OndraEngine::Texture2D* texture, std::int32_t x, std::int32_t y,
                  std::int32_t width, std::int32_t height) {
    if (!OndraEngine::IsAlive(ferrox::Ref<OndraEngine::Texture2D>(texture)) || width <= 0 ||
        height <= 0 || x < 0 || y < 0 || x + width > texture->get_width() ||
        y + height > texture->get_height())
        return false;
    auto& known = KnownRegions();
    const RegionKey key{texture, x, y, width, height};
    if (const auto found = known.find(key);
        found != known.end() && found->second.texture.Lock().Get() == texture)
        return found->second.opaque;
    if (known.size() >= kMostKnownRegions)
        known.clear();
    bool opaque = false;
    try {
        const OndraEngine::Texture2D::Colors texels = texture->GetPixels(x, y, width, height, 0);
        opaque = texels && texels.Length() == width * height &&
                 std::all_of(texels.begin(), texels.end(),
                             [](const OndraEngine::Color& c) { return c.a >= 1.0f; });
    } catch (...) {
        // A texture without a readable copy cannot be shown to be opaque.
        opaque = false;
    }
    known[key] = {ferrox::WeakRef<OndraEngine::Texture2D>(texture), opaque};
    return opaque;
}

bool RowColours(OndraEngine::Texture2D* texture, std::int32_t x, std::int32_t y, std::int32_t width,
                std::int32_t height, std::vector<OndraEngine::Color>& rows) {
    rows.clear();
    if (!OndraEngine::IsAlive(ferrox::Ref<OndraEngine::Texture2D>(texture)) || width <= 0 ||
        height <= 0 || x < 0 || y < 0 || x + width > texture->get_width() ||
        y + height > texture->get_height())
        return false;
    auto& known = KnownRowRegions();
    const RegionKey key{texture, x, y, width, height};
    if (const auto found = known.find(key);
        found != known.end() && found->second.texture.Lock().Get() == texture) {
        if (found->second.uniform)
            rows = found->second.rows;
        return found->second.uniform;
    }
    if (known.size() >= kMostKnownRegions)
        known.clear();
    bool uniform = false;
    try {
        const OndraEngine::Texture2D::Colors texels = texture->GetPixels(x, y, width, height, 0);
        uniform = texels && texels.Length() == width * height;
        for (std::int32_t r = 0; uniform && r < height; ++r) {
            const OndraEngine::Color first = texels[r * width];
            for (std::int32_t c = 1; uniform && c < width; ++c) {
                const OndraEngine::Color& t = texels[r * width + c];
                uniform = t.r == first.r && t.g == first.g && t.b == first.b && t.a == first.a;
            }
            rows.push_back(first);
        }
    } catch (...) {
        // A texture without a readable copy cannot be shown to be uniform.
        uniform = false;
    }
    if (!uniform)
        rows.clear();
    known[key] = {ferrox::WeakRef<OndraEngine::Texture2D>(texture), uniform, rows};
    return uniform;
}

bool ShadeByRows(const UIGeometry& in, std::size_t v, OndraEngine::Texture2D& texture,
                 std::vector<OndraEngine::Color>& rows, UIGeometry& out) {
    if (!Plain(in, v))
        return false;
    const Vector3 &a = in.verts[v], &b = in.verts[v + 1], &c = in.verts[v + 2];
    const Vector2 &ua = in.uvs[v], &ub = in.uvs[v + 1], &uc = in.uvs[v + 2];
    const float width = std::abs(c.x - a.x), height = std::abs(b.y - a.y);
    if (width * height < kLeastShadedArea)
        return false;
    const float w = static_cast<float>(texture.get_width());
    const float h = static_cast<float>(texture.get_height());
    const float u0 = std::min(ua.x, uc.x), u1 = std::max(ua.x, uc.x);
    const float v0 = std::min(ua.y, ub.y), v1 = std::max(ua.y, ub.y);
    // Magnified: a texel spans a unit or more each way.
    if (width < (u1 - u0) * w || height < (v1 - v0) * h)
        return false;
    // The texels filtering mixes: each side's nearest centres, inside and out.
    const auto x0 = static_cast<std::int32_t>(std::floor(u0 * w - 0.5f));
    const auto x1 = static_cast<std::int32_t>(std::floor(u1 * w - 0.5f)) + 1;
    const auto y0 = static_cast<std::int32_t>(std::floor(v0 * h - 0.5f));
    const auto y1 = static_cast<std::int32_t>(std::floor(v1 * h - 0.5f)) + 1;
    if (!RowColours(&texture, x0, y0, x1 - x0 + 1, y1 - y0 + 1, rows))
        return false;
    // The filtered colour at picture coordinate `at`, times the quad's colour (0..255 each).
    const OndraEngine::Color32 tint = in.cols[v];
    const auto colourAt = [&](float at) {
        const float t = at * h - 0.5f;
        const float below = std::floor(t);
        const float f = t - below;
        const auto row = std::clamp(static_cast<std::int32_t>(below) - y0, 0,
                                    static_cast<std::int32_t>(rows.size()) - 2);
        const OndraEngine::Color &p = rows[std::size_t(row)], &q = rows[std::size_t(row) + 1];
        const auto channel = [&](float from, float to, std::uint8_t k) {
            return std::clamp((from + (to - from) * f) * static_cast<float>(k), 0.0f, 255.0f);
        };
        return std::array<float, 4>{channel(p.r, q.r, tint.r), channel(p.g, q.g, tint.g),
                                    channel(p.b, q.b, tint.b), channel(p.a, q.a, tint.a)};
    };
    const auto rounded = [](const std::array<float, 4>& c) {
        const auto k = [](float value) { return static_cast<std::uint8_t>(value + 0.5f); };
        return OndraEngine::Color32{k(c[0]), k(c[1]), k(c[2]), k(c[3])};
    };
    // Strip edges: the quad's ends and the texel rows' centres between them, from a's side.
    const bool rising = ub.y >= ua.y;
    std::vector<float> edges{ua.y};
    for (std::int32_t r = y0; r <= y1; ++r) {
        const float centre = (static_cast<float>(r) + 0.5f) / h;
        if (centre > v0 && centre < v1)
            edges.push_back(centre);
    }
    if (!rising)
        std::reverse(edges.begin() + 1, edges.end());
    edges.push_back(ub.y);
    std::vector<std::array<float, 4>> exact;
    exact.reserve(edges.size());
    for (const float e : edges)
        exact.push_back(colourAt(e));
    const auto addStrip = [&](std::size_t from, std::size_t to) {
        const float ea = edges[from], eb = edges[to];
        const float ya = from == 0 ? a.y : Along(ea, ua.y, ub.y, a.y, b.y);
        const float yb = to + 1 == edges.size() ? b.y : Along(eb, ua.y, ub.y, a.y, b.y);
        const OndraEngine::Color32 ca = rounded(exact[from]), cb = rounded(exact[to]);
        out.verts.insert(out.verts.end(),
                         {{a.x, ya, a.z}, {a.x, yb, a.z}, {c.x, yb, a.z}, {c.x, ya, a.z}});
        out.uvs.insert(out.uvs.end(), {{ua.x, ea}, {ua.x, eb}, {uc.x, eb}, {uc.x, ea}});
        out.cols.insert(out.cols.end(), {ca, cb, cb, ca});
    };
    // Edges whose colours lie on one line (within a step of 8-bit rounding, against the exact
    // filtered colour) share one strip: the colours between them stay within that step.
    // From a strip's start, the slopes each channel may take keep every edge inside near
    // enough; an edge can end the strip when the slope to its own rounded colour is one of them.
    constexpr float kStep = 1.0f;
    std::size_t start = 0;
    while (start + 1 < edges.size()) {
        const OndraEngine::Color32 from = rounded(exact[start]);
        const std::array<float, 4> base{float(from.r), float(from.g), float(from.b), float(from.a)};
        std::array<float, 4> low, high;
        low.fill(-std::numeric_limits<float>::infinity());
        high.fill(std::numeric_limits<float>::infinity());
        std::size_t end = start + 1;
        for (std::size_t next = start + 1; next < edges.size(); ++next) {
            const float span = edges[next] - edges[start];
            const OndraEngine::Color32 to = rounded(exact[next]);
            const std::array<float, 4> target{float(to.r), float(to.g), float(to.b), float(to.a)};
            bool fits = true;
            for (std::size_t k = 0; fits && k < 4; ++k) {
                const float slope = (target[k] - base[k]) / span;
                fits = slope >= low[k] && slope <= high[k];
            }
            if (!fits)
                break;
            end = next;
            // As an inner edge of a longer strip, `next` narrows the slopes (the span's sign
            // is the same for every edge of the quad).
            for (std::size_t k = 0; k < 4; ++k) {
                const float lo = (exact[next][k] - kStep - base[k]) / span;
                const float hi = (exact[next][k] + kStep - base[k]) / span;
                low[k] = std::max(low[k], std::min(lo, hi));
                high[k] = std::min(high[k], std::max(lo, hi));
            }
        }
        addStrip(start, end);
        start = end;
    }
    return true;
}
