#pragma once
// A binary-tree bin packer: packs rectangles of integer pixel size into one atlas that grows
// to the right or downwards (keeping it roughly square, longest block first, one pixel of
// gap after every block) and reports each rectangle's place normalised to the final atlas.

#include "engine-api/Values/Rect.h"

#include <deque>
#include <vector>

namespace PostProcessing {

class RectPacker {
public:
    struct Node {
        bool used = false;
        int x = 0, y = 0, w = 0, h = 0;
        Node* down = nullptr;
        Node* right = nullptr;

        static Node* Find(Node* root, int w, int h);
        Node* Split(int w, int h, std::deque<Node>& arena);
        static Node* Grow(Node*& root, int w, int h, std::deque<Node>& arena);
        static Node* GrowRight(Node*& root, int w, int h, std::deque<Node>& arena);
        static Node* GrowDown(Node*& root, int w, int h, std::deque<Node>& arena);
    };
    struct Block {
        int index = 0;
        int w = 0, h = 0; // the rectangle's size plus one pixel each way
        Node* fit = nullptr;
    };

    // Packs in place: every rectangle becomes its normalised place; width and height receive
    // the atlas size in pixels (0 x 0 for no rectangles).
    static void Fit(std::vector<OndraEngine::Rect>& rects, int& width, int& height);
    // max(b.w, b.h) - max(a.w, a.h): the longest side first.
    static int Compare(const Block& a, const Block& b);
};

} // namespace PostProcessing
