#pragma once
// The switch-state table: the on/off state of every KXModelObjectButtonSwitch pressed since the last
// clear, kept outside the switch buttons so that it outlives a rebuilt screen and is shared by every
// button made from the same model.

#include <optional>

class KXModelObjectButtonSwitch;

// Keys are the models themselves (two switches with the same Name keep separate states) and are never
// read through: a model released by a clean leaves a harmless entry until the next clear. Never saved.
// Main thread only.

// The stored state of the model (true = on), or none when it was not pressed since the last clear.
std::optional<bool> storedSwitchState(const KXModelObjectButtonSwitch* model);
// Stores the state, adding the model when missing; nothing for null.
void setSwitchState(const KXModelObjectButtonSwitch* model, bool on);
// Forgets every state: the switches show on again. A new scene, a level restart and the game's end do it.
void clearSwitchStates();
// Inverts every stored state; adds and removes no entry, so a switch never pressed stays on.
void toggleAllSwitchStates();
