/*
 * Holds the key, button and axis translations between SDL, OIS and the game's own numbering. A key
 * press passes through two of them: oisKeyCode turns SDL's scancode into an OIS key code, then
 * documentKeyCode turns that into the number EventHandler compares with the key bindings of the
 * general settings. The two steps rest on separate tables, and the second knows fewer keys, so a
 * key can have an OIS code and still no document code. Pad buttons and axes take one step,
 * straight to the input controller's indexes. The tables never change once built, and each lookup
 * answers an unknown input with a value of its own kind: KC_UNASSIGNED, SDL_SCANCODE_UNKNOWN, 0 or
 * -1.
 */
#include "player/desktop/KXPInputTables.h"

#include <utility>

using namespace OIS;

namespace {

// One row of the scancode table, searched by either member. Both name a place on the keyboard, not
// the character printed there: on a French layout the key labelled A reports SDL_SCANCODE_Q and so
// becomes KC_Q.
struct KeyPair {
  SDL_Scancode scancode;
  KeyCode key;
};

// Every key both sides know. A scancode appears once; so does a key code, so the table reads both ways.
constexpr KeyPair kKeys[] = {
    {SDL_SCANCODE_ESCAPE, KC_ESCAPE},
    {SDL_SCANCODE_1, KC_1},
    {SDL_SCANCODE_2, KC_2},
    {SDL_SCANCODE_3, KC_3},
    {SDL_SCANCODE_4, KC_4},
    {SDL_SCANCODE_5, KC_5},
    {SDL_SCANCODE_6, KC_6},
    {SDL_SCANCODE_7, KC_7},
    {SDL_SCANCODE_8, KC_8},
    {SDL_SCANCODE_9, KC_9},
    {SDL_SCANCODE_0, KC_0},
    {SDL_SCANCODE_MINUS, KC_MINUS},
    {SDL_SCANCODE_EQUALS, KC_EQUALS},
    {SDL_SCANCODE_BACKSPACE, KC_BACK},
    {SDL_SCANCODE_TAB, KC_TAB},
    {SDL_SCANCODE_Q, KC_Q},
    {SDL_SCANCODE_W, KC_W},
    {SDL_SCANCODE_E, KC_E},
    {SDL_SCANCODE_R, KC_R},
    {SDL_SCANCODE_T, KC_T},
    {SDL_SCANCODE_Y, KC_Y},
    {SDL_SCANCODE_U, KC_U},
    {SDL_SCANCODE_I, KC_I},
    {SDL_SCANCODE_O, KC_O},
    {SDL_SCANCODE_P, KC_P},
    {SDL_SCANCODE_LEFTBRACKET, KC_LBRACKET},
    {SDL_SCANCODE_RIGHTBRACKET, KC_RBRACKET},
    {SDL_SCANCODE_RETURN, KC_RETURN},
    {SDL_SCANCODE_LCTRL, KC_LCONTROL},
    {SDL_SCANCODE_A, KC_A},
    {SDL_SCANCODE_S, KC_S},
    {SDL_SCANCODE_D, KC_D},
    {SDL_SCANCODE_F, KC_F},
    {SDL_SCANCODE_G, KC_G},
    {SDL_SCANCODE_H, KC_H},
    {SDL_SCANCODE_J, KC_J},
    {SDL_SCANCODE_K, KC_K},
    {SDL_SCANCODE_L, KC_L},
    {SDL_SCANCODE_SEMICOLON, KC_SEMICOLON},
    {SDL_SCANCODE_APOSTROPHE, KC_APOSTROPHE},
    {SDL_SCANCODE_GRAVE, KC_GRAVE},
    {SDL_SCANCODE_LSHIFT, KC_LSHIFT},
    // The key beside Enter on ISO keyboards sits where the backslash key of ANSI keyboards does.
    {SDL_SCANCODE_BACKSLASH, KC_BACKSLASH},
    {SDL_SCANCODE_Z, KC_Z},
    {SDL_SCANCODE_X, KC_X},
    {SDL_SCANCODE_C, KC_C},
    {SDL_SCANCODE_V, KC_V},
    {SDL_SCANCODE_B, KC_B},
    {SDL_SCANCODE_N, KC_N},
    {SDL_SCANCODE_M, KC_M},
    {SDL_SCANCODE_COMMA, KC_COMMA},
    {SDL_SCANCODE_PERIOD, KC_PERIOD},
    {SDL_SCANCODE_SLASH, KC_SLASH},
    {SDL_SCANCODE_RSHIFT, KC_RSHIFT},
    {SDL_SCANCODE_KP_MULTIPLY, KC_MULTIPLY},
    {SDL_SCANCODE_LALT, KC_LMENU},
    {SDL_SCANCODE_SPACE, KC_SPACE},
    {SDL_SCANCODE_CAPSLOCK, KC_CAPITAL},
    {SDL_SCANCODE_F1, KC_F1},
    {SDL_SCANCODE_F2, KC_F2},
    {SDL_SCANCODE_F3, KC_F3},
    {SDL_SCANCODE_F4, KC_F4},
    {SDL_SCANCODE_F5, KC_F5},
    {SDL_SCANCODE_F6, KC_F6},
    {SDL_SCANCODE_F7, KC_F7},
    {SDL_SCANCODE_F8, KC_F8},
    {SDL_SCANCODE_F9, KC_F9},
    {SDL_SCANCODE_F10, KC_F10},
    {SDL_SCANCODE_NUMLOCKCLEAR, KC_NUMLOCK},
    {SDL_SCANCODE_SCROLLLOCK, KC_SCROLL},
    {SDL_SCANCODE_KP_7, KC_NUMPAD7},
    {SDL_SCANCODE_KP_8, KC_NUMPAD8},
    {SDL_SCANCODE_KP_9, KC_NUMPAD9},
    {SDL_SCANCODE_KP_MINUS, KC_SUBTRACT},
    {SDL_SCANCODE_KP_4, KC_NUMPAD4},
    {SDL_SCANCODE_KP_5, KC_NUMPAD5},
    {SDL_SCANCODE_KP_6, KC_NUMPAD6},
    {SDL_SCANCODE_KP_PLUS, KC_ADD},
    {SDL_SCANCODE_KP_1, KC_NUMPAD1},
    {SDL_SCANCODE_KP_2, KC_NUMPAD2},
    {SDL_SCANCODE_KP_3, KC_NUMPAD3},
    {SDL_SCANCODE_KP_0, KC_NUMPAD0},
    {SDL_SCANCODE_KP_PERIOD, KC_DECIMAL},
    {SDL_SCANCODE_NONUSBACKSLASH, KC_OEM_102},
    {SDL_SCANCODE_F11, KC_F11},
    {SDL_SCANCODE_F12, KC_F12},
    {SDL_SCANCODE_F13, KC_F13},
    {SDL_SCANCODE_F14, KC_F14},
    {SDL_SCANCODE_F15, KC_F15},
    {SDL_SCANCODE_INTERNATIONAL2, KC_KANA},
    {SDL_SCANCODE_INTERNATIONAL1, KC_ABNT_C1},
    {SDL_SCANCODE_INTERNATIONAL4, KC_CONVERT},
    {SDL_SCANCODE_INTERNATIONAL5, KC_NOCONVERT},
    {SDL_SCANCODE_INTERNATIONAL3, KC_YEN},
    {SDL_SCANCODE_KP_EQUALS, KC_NUMPADEQUALS},
    {SDL_SCANCODE_AUDIOPREV, KC_PREVTRACK},
    {SDL_SCANCODE_STOP, KC_STOP},
    {SDL_SCANCODE_AUDIONEXT, KC_NEXTTRACK},
    {SDL_SCANCODE_KP_ENTER, KC_NUMPADENTER},
    {SDL_SCANCODE_RCTRL, KC_RCONTROL},
    {SDL_SCANCODE_MUTE, KC_MUTE},
    {SDL_SCANCODE_CALCULATOR, KC_CALCULATOR},
    {SDL_SCANCODE_AUDIOPLAY, KC_PLAYPAUSE},
    {SDL_SCANCODE_AUDIOSTOP, KC_MEDIASTOP},
    {SDL_SCANCODE_VOLUMEDOWN, KC_VOLUMEDOWN},
    {SDL_SCANCODE_VOLUMEUP, KC_VOLUMEUP},
    {SDL_SCANCODE_AC_HOME, KC_WEBHOME},
    {SDL_SCANCODE_KP_COMMA, KC_NUMPADCOMMA},
    {SDL_SCANCODE_KP_DIVIDE, KC_DIVIDE},
    {SDL_SCANCODE_PRINTSCREEN, KC_SYSRQ},
    {SDL_SCANCODE_RALT, KC_RMENU},
    {SDL_SCANCODE_PAUSE, KC_PAUSE},
    {SDL_SCANCODE_HOME, KC_HOME},
    {SDL_SCANCODE_UP, KC_UP},
    {SDL_SCANCODE_PAGEUP, KC_PGUP},
    {SDL_SCANCODE_LEFT, KC_LEFT},
    {SDL_SCANCODE_RIGHT, KC_RIGHT},
    {SDL_SCANCODE_END, KC_END},
    {SDL_SCANCODE_DOWN, KC_DOWN},
    {SDL_SCANCODE_PAGEDOWN, KC_PGDOWN},
    {SDL_SCANCODE_INSERT, KC_INSERT},
    {SDL_SCANCODE_DELETE, KC_DELETE},
    {SDL_SCANCODE_LGUI, KC_LWIN},
    {SDL_SCANCODE_RGUI, KC_RWIN},
    {SDL_SCANCODE_APPLICATION, KC_APPS},
    {SDL_SCANCODE_POWER, KC_POWER},
    {SDL_SCANCODE_SLEEP, KC_SLEEP},
    {SDL_SCANCODE_AC_SEARCH, KC_WEBSEARCH},
    {SDL_SCANCODE_AC_BOOKMARKS, KC_WEBFAVORITES},
    {SDL_SCANCODE_AC_REFRESH, KC_WEBREFRESH},
    {SDL_SCANCODE_AC_STOP, KC_WEBSTOP},
    {SDL_SCANCODE_AC_FORWARD, KC_WEBFORWARD},
    {SDL_SCANCODE_AC_BACK, KC_WEBBACK},
    {SDL_SCANCODE_COMPUTER, KC_MYCOMPUTER},
    {SDL_SCANCODE_MAIL, KC_MAIL},
    {SDL_SCANCODE_MEDIASELECT, KC_MEDIASELECT},
};

// Base of the codes for keys that have no character here. It keeps them clear of the character
// codes: without it F1, at offset 0x30, would equal '0', and left Shift, at 0x20, would equal the
// space. It also keeps Escape, at offset 0, apart from the 0 that means no code. Left is
// 0x01000000 + 0x12, which the log shows in decimal as 16777234.
constexpr int kNamedKey = 0x01000000;

}  // namespace

KeyCode oisKeyCode(SDL_Scancode scancode) {
  // SDL's Backslash and NonUsHash are one key of two keyboard kinds.
  if (scancode == SDL_SCANCODE_NONUSHASH) return KC_BACKSLASH;
  // A scancode has at most one row, so the order of the rows does not affect the answer.
  for (const KeyPair& pair : kKeys) {
    if (pair.scancode == scancode) return pair.key;
  }
  // A key without a row, such as F16, ends here; documentKeyCode then gives 0 for it.
  return KC_UNASSIGNED;
}

// The reverse of oisKeyCode, except for the one scancode handled outside the table:
// SDL_SCANCODE_NONUSHASH becomes KC_BACKSLASH, which comes back as SDL_SCANCODE_BACKSLASH.
// EventHandler::keyName uses it to find the name to log.
SDL_Scancode sdlScancode(KeyCode key) {
  if (key == KC_UNASSIGNED) return SDL_SCANCODE_UNKNOWN;
  for (const KeyPair& pair : kKeys) {
    if (pair.key == key) return pair.scancode;
  }
  return SDL_SCANCODE_UNKNOWN;
}

// Character keys give their unshifted US character, letters in upper case, whether or not Shift is
// down. Two pairs share a code: KC_MINUS with KC_SUBTRACT, and KC_SLASH with KC_DIVIDE, so a
// binding to '-' answers to both minus keys. An OIS key may stand here only once, since std::map
// drops a later duplicate without a word.
std::map<KeyCode, int> buildKeyMap() {
  return {
      {KC_GRAVE, 0x60},
      {KC_1, '1'},
      {KC_2, '2'},
      {KC_3, '3'},
      {KC_4, '4'},
      {KC_5, '5'},
      {KC_6, '6'},
      {KC_7, '7'},
      {KC_8, '8'},
      {KC_9, '9'},
      {KC_0, '0'},
      {KC_MINUS, '-'},
      {KC_EQUALS, '='},
      {KC_Q, 'Q'},
      {KC_W, 'W'},
      {KC_E, 'E'},
      {KC_R, 'R'},
      {KC_T, 'T'},
      {KC_Y, 'Y'},
      {KC_U, 'U'},
      {KC_I, 'I'},
      {KC_O, 'O'},
      {KC_P, 'P'},
      {KC_LBRACKET, '['},
      {KC_RBRACKET, ']'},
      {KC_BACKSLASH, '\\'},
      {KC_A, 'A'},
      {KC_S, 'S'},
      {KC_D, 'D'},
      {KC_F, 'F'},
      {KC_G, 'G'},
      {KC_H, 'H'},
      {KC_J, 'J'},
      {KC_K, 'K'},
      {KC_L, 'L'},
      {KC_SEMICOLON, ';'},
      {KC_APOSTROPHE, '\''},
      {KC_Z, 'Z'},
      {KC_X, 'X'},
      {KC_C, 'C'},
      {KC_V, 'V'},
      {KC_B, 'B'},
      {KC_N, 'N'},
      {KC_M, 'M'},
      {KC_COMMA, ','},
      {KC_PERIOD, '.'},
      {KC_SLASH, '/'},
      {KC_LEFT, kNamedKey + 0x12},
      {KC_DOWN, kNamedKey + 0x15},
      {KC_RIGHT, kNamedKey + 0x14},
      {KC_UP, kNamedKey + 0x13},
      {KC_ESCAPE, kNamedKey + 0x00},
      {KC_F1, kNamedKey + 0x30},
      {KC_F2, kNamedKey + 0x31},
      {KC_F3, kNamedKey + 0x32},
      {KC_F4, kNamedKey + 0x33},
      {KC_F5, kNamedKey + 0x34},
      {KC_F6, kNamedKey + 0x35},
      {KC_F7, kNamedKey + 0x36},
      {KC_F8, kNamedKey + 0x37},
      {KC_F9, kNamedKey + 0x38},
      {KC_F10, kNamedKey + 0x39},
      {KC_F11, kNamedKey + 0x3A},
      {KC_F12, kNamedKey + 0x3B},
      {KC_HOME, kNamedKey + 0x10},
      {KC_END, kNamedKey + 0x11},
      {KC_INSERT, kNamedKey + 0x06},
      {KC_DELETE, kNamedKey + 0x07},
      {KC_TAB, kNamedKey + 0x01},
      {KC_CAPITAL, kNamedKey + 0x24},
      {KC_LSHIFT, kNamedKey + 0x20},
      {KC_LCONTROL, kNamedKey + 0x21},
      {KC_LMENU, kNamedKey + 0x23},
      {KC_SPACE, ' '},
      {KC_DIVIDE, '/'},
      {KC_MULTIPLY, '*'},
      {KC_SUBTRACT, '-'},
      {KC_ADD, '+'},
      {KC_NUMPADENTER, kNamedKey + 0x05},
  };
}

// Built on the first call and kept until the process ends, so the reference stays valid.
const std::map<KeyCode, int>& keyMap() {
  static const std::map<KeyCode, int> map = buildKeyMap();
  return map;
}

// Keys missing from the map, among them KC_RETURN, KC_RSHIFT and the keypad digits, all give 0, so
// EventHandler counts them together as one held code.
int documentKeyCode(KeyCode key) {
  const auto found = keyMap().find(key);
  // Comparing with end() is valid only because both calls return the same map; two maps from
  // buildKeyMap could not be mixed like this.
  return found == keyMap().end() ? 0 : found->second;
}

// Searches the values, as the map is ordered by OIS key. 'A' is found, but 'a' is not, because
// letters are stored in upper case; 0 is not found either.
bool isDocumentKeyCode(int code) {
  for (const auto& pair : keyMap()) {
    if (pair.second == code) return true;
  }
  return false;
}

// SDL's own button values cannot be passed on as indexes: its Back button is 4, which here is the
// left shoulder, while Back is 6.
int gamepadButtonIndex(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return 0;
    case SDL_CONTROLLER_BUTTON_B:
      return 1;
    case SDL_CONTROLLER_BUTTON_X:
      return 2;
    case SDL_CONTROLLER_BUTTON_Y:
      return 3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return 4;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return 5;
    case SDL_CONTROLLER_BUTTON_BACK:
      return 6;
    case SDL_CONTROLLER_BUTTON_START:
      return 7;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return 8;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return 9;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return 10;
    // Index 11 is given to no button. The directions run clockwise from up, unlike SDL's order of
    // up, down, left, right.
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return 12;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return 13;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return 14;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return 15;
    // Covers SDL_CONTROLLER_BUTTON_INVALID and every button without an index here. The -1 must not
    // be used to index a pad's button state.
    default:
      return -1;
  }
}

// Each stick has its vertical axis first, the opposite of SDL, which numbers the left stick's X as
// 0 and Y as 1. The triggers have the same numbers, 4 and 5, on both sides.
int gamepadAxisIndex(SDL_GameControllerAxis axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTY:
      return 0;
    case SDL_CONTROLLER_AXIS_LEFTX:
      return 1;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return 2;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return 3;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return 4;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return 5;
    // EventHandler::axisMoved drops a negative axis before it reads the event's state.
    default:
      return -1;
  }
}
