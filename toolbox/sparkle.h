#pragma once
// Sparkles: two small GET images flashed over a panel's sparklers.
//
// An image is 16 x 21 integers; element (i, j) is word i + 16 j, and the
// words hold a GET block (width 22, height 52, rows of plane 0..3 bytes).
// Its file is 336 lines of one integer each, running through i outside and
// j inside, so line n holds element (n div 21, n mod 21): transposed
// against the memory order.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "toolbox/toolbox.h"

namespace qvx {

constexpr int kSparkleCols = 16, kSparkleRows = 21;
constexpr int kSparkleWords = kSparkleCols * kSparkleRows;
constexpr int SparkleWord(int i, int j) { return i + kSparkleCols * j; }

// The sparkle cell of a sparkler at (x, y) reaches from (x - 10, y - 25) to
// (x + 11, y + 26); images go to its top-left corner.
constexpr int kSparkleLeft = 10, kSparkleUp = 25, kSparkleRight = 11, kSparkleDown = 26;

// One step of the counted pauses. The design counts are 400, 1000 and 400
// per sparkler: 1800 steps make a flash of about a third of a second.
constexpr uint32_t kSparkleCountUs = 185;

// Reads twincap2.req into image 1 and twincap4.req into image 2. A missing
// file leaves its image empty (all zeros: PUT draws nothing); a short one
// leaves the elements it does not reach at 0.
void LOADSPRK(Toolbox& t);

// One sparkle file into an image (the elements not read stay 0); false when
// the file cannot be opened.
bool LoadSparkleFile(Toolbox& t, std::string_view name, SparkleImage& image);

// A sparkler entry "x, y": x read from its start, y after its first blank.
void SparklerPosition(std::string_view entry, int16_t& x, int16_t& y);

// One pass over the sparkler list, entries 2..count, skipping empty ones:
// at each sparkler image 1, image 2, image 1 OR-ed onto its cell, each
// followed by a counted pause and the cell put back. A key text that is
// not empty at the start of a sparkler ends the pass: armed := 0 and the
// arrow pointer shows. Otherwise the pointer stays hidden.
void SPARKLE(Toolbox& t, std::span<const std::string> sparklers, int16_t count, int16_t& armed,
             std::string& key);

}  // namespace qvx
