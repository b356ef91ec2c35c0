#pragma once
// A game document of a chosen size for the load benchmarks, mixed as games are: a roster the whole game
// shares (general settings, a dozen characters, power-ups, fonts, atlases, sounds) and screens, each
// with its own sprites, images, instances, labels, units and a few buttons of every kind, its placed
// objects linked as the screen's children. Every model of a class the controller has a factory for
// appears; each has non-default values in its attributes (some keyframed), and every enumeration holds
// one of its choices, so the load reads what a worked document holds and writes no warning. Files hold
// 1,000 entries each. Models are built through the live factory table and saved by their own writers,
// so the document follows the classes as they are added.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

struct GeneratedDocument {
  std::string folder;  // the model files, directly inside it
  std::vector<std::string> files;
  size_t bytes = 0;
  // Every entry written, by id and class: a load is complete when each is registered again. Models
  // may make others as they load (components, children), so the registry's count says less.
  std::vector<std::pair<unsigned int, std::string>> entries;
};

// The document is written by a child process, which makes and drops as many models as the document
// holds: the heap it leaves behind is its own, and the loads timed here start from the memory a
// player has when it loads its game. The child hands back what it wrote in a manifest beside the files.
// Ends the program, naming it, when the document cannot be written.
GeneratedDocument writeGeneratedDocument(long modelCount, const char* program);
