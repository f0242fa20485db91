// READPANL: the demonstration's pages are panel files, drawn line by line
// as they are read; nothing is kept, nothing can be edited, and the
// definitions are drawn as pictures only.
#include <vector>

#include "demo/tarstour.h"
#include "panel_runtime/definition_records.h"
#include "panel_runtime/show_definitions.h"
#include "panel_runtime/element_lines.h"
#include "panel_runtime/panel_file.h"
#include "panel_runtime/render.h"
#include "platform/basic/strings.h"
#include "toolbox/buttons.h"
#include "toolbox/engine_dos.h"
#include "toolbox/fill.h"
#include "toolbox/menubar.h"
#include "toolbox/mod/background_music.h"
#include "toolbox/picture/gif.h"
#include "toolbox/picture/pcx.h"
#include "toolbox/text.h"

namespace qvx {

namespace {

// The reader takes at most this many lines of a page.
constexpr size_t kPageLines = 300;

void Button(Toolbox& t, const std::string& r) {
  const ButtonRecord b = ButtonRecord::Parse(r);
  DEMOBTN(t, 0, 0, b.x, b.width, b.y, b.height, b.colour, RTRIM(b.label));
}

// A "54" line: the bar lies along the top of the last framed panel.
void MenuBarLine(Tarstour& d, const std::string& line) {
  const PageReader& f = d.reader;
  if (f.close_x <= 0 || f.close_y <= 0 || f.help_x <= 0 || f.help_y <= 0) return;
  std::string result;
  MENUBAR(d.t, MID(line, 3), int16_t(f.close_y + 1), int16_t(f.close_x + 1), 0, int16_t(f.help_x + 20), 1, result);
}

}  // namespace

bool READPANL(Tarstour& d, const std::string& file_name) {
  Toolbox& t = d.t;
  d.reader = {};
  std::vector<std::string> lines;
  if (LoadPanelFile(t, file_name, lines) != 0) return false;
  if (lines.size() > kPageLines) lines.resize(kPageLines);
  for (std::string& line : lines) {
    switch (ClassifyPanelLine(line)) {
      case PanelLineKind::kHeader:
      case PanelLineKind::kLink:
        continue;  // the page's name and link are not used
      case PanelLineKind::kField:
        DrawFieldBox(t, FieldRecordOfLine(line));
        break;
      case PanelLineKind::kSwitch:
        DrawSwitchBox(t, SwitchRecordOfLine(line));
        break;
      case PanelLineKind::kButton:
        Button(t, ButtonRecordOfLine(line));
        break;
      case PanelLineKind::kIconButton:
        DrawIconButtonRecord(t, IconButtonRecordOfLine(line));
        break;
      case PanelLineKind::kMenuBar:
        MenuBarLine(d, line);
        line.clear();
        break;
      default:
        break;
    }
    // The line as read, not its expanded record: a record begins with its
    // name, which must not be drawn as an element that happens to share
    // its first characters.
    DRAWSTMT(d, line, d.reader.statements);
    ++d.reader.statements;
  }
  return true;
}

void DRAWSTMT(Tarstour& d, const std::string& line, int16_t statement) {
  Toolbox& t = d.t;
  const Element e = ReadElementLine(line);
  if (e.source_form) return;  // the page reader draws coded lines only
  PageReader& f = d.reader;
  if (DrawCommonElement(t, e, f.close_x, f.close_y, f.help_x, f.help_y)) return;
  const auto& v = e.v;
  switch (e.kind) {
    case ElementKind::kPaint:
      if (v[2] >= 16) break;
      // The first statement of a page paints the whole screen.
      if (statement == 0)
        SMLPANEL(t, 0, 0, 350, 640, v[2], 7, 0);
      else
        t.m.gfx.Paint(v[0], v[1], v[2], v[2]);
      break;
    case ElementKind::kPcxPicture: {
      int16_t x1 = v[0], y1 = v[1], x2 = v[2], y2 = v[3], ox = v[4], oy = v[5], mode = v[6];
      EDITPCX(t, e.name + ".PCX", x1, y1, x2, y2, ox, oy, mode);
      break;
    }
    case ElementKind::kGifPicture:
      LOADGIF(t, e.name + ".GIF", v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
      break;
    case ElementKind::kMusic: {
      std::string name = e.name + ".MOD";
      MODAUDIO(t, name, 11000, v[0], v[1], v[2], 1);
      break;
    }
    default:
      break;  // nothing to draw
  }
}

void EDITPCX(Toolbox& t, const std::string& file, int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2,
             int16_t& xorg, int16_t& yorg, int16_t& mode) {
  // Any mode but the window's shows the picture full screen.
  if (mode != 0) mode = 3;
  PCXVIEW(t, file + '\0', x1, y1, x2, y2, xorg, yorg, mode);
}

void LOADGIF(Toolbox& t, const std::string& file, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t xorg,
             int16_t yorg, int16_t) {
  // The decoder takes its work memory from DOS.
  engine_dos::FarHeapLoan loan(t.m, 85535);
  GIFVIEW(t, file + '\0', xorg, yorg, x1, y1, x2, y2, 0);  // 0: the file's palette
}

void MODAUDIO(Toolbox& t, std::string& name, int16_t rate, int16_t once, int16_t loop, int16_t stop, int16_t) {
  if (stop == 1) {
    STOPMOD(t);
    return;
  }
  StartTune(t, name, once, loop, rate, rate);
}

void DEMOBTN(Toolbox& t, int16_t a, int16_t b, int16_t x, int16_t w, int16_t y, int16_t h, int16_t colour,
             const std::string& caption) {
  DRAWBTN(t, a, b, x, w, y, h, colour, caption);
}

}  // namespace qvx
