#include "toolbox/sparkle.h"

#include "toolbox/pointer.h"
#include "platform/basic/val.h"

namespace qvx {

namespace {

// The counted pause: one step is a fixed slice of machine time, so the
// flash has the same length on every host and headless time moves on. The
// image is shown as a frame of that length: the cell is put back with no
// poll between, so the screen would show the flash late or not at all.
void Count(Toolbox& t, uint32_t steps) { t.m.Frame(steps * kSparkleCountUs); }

void Flash(Toolbox& t, int left, int top, const SparkleImage& image, std::span<const int16_t> cell,
           uint32_t steps) {
  t.m.gfx.Put(left, top, image, PutAction::kOr);
  Count(t, steps);
  t.m.gfx.Put(left, top, cell, PutAction::kPset);
}

}  // namespace

bool LoadSparkleFile(Toolbox& t, std::string_view name, SparkleImage& image) {
  image.fill(0);
  FileStatements& files = t.m.dos.files;
  const int number = files.FreeFile();
  if (number == 0 || files.Open(number, name, FileMode::kInput) != 0) return false;
  // Line n of the file is element (n div 21, n mod 21). A file that ends
  // early leaves the rest of the image at 0.
  std::string line;
  for (int n = 0; n < kSparkleWords && files.LineInput(number, line) == 0; ++n)
    image[size_t(SparkleWord(n / kSparkleRows, n % kSparkleRows))] = IntVal(line);
  files.Close(number);
  return true;
}

void LOADSPRK(Toolbox& t) {
  LoadSparkleFile(t, "twincap2.req", t.sparkles.images[0]);
  LoadSparkleFile(t, "twincap4.req", t.sparkles.images[1]);
}

void SparklerPosition(std::string_view entry, int16_t& x, int16_t& y) {
  x = IntVal(entry);
  const size_t blank = entry.find(' ');
  y = IntVal(blank == std::string_view::npos ? entry : entry.substr(blank + 1));
}

void SPARKLE(Toolbox& t, std::span<const std::string> sparklers, int16_t count, int16_t& armed,
             std::string& key) {
  SparkleImage cell{};
  MOUSEPTR(t, 0);
  for (int n = 2; n <= count && n < int(sparklers.size()); ++n) {
    const std::string& entry = sparklers[size_t(n)];
    if (entry.empty()) continue;
    if (!key.empty()) {
      armed = 0;
      MOUSEPTR(t, 2);
      return;
    }
    int16_t x = 0, y = 0;
    SparklerPosition(entry, x, y);
    // Near an edge the cell is cut by the screen: GET reads the pixels off
    // it as 0 and PUT draws only what lies on it.
    const int left = x - kSparkleLeft, top = y - kSparkleUp;
    cell.fill(0);
    t.m.gfx.GetInto(left, top, x + kSparkleRight, y + kSparkleDown, std::span<int16_t>(cell));
    Flash(t, left, top, t.sparkles.images[0], cell, 400);
    Flash(t, left, top, t.sparkles.images[1], cell, 1000);
    Flash(t, left, top, t.sparkles.images[0], cell, 400);
  }
}

}  // namespace qvx
