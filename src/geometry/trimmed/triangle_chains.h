// Vertex chains and neighbours of a stored triangle table: links every
// triangle to the others around each of its vertices and across each edge,
// so that a search over a trimmed surface can walk the triangulation.
#pragma once

#include <cstdint>
#include <span>

namespace hf::geometry::trimmed {

// Stored triangle table, 9 words a triangle t (from 1):
//   WORD  CONTENT
//   1-3   vertex numbers (input)
//   4-6   next triangle using vertex 1, 2, 3: a circular chain around it,
//         in ascending triangle order from the vertex's head
//   7-9   triangle across edge 1-2, 2-3, 3-1; t itself on the boundary
inline constexpr int32_t stored_triangle_words = 9;

// Fills words 4 to 9 of the ntri triangles and the heads of the nverts
// vertices: the lowest triangle using each vertex, 0 when none does.
void link_triangles_to_vertices(std::span<int32_t> triangles, std::span<int32_t> vertex_heads, int32_t ntri,
                                int32_t nverts);

}  // namespace hf::geometry::trimmed
