#include "toolbox/picklist.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "toolbox/buttons.h"
#include "toolbox/clock_time.h"
#include "toolbox/fill.h"
#include "toolbox/keyboard.h"
#include "toolbox/mod/background_music.h"
#include "toolbox/pointer.h"
#include "toolbox/press.h"
#include "toolbox/savearea.h"
#include "toolbox/text.h"
#include "platform/basic/val.h"
#include "platform/basic/strings.h"
#include "platform/basic/inkey.h"

namespace qvx {

// ---------------------------------------------------------------- the list file

std::string ListHeader(int32_t entries, int width) {
  std::string header = Digits(entries + 1, 8) + "01";
  header.resize(size_t(std::max(width + 8, 10)), ' ');
  return header;
}

bool WriteListFile(Toolbox& t, const std::string& name, int width, const std::vector<std::string>& entries) {
  FileStatements& f = t.m.dos.files;
  const int n = f.FreeFile();
  if (n == 0 || f.Open(n, name, FileMode::kOutput) != 0) return false;
  uint16_t e = f.Print(n, ListHeader(int32_t(entries.size()), width));
  for (size_t i = 0; e == 0 && i < entries.size(); ++i) e = f.Print(n, entries[i]);
  if (const uint16_t closed = f.Close(n); e == 0) e = closed;
  if (e != 0) f.Kill(name);
  return e == 0;
}

ListFault ListReader::Open(const std::string& name) {
  Close();
  FileStatements& f = t_.m.dos.files;
  const int n = f.FreeFile();
  if (n == 0 || f.Open(n, name, FileMode::kInput) != 0) return ListFault::kMissing;
  std::string first;
  const uint16_t read = f.LineInput(n, first);
  f.Close(n);
  if (read != 0) return ListFault::kMissing;
  // The count and the format must be there, and a record must fit a
  // random-access file; anything else is a damaged list.
  if (first.size() < 10 || first.size() + 2 > size_t(kMaxRecordBytes)) return ListFault::kDamaged;
  width_ = int32_t(first.size()) - 8;
  const double count = VAL(first.substr(0, 8));
  format_ = IntVal(first.substr(8, 2));

  file_ = f.FreeFile();
  const uint16_t record_bytes = uint16_t(width_ + 10);
  if (file_ == 0 || f.Open(file_, name, FileMode::kRandom, record_bytes) != 0) {
    file_ = 0;
    return ListFault::kMissing;
  }
  uint32_t length = 0;
  f.Lof(file_, length);
  records_ = int32_t(std::min<uint64_t>((uint64_t(length) + record_bytes - 1) / record_bytes, 99999999));
  // A count beyond the records the file holds would walk on through
  // records that read as zeros; it is held to what is there. A negative
  // count reads as none.
  count_ = count >= 1 ? int32_t(std::min<double>(std::floor(count), double(records_))) : 0;
  if (format_ == 2) UnfoldLinked();
  return ListFault::kNone;
}

void ListReader::Close() {
  if (file_ != 0) t_.m.dos.files.Close(file_);
  file_ = 0;
  linked_.clear();
}

int32_t ListReader::Entries() const {
  if (format_ == 2) return int32_t(linked_.size());
  return std::max(count_ - 1, 0);
}

std::string ListReader::Record(int32_t number) {
  std::string r(size_t(width_ + 8), '\0');
  if (file_ == 0 || number < 1) return r;
  if (t_.m.dos.files.Get(file_, uint32_t(number), {reinterpret_cast<uint8_t*>(r.data()), r.size()}) != 0)
    std::fill(r.begin(), r.end(), '\0');
  return r;
}

bool ListReader::Empty(const std::string& record) { return record.size() < 2 || record[1] == '\0'; }

std::string ListReader::Entry(int32_t index) {
  if (index < 0 || index >= Entries()) return std::string(size_t(width_ + 8), '\0');
  return Record(format_ == 2 ? linked_[size_t(index)] : index + 2);
}

// Records 2..count name blocks in their last 8 characters; block b holds
// records 100b + 1 to 100b + 100 and ends at its first blank record. A block
// number that does not lie in the file (block 0 would be the header's own
// block) is passed over, and the list stops growing at kMaxLinkedEntries.
void ListReader::UnfoldLinked() {
  auto blank = [&](const std::string& r) {
    return Empty(r) || std::all_of(r.begin(), r.begin() + width_, [](char c) { return c == ' '; });
  };
  for (int32_t p = 2; p <= count_ && int32_t(linked_.size()) < kMaxLinkedEntries; ++p) {
    const std::string pointer = Record(p);
    const double b = VAL(pointer.substr(size_t(width_)));
    if (!(b >= 1) || b * 100 + 1 > double(records_)) continue;
    const int32_t first = int32_t(b) * 100 + 1;
    for (int32_t r = first; r < first + 100 && r <= records_; ++r) {
      if (blank(Record(r))) break;
      linked_.push_back(r);
      if (int32_t(linked_.size()) >= kMaxLinkedEntries) break;
    }
  }
  thumb_entries_ = 0;
  const int64_t last = std::min<int64_t>(int64_t(count_) * 100, records_);
  for (int64_t r = 101; r <= last && thumb_entries_ < kMaxLinkedEntries; ++r)
    if (!blank(Record(int32_t(r)))) ++thumb_entries_;
}

// ---------------------------------------------------------------- the window

namespace {

const std::string kKeyHelp("?");

class PickList {
 public:
  PickList(Toolbox& t, int16_t top, int16_t left, int16_t style, int16_t list_colour, int16_t highlight_colour)
      : t_(t), reader_(t), top_(top), left_(left), style_(style), list_colour_(list_colour),
        highlight_colour_(highlight_colour), bar_(list_colour != highlight_colour) {}

  void Run(int16_t& bottom, std::string& list, std::string& mode, const std::string& title);

 private:
  // Geometry.
  int Y(int k) const { return top_ + 11 * k; }  // row k's band starts at Y(k) + 8
  int Position() const { return above_ + row_ - 1; }

  void Hide() { MOUSEPTR(t_, 0); }
  void Show() { MOUSEPTR(t_, 2); }
  void Box(int top, int left, int bottom, int right, int code, int c1, int c2) {
    SMLPANEL(t_, int16_t(top), int16_t(left), int16_t(bottom), int16_t(right), int16_t(code), int16_t(c1),
             int16_t(c2));
  }
  void Fill(int top, int left, int bottom, int right, int code) {
    FILLBOX(t_, int16_t(top), int16_t(left), int16_t(bottom), int16_t(right), int16_t(code));
  }

  void SaveBackground(const std::string& mode);
  void RestoreBackground();
  void DrawWindow(const std::string& title);
  void DrawArrows();

  // The text a row shows: the first W characters of its entry, none when empty.
  std::string RowText(int k);
  void DrawRow(int k, bool highlighted);
  void DrawAllRows();
  void DrawThumb();
  void DrawThumbAt(int y);

  void MoveTo(int k);
  void Down();
  void Up();
  void Page(bool forward);
  void DragThumb();
  std::string RowClick(int k);
  int RowAt(int y) const;
  Rect ListArea() const { return {top_ + 18, left_ + 2, bottom_ - 1, right_ - 23}; }

  Toolbox& t_;
  ListReader reader_;
  int top_, left_, bottom_ = 0, right_ = 0, rows_ = 1, width_ = 0, shown_width_ = 0;
  int style_, list_colour_, highlight_colour_;
  bool bar_;
  int row_ = 1;    // highlighted row, 1..rows_
  int above_ = 0;  // entries scrolled off above the window
  int thumb_y_ = -1;
  bool pcopy_ = false;
  std::string save_file_;
  std::vector<uint8_t> saved_;  // the background, when no save block holds it
  int16_t handle_ = 0;
  bool in_block_ = false;
  Typematic arrow_;  // the up or down button held
};

void PickList::SaveBackground(const std::string& mode) {
  Gfx& g = t_.m.gfx;
  const int x1 = left_ - 6, y1 = top_ - 5, x2 = right_ + 7, y2 = bottom_ + 6;
  pcopy_ = mode == "PCOPY";
  if (pcopy_) {
    g.Pcopy(0, 1);
    return;
  }
  if (t_.profile.pick_list_save_block) {
    if (x1 >= 0 && y1 >= 0 && x2 <= 639 && y2 <= 349 &&
        SAVERECT(t_, int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), handle_) == 0) {
      in_block_ = true;
      return;
    }
    saved_ = g.Get(x1, y1, x2, y2);  // no DOS memory for a block: keep it here instead
    return;
  }
  saved_ = g.Get(x1, y1, x2, y2);
  char name[16];
  const long hundredths = std::lround(t_.m.clock.SecondsSinceMidnight() * 100);
  std::snprintf(name, sizeof name, "SCRL%04ld.TMP", hundredths % 10000);
  save_file_ = name;
  FileStatements& f = t_.m.dos.files;
  const int n = f.FreeFile();
  if (n == 0 || f.Open(n, save_file_, FileMode::kBinary) != 0) {
    save_file_.clear();
    return;
  }
  f.Put(n, 1, saved_);
  f.Close(n);
}

void PickList::RestoreBackground() {
  Gfx& g = t_.m.gfx;
  if (pcopy_) {
    g.Pcopy(1, 0);
    return;
  }
  if (in_block_) {
    RESTRECT(t_, handle_);
    return;
  }
  if (!save_file_.empty()) {
    // The image comes back from its file; should the file have lost it, the
    // copy kept here goes up instead.
    FileStatements& f = t_.m.dos.files;
    std::vector<uint8_t> image(saved_.size());
    const int n = f.FreeFile();
    uint32_t length = 0;
    if (n != 0 && f.Open(n, save_file_, FileMode::kBinary) == 0) {
      if (f.Lof(n, length) == 0 && length == image.size() && f.Get(n, 1, image) == 0) saved_ = std::move(image);
      f.Close(n);
    }
    f.Kill(save_file_);
  }
  g.Put(left_ - 6, top_ - 5, saved_, PutAction::kPset);
}

void PickList::DrawArrows() {
  Gfx& g = t_.m.gfx;
  const int cx = right_ - 12;
  // Up: lit left flank, dark right flank and base.
  g.Line(cx - 4, top_ + 29, cx, top_ + 22, 7);
  g.Line(cx, top_ + 22, cx + 4, top_ + 29, 0);
  g.Line(cx - 4, top_ + 29, cx + 4, top_ + 29, 0);
  // Down: lit top and left flank, dark right flank.
  g.Line(cx - 4, bottom_ - 12, cx + 4, bottom_ - 12, 7);
  g.Line(cx - 4, bottom_ - 12, cx, bottom_ - 5, 7);
  g.Line(cx, bottom_ - 5, cx + 4, bottom_ - 12, 0);
}

void PickList::DrawWindow(const std::string& title) {
  const int T = top_, L = left_, B = bottom_, R = right_;
  Box(T - 5, L - 5, B + 5, R + 6, 15, 15, 15);
  BIGPANEL(t_, int16_t(T), int16_t(L), int16_t(B), int16_t(R), int16_t(style_), 0, 7);
  Box(B + 5, L - 3, B + 6, R + 7, 0, 0, 0);
  Box(T - 3, R + 6, B + 6, R + 7, 0, 0, 0);
  Box(T + 18, L + 2, B - 1, R - 23, list_colour_, 7, 0);
  Box(T + 36, R - 20, B - 19, R - 2, list_colour_, 7, 0);
  Box(T + 18, R - 20, T + 33, R - 3, 8, 0, 7);
  Box(B - 16, R - 20, B - 1, R - 3, 8, 0, 7);
  DrawArrows();
  // A title wider than a narrow list's window is cut to the window, which
  // is all the background that comes back.
  std::string text = title;
  auto x_of = [&](const std::string& s) { return (R - L) / 2 + L - (9 * int(s.size())) / 2 + 2; };
  while (!text.empty() && (x_of(text) + 7 < L - 6 || x_of(text) + 8 + 8 * int(text.size()) > R + 7)) text.pop_back();
  PUTTXT(t_, text, int16_t(x_of(text)), int16_t(T + 6), 0);
  PUTTXT(t_, text, int16_t(x_of(text) - 2), int16_t(T + 4), 15);
}

std::string PickList::RowText(int k) {
  const std::string r = reader_.Entry(above_ + k - 1);
  if (ListReader::Empty(r)) return {};
  return r.substr(0, size_t(shown_width_));
}

void PickList::DrawRow(int k, bool highlighted) {
  if (k < 1 || k > rows_) return;
  if (highlighted && bar_) Box(Y(k) + 8, left_ + 3, Y(k) + 20, right_ - 24, highlight_colour_, 0, 7);
  else Fill(Y(k) + 8, left_ + 3, Y(k) + 20, right_ - 24, list_colour_);
  PUTTXT(t_, RowText(k), int16_t(left_ - 2), int16_t(Y(k) + 11), 15);
}

void PickList::DrawAllRows() {
  Fill(top_ + 19, left_ + 3, bottom_ - 2, right_ - 24, list_colour_);
  for (int k = 1; k <= rows_; ++k) DrawRow(k, k == row_);
  DrawThumb();
}

void PickList::DrawThumbAt(int y) {
  const int T = top_, B = bottom_, R = right_;
  if (y < T + 37 || y > B - 30) return;
  Fill(T + 37, R - 19, B - 20, R - 3, list_colour_);
  Box(y, R - 19, y + 10, R - 3, bar_ ? highlight_colour_ : 4, 0, 7);
  thumb_y_ = y;
}

void PickList::DrawThumb() {
  const int32_t entries = reader_.ThumbEntries();
  if (entries <= 1) return;
  const double span = bottom_ - top_ - 67;
  DrawThumbAt(top_ + 37 + int(std::lround(span * Position() / double(entries - 1))));
}

void PickList::MoveTo(int k) {
  Hide();
  DrawRow(row_, false);
  row_ = k;
  DrawRow(row_, true);
  DrawThumb();
}

void PickList::Down() {
  if (Position() + 1 >= reader_.Entries()) return;
  if (row_ < rows_) {
    MoveTo(row_ + 1);
    return;
  }
  // Only the new row is drawn: the rest moves up in 11 pixel rows.
  Hide();
  DrawRow(row_, false);
  for (int step : {2, 2, 2, 2, 2, 1})
    SCROLLWIN(t_, int16_t(left_ + 3), int16_t(right_ - 24), int16_t(top_ + 19), int16_t(Y(rows_) + 20), int16_t(step));
  ++above_;
  DrawRow(row_, true);
  DrawThumb();
}

void PickList::Up() {
  if (row_ > 1) {
    MoveTo(row_ - 1);
    return;
  }
  if (above_ == 0) return;
  Hide();
  DrawRow(row_, false);
  for (int step : {2, 2, 2, 2, 2, 1})
    SCROLLWIN(t_, int16_t(left_ + 3), int16_t(right_ - 24), int16_t(top_ + 19), int16_t(Y(rows_) + 20),
              int16_t(-step));
  --above_;
  DrawRow(row_, true);
  DrawThumb();
}

void PickList::Page(bool forward) {
  WAITUP(t_);
  const int entries = reader_.Entries();
  const int last_page = std::max(entries - rows_, 0);
  above_ = forward ? std::min(above_ + rows_, last_page) : std::max(above_ - rows_, 0);
  Hide();
  DrawAllRows();
}

void PickList::DragThumb() {
  const int T = top_, B = bottom_;
  const int entries = reader_.Entries();
  int16_t x = 0, y = 0, buttons = 1;
  while (buttons == 1) {
    MOUSEPOS(t_, x, y, buttons);
    const int ty = std::clamp<int>(y, T + 37, B - 30);
    if (ty == thumb_y_ || entries < 1) continue;
    const int span = B - T - 67;
    const int i = span > 0 ? int(std::lround(double(ty - T - 37) * (entries - 1) / span)) : 0;
    above_ = std::clamp(i - (row_ - 1), 0, std::max(entries - rows_, 0));
    row_ = i - above_ + 1;
    Hide();
    Fill(T + 19, left_ + 3, B - 2, right_ - 24, list_colour_);
    for (int k = 1; k <= rows_; ++k) DrawRow(k, k == row_);
    DrawThumbAt(ty);
    Show();
  }
}

int PickList::RowAt(int y) const {
  const int d = y - top_ - 9;
  if (d < 0) return 0;
  const int k = d / 11;
  return k >= 1 && k <= rows_ ? k : 0;
}

std::string PickList::RowClick(int k) {
  if (k != row_) MoveTo(k);
  Show();
  if (t_.profile.pick_list_shows_icon) {
    const std::string r = reader_.Entry(Position());
    Hide();
    PUTICON(t_, 87, 86, ListReader::Empty(r) ? std::string() : r.substr(0, 8));
    Show();
  }
  int16_t x = 0, y = 0, buttons = 0;
  do {
    MOUSEPOS(t_, x, y, buttons);
  } while (buttons != 0);

  // A second press on the same entry within a second is a double click;
  // one anywhere else (the scroll bar beside the row too) only ends the wait.
  std::string key;
  const double start = t_.m.clock.SecondsSinceMidnight();
  for (;;) {
    MOUSEPOS(t_, x, y, buttons);
    if (ClockElapsed(start, t_.m.clock.SecondsSinceMidnight(), double(kSecondsPerDay)) >= 1.0) break;
    if (buttons == 0) continue;
    if (ListArea().Contains(x, y) && y >= Y(k) + 9 && y <= Y(k) + 19) key = inkey::kEnter;
    break;
  }
  const int end_y = y;
  while (buttons != 0 && std::abs(y - end_y) < 10) MOUSEPOS(t_, x, y, buttons);
  return key;
}

void PickList::Run(int16_t& bottom, std::string& list, std::string& mode, const std::string& title) {
  if (t_.profile.pick_list_stops_music) STOPMOD(t_);
  const std::string given = list;
  std::string name = list;
  if (name.find('.') == std::string::npos) name += ".IDX";
  if (reader_.Open(name) != ListFault::kNone) {
    // Nothing to show: no width to draw the window with.
    list = "HELP";
    return;
  }
  width_ = reader_.Width();
  // A list too wide for the screen is shown cut to the widest window that fits.
  shown_width_ = std::clamp((602 - left_) / 8, 0, width_);
  right_ = 8 * shown_width_ + left_ + 30;
  rows_ = std::max((std::min<int>(bottom, 343) - top_ - 27) / 11, 1);
  bottom_ = 11 * rows_ + top_ + 24;
  bottom = int16_t(bottom_);

  Hide();
  SaveBackground(mode);
  DrawWindow(title);
  // A press held from before the window (the one that opened it) is no
  // press on anything in it.
  ForgetPress(t_);

  std::string result;
  if (reader_.Count() == 0) {
    result = "HELP";
  } else {
    for (int k = 1; k <= rows_; ++k) {
      const std::string text = RowText(k);
      if (text.empty() && ListReader::Empty(reader_.Entry(k - 1))) break;
      PUTTXT(t_, text, int16_t(left_ - 2), int16_t(Y(k) + 11), 15);
    }
    DrawRow(1, true);
    DrawThumb();
  }

  const bool bail_list = t_.profile.pick_list_bails && UCASE(given.substr(0, given.find('.'))) == "QVXLIBMS";
  EmptyKeyboard(t_);
  while (result.empty()) {
    int16_t x = 0, y = 0, buttons = 0;
    MOUSEPOS(t_, x, y, buttons);
    t_.pointer.x = x;
    t_.pointer.y = y;
    std::string key = t_.m.Inkey();
    Show();
    if (bail_list && y < 32) {
      result = "BAIL!";
      break;
    }
    const int T = top_, L = left_, B = bottom_, R = right_;
    // Each part answers only to a press that began on it; the scroll
    // buttons repeat while held at a typematic pace.
    if (key.empty() && buttons == 1) {
      if (HeldOn(t_, {T + 18, R - 20, T + 33, R - 3})) {
        if (TypematicDue(t_, arrow_)) key = inkey::kUp;
      } else if (HeldOn(t_, {B - 16, R - 20, B - 1, R - 3})) {
        if (TypematicDue(t_, arrow_)) key = inkey::kDown;
      } else if (HeldOn(t_, ListArea())) {
        if (const int k = RowAt(y)) key = RowClick(k);
      } else if (HeldOn(t_, {T - 1, L - 1, T + 15, L + 20})) {
        key = inkey::kEsc;
      } else if (HeldOn(t_, {T - 1, R - 20, T + 15, R + 1})) {
        key = kKeyHelp;
      } else if (t_.profile.pick_list_thumb_drags && thumb_y_ >= 0 &&
                 HeldOn(t_, {thumb_y_ - 1, R - 20, thumb_y_ + 11, R - 2})) {
        DragThumb();
      }
    }
    if (key == inkey::kDown) Down();
    else if (key == inkey::kUp) Up();
    else if (key == kKeyHelp) result = "HELP";
    else if (key == inkey::kEsc) result = "ABORT";
    else if (t_.profile.pick_list_pages && key == inkey::kPageDown) Page(true);
    else if (t_.profile.pick_list_pages && key == inkey::kPageUp) Page(false);
    else if (key == inkey::kEnter) {
      const std::string r = reader_.Entry(Position());
      if (!ListReader::Empty(r)) {
        result = r.substr(0, size_t(width_));
        mode = r.substr(size_t(width_), 8);
      }
    }
  }

  Hide();
  RestoreBackground();
  Show();
  reader_.Close();
  WAITUP(t_);
  list = result;
}

}  // namespace

void PICKLIST(Toolbox& t, int16_t top, int16_t left, int16_t& bottom, int16_t style, int16_t list_colour,
              int16_t highlight_colour, std::string& list, std::string& mode, const std::string& title) {
  PickList window(t, top, left, style, list_colour, highlight_colour);
  window.Run(bottom, list, mode, title);
}

}  // namespace qvx
