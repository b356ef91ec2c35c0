#pragma once
// The tables between SDL's keyboard and game controllers and the numbering the game's input code is
// written in: OIS key codes, the game document's key codes, and the gamepad button and axis indexes
// the input controller expects.

#include <SDL.h>
#include <ois/OISKeyboard.h>

#include <map>

// The one table from SDL's keyboard to OIS key codes. Keys are taken by their place on the keyboard
// (scancodes), as the game's key tables assume: a binding on Z is the same key on any layout.
// KC_UNASSIGNED for a key OIS has no code for.
OIS::KeyCode oisKeyCode(SDL_Scancode scancode);
// The way back, for key names; SDL_SCANCODE_UNKNOWN for KC_UNASSIGNED and codes no SDL key gives.
SDL_Scancode sdlScancode(OIS::KeyCode key);

// The map from an OIS key to the game document's key code (the key numbers of the document's editor:
// letters and digits their upper-case character codes, named keys 0x01000000 upwards). It holds the 79
// keys a document can bind; the numeric-pad divide, multiply, subtract and add share the codes of
// their main-keyboard characters.
std::map<OIS::KeyCode, int> buildKeyMap();
// The map built once.
const std::map<OIS::KeyCode, int>& keyMap();
// The document's code of the key; 0 for a key outside the map (Return, Backspace, the right-hand
// modifiers and the numeric-pad digits among them).
int documentKeyCode(OIS::KeyCode key);
// Whether some key of the map gives the code.
bool isDocumentKeyCode(int code);

// The input controller's button index of a game-controller button: A 0, B 1, X 2, Y 3, the shoulders
// 4 and 5, back 6, start 7, the stick presses 8 and 9, guide 10, the D-pad up, right, down and left
// 12 to 15. -1 for buttons it has no index for.
int gamepadButtonIndex(SDL_GameControllerButton button);
// The input controller's axis index: the left stick's vertical 0 (positive down) and horizontal 1
// (positive right), the right stick's 2 and 3 in the same order, the triggers 4 and 5. -1 for others.
int gamepadAxisIndex(SDL_GameControllerAxis axis);
