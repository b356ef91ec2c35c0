#pragma once
// Where the layers below the player learn what only the player knows: installed once at start-up,
// before the first model is read.

// Installs every source and host: the gameplay settings' purge, the navigator's sources for labels
// and the score tables, the navigator's scene builder, the loading screen's data loader, and the model
// layer's sources (the selected character, ads removed, the two
// mutes) and unlocker host (lock states, level sections, characters, saving), all answered from the
// progress store, the score tables and the navigator.
void installAppSeams();
