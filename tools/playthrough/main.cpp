// playthrough [--game DIR] [--progress DIR] [--screenshots DIR] [--timeout SECONDS] SCRIPT
//
// Runs the real player (the same application, loop and window) on a game folder (DIR, by default the
// working directory) with a frame clock of exactly 1/60 s per frame and no sleeping, and takes the
// script's steps at their frames. It prints each change of screen with its frame number ("frame 131:
// screen KXPScreenMainMenu", with " overlay <key>" over a game field), and exits with 1 when an
// expectation fails, the player crashes, a sanitizer reports or a log rule is broken; 0 otherwise; 2
// for a bad command line or script. The player runs in a child process: its log (standard error) is
// passed through, its standard output is collected for the stdout rule.
//
// Saved progress goes to a fresh folder that is removed afterwards, unless --progress names one to
// use (and keep). Screenshots are written below --screenshots (default: the working directory).
// Sounds use SDL's dummy audio driver unless SDL_AUDIODRIVER is set.
//
// The script: one step a line; '#' starts a comment; words are separated by blanks, and a word with
// blanks goes in double quotes. A step starts with its frame number (from 1): it acts once that frame
// has been drawn and shown, so the events it sends are handled in the next frame. Points are design
// points of the game, from the lower left, as the document places objects; they are turned into window
// positions through the view's resolution policy and sent as real mouse events to the window.
//
//   <frame> tap <x> <y>                     press, and release two frames later
//   <frame> drag <x1> <y1> <x2> <y2> [over <frames>]   press, move (10 frames by default), release
//   <frame> key down|up <name>             an SDL key name: Escape, Space, Return, Left, A, F1 ...
//   <frame> pad plug|unplug                a virtual gamepad (SDL's) plugged in, one at a time
//   <frame> pad down|up <button>           an SDL game-controller button name: a, b, x, y, dpup ...
//   <frame> pad axis <axis> <value>        leftx, lefty ...: -32768 to 32767
//   <frame> screenshot <file.png>          the frame as shown, as a PNG
//   <frame> expect screen <key> [overlay <key>|none]   the running screen's key (and its overlay's)
//   <frame> expect sound <part of a file name>   a sound or music started since the last such check
//   <frame> expect design <w> <h>          the design resolution in force, in points
//   <frame> expect frame <w> <h>           the frame (drawable) size, in pixels
//   <frame> expect exited                  the player has ended by this frame (an exit button)
//   <frame> resize <w> <h>                 the window's new size, in window units
//   <frame> rss <label> [within <KiB> of <earlier label>]   prints the resident memory (and checks
//                                           its growth since the earlier label)
//   <frame> quit                           closes the window
//   repeat <count> every <frames> from <frame>   the steps up to "end" (their frame numbers counted
//   ...                                          from 0 at each pass) run count times
//   end
//   log must|never|once <text>             a log line containing the text appears at least once,
//                                           never, or exactly once
//   stdout <text>                          the player's whole standard output is exactly the text
//
// A script must end the player: with quit, or with an exit it expects. Steps the player never reached
// are failures.

#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "player/app/KXPAppDelegate.h"
#include "player/desktop/KXPDesktopPlayer.h"
#include "tools/playthrough/PlaythroughDriver.h"
#include "tools/playthrough/PlaythroughScript.h"

namespace {

// The player's application in the child, as in the player.
KXPAppDelegate g_application;

struct Options {
  std::string game = ".";
  std::string progress;
  std::string screenshots = ".";
  std::string script;
  int timeoutSeconds = 600;
};

int usage(const char* message) {
  std::fprintf(stderr, "playthrough: %s\n", message);
  std::fprintf(stderr,
               "usage: playthrough [--game DIR] [--progress DIR] [--screenshots DIR] [--timeout SECONDS] SCRIPT\n");
  return 2;
}

std::string absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char buffer[4096];
  if (getcwd(buffer, sizeof buffer) == nullptr) return path;
  return std::string(buffer) + "/" + path;
}

void removeTree(const std::string& path) {
  // Only the folder this run made, and only what the player wrote into it.
  const std::string command = "rm -rf -- '" + path + "'";
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "playthrough: could not remove %s\n", path.c_str());
}

// In the child: the player with the driver; answers the exit status.
int runPlayer(const Options& options, const PlaythroughScript& script, int reportFd) {
  std::FILE* report = fdopen(reportFd, "w");
  if (report == nullptr) return 3;
  if (chdir(options.game.c_str()) != 0) {
    std::fprintf(report, "FAIL: cannot enter the game folder %s: %s\n", options.game.c_str(), std::strerror(errno));
    std::fclose(report);
    return 3;
  }
  setenv("XDG_DATA_HOME", options.progress.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  PlaythroughDriver driver(script, report, options.screenshots);
  KXPDesktopPlayer::Options playerOptions;
  playerOptions.beforeLoop = [&driver] { driver.install(); };
  const int result = KXPDesktopPlayer::run(g_application, playerOptions);
  driver.finish();
  const bool failed = driver.failed();
  std::fclose(report);
  if (failed) return 3;
  return result;
}

struct ChildOutput {
  std::string log;  // standard error
  std::string out;  // standard output
};

// Passes the child's standard error through and collects both streams until they close or the time
// is up; false on a timeout (the child is then killed).
bool collect(pid_t child, int outFd, int errFd, int timeoutSeconds, ChildOutput& output) {
  std::vector<pollfd> fds = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  int open = 2;
  const long long deadline = static_cast<long long>(time(nullptr)) + timeoutSeconds;
  char buffer[65536];
  while (open > 0) {
    const long long left = deadline - static_cast<long long>(time(nullptr));
    if (left <= 0) {
      kill(child, SIGKILL);
      return false;
    }
    const int ready = poll(fds.data(), fds.size(), static_cast<int>(left > 1 ? 1000 : left * 1000));
    if (ready < 0 && errno != EINTR) break;
    for (pollfd& fd : fds) {
      if (fd.fd < 0 || (fd.revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      const ssize_t count = read(fd.fd, buffer, sizeof buffer);
      if (count <= 0) {
        close(fd.fd);
        fd.fd = -1;
        --open;
        continue;
      }
      if (fd.fd == errFd) {
        output.log.append(buffer, static_cast<size_t>(count));
        fwrite(buffer, 1, static_cast<size_t>(count), stderr);
      } else {
        output.out.append(buffer, static_cast<size_t>(count));
      }
    }
  }
  return true;
}

size_t countLinesContaining(const std::string& log, const std::string& text) {
  size_t count = 0;
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find(text) != std::string::npos) ++count;
  }
  return count;
}

// The child's end, the sanitizers and the rules on its output; true when all is well.
bool judge(int status, const ChildOutput& output, const PlaythroughScript& script) {
  bool good = true;
  if (WIFSIGNALED(status)) {
    std::printf("FAIL: the player crashed (signal %d, %s)\n", WTERMSIG(status), strsignal(WTERMSIG(status)));
    good = false;
  } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    if (WEXITSTATUS(status) != 3) std::printf("FAIL: the player exited with status %d\n", WEXITSTATUS(status));
    good = false;
  }
  for (const char* marker : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                             "WARNING: ThreadSanitizer", "ERROR: UndefinedBehaviorSanitizer"}) {
    if (output.log.find(marker) != std::string::npos) {
      std::printf("FAIL: a sanitizer reported (\"%s\" in the log)\n", marker);
      good = false;
    }
  }
  for (const PlaythroughLogRule& rule : script.logRules) {
    const size_t count = countLinesContaining(output.log, rule.text);
    const bool kept = rule.kind == PlaythroughLogRule::Kind::kMust    ? count >= 1
                      : rule.kind == PlaythroughLogRule::Kind::kNever ? count == 0
                                                                      : count == 1;
    if (!kept) {
      const char* wanted = rule.kind == PlaythroughLogRule::Kind::kMust    ? "at least once"
                           : rule.kind == PlaythroughLogRule::Kind::kNever ? "never"
                                                                           : "exactly once";
      std::printf("FAIL line %d: the log holds \"%s\" %zu times, wanted %s\n", rule.line, rule.text.c_str(), count,
                  wanted);
      good = false;
    }
  }
  if (script.checkStdout && output.out != script.stdoutText) {
    std::printf("FAIL: the player's standard output is \"%s\", wanted \"%s\"\n", output.out.c_str(),
                script.stdoutText.c_str());
    good = false;
  }
  return good;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool hasValue = i + 1 < argc;
    if (argument == "--game" && hasValue) {
      options.game = argv[++i];
    } else if (argument == "--progress" && hasValue) {
      options.progress = argv[++i];
    } else if (argument == "--screenshots" && hasValue) {
      options.screenshots = argv[++i];
    } else if (argument == "--timeout" && hasValue) {
      options.timeoutSeconds = std::atoi(argv[++i]);
      if (options.timeoutSeconds <= 0) return usage("--timeout takes a number of seconds");
    } else if (!argument.empty() && argument[0] == '-') {
      return usage(("unknown option " + argument).c_str());
    } else if (options.script.empty()) {
      options.script = argument;
    } else {
      return usage("one script at a time");
    }
  }
  if (options.script.empty()) return usage("no script");

  std::ifstream file(options.script);
  if (!file) {
    std::fprintf(stderr, "playthrough: cannot read %s\n", options.script.c_str());
    return 2;
  }
  std::stringstream text;
  text << file.rdbuf();
  PlaythroughScript script;
  std::string error;
  if (!parsePlaythroughScript(text.str(), script, error)) {
    std::fprintf(stderr, "playthrough: %s: %s\n", options.script.c_str(), error.c_str());
    return 2;
  }

  options.game = absolute(options.game);
  options.screenshots = absolute(options.screenshots);
  bool ownProgress = false;
  if (options.progress.empty()) {
    char folder[] = "/tmp/playthrough-progress-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
      std::fprintf(stderr, "playthrough: cannot make a progress folder: %s\n", std::strerror(errno));
      return 2;
    }
    options.progress = folder;
    ownProgress = true;
  } else {
    options.progress = absolute(options.progress);
  }
  std::fflush(stdout);
  std::fflush(stderr);

  int outPipe[2];
  int errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) {
    std::fprintf(stderr, "playthrough: cannot make pipes: %s\n", std::strerror(errno));
    return 2;
  }
  const int reportFd = dup(STDOUT_FILENO);
  const pid_t child = fork();
  if (child < 0) {
    std::fprintf(stderr, "playthrough: cannot start the player: %s\n", std::strerror(errno));
    return 2;
  }
  if (child == 0) {
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    close(outPipe[0]);
    close(outPipe[1]);
    close(errPipe[0]);
    close(errPipe[1]);
    std::exit(runPlayer(options, script, reportFd));
  }
  close(reportFd);
  close(outPipe[1]);
  close(errPipe[1]);
  ChildOutput output;
  const bool finished = collect(child, outPipe[0], errPipe[0], options.timeoutSeconds, output);
  int status = 0;
  waitpid(child, &status, 0);
  if (ownProgress) removeTree(options.progress);
  if (!finished) {
    std::printf("FAIL: the player was still running after %d seconds\n", options.timeoutSeconds);
    return 1;
  }
  const bool good = judge(status, output, script);
  std::printf("%s: %s\n", options.script.c_str(), good ? "passed" : "FAILED");
  return good ? 0 : 1;
}
