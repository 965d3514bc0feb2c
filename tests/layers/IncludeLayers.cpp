#include "tests/layers/IncludeLayers.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Words(const std::string& AText) {
  std::istringstream in(AText);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

bool IsUnder(const std::string& APath, const std::string& AFolder) {
  return APath.size() > AFolder.size() && APath.compare(0, AFolder.size(), AFolder) == 0 &&
         APath[AFolder.size()] == '/';
}

class TIncludeOrder {
 public:
  TIncludeOrder(const fs::path& ARoot, const std::vector<TLibraryLayers>& ALibraries)
      : FRoot(ARoot), FLibraries(ALibraries) {
    for (const TLibraryLayers& library : FLibraries) FByFolder[library.Folder] = &library;
  }

  std::vector<std::string> Violations() {
    for (const TLibraryLayers& library : FLibraries) CheckLinks(library);
    for (const TLibraryLayers& library : FLibraries) {
      const fs::path folder = FRoot / library.Folder;
      if (!fs::is_directory(folder)) {
        FFaults.push_back(library.Folder + ": the library's folder is not in the tree");
        continue;
      }
      for (const std::string& layer : library.Layers)
        if (!fs::is_directory(folder / layer))
          FFaults.push_back(library.Folder + "/" + layer + ": a layer of " + library.Folder + " that is not in the tree");
      std::vector<std::string> files;
      for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        const std::string file = Relative(entry.path());
        if (LibraryOf(file) == &library) files.push_back(file);
      }
      std::sort(files.begin(), files.end());
      for (const std::string& file : files) CheckFile(file);
    }
    return FFaults;
  }

 private:
  std::string Relative(const fs::path& APath) const {
    return fs::path(APath).lexically_normal().lexically_relative(FRoot).generic_string();
  }

  // The library whose folder holds the file most closely; null for none.
  const TLibraryLayers* LibraryOf(const std::string& AFile) const {
    const TLibraryLayers* found = nullptr;
    for (const TLibraryLayers& library : FLibraries)
      if (IsUnder(AFile, library.Folder) && (!found || library.Folder.size() > found->Folder.size()))
        found = &library;
    return found;
  }

  // The layer that holds the file most closely ("write/value" before
  // "write"), else the first folder below the library's own; "" for a file
  // of that folder.
  static std::string LayerOf(const TLibraryLayers& ALibrary, const std::string& AFile) {
    const std::string below = AFile.substr(ALibrary.Folder.size() + 1);
    std::string found;
    for (const std::string& layer : ALibrary.Layers)
      if (IsUnder(below, layer) && layer.size() > found.size()) found = layer;
    if (!found.empty()) return found;
    const size_t slash = below.find('/');
    return slash == std::string::npos ? std::string() : below.substr(0, slash);
  }

  // Position in the order, the library's own folder above every layer; -1
  // for a sub-folder the order does not name.
  static int Rank(const TLibraryLayers& ALibrary, const std::string& ALayer) {
    if (ALayer.empty()) return static_cast<int>(ALibrary.Layers.size());
    const auto at = std::find(ALibrary.Layers.begin(), ALibrary.Layers.end(), ALayer);
    return at == ALibrary.Layers.end() ? -1 : static_cast<int>(at - ALibrary.Layers.begin());
  }

  // The libraries reachable through the links, the library itself not among
  // them unless the links run back to it.
  std::set<const TLibraryLayers*> Reachable(const TLibraryLayers& ALibrary) const {
    std::set<const TLibraryLayers*> seen;
    std::vector<const TLibraryLayers*> open{&ALibrary};
    while (!open.empty()) {
      const TLibraryLayers* library = open.back();
      open.pop_back();
      for (const std::string& link : library->Links) {
        const auto found = FByFolder.find(link);
        if (found != FByFolder.end() && seen.insert(found->second).second) open.push_back(found->second);
      }
    }
    return seen;
  }

  void CheckLinks(const TLibraryLayers& ALibrary) {
    for (const std::string& link : ALibrary.Links)
      if (!FByFolder.count(link)) FFaults.push_back(ALibrary.Folder + ": links " + link + ", which is no library");
    if (Reachable(ALibrary).count(&ALibrary))
      FFaults.push_back(ALibrary.Folder + ": its links lead back to it, so the libraries have no order");
  }

  // The file of the tree an include names, from the source root or, in
  // quotes, first from the including file's folder; "" when it names none.
  std::string Resolve(const std::string& AFile, const std::string& ATarget, bool AQuoted) const {
    if (AQuoted) {
      const fs::path beside = (FRoot / AFile).parent_path() / ATarget;
      if (fs::is_regular_file(beside)) return Relative(beside);
    }
    const fs::path fromRoot = FRoot / ATarget;
    return fs::is_regular_file(fromRoot) ? Relative(fromRoot) : std::string();
  }

  void CheckFile(const std::string& AFile) {
    const TLibraryLayers& library = *LibraryOf(AFile);
    const std::string layer = LayerOf(library, AFile);
    if (Rank(library, layer) < 0 && FUnlisted.insert(library.Folder + "/" + layer).second)
      FFaults.push_back(library.Folder + "/" + layer + ": a sub-folder of " + library.Folder +
                        " that is neither a library nor one of its layers");
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::ifstream in(FRoot / AFile);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      std::smatch match;
      if (!std::regex_search(text, match, include)) continue;
      const std::string named = match[2];
      const std::string target = Resolve(AFile, named, match[1] == "\"");
      if (target.empty()) continue;
      const std::string why = Why(library, layer, target);
      if (!why.empty()) FFaults.push_back(AFile + ":" + std::to_string(line) + ": " + named + ": " + why);
    }
  }

  // Why the include breaks the order; "" when it follows it.
  std::string Why(const TLibraryLayers& ALibrary, const std::string& ALayer, const std::string& ATarget) const {
    const TLibraryLayers* targetLibrary = LibraryOf(ATarget);
    if (!targetLibrary) return "lies in no library";
    if (targetLibrary != &ALibrary) {
      if (Reachable(ALibrary).count(targetLibrary)) return std::string();
      return ALibrary.Folder + " does not link " + targetLibrary->Folder;
    }
    const std::string targetLayer = LayerOf(ALibrary, ATarget);
    const int from = Rank(ALibrary, ALayer);
    const int to = Rank(ALibrary, targetLayer);
    if (from < 0 || targetLayer == ALayer) return std::string();
    if (to < 0) return ALibrary.Folder + "/" + targetLayer + " is none of the library's layers";
    if (to > from) return "runs up from " + Named(ALibrary, ALayer) + " to " + Named(ALibrary, targetLayer);
    return std::string();
  }

  static std::string Named(const TLibraryLayers& ALibrary, const std::string& ALayer) {
    return ALayer.empty() ? ALibrary.Folder : ALibrary.Folder + "/" + ALayer;
  }

  fs::path FRoot;
  const std::vector<TLibraryLayers>& FLibraries;
  std::map<std::string, const TLibraryLayers*> FByFolder;
  std::set<std::string> FUnlisted;
  std::vector<std::string> FFaults;
};

}  // namespace

std::vector<TLibraryLayers> ReadLibraryLayers(const fs::path& AFile) {
  std::ifstream in(AFile);
  if (!in) throw std::runtime_error("Cannot read the library layers: " + AFile.string());
  std::vector<TLibraryLayers> libraries;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (Words(line).empty()) continue;
    const size_t first = line.find('|');
    const size_t second = first == std::string::npos ? first : line.find('|', first + 1);
    const std::vector<std::string> folder = Words(line.substr(0, first));
    if (second == std::string::npos || folder.size() != 1)
      throw std::runtime_error(AFile.string() + ":" + std::to_string(number) +
                               ": not \"<folder> | <linked folders> | <layers>\": " + line);
    libraries.push_back(
        {folder.front(), Words(line.substr(first + 1, second - first - 1)), Words(line.substr(second + 1))});
  }
  return libraries;
}

std::vector<std::string> IncludeLayerViolations(const fs::path& ARoot, const std::vector<TLibraryLayers>& ALibraries) {
  fs::path root = fs::absolute(ARoot).lexically_normal();
  if (root.filename().empty()) root = root.parent_path();
  return TIncludeOrder(root, ALibraries).Violations();
}
