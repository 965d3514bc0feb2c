// The conversion-type options and the option-model base, through real
// session files.

#include <gtest/gtest.h>

#include <QDir>

#include "platform/runtime/Exception.h"
#include "tests/support/TestEnv.h"
#include "transfer/options/ConvertTypeOptions.h"

namespace {

QString SessionFile(const QByteArray& text, const QString& name = "session.uls") {
  return TestEnv::WriteFile(TestEnv::NewTempDir() + "/" + name, text);
}

std::unique_ptr<TConvertTypeOptions> Options(const QString& convertType, const QString& source, const QString& dest,
                                             const QString& storeType = "") {
  auto options = std::make_unique<TConvertTypeOptions>();
  options->ConvertType = convertType;
  options->SourceType = source;
  options->DestType = dest;
  options->SourceStoreType = storeType;
  return options;
}

// A model of another class, for the checked cast.
class TOtherModel : public TDataConvertModel {
 public:
  void SaveToFile(const QString&, const QString&) const override {}
  void LoadFromFile(const QString&, const QString&) override {}
  bool IsEqual(const TDataConvertModel&) const override { return true; }
};

TEST(ConvertTypeOptions, SavesInPlaceAndLoadsBackWithoutTouchingOtherKeys) {
  const QString file = SessionFile("[SourceDB]\r\nServer=h\r\n[Load]\r\nSourceTable=Artist\r\nConvertType=Old\r\n");
  const auto saved = Options("TableSetToTable", "TableSet", "Table", "Url");
  saved->SaveToFile(file, "Load");

  EXPECT_EQ(QString::fromUtf8(TestEnv::ReadFile(file)).split("\r\n", Qt::SkipEmptyParts),
            QStringList({"[SourceDB]", "Server=h", "[Load]", "SourceTable=Artist", "ConvertType=TableSetToTable",
                         "SourceType=TableSet", "DestType=Table", "SourceStoreType=Url"}));
  TConvertTypeOptions loaded;
  loaded.LoadFromFile(file, "load");
  EXPECT_TRUE(loaded.IsEqual(*saved)) << loaded.ToText().toStdString();
}

TEST(ConvertTypeOptions, LoadsARelativeFileNameFromTheCurrentFolder) {
  const QString dir = TestEnv::NewTempDir();
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir().mkpath(dir + "/sub"));
  ASSERT_TRUE(QDir::setCurrent(dir));
  Options("QueryToTable", "Query", "Table")->SaveToFile("s.ulq", "Load");
  TConvertTypeOptions loaded;
  loaded.LoadFromFile("sub/../s.ulq", "Load");
  QDir::setCurrent(previous);
  EXPECT_TRUE(QFile::exists(dir + "/s.ulq"));
  EXPECT_EQ(loaded.ToText(), "ConvertType: QueryToTable, SourceType: Query, DestType: Table, SourceStoreType: ");
}

TEST(ConvertTypeOptions, MissingKeysAndMissingFilesReadAsEmpty) {
  TConvertTypeOptions options;
  options.LoadFromFile(SessionFile("[Load]\r\nConvertType=TableToTable\r\n"), "Load");
  EXPECT_EQ(options.ToText(), "ConvertType: TableToTable, SourceType: , DestType: , SourceStoreType: ");
  options.LoadFromFile(TestEnv::NewTempDir() + "/none.uld", "Load");
  EXPECT_EQ(options.ToText(), "ConvertType: , SourceType: , DestType: , SourceStoreType: ");
}

TEST(ConvertTypeOptions, FromConvertTypeSplitsAtTheFirstTo) {
  struct Case {
    QString ConvertType, Source, Dest;
  };
  const Case cases[] = {
      {"TableSetToTable", "TableSet", "Table"},
      {"QueryToTable", "Query", "Table"},
      {"TableSetToTableSet", "TableSet", "TableSet"},
      {"Table", "", ""},
      {"tabletotable", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ConvertType.toStdString());
    const auto options = TConvertTypeOptions::FromConvertType(c.ConvertType);
    EXPECT_EQ(options->ConvertType, c.ConvertType);
    EXPECT_EQ(options->SourceType, c.Source);
    EXPECT_EQ(options->DestType, c.Dest);
    EXPECT_EQ(options->SourceStoreType, "");
  }
}

TEST(ConvertTypeOptions, DetectsTheSessionKindByItsSectionHeader) {
  struct Case {
    const char* Name;
    QByteArray Text;
    QString Kind;
  };
  const Case cases[] = {
      {"Load wins over Convert", "[Convert]\r\na=1\r\n[LOAD]\r\nb=2\r\n", "Load"},
      {"Unload alone is not Load", "[Unload]\r\nDestType=Txt\r\n", "Unload"},
      {"Export", "[SourceDB]\r\n[export]\r\n", "Export"},
      {"no known section", "[SourceDB]\r\nServer=h\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(TConvertTypeOptions::DetectSessionKind(SessionFile(c.Text)), c.Kind);
  }
  EXPECT_THROW(TConvertTypeOptions::DetectSessionKind(TestEnv::NewTempDir() + "/none.uls"), Exception);
}

TEST(ConvertTypeOptions, FromSessionFileNeedsBothTypes) {
  const auto full = TConvertTypeOptions::FromSessionFile(
      SessionFile("[Load]\r\nConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\n"));
  ASSERT_NE(full, nullptr);
  EXPECT_TRUE(full->IsEqual(*Options("TableToTable", "Table", "Table")));
  EXPECT_EQ(TConvertTypeOptions::FromSessionFile(SessionFile("[Load]\r\nConvertType=TableToTable\r\nDestType=Table\r\n")),
            nullptr);
  EXPECT_EQ(TConvertTypeOptions::FromSessionFile(SessionFile("[Other]\r\nSourceType=Table\r\nDestType=Table\r\n")),
            nullptr);
}

TEST(ConvertTypeOptions, ReadUnloadDestTypeFallsBackToFileType) {
  struct Case {
    const char* Name;
    QByteArray Text;
    QString Expected;
  };
  const Case cases[] = {
      {"DestType given", "[Unload]\r\nDestType=Excel\r\nFileType=Txt\r\n", "Excel"},
      {"DestType empty, FileType csv", "[Unload]\r\nDestType=\r\nFileType=csv\r\n", "Txt"},
      {"DestType SelectFile", "[Unload]\r\nDestType=SelectFile\r\nFileType=Xml\r\n", "Xml"},
      {"DestType Csv", "[Unload]\r\nDestType=Csv\r\n", "Txt"},
      {"no Unload section", "[Load]\r\nDestType=Table\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(TConvertTypeOptions::ReadUnloadDestType(SessionFile(c.Text)), c.Expected);
  }
}

TEST(ConvertTypeOptions, CloneTakesMissingTypesFromTheConvertType) {
  const auto copy = TConvertTypeOptions::Clone(*Options("TableSetToTableSet", "", "", "Url"));
  EXPECT_TRUE(copy->IsEqual(*Options("TableSetToTableSet", "TableSet", "TableSet", "Url")));
  const auto kept = TConvertTypeOptions::Clone(*Options("TableToTable", "Query", ""));
  EXPECT_EQ(kept->SourceType, "Query");
  EXPECT_EQ(kept->DestType, "Table");
}

TEST(ConvertTypeOptions, ShapeFollowsFromTheTwoStoreTypes) {
  struct Case {
    QString Source, Dest;
    bool OneToOne, ManyToOne, ManyToMany;
  };
  const Case cases[] = {
      {"Table", "Table", true, false, false},
      {"Query", "Table", true, false, false},
      {"TableSet", "Table", false, true, false},
      {"TableSet", "TableSet", false, false, true},
      {"Table", "TableSet", false, false, false},
      {"Tableset", "Table", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.Source + " to " + c.Dest).toStdString());
    const auto options = Options("", c.Source, c.Dest);
    EXPECT_EQ(options->Is1To1(), c.OneToOne);
    EXPECT_EQ(options->IsNTo1(), c.ManyToOne);
    EXPECT_EQ(options->IsNToN(), c.ManyToMany);
  }
}

TEST(ConvertTypeOptions, StoreTypeRoutines) {
  struct Case {
    QString Type;
    bool IsSet;
    QString Base, Items;
  };
  const Case cases[] = {
      {"TableSet", true, "Table", "tables"},
      {"MongoCollectionSet", true, "MongoCollection", "collections"},
      {"SelectFileSet", true, "SelectFile", "files"},
      {"Table", false, "", "files"},
      {"tableset", false, "", "files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Type.toStdString());
    EXPECT_EQ(IsSetType(c.Type), c.IsSet);
    EXPECT_EQ(BaseStoreType(c.Type), c.Base);
    EXPECT_EQ(ItemsWord(c.Type), c.Items);
  }
}

TEST(ConvertTypeOptions, IsEqualIsCaseSensitiveAndRefusesOtherModels) {
  const auto options = Options("TableToTable", "Table", "Table");
  EXPECT_FALSE(options->IsEqual(*Options("tableToTable", "Table", "Table")));
  EXPECT_FALSE(options->IsEqual(*Options("TableToTable", "Table", "Table", "Url")));
  TOtherModel other;
  try {
    options->IsEqual(other);
    ADD_FAILURE() << "no cast error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Invalid class typecast");
  }
  EXPECT_EQ(options->Description(), "DataConvertModel class TConvertTypeOptions");
}

}  // namespace
