#pragma once
// A folder of its own as the machine's current directory, and list files
// built in code, for the pick list and file list tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/frontend/png.h"
#include "toolbox_fixture.h"

namespace qvx::rig {

class ListDir {
 public:
  ListDir() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("qvx_list_" + std::string(info->name()) + "_" +
             std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(path_);
  }
  ~ListDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ListDir(const ListDir&) = delete;
  ListDir& operator=(const ListDir&) = delete;

  MachineConfig Config() const {
    MachineConfig c;
    c.dos.host_directory = path_.string();
    return c;
  }
  std::string Path(const std::string& name) const { return (path_ / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  // DOS names are case-blind; the host file may be in either case.
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / Host(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(path_ / Host(name)); }
  std::string Host(const std::string& name) const {
    for (const auto& e : std::filesystem::directory_iterator(path_)) {
      const std::string f = e.path().filename().string();
      if (f.size() == name.size() &&
          std::equal(f.begin(), f.end(), name.begin(), [](char a, char b) { return std::toupper(a) == std::toupper(b); }))
        return f;
    }
    return name;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(path_)) out.push_back(e.path().filename().string());
    return out;
  }

 private:
  std::filesystem::path path_;
};

// A plain list file: W display characters per entry, then 8 more.
inline std::string Entry(const std::string& text, int width, const std::string& tail = "00000000") {
  std::string e = text;
  e.resize(size_t(width), ' ');
  std::string t = tail;
  t.resize(8, ' ');
  return e + t;
}
inline std::string Header(int count, int width, const std::string& format = "01") {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%08d", count);
  std::string h = std::string(digits) + format;
  h.resize(size_t(width) + 8, ' ');
  return h;
}
inline std::string ListFile(const std::vector<std::string>& entries, int width) {
  std::string out = Header(int(entries.size()) + 1, width) + "\r\n";
  for (const std::string& e : entries) out += Entry(e, width) + "\r\n";
  return out;
}
// "ENTRY01" ... as entry texts.
inline std::vector<std::string> Numbered(int n) {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) {
    char b[16];
    std::snprintf(b, sizeof b, "ENTRY%02d", i);
    out.push_back(b);
  }
  return out;
}

}  // namespace qvx::rig
