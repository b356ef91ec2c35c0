#pragma once
// KXPModelFaults: which faults of a model's document values have been reported, so that objects made
// again and again from one model (spawned copies, placements of one instance, every level start)
// write a fault's log line once.

class KXModel;

// True the first time a fault of that name is asked about for the model, false afterwards. A model
// is told from another by its address and its id together: ids alone repeat among models made while
// the game runs, and an address may be reused by a model made after a clean. Null answers false.
bool firstReportOf(const KXModel* model, const char* fault);
