#include "PostProcessing/RectPacker.h"

#include "Core/Log/LogMessage.h"

#include <algorithm>
#include <sstream>

namespace PostProcessing {

namespace {

using Arena = std::vector<std::unique_ptr<RectPacker::Node>>;

RectPacker::Node* NewNode(Arena& arena, bool used, int x, int y, int w, int h,
                          RectPacker::Node* down, RectPacker::Node* right) {
    auto node = std::make_unique<RectPacker::Node>();
    node->used = used;
    node->x = x;
    node->y = y;
    node->w = w;
    node->h = h;
    node->down = down;
    node->right = right;
    arena.push_back(std::move(node));
    return arena.back().get();
}

std::string FormatFloat(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

RectPacker::Node* RectPacker::Node::Find(Node* root, int w, int h) {
    // Iterative descent: right subtree first, then down (deep trees stay off the stack).
    std::vector<Node*> pending{root};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        if (node == nullptr)
            continue;
        if (node->used) {
            pending.push_back(node->down);
            pending.push_back(node->right);
        } else if (w <= node->w && h <= node->h) {
            return node;
        }
    }
    return nullptr;
}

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
    Node* node = Find(root, w, h);
    return node != nullptr ? node->Split(w, h, arena) : nullptr;
}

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

void RectPacker::Fit(std::vector<Rectf>& rects, int& width, int& height) {
    if (rects.empty()) {
        width = height = 0;
        return;
    }
    std::vector<Block> blocks(rects.size());
    for (size_t i = 0; i < rects.size(); ++i) {
        blocks[i].index = static_cast<int>(i);
        blocks[i].w = static_cast<int>(rects[i].width) + 1;
        blocks[i].h = static_cast<int>(rects[i].height) + 1;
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
    width = root->w - 1;
    height = root->h - 1;
    const float invW = width > 0 ? 1.0f / static_cast<float>(width) : 0.0f;
    const float invH = height > 0 ? 1.0f / static_cast<float>(height) : 0.0f;
    for (const Block& block : blocks) {
        if (block.fit != nullptr) {
            rects[static_cast<size_t>(block.index)] = Rectf(
                static_cast<float>(block.fit->x) * invW, static_cast<float>(block.fit->y) * invH,
                static_cast<float>(block.w - 1) * invW, static_cast<float>(block.h - 1) * invH);
        } else {
            ONDRA_ERROR(("RectPacker.Fit: block " + std::to_string(block.index) + " (" +
                         FormatFloat(static_cast<float>(block.w - 1)) + "x" +
                         FormatFloat(static_cast<float>(block.h - 1)) + ") could not be placed")
                            .c_str());
        }
    }
}

} // namespace PostProcessing
