/*
 * Checks the tables that translate desktop input: SDL keys to OIS key codes, those to the
 * document's key codes, and SDL pad buttons and axes to small indexes. Chosen rows pin single
 * values, while loops over whole ranges look for gaps and for two inputs that share a result. The
 * key tables are read in both directions, so a change to one direction must be matched in the
 * other.
 */
#include "player/desktop/KXPInputTables.h"

#include <gtest/gtest.h>

#include <set>

using namespace OIS;

TEST(InputTablesTest, TheKeyMapHoldsTheDocumentsSeventyNineKeys) {
  // Catches an entry added or dropped that no row below names.
  EXPECT_EQ(keyMap().size(), 79u);
  const struct {
    KeyCode key;
    int code;
  } rows[] = {
      {KC_GRAVE, 0x60},         {KC_ESCAPE, 0x01000000},   {KC_TAB, 0x01000001},     {KC_NUMPADENTER, 0x01000005},
      {KC_INSERT, 0x01000006},  {KC_DELETE, 0x01000007},   {KC_HOME, 0x01000010},    {KC_END, 0x01000011},
      {KC_LEFT, 0x01000012},    {KC_UP, 0x01000013},       {KC_RIGHT, 0x01000014},   {KC_DOWN, 0x01000015},
      {KC_LSHIFT, 0x01000020},  {KC_LCONTROL, 0x01000021}, {KC_LMENU, 0x01000023},   {KC_CAPITAL, 0x01000024},
      {KC_F1, 0x01000030},      {KC_F12, 0x0100003B},      {KC_DIVIDE, '/'},         {KC_SLASH, '/'},
      {KC_MULTIPLY, '*'},       {KC_SUBTRACT, '-'},        {KC_MINUS, '-'},          {KC_ADD, '+'},
      {KC_A, 'A'},              {KC_J, 'J'},               {KC_Z, 'Z'},              {KC_0, '0'},
      {KC_9, '9'},              {KC_SPACE, ' '},           {KC_APOSTROPHE, '\''},    {KC_BACKSLASH, '\\'},
      // Outside the map.
      {KC_RETURN, 0},           {KC_BACK, 0},              {KC_RSHIFT, 0},           {KC_RCONTROL, 0},
      {KC_RMENU, 0},            {KC_NUMPAD5, 0},           {KC_UNASSIGNED, 0},
  };
  // Codes need not be unique: KC_DIVIDE and KC_SLASH both give 47, the character '/'. A key
  // outside the map gives 0.
  for (const auto& row : rows) EXPECT_EQ(documentKeyCode(row.key), row.code) << static_cast<int>(row.key);
  EXPECT_TRUE(isDocumentKeyCode(0x01000005));
  EXPECT_FALSE(isDocumentKeyCode(0x01000004)) << "the main Return key gives 0";
}

TEST(InputTablesTest, EveryKeyOfTheMapComesFromOneSdlKeyAndTheTableReadsBothWays) {
  for (const auto& pair : keyMap()) {
    const SDL_Scancode scancode = sdlScancode(pair.first);
    // Stops here on a missing key, since reading an unknown scancode back would say nothing about
    // the table.
    ASSERT_NE(scancode, SDL_SCANCODE_UNKNOWN) << static_cast<int>(pair.first);
    EXPECT_EQ(oisKeyCode(scancode), pair.first) << SDL_GetScancodeName(scancode);
  }
  std::set<KeyCode> seen;
  // The loop above sees just the one scancode chosen for each key. Going through the SDL side also
  // finds a second scancode that gives the same OIS code.
  for (int scancode = SDL_SCANCODE_UNKNOWN; scancode < SDL_NUM_SCANCODES; ++scancode) {
    const KeyCode key = oisKeyCode(static_cast<SDL_Scancode>(scancode));
    // Many scancodes may share KC_UNASSIGNED, and SDL_SCANCODE_NONUSHASH is an alias for
    // KC_BACKSLASH that need not read back to itself.
    if (key == KC_UNASSIGNED || scancode == SDL_SCANCODE_NONUSHASH) continue;
    EXPECT_TRUE(seen.insert(key).second) << "two keys give OIS code " << static_cast<int>(key);
    EXPECT_EQ(static_cast<int>(sdlScancode(key)), scancode);
  }
  // Places, not labels: the key right of Tab is Q on any layout.
  EXPECT_EQ(oisKeyCode(SDL_SCANCODE_Q), KC_Q);
  EXPECT_EQ(oisKeyCode(SDL_SCANCODE_NONUSHASH), KC_BACKSLASH);
  EXPECT_EQ(oisKeyCode(SDL_SCANCODE_KP_ENTER), KC_NUMPADENTER);
  EXPECT_EQ(oisKeyCode(SDL_SCANCODE_RETURN), KC_RETURN);
}

TEST(InputTablesTest, PadButtonsAndAxesHaveTheInputControllersIndexes) {
  const struct {
    SDL_GameControllerButton button;
    int index;
  } buttons[] = {
      {SDL_CONTROLLER_BUTTON_A, 0},          {SDL_CONTROLLER_BUTTON_B, 1},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, 12},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 13},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 14}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 15},
      {SDL_CONTROLLER_BUTTON_MISC1, -1},     {SDL_CONTROLLER_BUTTON_INVALID, -1},
  };
  for (const auto& row : buttons) EXPECT_EQ(gamepadButtonIndex(row.button), row.index) << row.button;
  std::set<int> indexes;
  for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
    const int index = gamepadButtonIndex(static_cast<SDL_GameControllerButton>(button));
    // Buttons without an index all give -1, so only real indexes, 0 to 15, have to be unique.
    if (index >= 0) {
      EXPECT_TRUE(indexes.insert(index).second) << "index " << index << " twice";
    }
    EXPECT_LT(index, 16);
  }
  // The vertical axis comes first: Y is 0 and X is 1.
  EXPECT_EQ(gamepadAxisIndex(SDL_CONTROLLER_AXIS_LEFTY), 0);
  EXPECT_EQ(gamepadAxisIndex(SDL_CONTROLLER_AXIS_LEFTX), 1);
  EXPECT_EQ(gamepadAxisIndex(SDL_CONTROLLER_AXIS_INVALID), -1);
}
