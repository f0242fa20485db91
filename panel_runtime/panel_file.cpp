/*
 * Turns a designed panel into the text lines of its file and back, and moves those lines to and
 * from disk. Saving runs PanelFileLines and then SavePanelFile; loading runs LoadPanelFile and
 * then ReadPanelLines, which appends to the lists as it finds them. Both directions share the
 * lists and counts of PanelRuntime, where the first definition record sits at index 2 and a
 * finished count is one past the last record. Each record kind has two functions that must agree
 * on columns: one leaves filler columns out, the other puts blanks in their place.
 */
#include "panel_runtime/panel_file.h"

#include "panel_runtime/definition_records.h"
#include "panel_runtime/element_lines.h"
#include "platform/basic/strings.h"
#include "platform/basic/val.h"

namespace qvx {

namespace {

// n must not be negative, as the cast would turn it into a huge length.
std::string Blanks(int n) { return std::string(size_t(n), ' '); }

// Names fill to 8 at least; a longer name is kept whole.
std::string Filled(const std::string& name) { return name.size() >= 8 ? name : name + Blanks(int(8 - name.size())); }

// The negation is done in int, so even -32768 does not overflow. An option of -12 gives "2".
std::string LastDigit(int16_t v) { return std::string(1, char('0' + (v < 0 ? -v : v) % 10)); }

// Appends the records 2..count-1 of a list, each as `line` makes it. An
// empty slot ("NOOP", a deleted definition) has no line: written, it would
// come back as a record of blanks.
template <typename Make>
void Records(std::vector<std::string>& out, const std::vector<std::string>& list, int16_t count, Make line) {
  // Index 1 holds no record and index count is the free slot, so both stay out. The size test is
  // needed because a full list's count equals its size.
  for (int i = 2; i < count && i < int(list.size()); ++i)
    if (!IsEmptySlot(list[size_t(i)])) out.push_back(line(list[size_t(i)]));
}

// Raises a count and stores at the new count, while the list has room.
void Add(std::vector<std::string>& list, int16_t& count, std::string record) {
  // The count is raised before the store, so after CLEAR (count 1) the first record lands at 2. In
  // a list of 101 elements the last one lands at 100; the next is dropped without an error.
  if (count + 1 >= int16_t(list.size())) return;
  ++count;
  list[size_t(count)] = std::move(record);
}

// Moves a count from the last record to the free slot behind it. It may end equal to the list's
// size, which is no valid index, so code that uses a count as an index must check the size too.
void Raise(int16_t& count, size_t size) {
  if (count < int16_t(size)) ++count;
}

}  // namespace

// Keeps 15 + 2 + 8 + 20 + 14 columns after the code. The last 14 are taken from the record's end,
// not from a fixed column, so a short record made by the editor and a long one rebuilt from a file
// give the same kind of line.
std::string FieldLineOfRecord(std::string_view r) {
  return "50" + MID(r, 1, 15) + MID(r, 19, 2) + MID(r, 23, 8) + MID(r, 61, 20) + RIGHT(r, 14);
}
std::string SwitchLineOfRecord(std::string_view r) { return "51" + MID(r, 1, 23); }
std::string ButtonLineOfRecord(std::string_view r) { return "52" + MID(r, 1, 20) + MID(r, 24, 34) + RIGHT(r, 37); }
std::string IconButtonLineOfRecord(std::string_view r) { return "53" + MID(r, 1, 8) + MID(r, 12, 21) + RIGHT(r, 37); }
std::string FunctionLineOfRecord(std::string_view r) { return "90" + MID(r, 1, 48) + RIGHT(r, 8); }

std::vector<std::string> PanelFileLines(const PanelRuntime& rt, const PanelFileHead& head) {
  std::vector<std::string> out;
  out.push_back("*" + Filled(head.name) + head.date + head.time);
  out.push_back("&" + Filled(head.next_name) + LastDigit(head.option1) + LastDigit(head.option2));
  for (int i = 1; i < rt.element_count && i < int(rt.elements.size()); ++i) {
    const std::string& line = rt.elements[size_t(i)];
    // Sparkler lines are held among the elements and go out here. The sparkler list therefore gets
    // no lines of its own; ReadPanelLines builds it again from these.
    if (RTRIM(line).size() > 7) out.push_back(line);
  }
  Records(out, rt.fields, rt.field_count, FieldLineOfRecord);
  Records(out, rt.switches, rt.switch_count, SwitchLineOfRecord);
  Records(out, rt.buttons, rt.button_count, ButtonLineOfRecord);
  Records(out, rt.icon_buttons, rt.icon_button_count, IconButtonLineOfRecord);
  Records(out, rt.functions, rt.function_count, FunctionLineOfRecord);
  if (!rt.tb.field.panel_menu_bar.empty()) out.push_back("54" + rt.tb.field.panel_menu_bar);
  return out;
}

// The loops use the old counts as their bounds, so the counts may be reset only after them.
// field_values is cleared by the field record's index and must reach as far as fields does.
void CLEAR(PanelRuntime& rt) {
  for (int i = 1; i < rt.element_count && i < int(rt.elements.size()); ++i) rt.elements[size_t(i)].clear();
  auto empty = [](std::vector<std::string>& list, int16_t count) {
    for (int i = 1; i <= count && i < int(list.size()); ++i) list[size_t(i)].clear();
  };
  empty(rt.buttons, rt.button_count);
  for (int i = 1; i <= rt.field_count && i < int(rt.fields.size()); ++i) {
    rt.fields[size_t(i)].clear();
    rt.field_values[size_t(i)].clear();
  }
  empty(rt.switches, rt.switch_count);
  empty(rt.icon_buttons, rt.icon_button_count);
  empty(rt.functions, rt.function_count);
  empty(rt.sparklers, rt.sparkler_count);
  rt.tb.field.panel_menu_bar.clear();
  rt.tb.field.close_box_x = rt.tb.field.close_box_y = rt.tb.field.help_box_x = rt.tb.field.help_box_y = 0;
  // 1 means an empty list in two ways: Add raises the count first and fills slot 2, while an
  // element line goes into slot 1 and the count is raised after it.
  rt.field_count = rt.switch_count = rt.button_count = rt.icon_button_count = rt.function_count = 1;
  rt.sparkler_count = 1;
  rt.element_count = 1;
  rt.tb.m.video.RestoreDefaultPalette();
}

// The codes are tested before the length, so a line that begins with one of them is not taken as
// an element, and a bare "50" still counts as a field line.
PanelLineKind ClassifyPanelLine(std::string_view l) {
  const std::string code = LEFT(l, 2);
  if (LEFT(l, 1) == "*") return PanelLineKind::kHeader;
  if (LEFT(l, 1) == "&") return PanelLineKind::kLink;
  if (code == "50") return PanelLineKind::kField;
  if (code == "51") return PanelLineKind::kSwitch;
  if (code == "52") return PanelLineKind::kButton;
  if (code == "53") return PanelLineKind::kIconButton;
  if (code == "54") return PanelLineKind::kMenuBar;
  if (code == "90") return PanelLineKind::kFunction;
  if (LEFT(l, 10) == "SET SPARKL") return PanelLineKind::kSparkler;
  return l.size() > 4 ? PanelLineKind::kElement : PanelLineKind::kDropped;
}

// Undoes FieldLineOfRecord: the blanks put each part back at its record column. Line columns 18-19
// follow 15 + 3 characters and so return to 19-20, and columns 28-47 return to 61-80. A full line
// of 61 characters gives a record of 260, with the last 14 at its end again.
std::string FieldRecordOfLine(std::string_view l) {
  return MID(l, 3, 15) + Blanks(3) + MID(l, 18, 2) + Blanks(2) + MID(l, 20, 8) + Blanks(30) + MID(l, 28, 20) +
         Blanks(166) + RIGHT(l, 14);
}
std::string SwitchRecordOfLine(std::string_view l) { return MID(l, 3) + Blanks(120); }
// The 3 blanks bring line columns 23-56 back to record columns 24-57, and the last 37 stay at the
// end. A change here needs the same change in ButtonLineOfRecord.
std::string ButtonRecordOfLine(std::string_view l) {
  return MID(l, 3, 20) + Blanks(3) + MID(l, 23, 34) + Blanks(120) + RIGHT(l, 37);
}
std::string IconButtonRecordOfLine(std::string_view l) {
  return MID(l, 3, 8) + Blanks(3) + MID(l, 11, 21) + Blanks(120) + RIGHT(l, 37);
}
std::string FunctionRecordOfLine(std::string_view l) { return MID(l, 3, 48) + Blanks(60) + RIGHT(l, 8); }

// The kinds may come in any order, since each fills its own place; only the order within a kind is
// kept. A second header, link or menu bar line replaces the first.
void ReadPanelLines(PanelRuntime& rt, const std::vector<std::string>& lines) {
  int read = 0;
  for (const std::string& l : lines) {
    // Dropped lines count towards the bound as well.
    if (++read > kPanelFileMaxLines) break;
    switch (ClassifyPanelLine(l)) {
      case PanelLineKind::kHeader:
        rt.panel_header[1] = MID(l, 2, 8);
        break;
      case PanelLineKind::kLink:
        rt.panel_header[2] = rt.next_panel_name = MID(l, 2, 8);
        // Columns 2-9 hold the blank-filled name, so the two option digits stand at 10 and 11.
        rt.link_options[0] = IntVal(MID(l, 10, 1));
        rt.link_options[1] = IntVal(MID(l, 11, 1));
        break;
      case PanelLineKind::kField:
        Add(rt.fields, rt.field_count, FieldRecordOfLine(l));
        break;
      case PanelLineKind::kSwitch:
        Add(rt.switches, rt.switch_count, SwitchRecordOfLine(l));
        break;
      case PanelLineKind::kButton:
        Add(rt.buttons, rt.button_count, ButtonRecordOfLine(l));
        break;
      case PanelLineKind::kIconButton:
        Add(rt.icon_buttons, rt.icon_button_count, IconButtonRecordOfLine(l));
        break;
      case PanelLineKind::kMenuBar:
        rt.tb.field.panel_menu_bar = MID(l, 3);
        break;
      case PanelLineKind::kFunction:
        Add(rt.functions, rt.function_count, FunctionRecordOfLine(l));
        break;
      case PanelLineKind::kSparkler:
        // The entry and its line go together, or neither.
        if (rt.sparkler_count + 1 < int16_t(rt.sparklers.size()) && rt.element_count < int16_t(rt.elements.size())) {
          ++rt.sparkler_count;
          rt.sparklers[size_t(rt.sparkler_count)] = MID(l, 15, 8);
          // The line is also kept as an element, which is what brings it back into the file at the
          // next save.
          rt.elements[size_t(rt.element_count++)] = l;
        }
        break;
      case PanelLineKind::kElement:
        if (rt.element_count < int16_t(rt.elements.size())) rt.elements[size_t(rt.element_count++)] = l;
        break;
      case PanelLineKind::kDropped:
        break;
    }
  }
  // Three fields read after CLEAR fill slots 2 to 4 and leave the count at 4; this makes it 5, so
  // that Records writes 2 to 4 and the editor finds slot 5 free. With no fields the count goes
  // from 1 to 2. The element count needs no raise, as it already names the free slot.
  Raise(rt.field_count, rt.fields.size());
  Raise(rt.switch_count, rt.switches.size());
  Raise(rt.button_count, rt.buttons.size());
  Raise(rt.icon_button_count, rt.icon_buttons.size());
  Raise(rt.function_count, rt.functions.size());
  // Sparkler entries are read up to and including the count.
  if (rt.sparkler_count + 1 < int16_t(rt.sparklers.size())) ++rt.sparkler_count;
}

uint16_t LoadPanelFile(Toolbox& t, std::string_view file_name, std::vector<std::string>& lines) {
  // Cleared before anything can fail, so an error return leaves the caller with no lines from an
  // earlier file.
  lines.clear();
  FileStatements& files = t.m.dos.files;
  const int number = files.FreeFile();
  if (number == 0) return 67;  // too many files
  if (const uint16_t e = files.Open(number, file_name, FileMode::kInput)) return e;
  std::string line;
  while (int(lines.size()) < kPanelFileMaxLines && files.LineInput(number, line) == 0) lines.push_back(line);
  files.Close(number);
  return 0;
}

uint16_t SavePanelFile(Toolbox& t, std::string_view file_name, const std::vector<std::string>& lines) {
  FileStatements& files = t.m.dos.files;
  const int number = files.FreeFile();
  if (number == 0) return 67;
  // The temporary name shares the panel's name, so it is as valid as it.
  const std::string name(file_name);
  // "FORM.PAN" gives "FORM.$$P"; a name without a dot is used whole.
  const std::string temporary = name.substr(0, name.find('.')) + ".$$P";
  if (const uint16_t e = files.Open(number, temporary, FileMode::kOutput)) return e;
  uint16_t e = 0;
  for (const std::string& line : lines)
    if ((e = files.Print(number, line)) != 0) break;
  // The file is closed even after a failed Print, as it must be before it is deleted or renamed.
  // An error from Close counts only when no earlier one is held, so the caller gets the first
  // cause.
  if (const uint16_t c = files.Close(number); e == 0) e = c;
  if (e != 0) {
    files.Kill(temporary);
    return e;
  }
  // DOS renames only onto a free name; should the rename fail, the
  // temporary file still holds the panel.
  files.Kill(name);
  // The result of deleting the old file is not looked at, since a first save has none; a failed
  // rename is what the caller gets to see.
  return files.Name(temporary, name);
}

}  // namespace qvx
