/*
 * Puts DOS file handles behind the loader's ModFile and reduces the DOS memory calls to plain
 * results. MODCRIT's handler leaves a critical error in critical_record, where MODDOSER finds it
 * once the DOS call has failed, so the handler belongs in place before MODOPEN.
 */
#include "toolbox/mod/mod_dos.h"

#include <algorithm>

namespace qvx::mod {

namespace {

// MODDOSER: a recorded critical error gives its code (and the record is
// cleared); any other failure 100 + DOS's extended error.
int16_t MODDOSER(ModPlayer& p) {
  // A negative record means none. Without one, extended error 2 comes back as 102.
  if (p.critical_record >= 0) {
    int16_t code = p.critical_record;
    p.critical_record = -1;
    return code;
  }
  return int16_t(100 + p.m.dos.LastError().code);
}

class DosFile : public ModFile {
 public:
  DosFile(ModPlayer& p, uint16_t handle) : p_(p), handle_(handle) {}
  ~DosFile() override { p_.m.dos.Close(handle_); }  // MODCLOSE, after a failure too

  int16_t Seek(uint32_t offset) override {
    uint32_t position = 0;
    if (p_.m.dos.Seek(handle_, SeekOrigin::kStart, int32_t(offset), position)) return MODDOSER(p_);
    return 0;
  }
  int16_t Read(uint8_t* into, uint16_t count, uint16_t& got) override {
    uint32_t n = 0;
    got = 0;
    if (p_.m.dos.Read(handle_, std::span<uint8_t>(into, count), n)) return MODDOSER(p_);
    // Reaching the end of the file is no error: got is just smaller than count.
    got = uint16_t(std::min<uint32_t>(n, count));
    return 0;
  }

 private:
  ModPlayer& p_;
  uint16_t handle_;
};

}  // namespace

int16_t MODOPEN(ModPlayer& p, std::string_view name, std::unique_ptr<ModFile>& file) {
  // With no zero byte, find gives npos and the whole name stays.
  name = name.substr(0, name.find('\0'));
  uint16_t handle = 0;
  if (p.m.dos.Open(name, dos_access::kRead, handle)) return MODDOSER(p);
  // The file object now owns the handle and closes it when destroyed.
  file = std::make_unique<DosFile>(p, handle);
  return 0;
}

void MODCRIT(ModPlayer& p) {
  p.kept_crit_segment = p.m.memory.VectorSegment(0x24);
  p.kept_crit_offset = p.m.memory.VectorOffset(0x24);
  // The handler holds p by reference, so p must outlive the registration.
  FarPtr entry = p.m.dos.RegisterCriticalHandler([&p](uint8_t code) {
    p.critical_record = code;
    return CriticalAction::kFail;
  });
  p.crit_entry_segment = entry.segment;
  p.crit_entry_offset = entry.offset;
  p.m.memory.SetVector(0x24, entry.segment, entry.offset);
}

void MODCRITX(ModPlayer& p) {
  // The vector goes back first, so it never points at an unregistered entry.
  p.m.memory.SetVector(0x24, p.kept_crit_segment, p.kept_crit_offset);
  p.m.dos.UnregisterCriticalHandler({p.crit_entry_segment, p.crit_entry_offset});
}

uint16_t DosLargestFree(ModPlayer& p) { return p.m.dos.LargestFreeBlock(); }

bool DosAllocate(ModPlayer& p, uint16_t units, uint16_t& segment) { return p.m.dos.Allocate(units, segment) == 0; }

bool DosResize(ModPlayer& p, uint16_t segment, uint16_t units) {
  uint16_t largest = 0;
  return p.m.dos.Resize(segment, units, largest) == 0;
}

bool DosFree(ModPlayer& p, uint16_t segment) { return p.m.dos.Free(segment) == 0; }

// The cap keeps the cast from turning negative, which would flip the sign of the request.
void DosReleaseFarHeap(ModPlayer& p, uint32_t bytes) { p.m.dos.SetMem(-int32_t(std::min<uint32_t>(bytes, 0x7FFFFFFF))); }

uint16_t DosCurrentProcess(ModPlayer&) { return Dos::kPspSegment; }

}  // namespace qvx::mod
