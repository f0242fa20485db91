/*
 * Turns fixed-column text records into structs and back. Each Parse cuts its columns out with
 * ColumnText and ColumnNumber, and the matching Format joins them again in the same order, so the
 * two of a pair must change together. Text and Number hold each written value to its column's
 * width, since one character too many would shift what follows. PutColumns and PutNumber instead
 * overwrite part of a record in place, without parsing it. Nothing is shared between calls.
 */
#include "panel_runtime/definition_records.h"

#include "panel_runtime/element_lines.h"
#include "platform/basic/strings.h"
#include "platform/basic/val.h"

namespace qvx {

namespace {

// A text in its column: blank-padded, and cut so that the columns after it
// stay where they are.
std::string Text(std::string_view s, RecordColumn c) {
  std::string t = LEFT(s, c.width);
  t.resize(size_t(c.width), ' ');
  return t;
}

// A number in its column: zero-padded; one too wide keeps its first digits
// (a pair colour of 135 in two columns gives 13).
std::string Number(int value, RecordColumn c) { return LEFT(NumberField(value, c.width), c.width); }

// The character `n`th from the end (1 = the last), blank when the record is
// shorter.
char FromEnd(std::string_view r, int n) { return r.size() >= size_t(n) ? r[r.size() - size_t(n)] : ' '; }

// The columns after `columns` and before the last `tail` characters.
std::string Between(std::string_view r, int columns, int tail) {
  // For a field record (126 columns, 14 flags) a length of 140 leaves nothing between, and 260
  // gives the 120 characters from column 127 to 246.
  if (r.size() <= size_t(columns + tail)) return {};
  return std::string(r.substr(size_t(columns), r.size() - size_t(columns + tail)));
}

// Keeps the last digit and drops the sign, so 12 gives '2' and -3 gives '3': a flag must stay one
// character wide, or those before it would move from their places counted from the end.
char Digit(int16_t v) { return char('0' + (v < 0 ? -v : v) % 10); }

}  // namespace

std::string ColumnText(std::string_view record, RecordColumn c) { return MID(record, c.first, c.width); }

int16_t ColumnNumber(std::string_view record, RecordColumn c) { return IntVal(ColumnText(record, c)); }

void PutColumns(std::string& record, int first, std::string_view text) {
  // A start before column 1 writes nothing, not even the part of the text that would reach into
  // the record.
  if (first < 1) return;
  // Stops at whichever ends first: "xyz" put at column 4 of "ABCDE" gives "ABCxy".
  for (size_t i = 0; i < text.size() && size_t(first) - 1 + i < record.size(); ++i) record[size_t(first) - 1 + i] = text[i];
}

void PutNumber(std::string& record, RecordColumn c, int value) { PutColumns(record, c.first, Number(value, c)); }

// The match is exact: "NOOP" followed by blanks counts as a filled slot.
bool IsEmptySlot(std::string_view record) { return record.empty() || record == "NOOP"; }

// ---------------------------------------------------------------- fields

FieldRecord FieldRecord::Parse(std::string_view r) {
  using namespace field_columns;
  FieldRecord f;
  // Texts keep their padding blanks, so a caller that needs the bare name trims it, as
  // RecordColumns does.
  f.name = ColumnText(r, kName);
  f.number = ColumnText(r, kNumber);
  f.colour = ColumnNumber(r, kColour);
  f.spare1 = ColumnText(r, kSpare1);
  f.width = ColumnNumber(r, kWidth);
  f.x = ColumnNumber(r, kX);
  f.y = ColumnNumber(r, kY);
  f.pre_entry = ColumnText(r, kPreEntry);
  f.post_entry = ColumnText(r, kPostEntry);
  f.valid_entries = ColumnText(r, kValidEntries);
  f.spare2 = ColumnText(r, kSpare2);
  f.lookup_file = ColumnText(r, kLookupFile);
  f.lookup_entry = ColumnText(r, kLookupEntry);
  f.lookup_trigger = ColumnText(r, kLookupTrigger);
  f.reserved = Between(r, kFormColumns, kFlags);
  // This is column 127 in a record of 140 characters and column 247 in one of 260. Any character
  // but '1' means off.
  f.key = FromEnd(r, 14) == '1';
  f.not_in_record = FromEnd(r, 13) == '1';
  f.options = RIGHT(r, 12);
  return f;
}

std::string FieldRecord::Format() const {
  using namespace field_columns;
  std::string options12 = options;
  // Missing options are filled up as '0' on the right and extra ones dropped; with another length
  // the key flag would no longer be 14th from the end.
  options12.resize(12, '0');
  // `reserved` goes in unpadded and so sets the record's length: 126 columns, 120 reserved
  // characters and 14 flags make 260.
  return Text(name, kName) + Text(number, kNumber) + Number(colour, kColour) + Text(spare1, kSpare1) +
         Number(width, kWidth) + Number(x, kX) + Number(y, kY) + Text(pre_entry, kPreEntry) +
         Text(post_entry, kPostEntry) + Text(valid_entries, kValidEntries) + Text(spare2, kSpare2) +
         Text(lookup_file, kLookupFile) + Text(lookup_entry, kLookupEntry) + Text(lookup_trigger, kLookupTrigger) +
         reserved + (key ? '1' : '0') + (not_in_record ? '1' : '0') + options12.substr(0, 12);
}

// ---------------------------------------------------------------- switches

SwitchRecord SwitchRecord::Parse(std::string_view r) {
  using namespace switch_columns;
  // The values go in by member order. Colour, x and y share one type, so reordering them in the
  // struct would swap them here without a compile error.
  return {ColumnText(r, kName), ColumnNumber(r, kColour), ColumnNumber(r, kX), ColumnNumber(r, kY),
          MID(r, kFormColumns + 1)};
}

std::string SwitchRecord::Format() const {
  using namespace switch_columns;
  return Text(name, kName) + Number(colour, kColour) + Number(x, kX) + Number(y, kY) + reserved;
}

// ---------------------------------------------------------------- buttons

ButtonRecord ButtonRecord::Parse(std::string_view r) {
  using namespace button_columns;
  ButtonRecord b;
  b.label = ColumnText(r, kLabel);
  b.number = ColumnText(r, kNumber);
  b.colour = ColumnNumber(r, kColour);
  b.width = ColumnNumber(r, kWidth);
  b.height = ColumnNumber(r, kHeight);
  b.x = ColumnNumber(r, kX);
  b.y = ColumnNumber(r, kY);
  b.command = ColumnText(r, kCommand);
  // Takes everything after the command: 157 characters of a record of 214, none of one of 57.
  b.reserved = MID(r, kFormColumns + 1);
  return b;
}

std::string ButtonRecord::Format() const {
  using namespace button_columns;
  return Text(label, kLabel) + Text(number, kNumber) + Number(colour, kColour) + Number(width, kWidth) +
         Number(height, kHeight) + Number(x, kX) + Number(y, kY) + Text(command, kCommand) + reserved;
}

// ---------------------------------------------------------------- icon buttons

IconButtonRecord IconButtonRecord::Parse(std::string_view r) {
  using namespace icon_button_columns;
  // Filled by member order too, so x and y must stay in the struct's sequence.
  return {ColumnText(r, kName), ColumnText(r, kNumber), ColumnNumber(r, kX), ColumnNumber(r, kY),
          ColumnText(r, kCommand), MID(r, kFormColumns + 1)};
}

std::string IconButtonRecord::Format() const {
  using namespace icon_button_columns;
  return Text(name, kName) + Text(number, kNumber) + Number(x, kX) + Number(y, kY) + Text(command, kCommand) +
         reserved;
}

// ---------------------------------------------------------------- functions

FunctionRecord FunctionRecord::Parse(std::string_view r) {
  using namespace function_columns;
  FunctionRecord f;
  f.event = ColumnText(r, kEvent);
  f.panel = ColumnText(r, kPanel);
  f.command = ColumnText(r, kCommand);
  f.formula = ColumnText(r, kFormula);
  f.reserved = Between(r, kFormColumns, kFlags);
  // Counts down from the end: i = 0 reads the 6th last character, i = 5 the last. Each goes to
  // IntVal alone, so neighbouring digits never join into one number.
  for (int i = 0; i < kFlags; ++i) f.flags[size_t(i)] = IntVal(std::string(1, FromEnd(r, kFlags - i)));
  return f;
}

std::string FunctionRecord::Format() const {
  using namespace function_columns;
  std::string s = Text(event, kEvent) + Text(panel, kPanel) + Text(command, kCommand) + Text(formula, kFormula) +
                  reserved;
  // Written in array order, which puts the last flag at the record's end, where Parse looks for
  // it.
  for (int16_t flag : flags) s += Digit(flag);
  return s;
}

}  // namespace qvx
