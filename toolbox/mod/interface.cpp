// The MOD player's interface routines: load, free, flags, queries, text.
#include "toolbox/mod/interface.h"

#include <algorithm>

#include "toolbox/engine_dos.h"
#include "toolbox/mod/player_state.h"

namespace qvx {

namespace {

// Sign-extends the stored byte: 0xFF becomes -1, while 0 and 1 stay as they are.
int16_t Flag(uint8_t stored) { return int16_t(int8_t(stored)); }

// MODSTR: characters below 20h read as blanks; trailing blanks go.
std::string MODSTR(const char* text, size_t size) {
  std::string s(text, size);
  for (char& c : s)
    if (uint8_t(c) < 0x20) c = ' ';
  // For an all-blank text find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // string is erased.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

bool ValidChannel(int16_t channel) { return channel >= 0 && channel < mod::kChannels; }

// The block stays marked as held when DOS refuses to free it. Playback is not stopped here; the
// loader calls this while nothing plays.
void MODMFREE(ModPlayer& p) {
  if (p.module_held && engine_dos::Free(p.m, p.block_segment) == 0) {
    p.module_held = 0;
    p.block_units = 0;
  }
}

// The module file as the loader reads it, through DOS under the load's
// critical-error guard: each failed call answers the player's error code.
class DosModFile : public mod::ModFile {
 public:
  DosModFile(Machine& m, engine_dos::CriticalGuard& guard, uint16_t handle) : m_(m), guard_(guard), handle_(handle) {}
  ~DosModFile() override { engine_dos::Close(m_, handle_); }  // MODCLOSE, after a failure too

  int16_t Seek(uint32_t offset) override { return guard_.Outcome(engine_dos::SeekTo(m_, handle_, offset)); }
  int16_t Read(uint8_t* into, uint16_t count, uint16_t& got) override {
    size_t n = 0;
    const int16_t e = guard_.Outcome(engine_dos::Read(m_, handle_, std::span<uint8_t>(into, count), n));
    // A failed read reports 0 bytes, whatever count the DOS call left behind.
    got = e ? 0 : uint16_t(n);
    return e;
  }

 private:
  Machine& m_;
  engine_dos::CriticalGuard& guard_;
  uint16_t handle_;
};

}  // namespace

ModPlayer::ModPlayer(Machine& machine) : m(machine) {
  BuildSpeakerTable(speaker_table);
  MODVOLTB(*this);
}

ModPlayer::~ModPlayer() {
  // The interrupt must not outlive the player it mixes from.
  auto cli = m.sound.InterruptsOff();
  // The InterruptsOff guard lasts to the end of the destructor, so no tick can come between
  // stopping playback and removing the timer callback.
  if (playing.load()) MODTIMR0(*this);
  m.clock.SetTimerInterrupt(nullptr, nullptr);
}

// Creates the player on first use and keeps it in the Toolbox, so even a plain query brings it
// into being.
ModPlayer& ModPlayerOf(Toolbox& t) {
  if (!t.mod_player) t.mod_player = std::make_shared<ModPlayer>(t.m);
  return *t.mod_player;
}

// Takes the largest block, reads the module into that limit, then shrinks the block to what was
// used. The caller must have stopped playback and freed the earlier module, as MODLOAD does,
// because the record of the held block is overwritten here.
int16_t ModLoadFile(ModPlayer& p, mod::ModFile& file) {
  // MODMEM: the largest block DOS has, if it holds at least 384 units.
  uint16_t largest = engine_dos::LargestFree(p.m);
  uint16_t segment = 0;
  if (largest < mod::kMinBlockUnits || engine_dos::Allocate(p.m, largest, segment) != 0) {
    p.error = mod_error::kMemory;
    return -1;
  }
  // Recorded before the read, so that MODMFREE can return the block on each failure below.
  p.module_held = 0xFF;
  p.block_segment = segment;
  p.block_units = largest;

  // The file is read with interrupts on; nothing plays now.
  mod::Module module;
  int16_t error = 0;
  mod::ReadResult read = mod::MODREAD(file, largest, module, error);
  if (read != mod::ReadResult::kOk) {
    // Other outcomes than kOk and kError return -1 with p.error unchanged.
    if (read == mod::ReadResult::kError) p.error = error;
    MODMFREE(p);
    // What was read stays readable (title, names), the block is gone.
    module.block.clear();
    module.samples = {};
    p.module = std::move(module);
    return -1;
  }
  // MODSHRNK: down to what was handed out.
  if (engine_dos::Resize(p.m, p.block_segment, module.units_used) != 0) {
    p.error = mod_error::kMemory;
    MODMFREE(p);
    return -1;
  }
  p.block_units = module.units_used;
  // The new module and the reset of the player must appear to the timer interrupt as one step.
  auto cli = p.m.sound.InterruptsOff();
  p.module = std::move(module);
  MODRESET(p);
  p.setup |= 4;
  return 0;
}

// Halts and frees the current tune before trying the new one, so a failed load leaves no tune
// loaded. Returns 0, or -1 with the reason kept for MODERROR.
int16_t MODLOAD(Toolbox& t, std::string_view name) {
  ModPlayer& p = ModPlayerOf(t);
  engine_dos::CriticalGuard guard(p.m);  // MODCRIT; MODCRITX on every return
  {
    auto cli = p.m.sound.InterruptsOff();  // a tune may still be mixing from the table
    MODVOLTB(p);
  }
  MODFREE(t);
  // MODMEM comes before the open, as the original takes the block first.
  if (engine_dos::LargestFree(p.m) < mod::kMinBlockUnits) {
    p.error = mod_error::kMemory;
    return -1;
  }
  // MODOPEN: the name up to its zero byte (FARNAME), for reading only.
  uint16_t handle = 0;
  if (int16_t e = guard.Outcome(engine_dos::OpenRead(p.m, name.substr(0, name.find('\0')), handle))) {
    p.error = e;
    return -1;
  }
  // Declared after `guard` and therefore destroyed before it: the file is closed while the
  // critical-error guard is still in place.
  DosModFile file(p.m, guard, handle);
  return ModLoadFile(p, file);
}

// Halts first, so that nothing mixes from a block DOS already has back. With no module held it
// still halts and returns 0; if DOS refuses, it returns -1 and the module stays held. Title and
// sample names remain readable afterwards.
int16_t MODFREE(Toolbox& t) {
  ModPlayer& p = ModPlayerOf(t);
  MODHALT(t);
  if (!p.module_held) return 0;
  if (engine_dos::Free(p.m, p.block_segment) != 0) {
    p.error = mod_error::kMemory;
    return -1;
  }
  p.module_held = 0;
  p.block_units = 0;
  auto cli = p.m.sound.InterruptsOff();
  p.module.block.clear();
  p.module.samples = {};
  p.channels = {};
  return 0;
}

// Reading clears the code, so a second call returns 0 until another step fails.
int16_t MODERROR(Toolbox& t) {
  ModPlayer& p = ModPlayerOf(t);
  int16_t e = p.error;
  p.error = 0;
  return e;
}

// Only the low byte counts: 255 is the loudest value and 256 becomes 0. MODVOLPT runs after the
// store and inside the same interrupts-off section.
void MODVOL(Toolbox& t, int16_t volume) {
  ModPlayer& p = ModPlayerOf(t);
  auto cli = p.m.sound.InterruptsOff();
  p.master_volume.store(uint8_t(volume));
  MODVOLPT(p);
}

// Keeps the low byte as given, so MODPAUSQ returns 1 after a flag of 1; MODONCE turns nonzero
// flags into 0xFF, which reads back as -1.
void MODPAUSE(Toolbox& t, int16_t flag) { ModPlayerOf(t).paused.store(uint8_t(flag)); }
void MODONCE(Toolbox& t, int16_t flag) { ModPlayerOf(t).play_once.store(flag ? 0xFF : 0); }

int16_t MODPLAYQ(Toolbox& t) { return Flag(ModPlayerOf(t).playing.load()); }
int16_t MODLDQ(Toolbox& t) { return Flag(ModPlayerOf(t).module_held); }
int16_t MODONCEQ(Toolbox& t) { return Flag(ModPlayerOf(t).play_once.load()); }
int16_t MODPAUSQ(Toolbox& t) { return Flag(ModPlayerOf(t).paused.load()); }

// Answers -1 once per new note, then 0, because asking clears the mark. Interrupts are off so that
// a note set between the read and the clear is not lost.
int16_t MODTRIGQ(Toolbox& t, int16_t channel) {
  if (!ValidChannel(channel)) return 0;
  ModPlayer& p = ModPlayerOf(t);
  auto cli = p.m.sound.InterruptsOff();
  uint8_t& note = p.channels[size_t(channel)].new_note;
  int16_t flag = note ? -1 : 0;
  note = 0;
  return flag;
}

int16_t MODCVOLQ(Toolbox& t, int16_t channel) {
  if (!ValidChannel(channel)) return 0;
  ModPlayer& p = ModPlayerOf(t);
  auto cli = p.m.sound.InterruptsOff();
  // Scales by the master volume over 256: a channel at 64 with the master at 255 gives 16320 >> 8
  // = 63.
  return int16_t((p.channels[size_t(channel)].volume * p.master_volume.load()) >> 8);
}

int16_t MODCPERQ(Toolbox& t, int16_t channel) {
  if (!ValidChannel(channel)) return 0;
  ModPlayer& p = ModPlayerOf(t);
  auto cli = p.m.sound.InterruptsOff();
  return int16_t(p.channels[size_t(channel)].period);
}

int16_t MODCSMPQ(Toolbox& t, int16_t channel) {
  if (!ValidChannel(channel)) return 0;
  ModPlayer& p = ModPlayerOf(t);
  auto cli = p.m.sound.InterruptsOff();
  return p.channels[size_t(channel)].sample_number;
}

std::string MODTITLE(Toolbox& t) {
  ModPlayer& p = ModPlayerOf(t);
  return MODSTR(p.module.title.data(), p.module.title.size());
}

// Samples are numbered from 1; a number outside the module's count gives an empty string.
std::string MODSNAME(Toolbox& t, int16_t n) {
  ModPlayer& p = ModPlayerOf(t);
  if (n < 1 || n > p.module.sample_count) return {};
  const auto& name = p.module.names[size_t(n - 1)];
  return MODSTR(name.data(), name.size());
}

int16_t MODNSAMP(Toolbox& t) {
  ModPlayer& p = ModPlayerOf(t);
  // Answers 15 while the module's count is zero, as before a first load.
  return int16_t(p.module.sample_count ? p.module.sample_count : 15);
}

uint16_t MODSIZE(Toolbox& t) {
  ModPlayer& p = ModPlayerOf(t);
  return p.module_held ? p.block_units : 0;
}

uint16_t DOSFREEM(Toolbox& t) { return engine_dos::LargestFree(t.m); }

// Frees the loaded module first, then asks the far heap for just the shortfall. With 5000 units of
// 16 bytes free, 80000 bytes, a request for 90000 releases 10000. Zero or a negative request only
// frees the module.
void MODMEMCK(Toolbox& t, int32_t bytes) {
  ModPlayer& p = ModPlayerOf(t);
  MODFREE(t);
  uint32_t free_bytes = uint32_t(engine_dos::LargestFree(p.m)) * 16;
  if (bytes > 0 && free_bytes < uint32_t(bytes)) engine_dos::ReleaseFarHeap(p.m, uint32_t(bytes) - free_bytes);
}

void MODHOOK(Toolbox& t) {
  ModPlayer& p = ModPlayerOf(t);
  // A second hooking would save the player's own handler as the one to restore.
  if (p.guard) return;
  p.guard_owner = engine_dos::CurrentProcess(p.m);
  p.kept_dos_segment = p.m.memory.VectorSegment(0x21);
  p.kept_dos_offset = p.m.memory.VectorOffset(0x21);
  p.m.memory.SetVector(0x21, mod::kHandlerSegment, mod::kGuardHandler);
  p.guard = 0xFF;
}

void MODUNHK(Toolbox& t) {
  ModPlayer& p = ModPlayerOf(t);
  if (!p.guard) return;
  p.guard = 0;
  p.m.memory.SetVector(0x21, p.kept_dos_segment, p.kept_dos_offset);
}

int16_t MODHOOKQ(Toolbox& t) { return Flag(ModPlayerOf(t).guard); }

// Reacts to two kinds of DOS call while the guard is on. When the process that hooked it
// terminates (AH = 4Ch), the module is freed as well. When a program reads or sets the vector of
// timer interrupt 8 (AX = 3508h or 2508h), playback halts but the module stays loaded.
void MODGUARD(Toolbox& t, uint16_t ax, uint16_t psp) {
  ModPlayer& p = ModPlayerOf(t);
  if (!p.guard) return;
  if ((ax >> 8) == 0x4C && psp == p.guard_owner) {
    // The vector goes back before the module is freed, and MODUNHK clears the guard flag, so a
    // further call here returns at once.
    MODUNHK(t);
    MODFREE(t);
  } else if (ax == 0x3508 || ax == 0x2508) {
    MODUNHK(t);
    MODHALT(t);
  }
}

}  // namespace qvx
