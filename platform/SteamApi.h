#pragma once

// The stand-in for the Steam client library, which this platform does not have. The player calls it
// once at start-up and only writes its answer out.

// Always false: no client is running here.
bool SteamAPI_Init();
