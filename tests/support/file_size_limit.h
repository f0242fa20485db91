#pragma once
// A disk that fills up: while one of these lives, no file of the process
// grows past `bytes` (RLIMIT_FSIZE). A write that reaches the limit puts
// what fits and one past it fails; SIGXFSZ, which would end the test, is
// ignored meanwhile. The old limit and handler come back when it goes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdint>

namespace qvx::test {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(uint64_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    EXPECT_EQ(::sigaction(SIGXFSZ, &ignore, &old_action_), 0);
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit_), 0);
    rlimit limit = old_limit_;
    limit.rlim_cur = rlim_t(bytes);
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  ~FileSizeLimit() { Lift(); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  // Room again, before the limit goes out of scope.
  void Lift() {
    if (lifted_) return;
    lifted_ = true;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &old_limit_), 0);
    EXPECT_EQ(::sigaction(SIGXFSZ, &old_action_, nullptr), 0);
  }

 private:
  struct sigaction old_action_ {};
  rlimit old_limit_{};
  bool lifted_ = false;
};

}  // namespace qvx::test
