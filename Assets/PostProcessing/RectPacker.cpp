/*
 * Places blocks one after another in a tree of nodes, where a used node links to the free space to
 * its right and below it. Fit sorts the blocks, looks for a free node with Find and cuts it with
 * Split, or enlarges the atlas through Grow when nothing fits. Growing puts a new root above the
 * old one at the same origin, so places already given stay valid. Normalising has to wait until
 * the last block is placed, because only then is the atlas size known.
 */
#include "PostProcessing/RectPacker.h"

#include "Foundation/Logging/EngineLog.h"

#include <algorithm>
#include <sstream>

namespace PostProcessing {

namespace {

using Arena = std::deque<RectPacker::Node>;

RectPacker::Node* NewNode(Arena& arena, bool used, int x, int y, int w, int h,
                          RectPacker::Node* down, RectPacker::Node* right) {
    // Nodes point at each other, and a deque keeps its elements in place when it grows at the end;
    // a vector would leave those pointers dangling.
    arena.push_back(RectPacker::Node{used, x, y, w, h, down, right});
    return &arena.back();
}

std::string FormatFloat(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

RectPacker::Node* RectPacker::Node::Find(Node* root, int w, int h) {
    // Right subtree first, then down. The down links of grown roots form a chain as long as
    // the number of growths, so the descent follows them in a loop and recurses only right.
    while (root != nullptr) {
        if (!root->used)
            return (w <= root->w && h <= root->h) ? root : nullptr;
        if (Node* found = Find(root->right, w, h))
            return found;
        root = root->down;
    }
    return nullptr;
}

// The space below keeps the node's full width, the space to the right is only as high as the
// block, so the two never overlap. A 6x4 block in a 10x10 node at (0,0) leaves 10x6 at (0,4) and
// 4x4 at (6,0).
RectPacker::Node* RectPacker::Node::Split(int w, int h, Arena& arena) {
    used = true;
    down = NewNode(arena, false, x, y + h, this->w, this->h - h, nullptr, nullptr);
    right = NewNode(arena, false, x + w, y, this->w - w, h, nullptr, nullptr);
    return this;
}

RectPacker::Node* RectPacker::Node::GrowRight(Node*& root, int w, int h, Arena& arena) {
    Node* old = root;
    root = NewNode(arena, true, 0, 0, old->w + w, old->h, old,
                   NewNode(arena, false, old->w, 0, w, old->h, nullptr, nullptr));
    Node* node = Find(root, w, h);
    return node != nullptr ? node->Split(w, h, arena) : nullptr;
}

RectPacker::Node* RectPacker::Node::GrowDown(Node*& root, int w, int h, Arena& arena) {
    Node* old = root;
    root = NewNode(arena, true, 0, 0, old->w, old->h + h,
                   NewNode(arena, false, 0, old->h, old->w, h, nullptr, nullptr), old);
    // Find tries the old tree on the right first. It had no room for this block before the growth,
    // so the search ends in the new strip below.
    Node* node = Find(root, w, h);
    return node != nullptr ? node->Split(w, h, arena) : nullptr;
}

// Growth goes down first if the atlas stays at least as wide as high: 100x40 with a 50x30 block
// becomes 100x70. A block both wider and taller than the root gets null; the longest-side-first
// order in Fit prevents that, since the root's longer side is then never shorter than the block's.
RectPacker::Node* RectPacker::Node::Grow(Node*& root, int w, int h, Arena& arena) {
    const int W = root->w, H = root->h;
    if (w <= W && W >= H + h)
        return GrowDown(root, w, h, arena);
    if (h <= H && H >= W + w)
        return GrowRight(root, w, h, arena);
    if (w <= W)
        return GrowDown(root, w, h, arena);
    if (h <= H)
        return GrowRight(root, w, h, arena);
    return nullptr;
}

int RectPacker::Compare(const Block& a, const Block& b) {
    return std::max(b.w, b.h) - std::max(a.w, a.h);
}

void RectPacker::Fit(std::vector<OndraEngine::Rect>& rects, int& width, int& height) {
    if (rects.empty()) {
        width = height = 0;
        return;
    }
    std::vector<Block> blocks(rects.size());
    for (size_t i = 0; i < rects.size(); ++i) {
        blocks[i].index = static_cast<int>(i);
        blocks[i].w = static_cast<int>(rects[i].width()) + 1;
        blocks[i].h = static_cast<int>(rects[i].height()) + 1;
    }
    // A stable sort keeps the input order of blocks with equal longest sides.
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const Block& a, const Block& b) { return Compare(a, b) < 0; });
    Arena arena;
    Node* root = NewNode(arena, false, 0, 0, blocks[0].w, blocks[0].h, nullptr, nullptr);
    for (Block& block : blocks) {
        Node* node = Node::Find(root, block.w, block.h);
        block.fit = node != nullptr ? node->Split(block.w, block.h, arena)
                                    : Node::Grow(root, block.w, block.h, arena);
    }
    // The gap behind the outermost blocks is cut off again. Two 64x64 rectangles become 65x65
    // blocks, the root grows to 65x130, the atlas is 64x129, and the second rectangle starts at y
    // = 65/129 with height 64/129.
    width = root->w - 1;
    height = root->h - 1;
    // Rectangles without any width or height can give an atlas side of 0, which must not be
    // divided by.
    const float invW = width > 0 ? 1.0f / static_cast<float>(width) : 0.0f;
    const float invH = height > 0 ? 1.0f / static_cast<float>(height) : 0.0f;
    for (const Block& block : blocks) {
        if (block.fit != nullptr) {
            rects[static_cast<size_t>(block.index)] = OndraEngine::Rect(
                static_cast<float>(block.fit->x) * invW, static_cast<float>(block.fit->y) * invH,
                static_cast<float>(block.w - 1) * invW, static_cast<float>(block.h - 1) * invH);
        } else {
            Vorn::Diagnostics::GetEngineLog().debugLog(
                Vorn::Diagnostics::LogType::Error,
                "RectPacker.Fit: block " + std::to_string(block.index) + " (" +
                    FormatFloat(static_cast<float>(block.w - 1)) + "x" +
                    FormatFloat(static_cast<float>(block.h - 1)) + ") could not be placed",
                nullptr);
        }
    }
}

} // namespace PostProcessing
