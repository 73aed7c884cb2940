// The temporaries of outputs cut short from outside: removed, and the
// process ended by the signal all the same.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/stream_support.h"
#include "test_support.h"

TEST(OutStream, InterruptRemovesTheTemporaryAndEndsTheProcess) {
  for (int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(sig);
    TempDir dir;
    write_file(dir.file("out.nno"), "previous bytes");
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      OutStream out;
      if (!out.create(dir.file("OUT.NNO").c_str())) _exit(2);
      out.write("partial\n");
      raise(sig);
      _exit(3);
    }
    EXPECT_EQ(128 + sig, wait_child(pid));
    EXPECT_EQ("previous bytes", read_file(dir.file("out.nno")));
    EXPECT_EQ(std::vector<std::string>{"out.nno"}, dir.list());
  }
}
