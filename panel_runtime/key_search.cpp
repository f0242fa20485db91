/*
 * Lets the user pick a key field on the panel and, when a value is wanted, type one into its box.
 * SRCHKEY first collects the record indexes of the key fields, then redraws the boxes, runs the
 * arrow-key choice and finally hands the chosen box to TEXTEDIT. The incoming value is read only
 * after the choice is made, so Esc leaves it as it came.
 */
#include "panel_runtime/key_search.h"

#include <algorithm>
#include <vector>

#include "panel_runtime/definition_records.h"
#include "platform/basic/inkey.h"
#include "platform/basic/strings.h"
#include "platform/basic/val.h"
#include "toolbox/fill.h"
#include "toolbox/textedit.h"

namespace qvx {

namespace {

constexpr size_t kMostKeys = 10;

void DrawBox(Toolbox& t, const FieldRecord& f, int16_t colour) {
  SMLPANEL(t, f.y, f.x, int16_t(f.y + 11), int16_t(f.x + 8 * f.width + 4), colour, 7, 0);
}

// Waits for Enter, Esc, Up or Down; other keys are ignored.
std::string ChoiceKey(Toolbox& t) {
  for (;;) {
    const std::string key = t.m.Inkey();
    if (key == inkey::kEnter || key == inkey::kEsc || key == inkey::kUp || key == inkey::kDown) return key;
  }
}

}  // namespace

void SRCHKEY(PanelRuntime& rt, std::string& value) {
  Toolbox& t = rt.tb;
  const int last = std::min(int(rt.field_count) - 1, int(rt.fields.size()) - 1);
  std::vector<int> keys;  // record index of key field 1, 2, ...
  for (int i = 2; i <= last && keys.size() < kMostKeys; ++i)
    if (!IsEmptySlot(rt.fields[size_t(i)]) && FieldRecord::Parse(rt.fields[size_t(i)]).key) keys.push_back(i);
  if (keys.empty()) {
    t.m.Beep();  // nothing to offer: as if cancelled
    return;
  }

  for (int i = 2; i <= last; ++i) {
    if (IsEmptySlot(rt.fields[size_t(i)])) continue;
    const FieldRecord f = FieldRecord::Parse(rt.fields[size_t(i)]);
    // Two passes over the same box: colour 9 first, then the field's own colour, which is what
    // stays.
    DrawBox(t, f, 9);
    DrawBox(t, f, f.colour);
  }

  size_t chosen = 0;
  for (;;) {
    const FieldRecord f = FieldRecord::Parse(rt.fields[size_t(keys[chosen])]);
    DrawBox(t, f, 4);
    const std::string key = ChoiceKey(t);
    // The highlight comes off before the key is acted on, so leaving or moving on leaves no box in
    // colour 4.
    DrawBox(t, f, f.colour);
    if (key == inkey::kEsc) return;
    if (key == inkey::kEnter) break;
    if (key == inkey::kUp) chosen = chosen == 0 ? keys.size() - 1 : chosen - 1;
    else chosen = chosen + 1 == keys.size() ? 0 : chosen + 1;
  }

  if (value == inkey::kEsc) {
    // The number is the place among the key fields, not the record index: keys at records 3 and 7
    // give 1 and 2.
    value = STR(int32_t(chosen + 1));
    return;
  }

  const FieldRecord f = FieldRecord::Parse(rt.fields[size_t(keys[chosen])]);
  const size_t width = size_t(std::max<int16_t>(f.width, 0));
  std::string text;
  int16_t error = 0, esc = 0, exit_code = 0, function_key = 0;
  for (;;) {
    TEXTEDIT(t, int16_t(f.y + 1), int16_t(f.x + 3), f.width, 0, f.options, f.colour, error, esc, exit_code,
             function_key, text, "");
    // Padding comes before the error test, so a repeated edit starts from the padded text.
    if (text.size() < width) text.append(width - text.size(), ' ');
    if (error != 1) break;
    t.m.Beep();
  }
  value = TRIM(text).empty() ? "Not Found..." : text;
}

}  // namespace qvx
