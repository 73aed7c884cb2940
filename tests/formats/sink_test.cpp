// The writers' sink: a block kept from one sink for the next must not carry
// its bytes over, and the sink knows the file it is for.
#include "formats/sink.h"

#include <gtest/gtest.h>

#include <string>

TEST(Sink, StartsEmptyOnTheBlockOfAnEarlierOne) {
  {
    Sink earlier;
    earlier.write(std::string(100000, 'x') + "\n");
    EXPECT_EQ(100002u, earlier.bytes().size());
  }
  Sink next(Sink::Mode::Binary, "B.PBM");
  EXPECT_EQ("", next.bytes());
  EXPECT_EQ("B.PBM", next.name());
  next.write("a\n");
  next.put_number(7, 3);
  EXPECT_EQ("a\n  7", next.bytes());
  EXPECT_EQ("", Sink().name());
}
