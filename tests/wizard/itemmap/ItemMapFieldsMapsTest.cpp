// The per-table field maps of a many-to-many item map against a copy of the
// chinook SQLite database and a private MariaDB database: default maps for
// tables a session lacks, edited maps stored or kept on cancel, every map
// replaced when the sides change, and the checks before a run.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

#include "tests/wizard/WizardSides.h"
#include "transfer/session/ConvertSession.h"
#include "wizard/framework/PageMessageHost.h"
#include "wizard/itemmap/ItemMapFiledsConfigColumnController.h"
#include "wizard/itemmap/ItemMapUIPackage.h"
#include "wizard/itemmap/NToNItemMapOptions.h"
#include "wizard/itemmap/TableItemMapDestColumnOptions.h"

namespace {

using WizardTest::SidesTest;

const QString GenreDefault = "-1;GenreId;GenreId;;0|-1;Name;Name;;0";
const QString ArtistEdited = "-1;ArtistId;Id;;0|0;Name;;;0";

// An item-map page that records what it is told.
class TItemMapForm : public QWidget, public TPageMessageHost {
 public:
  TItemMapForm() {
    Grid->setObjectName("grdTables");
    Grid->setRowCount(3);
    Grid->setColumnCount(4);
    for (const char* name : {"btnSelectAll", "btnSelectNone"}) (new QPushButton(this))->setObjectName(name);
  }
  void ShowPageMessage(const QString& AText) override { Messages.append(AText); }

  QTableWidget* Grid = new QTableWidget(this);
  QStringList Messages;
};

class ItemMapFieldsMapsTest : public SidesTest {
 protected:
  void SetUp() override {
    SidesTest::SetUp();
    if (!Sides) return;
    Sides->ExecTarget("create table genre_copy (GenreId int, Name varchar(120))");
    Sides->ExecTarget("create table artist_copy (Id int, Name varchar(120))");
    const QString file = TestEnv::NewTempDir() + "/maps.ula";
    TestEnv::WriteFile(file, ("[Load]\r\nConvertType=TableSetToTableSet\r\nSourceType=TableSet\r\nDestType=TableSet\r\n"
                              "SelectedItems=Genre,MediaType,Artist\r\n"
                              "TableMaps=-1;Genre;genre_copy|-1;MediaType;To Be Created|-1;Artist;artist_copy\r\n"
                              "FieldsMaps=Artist=" + ArtistEdited + "\r\nLoadType=Append\r\n\r\n" +
                              WizardTest::LogonSections(Sides->SqliteFile, Sides->Database.Name()))
                                 .toUtf8());
    Session = Sides->Factory.LoadSession(file);
    Map = &dynamic_cast<TNToNItemMapOptions&>(*Session->ItemMapOptions());
    Maps = &dynamic_cast<TTableItemMapDestColumnOptions&>(*Map->DestColumnOptions).FieldsMaps;
    Controller.SetModel(Map);
  }
  void TearDown() override {
    Session.reset();
    SidesTest::TearDown();
  }

  std::unique_ptr<TConvertSession> Session;
  TNToNItemMapOptions* Map = nullptr;
  TStringList* Maps = nullptr;
  TTableItemMapFiledsConfigColumnController Controller;
};

TEST_F(ItemMapFieldsMapsTest, LoadingGivesMissingTablesTheirDefaultMapAndKeepsSavedOnes) {
  Controller.LoadSessionOptions();
  EXPECT_EQ(Maps->Values("Genre"), GenreDefault);
  EXPECT_EQ(Maps->Values("Artist"), ArtistEdited);
  // A table still to be created has no destination fields to map yet.
  EXPECT_EQ(Maps->IndexOfName("MediaType"), -1);
  EXPECT_TRUE(Controller.Validate());
}

TEST_F(ItemMapFieldsMapsTest, EditedMapIsStoredOnOkKeptOnCancelAndReplacedWhenTheSidesChange) {
  Controller.LoadSessionOptions();
  const QString edited = "-1;GenreId;GenreId;;0|0;Name;Name;;0";
  QString shown;
  EXPECT_FALSE(Controller.EditFieldsMap(0, [&](TFieldsMapper& AMapper) {
    shown = AMapper.GetFieldsMapText();
    AMapper.SetFieldsMapText("-1;GenreId;;;0");
    return false;
  }));
  EXPECT_EQ(shown, GenreDefault);
  EXPECT_EQ(Maps->Values("Genre"), GenreDefault);

  EXPECT_TRUE(Controller.EditFieldsMap(0, [&](TFieldsMapper& AMapper) {
    AMapper.SetFieldsMapText(edited);
    return true;
  }));
  EXPECT_EQ(Maps->Values("Genre"), edited);
  // The kept map, not the default, is what the next edit starts from.
  Controller.EditFieldsMap(0, [&](TFieldsMapper& AMapper) {
    shown = AMapper.GetFieldsMapText();
    return false;
  });
  EXPECT_EQ(shown, edited);

  Controller.SourceChanged();
  EXPECT_EQ(Maps->Values("Genre"), GenreDefault);
  EXPECT_EQ(Maps->Values("Artist"), "-1;ArtistId;Id;;0|-1;Name;Name;;0");
}

TEST_F(ItemMapFieldsMapsTest, ValidationNamesTheRowAndFieldThatIsIncomplete) {
  struct TCase {
    const char* Name;
    QString ArtistMap;  // null: no entry
    bool ArtistSelected;
    QString Message;  // empty: passes
  };
  const std::vector<TCase> cases = {
      {"complete maps", ArtistEdited, true, ""},
      {"included field without destination", "-1;ArtistId;Id;;0|-1;Name;;;0", true,
       "please config table #3 Artist field #2 Name"},
      {"included row without source field", "-1;;Id;;0", true, "please config table #3 Artist field #1 "},
      {"no map for an included table", QString(), true, "please config table #3 Artist fields"},
      {"excluded table is not checked", QString(), false, ""},
  };
  for (const TCase& c : cases) {
    TItemMapForm form;
    TItemMapUIPackage package;
    package.BindForm(&form);
    Controller.SetUIPackage(&package);  // every row gets its default map
    Maps->SetValue("Artist", "");
    if (!c.ArtistMap.isNull()) Maps->SetValue("Artist", c.ArtistMap);
    Map->Items[2].Selected = c.ArtistSelected;
    EXPECT_EQ(Controller.Validate(), QString(c.Message).isEmpty()) << c.Name;
    EXPECT_EQ(form.Messages.join("\n"), c.Message) << c.Name;
    if (!QString(c.Message).isEmpty()) {
      EXPECT_EQ(form.Grid->currentRow(), 2) << c.Name;
    }
  }
}

TEST_F(ItemMapFieldsMapsTest, RowFlagThatIsNoBooleanStopsValidation) {
  Controller.LoadSessionOptions();
  Maps->SetValue("Artist", "maybe;ArtistId;Id;;0");
  try {
    Controller.Validate();
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "'maybe' is not a valid boolean value");
  }
}

}  // namespace
