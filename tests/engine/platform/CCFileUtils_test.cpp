/*
 * Checks how file names become full paths and how files are read, against a temporary folder set
 * as the resource root. Plain names are joined to the root without a look at the disk, while
 * document paths and paths beside another file are refused when they climb out of their folder.
 * Refused paths and failed reads are reported by the result and by one log line, which the tests
 * capture and count.
 */
#include "engine/platform/CCFileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using namespace cc;
using testing_support::LogCapture;
using testing_support::TempFolder;

namespace {

class FileUtilsTest : public ::testing::Test {
 protected:
  // The file utilities are one shared object, so the root is remembered here and put back in
  // TearDown(). Otherwise later tests would resolve names against a folder that is gone.
  void SetUp() override {
    m_files = CCFileUtils::sharedFileUtils();
    m_savedRoot = m_files->getResourceRoot();
    m_files->setResourceRoot(m_folder.path());
  }
  void TearDown() override { m_files->setResourceRoot(m_savedRoot); }

  TempFolder m_folder;
  CCFileUtils* m_files = nullptr;
  std::string m_savedRoot;
};

}  // namespace

TEST_F(FileUtilsTest, ResolvesRelativePathsAgainstTheRoot) {
  m_folder.write("data/a.xml", "x");
  EXPECT_EQ(m_files->fullPathForFilename("data/a.xml"), m_folder.path() + "/data/a.xml");
  EXPECT_EQ(m_files->fullPathForFilename("/etc/hostname"), "/etc/hostname");
  // Resolving does not ask whether the file exists: a missing one gets a path too, and
  // isFileExist() tells the difference.
  EXPECT_EQ(m_files->fullPathForFilename("data/none.xml"), m_folder.path() + "/data/none.xml");
  EXPECT_TRUE(m_files->isFileExist("data/a.xml"));
  EXPECT_FALSE(m_files->isFileExist("data/none.xml"));
  EXPECT_FALSE(m_files->isFileExist("data"));  // a folder is not a file
  EXPECT_FALSE(m_files->isFileExist("DATA/A.XML"));  // case-sensitive
}

TEST_F(FileUtilsTest, ReadsWholeFilesAndNamesTheFailure) {
  // The length is given because the text holds a zero byte, at which a plain C string would end: 6
  // + 1 + 5 + 1 = 13 bytes.
  const std::string bytes("binary\0bytes\xff", 13);
  m_folder.write("data/blob.bin", bytes);
  std::string contents;
  ASSERT_TRUE(m_files->getFileData("data/blob.bin", contents));
  EXPECT_EQ(contents, bytes);

  m_folder.write("data/empty.txt", "");
  // The string still holds the bytes of the file before, so reading an empty file has to clear it
  // and count as success.
  ASSERT_TRUE(m_files->getFileData("data/empty.txt", contents));
  EXPECT_TRUE(contents.empty());

  LogCapture log;
  EXPECT_FALSE(m_files->getFileData("data/missing.txt", contents));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.text().find("data/missing.txt"), std::string::npos);
}

TEST_F(FileUtilsTest, DocumentPathsNeverLeaveTheGameFolder) {
  // What counts is the depth along the way: "data/../data/x.png" goes 1, 0, 1, 2 and is accepted,
  // "data/../../secret" goes 1, 0, -1 and is refused.
  const struct {
    const char* path;
    bool safe;
  } rows[] = {
      {"data/sounds/KXModelSound_ID3.mp3", true},
      {"data/../data/x.png", true},
      {"a/./b/../c", true},
      {"../secret", false},
      {"data/../../secret", false},
      {"data/sounds/KXModelSound_ID3.mp3/../../../../etc/passwd", false},
      {"/etc/passwd", false},
      {"", false},
  };
  for (const auto& row : rows) {
    LogCapture log;
    const std::string resolved = m_files->fullPathForDocumentPath(row.path);
    EXPECT_EQ(CCFileUtils::isSafeRelativePath(row.path), row.safe) << row.path;
    if (row.safe) {
      // An accepted path is joined as written; its dots are not folded away.
      EXPECT_EQ(resolved, m_folder.path() + "/" + row.path);
      EXPECT_TRUE(log.text().empty());
    } else {
      EXPECT_TRUE(resolved.empty()) << row.path;
      EXPECT_EQ(log.lines().size(), 1u) << row.path;
    }
  }
}

TEST_F(FileUtilsTest, FilesBesideAnotherFileStayInItsFolder) {
  EXPECT_EQ(m_files->fullPathFromRelativeFile("atlas_ID1.png", "data/atlases/atlas_ID1.plist"),
            m_folder.path() + "/data/atlases/atlas_ID1.png");
  // From "data/atlases" one step up is still below the root, whereas the three steps tried further
  // down leave it.
  EXPECT_EQ(m_files->fullPathFromRelativeFile("../images/x.png", "data/atlases/atlas_ID1.plist"),
            m_folder.path() + "/data/atlases/../images/x.png");
  EXPECT_EQ(m_files->fullPathFromRelativeFile("page.png", "/abs/fonts/f.fnt"), "/abs/fonts/page.png");

  LogCapture log;
  EXPECT_TRUE(m_files->fullPathFromRelativeFile("../../../x.png", "data/atlases/atlas_ID1.plist").empty());
  EXPECT_TRUE(m_files->fullPathFromRelativeFile("/tmp/x.png", "data/atlases/atlas_ID1.plist").empty());
  // Beside a file with an absolute path there is no root to stay under, so a single step up is
  // already refused.
  EXPECT_TRUE(m_files->fullPathFromRelativeFile("../x.png", "/abs/fonts/f.fnt").empty());
  EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(FileUtilsTest, AnArrivalVisitorSeesTheFileGrowPieceByPieceToItsWholeSize) {
  std::string bytes;
  // The 26 letter pattern does not line up with pieces of a power of two, so a piece stored at the
  // wrong place breaks the prefix check.
  for (size_t i = 0; i < 700 * 1024; ++i) bytes += static_cast<char>('a' + i % 26);
  m_folder.write("data/large.bin", bytes);
  m_folder.write("data/empty.bin", "");
  std::vector<size_t> sizes;
  bool prefixes = true;
  // Each call gets the start of the buffer and the total filled so far, not just the new piece.
  const auto arrived = [&](const char* data, size_t filled) {
    sizes.push_back(filled);
    prefixes = prefixes && std::string_view(data, filled) == std::string_view(bytes).substr(0, filled);
  };
  std::unique_ptr<char[]> read;
  size_t size = 0;
  ASSERT_TRUE(m_files->getFileBytes("data/large.bin", read, size, arrived));
  EXPECT_EQ(std::string(read.get(), size), bytes);
  ASSERT_GE(sizes.size(), 2u);  // in pieces
  // Looks for a size that is not larger than the one before it; finding none means the sizes
  // strictly grow.
  EXPECT_TRUE(std::adjacent_find(sizes.begin(), sizes.end(), std::greater_equal<size_t>()) == sizes.end());
  EXPECT_EQ(sizes.back(), bytes.size());
  EXPECT_TRUE(prefixes);

  sizes.clear();
  // An empty file is read successfully without a single call of the visitor.
  ASSERT_TRUE(m_files->getFileBytes("data/empty.bin", read, size, arrived));
  EXPECT_EQ(size, 0u);
  EXPECT_TRUE(sizes.empty());

  LogCapture log;
  EXPECT_FALSE(m_files->getFileBytes("data/missing.bin", read, size, arrived));
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(sizes.empty());
}
