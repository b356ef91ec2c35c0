/*
 * Checks the property list reader on files written to a temporary folder and on bytes in memory. A
 * list can be read whole, with the elements of one root array handed to a visitor, or as a stream
 * that is parsed apart and then emptied in portions. The plain read is the yardstick: its tree,
 * turned to text by shape(), and its log lines are what the other ways must match. The rest covers
 * text kept byte for byte, duplicate keys, the depth limit, bad bytes and their offsets, and who
 * owns the results.
 */
#include "engine/platform/CCPlistReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

// The header is part of the contents, so byte offsets in expected log lines count from its first
// character.
const char* const kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

std::string plist(const std::string& body) { return std::string(kHeader) + "<plist version=\"1.0\">" + body + "</plist>"; }

// A value as text, for comparing whole trees: strings quoted, arrays in brackets, dictionaries in
// braces with their keys in order.
std::string shape(const CCObject* value) {
  // A cast of null gives null, so a null value falls through all three tests to the last line and
  // needs no check of its own.
  if (const auto* text = dynamic_cast<const CCString*>(value)) return "'" + text->m_sString + "'";
  std::string out;
  if (const auto* items = dynamic_cast<const CCArray*>(value)) {
    out = "[";
    // The comma follows each element, so an empty array "[]" and one holding an empty string
    // "['',]" stay distinct.
    for (const CCObject* item : *items) out += shape(item) + ",";
    return out + "]";
  }
  if (const auto* entries = dynamic_cast<const CCDictionary*>(value)) {
    out = "{";
    for (const CCDictionary::Entry& entry : entries->entries()) out += entry.key + ":" + shape(entry.value) + ",";
    return out + "}";
  }
  return value == nullptr ? "null" : "?";
}

class PlistReaderTest : public ::testing::Test {
 protected:
  // What read() returns is never released by the tests; it stays alive until the pool is emptied
  // here.
  void TearDown() override { CCPoolManager::sharedPoolManager()->finalize(); }

  // Reads the contents plainly, visiting, and as a stream in parts, and checks that the visiting
  // reads answer what the plain read does, with the visited array's elements handed out in order
  // instead of kept, and log the same.
  void expectVisitingReadMatches(const std::string& name, const std::string& contents, bool reads) {
    const std::string path = m_folder.write("file.plist", contents);
    LogCapture plainLog;
    CCDictionary* plain = CCPlistReader::readDictionary(path);
    // The text is copied because the capture is cleared right after.
    const std::string plainText = plainLog.text();
    plainLog.clear();

    std::vector<std::string> visited;
    LogCapture visitingLog;
    CCDictionary* root = CCPlistReader::readDictionary(
        path, "ROOT", [&](CCObject* element) { visited.push_back(shape(element)); });
    EXPECT_EQ(visitingLog.text(), plainText) << name;
    // A failed ASSERT leaves only this helper, so the caller goes on with its next row; the name
    // tells which row it was.
    ASSERT_EQ(plain != nullptr, reads) << name;
    ASSERT_EQ(root != nullptr, reads) << name;

    // In parts: read and parsed on another thread, one element a call. Its lines wait for root().
    LogCapture streamLog;
    std::unique_ptr<CCPlistStream> stream = CCPlistStream::open(path, "ROOT");
    // The thread is joined before the stream is used again, so parsing and reading the result
    // never overlap. The lines must wait because they would otherwise be logged from the other
    // thread.
    std::thread([&stream] { stream->parse(); }).join();
    EXPECT_EQ(streamLog.text(), "") << name;
    // The root is asked for before the array's elements are visited, and holds an empty array in
    // their place.
    CCDictionary* streamRoot = stream->root();
    EXPECT_EQ(streamLog.text(), plainText) << name;
    ASSERT_EQ(streamRoot != nullptr, reads) << name;
    std::string parts;
    for (;;) {
      int inCall = 0;
      // With a budget of one byte an element larger than the budget must still come out, or the
      // loop would never end. A call may also bring none and merely report the end.
      const bool done = stream->visit(
          [&](CCObject* element) {
            parts += shape(element) + ";";
            ++inCall;
          },
          1);
      EXPECT_LE(inCall, 1) << name;
      if (done) break;
    }
    // The root is handed over once. A second request gives null, as does a file that did not read.
    EXPECT_EQ(stream->root(), nullptr) << name;
    if (plain == nullptr) {
      // Holds even when the error lies behind the array: no element may reach the visitor before
      // the whole file is known to read.
      EXPECT_TRUE(visited.empty()) << name;
      EXPECT_EQ(parts, "") << name;
      return;
    }
    std::string expected;
    // Null when the key is missing or a later string took its place. Then nothing is expected at
    // the visitor and the plain tree is compared unchanged.
    const CCArray* array = dynamic_cast<const CCArray*>(plain->objectForKey("ROOT"));
    if (array != nullptr) {
      for (const CCObject* element : *array) expected += shape(element) + ";";
      // The root as read plainly, with that array emptied.
      plain->setObject(CCArray::create(), "ROOT");
    }
    std::string got;
    for (const std::string& element : visited) got += element + ";";
    EXPECT_EQ(got, expected) << name;
    EXPECT_EQ(shape(root), shape(plain)) << name;
    EXPECT_EQ(shape(streamRoot), shape(plain)) << name;
    EXPECT_EQ(parts, expected) << name;
    // Unlike the results of read(), these three roots belong to the caller.
    streamRoot->release();
    root->release();
    plain->release();
  }

  // Each call overwrites the same file, and its name is what the log checks look for.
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
  // The order of the entries is that of the file, not of the alphabet.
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
  // Numbers and booleans become strings too: a number keeps its text as written, true is "1" and
  // false is "0".
  EXPECT_EQ(root->valueForKey("ratio")->m_sString, "0.25");
  EXPECT_EQ(root->valueForKey("on")->m_sString, "1");
  EXPECT_EQ(root->valueForKey("off")->m_sString, "0");
  // An empty string element makes an entry of its own, unlike the date and the data.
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
  // The letter is the bytes d1 81. The literal is split after them because the "e" would otherwise
  // be read as one more hex digit.
  EXPECT_EQ(root->valueForKey("Appearance Chan\xd1\x81""e")->m_sString, "30");
  // The same key with a Latin "c" looks alike but has other bytes, so it must not be found.
  EXPECT_EQ(root->objectForKey("Appearance Chance"), nullptr);
  EXPECT_EQ(root->valueForKey("space")->m_sString, " ");
  EXPECT_EQ(root->valueForKey("newline")->m_sString, "\n");
  EXPECT_EQ(root->valueForKey("escaped")->m_sString, "a <b> & \"c\" A");
  EXPECT_EQ(root->valueForKey("cdata")->m_sString, "<raw>");
  EXPECT_EQ(root->valueForKey("twice")->m_sString, "second");
  // Eight pairs with one repeated key make seven entries. "twice" keeps index 5, before "after",
  // though its value came last.
  EXPECT_EQ(root->entries()[5].key, "twice");
  EXPECT_EQ(root->count(), 7u);
}

TEST_F(PlistReaderTest, ToleratesKeysWithoutValuesAndValuesWithoutKeys) {
  CCDictionary* root = read(plist(
      "<dict><key>lonely</key><key>real</key><string>1</string><string>orphan</string><key>last</key></dict>"));
  ASSERT_NE(root, nullptr);
  // "lonely" is dropped when the next key arrives, "orphan" has no key waiting since "real" took
  // its value, and "last" meets the end of the dictionary.
  EXPECT_EQ(root->count(), 1u);
  EXPECT_EQ(root->valueForKey("real")->m_sString, "1");

  // Stray text between a key and its value does not separate them.
  root = read(plist("<dict>stray<key>a</key> more text <string>x</string><array>y</array></dict>"));
  ASSERT_NE(root, nullptr);
  // The string used up the key, so the array behind it has none and is left out.
  EXPECT_EQ(root->count(), 1u);
  EXPECT_EQ(root->valueForKey("a")->m_sString, "x");
}

TEST_F(PlistReaderTest, BadFilesGiveNullAndOneLogLine) {
  std::string deep;
  // As many closing tags as opening ones, so the depth is the only thing wrong and no XML error
  // can be reported instead.
  for (int i = 0; i < CCPlistReader::kMaxDepth + 10; ++i) deep += "<array>";
  for (int i = 0; i < CCPlistReader::kMaxDepth + 10; ++i) deep += "</array>";

  // Each reason is a piece of the log line expected, which tells a refusal for the right cause
  // from any other. The zero byte row gives its length, 27, since the text would end at the zero
  // otherwise.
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
    // Asserted before the text is searched: one bad file must not log a second line on the way
    // out.
    ASSERT_EQ(log.lines().size(), 1u) << row.name << ": " << log.text();
    EXPECT_NE(log.text().find(row.reason), std::string::npos) << row.name << ": " << log.text();
    EXPECT_NE(log.text().find("file.plist"), std::string::npos) << row.name;
  }
}

TEST_F(PlistReaderTest, ABadByteIsFoundAtItsOffsetWhereverItLies) {
  const std::string good = plist("<dict><key>text</key><string>" + std::string(200, 'a') + "</string></dict>");
  // The 200 offsets run from the document type line over the tags into the text, so both markup
  // and content are covered, and every alignment for code that checks several bytes at once.
  for (size_t at = 100; at < 300; ++at) {
    // Neither byte is accepted anywhere: ff occurs in no UTF-8 text, and a zero is refused
    // although UTF-8 itself allows it.
    for (const char bad : {'\0', '\xff'}) {
      std::string contents = good;
      contents[at] = bad;
      LogCapture log;
      EXPECT_EQ(read(contents), nullptr) << at;
      // The closing bracket belongs to the search: without it, offset 120 would also match a
      // report of 1200.
      EXPECT_EQ(log.count("bad byte at offset " + std::to_string(at) + ")"), 1u) << at << ": " << log.text();
    }
  }
}

TEST_F(PlistReaderTest, MissingFilesAndFoldersGiveNullAndOneLogLine) {
  // The second path is the folder itself, which exists but cannot be read as a file.
  for (const std::string& path : {m_folder.file("missing.plist"), m_folder.path()}) {
    LogCapture log;
    EXPECT_EQ(CCDictionary::createWithContentsOfFile(path.c_str()), nullptr) << path;
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
    EXPECT_NE(log.text().find(path), std::string::npos) << log.text();
  }
}

TEST_F(PlistReaderTest, AVisitingReadHandsOutTheRootArrayAndOtherwiseReadsAsThePlainOne) {
  // Arrays nested count levels deep; in an element of "ROOT" (level 3) they reach level count + 2.
  const auto nested = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "<array>";
    for (int i = 0; i < count; ++i) text += "</array>";
    return text;
  };
  // The dictionary is level 1 and the array under "ROOT" level 2, so this many arrays inside it
  // end exactly at the limit and one more is too deep.
  const int deepest = CCPlistReader::kMaxDepth - 2;
  // A mixture on purpose: a nested dictionary, a loose string, a date to be ignored, a key where
  // none belongs, an empty array and a boolean. The visitor has to treat each as the plain read
  // does.
  const std::string entries =
      "<array><dict><key>id</key><string>1</string><key>a</key><array><true/><dict/></array></dict>"
      "<string>loose</string><date>2020-01-01T00:00:00Z</date><key>k</key><array/><false/></array>";
  // The last field says whether the file reads at all. Two rows nest too deep and still read,
  // because the arrays lie in content that is dropped, after a missing key or inside a data
  // element. After the array, kMaxDepth arrays within the root dictionary reach level kMaxDepth +
  // 1, and that file is refused.
  const struct {
    const char* name;
    std::string contents;
    bool reads;
  } rows[] = {
      {"root array between other keys",
       plist("<dict><key>before</key><string>b</string><key>ROOT</key>" + entries +
             "<key>after</key><dict><key>x</key><integer>2</integer></dict></dict>"),
       true},
      {"a later array replaces the earlier in its place",
       plist("<dict><key>ROOT</key><array><string>first</string></array><key>m</key><string>-</string><key>ROOT</key>" +
             entries + "</dict>"),
       true},
      {"a later string replaces the array",
       plist("<dict><key>ROOT</key>" + entries + "<key>ROOT</key><string>s</string></dict>"), true},
      {"a later ignored value replaces nothing",
       plist("<dict><key>ROOT</key>" + entries + "<key>ROOT</key><data>AA</data></dict>"), true},
      {"a key partly in CDATA", plist("<dict><key><![CDATA[RO]]>OT</key>" + entries + "</dict>"), true},
      {"no root array", plist("<dict><key>Root</key>" + entries + "</dict>"), true},
      {"an empty root array", plist("<dict><key>ROOT</key><array/></dict>"), true},
      // The depth limit refuses the whole file, also for what lies beside or after the array.
      {"the deepest nesting allowed", plist("<dict><key>ROOT</key><array>" + nested(deepest) + "</array></dict>"),
       true},
      {"one level too deep in an element",
       plist("<dict><key>ROOT</key><array><string>x</string>" + nested(deepest + 1) + "</array></dict>"), false},
      {"too deep after the array",
       plist("<dict><key>ROOT</key>" + entries + "<key>z</key>" + nested(CCPlistReader::kMaxDepth) + "</dict>"), false},
      {"too deep in a value without a key",
       plist("<dict><key>ROOT</key><array><dict>" + nested(deepest + 1) + "</dict></array></dict>"), true},
      {"too deep in an ignored element",
       plist("<dict><key>ROOT</key><array><data>" + nested(deepest + 1) + "</data></array></dict>"), true},
      {"an XML error after the array",
       plist("<dict><key>ROOT</key>" + entries + "<key>z</key><string>x</str></dict>"), false},
      {"not a dictionary at the root", plist("<array>" + entries + "</array>"), false},
  };
  for (const auto& row : rows) expectVisitingReadMatches(row.name, row.contents, row.reads);
}

TEST_F(PlistReaderTest, AStreamKeepsTheLinesOfAFileThatDoesNotReadUntilItsRootIsAskedFor) {
  // The closing tag does not match its opening one, so the error comes after an element of the
  // array has begun.
  const std::string broken = m_folder.write("broken.plist", plist("<dict><key>ROOT</key><array><string>x</str>"));
  for (const std::string& path : {m_folder.file("missing.plist"), broken}) {
    LogCapture plainLog;
    // This read logs at once and supplies the line the stream has to repeat later.
    EXPECT_EQ(CCPlistReader::readDictionary(path, "ROOT", [](CCObject*) {}), nullptr);
    LogCapture log;
    std::unique_ptr<CCPlistStream> stream = CCPlistStream::open(path, "ROOT");
    // The failure is known after this call, but it shows only when root() is asked for.
    stream->parse();
    EXPECT_EQ(log.text(), "") << path;
    EXPECT_EQ(stream->root(), nullptr) << path;
    EXPECT_EQ(log.text(), plainLog.text()) << path;
    EXPECT_EQ(log.lines().size(), 1u) << path;
    // A failed stream reports the end at its first visit and calls nothing, so a loop that runs
    // until the end also stops here.
    EXPECT_TRUE(stream->visit([](CCObject*) { ADD_FAILURE() << "visited"; }, 1)) << path;
  }
}

TEST_F(PlistReaderTest, AStreamSpreadsTheArrayByTheBytesOfItsElements) {
  // Ten elements of about 100 bytes each: a budget of 250 bytes takes three a call, the last call
  // takes what is left.
  std::vector<std::string> items;
  std::string body;
  for (int i = 0; i < 10; ++i) {
    // 91 characters of text and 17 of tags make 108 bytes. The digit in front tells the elements
    // apart, so their order can be checked.
    items.push_back(std::to_string(i) + std::string(90, 'x'));
    body += "<string>" + items.back() + "</string>";
  }
  const std::string path =
      m_folder.write("file.plist", plist("<dict><key>ROOT</key><array>" + body + "</array></dict>"));
  std::unique_ptr<CCPlistStream> stream = CCPlistStream::open(path, "ROOT");
  // parse() was not called before: asking for the root is enough to get the file parsed.
  CCDictionary* root = stream->root();
  ASSERT_NE(root, nullptr);
  std::vector<size_t> perCall;
  std::vector<std::string> got;
  bool done = false;
  while (!done) {
    size_t count = 0;
    done = stream->visit(
        [&](CCObject* element) {
          got.push_back(dynamic_cast<CCString*>(element)->m_sString);
          ++count;
        },
        250);
    perCall.push_back(count);
  }
  // After two elements a call has used 216 of its 250 bytes and takes a third, which brings it to
  // 324 and ends it. Ten elements thus come as 3, 3, 3 and 1.
  EXPECT_EQ(perCall, (std::vector<size_t>{3, 3, 3, 1}));
  EXPECT_EQ(got, items);
  root->release();
}

TEST_F(PlistReaderTest, DuplicateKeysKeepTheFirstPlaceAndTheLastValueInDictionariesOfEverySize) {
  // Small dictionaries are searched in a line, larger ones through an index: the same rule in both,
  // and in a dictionary read inside another, between the outer one's keys.
  for (const int count : {2, 8, 9, 12, 40, 200}) {
    // Fewer names than pairs, so some repeat. For 12 pairs there are 8 names, in the order 0, 7,
    // 6, 5, 4, 3, 2, 1 and then 0, 7, 6, 5 again; for 2 pairs both use the same one.
    const int distinct = count > 2 ? count * 2 / 3 : 1;
    std::string inner;
    CCDictionary* expected = CCDictionary::create();
    for (int i = 0; i < count; ++i) {
      const std::string key = "key " + std::to_string(i * 7 % distinct);
      inner += "<key>" + key + "</key><string>" + std::to_string(i) + "</string>";
      // setObject() on an existing key keeps its place and changes its value, the rule the reader
      // has to follow, so the expected dictionary is filled in the same order as the file.
      expected->setObject(CCString::create(std::to_string(i)), key);
    }
    // A key in pieces, twice, and more in the outer dictionary, one waiting while this one is read.
    inner += "<key><![CDATA[pie]]>ce</key><string>a</string><key>pie<![CDATA[ce]]></key><string>b</string>";
    // Both spellings join to the same key, so there is one entry with the later value.
    expected->setObject(CCString::create("b"), "piece");
    CCDictionary* root = read(plist("<dict><key><![CDATA[be]]>fore</key><string>1</string><key>inner</key><dict>" +
                                    inner + "</dict><key><![CDATA[after]]></key><string>2</string></dict>"));
    ASSERT_NE(root, nullptr) << count;
    EXPECT_EQ(shape(root), "{before:'1',inner:" + shape(expected) + ",after:'2',}") << count;
    // The comparison above goes through the entries in order; these lookups test that a search by
    // key finds the same values.
    const CCDictionary* readInner = dynamic_cast<const CCDictionary*>(root->objectForKey("inner"));
    ASSERT_NE(readInner, nullptr) << count;
    for (const CCDictionary::Entry& entry : expected->entries()) {
      EXPECT_EQ(readInner->valueForKey(entry.key)->m_sString, static_cast<const CCString*>(entry.value)->m_sString)
          << count << " " << entry.key;
    }
    // The names end in remainders below this number, so it was never written and the search must
    // come back empty.
    EXPECT_EQ(readInner->objectForKey("key " + std::to_string(distinct)), nullptr) << count;
  }
}

TEST_F(PlistReaderTest, WhatIsReadOwnsItsTextOnceTheParsedBytesAreGone) {
  // Keys wait for their dictionary as views into the parsed bytes; what comes out must not point
  // there. The bytes are overwritten and freed before anything read is looked at.
  std::string entry = "<dict><key>id</key><string>7</string>";
  for (int i = 0; i < 12; ++i) {
    // Short and long keys are mixed because a string usually keeps short text within itself and
    // long text elsewhere.
    entry += "<key>Attribute " + std::to_string(i) + "</key><dict><key>value</key><string>{" + std::to_string(i) +
             ".5,-2}</string><key>a key longer than any short string</key><string>x</string></dict>";
  }
  entry += "<key><![CDATA[in]]> pieces</key><array><string>one</string><dict/></array></dict>";
  const std::string contents =
      plist("<dict><key>version</key><string>2</string><key>ROOT</key><array>" + entry + entry + "</array></dict>");
  std::string expectedEntry;
  {
    // The expected text comes from a read through a file, independent of the buffers that are
    // destroyed below.
    CCDictionary* plain = read(contents);
    ASSERT_NE(plain, nullptr);
    const CCArray* array = dynamic_cast<const CCArray*>(plain->objectForKey("ROOT"));
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->count(), 2u);
    expectedEntry = shape(array->objectAtIndex(0));
    EXPECT_NE(expectedEntry.find("in pieces:['one',{},]"), std::string::npos) << expectedEntry;
  }

  auto bytes = std::make_unique<std::vector<char>>(contents.begin(), contents.end());
  CCDictionary* whole = CCPlistReader::parseDictionary(bytes->data(), bytes->size(), "whole");
  // Overwritten before it is freed, because freed memory often still holds its old contents and a
  // view into it would then look right.
  std::fill(bytes->begin(), bytes->end(), '#');
  bytes.reset();
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(shape(whole), "{version:'2',ROOT:[" + expectedEntry + "," + expectedEntry + ",],}");
  whole->release();

  std::vector<CCObject*> kept;
  bytes = std::make_unique<std::vector<char>>(contents.begin(), contents.end());
  CCDictionary* root =
      CCPlistReader::parseDictionary(bytes->data(), bytes->size(), "visited", "ROOT", [&kept](CCObject* element) {
        // The visitor has to take its own reference to keep an element after the call. It is given
        // back once the element has been compared.
        element->retain();
        kept.push_back(element);
      });
  std::fill(bytes->begin(), bytes->end(), '#');
  bytes.reset();
  ASSERT_NE(root, nullptr);
  // The key stays in its place with an empty array, although its elements went to the visitor.
  EXPECT_EQ(shape(root), "{version:'2',ROOT:[],}");
  ASSERT_EQ(kept.size(), 2u);
  for (CCObject* element : kept) {
    EXPECT_EQ(shape(element), expectedEntry);
    element->release();
  }
  root->release();
}

TEST_F(PlistReaderTest, TextIsCheckedAcrossThePiecesALargeFileIsReadIn) {
  // A file is checked as it arrives, 256 KiB at a time: sequences and bad bytes on either side of
  // the first piece's end are found as in a file read at once.
  const size_t edge = 256 * 1024;
  // The file is put together by hand so that the exact number of bytes ahead of the text is known.
  const std::string head = std::string(kHeader) + "<plist version=\"1.0\"><dict><key>text</key><string>";
  const std::string tail = std::string(300, 'z') + "</string></dict></plist>";
  const struct {
    const char* name;
    // The bad byte reported is where the broken sequence starts, not where it is noticed: "\xe2!b"
    // fails at its lead byte, 0, while the continuation byte after an "a" fails at 1.
    std::string sequence;
    int badAt;  // within the sequence, or -1 when it reads
  } rows[] = {
      {"two bytes", "\xc3\xa9", -1},
      {"three bytes", "\xe2\x82\xac", -1},
      {"four bytes", "\xf0\x9f\x98\x80", -1},
      {"a continuation byte alone", "a\x80", 1},
      {"a lead byte and plain text", "\xe2!b", 0},
      {"a sequence cut by a lead byte", "\xf0\x9f\xe2\x82\xac", 0},
      {"an invalid byte", "\xff", 0},
      {"a NUL", std::string("a\0b", 3), 1},
  };
  for (const auto& row : rows) {
    // The sequence begins this many bytes before the edge. With three bytes and 1 before, one byte
    // ends the first piece and two start the next; with 0 it opens the second piece whole.
    for (size_t before = 0; before <= 4; ++before) {
      for (const bool byteOrderMark : {false, true}) {
        const std::string start = (byteOrderMark ? "\xef\xbb\xbf" : "") + head;
        // The filler shrinks by the length of what precedes it, so the byte order mark's three
        // bytes do not shift the sequence from its place at the edge.
        const std::string filler(edge - before - start.size(), 'a');
        const std::string text = filler + row.sequence + std::string(300, 'z');
        LogCapture log;
        CCDictionary* root = read(start + filler + row.sequence + tail);
        const std::string label = std::string(row.name) + ", " + std::to_string(before) + " before the edge";
        if (row.badAt < 0) {
          ASSERT_NE(root, nullptr) << label << ": " << log.text();
          EXPECT_EQ(root->valueForKey("text")->m_sString, text) << label;
        } else {
          EXPECT_EQ(root, nullptr) << label;
          // Offsets count from the first byte of the file, the byte order mark included.
          const size_t offset = start.size() + filler.size() + static_cast<size_t>(row.badAt);
          EXPECT_EQ(log.count("bad byte at offset " + std::to_string(offset) + ")"), 1u) << label << ": " << log.text();
        }
        // There are 80 files of over 256 KiB; emptying the pool each time keeps their results from
        // piling up until TearDown().
        CCPoolManager::sharedPoolManager()->finalize();
      }
    }
  }
}
