#include "common/console_buffer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>

#include "common/buffered_writer.h"
#include "support/descriptor_text.h"

namespace vornix {
namespace {

TEST(ConsoleBuffer, StreamOutputAndAppendedLinesKeepTheirOrderThroughSmallAndLargeWrites) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::string expected;
  {
    ConsoleBuffer buffer(fileno(file), 64);
    std::ostream out(&buffer);
    for (int i = 0; i < 50; ++i) {
      out << "line " << i << '\n';
      expected += "line " + std::to_string(i) + "\n";
      buffer.appendLine("ID:", std::string(static_cast<std::size_t>(i * 3), 'a'));
      expected += "ID:" + std::string(static_cast<std::size_t>(i * 3), 'a') + "\n";
    }
    out.flush();
    EXPECT_TRUE(out.good());
    buffer.appendLine("end", "");
    expected += "end\n";
  }
  std::rewind(file);
  EXPECT_EQ(readAll(fileno(file)), expected);
  std::fclose(file);
}

TEST(ConsoleBuffer, AClosedPipeFailsQuietlyAndEverythingAfterIsDropped) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  // SIGPIPE is ignored by the program; here the write fails the same way with EPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  ConsoleBuffer buffer(ends[1], 16);
  std::ostream out(&buffer);
  out << "more than sixteen bytes of console text\n";
  buffer.appendLine("ID:", "x");
  out.flush();
  EXPECT_TRUE(buffer.failed());
  EXPECT_FALSE(out.good());
  ::close(ends[1]);
}

TEST(ConsoleBuffer, AWriterThreadKeepsTheOrderAndAFlushWaitsForEveryByte) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  ConsoleBuffer buffer(fileno(file), 32);
  std::ostream out(&buffer);
  std::string expected;
  EXPECT_TRUE(buffer.writesToRegularFile());
  buffer.startWriter();
  for (int i = 0; i < 2000; ++i) {
    out << "line " << i << '\n';
    buffer.appendLine("ID:", std::string(static_cast<std::size_t>(i % 70), 'a'));
    expected += "line " + std::to_string(i) +
                "\nID:" + std::string(static_cast<std::size_t>(i % 70), 'a') + "\n";
  }
  // A piece far larger than the buffer: copied, the caller's bytes go once the call returns.
  std::string large(100000, 'z');
  out.write(large.data(), static_cast<std::streamsize>(large.size()));
  large.assign(large.size(), 'q');
  expected += std::string(100000, 'z');
  out << "flushed";
  expected += "flushed";
  out.flush();
  EXPECT_TRUE(out.good());
  std::rewind(file);  // everything is there already, with the writer still running
  EXPECT_EQ(readAll(fileno(file)), expected);
  out << " after";
  buffer.stopWriter();
  out << " and serial";
  out.flush();
  std::rewind(file);
  EXPECT_EQ(readAll(fileno(file)), expected + " after and serial");
  std::fclose(file);
}

TEST(ConsoleBuffer, AWriterThreadThatFailsDropsTheRestAndTheFlushReportsIt) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  std::signal(SIGPIPE, SIG_IGN);
  ConsoleBuffer buffer(ends[1], 16);
  std::ostream out(&buffer);
  EXPECT_FALSE(buffer.writesToRegularFile());
  buffer.startWriter();
  for (int i = 0; i < 100; ++i) buffer.appendLine("ID:", "some console text");
  out.flush();
  EXPECT_TRUE(buffer.failed());
  EXPECT_FALSE(out.good());
  buffer.stopWriter();
  ::close(ends[1]);
}

TEST(BufferedWriter, ComposesTextAndNumbersAndHandsThemOnInOrder) {
  std::ostringstream stream;
  {
    BufferedWriter writer(stream);
    writer << "a (" << std::int64_t{-12} << ") " << 'c';
    writer.flush();
    stream << "|";
    for (int i = 0; i < 20000; ++i) writer << "0123456789";
    writer << std::int64_t{4294967296};
  }
  const std::string text = stream.str();
  EXPECT_EQ(text.substr(0, 9), "a (-12) c");
  EXPECT_EQ(text[9], '|');
  EXPECT_EQ(text.size(), 10u + 200000u + 10u);
  EXPECT_EQ(text.substr(text.size() - 10), "4294967296");
}

}  // namespace
}  // namespace vornix
