/*
 * Answers the start-up query with a constant; no state, no calls.
 */
#include "platform/SteamApi.h"

bool SteamAPI_Init() { return false; }
