// What a panel need not draw: the parts of its quads that an opaque quad it draws later hides.
//
// A cover is a quad the caller marks opaque (every pixel it draws replaces what is under it:
// the kit's plain shader, opaque vertex colours and opaque texels) that is a rectangle in the
// panel's space. An earlier quad wholly inside a cover is dropped; an earlier plain quad (a
// rectangle whose picture coordinates follow its sides and whose corners share one colour)
// that a cover overlaps is cut to the pieces outside the covers, each with the picture
// coordinates it had there. Anything else is kept as it is. Nothing drawn changes: the pixels
// left out are the ones a later cover draws over.
#pragma once

#include "UI/Widgets/UIGeometry.h"

#include "engine-api/Values/Color.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class UIWidget;
namespace OndraEngine {
class Material;
class Texture2D;
} // namespace OndraEngine

class UICoveredQuads {
public:
    // The most covers looked at (the largest), and the least side of one (in the panel's units).
    static constexpr std::size_t kMostCovers = 32;
    static constexpr float kLeastCoverSide = 4.0f;
    // The most pieces one quad is cut into; past that its remaining pieces are kept whole.
    static constexpr std::size_t kMostPieces = 128;

    // Fills `out` with the quads of `in` (whole quads, panel space) less what later covers hide;
    // `opaque[q]` marks quad q a possible cover. Only for a panel whose space meets the screen
    // without rotation: then the sides a piece shares with a cover or another piece lie on the
    // same pixel lines. `firstOut[q]` is where quad q's pieces start in `out` (the next quad's
    // start when it has none); `firstOut` has one entry more than `in` has quads.
    void Cut(const UIGeometry& in, const std::vector<std::uint8_t>& opaque, UIGeometry& out,
             std::vector<std::size_t>& firstOut);

private:
    struct Box {
        float x0, y0, x1, y1;
    };
    void AddCover(const Box& box);

    std::vector<Box> m_Covers;
    // Pieces of every quad, found last to first: where each quad's start and how many (kWhole:
    // the quad is kept as it is).
    static constexpr std::uint32_t kWhole = 0xffffffffu;
    std::vector<Box> m_Pieces;
    std::vector<std::uint32_t> m_PieceStart;
    std::vector<std::uint32_t> m_PieceCount;
    std::vector<Box> m_Work;
    std::vector<Box> m_Next;
};

// Whether every texel of the region (x, y from the bottom left, width x height) of the
// texture is opaque: false for a region off the texture or one without a readable copy.
// Answers are kept per texture and region (a texture's later pixel changes are not seen).
bool OpaqueTexels(OndraEngine::Texture2D* texture, std::int32_t x, std::int32_t y,
                  std::int32_t width, std::int32_t height);

// Whether every texel row of the region (x, y from the bottom left, width x height) of the
// texture holds one colour: then `rows` gets them, bottom first (each channel 0..1). False for
// a region off the texture, one without a readable copy or one whose rows vary. Answers are
// kept per texture and region, as for `OpaqueTexels`.
bool RowColours(OndraEngine::Texture2D* texture, std::int32_t x, std::int32_t y, std::int32_t width,
                std::int32_t height, std::vector<OndraEngine::Color>& rows);

// The least area (in the panel's units) of a quad laid as strips of vertex colours.
constexpr float kLeastShadedArea = 4096.0f;

// Appends to `out` the quad at [v, v + 4) of `in` laid as strips of vertex colours, when it is
// a plain quad (see above) of at least `kLeastShadedArea` whose picture region, with the texels
// filtering reaches round it, has one colour per texel row, and whose texels are magnified:
// strip edges at the texel rows' centres carry their colours times the quad's, so that the
// colours between them are those filtering gives; rows whose colours are linear in the row
// (within a step of 8-bit rounding of the filtered colour) share one strip. False (nothing
// appended) otherwise.
bool ShadeByRows(const UIGeometry& in, std::size_t v, OndraEngine::Texture2D& texture,
                 std::vector<OndraEngine::Color>& rows, UIGeometry& out);

// What a panel's build keeps between builds to reuse the storage: every widget's quads in the
// panel's space, which of them may cover, and what is left of them.
struct UIPanelBuildScratch {
    struct Placed {
        UIWidget* widget = nullptr;
        OndraEngine::Material* material = nullptr;
        std::size_t first = 0, count = 0; // its vertices in `all`
    };
    std::vector<Placed> placed;
    UIGeometry all;
    std::vector<std::uint8_t> opaque;
    // The materials met, each with the texture its quads can cover with (or null).
    std::vector<std::pair<OndraEngine::Material*, OndraEngine::Texture2D*>> materials;
    UICoveredQuads quads;
    UIGeometry kept;
    std::vector<std::size_t> firstKept;
    // Which kept quads draw only opaque pixels, and those of the run being gathered.
    std::vector<std::uint8_t> sourceOpaque;
    std::vector<std::uint8_t> runOpaque;
    // The quads of `kept` once those of one colour per picture row are laid as strips of
    // vertex colours (`shaded`), where each kept quad's start (`firstShaded`), and which
    // shaded quads need no texel (`colourOnly`).
    UIGeometry shaded;
    std::vector<std::size_t> firstShaded;
    std::vector<std::uint8_t> colourOnly;
    std::vector<std::uint8_t> shadedOpaque;
    std::vector<OndraEngine::Color> rows;
};
