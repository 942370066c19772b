#include "driver/uncached_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/unique_fd.h"

namespace vornix {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kPages = 64;

std::string contents(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// How many of the file's pages the page cache holds (the file is mapped, never touched).
std::size_t cachedPages(const fs::path& path) {
  const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  void* map = ::mmap(nullptr, kPages * page, PROT_READ, MAP_SHARED, file.get(), 0);
  if (map == MAP_FAILED) return 0;
  std::vector<unsigned char> resident(kPages);
  std::size_t cached = 0;
  if (::mincore(map, kPages * page, resident.data()) == 0) {
    for (unsigned char flags : resident) cached += flags & 1;
  }
  ::munmap(map, kPages * page);
  return cached;
}

// A file of kPages pages, on disk and in the page cache.
std::string writeCached(const fs::path& path) {
  const std::string text(kPages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)), 'x');
  std::ofstream(path) << text;
  const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  ::fsync(file.get());
  contents(path);
  return text;
}

class UncachedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vornix-uncached-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    // A file system that keeps every page in memory (tmpfs) drops none.
    const fs::path probe = folder_ / "probe";
    writeCached(probe);
    const UniqueFd file(::open(probe.c_str(), O_RDONLY | O_CLOEXEC));
    ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_DONTNEED);
    if (cachedPages(probe) != 0) GTEST_SKIP() << "this file system keeps its pages";
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
};

// The file's pages leave the page cache and its bytes stay; a symbolic link is not followed, and
// what is no regular file or is missing is passed over.
TEST_F(UncachedFileTest, DropsTheCachedPagesOfARegularFileOnly) {
  const std::string text = writeCached(folder_ / "earlier.json");
  writeCached(folder_ / "named.txt");
  fs::create_symlink("named.txt", folder_ / "link.sarif");
  fs::create_directory(folder_ / "folder");
  ASSERT_EQ(cachedPages(folder_ / "earlier.json"), kPages);
  for (const char* name : {"earlier.json", "link.sarif", "folder", "missing"}) {
    UncachedFile dropped((folder_ / name).string());
  }
  EXPECT_EQ(cachedPages(folder_ / "earlier.json"), 0u);
  EXPECT_EQ(cachedPages(folder_ / "named.txt"), kPages);
  EXPECT_EQ(contents(folder_ / "earlier.json"), text);
}

}  // namespace
}  // namespace vornix
