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

#include "panel_runtime/definition_records.h"
#include "panel_runtime/element_lines.h"
#include "panel_runtime/panel_file.h"
#include "toolbox/menubar.h"

namespace {

using qvx::Element;
using qvx::ElementKind;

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
    qvx::FieldRecord r;
    r.name = name, r.colour = int16_t(colour), r.width = int16_t(width), r.x = int16_t(x), r.y = int16_t(y);
    page.fields.push_back(qvx::FieldLineOfRecord(r.Format()));
  } else if (command == "switch") {
    std::string name;
    int x = 0, y = 0, colour = 0;
    if (!(f >> name >> x >> y >> colour)) return error = "switch NAME X Y COLOUR", false;
    const qvx::SwitchRecord r{name, int16_t(colour), int16_t(x), int16_t(y), ""};
    page.switches.push_back(qvx::SwitchLineOfRecord(r.Format()));
  } else if (command == "button") {
    int x = 0, y = 0, w = 0, h = 0, colour = 0;
    std::string label;
    if (!(f >> x >> y >> w >> h >> colour) || (label = Rest(f)).empty() || label.size() > 20)
      return error = "button X Y W H COLOUR LABEL (up to 20 characters)", false;
    // As the panel file's reader rebuilds a button, 214 long.
    const qvx::ButtonRecord r{label, "", int16_t(colour), int16_t(w), int16_t(h), int16_t(x), int16_t(y), "",
                              std::string(157, ' ')};
    page.buttons.push_back(qvx::ButtonLineOfRecord(r.Format()));
  } else if (command == "iconbutton") {
    std::string name;
    int x = 0, y = 0;
    if (!(f >> name >> x >> y) || name.size() > 8) return error = "iconbutton NAME X Y", false;
    // As the panel file's reader rebuilds an icon button, 189 long.
    const qvx::IconButtonRecord r{name, "", int16_t(x), int16_t(y), "", std::string(152, ' ')};
    page.icon_buttons.push_back(qvx::IconButtonLineOfRecord(r.Format()));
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
