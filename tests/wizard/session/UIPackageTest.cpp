// UI packages finding their controls on page forms by component name, and the
// package of a whole session with its eight parts.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <functional>
#include <memory>

#include "platform/runtime/Exception.h"
#include "tests/support/QtPrinters.h"
#include "wizard/itemmap/ItemMapUIPackage.h"
#include "wizard/itemmap/NullItemMapUIPackage.h"
#include "wizard/run/ConvertExecuteUIPackage.h"
#include "wizard/run/ConvertMiscUIPackage.h"
#include "wizard/run/ConvertRowsSelectUIPackage.h"
#include "wizard/run/NItemConvertExecuteUIPackage.h"
#include "wizard/run/OutputUIPackage.h"
#include "wizard/run/ProgressBatchOutputUIPackage.h"
#include "wizard/session/BatchConvertUIPackage.h"
#include "wizard/session/ConvertUIPackage.h"
#include "wizard/source/SourceUIPackage.h"

namespace {

using TControlMaker = std::function<QWidget*(QWidget* parent)>;

template <typename T>
TControlMaker Make() {
  return [](QWidget* parent) -> QWidget* { return new T(parent); };
}

// Every control that a package of this framework looks for, by name.
const std::vector<std::pair<QString, TControlMaker>>& AllControls() {
  static const std::vector<std::pair<QString, TControlMaker>> controls = {
      {"grdTables", Make<QTableWidget>()},       {"btnSelectAll", Make<QPushButton>()},
      {"btnSelectNone", Make<QPushButton>()},    {"cbbConvertRows", Make<QComboBox>()},
      {"edtConvertRows", Make<QDoubleSpinBox>()}, {"edtSkipRows", Make<QDoubleSpinBox>()},
      {"lblSkipRows", Make<QLabel>()},           {"edtErrorsToAllow", Make<QDoubleSpinBox>()},
      {"edtLogFile", Make<QLineEdit>()},         {"pbConvert", Make<QProgressBar>()},
      {"lblMessage", Make<QLabel>()},            {"lblNotify", Make<QLabel>()},
      {"lblPercent", Make<QLabel>()},            {"memOutput", Make<QPlainTextEdit>()},
      {"btnView", Make<QPushButton>()},          {"pbBatch", Make<QProgressBar>()},
      {"lblBatchMessage", Make<QLabel>()},       {"lblBatchNotify", Make<QLabel>()},
      {"lblBatchPercent", Make<QLabel>()},
  };
  return controls;
}

// A page form named "frmPage" holding the controls, on a panel as the real
// pages do, without the ones named in AOmit.
std::unique_ptr<QWidget> Page(const QStringList& AOmit = {}) {
  auto form = std::make_unique<QWidget>();
  form->setObjectName("frmPage");
  auto* panel = new QWidget(form.get());
  panel->setObjectName("pnlWork");
  for (const auto& [name, make] : AllControls()) {
    if (AOmit.contains(name)) continue;
    make(panel)->setObjectName(name);
  }
  return form;
}

template <typename T>
T* Control(QWidget* form, const QString& name) {
  return form->findChild<T*>(name);
}

struct PackageCase {
  const char* Name;
  std::function<std::unique_ptr<TUIPackage>()> Create;
  QStringList Required;
  // Checks that the package keeps the form's controls.
  std::function<void(TUIPackage&, QWidget*)> CheckBound;
};

template <typename T>
std::function<std::unique_ptr<TUIPackage>()> New() {
  return [] { return std::make_unique<T>(); };
}

const std::vector<PackageCase>& PackageCases() {
  static const std::vector<PackageCase> cases = {
      {"item map", New<TItemMapUIPackage>(), {"grdTables", "btnSelectAll", "btnSelectNone"},
       [](TUIPackage& p, QWidget* f) {
         auto& package = dynamic_cast<TItemMapUIPackage&>(p);
         EXPECT_EQ(package.grdTables, Control<QTableWidget>(f, "grdTables"));
         EXPECT_EQ(package.btnSelectAll, Control<QPushButton>(f, "btnSelectAll"));
         EXPECT_EQ(package.btnSelectNone, Control<QPushButton>(f, "btnSelectNone"));
       }},
      {"rows select", New<TConvertRowsSelectUIPackage>(),
       {"cbbConvertRows", "edtConvertRows", "edtSkipRows", "lblSkipRows"},
       [](TUIPackage& p, QWidget* f) {
         auto& package = dynamic_cast<TConvertRowsSelectUIPackage&>(p);
         EXPECT_EQ(package.cbbConvertRows, Control<QComboBox>(f, "cbbConvertRows"));
         EXPECT_EQ(package.edtConvertRows, Control<QDoubleSpinBox>(f, "edtConvertRows"));
         EXPECT_EQ(package.edtSkipRows, Control<QDoubleSpinBox>(f, "edtSkipRows"));
         EXPECT_EQ(package.lblSkipRows, Control<QLabel>(f, "lblSkipRows"));
       }},
      {"misc", New<TConvertMiscUIPackage>(), {"edtErrorsToAllow", "edtLogFile"},
       [](TUIPackage& p, QWidget* f) {
         auto& package = dynamic_cast<TConvertMiscUIPackage&>(p);
         EXPECT_EQ(package.edtErrorsToAllow, Control<QDoubleSpinBox>(f, "edtErrorsToAllow"));
         EXPECT_EQ(package.edtLogFile, Control<QLineEdit>(f, "edtLogFile"));
       }},
      {"output", New<TOutputUIPackage>(), {"pbConvert", "lblMessage", "lblNotify", "lblPercent", "memOutput"},
       [](TUIPackage& p, QWidget* f) {
         auto& package = dynamic_cast<TOutputUIPackage&>(p);
         EXPECT_EQ(package.pbConvert, Control<QProgressBar>(f, "pbConvert"));
         EXPECT_EQ(package.lblMessage, Control<QLabel>(f, "lblMessage"));
         EXPECT_EQ(package.lblNotify, Control<QLabel>(f, "lblNotify"));
         EXPECT_EQ(package.lblPercent, Control<QLabel>(f, "lblPercent"));
         EXPECT_EQ(package.memOutput, Control<QPlainTextEdit>(f, "memOutput"));
       }},
      {"execute: its output package, then the View button", New<TConvertExecuteUIPackage>(),
       {"pbConvert", "lblMessage", "lblNotify", "lblPercent", "memOutput", "btnView"},
       [](TUIPackage& p, QWidget* f) {
         auto& package = dynamic_cast<TConvertExecuteUIPackage&>(p);
         EXPECT_EQ(package.btnView, Control<QPushButton>(f, "btnView"));
         EXPECT_EQ(package.OutputPackage->memOutput, Control<QPlainTextEdit>(f, "memOutput"));
       }},
      {"progress batch output", New<TProgressBatchOutputUIPackage>(),
       {"pbBatch", "lblBatchMessage", "lblBatchNotify", "lblBatchPercent"},
       [](TUIPackage& p, QWidget* f) {
         auto& package = dynamic_cast<TProgressBatchOutputUIPackage&>(p);
         EXPECT_EQ(package.pbBatch, Control<QProgressBar>(f, "pbBatch"));
         EXPECT_EQ(package.lblBatchMessage, Control<QLabel>(f, "lblBatchMessage"));
         EXPECT_EQ(package.lblBatchNotify, Control<QLabel>(f, "lblBatchNotify"));
         EXPECT_EQ(package.lblBatchPercent, Control<QLabel>(f, "lblBatchPercent"));
       }},
  };
  return cases;
}

TEST(UIPackage, EachPackageKeepsTheControlsItFindsByName) {
  const auto form = Page();
  for (const PackageCase& row : PackageCases()) {
    SCOPED_TRACE(row.Name);
    const auto package = row.Create();
    package->BindForm(form.get());
    row.CheckBound(*package, form.get());
  }
}

TEST(UIPackage, EachMissingRequiredControlIsNamedWithTheForm) {
  for (const PackageCase& row : PackageCases()) {
    for (const QString& missing : row.Required) {
      SCOPED_TRACE(std::string(row.Name) + " without " + missing.toStdString());
      const auto form = Page({missing});
      try {
        row.Create()->BindForm(form.get());
        ADD_FAILURE() << "bound without " << missing.toStdString();
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Can not find '" + missing + "' in 'frmPage'");
      }
    }
  }
}

TEST(UIPackage, AControlOfAnotherClassIsAnInvalidCast) {
  auto form = Page({"btnView"});
  (new QLabel(form.get()))->setObjectName("btnView");
  TConvertExecuteUIPackage package;
  try {
    package.BindForm(form.get());
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Invalid class typecast: 'btnView' is a QLabel, not a QPushButton");
  }
}

TEST(UIPackage, PackagesWithoutControlsBindAnyForm) {
  QWidget empty;
  empty.setObjectName("frmEmpty");
  TPartUIPackage part;
  TNullItemMapUIPackage nullItemMap;
  TSourceUIPackage source;
  part.BindForm(&empty);
  nullItemMap.BindForm(&empty);
  source.BindForm(&empty);
  EXPECT_EQ(nullItemMap.grdTables, nullptr);
  EXPECT_EQ(source.SetType, "SetType1To1");
}

TEST(UIPackage, ManyItemExecuteUsesTheItemGridOnlyWhenThePageHasOne) {
  {
    const auto withGrid = Page({"pbBatch", "lblBatchMessage", "lblBatchNotify", "lblBatchPercent"});
    TNItemConvertExecuteUIPackage package;
    package.BindForm(withGrid.get());
    EXPECT_TRUE(package.UsesGridOutput);
    EXPECT_EQ(package.GridOutputPackage->grdTables, Control<QTableWidget>(withGrid.get(), "grdTables"));
    EXPECT_EQ(package.ProgressOutputPackage->pbBatch, nullptr);
  }
  {
    const auto withoutGrid = Page({"grdTables"});
    TNItemConvertExecuteUIPackage package;
    package.BindForm(withoutGrid.get());
    EXPECT_FALSE(package.UsesGridOutput);
    EXPECT_EQ(package.ProgressOutputPackage->pbBatch, Control<QProgressBar>(withoutGrid.get(), "pbBatch"));
    EXPECT_EQ(package.GridOutputPackage->grdTables, nullptr);
    EXPECT_EQ(package.btnView, Control<QPushButton>(withoutGrid.get(), "btnView"));
  }
}

TEST(UIPackage, ViewLastCaptionRenamesTheViewButton) {
  const auto form = Page();
  TConvertExecuteUIPackage package;
  package.BindForm(form.get());
  Control<QPushButton>(form.get(), "btnView")->setText("View");
  package.SetViewLastCaption();
  EXPECT_EQ(Control<QPushButton>(form.get(), "btnView")->text(), "View Last");
}

// A part package that records when it is bound.
class TJournalPackage : public TPartUIPackage {
 public:
  TJournalPackage(QString AName, QStringList* AJournal) : FName(std::move(AName)), FJournal(AJournal) {}
  void BindForm(QWidget*) override { FJournal->append("bind " + FName); }

 private:
  QString FName;
  QStringList* FJournal;
};

class TJournalItemMapPackage : public TNullItemMapUIPackage {
 public:
  explicit TJournalItemMapPackage(QStringList* AJournal) : FJournal(AJournal) {}
  void BindForm(QWidget*) override { FJournal->append("bind ItemMap"); }

 private:
  QStringList* FJournal;
};

// Stands in for the session object factory: records each request and makes
// one-item or many-item execute parts.
class TTestPartFactory : public TUIPackagePartFactory {
 public:
  explicit TTestPartFactory(bool AManyItems) : FManyItems(AManyItems) {}

  std::unique_ptr<TPartUIPackage> NewSourceAreaUIPackage(const TConvertTypeOptions& o) override {
    return Part("SourceArea", o);
  }
  std::unique_ptr<TPartUIPackage> NewDestAreaUIPackage(const TConvertTypeOptions& o) override {
    return Part("DestArea", o);
  }
  std::unique_ptr<TItemMapUIPackage> NewItemMapUIPackage(const TConvertTypeOptions& o) override {
    Requested(o, "ItemMap");
    if (FManyItems) return std::make_unique<TItemMapUIPackage>();
    return std::make_unique<TJournalItemMapPackage>(&Journal);
  }
  std::unique_ptr<TPartUIPackage> NewFieldMapUIPackage(const TConvertTypeOptions& o) override {
    return Part("FieldMap", o);
  }
  std::unique_ptr<TPartUIPackage> NewPreviewUIPackage(const TConvertTypeOptions& o) override {
    return Part("Preview", o);
  }
  std::unique_ptr<TConvertExecuteUIPackage> NewExecuteUIPackage(const TConvertTypeOptions& o) override {
    Requested(o, "Execute");
    if (FManyItems) return std::make_unique<TNItemConvertExecuteUIPackage>();
    return std::make_unique<TConvertExecuteUIPackage>();
  }

  QStringList Journal;
  const TConvertTypeOptions* SeenOptions = nullptr;

 private:
  void Requested(const TConvertTypeOptions& o, const QString& name) {
    SeenOptions = &o;
    Journal.append("new " + name);
  }
  std::unique_ptr<TPartUIPackage> Part(const QString& name, const TConvertTypeOptions& o) {
    Requested(o, name);
    return std::make_unique<TJournalPackage>(name, &Journal);
  }
  bool FManyItems;
};

TEST(ConvertUIPackage, MakesItsPartsInOrderAndBindsThemToOneFormInOrder) {
  const auto options = TConvertTypeOptions::FromConvertType("TableToTable");
  TTestPartFactory factory(false);
  TConvertUIPackage package(options.get(), factory);
  EXPECT_EQ(factory.Journal,
            QStringList({"new SourceArea", "new DestArea", "new ItemMap", "new FieldMap", "new Preview", "new Execute"}));
  EXPECT_EQ(factory.SeenOptions, options.get());
  EXPECT_EQ(package.ConvertTypeOptions, options.get());

  // Without the View button the execute part fails: every part before it
  // was bound, the rows select included, the misc part after it was not.
  factory.Journal.clear();
  const auto form = Page({"btnView"});
  EXPECT_THROW(package.BindForm(form.get()), Exception);
  EXPECT_EQ(factory.Journal,
            QStringList({"bind SourceArea", "bind DestArea", "bind ItemMap", "bind FieldMap", "bind Preview"}));
  EXPECT_EQ(package.RowsSelect->cbbConvertRows, Control<QComboBox>(form.get(), "cbbConvertRows"));
  EXPECT_EQ(package.Misc->edtLogFile, nullptr);

  const auto fullForm = Page();
  package.BindForm(fullForm.get());
  EXPECT_EQ(package.Execute->btnView, Control<QPushButton>(fullForm.get(), "btnView"));
  EXPECT_EQ(package.Misc->edtLogFile, Control<QLineEdit>(fullForm.get(), "edtLogFile"));
}

TEST(ConvertUIPackage, BatchPackagePointsTheGridOutputAtTheItemMapColumns) {
  const auto options = TConvertTypeOptions::FromConvertType("TableSetToTableSet");
  TTestPartFactory factory(true);
  TBatchConvertUIPackage package(options.get(), factory);
  auto* execute = dynamic_cast<TNItemConvertExecuteUIPackage*>(package.Execute.get());
  ASSERT_NE(execute, nullptr);
  EXPECT_EQ(execute->GridOutputPackage->ColumnConfig, &package.ItemMap->ColumnConfig);
}

TEST(ConvertUIPackage, BatchPackageRefusesAOneItemExecutePart) {
  const auto options = TConvertTypeOptions::FromConvertType("TableSetToTableSet");
  TTestPartFactory factory(false);
  try {
    TBatchConvertUIPackage package(options.get(), factory);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              "Cast Error: TConvertExecuteUIPackage to TNItemConvertExecuteUIPackage, Real type: "
              "TConvertExecuteUIPackage");
  }
}

}  // namespace
