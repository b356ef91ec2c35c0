#pragma once
// KXPInputScreen: the highlight navigation the input controller asks of the screen on top (keyboard
// and gamepad menus). The screen base implements it; its back, key-down and key-up handling are the
// screen layer's keypad callbacks.

class KXPInputScreen {
 public:
  virtual ~KXPInputScreen() = default;
  // Activates the highlighted button.
  virtual void pressHilightButton() = 0;
  // Moves the highlight: 12 up, 13 down, 14 left, 15 right.
  virtual void moveHilight(int code) = 0;
};
