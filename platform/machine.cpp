/*
 * Fills low memory as a boot would, then routes port reads, word writes and interrupts 10h and 33h
 * to the devices. Machine time moves through Yield, Spin and Frame, which hand control to the host
 * and then run CatchUp, so the sound is pumped and the clock advanced before the program goes on.
 * Polls yield first and read afterwards. Exit and a successful StartProgram leave by throwing
 * ProgramExit.
 */
#include "platform/machine.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/fonts/fonts.h"

namespace qvx {

namespace {

// A variable set to an empty string counts as unset.
const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return (v && *v) ? v : nullptr;
}

// Lays down what the ROMs and the drivers leave in low memory at boot.
void PowerOn(Memory& memory, MachineConfig::MouseVector mouse) {
  // 2048 is 256 glyphs of 8 bytes, so this font fills 3000h to 37FFh and ends right below the 8x14
  // one.
  for (int i = 0; i < 2048; ++i)
    memory.Write8(Linear(rom::kVideoSegment, rom::kFont8x8Offset) + i, kBiosFont8x8[i]);
  for (int i = 0; i < 256 * 14; ++i)
    memory.Write8(Linear(rom::kVideoSegment, rom::kFont8x14Offset) + i, kTextFont8x14[i]);
  memory.Write8(Linear(rom::kSegment, rom::kIretOffset), 0xCF);
  memory.Write8(Linear(rom::kSegment, rom::kTimerOffset), 0xFB);  // STI, as the BIOS handler starts
  memory.Write8(Linear(rom::kSegment, rom::kCritErrOffset), 0xCF);
  memory.Write8(Linear(rom::kSegment, rom::kMouseOffset), 0xEB);  // the driver's entry: a jump
  memory.SetVector(0x08, rom::kSegment, rom::kTimerOffset);
  memory.SetVector(0x24, rom::kSegment, rom::kCritErrOffset);
  memory.SetVector(0x43, rom::kVideoSegment, rom::kFont8x14Offset);
  // This decides only what a program finds when it inspects the vector; Machine::Int33 answers in
  // all three cases.
  switch (mouse) {
    case MachineConfig::MouseVector::kDriver:
      memory.SetVector(0x33, rom::kSegment, rom::kMouseOffset);
      break;
    case MachineConfig::MouseVector::kEmpty:
      memory.SetVector(0x33, 0, 0);
      break;
    case MachineConfig::MouseVector::kIret:
      memory.SetVector(0x33, rom::kSegment, rom::kIretOffset);
      break;
  }
}

}  // namespace

MachineConfig MachineConfig::FromEnvironment() {
  MachineConfig c;
  if (const char* v = Env("QVX_NOMOUSE")) {
    std::string s = v;
    // "iret" picks the lone IRET, "0" keeps the driver, and other text such as "1" empties the
    // vector.
    if (s == "iret")
      c.mouse = MouseVector::kIret;
    else if (s != "0")
      c.mouse = MouseVector::kEmpty;
  }
  // Base 0 accepts decimal, 0x hex and leading-zero octal: "0x1000" gives 4096, "010" gives 8.
  if (const char* v = Env("QVX_DOSMEM")) c.dos.free_memory_bytes = uint32_t(std::strtoul(v, nullptr, 0));
  if (const char* v = Env("QVX_POLL_US")) c.poll_slice_us = uint32_t(std::strtoul(v, nullptr, 0));
  if (const char* v = Env("QVX_QVCONFIG")) c.dos.qvconfig_path = v;
  if (const char* v = Env("QVX_INSTALL_DIR")) c.dos.install_directory = v;
  c.sound = SoundConfig::FromEnvironment();
  return c;
}

// Members are initialised in the header's declaration order, so memory must stay declared before
// clock, and clock before video. config_ is moved from here, so the body has to read config.
Machine::Machine(Host& host_, MachineConfig config_)
    : host(host_),
      config(std::move(config_)),
      clock(memory),
      video(clock),
      gfx(video),
      dos(memory, config.dos),
      dbkit(dos) {
  PowerOn(memory, config.mouse);
  clock.SetTimeSource([](void* h) { return static_cast<Host*>(h)->NowUs(); }, &host);
  dbkit.SetDateSource([this] {
    const CivilDate d = clock.Date();
    return DbfDate{d.year, d.month, d.day};
  });
  clock.SetStart(config.year, config.month, config.day, config.start_seconds);
  sound.Connect(clock, config.sound);
}

uint8_t Machine::In(uint16_t port) {
  if ((port >= 0x3C0 && port <= 0x3CF) || port == 0x3DA) {
    if (port == 0x3DA) Spin(10);  // a retrace wait must let time move
    return video.In(port);
  }
  if (port >= 0x40 && port <= 0x43) return clock.PitIn(port);
  return sound.In(port);
}

// Low byte first, because a VGA index port sits just below its data port: 0805h to 3CEh selects
// register 5, then 3CFh receives 8.
void Machine::OutW(uint16_t port, uint16_t value) {
  Out(port, uint8_t(value));
  Out(uint16_t(port + 1), uint8_t(value >> 8));
}

void Machine::Int10(Regs& r) {
  switch (r.ah()) {
    case 0x00:  // set mode
      video.SetMode(r.al() & 0x7F);
      // Undoes an 8x8 choice made through AH=11h.
      memory.SetVector(0x43, rom::kVideoSegment, rom::kFont8x14Offset);
      break;
    case 0x02:  // cursor position
      video.SetCursor(r.dx >> 8, r.dx & 0xFF);
      break;
    case 0x05:  // display page
      video.SetDisplayPage(r.al());
      break;
    case 0x0F:  // current mode
      // AH reports 80 columns whatever the mode, so mode 10h gives AX=5010h; BL is kept below.
      r.ax = uint16_t((80 << 8) | video.Mode());
      r.bx = uint16_t((video.DisplayPage() << 8) | (r.bx & 0xFF));
      break;
    case 0x10:
      if (r.al() == 0x00) video.SetPaletteRegister(r.bl() & 15, r.bh());
      // Read one palette register (the VGA's 07h): BH its value.
      if (r.al() == 0x07) r.bx = uint16_t((video.PaletteRegister(r.bl() & 15) << 8) | r.bl());
      break;
    case 0x11:
      // ROM 8x8 set for graphics text: the interrupt 43h vector points at it.
      if (r.al() == 0x23 || r.al() == 0x12) memory.SetVector(0x43, rom::kVideoSegment, rom::kFont8x8Offset);
      break;
    default:
      break;
  }
}

void Machine::Int33(Regs& r, std::span<const uint8_t> es) {
  // Yielding before the read lets the answer include what the host reports during the slice.
  if (r.ax == 3) Yield();
  mouse.Int33(r, es);
}

std::string Machine::Inkey() {
  Yield();
  return keyboard.Inkey();
}

void Machine::Yield() {
  host.Yield(*this, config.poll_slice_us);
  CatchUp();
}

void Machine::Spin(uint32_t us) {
  host.Spin(*this, us);
  CatchUp();
}

void Machine::Frame(uint32_t us) {
  host.Frame(*this, us);
  CatchUp();
}

// The sample interrupt may write the BIOS tick count and vector 08h from
// the audio thread, so the clock catches up with interrupts off.
void Machine::CatchUp() {
  sound.Pump();
  auto cli = sound.InterruptsOff();
  clock.Advance();
}

void Machine::Beep() { sound.Beep(); }

void Machine::Exit(int code) { throw ProgramExit{code, {}, false}; }

uint16_t Machine::StartProgram(std::string_view name) {
  std::string path;
  uint16_t err = dos.ResolveProgram(name, path);
  // A host that assumes the suite is installed waives any DOS error, but only for names
  // SuiteProgram knows.
  if (err != 0 && host.AssumesSuiteInstalled() && !SuiteProgram(name).empty()) err = 0;
  if (err != 0) return err;
  throw ProgramExit{0, std::string(name), false};
}

}  // namespace qvx
