/*
 * Moves pointer shapes between 68-byte files, the 66-byte block the mouse driver takes and an
 * image string of 512 "1"/"0" characters. LOADPTR runs the whole path: ReadPointerFile fetches the
 * record, PointerImageOfBlock spreads its masks through BYTEBITS, SETPTR packs them again, and the
 * driver shows the result. It touches the shared pointer state only after the read has succeeded.
 */
#include "toolbox/pointer_file.h"

#include <array>

#include "platform/dos/dos_errors.h"
#include "toolbox/pointer.h"

namespace qvx {

namespace {

constexpr uint8_t kReadShared = 0xC0;  // read access, deny none, not inherited

}  // namespace

std::string PointerFileRecord(const std::string& block) {
  std::string record = block.substr(0, kPointerBlockBytes);
  record.resize(kPointerBlockBytes, '\0');
  return record + "\r\n";
}

PointerFileFault ReadPointerFile(Toolbox& t, const std::string& name, std::string& block, uint16_t& dos_error) {
  Dos& dos = t.m.dos;
  dos_error = 0;
  uint16_t handle = 0;
  // A handle open, not the random-access open: that would create a missing
  // file, and needs write access.
  if (const uint16_t e = dos.Open(name, kReadShared, handle)) {
    if (e == dos_error::kFileNotFound) return PointerFileFault::kMissing;
    dos_error = e;
    return PointerFileFault::kRefused;
  }
  // Record 1 of whatever follows it: a copy through DOS often ends in an
  // end-of-file byte (1Ah).
  uint32_t length = 0;
  std::array<uint8_t, kPointerFileBytes> record{};
  uint32_t got = 0;
  // A file under 68 bytes is never read: e stays 0 and the length test below reports kShort.
  uint16_t e = dos.FileLength(handle, length);
  if (e == 0 && length >= kPointerFileBytes) e = dos.Read(handle, record, got);
  // Closed before any result is judged, so the failure returns below leave no handle open.
  dos.Close(handle);
  if (e != 0) {
    dos_error = e;
    return PointerFileFault::kRefused;
  }
  if (length < kPointerFileBytes || got != kPointerFileBytes) return PointerFileFault::kShort;
  block.assign(reinterpret_cast<const char*>(record.data()), kPointerBlockBytes);
  return PointerFileFault::kNone;
}

uint16_t WritePointerFile(Toolbox& t, const std::string& name, const std::string& block) {
  Dos& dos = t.m.dos;
  uint16_t handle = 0;
  // Created afresh: a longer file of that name must not keep its tail.
  if (const uint16_t e = dos.Create(name, 0, handle)) return e;
  const std::string record = PointerFileRecord(block);
  uint32_t put = 0;
  uint16_t e = dos.Write(handle, {reinterpret_cast<const uint8_t*>(record.data()), record.size()}, put);
  dos.Close(handle);
  // DOS reports a full disk as success with a smaller count, so the count has to be compared too.
  if (e == 0 && put != record.size()) e = dos_error::kAccessDenied;
  if (e != 0) dos.Delete(name);
  return e;
}

void BYTEBITS(int16_t& value, std::string& bits) {
  // For 160 the 128 and 32 steps subtract and give '1', the others '0': "10100000", with value
  // left at 0.
  for (int16_t bit = 128; bit >= 1; bit = int16_t(bit / 2)) {
    if (value < bit) {
      bits += '0';
    } else {
      bits += '1';
      value = int16_t(value - bit);
    }
  }
}

std::string PointerImageOfBlock(const std::string& block) {
  auto byte = [&](size_t i) { return int16_t(i < block.size() ? uint8_t(block[i]) : 0); };
  std::string image;
  image.reserve(512);
  for (size_t k = 0; k < 32; ++k) {
    // The low byte is stored first, but bit 15 must come out leftmost, so the high byte is taken
    // from the odd offset. From k = 16 on, at byte 34, the words are the cursor mask.
    int16_t high = byte(3 + 2 * k), low = byte(2 + 2 * k);
    BYTEBITS(high, image);
    BYTEBITS(low, image);
  }
  return image;
}

bool LOADPTR(Toolbox& t, const std::string& name, std::string& block) {
  std::string record;
  uint16_t error = 0;
  if (ReadPointerFile(t, name, record, error) != PointerFileFault::kNone) return false;
  const int16_t column = int16_t(uint8_t(record[0])), row = int16_t(uint8_t(record[1]));
  t.pointer.kept_record = record;
  PTRSTATE(t, 0);
  SETPTR(PointerImageOfBlock(record), column, row, block);
  // DX is 2 because the masks start behind the two hot-spot bytes.
  int16_t ax = 9, bx = column, cx = row, dx = 2;
  MOUSCALL(t, ax, bx, cx, dx, {reinterpret_cast<const uint8_t*>(block.data()), block.size()});
  ax = 1, bx = 0, cx = 0, dx = 0;
  MOUSCALL(t, ax, bx, cx, dx);
  // Set directly, since the two driver calls above have already shown the pointer.
  t.pointer.switch_state = 1;
  return true;
}

}  // namespace qvx
