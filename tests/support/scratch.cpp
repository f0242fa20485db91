/*
 * Gives one test a private folder on the host and moves bytes in and out of it. The constructor
 * builds a unique path and creates it, Config hands it to a machine as its DOS directory, and the
 * destructor removes the tree. Write takes the name as given, while Read and Exists go through
 * Host, which finds a listed file in either case.
 */
#include "tests/support/scratch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace qvx::test {

namespace fs = std::filesystem;

namespace {

// The running test's name, as far as it makes a plain file name.
std::string TestName() {
  // Outside a running test current_test_info gives null, and the name falls back to "none".
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "none";
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

}  // namespace

ScratchDir::ScratchDir() {
  // The serial number keeps two folders of one test apart, the process id two test processes
  // running at once.
  static std::atomic<int> serial{0};
  path_ = fs::temp_directory_path() /
          ("qvx_" + TestName() + "_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
  // Process ids come round again, so a folder of the same name may be left from a run that ended
  // early.
  fs::remove_all(path_);
  fs::create_directories(path_);
}

ScratchDir::~ScratchDir() {
  // The overload taking an error code reports a failed removal without throwing, which in a
  // destructor would end the program.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

MachineConfig ScratchDir::Config(MachineConfig config) const {
  config.dos.host_directory = path_.string();
  return config;
}

void ScratchDir::Write(const std::string& name, std::string_view bytes) const {
  WriteFile((path_ / name).string(), bytes);
}

void ScratchDir::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
  Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string ScratchDir::Read(const std::string& name) const { return ReadFile((path_ / Host(name)).string()); }

bool ScratchDir::Exists(const std::string& name) const { return fs::exists(path_ / Host(name)); }

std::string ScratchDir::Host(const std::string& name) const {
  for (const auto& e : fs::directory_iterator(path_)) {
    const std::string f = e.path().filename().string();
    if (f.size() == name.size() && std::equal(f.begin(), f.end(), name.begin(), [](char a, char b) {
          return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
        }))
      return f;
  }
  // No match: the name comes back unchanged, so Exists says false and Read gives an empty string.
  return name;
}

std::vector<std::string> ScratchDir::Names() const {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(path_)) out.push_back(e.path().filename().string());
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  const std::string bytes = ReadFile(path);
  return {bytes.begin(), bytes.end()};
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

void KeepShot(const std::filesystem::path& shot, const std::string& kept_name) {
  const char* keep = std::getenv("QVX_KEEP_SHOTS");
  if (!keep || !*keep) return;
  std::error_code ec;
  std::filesystem::copy_file(shot, fs::path(keep) / (kept_name.empty() ? shot.filename() : fs::path(kept_name)),
                             fs::copy_options::overwrite_existing, ec);
}

}  // namespace qvx::test
