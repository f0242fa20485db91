#pragma once
// Mouse access, pointer shapes and the mouse-driver presence test.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "toolbox/toolbox.h"

namespace qvx {

// Interrupt 33h with the four registers in and out; `data` is what ES:DX
// addresses (the program's data segment).
void MOUSCALL(Toolbox& t, int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx,
              std::span<const uint8_t> data = {});
// Driver function 9 with a pointer block (hot spot in bytes 1-2, masks
// from byte 3; a shorter block reads as zero bytes), then function 1.
void ShowPointerBlock(Toolbox& t, const std::string& block);
void MOUSEPOS(Toolbox& t, int16_t& x, int16_t& y, int16_t& buttons);
// Polls until no button is down. While one is, the pointer is in sight
// (a hidden one shows and is hidden again at the release) and `while_held`
// runs each poll, so that what moves on the screen (a clock) goes on.
void WAITUP(Toolbox& t, const std::function<void()>& while_held = {});

// 0 hides, 2 shows the arrow, 3 the busy pointer; others are only recorded.
void MOUSEPTR(Toolbox& t, int16_t mode);
// The demonstration program's switch: 0 hides, 1 shows the kept record;
// other values are only recorded.
void PTRSTATE(Toolbox& t, int16_t n);
// After an engine that shows and hides the pointer through the driver
// itself and leaves it hidden (the PCX engine): shows it again when the
// program's switch (the demonstration) or its pointer mode (the others)
// says it is shown, so the two never drift apart.
void RestorePointerState(Toolbox& t);

// Shows the polled position and buttons as text at (10, 10) until a left
// click; a tool for trying out a driver, called by no program.
void PTRWATCH(Toolbox& t);

// A pointer image of 512 characters "1"/"0" from its 32 mask words
// (screen mask rows 0-15, then cursor mask rows 0-15; bit 15 leftmost).
std::string PointerImageOfRows(const std::array<uint16_t, 32>& rows);
void SETPTR(const std::string& image, int16_t hot_x, int16_t hot_y, std::string& block);
uint16_t BITROW(const std::string& row);
void PTRARROW(std::string& image, int16_t& hot_x, int16_t& hot_y);
void PTRBUSY(std::string& image, int16_t& hot_x, int16_t& hot_y);

// The mouse set-up after the presence test: driver reset (twice in the
// later copy), then the ranges 0-640 and 0-350, one beyond the screen.
void MouseSetUp(Toolbox& t);
// Fills the pointer shape table at start-up: the busy pointer into slot 2,
// shown while the start-up goes on, and the arrow into slot 1.
void FillPointerShapes(Toolbox& t);

// The presence test: returns when a driver is there; otherwise prints the
// program's mouse-missing message and ends the program with exit code 0.
void MOUSECHK(Toolbox& t);
bool MouseDriverPresent(const Machine& m);
// The 23 lines of the message in the program's wording.
std::string MouseMissingLine(MouseMessage message, int line);

}  // namespace qvx
