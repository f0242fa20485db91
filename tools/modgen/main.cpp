// modgen SOURCE.txt OUT.MOD: writes one of our compositions as a MOD file.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/modgen/modgen.h"

// Exits with 2 for a wrong call and 1 for a source or output that fails. The song is parsed in
// full before the output is opened, so a faulty source leaves an existing file as it was.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: modgen SOURCE.txt OUT.MOD\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "modgen: cannot open " << argv[1] << "\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  qvx::modgen::Song song;
  std::string error;
  if (!qvx::modgen::ParseSong(text.str(), song, error)) {
    std::cerr << "modgen: " << argv[1] << ": " << error << "\n";
    return 1;
  }
  std::vector<uint8_t> bytes = qvx::modgen::Write(song);
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // An open that failed also shows here, since the stream keeps its error state.
  if (!out) {
    std::cerr << "modgen: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
