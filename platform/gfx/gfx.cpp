// Placeholder until the graphics statements land.
#include "platform/gfx/gfx.h"

namespace qvx {

Gfx::Gfx(Video& video) : video_(video) {}
void Gfx::Screen(int, int, int) {}
void Gfx::SetActivePage(int page) { active_page_ = page; }
void Gfx::View(int, int, int, int) {}
void Gfx::ViewOff() {}
void Gfx::Cls() {}
void Gfx::Pset(int, int, int) {}
int Gfx::Point(int, int) { return 0; }
void Gfx::Line(int, int, int, int, int, LineKind, uint16_t) {}
void Gfx::Circle(int, int, int, int) {}
void Gfx::Paint(int, int, int, int) {}
std::vector<uint8_t> Gfx::Get(int, int, int, int) { return {}; }
size_t Gfx::GetSize(int, int, int, int) { return 4; }
void Gfx::Put(int, int, std::span<const uint8_t>, PutAction) {}
void Gfx::Pcopy(int, int) {}
void Gfx::Color(int fg, int bg) { fg_ = fg, bg_ = bg; }
void Gfx::Locate(int row, int col) { text_row_ = row, text_col_ = col; }
void Gfx::Print(std::string_view, bool) {}

}  // namespace qvx
