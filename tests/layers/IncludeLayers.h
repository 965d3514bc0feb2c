#pragma once
// The include order of the source tree. Each library may include from the
// libraries it links (directly or through them) and from itself; inside a
// library its sub-folders are layers, lowest first: a file includes from
// its own layer and lower ones, and a file of the library's own folder
// from any. A layer may be a folder of a sub-folder ("write/value"): the
// sub-folder is then no layer of its own, and its folders take their
// places in the order among the others. An include counts when it names a file of the tree, by its
// path from the source root or, in quotes, from the including file's
// folder; others (Qt, generated files) are not ours.

#include <filesystem>
#include <string>
#include <vector>

struct TLibraryLayers {
  std::string Folder;               // "platform/db"
  std::vector<std::string> Links;   // folders of the libraries it links
  std::vector<std::string> Layers;  // its sub-folders (or theirs), lowest first
};

// The lines "<folder> | <linked folders> | <layers>" that the build writes
// (tandrel_write_layers). Raises std::runtime_error for a file it cannot
// read or a line of another form.
std::vector<TLibraryLayers> ReadLibraryLayers(const std::filesystem::path& AFile);

// Every include of the libraries' *.h and *.cpp files under ARoot that runs
// against the order, as "<file>:<line>: <target>: <why>" (paths from ARoot),
// then what is wrong with the order itself: a library that links itself
// back, a layer not in the tree, a sub-folder with sources that is neither
// a library nor a layer. Empty when the tree follows the order.
std::vector<std::string> IncludeLayerViolations(const std::filesystem::path& ARoot,
                                                const std::vector<TLibraryLayers>& ALibraries);
