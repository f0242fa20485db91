#pragma once
// A rectangle of the screen, in the order the routines take one: top, left,
// bottom, right.
#include <algorithm>

namespace qvx {

struct Rect {
  int top = 0, left = 0, bottom = 0, right = 0;

  bool operator==(const Rect&) const = default;

  // Strictly inside: the hit test of every button, box and zone of the
  // suite, whose edges are its frame.
  constexpr bool Contains(int x, int y) const { return left < x && x < right && top < y && y < bottom; }
  // Inside or on an edge.
  constexpr bool ContainsOrEdge(int x, int y) const {
    return left <= x && x <= right && top <= y && y <= bottom;
  }
  // n pixels more on every side: Grown(1).Contains is ContainsOrEdge.
  constexpr Rect Grown(int n) const { return {top - n, left - n, bottom + n, right + n}; }
  // Where the top-left corner of an item reaching `width` right and
  // `height` down from it may lie so that the item stays on the rectangle.
  constexpr Rect CornerRange(int width, int height) const { return {top, left, bottom - height, right - width}; }
  // The point moved onto the rectangle: each coordinate at least the near
  // edge, then at most the far one, so a range too small for the item
  // gives its far edge.
  template <typename Int>
  constexpr void Clamp(Int& x, Int& y) const {
    x = Int(std::min(std::max(int(x), left), right));
    y = Int(std::min(std::max(int(y), top), bottom));
  }
};

}  // namespace qvx
