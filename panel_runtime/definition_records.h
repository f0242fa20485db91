#pragma once
// The designed panel's definition records: one fixed-column text record per
// input field, switch, button, icon button and function, kept in five lists
// (PanelRuntime::fields ... functions, records 2..count-1). A record is the
// image of its requester's form: the field values, each blank-padded to its
// field's length, then one digit per switch. Columns are 1-based; numbers
// are zero-padded on the left, names and texts blank-padded on the right.
// A record that reads "NOOP" is an empty slot.
//
// Field record, "fielddef" (13 fields + 14 switches = 140 characters; the
// panel file rebuilds it 260 long, blanks at 127-246; the form's field 1
// takes the name and the number):
//   1-15 name  16-18 number  19-20 colour  21-22 spare  23-24 width
//   25-27 x  28-30 y  31-45 pre-entry function  46-60 post-entry function
//   61-80 valid entries  81-88 spare  89-96 look-up list file
//   97-111 look-up entry  112-126 look-up trigger
//   from the end: 14th key flag, 13th not-in-record flag, last 12 options
// Switch record, "swtchdef" (23; the panel file adds 120 blanks):
//   1-15 name  16-17 colour  18-20 x  21-23 y
// Button record, "bbutndef" (57; the panel file rebuilds it 214 long; the
// form's field 1 takes the label and the number):
//   1-20 label  21-23 number  24-25 colour  26-28 width  29-31 height
//   32-34 x  35-37 y  38-57 command
// Icon button record, "bicbdefs" (37; rebuilt 189 long; the form's field 1
// takes the name and the number):
//   1-8 icon file name  9-11 number  12-14 x  15-17 y  18-37 command
// Function record, "funcdefs" (4 fields + 6 switches = 114; rebuilt 116):
//   1-20 event  21-28 panel to chain to  29-48 command  49-108 formula
//   from the end: 6th chain, 5th follow-up, 4th pop-over, 3rd pop-back,
//   2nd reset, last clear
//
// The flags are read from the record's end, so they stay in place whatever
// length the record has. Columns past the known ones (and, for fields and
// functions, between them and the flags) are kept as `reserved`, so that
// Format(Parse(r)) gives back any record of the layout's length or longer.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qvx {

struct RecordColumn {
  int first;  // 1-based
  int width;
};

namespace field_columns {
constexpr RecordColumn kName{1, 15}, kNumber{16, 3}, kColour{19, 2}, kSpare1{21, 2}, kWidth{23, 2}, kX{25, 3}, kY{28, 3},
    kPreEntry{31, 15}, kPostEntry{46, 15}, kValidEntries{61, 20}, kSpare2{81, 8}, kLookupFile{89, 8},
    kLookupEntry{97, 15}, kLookupTrigger{112, 15};
constexpr int kFormColumns = 126;  // the fields' part
constexpr int kFlags = 14;         // key, not-in-record, 12 options
}  // namespace field_columns

namespace switch_columns {
constexpr RecordColumn kName{1, 15}, kColour{16, 2}, kX{18, 3}, kY{21, 3};
constexpr int kFormColumns = 23;
}  // namespace switch_columns

namespace button_columns {
constexpr RecordColumn kLabel{1, 20}, kNumber{21, 3}, kColour{24, 2}, kWidth{26, 3}, kHeight{29, 3}, kX{32, 3}, kY{35, 3},
    kCommand{38, 20};
constexpr int kFormColumns = 57;
}  // namespace button_columns

namespace icon_button_columns {
constexpr RecordColumn kName{1, 8}, kNumber{9, 3}, kX{12, 3}, kY{15, 3}, kCommand{18, 20};
constexpr int kFormColumns = 37;
}  // namespace icon_button_columns

namespace function_columns {
constexpr RecordColumn kEvent{1, 20}, kPanel{21, 8}, kCommand{29, 20}, kFormula{49, 60};
constexpr int kFormColumns = 108;
constexpr int kFlags = 6;
}  // namespace function_columns

struct FieldRecord {
  std::string name, number;
  int16_t colour = 0;
  std::string spare1;
  int16_t width = 0, x = 0, y = 0;
  std::string pre_entry, post_entry, valid_entries, spare2, lookup_file, lookup_entry, lookup_trigger;
  std::string reserved;  // between column 127 and the flags
  bool key = false, not_in_record = false;
  std::string options = "000000000000";

  static FieldRecord Parse(std::string_view record);
  std::string Format() const;
  bool operator==(const FieldRecord&) const = default;
};

struct SwitchRecord {
  std::string name;
  int16_t colour = 0, x = 0, y = 0;
  std::string reserved;  // column 24 onward

  static SwitchRecord Parse(std::string_view record);
  std::string Format() const;
  bool operator==(const SwitchRecord&) const = default;
};

struct ButtonRecord {
  std::string label, number;
  int16_t colour = 0, width = 0, height = 0, x = 0, y = 0;
  std::string command;
  std::string reserved;  // column 58 onward

  static ButtonRecord Parse(std::string_view record);
  std::string Format() const;
  bool operator==(const ButtonRecord&) const = default;
};

struct IconButtonRecord {
  std::string name, number;
  int16_t x = 0, y = 0;
  std::string command;
  std::string reserved;  // column 38 onward

  static IconButtonRecord Parse(std::string_view record);
  std::string Format() const;
  bool operator==(const IconButtonRecord&) const = default;
};

struct FunctionRecord {
  std::string event, panel, command, formula;
  std::string reserved;  // between column 109 and the flags
  // Chain, follow-up, pop-over, pop-back, reset, clear: each digit's value
  // (a blank counts as 0).
  std::array<int16_t, function_columns::kFlags> flags{};

  static FunctionRecord Parse(std::string_view record);
  std::string Format() const;
  bool operator==(const FunctionRecord&) const = default;
};

// An empty slot: nothing at all, or "NOOP".
bool IsEmptySlot(std::string_view record);

// The text of a column, as far as the record reaches.
std::string ColumnText(std::string_view record, RecordColumn c);
// Its number (0 when there is none).
int16_t ColumnNumber(std::string_view record, RecordColumn c);
// Writes `text` over the record from `first` on, inside the record only: a
// record is never made longer.
void PutColumns(std::string& record, int first, std::string_view text);
// A number into its column, zero-padded and cut to the column's width (a
// colour code of 100 or more keeps its first two digits), by PutColumns.
void PutNumber(std::string& record, RecordColumn c, int value);

}  // namespace qvx
