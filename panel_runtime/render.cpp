#include "panel_runtime/render.h"

#include "toolbox/mod/background_music.h"

#include <span>
#include <string>

#include "panel_runtime/show_definitions.h"
#include "toolbox/buttons.h"
#include "toolbox/engine_dos.h"
#include "toolbox/fill.h"
#include "toolbox/picture/gif.h"
#include "toolbox/menubar.h"
#include "toolbox/picture/pcx.h"
#include "toolbox/pointer.h"
#include "toolbox/sparkle.h"
#include "toolbox/text.h"

namespace qvx {

void WorkAreaBox(Toolbox& t, int16_t code) {
  SMLPANEL(t, kWorkBox.top, kWorkBox.left, kWorkBox.bottom, kWorkBox.right, code, 7, 0);
}

void ClipToWorkArea(Toolbox& t) { t.m.gfx.View(kWorkArea.left, kWorkArea.top, kWorkArea.right, kWorkArea.bottom); }

namespace {

// The box's outline in colour 7 with its top and left edges in colour 0.
void WorkAreaEdges(Toolbox& t) {
  Gfx& g = t.m.gfx;
  g.Line(kWorkBox.left, kWorkBox.top, kWorkBox.right, kWorkBox.bottom, 7, LineKind::kBox);
  g.Line(kWorkBox.left, kWorkBox.top, kWorkBox.right, kWorkBox.top, 0);
  g.Line(kWorkBox.left, kWorkBox.top, kWorkBox.left, kWorkBox.bottom, 0);
}

// Paint rule: a requester's paint is a plain flood fill; on the designed
// panel the first element paints the whole work area box and any other is
// a fill kept inside the work area by a border of its own colour.
void Paint(Toolbox& t, const Element& e, int16_t mode, bool first) {
  const int16_t x = e.v[0], y = e.v[1], colour = e.v[2];
  if (colour >= 16) return;
  Gfx& g = t.m.gfx;
  if (mode != 0 && mode != 2) {
    g.Paint(x, y, colour, colour);
  } else if (first) {
    g.ViewOff();
    WorkAreaBox(t, colour);
    ClipToWorkArea(t);
  } else {
    g.Line(kWorkBox.left, kWorkBox.top, kWorkBox.right, kWorkBox.bottom, colour, LineKind::kBox);
    g.Paint(x, y, colour, colour);
    WorkAreaEdges(t);
  }
}

// Mode digit 3 shows the picture over the whole work area.
void Picture(PanelRuntime& rt, const Element& e) {
  Toolbox& t = rt.tb;
  int16_t x1 = e.v[0], y1 = e.v[1], x2 = e.v[2], y2 = e.v[3], ox = e.v[4], oy = e.v[5], mode = e.v[6];
  if (mode == 3) {
    x1 = kWorkArea.left, y1 = kWorkArea.top, x2 = kWorkArea.right, y2 = kWorkArea.bottom;
    ox = 0, oy = kWorkArea.top, mode = 0;
  }
  std::string name = rt.tb.dirs.media + e.name;
  if (e.kind == ElementKind::kPcxPicture) {
    name += ".PCX";
    name += '\0';
    PCXVIEW(t, name, x1, y1, x2, y2, ox, oy, mode);  // what it writes back is not kept
  } else {
    name += ".GIF";
    name += '\0';
    // The decoder takes its buffers from DOS: lend it far heap meanwhile.
    engine_dos::FarHeapLoan loan(t.m, 70000);
    GIFVIEW(t, name, ox, oy, x1, y1, x2, y2, 0);  // 0: load the picture's palette
  }
}

void Music(PanelRuntime& rt, const Element& e) {
  int16_t once = e.v[0], loop = e.v[1], stop = e.v[2];
  rt.music_flags = {once, loop, stop};
  std::string name = rt.tb.dirs.media + e.name + ".MOD";
  name += '\0';
  PLAYMOD(rt.tb, name, once, loop, stop);
}

void Sparklers(PanelRuntime& rt) {
  const SparkleImage& image = rt.tb.sparkles.images[1];
  const std::span<const std::string> list(rt.sparklers);
  for (int n = 2; n <= rt.sparkler_count && n < int(list.size()); ++n) {
    if (list[size_t(n)].empty()) continue;
    int16_t x = 0, y = 0;
    SparklerPosition(list[size_t(n)], x, y);
    rt.tb.m.gfx.Put(x - kSparkleLeft, y - kSparkleUp, image, PutAction::kOr);
  }
}

}  // namespace

bool DrawCommonElement(Toolbox& t, const Element& e, int16_t& close_x, int16_t& close_y, int16_t& help_x,
                       int16_t& help_y) {
  const auto& v = e.v;
  switch (e.kind) {
    case ElementKind::kSmallPanel:
      SMLPANEL(t, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
      return true;
    case ElementKind::kFramedPanel:
      BIGPANEL(t, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
      close_x = int16_t(v[1] - 1);
      close_y = int16_t(v[0] - 1);
      help_x = int16_t(v[3] - 20);
      help_y = int16_t(v[0] - 1);
      return true;
    case ElementKind::kShadowPanel:
      SHADPANL(t, v[0], v[1], v[2], v[3], v[4]);
      return true;
    case ElementKind::kBevelPanel:
      BEVLPANL(t, v[0], v[1], v[2], v[3], v[4]);
      return true;
    case ElementKind::kIcon:
      PUTICON(t, v[0], v[1], e.name);
      return true;
    case ElementKind::kText:
      PUTTXT(t, e.name, v[0], v[1], v[2]);
      return true;
    case ElementKind::kLine:
      t.m.gfx.Line(v[0], v[1], v[2], v[3], v[4]);
      return true;
    case ElementKind::kCircle:
      t.m.gfx.Circle(v[0], v[1], v[2], v[3]);
      return true;
    default:
      return false;
  }
}

void DrawElement(PanelRuntime& rt, const Element& e, int16_t mode, bool first) {
  Toolbox& t = rt.tb;
  // The close box and help box of a framed panel; the last one drawn wins.
  if (DrawCommonElement(t, e, t.field.close_box_x, t.field.close_box_y, t.field.help_box_x, t.field.help_box_y))
    return;
  switch (e.kind) {
    case ElementKind::kPaint:
      Paint(t, e, mode, first);
      break;
    case ElementKind::kPcxPicture:
    case ElementKind::kGifPicture:
      Picture(rt, e);
      break;
    case ElementKind::kMusic:
      Music(rt, e);
      break;
    default:
      break;  // nothing to draw
  }
}

void SHOWPANL(PanelRuntime& rt, int16_t mode) {
  Toolbox& t = rt.tb;
  Gfx& g = t.m.gfx;
  const bool panel = mode == 0 || mode == 2;
  MOUSEPTR(t, 3);
  MOUSEPTR(t, 0);
  rt.tb.field.close_box_x = rt.tb.field.close_box_y = rt.tb.field.help_box_x = rt.tb.field.help_box_y = 0;

  if (mode == 0) WorkAreaBox(t, 8);
  if (panel) ClipToWorkArea(t);

  // Mode 1 draws the requester's lines up to its count - 1; the panel modes
  // draw up to the count itself, the empty free slot included.
  const std::vector<std::string>& list = mode == 1 ? rt.requester_elements : rt.elements;
  int last = mode == 1 ? rt.requester_element_count - 1 : rt.element_count;
  if (last > int(list.size()) - 1) last = int(list.size()) - 1;
  bool first = true;
  for (int n = 1; n <= last; ++n) {
    DrawElement(rt, ReadElementLine(list[size_t(n)]), mode, first);
    first = false;  // whatever the line was: only index 1 is "first"
  }

  if (panel) SHOWDEFS(rt);
  if (mode == 0) {
    MOUSEPTR(t, 0);
    Sparklers(rt);
  }
  MOUSEPTR(t, 0);
  g.ViewOff();
  if (mode == 0) WorkAreaEdges(t);

  // The panel's own menu bar lies along the top of its last framed panel.
  if (panel && !rt.tb.field.panel_menu_bar.empty() && rt.tb.field.close_box_x > 0 && rt.tb.field.close_box_y > 0 && rt.tb.field.help_box_x > 0 &&
      rt.tb.field.help_box_y > 0) {
    std::string keyword;
    MENUBAR(t, rt.tb.field.panel_menu_bar, int16_t(rt.tb.field.close_box_y + 1), int16_t(rt.tb.field.close_box_x + 1), 0,
            int16_t(rt.tb.field.help_box_x + 20), 1, keyword);
  }
}

}  // namespace qvx
