/*
 * Turns the text of a play-through script into a PlaythroughScript, or into one message that names
 * the line at fault. Each line is split into words and read by its first word: a log or stdout
 * rule, repeat or end, or a frame number followed by a step. Steps outside a repeat go straight
 * into the script, while those inside wait until end copies them once per pass. Reading stops at
 * the first error. After the last line the steps are sorted by frame, and a script with no step
 * that ends the player is refused.
 */
#include "tools/playthrough/PlaythroughScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

using Kind = PlaythroughStep::Kind;

// Blank-separated words; a word in double quotes may hold blanks (\" and \\ inside it); '#' outside
// quotes starts a comment. False for an unterminated quote.
bool splitWords(const std::string& line, std::vector<std::string>& words) {
  words.clear();
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;
    std::string word;
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        // The character after a backslash is taken as it stands, so \n gives the letter n. This
        // test has to come before the one for the closing quote, or \" would end the word.
        if (line[i] == '\\' && i + 1 < line.size()) {
          word += line[i + 1];
          i += 2;
          continue;
        }
        if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        }
        word += line[i++];
      }
      if (!closed) return false;
    } else {
      // A quote inside an unquoted word is an ordinary character, and '#' ends the word even
      // without a blank before it.
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
        word += line[i++];
      }
    }
    words.push_back(word);
  }
  return true;
}

// Takes the whole word or fails: 12x, +5, an empty word and a number too big for long all give
// false. 12x still leaves 12 in value, so read it only on true.
bool toInt(const std::string& word, long& value) {
  const char* end = word.data() + word.size();
  const auto result = std::from_chars(word.data(), end, value);
  return result.ec == std::errc() && result.ptr == end;
}

bool toFloat(const std::string& word, float& value) {
  // strtof reads the C locale's numbers: the tool never changes the locale.
  char* end = nullptr;
  const float parsed = std::strtof(word.c_str(), &end);
  // strtof stops at the first character it cannot use, so the end test refuses 1.5x; isfinite
  // refuses inf, nan and overflows such as 1e99.
  if (word.empty() || end != word.c_str() + word.size() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

// Holds references to the caller's script and error text, so both must outlive it. One object
// reads one script: the block fields carry an open repeat from line to line and parse does not
// reset them.
class Parser {
 public:
  Parser(PlaythroughScript& script, std::string& error) : m_script(script), m_error(error) {}

  bool parse(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    std::vector<std::string> words;
    while (std::getline(lines, line)) {
      ++number;
      m_line = number;
      if (!splitWords(line, words)) return fail("a quote is not closed");
      if (words.empty()) continue;
      if (!parseLine(words)) return false;
    }
    if (m_inBlock) {
      // Points the message at the opening repeat instead of the last line read.
      m_line = m_blockLine;
      return fail("repeat without end");
    }
    // end appends whole passes, so frames can be out of order: repeat 2 every 10 from 5 with
    // offsets 0 and 12 gives 5, 17, 15, 27. lastFrame reads the last element and relies on this
    // sort. It is stable so that steps of one frame keep their script order.
    std::stable_sort(m_script.steps.begin(), m_script.steps.end(),
                     [](const PlaythroughStep& a, const PlaythroughStep& b) { return a.frame < b.frame; });
    const bool quits = std::any_of(m_script.steps.begin(), m_script.steps.end(), [](const PlaythroughStep& step) {
      return step.kind == Kind::kQuit || step.kind == Kind::kExpectExited;
    });
    if (!quits) {
      m_line = number;
      return fail("the script never ends the player: add a quit step (or expect exited)");
    }
    return true;
  }

 private:
  // The result is always false, so callers can write "return test || fail(...)", which sets the
  // message only when the test fails.
  bool fail(const std::string& message) {
    m_error = "line " + std::to_string(m_line) + ": " + message;
    return false;
  }

  bool parseLine(const std::vector<std::string>& words) {
    const std::string& head = words[0];
    // Log and stdout rules go straight into the script even inside a repeat, so they are kept
    // once, not once per pass.
    if (head == "log") return parseLogRule(words);
    if (head == "stdout") {
      if (words.size() != 2) return fail("stdout takes one text (in quotes when it has blanks)");
      // The flag is separate from the text because an empty text is a valid rule: the player must
      // print nothing. A later stdout line replaces an earlier one.
      m_script.checkStdout = true;
      m_script.stdoutText = words[1];
      return true;
    }
    if (head == "repeat") return openBlock(words);
    if (head == "end") {
      if (!m_inBlock) return fail("end without repeat");
      m_inBlock = false;
      for (int i = 0; i < m_blockCount; ++i) {
        // A copy, because the stored offset is needed again for the next pass. With 3 passes every
        // 30 from 100, offset 5 gives 105, 135 and 165. Each copy keeps the line number of its
        // source line.
        for (PlaythroughStep step : m_blockSteps) {
          step.frame += m_blockStart + i * m_blockPeriod;
          m_script.steps.push_back(step);
        }
      }
      m_blockSteps.clear();
      return true;
    }
    long frame = 0;
    if (!toInt(head, frame)) return fail("a step starts with its frame number, not \"" + head + "\"");
    // Offset 0 is allowed in a block because end adds the start frame, which is at least 1.
    if (m_inBlock ? frame < 0 : frame < 1) {
      return fail(m_inBlock ? "a frame inside repeat is an offset of 0 or more" : "frames count from 1");
    }
    if (frame > 100000000) return fail("frame number too large");
    PlaythroughStep step;
    step.frame = static_cast<int>(frame);
    step.line = m_line;
    if (!parseStep(words, step)) return false;
    (m_inBlock ? m_blockSteps : m_script.steps).push_back(step);
    return true;
  }

  bool parseLogRule(const std::vector<std::string>& words) {
    if (words.size() != 3) return fail("log takes must, never or once and one text (in quotes when it has blanks)");
    PlaythroughLogRule rule;
    rule.line = m_line;
    rule.text = words[2];
    if (words[1] == "must") {
      rule.kind = PlaythroughLogRule::Kind::kMust;
    } else if (words[1] == "never") {
      rule.kind = PlaythroughLogRule::Kind::kNever;
    } else if (words[1] == "once") {
      rule.kind = PlaythroughLogRule::Kind::kOnce;
    } else {
      return fail("log takes must, never or once, not \"" + words[1] + "\"");
    }
    // An empty text would be found in every log line.
    if (rule.text.empty()) return fail("a log rule needs a text");
    m_script.logRules.push_back(rule);
    return true;
  }

  bool openBlock(const std::vector<std::string>& words) {
    long count = 0;
    long period = 0;
    long start = 0;
    // There is one set of block fields, so an inner repeat would overwrite the outer one's.
    if (m_inBlock) return fail("repeat inside repeat");
    if (words.size() != 6 || words[2] != "every" || words[4] != "from" || !toInt(words[1], count) ||
        !toInt(words[3], period) || !toInt(words[5], start)) {
      return fail("repeat reads: repeat <count> every <frames> from <frame>");
    }
    if (count < 1 || count > 100000 || period < 1 || period > 1000000 || start < 1 || start > 100000000) {
      return fail("repeat needs a count of 1 or more, a period of 1 or more and a start frame of 1 or more");
    }
    m_inBlock = true;
    m_blockLine = m_line;
    m_blockCount = static_cast<int>(count);
    m_blockPeriod = static_cast<int>(period);
    m_blockStart = static_cast<int>(start);
    return true;
  }

  // Needs an index of 1 or more, because the message quotes the word before the numbers. Extra
  // words are left for the caller to refuse, unlike size, where the two numbers must be the last
  // words.
  bool point(const std::vector<std::string>& words, size_t index, float& x, float& y) {
    if (words.size() <= index + 1 || !toFloat(words[index], x) || !toFloat(words[index + 1], y)) {
      return fail("expected two numbers (design points) after \"" + words[index - 1] + "\"");
    }
    return true;
  }

  bool size(const std::vector<std::string>& words, size_t index, int& width, int& height) {
    long w = 0;
    long h = 0;
    if (words.size() != index + 2 || !toInt(words[index], w) || !toInt(words[index + 1], h) || w < 1 || h < 1 ||
        w > 100000 || h > 100000) {
      return fail("expected a width and a height, whole numbers of 1 or more");
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
  }

  // Word count and action are tested together, so "pad plug x" falls through to the usage message.
  // Button and axis names are stored without a check here.
  bool parsePad(const std::vector<std::string>& words, PlaythroughStep& step) {
    static const char* const kUsage = "pad reads: pad plug|unplug, pad down|up <button>, pad axis <axis> <value>";
    if (words.size() == 3 && (words[2] == "plug" || words[2] == "unplug")) {
      step.kind = words[2] == "plug" ? Kind::kPadPlug : Kind::kPadUnplug;
      return true;
    }
    if (words.size() == 4 && (words[2] == "down" || words[2] == "up")) {
      step.kind = words[2] == "down" ? Kind::kPadDown : Kind::kPadUp;
      step.text = words[3];
      return true;
    }
    long value = 0;
    if (words.size() == 5 && words[2] == "axis") {
      if (!toInt(words[4], value) || value < -32768 || value > 32767) {
        return fail("a pad axis takes a whole number from -32768 to 32767");
      }
      step.kind = Kind::kPadAxis;
      step.text = words[3];
      // A float holds every whole number of this range exactly, so sharing x1 with the design
      // points loses nothing.
      step.x1 = static_cast<float>(value);
      return true;
    }
    return fail(kUsage);
  }

  // words[0] is the frame and words[1] the verb, so arguments start at index 2. The kind may be
  // set before the arguments are checked, since parseLine drops the step on false.
  bool parseStep(const std::vector<std::string>& words, PlaythroughStep& step) {
    if (words.size() < 2) return fail("a frame number needs a step after it");
    const std::string& verb = words[1];
    if (verb == "tap") {
      step.kind = Kind::kTap;
      if (!point(words, 2, step.x1, step.y1)) return false;
      return words.size() == 4 || fail("tap takes x and y");
    }
    if (verb == "drag") {
      step.kind = Kind::kDrag;
      if (!point(words, 2, step.x1, step.y1) || !point(words, 4, step.x2, step.y2)) return false;
      // The default, replaced when "over" follows. "over" without a number makes 7 words and ends
      // at the usage message.
      step.frames = 10;
      if (words.size() == 8 && words[6] == "over") {
        long frames = 0;
        if (!toInt(words[7], frames) || frames < 1 || frames > 10000) return fail("drag over takes 1 or more frames");
        step.frames = static_cast<int>(frames);
        return true;
      }
      return words.size() == 6 || fail("drag reads: drag x1 y1 x2 y2 [over <frames>]");
    }
    if (verb == "key") {
      if (words.size() != 4 || (words[2] != "down" && words[2] != "up")) {
        return fail("key reads: key down|up <key name>");
      }
      step.kind = words[2] == "down" ? Kind::kKeyDown : Kind::kKeyUp;
      step.text = words[3];
      return true;
    }
    if (verb == "pad") return parsePad(words, step);
    if (verb == "screenshot") {
      if (words.size() != 3 || words[2].empty()) return fail("screenshot takes one file name");
      step.kind = Kind::kScreenshot;
      step.text = words[2];
      return true;
    }
    if (verb == "resize") {
      step.kind = Kind::kResize;
      return size(words, 2, step.width, step.height);
    }
    if (verb == "rss") {
      step.kind = Kind::kRss;
      // Without "within", limitKiB stays at -1 and nothing is compared. A limit of 0 is accepted
      // and allows no growth.
      if (words.size() == 3) {
        step.text = words[2];
        return true;
      }
      long limit = 0;
      if (words.size() != 7 || words[3] != "within" || !toInt(words[4], limit) || limit < 0 || words[5] != "of") {
        return fail("rss reads: rss <label> [within <KiB> of <earlier label>]");
      }
      step.text = words[2];
      step.limitKiB = limit;
      step.baseLabel = words[6];
      return true;
    }
    if (verb == "quit") {
      step.kind = Kind::kQuit;
      return words.size() == 2 || fail("quit takes nothing");
    }
    if (verb == "expect") return parseExpectation(words, step);
    return fail("unknown step \"" + verb + "\"");
  }

  bool parseExpectation(const std::vector<std::string>& words, PlaythroughStep& step) {
    if (words.size() < 3) return fail("expect takes screen, sound, design, frame or exited");
    const std::string& what = words[2];
    if (what == "exited") {
      step.kind = Kind::kExpectExited;
      return words.size() == 3 || fail("expect exited takes nothing");
    }
    if (what == "sound") {
      step.kind = Kind::kExpectSound;
      step.text = words.size() == 4 ? words[3] : std::string();
      return (words.size() == 4 && !step.text.empty()) || fail("expect sound takes one part of a file name");
    }
    if (what == "design" || what == "frame") {
      step.kind = what == "design" ? Kind::kExpectDesign : Kind::kExpectFrame;
      return size(words, 3, step.width, step.height);
    }
    if (what != "screen") return fail("expect takes screen, sound, design, frame or exited, not \"" + what + "\"");
    step.kind = Kind::kExpectScreen;
    if (words.size() == 4) {
      step.text = words[3];
      return true;
    }
    // Only this form sets checkOverlay; the shorter one leaves the overlay unchecked.
    if (words.size() == 6 && words[4] == "overlay") {
      step.text = words[3];
      step.checkOverlay = true;
      step.overlay = words[5] == "none" ? std::string() : words[5];
      return true;
    }
    return fail("expect screen reads: expect screen <key> [overlay <key>|none] (keys with blanks in quotes)");
  }

  PlaythroughScript& m_script;
  std::string& m_error;
  int m_line = 0;
  bool m_inBlock = false;
  int m_blockLine = 0;
  int m_blockCount = 0;
  int m_blockPeriod = 0;
  int m_blockStart = 0;
  // Steps of the open repeat; their frame is still an offset within a pass.
  std::vector<PlaythroughStep> m_blockSteps;
};

}  // namespace

bool parsePlaythroughScript(const std::string& text, PlaythroughScript& script, std::string& error) {
  // Drops whatever the caller left in script. After a failure it may hold the steps read before
  // the error, so use it only on true; error is written only on failure.
  script = PlaythroughScript();
  Parser parser(script, error);
  return parser.parse(text);
}
