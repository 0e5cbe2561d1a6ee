/*
 * Stores a collider's paths in one vector that is edited by index or replaced as a whole by a
 * sprite's outline. Shrinking and clearing go through ErasePathsFrom, while an invalid index in
 * SetPath logs an error and leaves the paths unchanged.
 */
#include "Sprites/Polygon2D.h"

#include "Core/Log/LogMessage.h"
#include "Sprites/Sprite.h"

Polygon2D::Polygon2D() {
    m_Paths.push_back(Path{Vector2f(-1.0f, -1.0f), Vector2f(-1.0f, 1.0f), Vector2f(1.0f, 1.0f),
                           Vector2f(1.0f, -1.0f)});
}

int Polygon2D::GetTotalPointCount() const {
    int n = 0;
    for (const Path& path : m_Paths)
        n += static_cast<int>(path.size());
    return n;
}

// A negative index erases all the paths; one at or past the end erases nothing.
void Polygon2D::ErasePathsFrom(int index) {
    if (index < 0)
        index = 0;
    if (index < static_cast<int>(m_Paths.size()))
        m_Paths.erase(m_Paths.begin() + index, m_Paths.end());
}

void Polygon2D::ResizePaths(int count) {
    if (count < 0)
        count = 0;
    // Cuts the surplus first, so the resize after it can only add empty paths.
    ErasePathsFrom(count);
    m_Paths.resize(static_cast<size_t>(count));
}

void Polygon2D::SetPathCount(int count) {
    ResizePaths(count);
}

void Polygon2D::SetPath(int index, const Path& points) {
    if (index < 0) {
        ONDRA_ERROR("Failed setting path. Index is out of bounds.");
        return;
    }
    if (index == 0 && m_Paths.empty())
        m_Paths.emplace_back();
    if (index >= static_cast<int>(m_Paths.size())) {
        ONDRA_ERROR("Failed setting path. Index is out of bounds.");
        return;
    }
    m_Paths[static_cast<size_t>(index)] = points;
}

void Polygon2D::GenerateFromSprite(Sprite& sprite, const Vector2f& offset, float detail,
                                   unsigned char alphaTolerance, bool holeDetection) {
    // The old paths go first, so the offset loop below does not move points from an earlier shape.
    ErasePathsFrom(0);
    sprite.GenerateOutline(detail, alphaTolerance, holeDetection, m_Paths, 0);
    if (offset.x == 0.0f && offset.y == 0.0f)
        return;
    for (Path& path : m_Paths)
        for (Vector2f& p : path) {
            p.x += offset.x;
            p.y += offset.y;
        }
}
