// pagegen SOURCE.txt OUT.pan: a page of the demonstration, written as the
// panel editor saves a panel (elements, then the definitions kind by kind,
// then the menu bar), from a readable description, one command a line:
//
//   page NAME                              the panel's name (header line)
//   paint X Y C
//   panel TOP LEFT BOTTOM RIGHT CODE BR TL  a small panel (SMLPANEL)
//   frame TOP LEFT BOTTOM RIGHT STYLE C1 C2 a framed panel (BIGPANEL)
//   shadow TOP LEFT BOTTOM RIGHT CODE       SHADPANL
//   bevel TOP LEFT BOTTOM RIGHT CODE        BEVLPANL
//   icon NAME X Y
//   pcx NAME X1 Y1 X2 Y2 XORG YORG MODE
//   gif NAME X1 Y1 X2 Y2 XORG YORG
//   music NAME ONCE LOOP STOP
//   text X Y C TEXT                         TEXT: the rest of the line
//   line X1 Y1 X2 Y2 C
//   circle X Y R C
//   field NAME X Y WIDTH COLOUR             the field box's corner
//   switch NAME X Y COLOUR
//   button X Y W H COLOUR LABEL             the face's corner and size
//   iconbutton NAME X Y
//   menu TITLE|CAPTION=KEYWORD|CAPTION|...  one menu of the panel's menu bar
//
// "#" lines are comments.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "panel_runtime/element_lines.h"
#include "panel_runtime/panel_file.h"
#include "toolbox/menubar.h"

namespace {

using qvx::Element;
using qvx::ElementKind;

// A record of `length` blanks with fields written over it from `first`.
struct Record {
  explicit Record(size_t length) : text(length, ' ') {}
  Record& At(size_t first, const std::string& field) {
    text.replace(first - 1, field.size(), field);
    return *this;
  }
  std::string text;
};

std::string Number(int v, int width) { return qvx::NumberField(v, width); }
std::string Name(const std::string& s, int width) { return qvx::NameField(s, width); }

std::vector<std::string> Split(const std::string& s, char at) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, at)) parts.push_back(part);
  return parts;
}

struct Page {
  std::string name;
  std::vector<std::string> elements, fields, switches, buttons, icon_buttons;
  std::vector<qvx::MenuBarMenu> menus;
};

// Reads `count` numbers into e.v from the stream.
bool Numbers(std::istringstream& f, Element& e, int count) {
  for (int i = 0; i < count; ++i) {
    int v = 0;
    if (!(f >> v)) return false;
    e.v[size_t(i)] = int16_t(v);
  }
  return true;
}

std::string Rest(std::istringstream& f) {
  std::string rest;
  std::getline(f >> std::ws, rest);
  return rest;
}

// One line of the source; false with `error` on a fault.
bool Command(const std::string& line, Page& page, std::string& error) {
  std::istringstream f(line);
  std::string command;
  if (!(f >> command) || command[0] == '#') return true;
  Element e;
  struct Simple {
    const char* command;
    ElementKind kind;
    int numbers;
  };
  static constexpr Simple kSimple[] = {
      {"paint", ElementKind::kPaint, 3},        {"panel", ElementKind::kSmallPanel, 7},
      {"frame", ElementKind::kFramedPanel, 7},  {"shadow", ElementKind::kShadowPanel, 5},
      {"bevel", ElementKind::kBevelPanel, 5},   {"line", ElementKind::kLine, 5},
      {"circle", ElementKind::kCircle, 4},
  };
  for (const Simple& s : kSimple)
    if (command == s.command) {
      e.kind = s.kind;
      if (!Numbers(f, e, s.numbers)) return error = command + " takes " + std::to_string(s.numbers) + " numbers", false;
      page.elements.push_back(qvx::WriteElementLine(e));
      return true;
    }
  if (command == "page") {
    f >> page.name;
  } else if (command == "icon" || command == "pcx" || command == "gif" || command == "music") {
    const int count = command == "icon" ? 2 : command == "pcx" ? 7 : command == "gif" ? 6 : 3;
    e.kind = command == "icon"  ? ElementKind::kIcon
             : command == "pcx" ? ElementKind::kPcxPicture
             : command == "gif" ? ElementKind::kGifPicture
                                : ElementKind::kMusic;
    if (!(f >> e.name) || e.name.size() > 8 || !Numbers(f, e, count))
      return error = command + ": a name of up to 8 characters and " + std::to_string(count) + " numbers", false;
    page.elements.push_back(qvx::WriteElementLine(e));
  } else if (command == "text") {
    e.kind = ElementKind::kText;
    if (!Numbers(f, e, 3) || (e.name = Rest(f)).empty()) return error = "text X Y COLOUR TEXT", false;
    page.elements.push_back(qvx::WriteElementLine(e));
  } else if (command == "field") {
    std::string name;
    int x = 0, y = 0, width = 0, colour = 0;
    if (!(f >> name >> x >> y >> width >> colour)) return error = "field NAME X Y WIDTH COLOUR", false;
    Record r(260);
    r.At(1, Name(name, 15)).At(19, Number(colour, 2)).At(23, Number(width, 2)).At(25, Number(x, 3)).At(28, Number(y, 3));
    r.At(247, "00000000000000");
    page.fields.push_back(qvx::FieldLineOfRecord(r.text));
  } else if (command == "switch") {
    std::string name;
    int x = 0, y = 0, colour = 0;
    if (!(f >> name >> x >> y >> colour)) return error = "switch NAME X Y COLOUR", false;
    Record r(23);
    r.At(1, Name(name, 15)).At(16, Number(colour, 2)).At(18, Number(x, 3)).At(21, Number(y, 3));
    page.switches.push_back(qvx::SwitchLineOfRecord(r.text));
  } else if (command == "button") {
    int x = 0, y = 0, w = 0, h = 0, colour = 0;
    std::string label;
    if (!(f >> x >> y >> w >> h >> colour) || (label = Rest(f)).empty() || label.size() > 20)
      return error = "button X Y W H COLOUR LABEL (up to 20 characters)", false;
    Record r(214);
    r.At(1, Name(label, 20)).At(24, Number(colour, 2)).At(26, Number(w, 3)).At(29, Number(h, 3));
    r.At(32, Number(x, 3)).At(35, Number(y, 3));
    page.buttons.push_back(qvx::ButtonLineOfRecord(r.text));
  } else if (command == "iconbutton") {
    std::string name;
    int x = 0, y = 0;
    if (!(f >> name >> x >> y) || name.size() > 8) return error = "iconbutton NAME X Y", false;
    Record r(189);
    r.At(1, Name(name, 8)).At(12, Number(x, 3)).At(15, Number(y, 3));
    page.icon_buttons.push_back(qvx::IconButtonLineOfRecord(r.text));
  } else if (command == "menu") {
    const std::vector<std::string> parts = Split(Rest(f), '|');
    if (parts.size() < 2) return error = "menu TITLE|ITEM|...", false;
    qvx::MenuBarMenu& menu = page.menus.emplace_back();
    menu.title = parts[0];
    for (size_t i = 1; i < parts.size(); ++i) {
      const size_t eq = parts[i].find('=');
      menu.items.push_back({parts[i].substr(0, eq), eq == std::string::npos ? "" : parts[i].substr(eq + 1)});
    }
  } else {
    return error = "unknown command '" + command + "'", false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: pagegen SOURCE.txt OUT.pan\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "pagegen: cannot open " << argv[1] << "\n";
    return 1;
  }
  Page page;
  std::string line, error;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!Command(line, page, error)) {
      std::cerr << argv[1] << ":" << number << ": " << error << "\n";
      return 1;
    }
  }
  std::vector<std::string> lines = {"*" + Name(page.name, 8) + "940615" + "10:00:00", "&" + Name("", 8) + "00"};
  for (const auto* list : {&page.elements, &page.fields, &page.switches, &page.buttons, &page.icon_buttons})
    lines.insert(lines.end(), list->begin(), list->end());
  if (!page.menus.empty()) lines.push_back("54" + qvx::WriteMenuBar(page.menus));
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  for (const std::string& l : lines) out << l << "\r\n";
  if (!out) {
    std::cerr << "pagegen: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
