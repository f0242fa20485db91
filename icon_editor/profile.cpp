// The start-up's look at the Quorvex profile database.
#include "icon_editor/icon_editor.h"
#include "panel_runtime/dbaccess.h"

namespace qvx {

void ReadProfile(Pixsmith& p) {
  Toolbox& t = p.t;
  FileStatements& f = t.m.dos.files;
  const int n = f.FreeFile();
  // Looking creates the file when there is none.
  const uint16_t opened = n == 0 ? uint16_t(rt_error::kTooManyFiles) : f.Open(n, "QVXPROFI.DBF", FileMode::kRandom, 10);
  if (ICONTRAP(t, opened)) return;  // one that is there but will not open is left alone
  uint32_t length = 0;
  ICONTRAP(t, f.Lof(n, length));
  f.Close(n);
  if (length < 10) {
    // The empty file just made, and an index left beside it.
    ICONTRAP(t, f.Kill("qvxprofi.db?"));
    return;
  }
  PanelRuntime& rt = p.rt;
  rt.fields[2] = "SWAREPATH      1  010030284087 10000000001000";
  rt.field_count = 3;
  rt.record_length = 1024;
  // Open (making a missing index), the first record, close; nobody looks
  // at the statuses or the record.
  for (int16_t op : {db_op::kOpen, db_op::kFirst, db_op::kClose}) {
    int16_t spare1 = 0, spare2 = 0;
    DBACCESS(rt, op, spare1, spare2, p.profile_record, "QVXPROFI");
  }
}

}  // namespace qvx
