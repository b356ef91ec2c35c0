#include "engine/platform/CCPlistReader.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using namespace cc;
using testing_support::LogCapture;
using testing_support::TempFolder;

namespace {

const char* const kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

std::string plist(const std::string& body) { return std::string(kHeader) + "<plist version=\"1.0\">" + body + "</plist>"; }

class PlistReaderTest : public ::testing::Test {
 protected:
  void TearDown() override { CCPoolManager::sharedPoolManager()->finalize(); }

  CCDictionary* read(const std::string& contents) {
    const std::string path = m_folder.write("file.plist", contents);
    return CCDictionary::createWithContentsOfFile(path.c_str());
  }

  TempFolder m_folder;
};

}  // namespace

TEST_F(PlistReaderTest, ReadsEveryValueKindInFileOrder) {
  CCDictionary* root = read(plist(
      "<dict>"
      "  <key>ROOT</key>"
      "  <array>"
      "    <dict><key>className</key><string>KXModelObject</string><key>id</key><string>12</string></dict>"
      "    <string>not a dict</string>"
      "  </array>"
      "  <key>count</key><integer>7</integer>"
      "  <key>ratio</key><real>0.25</real>"
      "  <key>on</key><true/>"
      "  <key>off</key><false/>"
      "  <key>when</key><date>2020-01-01T00:00:00Z</date>"
      "  <key>blob</key><data>AAAA</data>"
      "  <key>empty</key><string/>"
      "</dict>"));
  ASSERT_NE(root, nullptr);

  std::string keys;
  for (const CCDictionary::Entry& entry : root->entries()) keys += entry.key + ",";
  EXPECT_EQ(keys, "ROOT,count,ratio,on,off,empty,");  // date and data are ignored

  const CCArray* entries = dynamic_cast<CCArray*>(root->objectForKey("ROOT"));
  ASSERT_NE(entries, nullptr);
  ASSERT_EQ(entries->count(), 2u);
  const CCDictionary* first = dynamic_cast<CCDictionary*>(entries->objectAtIndex(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->valueForKey("className")->m_sString, "KXModelObject");
  EXPECT_EQ(first->valueForKey("id")->uintValue(), 12u);
  EXPECT_NE(dynamic_cast<CCString*>(entries->objectAtIndex(1)), nullptr);

  EXPECT_EQ(root->valueForKey("count")->intValue(), 7);
  EXPECT_EQ(root->valueForKey("ratio")->m_sString, "0.25");
  EXPECT_EQ(root->valueForKey("on")->m_sString, "1");
  EXPECT_EQ(root->valueForKey("off")->m_sString, "0");
  ASSERT_NE(root->objectForKey("empty"), nullptr);
  EXPECT_EQ(root->valueForKey("empty")->length(), 0u);
}

TEST_F(PlistReaderTest, KeepsTextExactly) {
  // A UTF-8 byte order mark, a Cyrillic letter inside a key, a whitespace-only string, entities,
  // CDATA and a duplicate key whose later value wins in the earlier position.
  CCDictionary* root = read(
      "\xef\xbb\xbf" +
      plist("<dict>"
            "<key>Appearance Chan\xd1\x81""e</key><string>30</string>"
            "<key>space</key><string> </string>"
            "<key>newline</key><string>\n</string>"
            "<key>escaped</key><string>a &lt;b&gt; &amp; &quot;c&quot; &#x41;</string>"
            "<key>cdata</key><string><![CDATA[<raw>]]></string>"
            "<key>twice</key><string>first</string>"
            "<key>after</key><string>x</string>"
            "<key>twice</key><string>second</string>"
            "</dict>"));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->valueForKey("Appearance Chan\xd1\x81""e")->m_sString, "30");
  EXPECT_EQ(root->objectForKey("Appearance Chance"), nullptr);
  EXPECT_EQ(root->valueForKey("space")->m_sString, " ");
  EXPECT_EQ(root->valueForKey("newline")->m_sString, "\n");
  EXPECT_EQ(root->valueForKey("escaped")->m_sString, "a <b> & \"c\" A");
  EXPECT_EQ(root->valueForKey("cdata")->m_sString, "<raw>");
  EXPECT_EQ(root->valueForKey("twice")->m_sString, "second");
  EXPECT_EQ(root->entries()[5].key, "twice");
  EXPECT_EQ(root->count(), 7u);
}

TEST_F(PlistReaderTest, ToleratesKeysWithoutValuesAndValuesWithoutKeys) {
  CCDictionary* root = read(plist(
      "<dict><key>lonely</key><key>real</key><string>1</string><string>orphan</string><key>last</key></dict>"));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->count(), 1u);
  EXPECT_EQ(root->valueForKey("real")->m_sString, "1");

  // Stray text between a key and its value does not separate them.
  root = read(plist("<dict>stray<key>a</key> more text <string>x</string><array>y</array></dict>"));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->count(), 1u);
  EXPECT_EQ(root->valueForKey("a")->m_sString, "x");
}

TEST_F(PlistReaderTest, BadFilesGiveNullAndOneLogLine) {
  std::string deep;
  for (int i = 0; i < CCPlistReader::kMaxDepth + 10; ++i) deep += "<array>";
  for (int i = 0; i < CCPlistReader::kMaxDepth + 10; ++i) deep += "</array>";

  const struct {
    const char* name;
    std::string contents;
    const char* reason;
  } rows[] = {
      {"empty", "", "empty file"},
      {"truncated", plist("<dict><key>ROOT</key><array><dict><key>id</key><string>1</str"), "XML error"},
      {"garbage", "\x01\x02 this is not xml", "XML error"},
      {"latin-1", plist("<dict><key>caf\xe9</key><string>x</string></dict>"), "not UTF-8"},
      {"overlong utf-8", plist("<dict><key>\xc0\xaf</key><string>x</string></dict>"), "not UTF-8"},
      {"nul byte", plist(std::string("<dict><key>a\0b</key></dict>", 27)), "not UTF-8"},
      {"array root", plist("<array><string>x</string></array>"), "not rooted in a dictionary"},
      {"no plist child", plist(""), "not rooted in a dictionary"},
      {"too deep", plist("<dict><key>k</key>" + deep + "</dict>"), "nested deeper"},
  };
  for (const auto& row : rows) {
    LogCapture log;
    EXPECT_EQ(read(row.contents), nullptr) << row.name;
    ASSERT_EQ(log.lines().size(), 1u) << row.name << ": " << log.text();
    EXPECT_NE(log.text().find(row.reason), std::string::npos) << row.name << ": " << log.text();
    EXPECT_NE(log.text().find("file.plist"), std::string::npos) << row.name;
  }
}

TEST_F(PlistReaderTest, MissingFilesAndFoldersGiveNullAndOneLogLine) {
  for (const std::string& path : {m_folder.file("missing.plist"), m_folder.path()}) {
    LogCapture log;
    EXPECT_EQ(CCDictionary::createWithContentsOfFile(path.c_str()), nullptr) << path;
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
    EXPECT_NE(log.text().find(path), std::string::npos) << log.text();
  }
}
