// File > Save and File > Open: the designed panel to and from its panel file.
#include <string>
#include <vector>

#include "panel_designer/commands.h"
#include "panel_runtime/dialog.h"
#include "panel_runtime/panel_file.h"
#include "panel_runtime/render.h"
#include "panel_runtime/requester.h"
#include "platform/basic/strings.h"
#include "platform/dos/dos_errors.h"
#include "toolbox/fill.h"
#include "toolbox/filelist.h"
#include "toolbox/filetrap.h"
#include "toolbox/picklist.h"
#include "toolbox/pointer.h"

namespace qvx {

namespace {

std::string Digit(int16_t state) { return std::string(1, char('0' + (state < 0 ? -state : state) % 10)); }

// "yymmdd" and "hh:mm:ss" of the moment.
void Stamp(Machine& m, std::string& date, std::string& time) {
  const std::string d = m.clock.DateText();  // mm-dd-yyyy
  date = d.substr(8, 2) + d.substr(0, 2) + d.substr(3, 2);
  time = m.clock.TimeText();
}

// A name as a panel file name takes it: the first 8 characters without
// trailing blanks, and nothing DOS would read as a path or extension.
std::string PanelName(const std::string& typed) {
  const std::string name = RTRIM(LEFT(typed, 8));
  return name.find_first_of(".\\/:*?") == std::string::npos ? name : std::string{};
}

enum class Found { kRead, kMissing, kTrapped };

// Reads the named panel over the design; the design stays as it was unless
// the file was there and held something.
Found ReadPanel(Designer& d, const std::string& name) {
  Toolbox& t = d.tb;
  PanelRuntime& rt = d.rt;
  if (name.empty()) return Found::kMissing;
  std::vector<std::string> lines;
  t.trap.armed = true;
  const uint16_t e = LoadPanelFile(t, t.dirs.panel + name + ".PAN", lines);
  t.trap.armed = false;
  // A missing file or a name DOS refuses is not found; any other failure
  // (access denied, a device error) is the trap's.
  if (e == rt_error::kFileNotFound || e == rt_error::kBadFileName || e == rt_error::kPathNotFound)
    return Found::kMissing;
  t.trap.armed = true;
  FILETRAP(t, e);
  t.trap.armed = false;
  if (t.trap.error_flag == 5) {
    t.trap.error_flag = 0;
    return Found::kTrapped;
  }
  if (lines.empty()) return Found::kMissing;
  CLEAR(d);
  ReadPanelLines(rt, lines);
  rt.panel_name = name;
  return Found::kRead;
}

}  // namespace

void SAVE(Designer& d) {
  Toolbox& t = d.tb;
  PanelRuntime& rt = d.rt;
  MOUSEPTR(t, 0);
  t.m.gfx.Pcopy(0, 1);
  MOUSEPTR(t, 3);
  for (int i = 1; i <= 18; ++i) {
    rt.field_values[size_t(i)] = rt.panel_header[size_t(i)];
    rt.req_fields[size_t(i)].clear();
  }
  t.field.current_panel_name = "savefile";
  LOADREQ(rt);
  MOUSEPTR(t, 0);
  int16_t result = 0;
  DOPANEL(rt, result);
  MOUSEPTR(t, 3);
  const std::string name = RTRIM(rt.field_values[1]);
  bool refused = false;
  if (TRIM(rt.field_values[1]).empty() && result != 2) {
    for (int i = 0; i < 3; ++i) t.m.Beep();
  } else if (result != 2) {
    PanelFileHead head;
    head.name = rt.field_values[1];
    head.next_name = rt.field_values[2];
    head.option1 = int16_t(Digit(rt.switch_states[1])[0] - '0');
    head.option2 = int16_t(Digit(rt.switch_states[2])[0] - '0');
    Stamp(t.m, head.date, head.time);
    rt.link_options = {head.option1, head.option2};
    // A save that cannot write leaves an earlier file whole.
    refused = PanelName(name) != name || SavePanelFile(t, t.dirs.panel + name + ".PAN", PanelFileLines(rt, head)) != 0;
    // The next Save proposes the name this one wrote under.
    if (!refused) rt.panel_name = name;
  }
  t.m.dos.files.CloseAll();
  for (int i = 1; i <= 22; ++i) rt.panel_header[size_t(i)] = rt.field_values[size_t(i)];
  EmptyRequester(rt, 22, 6, 2);
  // The refusal is told once what was typed is kept and the dialog's
  // entries are gone, so that the notice stands alone on the clean screen.
  if (refused) {
    t.m.Beep();
    FILENFND(rt);
  }
  MOUSEPTR(t, 0);
  t.m.gfx.Pcopy(1, 0);
}

void OPEN(Designer& d) {
  Toolbox& t = d.tb;
  PanelRuntime& rt = d.rt;
  for (;;) {
    MOUSEPTR(t, 0);
    t.m.gfx.Pcopy(0, 1);
    MOUSEPTR(t, 3);
    // No list at all (MASKLIST beeped) is as one closed at once.
    const std::string file = MASKLIST(t, t.dirs.panel + "*.PAN");
    std::string list = "ABORT";
    if (!file.empty()) {
      list = file;
      std::string mode = "PCOPY";
      int16_t bottom = 234;
      PICKLIST(t, 56, 196, bottom, 9, 1, 4, list, mode, "KWZ Application List");
      t.m.dos.files.Kill(file);
    }
    rt.field_values[1] = LEFT(list, 8);
    if (list == "ABORT") break;

    bool ask = list == "HELP";
    std::string chosen = list;
    bool back_to_list = false;
    for (;;) {
      if (ask) {
        const int16_t result = RunOverCleanPage(rt, "LOADPANL");
        chosen = rt.field_values[1];
        EmptyRequester(rt, 12, 34, 6);
        // The file list goes back to the list; a cancel (the button, Esc,
        // the band) ends Open with the design as it is.
        back_to_list = result == 9;
        if (back_to_list || result == 2) break;
        MOUSEPTR(t, 0);
      }
      const Found found = ReadPanel(d, PanelName(chosen));
      if (found == Found::kRead) {
        MOUSEPTR(t, 0);
        t.m.gfx.Pcopy(1, 0);
        SMLPANEL(t, kWorkBoxTop, kWorkBoxLeft, kWorkBoxBottom, kWorkBoxRight, 8, 7, 0);
        SHOWPANL(rt, 0);
        t.m.gfx.Pcopy(0, 1);  // the clean copy is the opened panel now
      }
      if (found != Found::kMissing) break;
      FILENFND(rt);
      ask = true;
    }
    if (!back_to_list) break;
  }
  t.m.dos.files.CloseAll();
  EmptyRequester(rt, 12, 34, 6);
}

}  // namespace qvx
