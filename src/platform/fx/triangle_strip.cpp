#include "platform/fx/triangle_strip.h"

#include <cstdint>
#include <unordered_map>

namespace {

struct Triangle {
  int v[3];
};

std::uint64_t EdgeKey(int from, int to) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(from)) << 32) | static_cast<std::uint32_t>(to);
}

// The third corner of `t` after the directed edge from -> to, which t's winding runs along.
int ThirdAfter(const Triangle& t, int from, int to) {
  for (int k = 0; k < 3; ++k)
    if (t.v[k] == from && t.v[(k + 1) % 3] == to) return t.v[(k + 2) % 3];
  return -1;
}

}  // namespace

std::vector<int> MakeTriangleStrip(std::span<const int> indices) {
  std::vector<Triangle> triangles;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a == b || b == c || a == c) continue;  // draws nothing either way
    triangles.push_back({{a, b, c}});
  }

  // Which triangles run along each directed edge.
  std::unordered_multimap<std::uint64_t, std::size_t> byEdge;
  for (std::size_t t = 0; t < triangles.size(); ++t)
    for (int k = 0; k < 3; ++k) byEdge.emplace(EdgeKey(triangles[t].v[k], triangles[t].v[(k + 1) % 3]), t);
  std::vector<bool> used(triangles.size(), false);

  auto takeAlong = [&](int from, int to) -> int {
    auto [begin, end] = byEdge.equal_range(EdgeKey(from, to));
    for (auto it = begin; it != end; ++it) {
      if (used[it->second]) continue;
      used[it->second] = true;
      return ThirdAfter(triangles[it->second], from, to);
    }
    return -1;
  };

  std::vector<int> strip;
  for (std::size_t start = 0; start < triangles.size(); ++start) {
    if (used[start]) continue;
    used[start] = true;
    const Triangle& t = triangles[start];

    // Join to the strip so far by repeating its last index and this run's first. The run must
    // start at an even position or its winding flips, so pad by one more where needed.
    if (!strip.empty()) {
      const int last = strip.back();
      strip.push_back(last);
      strip.push_back(t.v[0]);
      if (strip.size() % 2 == 1) strip.push_back(t.v[0]);
    }
    const std::size_t runStart = strip.size();
    strip.insert(strip.end(), {t.v[0], t.v[1], t.v[2]});

    // Grow: the triangle at position k reads (s[k], s[k+1], c) when k is even and
    // (s[k+1], s[k], c) when odd, so the next one must run along that edge in that direction.
    for (;;) {
      const std::size_t k = strip.size() - 2 - runStart;
      const int p = strip[strip.size() - 2], q = strip.back();
      const int next = (k % 2 == 0) ? takeAlong(p, q) : takeAlong(q, p);
      if (next < 0) break;
      strip.push_back(next);
    }
  }
  return strip;
}
