/*
 * Exercises the DOS file, search, memory, shell and program services, and the file statements
 * layered on them, against a real scratch folder and emulated memory. The base fixture makes the
 * folder and a Dos bound to it, with helpers that plant host files, read them back and walk a
 * search through the DTA. A derived fixture fills the folder with awkward names and keeps the
 * expected listing beside it. Many tests act on one side, host or DOS, and check the result from
 * the other. A search keeps its place in the current DTA, so SetDta and find first must come
 * before find next.
 */
#include "platform/dos/dos.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/file_size_limit.h"
#include "tests/support/scratch.h"

namespace qvx {
namespace {

namespace fs = std::filesystem;

// A scratch folder per test: `root/suite` is the current directory, and
// `root` holds what must stay out of reach.
class DosTest : public ::testing::Test {
 protected:
  // The folder and both settings must be in place before the Dos is built from config_. A derived
  // fixture calls this first and then adds its own entries to dir_.
  void SetUp() override {
    root_ = scratch_.path();
    dir_ = root_ / "suite";
    fs::create_directory(dir_);
    config_.host_directory = dir_.string();
    // 64 KiB is 4096 paragraphs of 16 bytes, the total from which the memory test works out its
    // expected block sizes.
    config_.free_memory_bytes = 64 * 1024;
    dos_ = std::make_unique<Dos>(memory_, config_);
  }
  void TearDown() override { dos_.reset(); }

  // With no `where` the file goes into the suite folder. An existing file is emptied first, and
  // the temporary stream is closed at the end of the statement, so the bytes are on the host
  // before the next call looks for them.
  void Put(const std::string& name, const std::string& bytes, const fs::path& where = {}) {
    std::ofstream(where.empty() ? dir_ / name : where / name, std::ios::binary) << bytes;
  }
  // A missing file gives an empty string, just as an empty file does. Where that difference
  // matters, check Names() or the host file system as well.
  std::string Get(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Host names in the folder, sorted.
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // 15 June 1994, 12:00:10 local time.
  void Stamp(const std::string& name) {
    // struct tm counts months from 0, so 5 is June, and years from 1900. With tm_isdst at -1,
    // mktime works out whether summer time applied, which keeps the wall-clock hour at 12 in
    // whatever zone the test runs. The seconds are even because a DOS time stamp counts in steps
    // of two.
    struct tm tm {};
    tm.tm_year = 94, tm.tm_mon = 5, tm.tm_mday = 15, tm.tm_hour = 12, tm.tm_sec = 10, tm.tm_isdst = -1;
    const time_t t = mktime(&tm);
    struct timeval tv[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(::utimes((dir_ / name).c_str(), tv), 0);
  }

  // Sets a host entry's modification time (local time), without following a link.
  void StampAt(const std::string& name, int year, int month, int day, int hour, int minute, int second) {
    struct tm tm {};
    // struct tm wants years since 1900 and months from 0, so a call with 2005 and 12 stores 105
    // and 11.
    tm.tm_year = year - 1900, tm.tm_mon = month - 1, tm.tm_mday = day;
    tm.tm_hour = hour, tm.tm_min = minute, tm.tm_sec = second, tm.tm_isdst = -1;
    const struct timespec ts[2] = {{mktime(&tm), 0}, {mktime(&tm), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir_ / name).c_str(), ts, AT_SYMLINK_NOFOLLOW), 0) << name;
  }

  // One entry as a search reports it in the DTA.
  struct Row {
    std::string name;
    uint8_t attribute = 0;
    uint32_t size = 0;
    uint16_t date = 0, time = 0;
    // Compares every field, so a listing that has the right names but one wrong size, stamp or
    // attribute still fails.
    bool operator==(const Row&) const = default;
    // GoogleTest finds this friend through its argument type and uses it to print rows when a
    // comparison fails. The attribute is cast to int because a uint8_t would be printed as a
    // character.
    friend void PrintTo(const Row& r, std::ostream* os) {
      *os << r.name << " attr " << int(r.attribute) << " size " << r.size << " date " << r.date << " time " << r.time;
    }
  };
  // Valid after a search call that succeeded. The name field is 13 bytes, room for 8 + 1 + 3
  // characters and the closing zero, and is read up to that zero. The parameter may share its name
  // with the namespace, because a name before :: is looked up among namespaces and types and skips
  // variables.
  Row ReadDta(uint32_t dta) {
    Row r;
    r.name = reinterpret_cast<const char*>(memory_.Window(dta + dta::kName, 13).data());
    r.attribute = memory_.Read8(dta + dta::kAttribute);
    r.size = memory_.Read32(dta + dta::kSize);
    r.date = memory_.Read16(dta + dta::kDate);
    r.time = memory_.Read16(dta + dta::kTime);
    return r;
  }
  // The whole listing of find first and find next through the DTA at 2000:0,
  // and the error that ended it (18 after a listing, or find first's error).
  std::vector<Row> Listing(Dos& dos, const std::string& mask, uint16_t attribute, uint16_t* end = nullptr) {
    // This moves the current DTA and leaves it at 2000:0. A test with a search of its own under
    // way elsewhere must call SetDta again before its next find next.
    dos.SetDta(0x2000, 0);
    const uint32_t dta = Linear(0x2000, 0);
    std::vector<Row> rows;
    uint16_t e = dos.FindFirst(mask, attribute);
    while (e == 0) {
      rows.push_back(ReadDta(dta));
      // Spoils the whole name field before each find next. A search that left the field alone, or
      // wrote a shorter name without its closing zero, would then show 0xEE bytes instead of
      // passing on what the previous entry left behind.
      for (int i = 0; i < 13; ++i) memory_.Write8(dta + dta::kName + uint32_t(i), 0xEE);
      e = dos.FindNext();
    }
    if (end) *end = e;
    return rows;
  }
  std::vector<Row> Listing(const std::string& mask, uint16_t attribute, uint16_t* end = nullptr) {
    return Listing(*dos_, mask, attribute, end);
  }
  // The listing's names only.
  std::vector<std::string> ListedNames(Dos& dos, const std::string& mask) {
    std::vector<std::string> out;
    // Asks for directories as well, because a search with attribute 0 leaves them out and the
    // tests that look for replaced or hidden names need to see both kinds.
    for (const Row& r : Listing(dos, mask, dos_attr::kDirectory)) out.push_back(r.name);
    return out;
  }
  // 0 and the file's length, or the error of opening it.
  std::pair<uint16_t, uint32_t> OpenLength(Dos& dos, const std::string& name, uint8_t access = dos_access::kRead) {
    uint16_t h = 0;
    // A failed open yields the error and length 0. After a successful one the handle is closed
    // again before returning: the tests call this far more often than there are handles, and a
    // leak would soon turn the results into too-many-open-files errors.
    if (uint16_t e = dos.Open(name, access, h)) return {e, 0};
    uint32_t length = 0;
    dos.FileLength(h, length);
    dos.Close(h);
    return {0, length};
  }

  // Members are destroyed in reverse order of declaration, so the scratch folder and memory_
  // outlive dos_, which works on both.
  test::ScratchDir scratch_;
  fs::path root_, dir_;
  DosConfig config_;
  Memory memory_;
  std::unique_ptr<Dos> dos_;
};

TEST_F(DosTest, NameRulesRefuseEverythingOutsideTheCurrentDirectory) {
  Put("FOO.TXT", "x");
  // This file really exists one level up, and LINK.TXT points at it. A name that climbed out of
  // the folder, or a link that was followed, would therefore open something and fail its case,
  // where a missing target would have hidden the mistake.
  Put("SECRET.TXT", "outside", root_);
  fs::create_symlink(root_ / "SECRET.TXT", dir_ / "LINK.TXT");
  struct Case {
    const char* name;
    uint16_t error;  // of function 3Dh
  } cases[] = {
      {"FOO.TXT", 0},
      {"foo.txt", 0},
      {"C:FOO.TXT", 0},
      {"c:Foo.Txt", 0},
      {"FOO.TXTX", 0},  // cut to 8.3 as DOS cuts it
      {"FOO     .TXT", 0},  // blanks that end a part are its padding
      {"FOO.TXT  ", 0},
      {"   .TXT", dos_error::kPathNotFound},
      {"..\\SECRET.TXT", dos_error::kPathNotFound},
      {"../SECRET.TXT", dos_error::kPathNotFound},
      {"\\SECRET.TXT", dos_error::kPathNotFound},
      {"C:\\SUITE\\FOO.TXT", dos_error::kPathNotFound},
      {"..", dos_error::kPathNotFound},
      {".", dos_error::kPathNotFound},
      {"D:FOO.TXT", dos_error::kInvalidDrive},
      {"*.TXT", dos_error::kFileNotFound},
      {"FO?.TXT", dos_error::kFileNotFound},
      {"", dos_error::kFileNotFound},
      {"CON", dos_error::kAccessDenied},
      {"nul.txt", dos_error::kAccessDenied},
      {"COM1", dos_error::kAccessDenied},
      {"LPT2.DAT", dos_error::kAccessDenied},
      {"AUX", dos_error::kAccessDenied},
      {"PRN.X", dos_error::kAccessDenied},
      {"A B.TXT", dos_error::kPathNotFound},
      {"A+B.TXT", dos_error::kPathNotFound},
      {"NAME.BMP.ico", dos_error::kPathNotFound},
      {".PROFILE", dos_error::kPathNotFound},
      {"LINK.TXT", dos_error::kFileNotFound},  // a host link is no DOS file
      {"SECRET.TXT", dos_error::kFileNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint16_t handle = 0;
    EXPECT_EQ(dos_->Open(c.name, dos_access::kRead, handle), c.error);
    if (c.error == 0) {
      EXPECT_EQ(dos_->Close(handle), 0);
    } else {
      // The extended error must agree with the code the call itself returned, since a program may
      // ask for either.
      EXPECT_EQ(dos_->LastError().code, c.error);
      // Creating under a refused name must not make a file anywhere either.
      if (std::string(c.name) != "SECRET.TXT" && std::string(c.name) != "LINK.TXT") {
        // SECRET.TXT and LINK.TXT are left out because nothing is wrong with their form: they were
        // not found, which is no reason to refuse creating them. All the other failing names must
        // be refused here too.
        EXPECT_NE(dos_->Create(c.name, 0, handle), 0);
      }
    }
  }
  // Nothing new in the folder shows that the refused creates left no file under a cut or altered
  // name.
  EXPECT_EQ((std::vector<std::string>{"FOO.TXT", "LINK.TXT"}), Names());
  // The outside file must keep its bytes as well, because a create that escaped through `..` would
  // have emptied it.
  std::ifstream secret(root_ / "SECRET.TXT");
  std::string s;
  secret >> s;
  EXPECT_EQ(s, "outside");
}

TEST_F(DosTest, NamesMatchHostFilesCaseInsensitivelyAndAreCreatedUpperCase) {
  Put("readme.txt", "lower");
  uint16_t h = 0;
  ASSERT_EQ(dos_->Open("README.TXT", dos_access::kRead, h), 0);
  dos_->Close(h);
  // Creating a name that exists in another case rewrites that file.
  ASSERT_EQ(dos_->Create("ReadMe.Txt", 0, h), 0);
  dos_->Close(h);
  ASSERT_EQ(dos_->Create("new.dat", 0, h), 0);
  dos_->Close(h);
  // A new name reaches the host in upper case, while an existing file keeps its own spelling, so
  // there is no second README.TXT. The sort is by byte value, which puts upper-case letters before
  // lower-case ones.
  EXPECT_EQ((std::vector<std::string>{"NEW.DAT", "readme.txt"}), Names());
  // Five bytes before the create and none after it: the host file was emptied, although the name
  // given to Create differed in case.
  EXPECT_EQ(Get("readme.txt"), "");
  // Two host files for one DOS name: the upper-case one is the DOS file.
  Put("new.dat", "second");
  std::vector<DirEntry> found;
  ASSERT_EQ(dos_->Search("*.DAT", 0, found), 0);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].host_name, "NEW.DAT");
}

TEST_F(DosTest, HandleReadWriteSeekAndTruncateByZeroLengthWrite) {
  uint16_t h = 0;
  ASSERT_EQ(dos_->Create("DATA.BIN", 0, h), 0);
  const std::string text = "0123456789";
  uint32_t n = 0;
  ASSERT_EQ(dos_->Write(h, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, n), 0);
  EXPECT_EQ(n, 10u);
  uint32_t pos = 0;
  // Four back from the end of 10 bytes is position 6. The read that follows asks for 8 bytes, gets
  // the 4 that are left and still returns 0, so callers must look at the count to notice a short
  // read.
  ASSERT_EQ(dos_->Seek(h, SeekOrigin::kEnd, -4, pos), 0);
  EXPECT_EQ(pos, 6u);
  uint8_t buf[8] = {};
  ASSERT_EQ(dos_->Read(h, buf, n), 0);
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 4), "6789");
  ASSERT_EQ(dos_->Seek(h, SeekOrigin::kStart, 3, pos), 0);
  ASSERT_EQ(dos_->Write(h, {}, n), 0);  // DOS: a write of 0 bytes cuts the file here
  uint32_t length = 0;
  ASSERT_EQ(dos_->FileLength(h, length), 0);
  EXPECT_EQ(length, 3u);
  ASSERT_EQ(dos_->Close(h), 0);
  // Closing ends the handle at once: a second close and a read through the old number are both
  // refused until an open hands that number out again.
  EXPECT_EQ(dos_->Close(h), dos_error::kInvalidHandle);
  EXPECT_EQ(dos_->Read(h, buf, n), dos_error::kInvalidHandle);

  ASSERT_EQ(dos_->Open("DATA.BIN", dos_access::kRead, h), 0);
  // The host file itself is writable. The refusal comes from the access mode given to Open.
  EXPECT_EQ(dos_->Write(h, {buf, 1}, n), dos_error::kAccessDenied);
  dos_->Close(h);
}

// A full disk (here the host's file-size limit) takes what fits and no
// more, and DOS answers without an error; the file statements call that
// "Disk full".
TEST_F(DosTest, AFullDiskWritesWhatFitsWithoutAnError) {
  uint16_t h = 0;
  ASSERT_EQ(dos_->Create("FULL.BIN", 0, h), 0);
  FileStatements& f = dos_->files;
  ASSERT_EQ(f.Open(1, "FULL.REC", FileMode::kRandom, 4), 0);
  const uint8_t text[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
  {
    // The limit object has a block of its own, so it is gone before the files are closed and read
    // back.
    test::FileSizeLimit full(6);
    // Starts at 99 so that the count must come from the call. The first write offers 10 bytes and
    // 6 fit; the second offers 10 and none do. Both return 0.
    uint32_t n = 99;
    EXPECT_EQ(dos_->Write(h, text, n), 0);
    EXPECT_EQ(n, 6u);
    EXPECT_EQ(dos_->Write(h, text, n), 0);
    EXPECT_EQ(n, 0u);
    // With records of 4 bytes and a limit of 6, record 1 fills bytes 0 to 3, record 2 gets bytes 4
    // and 5 in before it stops, and record 3 would start at byte 8. The file is left as "0123"
    // followed by "01", so a failed Put can leave part of a record behind.
    EXPECT_EQ(f.Put(1, 1, {text, 4}), 0);
    EXPECT_EQ(f.Put(1, 2, {text, 4}), rt_error::kDiskFull);  // half of it fits
    EXPECT_EQ(f.Put(1, 3, {text, 4}), rt_error::kDiskFull);  // none of it does
  }
  f.Close(1);
  dos_->Close(h);
  EXPECT_EQ(Get("FULL.BIN"), "012345");
  EXPECT_EQ(Get("FULL.REC"), "012301");
}

TEST_F(DosTest, HandlesRunOutAtFifteenOpenFiles) {
  Put("A.TXT", "");
  std::vector<uint16_t> open;
  uint16_t h = 0;
  while (dos_->Open("A.TXT", dos_access::kRead, h) == 0) open.push_back(h);
  // DOS keeps handles 0 to 4 for its standard devices, so files get five fewer than kMaxHandles
  // and the first one is number 5. Each open takes a handle of its own, even for the same file.
  EXPECT_EQ(open.size(), size_t(Dos::kMaxHandles - 5));
  EXPECT_EQ(dos_->LastError().code, dos_error::kTooManyOpenFiles);
  EXPECT_EQ(open.front(), 5);
  for (uint16_t x : open) dos_->Close(x);
}

TEST_F(DosTest, RandomAccessCreatesOnOpenNeverTruncatesAndReadsZerosPastTheEnd) {
  FileStatements& f = dos_->files;
  // The marker file protocol: open creates it empty, record 1 reads as 0.
  ASSERT_EQ(f.Open(1, "RUVEVOZI.TMP", FileMode::kRandom, 1), 0);
  // The odd starting values here and in `byte` prove that the calls store their zeros, because a
  // call that left its output alone would be noticed.
  uint32_t length = 99;
  ASSERT_EQ(f.Lof(1, length), 0);
  EXPECT_EQ(length, 0u);
  uint8_t byte[1] = {0x55};
  // Reading a record that the file does not have is no error: the buffer is filled with zeros and
  // the end shows through Eof.
  ASSERT_EQ(f.Get(1, 1, byte), 0);
  EXPECT_EQ(byte[0], 0);
  bool eof = false;
  f.Eof(1, eof);
  EXPECT_TRUE(eof);
  f.Close(1);
  EXPECT_EQ(Names(), std::vector<std::string>{"RUVEVOZI.TMP"});

  Put("LIST.$$$", "AAAABBBB");
  ASSERT_EQ(f.Open(2, "list.$$$", FileMode::kRandom, 4), 0);
  ASSERT_EQ(f.Lof(2, length), 0);
  EXPECT_EQ(length, 8u);  // not emptied
  const uint8_t rec[2] = {'C', 'C'};
  // Record 4 starts at byte (4 - 1) * 4 = 12 while the file ends at 8. Bytes 8 to 11 become a gap,
  // and the 2 bytes given are filled up to a record of 4, which makes the length 16.
  ASSERT_EQ(f.Put(2, 4, rec), 0);  // short buffer: the record is padded with zeros
  ASSERT_EQ(f.Lof(2, length), 0);
  EXPECT_EQ(length, 16u);
  uint8_t got[4] = {};
  ASSERT_EQ(f.Get(2, 3, got), 0);  // the gap reads as zeros
  EXPECT_EQ(std::vector<uint8_t>(got, got + 4), std::vector<uint8_t>(4, 0));
  // The last Get was of record 3, so the next record is 4, the one just written.
  ASSERT_EQ(f.Get(2, FileStatements::kNextRecord, got), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(got), 4), std::string("CC\0\0", 4));
  f.Eof(2, eof);
  // The read ended exactly at the end of the file, and Eof is still false. It turns true after a
  // read that goes past the end, as record 5 does.
  EXPECT_FALSE(eof);
  ASSERT_EQ(f.Get(2, 5, got), 0);
  f.Eof(2, eof);
  EXPECT_TRUE(eof);
  uint8_t too_big[5] = {};
  // A buffer longer than the record length is refused, while a shorter one was accepted by Put
  // above.
  EXPECT_EQ(f.Get(2, 1, too_big), rt_error::kBadRecordLength);
  f.Close(2);
  EXPECT_EQ(Get("LIST.$$$"), std::string("AAAABBBB\0\0\0\0CC\0\0", 16));
}

// A DOS file reaches 4 GiB: GET and PUT take a record that lies whole
// below that, SEEK a record that starts below it; past that, error 63 and
// nothing read or written.
TEST_F(DosTest, RandomRecordsEndWhereAFileCanReach) {
  FileStatements& f = dos_->files;
  ASSERT_EQ(f.Open(1, "FAR.DAT", FileMode::kRandom, 128), 0);
  // The division gives 33554431. That record ends 128 bytes short of 4 GiB. The next one starts at
  // 33554431 * 128 = 4294967168, below 4 GiB, but its end reaches 4294967296, one more than a
  // 32-bit length can hold. The one after starts at 4 GiB itself, so even a seek to it fails.
  constexpr uint32_t kLastWhole = 0xFFFFFFFFu / 128;  // the last record the 4 GiB hold whole
  uint8_t record[128] = {};
  struct Step {
    const char* label;
    // Held as a function and run in the loop, because the steps share the position of file 1:
    // reading the next record means something just after the read of the last whole one.
    std::function<uint16_t()> run;
    uint16_t want;
  } steps[] = {
      {"get the last whole record", [&] { return f.Get(1, kLastWhole, record); }, 0},
      {"get the next one", [&] { return f.Get(1, FileStatements::kNextRecord, record); }, rt_error::kBadRecordNumber},
      {"get one past it", [&] { return f.Get(1, kLastWhole + 1, record); }, rt_error::kBadRecordNumber},
      {"put one past it", [&] { return f.Put(1, kLastWhole + 1, record); }, rt_error::kBadRecordNumber},
      {"seek to one past it: it starts below 4 GiB", [&] { return f.Seek(1, kLastWhole + 1); }, 0},
      {"seek to the one after", [&] { return f.Seek(1, kLastWhole + 2); }, rt_error::kBadRecordNumber},
      {"seek to record 0", [&] { return f.Seek(1, 0); }, rt_error::kBadRecordNumber},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.label);
    EXPECT_EQ(s.run(), s.want);
  }
  uint32_t length = 1;
  // Still empty: reading and seeking far past the end does not lengthen a file, and the refused
  // Put wrote nothing.
  ASSERT_EQ(f.Lof(1, length), 0);
  EXPECT_EQ(length, 0u);
  f.Close(1);
}

TEST_F(DosTest, RunTimeErrorNumbers) {
  FileStatements& f = dos_->files;
  Put("HERE.TXT", "x");
  struct Case {
    const char* label;
    // Filled in while the table is built, so the statements run in the order of the push_back
    // calls and the loop merely compares. The order matters, since the cases after "open" need
    // number 3 to be open for input.
    uint16_t got;
    uint16_t want;
  };
  std::vector<Case> cases;
  cases.push_back({"input of a missing file", f.Open(1, "MISSING.TXT", FileMode::kInput), rt_error::kFileNotFound});
  cases.push_back({"file number 0", f.Open(0, "HERE.TXT", FileMode::kInput), rt_error::kBadFileNumber});
  cases.push_back({"file number 256", f.Open(256, "HERE.TXT", FileMode::kInput), rt_error::kBadFileNumber});
  cases.push_back({"wildcard name", f.Open(1, "*.TXT", FileMode::kInput), rt_error::kBadFileName});
  cases.push_back({"bad character", f.Open(1, "A<B.TXT", FileMode::kOutput), rt_error::kBadFileName});
  cases.push_back({"path", f.Open(1, "..\\X.TXT", FileMode::kOutput), rt_error::kPathNotFound});
  cases.push_back({"device", f.Open(1, "NUL", FileMode::kOutput), rt_error::kPathFileAccess});
  cases.push_back({"open", f.Open(3, "HERE.TXT", FileMode::kInput), 0});
  cases.push_back({"already open", f.Open(3, "HERE.TXT", FileMode::kInput), rt_error::kFileAlreadyOpen});
  cases.push_back({"print to input", f.Print(3, "x"), rt_error::kBadFileMode});
  cases.push_back({"get from input", f.Get(3, 1, {}), rt_error::kBadFileMode});
  cases.push_back({"closed number", f.Print(9, "x"), rt_error::kBadFileNumber});
  cases.push_back({"kill missing", f.Kill("NONE*.*"), rt_error::kFileNotFound});
  // Both spellings are one DOS name, so the target already exists, and a change of case alone is
  // refused.
  cases.push_back({"name onto existing", f.Name("HERE.TXT", "here.txt"), rt_error::kFileAlreadyExists});
  cases.push_back({"name missing", f.Name("GONE.TXT", "NEW.TXT"), rt_error::kFileNotFound});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.got, c.want);
  }
  std::string line;
  // The file holds "x" with no line ending. The end of the file closes the last line, so the first
  // read succeeds and the second has nothing left.
  EXPECT_EQ(f.LineInput(3, line), 0);
  EXPECT_EQ(f.LineInput(3, line), rt_error::kInputPastEnd);
  f.CloseAll();
  EXPECT_EQ(f.FreeFile(), 1);
}

// A host file without its owner's write bit is a file with DOS's read-only
// attribute, whoever runs the tests.
TEST_F(DosTest, ReadOnlyHostFilesOpenForRandomAccessButRefuseWrites) {
  Put("KWZICON1.ICO", "icon");
  // Clears the owner's write bit. A superuser could still write to the file on the host, so the
  // refusals below have to come from this bit and cannot rely on a failing host call.
  fs::permissions(dir_ / "KWZICON1.ICO", fs::perms::owner_read | fs::perms::group_read);
  FileStatements& f = dos_->files;
  ASSERT_EQ(f.Open(1, "KWZICON1.ICO", FileMode::kRandom, 1), 0);
  uint32_t length = 0;
  f.Lof(1, length);
  EXPECT_EQ(length, 4u);
  const uint8_t b[1] = {'X'};
  // The random open succeeded in spite of the attribute, so the error appears at the first write.
  // Opening for output is refused at once, as it would empty the file, and so is deleting it.
  EXPECT_EQ(f.Put(1, 1, b), rt_error::kPathFileAccess);
  f.Close(1);
  EXPECT_EQ(f.Open(1, "KWZICON1.ICO", FileMode::kOutput), rt_error::kPathFileAccess);
  EXPECT_EQ(f.Kill("KWZICON1.ICO"), rt_error::kPathFileAccess);
}

TEST_F(DosTest, TextFilesWriteCrLfAndReadCrLfLfOrCr) {
  FileStatements& f = dos_->files;
  ASSERT_EQ(f.Open(1, "PANEL.PAN", FileMode::kOutput), 0);
  f.Print(1, "*DEMO");
  // The false leaves out the line ending, so "09" and the "AB" printed next share one line.
  f.Print(1, "09", false);
  f.Print(1, "AB");
  f.Close(1);
  EXPECT_EQ(Get("PANEL.PAN"), "*DEMO\r\n09AB\r\n");
  // Append continues behind the last CR LF, keeping what the output open wrote before.
  ASSERT_EQ(f.Open(1, "PANEL.PAN", FileMode::kAppend), 0);
  f.Print(1, "&NEXT");
  f.Close(1);
  EXPECT_EQ(Get("PANEL.PAN"), "*DEMO\r\n09AB\r\n&NEXT\r\n");

  // "old mac" ends at a lone CR, since another CR follows it, and the CR LF after that makes an
  // empty line. The byte 1A ends the text, so "last" is the final line and what follows it is not
  // read. The literal is split there because a hex escape would otherwise swallow the "a" of
  // "after".
  Put("HELP.HLP", std::string("dos line\r\nunix line\nold mac\r\r\nlast") + "\x1A" + "after the end");
  ASSERT_EQ(f.Open(2, "HELP.HLP", FileMode::kInput), 0);
  std::vector<std::string> lines;
  std::string line;
  bool eof = false;
  // Eof is asked before each line because reading at the end is an error. At the 1A byte it must
  // already be true, or the assertion inside the loop would fail.
  while (f.Eof(2, eof) == 0 && !eof) {
    ASSERT_EQ(f.LineInput(2, line), 0);
    lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"dos line", "unix line", "old mac", "", "last"}));
  EXPECT_EQ(f.LineInput(2, line), rt_error::kInputPastEnd);
  f.Close(2);

  ASSERT_EQ(f.Open(3, "HELP.HLP", FileMode::kInput), 0);
  std::string bytes;
  // Four bytes are taken first, and then far more are asked for than the file has left, which is
  // an error and not a short answer.
  ASSERT_EQ(f.InputBytes(3, 4, bytes), 0);
  EXPECT_EQ(bytes, "dos ");
  EXPECT_EQ(f.InputBytes(3, 1000, bytes), rt_error::kInputPastEnd);
  f.Close(3);
}

TEST_F(DosTest, FindFirstNextInNameOrderWithDosDtaLayout) {
  Put("ZED.ICO", "zz");
  Put("abc.ico", std::string(1234, 'a'));
  Put("MID.ICO", "");
  Put("OTHER.PTR", "");
  // This name has no 8.3 form, so it must be missing from the results although its ending fits the
  // mask. The directory made next fits the mask too and is left out because the search does not
  // ask for directories.
  Put("not a dos name.ico", "");
  fs::create_directory(dir_ / "PICS.ICO");
  Stamp("abc.ico");
  dos_->SetDta(0x2000, 0x10);
  const uint32_t dta = Linear(0x2000, 0x10);
  // Blanks show exactly what the search writes: "ABC.ICO" and its closing zero take 8 of the 13
  // bytes, and the other 5 must stay blank.
  for (int i = 0; i < 13; ++i) memory_.Write8(dta + dta::kName + uint32_t(i), ' ');

  ASSERT_EQ(dos_->FindFirst("*.ico", 0), 0);
  EXPECT_EQ(memory_.Read8(dta + dta::kAttribute), dos_attr::kArchive);
  EXPECT_EQ(memory_.Read32(dta + dta::kSize), 1234u);
  // A DOS date packs the year since 1980 from bit 9, the month from bit 5 and the day below. The
  // time packs the hour from bit 11, the minute from bit 5 and half the seconds below, so 10
  // seconds are stored as 5.
  EXPECT_EQ(memory_.Read16(dta + dta::kDate), (14 << 9) | (6 << 5) | 15);  // 1994-06-15
  EXPECT_EQ(memory_.Read16(dta + dta::kTime), (12 << 11) | (0 << 5) | 5);  // 12:00:10
  const std::string name_field(reinterpret_cast<const char*>(memory_.Window(dta + dta::kName, 13).data()), 13);
  EXPECT_EQ(name_field, std::string("ABC.ICO\0     ", 13));

  std::vector<std::string> names{"ABC.ICO"};
  while (dos_->FindNext() == 0)
    names.push_back(reinterpret_cast<const char*>(memory_.Window(dta + dta::kName, 13).data()));
  // Sorted by DOS name: ZED.ICO was created first and comes last.
  EXPECT_EQ(names, (std::vector<std::string>{"ABC.ICO", "MID.ICO", "ZED.ICO"}));
  EXPECT_EQ(dos_->LastError().code, dos_error::kNoMoreFiles);

  // Directories only when the attribute asks for them.
  ASSERT_EQ(dos_->FindFirst("P*.ICO", dos_attr::kDirectory), 0);
  EXPECT_EQ(memory_.Read8(dta + dta::kAttribute), dos_attr::kDirectory);
  // A find first that matches nothing reports no more files and not file not found, unlike opening
  // a missing file. A mask with a path in it fails earlier, on the path.
  EXPECT_EQ(dos_->FindFirst("*.GIF", 0), dos_error::kNoMoreFiles);
  EXPECT_EQ(dos_->FindFirst("..\\*.*", 0), dos_error::kPathNotFound);
}

// A folder with every kind of host entry a search must sort out: names in
// several cases for one DOS name, names whose order differs between the
// directory form and the text, directories, a read-only file, links, a pipe
// and names DOS cannot show. Sizes tell the host files apart.
class DosListingTest : public DosTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it creates dir_, where everything below is placed.
    DosTest::SetUp();
    const struct {
      const char* host;
      size_t size;
    } files[] = {
        {"README.TXT", 10}, {"readme.txt", 20}, {"ReadMe.txt", 30},  // the upper-case one is the DOS file
        {"mixed.Dat", 5},   {"MIXED.dat", 6},                          // none upper case: the smallest name
        {"A", 3},           {"A!", 1},          {"A.X", 2},   {"a-", 4},  {"A0", 0},  {"A_", 11}, {"A~", 12},
        {"_START", 13},     {"~TMP.$$$", 14},   {"$$$.$$$", 15}, {"1.TXT", 16}, {"@AT", 17}, {"lower.txt", 7},
        {"ABCDEFGH.IJK", 8}, {"RO.TXT", 9},     {"{BRACE}.(P)", 18}, {"Z", 19}, {"TOOLS", 21}, {"data", 22},
        {"longfilename.txt", 1}, {"a b.txt", 1}, {"trailing.", 1}, {".hidden", 1}, {"x.y.z", 1},
        {"CON.TXT", 1},     {"com1.dat", 1},
    };
    for (const auto& f : files) Put(f.host, std::string(f.size, 'x'));
    // DATA and tools each share a DOS name with a file of the other case, data and TOOLS. In both
    // pairs the upper-case entry wins, whichever kind it is. The host file system must keep names
    // apart by case for these pairs to exist at all.
    for (const char* d : {"SUBDIR", "pics", "DIR.EXT", "tools", "DATA"}) fs::create_directory(dir_ / d);
    fs::create_symlink(dir_ / "README.TXT", dir_ / "LINK.TXT");
    fs::create_directory_symlink(dir_ / "SUBDIR", dir_ / "LINKDIR");
    ASSERT_EQ(::mkfifo((dir_ / "PIPE.FIF").c_str(), 0644), 0);
    fs::permissions(dir_ / "RO.TXT", fs::perms::owner_read | fs::perms::group_read);
    // Stamping waits until the files are written, because writing sets the modification time
    // again. Links are passed over, and A0 and Z then get stamps of their own.
    for (const auto& e : fs::directory_iterator(dir_))
      if (!e.is_symlink()) StampAt(e.path().filename().string(), 1994, 6, 15, 12, 0, 10);
    // The listing shows this as 1 January 1980 at midnight, the earliest date DOS can store: year
    // 0, month 1, day 1, which packs to (1 << 5) | 1.
    StampAt("A0", 1975, 1, 1, 0, 0, 0);  // before DOS's epoch
    // The last stamp of 2005: the year is stored as 25, and the 58 seconds as 29.
    StampAt("Z", 2005, 12, 31, 23, 59, 58);
  }

  // 15 June 1994 packs to 14 * 512 + 6 * 32 + 15 = 7375, and 12:00:10 to 12 * 2048 + 5 = 24581.
  static constexpr uint16_t kDate = (14 << 9) | (6 << 5) | 15, kTime = (12 << 11) | 5;
  static constexpr uint8_t kA = dos_attr::kArchive, kD = dos_attr::kDirectory;
  // Everything a search with every attribute finds, in its order.
  const std::vector<Row> all_{
      {"$$$.$$$", kA, 15, kDate, kTime},
      {"1.TXT", kA, 16, kDate, kTime},
      {"@AT", kA, 17, kDate, kTime},
      {"A", kA, 3, kDate, kTime},
      {"A!", kA, 1, kDate, kTime},
      {"A-", kA, 4, kDate, kTime},
      {"A.X", kA, 2, kDate, kTime},
      {"A0", kA, 0, (1 << 5) | 1, 0},
      {"ABCDEFGH.IJK", kA, 8, kDate, kTime},
      {"A_", kA, 11, kDate, kTime},
      {"A~", kA, 12, kDate, kTime},
      {"DATA", kD, 0, kDate, kTime},  // the upper-case directory hides the file "data"
      {"DIR.EXT", kD, 0, kDate, kTime},
      {"LOWER.TXT", kA, 7, kDate, kTime},
      {"MIXED.DAT", kA, 6, kDate, kTime},
      {"PICS", kD, 0, kDate, kTime},
      {"README.TXT", kA, 10, kDate, kTime},
      {"RO.TXT", kA | dos_attr::kReadOnly, 9, kDate, kTime},
      {"SUBDIR", kD, 0, kDate, kTime},
      {"TOOLS", kA, 21, kDate, kTime},  // the upper-case file hides the directory "tools"
      {"Z", kA, 19, (25 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29},
      {"_START", kA, 13, kDate, kTime},
      {"{BRACE}.(P)", kA, 18, kDate, kTime},
      {"~TMP.$$$", kA, 14, kDate, kTime},
  };
  // The host file behind each DOS name whose host name differs.
  std::string HostOf(const std::string& name) {
    // A name that is not in this map is spelled on the host just as DOS shows it.
    static const std::map<std::string, std::string> differ{
        {"A-", "a-"}, {"LOWER.TXT", "lower.txt"}, {"MIXED.DAT", "MIXED.dat"}, {"PICS", "pics"}};
    auto it = differ.find(name);
    return it == differ.end() ? name : it->second;
  }
  // Rows come out in the order the names are given, so a caller must list them in search order. A
  // name that all_ lacks makes the count differ and fails the test, so a misspelt expectation
  // cannot pass unnoticed.
  std::vector<Row> Only(std::initializer_list<const char*> names) {
    std::vector<Row> out;
    for (const char* n : names)
      for (const Row& r : all_)
        if (r.name == n) out.push_back(r);
    EXPECT_EQ(out.size(), names.size());
    return out;
  }
};

TEST_F(DosListingTest, SearchesListNamesAttributesSizesAndStampsInNameOrder) {
  // The read-only and archive bits are not needed here: a search with attribute 0 finds RO.TXT as
  // well.
  constexpr uint16_t kAll = dos_attr::kDirectory | dos_attr::kHidden | dos_attr::kSystem;
  std::vector<Row> files;
  // What a search without the directory bit should find: the same order with the directories taken
  // out.
  for (const Row& r : all_)
    if (!(r.attribute & dos_attr::kDirectory)) files.push_back(r);
  // Twins are settled before the attribute is applied. With attribute 0, "data" finds nothing,
  // because the directory DATA owns the name and is then left out, and the host file data does not
  // step in for it. In "a?" the question mark also matches the blank padding, so plain A is among
  // the results.
  struct Case {
    const char* mask;
    uint16_t attribute;
    std::vector<Row> rows;
    uint16_t error;  // of find first when nothing is found
  } cases[] = {
      {"*.*", kAll, all_, 0},
      {"*.*", dos_attr::kDirectory, all_, 0},
      {"*.*", 0, files, 0},
      {"*.*", dos_attr::kHidden | dos_attr::kSystem, files, 0},
      {"*", 0, Only({"@AT", "A", "A!", "A-", "A0", "A_", "A~", "TOOLS", "Z", "_START"}), 0},
      {"*", kAll,
       Only({"@AT", "A", "A!", "A-", "A0", "A_", "A~", "DATA", "PICS", "SUBDIR", "TOOLS", "Z", "_START"}), 0},
      {"a?", 0, Only({"A", "A!", "A-", "A0", "A_", "A~"}), 0},
      {"?.*", 0, Only({"1.TXT", "A", "A.X", "Z"}), 0},
      {"*.TXT", kAll, Only({"1.TXT", "LOWER.TXT", "README.TXT", "RO.TXT"}), 0},
      {"r*.*", 0, Only({"README.TXT", "RO.TXT"}), 0},
      {"*.$$$", 0, Only({"$$$.$$$", "~TMP.$$$"}), 0},
      {"readme.txt", 0, Only({"README.TXT"}), 0},
      {"Mixed.Dat", 0, Only({"MIXED.DAT"}), 0},
      {"LOWER.TXT", 0, Only({"LOWER.TXT"}), 0},
      {"ro.txt", 0, Only({"RO.TXT"}), 0},
      {"pics", kAll, Only({"PICS"}), 0},
      {"tools", kAll, Only({"TOOLS"}), 0},
      {"pics", 0, {}, dos_error::kNoMoreFiles},
      {"data", 0, {}, dos_error::kNoMoreFiles},
      {"LINK.TXT", kAll, {}, dos_error::kNoMoreFiles},
      {"LINKDIR", kAll, {}, dos_error::kNoMoreFiles},
      {"PIPE.FIF", kAll, {}, dos_error::kNoMoreFiles},
      {"longfilename.txt", kAll, {}, dos_error::kNoMoreFiles},  // LONGFILE.TXT
      {"trailing", kAll, {}, dos_error::kNoMoreFiles},
      {"*.GIF", kAll, {}, dos_error::kNoMoreFiles},
      {"*.*", dos_attr::kVolume, {}, dos_error::kNoMoreFiles},
      {"CON.TXT", kAll, {}, dos_error::kAccessDenied},
      {"..\\*.*", kAll, {}, dos_error::kPathNotFound},
      {"A B.*", kAll, {}, dos_error::kPathNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + " attribute " + std::to_string(c.attribute));
    uint16_t end = 0;
    EXPECT_EQ(Listing(c.mask, c.attribute, &end), c.rows);
    // A listing with at least one row ends with no more files. An empty one ends with find first's
    // own error, which may be about the path or a device name.
    EXPECT_EQ(end, c.rows.empty() ? c.error : dos_error::kNoMoreFiles);
    EXPECT_EQ(dos_->LastError().code, end);
    // The same entries, host names and all, through the list interface.
    std::vector<DirEntry> found;
    // The list interface returns 0 as soon as it found something, where the DTA search has to run
    // into an error to end.
    EXPECT_EQ(dos_->Search(c.mask, c.attribute, found), c.rows.empty() ? c.error : 0);
    ASSERT_EQ(found.size(), c.rows.size());
    for (size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(FcbToText(found[i].name), c.rows[i].name);
      EXPECT_EQ(found[i].host_name, HostOf(c.rows[i].name));
      EXPECT_EQ(found[i].attribute, c.rows[i].attribute);
      EXPECT_EQ(found[i].size, c.rows[i].size);
      EXPECT_EQ(found[i].date, c.rows[i].date);
      EXPECT_EQ(found[i].time, c.rows[i].time);
    }
  }
  // FILES lists the same normal files.
  std::vector<std::string> names, want;
  // The statement takes no attribute, so its result is compared with the list that has no
  // directories in it.
  ASSERT_EQ(dos_->files.Files("*.*", names), 0);
  for (const Row& r : files) want.push_back(r.name);
  EXPECT_EQ(names, want);
}

TEST_F(DosListingTest, NamesOpenTheHostFileTheListingShows) {
  struct Case {
    const char* name;
    uint8_t access;
    uint16_t error;
    // The sizes differ between twins, so the length gives the host file away. A host file
    // readme.txt with 20 bytes exists, yet opening that very name must give 10, the size of
    // README.TXT. MIXED.DAT must give 6 and not 5, since M sorts before m.
    uint32_t length;  // of the file opened: which host file it is
  } cases[] = {
      {"readme.txt", dos_access::kRead, 0, 10},   {"ReadMe.Txt", dos_access::kReadWrite, 0, 10},
      {"MIXED.DAT", dos_access::kRead, 0, 6},     {"lower.txt", dos_access::kRead, 0, 7},
      {"LOWER.TXT", dos_access::kWrite, 0, 7},    {"A-", dos_access::kRead, 0, 4},
      {"A!", dos_access::kRead, 0, 1},            {"A.X", dos_access::kRead, 0, 2},
      {"tools", dos_access::kRead, 0, 21},        {"~tmp.$$$", dos_access::kRead, 0, 14},
      {"{brace}.(p)", dos_access::kRead, 0, 18},  {"RO.TXT", dos_access::kRead, 0, 9},
      {"ro.txt", dos_access::kReadWrite, dos_error::kAccessDenied, 0},
      {"pics", dos_access::kRead, dos_error::kAccessDenied, 0},
      {"DATA", dos_access::kRead, dos_error::kAccessDenied, 0},
      {"link.txt", dos_access::kRead, dos_error::kFileNotFound, 0},
      {"PIPE.FIF", dos_access::kRead, dos_error::kFileNotFound, 0},
      {"longfilename.txt", dos_access::kRead, dos_error::kFileNotFound, 0},
      {"trailing", dos_access::kRead, dos_error::kFileNotFound, 0},
      {"x.y", dos_access::kRead, dos_error::kFileNotFound, 0},
      {"con.txt", dos_access::kRead, dos_error::kAccessDenied, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint16_t h = 0;
    EXPECT_EQ(dos_->Open(c.name, c.access, h), c.error);
    // A refused open gave no usable handle, so there is nothing to measure or to close.
    if (c.error) continue;
    uint32_t length = 0;
    EXPECT_EQ(dos_->FileLength(h, length), 0);
    EXPECT_EQ(length, c.length);
    dos_->Close(h);
  }
  // Creating over a name rewrites the file the name stands for.
  uint16_t h = 0;
  ASSERT_EQ(dos_->Create("mixed.dat", 0, h), 0);
  dos_->Close(h);
  EXPECT_EQ(fs::file_size(dir_ / "MIXED.dat"), 0u);
  // The hidden twin keeps its 5 bytes, so the create emptied one host file and not both.
  EXPECT_EQ(fs::file_size(dir_ / "mixed.Dat"), 5u);
  EXPECT_EQ(dos_->Create("SUBDIR", 0, h), dos_error::kAccessDenied);
  // A lower-case "tools" still means the file TOOLS. The directory of that exact spelling is
  // hidden and must survive, as the last check confirms.
  EXPECT_EQ(dos_->Create("tools", 0, h), 0);
  dos_->Close(h);
  EXPECT_EQ(fs::file_size(dir_ / "TOOLS"), 0u);
  EXPECT_TRUE(fs::is_directory(dir_ / "tools"));
}

// What another program does to the folder directly on the host, between two
// searches or two opens: seen by the very next one. Each change runs twice:
// once with the folder read right after it was last changed (within one
// tick of the host's clock, so a change may leave its modification time as
// it is), and once with the folder quiet for a while before it is read (so
// what DOS knows of it is taken as settled, and only the folder's status
// tells the change).
TEST_F(DosTest, HostChangesBetweenSearchesAreSeenByTheNextSearchAndOpen) {
  using std::chrono::milliseconds;
  struct Case {
    const char* label;
    // Both take the folder as an argument, so that one table can serve the two passes, each of
    // which has a folder of its own.
    std::function<void(const fs::path&)> setup, change;
    const char* name;              // the DOS name looked at afterwards
    uint16_t open_error;           // of opening it for reading
    uint32_t length;               // its length then
    bool listed;                   // whether a search lists it
    uint8_t attribute;             // and its attribute there
  };
  // The case functions hold this helper by reference, so it must live as long as the table does.
  // Its size argument is what later tells one version of a file from another.
  auto put = [](const fs::path& dir, const char* name, size_t size) {
    std::ofstream(dir / name, std::ios::binary) << std::string(size, 'h');
  };
  const uint8_t kA = dos_attr::kArchive;
  // The cases run in order and leave their files behind. The last one depends on that: its link
  // points at grow.dat, which the "grown" case made, so a link wrongly followed would open 50
  // bytes instead of failing for want of a target.
  const std::vector<Case> cases = {
      {"a lower-case file added", [](const fs::path&) {}, [&](const fs::path& d) { put(d, "late.txt", 3); },
       "LATE.TXT", 0, 3, true, kA},
      {"an upper-case file added", [](const fs::path&) {}, [&](const fs::path& d) { put(d, "UPPER.TXT", 4); },
       "upper.txt", 0, 4, true, kA},
      {"a lower-case file removed", [&](const fs::path& d) { put(d, "gone.txt", 1); },
       [](const fs::path& d) { fs::remove(d / "gone.txt"); }, "GONE.TXT", dos_error::kFileNotFound, 0, false, 0},
      {"an upper-case file removed", [&](const fs::path& d) { put(d, "GONE2.TXT", 1); },
       [](const fs::path& d) { fs::remove(d / "GONE2.TXT"); }, "gone2.txt", dos_error::kFileNotFound, 0, false, 0},
      {"renamed away", [&](const fs::path& d) { put(d, "old.txt", 2); },
       [](const fs::path& d) { fs::rename(d / "old.txt", d / "other.txt"); }, "OLD.TXT", dos_error::kFileNotFound, 0,
       false, 0},
      {"renamed to", [&](const fs::path& d) { put(d, "src.txt", 5); },
       [](const fs::path& d) { fs::rename(d / "src.txt", d / "dest.txt"); }, "DEST.TXT", 0, 5, true, kA},
      {"an upper-case twin added", [&](const fs::path& d) { put(d, "twin.txt", 6); },
       [&](const fs::path& d) { put(d, "TWIN.TXT", 7); }, "Twin.Txt", 0, 7, true, kA},
      {"a smaller twin added", [&](const fs::path& d) { put(d, "pair.txt", 6); },
       [&](const fs::path& d) { put(d, "Pair.txt", 8); }, "PAIR.TXT", 0, 8, true, kA},
      {"the upper-case twin removed", [&](const fs::path& d) { put(d, "duo.txt", 9), put(d, "DUO.TXT", 1); },
       [](const fs::path& d) { fs::remove(d / "DUO.TXT"); }, "DUO.TXT", 0, 9, true, kA},
      {"grown", [&](const fs::path& d) { put(d, "grow.dat", 1); }, [&](const fs::path& d) { put(d, "grow.dat", 50); },
       "GROW.DAT", 0, 50, true, kA},
      {"made read-only", [&](const fs::path& d) { put(d, "lock.dat", 2); },
       [](const fs::path& d) { fs::permissions(d / "lock.dat", fs::perms::owner_read); }, "LOCK.DAT", 0, 2, true,
       kA | dos_attr::kReadOnly},
      {"a file replaced by a directory", [&](const fs::path& d) { put(d, "swap.dat", 2); },
       [](const fs::path& d) { fs::remove(d / "swap.dat"), fs::create_directory(d / "swap.dat"); }, "SWAP.DAT",
       dos_error::kAccessDenied, 0, true, dos_attr::kDirectory},
      {"a link put in place of a file", [&](const fs::path& d) { put(d, "hop.dat", 2); },
       [](const fs::path& d) { fs::remove(d / "hop.dat"), fs::create_symlink(d / "grow.dat", d / "hop.dat"); },
       "HOP.DAT", dos_error::kFileNotFound, 0, false, 0},
  };
  // Each pass gets a fresh folder and a fresh Dos, so nothing learned in the first can help or
  // spoil the second.
  for (const bool pause : {false, true}) {
    const fs::path dir = root_ / (pause ? "paused" : "at_once");
    fs::create_directory(dir);
    // F1.DAT is one of these. It is opened below as a name that stays the same throughout.
    for (int i = 0; i < 50; ++i) put(dir, ("f" + std::to_string(i) + ".dat").c_str(), 1);
    DosConfig config = config_;
    config.host_directory = dir.string();
    Dos dos(memory_, config);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.label) + (pause ? ", after a pause" : ", at once"));
      c.setup(dir);
      if (pause) std::this_thread::sleep_for(milliseconds(50));
      // Read the folder every way there is, then change it behind DOS's back.
      ListedNames(dos, "*.*");
      // Opens the name about to change, one that does not change and one that does not exist. Had
      // DOS remembered any of these answers, found or not found, the checks after the change would
      // show whether it went stale.
      OpenLength(dos, c.name);
      OpenLength(dos, "F1.DAT");
      OpenLength(dos, "NOTHERE.TXT");
      c.change(dir);
      // The open comes before any new search, so it must notice the change by itself and not
      // profit from a search that has just read the folder.
      EXPECT_EQ(OpenLength(dos, c.name), std::make_pair(c.open_error, c.length));
      const std::vector<Row> rows = Listing(dos, "*.*", dos_attr::kDirectory);
      // The table spells some names in mixed case, such as Twin.Txt, while a listing is in upper
      // case. Parsing the name and turning it back into text gives TWIN.TXT, the form to look for.
      const std::string name = [&] {
        FcbName f;
        ParseDosName(c.name, 'C', false, f);
        return FcbToText(f);
      }();
      auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.name == name; });
      // An assertion and not an expectation, because `it` is read below and points at a row just
      // when the name was listed.
      ASSERT_EQ(it != rows.end(), c.listed);
      if (c.listed) {
        EXPECT_EQ(it->attribute, c.attribute);
        // A directory cannot be opened, so its case has no file length to compare with the listed
        // size.
        if (!(c.attribute & dos_attr::kDirectory)) {
          EXPECT_EQ(it->size, c.length);
        }
      }
      // The other way round: a search first, then the open.
      EXPECT_EQ(OpenLength(dos, c.name), std::make_pair(c.open_error, c.length));
    }
    // Many changes within one tick of the clock, each looked at at once.
    for (int i = 0; i < 20; ++i) {
      // Every round uses a new name of at most eight characters. It is opened just after it
      // appears and again just after it goes, so both a remembered miss and a remembered hit would
      // be caught.
      const std::string n = "burst" + std::to_string(i) + ".txt";
      put(dir, n.c_str(), size_t(i));
      EXPECT_EQ(OpenLength(dos, n).first, 0) << n;
      fs::remove(dir / n);
      EXPECT_EQ(OpenLength(dos, n).first, dos_error::kFileNotFound) << n;
    }
  }
}

// What a program does through DOS itself is seen at once, by every service.
TEST_F(DosTest, RenamesDeletesAndCreatesThroughDosAreSeenAtOnce) {
  for (int i = 0; i < 50; ++i) Put("f" + std::to_string(i) + ".dat", "1");
  Put("lower.txt", "abc");
  Put("MIXED.dat", "abcd");
  Put("README.TXT", "1");
  Put("readme.txt", "22");
  FileStatements& f = dos_->files;
  // Runs a whole new search on each call, through the DTA at 2000:0, so the answer describes the
  // folder at that moment.
  auto listed = [&](const std::string& name) {
    const std::vector<std::string> names = ListedNames(*dos_, "*.*");
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  ASSERT_TRUE(listed("LOWER.TXT"));
  ASSERT_EQ(OpenLength(*dos_, "lower.txt"), std::make_pair(uint16_t(0), 3u));

  // The new name is written in upper case, so the host file becomes MOVED.TXT.
  ASSERT_EQ(dos_->Rename("lower.txt", "moved.txt"), 0);
  EXPECT_EQ(OpenLength(*dos_, "LOWER.TXT").first, dos_error::kFileNotFound);
  EXPECT_EQ(OpenLength(*dos_, "MOVED.TXT"), std::make_pair(uint16_t(0), 3u));
  EXPECT_FALSE(listed("LOWER.TXT"));
  EXPECT_TRUE(listed("MOVED.TXT"));
  EXPECT_TRUE(fs::exists(dir_ / "MOVED.TXT"));
  // DOS itself answers access denied when the target exists. The NAME statement further down turns
  // the same situation into its own file-already-exists error.
  EXPECT_EQ(dos_->Rename("MOVED.TXT", "readme.txt"), dos_error::kAccessDenied);
  EXPECT_EQ(dos_->Rename("lower.txt", "again.txt"), dos_error::kFileNotFound);

  ASSERT_EQ(dos_->Delete("mixed.dat"), 0);
  EXPECT_EQ(OpenLength(*dos_, "MIXED.DAT").first, dos_error::kFileNotFound);
  EXPECT_FALSE(listed("MIXED.DAT"));
  EXPECT_EQ(dos_->Delete("mixed.dat"), dos_error::kFileNotFound);

  // Deleting the upper-case twin leaves the other host file as the DOS file.
  ASSERT_EQ(dos_->Delete("README.TXT"), 0);
  // Two bytes long, so this is the former readme.txt, which held "22" and was hidden until now.
  EXPECT_EQ(OpenLength(*dos_, "README.TXT"), std::make_pair(uint16_t(0), 2u));
  EXPECT_TRUE(listed("README.TXT"));
  ASSERT_EQ(dos_->Delete("README.TXT"), 0);
  EXPECT_EQ(OpenLength(*dos_, "README.TXT").first, dos_error::kFileNotFound);
  EXPECT_FALSE(listed("README.TXT"));

  uint16_t h = 0;
  ASSERT_EQ(dos_->Create("fresh.dat", 0, h), 0);
  dos_->Close(h);
  EXPECT_EQ(OpenLength(*dos_, "FRESH.DAT"), std::make_pair(uint16_t(0), 0u));
  EXPECT_TRUE(listed("FRESH.DAT"));
  EXPECT_EQ(f.Name("FRESH.DAT", "F1.DAT"), rt_error::kFileAlreadyExists);
  ASSERT_EQ(f.Name("fresh.dat", "stale.dat"), 0);
  EXPECT_EQ(OpenLength(*dos_, "FRESH.DAT").first, dos_error::kFileNotFound);
  EXPECT_EQ(OpenLength(*dos_, "STALE.DAT").first, 0);
  // The single ? takes F0.DAT to F9.DAT. F10.DAT has one character too many and stays, which the
  // opens below check from both sides.
  ASSERT_EQ(f.Kill("F?.DAT"), 0);
  EXPECT_EQ(OpenLength(*dos_, "F1.DAT").first, dos_error::kFileNotFound);
  EXPECT_EQ(OpenLength(*dos_, "F10.DAT").first, 0);
  EXPECT_EQ(ListedNames(*dos_, "F?.DAT"), std::vector<std::string>{});
  ASSERT_EQ(dos_->Shell("DEL stale.dat >nul"), 0);
  EXPECT_EQ(OpenLength(*dos_, "STALE.DAT").first, dos_error::kFileNotFound);
  // The redirection creates its file inside the shell service, and that file must be visible to
  // the open and the search that follow.
  ASSERT_EQ(dos_->Shell("DIR F1*.* > list.$$$"), 0);
  EXPECT_EQ(OpenLength(*dos_, "LIST.$$$").first, 0);
  EXPECT_TRUE(listed("LIST.$$$"));
}

// Searches keep their place in the DTA, however many there are and whatever
// the program does with the DTAs meanwhile.
TEST_F(DosTest, SearchesInSeveralDtasAdvanceIndependently) {
  for (const char* n : {"A.DAT", "B.DAT", "C.DAT", "D.DAT", "E.DAT", "X.TXT", "Y.TXT", "Z.TXT"}) Put(n, n);
  auto name_at = [&](uint32_t dta) { return std::string(reinterpret_cast<const char*>(memory_.Window(dta + dta::kName, 13).data())); };
  // The three DTAs lie 0x1000 bytes apart, so none overlaps another.
  const uint32_t one = Linear(0x2000, 0), two = Linear(0x2100, 0), three = Linear(0x2200, 0);
  dos_->SetDta(0x2000, 0);
  ASSERT_EQ(dos_->FindFirst("*.DAT", 0), 0);
  dos_->SetDta(0x2100, 0);
  ASSERT_EQ(dos_->FindFirst("*.TXT", 0), 0);
  std::vector<std::string> dat{name_at(one)}, txt{name_at(two)};
  dos_->SetDta(0x2000, 0);
  ASSERT_EQ(dos_->FindNext(), 0);
  dat.push_back(name_at(one));
  // A copy of the DTA carries the search on from where it was taken.
  for (uint32_t i = 0; i < dta::kLength; ++i) memory_.Write8(three + i, memory_.Read8(one + i));
  // Takes one step in each search per round. The first yields C, D, E and the second Y, Z, so the
  // second is asked again after its end and must keep reporting the end while the first goes on.
  for (;;) {
    dos_->SetDta(0x2100, 0);
    const bool more_txt = dos_->FindNext() == 0;
    if (more_txt) txt.push_back(name_at(two));
    dos_->SetDta(0x2000, 0);
    const bool more_dat = dos_->FindNext() == 0;
    if (more_dat) dat.push_back(name_at(one));
    if (!more_txt && !more_dat) break;
  }
  EXPECT_EQ(dat, (std::vector<std::string>{"A.DAT", "B.DAT", "C.DAT", "D.DAT", "E.DAT"}));
  EXPECT_EQ(txt, (std::vector<std::string>{"X.TXT", "Y.TXT", "Z.TXT"}));
  std::vector<std::string> copied;
  dos_->SetDta(0x2200, 0);
  while (dos_->FindNext() == 0) copied.push_back(name_at(three));
  // The copy was taken after A and B, so it goes on with C, even though the search it was copied
  // from has since finished.
  EXPECT_EQ(copied, (std::vector<std::string>{"C.DAT", "D.DAT", "E.DAT"}));
  // After the end the DTA stays at the end.
  EXPECT_EQ(dos_->FindNext(), dos_error::kNoMoreFiles);
  // A DTA used for a new search starts it afresh.
  ASSERT_EQ(dos_->FindFirst("?.TXT", 0), 0);
  EXPECT_EQ(name_at(three), "X.TXT");
  ASSERT_EQ(dos_->FindNext(), 0);
  EXPECT_EQ(name_at(three), "Y.TXT");
}

// A search lists the folder as find first found it: an entry deleted since
// (through DOS or on the host) is skipped, one that appears waits for the
// next search, and each entry's attribute and size are as find next finds
// them.
TEST_F(DosTest, ASearchInProgressKeepsItsPlaceWhileTheFolderChanges) {
  // Each file starts with one byte, so the 5 bytes of "grown" show that find next looks at the
  // file again instead of repeating the size known at the start.
  for (const char* n : {"A.DAT", "B.DAT", "C.DAT", "D.DAT", "E.DAT", "F.DAT", "G.DAT"}) Put(n, "1");
  const uint32_t dta = Linear(0x2000, 0);
  dos_->SetDta(0x2000, 0);
  std::vector<std::string> seen;
  // Delete every file as it is found, as a clean-up loop does.
  for (uint16_t e = dos_->FindFirst("*.DAT", 0); e == 0; e = dos_->FindNext()) {
    seen.push_back(ReadDta(dta).name);
    if (seen.back() == "B.DAT") {
      fs::remove(dir_ / "D.DAT");                          // gone before it is reached
      Put("BB.DAT", "new");                                // after the search began
      Put("E.DAT", "grown");                               // larger since find first
      fs::permissions(dir_ / "F.DAT", fs::perms::owner_read);  // read-only since
    }
    if (seen.back() == "E.DAT") {
      EXPECT_EQ(ReadDta(dta).size, 5u);
    }
    if (seen.back() == "F.DAT") {
      EXPECT_EQ(ReadDta(dta).attribute, dos_attr::kArchive | dos_attr::kReadOnly);
      // A read-only file cannot be deleted, so this one is passed over. The loop's find next still
      // runs after the continue.
      continue;
    }
    EXPECT_EQ(dos_->Delete(seen.back()), 0) << seen.back();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"A.DAT", "B.DAT", "C.DAT", "E.DAT", "F.DAT", "G.DAT"}));
  // BB.DAT was missing from `seen` but turns up here, in a new search, next to the one file that
  // was not deleted.
  EXPECT_EQ(ListedNames(*dos_, "*.*"), (std::vector<std::string>{"BB.DAT", "F.DAT"}));
  // A search that runs to its end gives up its snapshot, so two finished searches leave none.
  EXPECT_EQ(dos_->SearchesHeld(), 0u);
}

// Searches a program starts and never finishes, or starts again in the
// same DTA, hold no more than kMaxSearches snapshots; one whose snapshot was
// dropped still goes on where it stood.
TEST_F(DosTest, AbandonedAndRepeatedSearchesHoldBoundedState) {
  // The names run from F100.DAT to F129.DAT, all the same length, so name order is also number
  // order.
  for (int i = 0; i < 30; ++i) Put("F" + std::to_string(100 + i) + ".DAT", "1");
  const uint32_t first = Linear(0x3000, 0);
  std::vector<std::string> started;
  for (uint16_t seg = 0x3000; seg < 0x3000 + 40 * 4; seg += 4) {  // 40 DTAs, 64 bytes apart
    dos_->SetDta(seg, 0);
    ASSERT_EQ(dos_->FindFirst("F*.DAT", 0), 0);
    // Two entries are taken from each search, F100 and F101, before it is abandoned. That is the
    // position a resumed search has to find again.
    ASSERT_EQ(dos_->FindNext(), 0);
    EXPECT_LE(dos_->SearchesHeld(), Dos::kMaxSearches);
  }
  // There were more starts than snapshots allowed, so the count stands exactly at the limit.
  EXPECT_EQ(dos_->SearchesHeld(), Dos::kMaxSearches);
  // The first DTA's snapshot was dropped long ago: the folder is read again.
  dos_->SetDta(0x3000, 0);
  std::vector<std::string> rest;
  while (dos_->FindNext() == 0) rest.push_back(ReadDta(first).name);
  // Thirty files less the two found before. Starting over would give 30, and giving up would give
  // none.
  ASSERT_EQ(rest.size(), 28u);
  EXPECT_EQ(rest.front(), "F102.DAT");
  EXPECT_EQ(rest.back(), "F129.DAT");
  EXPECT_EQ(dos_->SearchesHeld(), Dos::kMaxSearches - 1);  // that search ended

  // One DTA searched again and again holds one snapshot.
  const size_t held = dos_->SearchesHeld();
  dos_->SetDta(0x5000, 0);
  for (int i = 0; i < 100; ++i) {
    // The mask changes each time and some searches are advanced, so the DTA's old snapshot must be
    // replaced whatever state it was left in.
    ASSERT_EQ(dos_->FindFirst(i % 2 ? "*.*" : "F1??.DAT", 0), 0);
    if (i % 3 == 0) dos_->FindNext();
  }
  EXPECT_LE(dos_->SearchesHeld(), held + 1);
  // A search by one name holds none, and find next after it finds nothing more.
  dos_->SetDta(0x5100, 0);
  ASSERT_EQ(dos_->FindFirst("f105.dat", 0), 0);
  // The same bound as before, although another DTA has started a search.
  EXPECT_LE(dos_->SearchesHeld(), held + 1);
  EXPECT_EQ(dos_->FindNext(), dos_error::kNoMoreFiles);
}

// Whatever a DTA holds, find next reads no more than the DTA and the folder:
// a DTA a program filled itself, or one whose search state it altered.
TEST_F(DosTest, FindNextOnADtaOfAnyContentIsSafe) {
  for (const char* n : {"A.DAT", "B.DAT", "C.DAT", "X.TXT", "Y.TXT"}) Put(n, n);
  const uint32_t dta = Linear(0x2000, 0);
  auto name_at = [&] { return std::string(reinterpret_cast<const char*>(memory_.Window(dta + dta::kName, 13).data())); };
  dos_->SetDta(0x2000, 0);
  ASSERT_EQ(dos_->FindFirst("*.DAT", 0), 0);
  // The template changed in the DTA: the search follows the DTA's template.
  FcbName txt;
  ParseDosName("*.TXT", 'C', true, txt);
  // Byte 0 of the DTA is the drive, and the 11 bytes after it are the template in its padded form,
  // 8 for the name and 3 for the extension with no dot.
  for (uint32_t i = 0; i < 11; ++i) memory_.Write8(dta + 1 + i, uint8_t(txt[i]));
  ASSERT_EQ(dos_->FindNext(), 0);
  EXPECT_EQ(name_at(), "Y.TXT");  // the second *.TXT entry: the DTA said one was found
  EXPECT_EQ(dos_->FindNext(), dos_error::kNoMoreFiles);
  // Another drive in the DTA: nothing.
  ASSERT_EQ(dos_->FindFirst("*.DAT", 0), 0);
  // Drives count from 1 here, so 3 is C and 4 is D, which this Dos does not have.
  memory_.Write8(dta, 4);
  EXPECT_EQ(dos_->FindNext(), dos_error::kNoMoreFiles);
  // Bytes of every value in the search state, one search after another.
  uint32_t seed = 12345;
  for (int round = 0; round < 300; ++round) {
    if (round % 3 == 0) dos_->FindFirst(round % 2 ? "*.*" : "?.DAT", 0);
    // The first 21 bytes of a DTA hold the search state, and the fields a program reads come after
    // them.
    for (uint32_t i = 0; i < 21; ++i) {
      // A fixed seed makes every run produce the same bytes, so a failure can be repeated. The top
      // four bits are below 4 in 4 of 16 cases, so about a quarter of the bytes are overwritten
      // per round. Between two find firsts the damage adds up.
      seed = seed * 1103515245 + 12345;
      if ((seed >> 28) < 4) memory_.Write8(dta + i, uint8_t(seed >> 16));
    }
    if (round % 5 == 0) memory_.Write8(dta, 3);  // drive C, so the rest is read
    const uint16_t e = dos_->FindNext();
    // Finding an entry and finding no more are both fine for damaged state. What must not happen
    // is a different error or a read outside the DTA and the folder.
    EXPECT_TRUE(e == 0 || e == dos_error::kNoMoreFiles);
  }
  // Searches go on as before.
  EXPECT_EQ(ListedNames(*dos_, "*.TXT"), (std::vector<std::string>{"X.TXT", "Y.TXT"}));
}

TEST_F(DosTest, DeleteWithWildcardsTakesOnlyMatchingFiles) {
  for (const char* n : {"QVXPROFI.DBF", "qvxprofi.dbx", "QVXPROFI.DB", "QVXPROFI.TXT", "OTHER.DBF"}) Put(n, "x");
  fs::create_directory(dir_ / "QVXPROFI.DBD");
  FileStatements& f = dos_->files;
  // A question mark at the end also matches nothing, so QVXPROFI.DB goes together with .DBF and
  // .dbx. The directory QVXPROFI.DBD fits the mask and must stay.
  ASSERT_EQ(f.Kill("qvxprofi.db?"), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"OTHER.DBF", "QVXPROFI.DBD", "QVXPROFI.TXT"}));
  // The directory is now the one entry that fits, and it does not count as a file to delete.
  EXPECT_EQ(f.Kill("qvxprofi.db?"), rt_error::kFileNotFound);

  Put("RUVEVOZI.TMP", "1");
  EXPECT_EQ(dos_->Shell("DEL RUVEVOZI.TMP >nul"), 0);
  EXPECT_EQ(dos_->Shell("del ruvevozi.tmp >NUL"), dos_error::kFileNotFound);  // ran; nothing to delete
  EXPECT_EQ(dos_->Delete("OTHER.*"), dos_error::kFileNotFound);               // function 41h takes no wildcards
  EXPECT_EQ(Names(), (std::vector<std::string>{"OTHER.DBF", "QVXPROFI.DBD", "QVXPROFI.TXT"}));
}

TEST_F(DosTest, DirListingHasMsDosColumnsAndOnlyFilesStartEntryLines) {
  Put("ARROW.PTR", std::string(68, 'a'));
  Put("busy.ptr", std::string(12345, 'b'));
  Put("X.ICO", "");
  Stamp("ARROW.PTR");
  ASSERT_EQ(dos_->Shell("DIR *.PTR > TEMPLIST.$$$"), 0);
  std::vector<std::string> lines;
  std::istringstream in(Get("TEMPLIST.$$$"));
  for (std::string l; std::getline(in, l);) {
    ASSERT_FALSE(l.empty());
    // getline removes the LF, so each line must still end in the CR that DOS writes before it.
    ASSERT_EQ(l.back(), '\r');
    l.pop_back();
    lines.push_back(l);
  }
  std::vector<std::string> entries;  // as the pointer editor reads the listing
  for (const std::string& l : lines)
    if (!l.empty() && l[0] != ' ') entries.push_back(l);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], "ARROW    PTR            68 06-15-94  12:00p");
  // Compared up to the size column, because this file was not stamped and shows the time of the
  // test run.
  EXPECT_EQ(entries[1].substr(0, 26), "BUSY     PTR        12,345");
  EXPECT_EQ(lines[0], " Volume in drive C has no label");
  EXPECT_EQ(lines[2], " Directory of C:\\SUITE");
  // The count of files is in the next to last line. Two entries are right, as X.ICO does not fit
  // the mask.
  EXPECT_EQ(lines[lines.size() - 2].substr(0, 17), "        2 file(s)");

  // Nothing matches: no entry line at all.
  ASSERT_EQ(dos_->Shell("DIR *.GIF > TEMPLIST.$$$"), 0);
  std::istringstream none(Get("TEMPLIST.$$$"));
  for (std::string l; std::getline(none, l);) EXPECT_TRUE(l == "\r" || l[0] == ' ') << l;
  // The redirection is opened first, so it lists itself, as under DOS.
  ASSERT_EQ(dos_->Shell("DIR *.* > TEMPLIST.$$$"), 0);
  // The listing is still being written when its own entry is made, hence the size of 0.
  EXPECT_NE(Get("TEMPLIST.$$$").find("\r\nTEMPLIST $$$             0 "), std::string::npos);
}

TEST_F(DosTest, ShellRefusesEverythingButItsThreeCommands) {
  Put("KEEP.TXT", "x");
  // Many of these are close to an accepted form: DEL without its redirection or with one to a
  // file, DIR with none or with an appending one, and DEL with two names. All get the same error,
  // and no part of the command may run first.
  const char* refused[] = {
      "ECHO hi > OUT.TXT",    "DEL KEEP.TXT",          "DEL KEEP.TXT > OUT.TXT",  "DIR *.TXT",
      "DIR *.TXT >> OUT.TXT", "COPY KEEP.TXT X >nul",  "DEL KEEP.TXT OTHER >nul", "rm -rf / >nul",
      "",                     "C:\\COMMAND.COM >nul",  "DIR > OUT.TXT",
  };
  for (const char* c : refused) {
    SCOPED_TRACE(c);
    EXPECT_EQ(dos_->Shell(c), dos_error::kInvalidFunction);
  }
  // The form of these two is accepted, so the error comes from the path inside them.
  EXPECT_EQ(dos_->Shell("DEL ..\\KEEP.TXT >nul"), dos_error::kPathNotFound);
  EXPECT_EQ(dos_->Shell("DIR *.TXT > ..\\OUT.TXT"), dos_error::kPathNotFound);
  // KEEP.TXT is still there and no OUT.TXT has appeared, so no refused command deleted a file or
  // opened its redirection.
  EXPECT_EQ(Names(), std::vector<std::string>{"KEEP.TXT"});
}

TEST_F(DosTest, CurrentDirectoryStaysInsideTheSuiteTree) {
  fs::create_directory(dir_ / "panels");
  Put("IN.PAN", "sub", dir_ / "panels");
  // The current drive counts from 0, so C is 2. CurrentDirectory below takes 0 for the current
  // drive and counts from 1 after that, which makes its 1 drive A.
  EXPECT_EQ(dos_->CurrentDrive(), 2);
  EXPECT_EQ(dos_->CurrentPath(), "C:\\SUITE");
  std::string path;
  EXPECT_EQ(dos_->CurrentDirectory(0, path), 0);
  // Given without the drive and the leading backslash, unlike CurrentPath.
  EXPECT_EQ(path, "SUITE");
  EXPECT_EQ(dos_->CurrentDirectory(1, path), dos_error::kInvalidDrive);

  // The commands build on each other: each starts in the directory the one before it left, and a
  // refused one must leave it as it was. The last climbs from PANELS to above the suite and is
  // refused as a whole, so it does not stop halfway in SUITE.
  struct Case {
    const char* command;
    uint16_t error;
    const char* after;
  } cases[] = {
      {"CD C:\\SUITE >nul", 0, "C:\\SUITE"},
      {"CD PANELS >nul", 0, "C:\\SUITE\\PANELS"},
      {"CD .. >nul", 0, "C:\\SUITE"},
      {"CD .. >nul", dos_error::kPathNotFound, "C:\\SUITE"},
      {"CD \\ >nul", dos_error::kPathNotFound, "C:\\SUITE"},
      {"CD \\OTHER >nul", dos_error::kPathNotFound, "C:\\SUITE"},
      {"CD NOWHERE >nul", dos_error::kPathNotFound, "C:\\SUITE"},
      {"CD IN.PAN >nul", dos_error::kPathNotFound, "C:\\SUITE"},
      {"CD D:\\ >nul", dos_error::kInvalidDrive, "C:\\SUITE"},
      {"CD c:\\suite\\panels\\ >nul", 0, "C:\\SUITE\\PANELS"},
      {"CD C:\\SUITE\\PANELS\\..\\.. >nul", dos_error::kPathNotFound, "C:\\SUITE\\PANELS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(dos_->Shell(c.command), c.error);
    EXPECT_EQ(dos_->CurrentPath(), c.after);
  }
  uint16_t h = 0;
  EXPECT_EQ(dos_->Open("IN.PAN", dos_access::kRead, h), 0);  // files follow the current directory
  dos_->Close(h);
}

TEST_F(DosTest, MemoryBlocksAndSetMem) {
  // 64 KiB arena: the program holds it all at start.
  EXPECT_EQ(dos_->FarHeapBytes(), 65536u);
  EXPECT_EQ(dos_->LargestFreeBlock(), 0);
  uint16_t seg = 0, largest = 0;
  EXPECT_EQ(dos_->Allocate(1, seg, largest), dos_error::kInsufficientMemory);
  EXPECT_EQ(largest, 0);

  // 16000 bytes are 1000 paragraphs. The far heap shrinks by that much, and DOS can hand the same
  // amount out.
  EXPECT_EQ(dos_->SetMem(-16000), 65536u - 16000);
  EXPECT_EQ(dos_->LargestFreeBlock(), 1000);
  // Asking for a single byte gives up a whole paragraph of 16.
  EXPECT_EQ(dos_->SetMem(-1), 65536u - 16000 - 16);  // whole paragraphs
  EXPECT_EQ(dos_->SetMem(-1000000), Dos::kMinFarHeapBytes);
  // A request for more than there is stops at the 4096 bytes the heap must keep, leaving 3840
  // paragraphs free.
  EXPECT_EQ(dos_->LargestFreeBlock(), (65536 - 4096) / 16);

  uint16_t a = 0, b = 0, c = 0;
  ASSERT_EQ(dos_->Allocate(100, a), 0);
  ASSERT_EQ(dos_->Allocate(200, b), 0);
  ASSERT_EQ(dos_->Allocate(300, c), 0);
  // The heap keeps 4096 bytes, 256 paragraphs, at the bottom of the arena, so the first block
  // starts right above it and the others follow without gaps.
  EXPECT_EQ(a, Dos::kArenaSegment + 256);
  EXPECT_EQ(b, a + 100);
  EXPECT_EQ(c, b + 200);
  EXPECT_EQ(dos_->Free(b), 0);
  EXPECT_EQ(dos_->Free(b), dos_error::kInvalidBlock);
  EXPECT_EQ(dos_->Free(uint16_t(a + 1)), dos_error::kInvalidBlock);
  EXPECT_EQ(dos_->Free(Dos::kArenaSegment), dos_error::kInvalidBlock);  // the program's own block
  uint16_t d = 0;
  ASSERT_EQ(dos_->Allocate(150, d), 0);
  // The 150 paragraphs go into the 200 that b left, at the same segment.
  EXPECT_EQ(d, b);  // first fit reuses the hole
  EXPECT_EQ(dos_->Resize(a, 50, largest), 0);
  // Block d stands 100 paragraphs above the start of a, so a can grow back to 100 and no further.
  // The refusal reports that 100.
  EXPECT_EQ(dos_->Resize(a, 101, largest), dos_error::kInsufficientMemory);
  EXPECT_EQ(largest, 100);
  EXPECT_EQ(dos_->Resize(0x1234, 1, largest), dos_error::kInvalidBlock);
  // 4096 - 256 - 600 leaves 3240 paragraphs above c. The remains of the hole and of a are smaller,
  // so this is the largest block.
  const uint16_t top_free = uint16_t(4096 - 256 - 100 - 200 - 300);
  EXPECT_EQ(dos_->LargestFreeBlock(), top_free);
  EXPECT_EQ(dos_->Allocate(uint16_t(top_free + 1), seg, largest), dos_error::kInsufficientMemory);
  EXPECT_EQ(largest, top_free);
  // Taking memory back stops at the first block DOS handed out.
  EXPECT_EQ(dos_->SetMem(999999), 4096u);
  ASSERT_EQ(dos_->Free(a), 0);
  // With a gone, the heap can grow by its 100 paragraphs, up to d, giving 4096 + 1600 = 5696
  // bytes.
  EXPECT_EQ(dos_->SetMem(999999), 4096u + 100 * 16);
}

TEST(DosMemoryTest, FreeMemoryComesFromTheSettingAndStopsBelowVideoMemory) {
  Memory memory;
  DosConfig config;
  config.free_memory_bytes = 20000;
  // 20000 is 1250 whole paragraphs, so the rounding takes nothing away.
  EXPECT_EQ(Dos(memory, config).FarHeapBytes(), 20000u / 16 * 16);
  config.free_memory_bytes = 0xFFFFFFFF;
  // The arena ends at segment A000, where video memory begins, however large the setting is.
  EXPECT_EQ(Dos(memory, config).FarHeapBytes(), uint32_t(0xA000 - Dos::kArenaSegment) * 16);
}

TEST_F(DosTest, MemoryImageRoundTripAndRefusals) {
  FileStatements& f = dos_->files;
  std::vector<uint8_t> icon(1131);
  // A pattern that changes from byte to byte, so data shifted by even one byte would not compare
  // equal.
  for (size_t i = 0; i < icon.size(); ++i) icon[i] = uint8_t(i * 7);
  ASSERT_EQ(f.Bsave("ICON.ICO", 0x1234, 0x0010, icon), 0);
  const std::string file = Get("ICON.ICO");
  // A header of 7 bytes and then the data: 7 + 1131 = 1138. The header is the mark FD, then
  // segment, offset and length, each with its low byte first, so 1131 = 0x046B appears as 6B 04.
  ASSERT_EQ(file.size(), 1138u);
  EXPECT_EQ(file.substr(0, 7), std::string("\xFD\x34\x12\x10\x00\x6B\x04", 7));

  std::vector<uint8_t> dest(2264, 0xEE);
  MemoryImageHeader header;
  ASSERT_EQ(f.Bload("icon.ico", dest, &header), 0);
  EXPECT_EQ(header.segment, 0x1234);
  EXPECT_EQ(header.offset, 0x0010);
  EXPECT_EQ(header.length, 1131);
  EXPECT_TRUE(std::equal(icon.begin(), icon.end(), dest.begin()));
  // The destination is larger than the image, and the first byte behind the image must be left
  // alone.
  EXPECT_EQ(dest[1131], 0xEE);

  struct Case {
    const char* label;
    std::string bytes;
    size_t dest_size;
    uint16_t error;
  } cases[] = {
      {"empty file", "", 16, rt_error::kBadFileMode},
      {"short header", "\xFD\x00\xA0\x00", 16, rt_error::kBadFileMode},
      {"wrong mark", std::string("\xFE\x00\xA0\x00\x00\x02\x00xy", 9), 16, rt_error::kBadFileMode},
      {"longer than the destination", std::string("\xFD\x00\xA0\x00\x00\x11\x00", 7) + std::string(17, 'z'), 16,
       rt_error::kBadFileMode},
      {"shorter than its header says", std::string("\xFD\x00\xA0\x00\x00\x08\x00", 7) + "abc", 16,
       rt_error::kInputPastEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Put("BAD.BP1", c.bytes);
    std::vector<uint8_t> small(c.dest_size, 0x77);
    EXPECT_EQ(f.Bload("BAD.BP1", small), c.error);
    EXPECT_EQ(small, std::vector<uint8_t>(c.dest_size, 0x77));  // untouched
  }
  EXPECT_EQ(f.Bload("NONE.ICO", dest), rt_error::kFileNotFound);
  // The header has 16 bits for the length, so 0x10000 bytes are one more than it can record.
  EXPECT_EQ(f.Bsave("BIG.BP1", 0xA000, 0, std::vector<uint8_t>(0x10000)), rt_error::kIllegalFunctionCall);
}

TEST_F(DosTest, CriticalErrorsAskTheInstalledHandler) {
  Put("PIC.GIF", "GIF87a");
  uint16_t h = 0;
  // Opened before any disk error is arranged, so that the errors below strike the reads.
  ASSERT_EQ(dos_->Open("PIC.GIF", dos_access::kRead, h), 0);
  uint8_t buf[6];
  uint32_t n = 0;

  // DOS's own handler (the vector as at boot, or anything else): fail.
  dos_->SimulateDiskError(critical_code::kReadFault);
  EXPECT_EQ(dos_->Read(h, buf, n), dos_error::kFailOnInt24);
  EXPECT_EQ(dos_->LastError().code, dos_error::kFailOnInt24);

  std::vector<uint8_t> codes;
  CriticalAction answer = CriticalAction::kFail;
  // The handler holds `answer` and `codes` by reference, so the test can change its reply later
  // without registering it again.
  const FarPtr entry = dos_->RegisterCriticalHandler([&](uint8_t code) {
    codes.push_back(code);
    return answer;
  });
  ASSERT_EQ(entry.segment, rom::kSegment);
  dos_->SimulateDiskError(critical_code::kDriveNotReady);
  EXPECT_EQ(dos_->Read(h, buf, n), dos_error::kFailOnInt24);
  // Registering gives an address and nothing more. DOS asks the handler once the vector for
  // interrupt 24h points at that address, as the next step arranges.
  EXPECT_TRUE(codes.empty());  // registered but not installed

  memory_.SetVector(0x24, entry.segment, entry.offset);
  dos_->SimulateDiskError(critical_code::kDriveNotReady);
  EXPECT_EQ(dos_->Read(h, buf, n), dos_error::kFailOnInt24);
  EXPECT_EQ(codes, std::vector<uint8_t>{critical_code::kDriveNotReady});

  answer = CriticalAction::kRetry;  // one failure, then the disk answers
  dos_->SimulateDiskError(critical_code::kReadFault, 1);
  EXPECT_EQ(dos_->Read(h, buf, n), 0);
  EXPECT_EQ(n, 6u);

  answer = CriticalAction::kIgnore;
  dos_->SimulateDiskError(critical_code::kReadFault);
  EXPECT_EQ(dos_->Read(h, buf, n), 0);
  // Ignoring the error makes the call succeed with no bytes read, so a program sees it in the
  // count alone.
  EXPECT_EQ(n, 0u);
  dos_->Close(h);

  // Through the run-time: a failed read is a device I/O error.
  answer = CriticalAction::kFail;
  dos_->SimulateDiskError(critical_code::kReadFault);
  std::vector<uint8_t> dest(16);
  EXPECT_EQ(dos_->files.Bload("PIC.GIF", dest), rt_error::kDeviceIoError);
  // The handler refers to locals of this test while dos_ lives on until TearDown, so it is taken
  // out before they go.
  dos_->UnregisterCriticalHandler(entry);
}

TEST_F(DosTest, Int21RegistersReachTheSameServices) {
  Put("ONE.MOD", "M.K.");
  auto put_string = [&](uint16_t seg, uint16_t off, const std::string& s) {
    // Runs one step past the last character to write the closing zero that DOS expects of a name.
    for (size_t i = 0; i <= s.size(); ++i) memory_.Write8(Linear(seg, off) + uint32_t(i), i < s.size() ? uint8_t(s[i]) : 0);
  };
  Regs r;
  // The function number goes in AH, the high byte of AX. 1Ah sets the DTA to DS:DX, here 3000:0,
  // clear of the name string at offset 0x100.
  r.ax = 0x1A00, r.ds = 0x3000, r.dx = 0;
  dos_->Int21(r);
  put_string(0x3000, 0x100, "*.MOD");
  // Registers are cleared before each call, so a value left by the previous one cannot make the
  // next succeed.
  r = {};
  r.ax = 0x4E00, r.cx = 0, r.ds = 0x3000, r.dx = 0x100;
  dos_->Int21(r);
  EXPECT_FALSE(r.carry);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(memory_.Window(Linear(0x3000, dta::kName), 13).data())), "ONE.MOD");
  r = {};
  r.ax = 0x4F00;
  dos_->Int21(r);
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ax, dos_error::kNoMoreFiles);

  put_string(0x3000, 0x100, "one.mod");
  r = {};
  r.ax = 0x3D00, r.ds = 0x3000, r.dx = 0x100;
  dos_->Int21(r);
  ASSERT_FALSE(r.carry);
  const uint16_t handle = r.ax;
  r = {};
  r.ax = 0x3F00, r.bx = handle, r.cx = 100, r.ds = 0x3000, r.dx = 0x200;
  dos_->Int21(r);
  EXPECT_FALSE(r.carry);
  // 100 bytes were asked for and the file has 4, so AX returns 4 and carry stays clear.
  EXPECT_EQ(r.ax, 4);
  // The bytes are 4D 2E 4B 2E, and read with the low byte first they make 0x2E4B2E4D.
  EXPECT_EQ(memory_.Read32(Linear(0x3000, 0x200)), 0x2E4B2E4Du);  // "M.K."
  r = {};
  // CX:DX is one signed 32-bit distance, so FFFF:FFFE means -2. From the end of 4 bytes that is
  // position 2.
  r.ax = 0x4202, r.bx = handle, r.cx = 0xFFFF, r.dx = 0xFFFE;  // end - 2
  dos_->Int21(r);
  EXPECT_EQ(r.ax, 2);
  r = {};
  r.ax = 0x3E00, r.bx = handle;
  dos_->Int21(r);
  EXPECT_FALSE(r.carry);

  r = {};
  // Asking for FFFF paragraphs is the usual way to learn the largest free block, returned in BX
  // along with the error. It is 0 because the program holds all memory at the start.
  r.ax = 0x4800, r.bx = 0xFFFF;
  dos_->Int21(r);
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ax, dos_error::kInsufficientMemory);
  EXPECT_EQ(r.bx, 0);
  r = {};
  // Function 59h reports the error of the last failed call, here the allocation just above.
  r.ax = 0x5900;
  dos_->Int21(r);
  EXPECT_EQ(r.ax, dos_error::kInsufficientMemory);

  r = {};
  r.ax = 0x4700, r.dx = 0, r.ds = 0x3000, r.si = 0x300;
  dos_->Int21(r);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(memory_.Window(Linear(0x3000, 0x300), 64).data())), "SUITE");
  r = {};
  r.ax = 0x1900;
  dos_->Int21(r);
  EXPECT_EQ(r.al(), 2);
}

TEST_F(DosTest, ProgramStartResolvesTheSuitesOwnExecutables) {
  const fs::path install = root_ / "bin";
  fs::create_directory(install);
  for (const char* p : {"tarstour", "glyforge", "pixsmith"}) {
    Put(p, "#!/bin/sh\n", install);
    fs::permissions(install / p, fs::perms::owner_all);
  }
  // Written without the execute bit, so it must be treated as if it were missing.
  Put("arrowkit", "not executable", install);
  // A file of the right name in the current directory must not be chosen over the installed
  // program.
  Put("TARSTOUR.EXE", "in the current directory");
  Put("qvconfig", "", root_);
  fs::permissions(root_ / "qvconfig", fs::perms::owner_all);

  DosConfig config = config_;
  config.install_directory = install.string();
  Dos dos(memory_, config);
  struct Case {
    const char* name;
    uint16_t error;
    std::string path;
  } cases[] = {
      {"TARSTOUR.EXE", 0, (install / "tarstour").string()},
      {"glyforge.exe", 0, (install / "glyforge").string()},
      {"PIXSMITH.EXE", 0, (install / "pixsmith").string()},
      {"ARROWKIT.EXE", dos_error::kFileNotFound, ""},  // not executable
      {"TARSTOUR", dos_error::kFileNotFound, ""},
      {"QVCONFIG.EXE", dos_error::kFileNotFound, ""},  // no setting
      {"COMMAND.COM", dos_error::kFileNotFound, ""},
      {"..\\TARSTOUR.EXE", dos_error::kFileNotFound, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A value set beforehand shows that a failed lookup empties the path, so a caller cannot go on
    // to start the previous program.
    std::string path = "stale";
    EXPECT_EQ(dos.ResolveProgram(c.name, path), c.error);
    EXPECT_EQ(path, c.path);
  }
  config.qvconfig_path = (root_ / "qvconfig").string();
  std::string path;
  // This program comes from a setting of its own and lies outside the install folder. A new Dos is
  // built to take up the changed setting.
  EXPECT_EQ(Dos(memory_, config).ResolveProgram("QVCONFIG.EXE", path), 0);
  EXPECT_EQ(path, config.qvconfig_path);
  config.install_directory.clear();
  EXPECT_EQ(Dos(memory_, config).ResolveProgram("TARSTOUR.EXE", path), dos_error::kFileNotFound);
}

TEST(DosNameTest, WildcardTemplatesMatchAsDosMatches) {
  // A template is padded to 8 and 3 characters and compared place by place. A star fills the rest
  // of its part with question marks, so in "A*B" the B is ignored and AZZZ matches. A question
  // mark also accepts a padding blank, so "DB?" takes DB and DBX but not DBXY. A lone star leaves
  // the extension blank and so refuses README.TXT.
  struct Case {
    const char* mask;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "README.TXT", true},    {"*.*", "README", true},      {"*", "README", true},
      {"*", "README.TXT", false},     {"*.ICO", "KWZICON1.ICO", true}, {"*.ico", "A.PTR", false},
      {"DB?.*", "DB.X", true},        {"DB?.*", "DBX.X", true},     {"DB?.*", "DBXY.X", false},
      {"A*B.TXT", "AZZZ.TXT", true},  {"QVXPROFI.DB?", "QVXPROFI.DB", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + " " + c.name);
    FcbName pattern, name;
    ASSERT_EQ(ParseDosName(c.mask, 'C', true, pattern), NameFault::kNone);
    ASSERT_EQ(ParseDosName(c.name, 'C', false, name), NameFault::kNone);
    EXPECT_EQ(FcbMatches(pattern, name), c.match);
  }
  FcbName f;
  EXPECT_EQ(ParseDosName("longfilename.text", 'C', false, f), NameFault::kNone);
  // A name typed by a program is cut to 8 and 3 characters. A host file is held to a stricter rule
  // and must fit as it stands, or a long name could pose as a DOS file it is not.
  EXPECT_EQ(FcbToText(f), "LONGFILE.TEX");
  EXPECT_FALSE(HostNameToFcb("longfilename.text", f));  // the host file is not that DOS file
  EXPECT_FALSE(HostNameToFcb("trailing.", f));
  EXPECT_TRUE(HostNameToFcb("newtemp.$$$", f));
  EXPECT_EQ(FcbToText(f), "NEWTEMP.$$$");
}

}  // namespace
}  // namespace qvx
