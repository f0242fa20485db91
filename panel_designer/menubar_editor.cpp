// Interaction > MenuBar Definition: the designed panel's own menu bar,
// edited one menu a page. The form is built here instead of being read
// from a requester file, and runs its own field loop; its definitions sit
// in the requester arrays while it runs, as a requester's would.
#include "panel_designer/menubar_editor.h"

#include <algorithm>

#include "panel_designer/commands.h"
#include "panel_runtime/definition_records.h"
#include "platform/basic/strings.h"
#include "toolbox/buttons.h"
#include "toolbox/fill.h"
#include "toolbox/menubar.h"
#include "toolbox/pointer.h"
#include "toolbox/press.h"
#include "toolbox/text.h"
#include "toolbox/textedit.h"

namespace qvx {

namespace {

constexpr int kFirstField = 2, kLastField = 32;
constexpr int kLastPage = (kMenuPages - 1) * kMenuPageSpan;  // base 279
// The dialog's frame; the sample bar runs along its top (rows 85 to 98).
constexpr int16_t kTop = 69, kLeft = 78, kBottom = 310, kRight = 550;

// The form's fields as field records of the full 260 characters (colour 1).
std::string FieldLine(const char* name, int16_t width, int16_t x, int16_t y, const char* options) {
  FieldRecord f;
  f.name = name;
  f.colour = 1;
  f.width = width;
  f.x = x;
  f.y = y;
  f.reserved = std::string(120, ' ');
  f.options = options;
  return f.Format();
}

// Its buttons and icons as button records (214) and icon button records (189).
std::string ButtonLine(const char* label, int16_t y) {
  return ButtonRecord{label, "001", 4, 110, 62, 88, y, "", std::string(157, ' ')}.Format();
}
std::string IconLine(const char* name, int16_t x, int16_t y) {
  return IconButtonRecord{name, "", x, y, "", std::string(152, ' ')}.Format();
}

std::string CutKeyword(const std::string& keyword) {
  std::string k = LEFT(keyword, kMenuKeywordCut);
  const size_t end = k.find_first_of(std::string{kMenuTitleMark, kMenuItemMark, kMenuKeywordMark, ' '});
  return end == std::string::npos ? k : k.substr(0, end);
}

class MenuBarEditor {
 public:
  MenuBarEditor(Designer& d, std::string& bar) : t_(d.tb), rt_(d.rt), bar_(bar) {}

  void Run() {
    t_.field.menu_editor_active = 1;
    MOUSEPTR(t_, 0);
    t_.m.gfx.Pcopy(0, 1);
    slots_.assign(kMenuSlots, "");
    saved_ = bar_;
    FillForm();
    DrawDialog();
    const int menus = ReadMenuSlots(bar_, slots_);
    Rebuild();
    SampleBar();
    ShowPage(menus >= 2 ? (menus - 2) * kMenuPageSpan : 0);
    MOUSEPTR(t_, 2);
    // The press that chose the command is none on the form.
    ForgetPress(t_);
    FieldLoop();
    End();
  }

 private:
  void FillForm() {
    std::vector<std::string>& lines = rt_.req_fields;
    lines[size_t(kFirstField)] = FieldLine("ITEM1", 15, 83, 113, "000000000000");
    for (int j = 1; j <= kMenuPageItems; ++j) {
      const int16_t y = int16_t(113 + 13 * (j - 1));
      lines[size_t(2 * j + 1)] = FieldLine("ITEM1", 20, 211, y, "000000000000");
      lines[size_t(2 * j + 2)] = FieldLine("FUNCTION1", 20, 379, y, "000000001000");  // upper case
    }
    rt_.req_buttons[2] = ButtonLine("Complete", 169);
    rt_.req_buttons[3] = ButtonLine("Cancel", 241);
    icons_ = {IconLine("HELPLEFT", 84, 127), IconLine("HELPRITE", 153, 127)};
  }

  void DrawDialog() {
    SMLPANEL(t_, kTop, kLeft, 317, 559, 0, 0, 0);
    BIGPANEL(t_, kTop, kLeft, kBottom, kRight, 9, 0, 7);
    PUTTXT(t_, "MenuBar Definition", 242, 75, 0);
    PUTTXT(t_, "MenuBar Definition", 240, 74, 15);
    PUTTXT(t_, "Title", 76, 103, 15);
    PUTTXT(t_, "Menu Item", 204, 103, 15);
    PUTTXT(t_, "Function", 371, 103, 15);
    for (const std::string& r : icons_) {
      const IconButtonRecord icon = IconButtonRecord::Parse(r);
      PUTICON(t_, icon.x, icon.y, RTRIM(icon.name));
    }
    for (int i = 2; i <= 3; ++i) {
      const ButtonRecord b = ButtonRecord::Parse(rt_.req_buttons[size_t(i)]);
      DRAWBTN(t_, 0, 0, b.x, b.width, b.y, b.height, b.colour, RTRIM(b.label));
    }
    SMLPANEL(t_, 113, 83, 124, 207, 1, 7, 0);
    SMLPANEL(t_, 113, 211, 306, 375, 1, 7, 0);
    SMLPANEL(t_, 113, 379, 306, 543, 1, 7, 0);
    SampleBar();
  }

  void SampleBar(int16_t mode = 1) {
    std::string ignored;
    MENUBAR(t_, bar_, kTop, kLeft, 0, kRight, mode, ignored);
    if (ignored == "BAIL!") {
      // The pull-down is left on the screen: draw the form afresh over the
      // clean copy; the field values still hold what the fields show.
      MOUSEPTR(t_, 0);
      t_.m.gfx.Pcopy(1, 0);
      DrawDialog();
      DrawFields();
      MOUSEPTR(t_, 2);
    }
  }

  void Rebuild() { bar_ = WriteMenuSlots(slots_); }

  void DrawFields() {
    for (int f = kFirstField; f <= kLastField; ++f) {
      const FieldRecord field = FieldRecord::Parse(rt_.req_fields[size_t(f)]);
      SMLPANEL(t_, int16_t(field.y + 1), int16_t(field.x + 1), int16_t(field.y + 9),
               int16_t(field.x + 8 * field.width + 2), 1, 1, 1);
      // Drawn as the dialogs draw a field's value.
      PUTTXT(t_, rt_.field_values[size_t(f)], int16_t(field.x - 5), int16_t(field.y + 2), 15);
    }
  }

  void ShowPage(int base) {
    base_ = base;
    for (int f = kFirstField; f <= kLastField; ++f) rt_.field_values[size_t(f)] = slots_[size_t(base_ + f - 1)];
    MOUSEPTR(t_, 0);
    DrawFields();
    Rebuild();
    SampleBar();
  }

  void FieldLoop() {
    int f = kFirstField;
    std::string text = RTRIM(rt_.field_values[size_t(f)]);
    auto go_to = [&](int next) {
      f = next;
      text = RTRIM(rt_.field_values[size_t(f)]);
    };
    for (;;) {
      const FieldRecord field = FieldRecord::Parse(rt_.req_fields[size_t(f)]);
      rt_.second_colour = field.colour;
      int16_t error = 0, esc = 0, exit_code = 0, function_key = 0;
      TEXTEDIT(t_, int16_t(field.y + 1), int16_t(field.x + 3), field.width, 0, field.options, field.colour, error, esc,
               exit_code, function_key, text, "");
      if (error == 1) {
        t_.m.Beep();
        continue;
      }
      if (exit_code == field_exit::kMenuBand) {  // the pointer in the sample bar: a look at the menus
        Rebuild();
        SampleBar(0);
        continue;
      }
      if (exit_code == field_exit::kPanelBar) {  // the pointer up to the editor's own bar
        Rebuild();
        return;
      }
      text = RTRIM(text);
      rt_.field_values[size_t(f)] = text;
      slots_[size_t(base_ + f - 1)] = text;
      if (exit_code == field_exit::kUp || exit_code == field_exit::kShiftTab) {
        go_to(f == kFirstField ? kLastField : f - 1);
      } else if (exit_code != field_exit::kMouse) {
        go_to(f == kLastField ? kFirstField : f + 1);
      } else {
        // Each part answers only to a press that began on it.
        const bool previous = HeldOn(t_, {128, 84, 162, 128}), next = HeldOn(t_, {128, 153, 162, 197});
        if (previous || next) {
          PageWhileHeld(next);
          go_to(kFirstField);
          continue;
        }
        const bool complete = HeldOn(t_, {166, 83, 234, 202}), cancel = HeldOn(t_, {238, 83, 306, 202}),
                   close_box = HeldOn(t_, {68, 77, 83, 97});
        // Act once the button is up: the press reaches nothing the form
        // draws afterwards.
        WAITUP(t_);
        if (complete) {
          Rebuild();
          return;
        }
        if (cancel) {
          bar_ = saved_;
          return;
        }
        if (close_box) return;  // the last rebuild stands
      }
    }
  }

  // An arrow icon turns a page at the press, then at a typematic pace
  // while it is held; returns when the button comes up.
  void PageWhileHeld(bool next) {
    const int16_t left = next ? 153 : 84, right = next ? 197 : 128;
    Typematic repeat;
    for (;;) {
      if (HeldOn(t_, {128, left, 162, right}) && TypematicDue(t_, repeat)) {
        ShowPage(next ? std::min(kLastPage, base_ + kMenuPageSpan) : std::max(0, base_ - kMenuPageSpan));
        MOUSEPTR(t_, 2);
      }
      int16_t buttons = 0;
      MOUSEPOS(t_, t_.pointer.x, t_.pointer.y, buttons);
      if (buttons == 0) return;
    }
  }

  void End() {
    slots_.clear();
    icons_.clear();
    saved_.clear();
    for (int i = kFirstField; i <= kLastField + 1; ++i) {
      rt_.req_fields[size_t(i)].clear();
      rt_.field_values[size_t(i)].clear();
    }
    rt_.req_buttons[2].clear();
    rt_.req_buttons[3].clear();
    MOUSEPTR(t_, 0);
    t_.m.gfx.Pcopy(1, 0);
    t_.field.menu_editor_active = 0;
  }

  Toolbox& t_;
  PanelRuntime& rt_;
  std::string& bar_;
  std::vector<std::string> slots_;
  std::vector<std::string> icons_;
  std::string saved_;
  int base_ = 0;
};

}  // namespace

int ReadMenuSlots(const std::string& bar, std::vector<std::string>& slots) {
  slots.assign(kMenuSlots, "");
  const std::vector<MenuBarMenu> menus = ReadMenuBar(bar);
  const int taken = std::min(int(menus.size()), kMenuPages);
  for (int m = 0; m < taken; ++m) {
    const MenuBarMenu& menu = menus[size_t(m)];
    const int base = kMenuPageSpan * m;
    slots[size_t(base + 1)] = menu.title;
    const int items = std::min(int(menu.items.size()), kMenuPageItems);
    for (int j = 1; j <= items; ++j) {
      slots[size_t(base + 2 * j)] = menu.items[size_t(j - 1)].caption;
      slots[size_t(base + 2 * j + 1)] = CutKeyword(menu.items[size_t(j - 1)].keyword);
    }
  }
  return taken;
}

std::string WriteMenuSlots(const std::vector<std::string>& slots) {
  auto slot = [&](int i) { return i < int(slots.size()) ? slots[size_t(i)] : std::string(); };
  std::vector<MenuBarMenu> menus;
  // A title goes in with its first item: the bar takes a title only when an
  // item follows it, and reads a bare one into the next menu's title.
  std::string title;
  bool title_waits = false;
  for (int m = 0; m < kMenuPages; ++m) {
    const int base = kMenuPageSpan * m;
    if (!slot(base + 1).empty()) {
      title = slot(base + 1);
      title_waits = true;
    }
    for (int j = 1; j <= kMenuPageItems; ++j) {
      const std::string caption = slot(base + 2 * j);
      if (caption.empty()) continue;
      if (title_waits) {
        menus.push_back({title, {}});
        title_waits = false;
      }
      // Items before the first title belong to no menu, as the bar reads them.
      if (!menus.empty()) menus.back().items.push_back({caption, slot(base + 2 * j + 1)});
    }
  }
  return WriteMenuBar(menus);
}

void MBARDEFS(Designer& d, std::string& menu_bar) { MenuBarEditor(d, menu_bar).Run(); }

}  // namespace qvx
