#include <gtest/gtest.h>

#include <fstream>
#include <numeric>

#include "tests/layers/IncludeLayers.h"
#include "tests/support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

std::string Lines(const std::vector<std::string>& ALines) {
  return std::accumulate(ALines.begin(), ALines.end(), std::string(),
                         [](std::string text, const std::string& line) { return text + "\n  " + line; });
}

void Write(const fs::path& AFile, const std::string& AText) {
  fs::create_directories(AFile.parent_path());
  std::ofstream(AFile) << AText;
}

TEST(IncludeLayers, SourceTreeFollowsTheDeclaredOrder) {
  const std::vector<TLibraryLayers> libraries = ReadLibraryLayers(TANDREL_LAYERS_FILE);
  ASSERT_GE(libraries.size(), 6u);
  const std::vector<std::string> faults = IncludeLayerViolations(TANDREL_SOURCE_ROOT, libraries);
  EXPECT_TRUE(faults.empty()) << faults.size() << " includes or folders against the order of the libraries' "
                              << "CMakeLists.txt (tandrel_add_library LAYERS and links):" << Lines(faults);
}

// A tree of three libraries: "base"; "lib" over it, with the layers low,
// mid/one, mid/two (folders of its sub-folder mid) and high, and "lib/own",
// a library of its own that links lib; "other", which links nothing. Each
// case adds one file.
struct TIncludeCase {
  const char* Name;
  const char* File;
  const char* Text;
  std::vector<std::string> Faults;
};

const std::vector<TLibraryLayers> FixtureLibraries = {{"base", {}, {}},
                                                      {"lib", {"base"}, {"low", "mid/one", "mid/two", "high"}},
                                                      {"lib/own", {"lib"}, {}},
                                                      {"other", {}, {}}};

std::vector<std::string> FaultsOf(const std::vector<TLibraryLayers>& ALibraries, const TIncludeCase* ACase) {
  const fs::path root = TestEnv::NewTempDir().toStdString();
  for (const char* header : {"base/Base.h", "lib/Top.h", "lib/low/Low.h", "lib/mid/one/One.h", "lib/mid/two/Two.h",
                             "lib/high/High.h", "lib/own/Own.h", "other/Other.h", "tools/Tool.h"})
    Write(root / header, "#pragma once\n");
  if (ACase) Write(root / ACase->File, ACase->Text);
  return IncludeLayerViolations(root, ALibraries);
}

TEST(IncludeLayers, NamesEachIncludeAgainstTheOrder) {
  const std::vector<TIncludeCase> cases = {
      {"a lower layer", "lib/high/A.cpp", "#include \"lib/low/Low.h\"\n", {}},
      {"its own layer", "lib/low/A.cpp", "#include \"lib/low/Low.h\"\n", {}},
      {"the library's folder, any layer", "lib/Main.cpp", "#include \"lib/high/High.h\"\n", {}},
      {"a library it links", "lib/low/A.cpp", "#include \"base/Base.h\"\n", {}},
      {"a library linked through another", "lib/own/A.cpp", "#include \"base/Base.h\"\n", {}},
      {"headers that are not the tree's", "lib/low/A.cpp", "#include <QString>\n#include \"A.moc\"\n", {}},
      {"a higher layer",
       "lib/low/A.cpp",
       "// the second line\n#include \"lib/high/High.h\"\n",
       {"lib/low/A.cpp:2: lib/high/High.h: runs up from lib/low to lib/high"}},
      {"the library's folder from a layer",
       "lib/low/A.h",
       "#include \"lib/Top.h\"\n",
       {"lib/low/A.h:1: lib/Top.h: runs up from lib/low to lib"}},
      {"a higher layer in angle brackets",
       "lib/low/A.cpp",
       "  #  include <lib/high/High.h>\n",
       {"lib/low/A.cpp:1: lib/high/High.h: runs up from lib/low to lib/high"}},
      {"a higher layer beside the file",
       "lib/low/A.cpp",
       "#include \"../high/High.h\"\n",
       {"lib/low/A.cpp:1: ../high/High.h: runs up from lib/low to lib/high"}},
      {"a library it does not link",
       "base/A.cpp",
       "#include \"lib/low/Low.h\"\n",
       {"base/A.cpp:1: lib/low/Low.h: base does not link lib"}},
      {"a library of its own inside the library",
       "lib/high/A.cpp",
       "#include \"lib/own/Own.h\"\n",
       {"lib/high/A.cpp:1: lib/own/Own.h: lib does not link lib/own"}},
      {"a file of no library",
       "other/A.cpp",
       "#include \"tools/Tool.h\"\n",
       {"other/A.cpp:1: tools/Tool.h: lies in no library"}},
      {"a lower layer of a sub-folder", "lib/mid/two/A.cpp", "#include \"lib/mid/one/One.h\"\n", {}},
      {"a sub-folder's layer from a higher one", "lib/high/A.cpp", "#include \"lib/mid/two/Two.h\"\n", {}},
      {"a higher layer of the same sub-folder",
       "lib/mid/one/A.cpp",
       "#include \"lib/mid/two/Two.h\"\n",
       {"lib/mid/one/A.cpp:1: lib/mid/two/Two.h: runs up from lib/mid/one to lib/mid/two"}},
      {"a file of a sub-folder whose folders are the layers",
       "lib/mid/A.cpp",
       "#include \"lib/low/Low.h\"\n",
       {"lib/mid: a sub-folder of lib that is neither a library nor one of its layers"}},
      {"a sub-folder the order does not name",
       "lib/extra/A.cpp",
       "#include \"lib/high/High.h\"\n",
       {"lib/extra: a sub-folder of lib that is neither a library nor one of its layers"}},
  };
  for (const TIncludeCase& c : cases) EXPECT_EQ(FaultsOf(FixtureLibraries, &c), c.Faults) << c.Name;
}

TEST(IncludeLayers, RefusesAnOrderThatIsNoOrder) {
  const std::vector<std::pair<std::vector<TLibraryLayers>, std::vector<std::string>>> orders = {
      {{{"base", {"lib"}, {}}, {"lib", {"base"}, {"low", "mid/one", "mid/two", "high"}}, {"lib/own", {"lib"}, {}},
        {"other", {}, {}}},
       {"base: its links lead back to it, so the libraries have no order",
        "lib: its links lead back to it, so the libraries have no order"}},
      {{{"base", {}, {}}, {"lib", {"base", "gone"}, {"low", "mid/one", "mid/two", "high", "missing"}},
        {"lib/own", {"lib"}, {}},
        {"other", {}, {}}},
       {"lib: links gone, which is no library", "lib/missing: a layer of lib that is not in the tree"}},
  };
  for (const auto& [libraries, faults] : orders) EXPECT_EQ(FaultsOf(libraries, nullptr), faults);
}

TEST(IncludeLayers, ReadsTheLinesTheBuildWrites) {
  const fs::path file = fs::path(TestEnv::NewTempDir().toStdString()) / "layers.txt";
  Write(file, "platform | | runtime widgets\n\ndbaccess | foundation platform/db |\n");
  const std::vector<TLibraryLayers> libraries = ReadLibraryLayers(file);
  ASSERT_EQ(libraries.size(), 2u);
  EXPECT_EQ(libraries[0].Folder, "platform");
  EXPECT_TRUE(libraries[0].Links.empty());
  EXPECT_EQ(libraries[0].Layers, (std::vector<std::string>{"runtime", "widgets"}));
  EXPECT_EQ(libraries[1].Links, (std::vector<std::string>{"foundation", "platform/db"}));
  EXPECT_TRUE(libraries[1].Layers.empty());

  Write(file, "platform runtime\n");
  EXPECT_THROW(ReadLibraryLayers(file), std::runtime_error);
}

}  // namespace
