#pragma once
// Geometric predicates of the navigation run time. Vectors are float[3] (y up); "2D" works in
// x/z. Polygons are arrays of count vertices; edge j runs from vertex j to vertex j + 1.

void closestPointOnTriangle(float* closest, const float* p, const float* a, const float* b,
                            const float* c);
bool clipSegmentByPolygon2D(const float* p0, const float* p1, const float* verts, int count,
                            float& tmin, float& tmax, int& entryEdge, int& exitEdge);
float pointSegmentDistanceSq2D(const float* pt, const float* p, const float* q, float& t);
bool heightOnTriangle(const float* p, const float* a, const float* b, const float* c, float& h);
bool isPointInConvexPolygon2D(const float* pt, const float* verts, int count);
bool polygonEdgeDistances2D(const float* pt, const float* verts, int count, float* edgeDist,
                            float* edgeT);
bool convexPolygonsOverlap2D(const float* polyA, int countA, const float* polyB, int countB);
void projectPolygonOnAxis2D(const float* axis, const float* poly, int count, float& rmin,
                            float& rmax);
// Direction code 0-7 of p outside the box (0 = +x, counter-clockwise through +z), 255 inside.
unsigned char classifyPointAgainstBounds(const float* p, const float* bmin, const float* bmax);
// The corner-equality threshold (a squared distance), initialised once.
float cornerEqualityThreshold();
