// reqcode: a requester file from its plain statement lines.
//
//   reqcode [-n NAME] SOURCE OUTPUT
//
// SOURCE holds one decoded line a line (element lines, source forms,
// DEFFLD/DEFSWC/DEFBTN lines); lines starting with ' are comments and
// empty lines are skipped. OUTPUT gets each line tokenised and coded with
// the key that the panel name NAME loads it with (default: OUTPUT's name
// without its extension), CR LF after each. Every coded line is decoded
// again and must give its source line back: a line the format cannot carry
// (a "|" of its own, a character the coding has no room for) is refused
// with its line number. The generator is seeded from the line number, so
// a build gives the same bytes every time.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "panel_runtime/line_code.h"

namespace {

// What the loader has room for.
constexpr int kMaxLines = 200, kMaxElements = 120, kMaxFields = 100, kMaxSwitches = 40, kMaxButtons = 20;

bool Code(const std::string& plain, std::string_view key, uint32_t seed, std::string& coded) {
  for (const int16_t encode_mode : {int16_t(1), int16_t(2)}) {  // with tokens when they give the line back
    int16_t mode = encode_mode;
    coded = plain;
    qvx::CODELINE(mode, coded, key, seed);
    if (mode != 0 || coded.find_first_of("\r\n\x1A") != std::string::npos) continue;
    std::string back = coded;
    mode = 3;
    qvx::CODELINE(mode, back, key);
    if (mode == 0 && back == plain) return true;
  }
  return false;
}

// The columns of a definition line that the runner reads as numbers
// (1-based, from the "D"); a blank or a letter there would read as 0.
struct Digits {
  int first, width;
};
std::string CheckDefinition(const std::string& head, const std::string& line) {
  static const std::vector<Digits> field = {{39, 3}, {43, 3}, {47, 3}, {51, 3}, {55, 3}};
  static const std::vector<Digits> swtch = {{35, 3}, {39, 3}, {43, 3}};
  static const std::vector<Digits> button = {{35, 5}, {67, 3}, {71, 3}, {75, 3}, {79, 3}, {83, 2}};
  const std::vector<Digits>* columns = head == "DEFFLD (" ? &field : head == "DEFSWC (" ? &swtch
                                       : head == "DEFBTN (" ? &button : nullptr;
  if (!columns) return {};
  for (const Digits& d : *columns)
    for (int c = d.first; c < d.first + d.width; ++c)
      if (size_t(c) > line.size() || line[size_t(c - 1)] < '0' || line[size_t(c - 1)] > '9')
        return "column " + std::to_string(c) + " of a " + head + " line is not a digit";
  if (head == "DEFFLD (") {  // the option string: 12 flags from the 25th character from the end
    if (line.size() < 25 + 57) return "a DEFFLD ( line has no room for its option string after column 57";
    for (size_t i = line.size() - 25; i < line.size() - 13; ++i)
      if (line[i] != '0' && line[i] != '1') return "the option string of a DEFFLD ( line holds more than 0 and 1";
  }
  return {};
}

int Fail(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string name;
  if (args.size() == 4 && args[0] == "-n") {
    name = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: reqcode [-n NAME] SOURCE OUTPUT\n");
    return 2;
  }
  const std::string& source = args[0];
  if (name.empty()) name = std::filesystem::path(args[1]).stem().string();
  const std::string_view key = qvx::RequesterKey(name);

  std::ifstream in(source, std::ios::binary);
  if (!in) return Fail(source, "cannot read");
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

  std::string out;
  int lines = 0, elements = 0, fields = 0, switches = 0, buttons = 0;
  size_t at = 0;
  for (int number = 1; at < text.size(); ++number) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '\'') continue;
    const std::string where = source + ":" + std::to_string(number);
    if (line.size() <= 4) return Fail(where, "a line of 4 characters or fewer is not loaded");
    const std::string head = line.substr(0, 8);
    const bool too_many = head == "DEFFLD (" ? ++fields > kMaxFields
                          : head == "DEFSWC (" ? ++switches > kMaxSwitches
                          : head == "DEFBTN (" ? ++buttons > kMaxButtons
                                               : ++elements > kMaxElements;
    if (too_many) return Fail(where, "more lines of this kind than the loader keeps");
    if (++lines > kMaxLines) return Fail(where, "the loader reads only the first 200 lines");
    if (const std::string fault = CheckDefinition(head, line); !fault.empty()) return Fail(where, fault);
    std::string coded;
    if (!Code(line, key, uint32_t(number) * 2654435761u + 1u, coded))
      return Fail(where, "the line cannot be coded (a \"|\" of its own, or a character code above 216)");
    out += coded + "\r\n";
  }

  std::ofstream file(args[1], std::ios::binary | std::ios::trunc);
  file.write(out.data(), std::streamsize(out.size()));
  if (!file) return Fail(args[1], "cannot write");
  return 0;
}
