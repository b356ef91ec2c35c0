// The player: run it in a game folder (one that holds data/ and icon.ico), or keep data/ beside the
// executable. It exits with 1, saying why on standard error, when there is no game to run.

#include "player/app/KXPAppDelegate.h"
#include "player/desktop/KXPDesktopPlayer.h"

namespace {

// The engine's one application; its constructor touches neither SDL nor GL.
KXPAppDelegate g_application;

}  // namespace

int main() { return KXPDesktopPlayer::run(g_application, KXPDesktopPlayer::Options()); }
