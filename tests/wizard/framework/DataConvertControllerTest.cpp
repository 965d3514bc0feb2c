// Views and controllers on small test forms: events silenced while a
// controller fills its view, the load, save and validate walks over
// sub-controllers with their error texts, and change notifications between
// neighbouring controllers.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <memory>

#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "foundation/RttiUtil.h"
#include "foundation/UIUtil.h"
#include "platform/runtime/Exception.h"
#include "tests/support/QtPrinters.h"
#include "transfer/base/DataConvertModel.h"
#include "wizard/framework/DataConvertController.h"
#include "wizard/framework/DataConvertView.h"
#include "wizard/framework/PageMessageHost.h"
#include "wizard/framework/PartUIPackage.h"

namespace {

// A page form that records what its parts tell the user.
class TTestPage : public QWidget, public TPageMessageHost {
 public:
  TTestPage() { setObjectName("frmTest"); }
  void ShowPageMessage(const QString& AText) override { Messages.append(AText); }
  QStringList Messages;
};

// Holds one string and counts its refreshes. Saving and loading do nothing, so these tests need no
// files.
class TValueModel : public TDataConvertModel {
 public:
  void SaveToFile(const QString&, const QString&) const override {}
  void LoadFromFile(const QString&, const QString&) override {}
  bool IsEqual(const TDataConvertModel& AOther) const override {
    return CastModel<TValueModel>(AOther).Value == Value;
  }
  void Refresh() override { ++Refreshes; }

  QString Value;
  int Refreshes = 0;
};

// The part's one control: a combo box "cbbValue".
class TValueUIPackage : public TPartUIPackage {
 public:
  void BindForm(QWidget* AForm) override { cbbValue = FindComponentOrRaise<QComboBox>(AForm, "cbbValue"); }
  QComboBox* cbbValue = nullptr;
};

class TValueView : public TDataConvertView {
 public:
  explicit TValueView(QComboBox* ACombo) : Combo(ACombo) { RegisterChangeEvent(Combo, "OnChange"); }
  bool Validate() override {
    // An empty text covers both no selection and nothing typed. RejectInput passes the message to
    // the page, moves the focus to the combo and yields the false result.
    if (Combo->currentText().isEmpty()) return RejectInput(Combo, "choice or input value");
    return true;
  }
  QComboBox* const Combo;
};

// Copies the combo's text to and from a TValueModel; counts its saves.
class TValueController : public TDataConvertController {
 public:
  void SetModel(TDataConvertModel* AModel) override {
    TDataConvertController::SetModel(AModel);
    Options = TRttiUtil::CastObject<TDataConvertModel, TValueModel>(AModel);
  }
  void BindUIPackage(TPartUIPackage* APackage) override {
    // The package's combo must already be set, because the view registers its event at once. A
    // package of another class raises a cast error.
    auto* package = TRttiUtil::CastObject<TPartUIPackage, TValueUIPackage>(APackage);
    View = std::make_unique<TValueView>(package->cbbValue);
  }
  void LoadOptions() override {
    View->DetachEvents();
    // findText returns -1 for a value that is not in the list, which leaves the combo without a
    // selection. Detaching around it keeps this from counting as a user's change.
    Combo()->setCurrentIndex(Combo()->findText(Options->Value));
    View->RestoreEvents();
  }
  void SaveOptions() override {
    ++Saves;
    Options->Value = Combo()->currentText();
  }
  // Usable only after BindUIPackage, since it reads the combo through the view without checking
  // for null.
  QComboBox* Combo() const { return static_cast<TValueView*>(View.get())->Combo; }

  TValueModel* Options = nullptr;
  int Saves = 0;
};

// A page with the combo of one part (items a, b, c), bound to a controller
// the way every part is set up.
struct ValuePart {
  // The page owns the combo, while the model, package and controller belong to this struct. The
  // handler captures this, so a part must stay at its address once built.
  explicit ValuePart(QWidget* APage, const QString& AName = "cbbValue") {
    Combo = new QComboBox(APage);
    Combo->setObjectName(AName);
    Combo->addItems({"a", "b", "c"});
    // A combo selects its first item when items are added to an empty list. Resetting to -1 makes
    // a later choice of "a" a real change, and doing it before the view exists keeps it
    // unreported.
    Combo->setCurrentIndex(-1);
    Package.cbbValue = Combo;
    Controller.OnChange = [this](QObject* ASender) {
      ++Changes;
      LastSender = ASender;
      if (OnChangeAlso) OnChangeAlso();
    };
    // The model is set before the package, so that the controller has its options by the time the
    // view can report a change.
    Controller.SetModel(&Model);
    Controller.SetUIPackage(&Package);
  }

  QComboBox* Combo = nullptr;
  TValueModel Model;
  TValueUIPackage Package;
  TValueController Controller;
  int Changes = 0;
  QObject* LastSender = nullptr;
  // Runs after the counters are updated. It lets a test count changes in a variable of its own,
  // which stays readable when the part is gone.
  std::function<void()> OnChangeAlso;
};

TEST(DataConvertView, FillingARegisteredComboNeitherSavesNorNotifies) {
  TTestPage page;
  ValuePart part(&page);
  part.Model.Value = "b";
  // Moves the combo from no selection to "b", which is a genuine signal from Qt. The zero counts
  // below therefore show that it was silenced, not that it never occurred.
  part.Controller.LoadSessionOptions();

  EXPECT_EQ(part.Combo->currentText(), "b");
  EXPECT_EQ(part.Controller.Saves, 0);
  EXPECT_EQ(part.Changes, 0);
  EXPECT_EQ(part.Model.Refreshes, 0);
  EXPECT_FALSE(part.Controller.View->EventsDetached);

  // The user's choice afterwards is saved and announced once.
  part.Combo->setFocus();
  // A key press takes the same path as a user: Down moves from "b" to "c", the view reports it,
  // the controller saves, refreshes the model and calls OnChange.
  QTest::keyClick(part.Combo, Qt::Key_Down);
  EXPECT_EQ(part.Model.Value, "c");
  EXPECT_EQ(part.Controller.Saves, 1);
  EXPECT_EQ(part.Changes, 1);
  EXPECT_EQ(part.Model.Refreshes, 1);
  EXPECT_EQ(part.LastSender, part.Combo);
}

TEST(DataConvertView, ChangesWhileDetachedReachNoHandlerAndDetachingTwiceRestoresTheRealOne) {
  TTestPage page;
  ValuePart part(&page);
  TDataConvertView& view = *part.Controller.View;
  ASSERT_EQ(view.Events.size(), 1);
  // A key joins the control's object name and the event name with a dot, so a registered control
  // needs a name.
  EXPECT_EQ(view.Events[0].Key, "cbbValue.OnChange");
  EXPECT_EQ(TDataConvertView::EventNameOf(view.Events[0]), "OnChange");

  view.DetachEvents();
  // The second call must not store the silent handler as if it were the real one. Otherwise
  // RestoreEvents would put the silence back and the last choice below would be lost.
  view.DetachEvents();
  EXPECT_TRUE(view.EventsDetached);
  EXPECT_EQ(view.EventMap.Count(), 2);
  // Going from -1 to 0 makes the combo signal, yet the model stays empty and nothing is counted.
  part.Combo->setCurrentIndex(0);
  EXPECT_EQ(part.Changes, 0);
  EXPECT_EQ(part.Model.Value, "");

  view.RestoreEvents();
  EXPECT_FALSE(view.EventsDetached);
  // After restoring, the step from 0 to 1 is saved and reported once. The change made while
  // detached is not delivered late.
  part.Combo->setCurrentIndex(1);
  EXPECT_EQ(part.Changes, 1);
  EXPECT_EQ(part.Model.Value, "b");
}

TEST(DataConvertView, EventsItDoesNotRegisterStayLiveWhileDetached) {
  // Like a view whose "Show Views" box reports changes without being
  // registered.
  class TMixedView : public TDataConvertView {
   public:
    TMixedView(QComboBox* ACombo, QCheckBox* ABox) {
      // The combo goes through the registered list that DetachEvents silences, while the box is
      // connected directly and stays outside that list.
      RegisterChangeEvent(ACombo, "OnChange");
      HandleControlEvent(ABox, "OnClick", [this](QObject* ASender) { DoChange(ASender); });
    }
  };
  TTestPage page;
  auto* combo = new QComboBox(&page);
  combo->setObjectName("cbbValue");
  combo->addItems({"a", "b"});
  auto* box = new QCheckBox(&page);
  box->setObjectName("chkShowViews");
  TMixedView view(combo, box);
  QList<QObject*> senders;
  view.OnViewChange = [&](QObject* ASender) { senders.append(ASender); };

  view.DetachEvents();
  combo->setCurrentIndex(1);
  // Qt does not emit clicked when setChecked is called from code, so this also shows that
  // "OnClick" here covers changes of state made by the program.
  box->setChecked(true);
  view.RestoreEvents();
  // Just the box reported. The combo's change is neither passed on at the time nor replayed by
  // RestoreEvents.
  EXPECT_EQ(senders, QList<QObject*>({box}));
}

TEST(DataConvertView, AControlOutlivingItsViewNoLongerReportsChanges) {
  TTestPage page;
  auto part = std::make_unique<ValuePart>(&page);
  QComboBox* combo = part->Combo;
  int changes = 0;
  // Counts into a local variable, because the part's own counter is destroyed together with it.
  part->OnChangeAlso = [&] { ++changes; };
  // Destroys the controller and its view while the combo lives on as a child of the page. A
  // connection left behind would call into freed memory on the next change.
  part.reset();
  combo->setCurrentIndex(2);
  EXPECT_EQ(changes, 0);
}

// A controller that writes what it is asked into a shared journal.
class TJournalController : public TDataConvertController {
 public:
  TJournalController(QString AName, QStringList* AJournal) : Name(std::move(AName)), Journal(AJournal) {}

  void LoadOptions() override {
    // The entry is written before the throw, so the journal also shows the step that failed.
    Journal->append("load " + Name);
    if (!FailWith.isEmpty()) throw Exception(FailWith);
  }
  void SaveOptions() override {
    Journal->append("save " + Name);
    if (!FailWith.isEmpty()) throw Exception(FailWith);
  }
  bool Validate() override {
    Journal->append("validate " + Name);
    return OwnValid;
  }
  void InitUIForSubControllers() override {
    // Passes the same package on to every sub-controller, which builds the views of the whole tree
    // from one call at the top.
    for (TDataConvertController* sub : SubControllers) sub->SetUIPackage(UIPackage);
  }
  void BindUIPackage(TPartUIPackage*) override {
    // HasView is read only here, so it has to be set before SetUIPackage. Without a view,
    // validation asks just the controller's own check.
    if (HasView) View = std::make_unique<TJournalView>(this);
  }
  // Stores a plain pointer and takes no ownership, so the added controller must live as long as it
  // is used.
  void Add(TDataConvertController* ASub) { SubControllers.append(ASub); }

  class TJournalView : public TDataConvertView {
   public:
    // The view points back to the controller that owns it, and so reads ViewValid at the time of
    // the check rather than a copy from its creation.
    explicit TJournalView(TJournalController* AOwner) : FOwner(AOwner) {}
    bool Validate() override {
      FOwner->Journal->append("view " + FOwner->Name);
      return FOwner->ViewValid;
    }

   private:
    TJournalController* FOwner;
  };

  QString Name;
  QStringList* Journal;
  QString FailWith;
  bool HasView = false;
  bool ViewValid = true;
  bool OwnValid = true;
};

// The three levels of a composite part, told apart by their class names.
class TSessionPartController : public TJournalController {
  using TJournalController::TJournalController;
};
class TSourcePartController : public TJournalController {
  using TJournalController::TJournalController;
};
class TTablePartController : public TJournalController {
  using TJournalController::TJournalController;
};

// session -> (source -> table), options
struct CompositePart {
  // The order of the Add calls is the order of the walks: source comes before options, and table
  // is reached through source.
  CompositePart() {
    Session.Add(&Source);
    Session.Add(&Options);
    Source.Add(&Table);
  }
  QStringList Journal;
  TSessionPartController Session{"session", &Journal};
  TSourcePartController Source{"source", &Journal};
  TTablePartController Table{"table", &Journal};
  TJournalController Options{"options", &Journal};
};

// The walk goes depth first, so table is loaded right after source and before options, its
// parent's neighbour.
TEST(DataConvertController, LoadingWalksEachControllerBeforeItsSubControllers) {
  CompositePart part;
  part.Session.LoadSessionOptions();
  EXPECT_EQ(part.Journal, QStringList({"load session", "load source", "load table", "load options"}));
}

// The reverse of loading: a parent is saved once its sub-controllers are done. Table therefore
// comes before source, and session is last.
TEST(DataConvertController, SavingWalksTheSubControllersFirst) {
  CompositePart part;
  part.Session.SaveSessionOptions();
  EXPECT_EQ(part.Journal, QStringList({"save table", "save source", "save options", "save session"}));
}

// Collects log lines for comparison. The global log is given a plain pointer to it, so it must be
// removed before it goes out of scope.
class RecordingAppender : public TLogAppender {
 public:
  void Append(const QString& text) override { Lines.append(text); }
  QStringList Lines;
};

// Operation is the method name expected in the log lines; Failure is the text the caller of the
// walk receives.
struct WalkFailureCase {
  const char* Name;
  std::function<void(TDataConvertController&)> Walk;
  QString Operation;
  QString Failure;
};

// With table failing, its own level logs the original text. It then raises the walk's general
// text, which source and session each log and raise again. The log thus has three lines, deepest
// first, and only the first tells the cause.
TEST(DataConvertController, AFailureDeepInAWalkIsLoggedOncePerLevelAndRaisedAsItsWalksText) {
  const std::vector<WalkFailureCase> cases = {
      {"load", [](TDataConvertController& c) { c.LoadSessionOptions(); }, "LoadSessionOptions",
       "Can not load session"},
      {"save", [](TDataConvertController& c) { c.SaveSessionOptions(); }, "SaveSessionOptions",
       "Can not save session"},
  };
  for (const WalkFailureCase& row : cases) {
    SCOPED_TRACE(row.Name);
    CompositePart part;
    part.Table.FailWith = "Source DB Table: \"Album\" not exists.";
    RecordingAppender log;
    TLog::Global().AddAppender(&log);
    try {
      row.Walk(part.Session);
      // ADD_FAILURE lets the test go on, where FAIL would return at once and leave the global log
      // pointing at a destroyed appender.
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      // The caller sees just the general text; the cause is found in the log alone.
      EXPECT_EQ(e.Message(), row.Failure);
    }
    TLog::Global().RemoveAppender(&log);
    // Each line names the real class of its controller, which is why the three levels have classes
    // of their own.
    EXPECT_EQ(log.Lines,
              QStringList({"[error]\tClass: TTablePartController." + row.Operation +
                               ", Source DB Table: \"Album\" not exists.",
                           "[error]\tClass: TSourcePartController." + row.Operation + ", " + row.Failure,
                           "[error]\tClass: TSessionPartController." + row.Operation + ", " + row.Failure}));
    // Nothing after the failure ran: the options part was neither loaded nor
    // saved, and the session part was not saved.
    EXPECT_FALSE(part.Journal.contains("load options"));
    EXPECT_FALSE(part.Journal.contains("save options"));
    EXPECT_FALSE(part.Journal.contains("save session"));
  }
}

// For each controller the view is asked first, then its own check, then its sub-controllers in
// order. The first false ends the walk and becomes the result.
TEST(DataConvertController, ValidationStopsAtTheFirstCheckThatFails) {
  struct Case {
    const char* Name;
    std::function<void(CompositePart&)> Break;
    bool Valid;
    // The exact calls expected, the failing one last. If source's view fails, for instance, the
    // list ends at "view source", and neither source's own check nor table or options is asked.
    QStringList Asked;
  };
  const std::vector<Case> cases = {
      {"all pass", [](CompositePart&) {}, true,
       {"view session", "validate session", "view source", "validate source", "validate table", "validate options"}},
      {"the composite's view", [](CompositePart& p) { p.Session.ViewValid = false; }, false, {"view session"}},
      {"the composite's own check", [](CompositePart& p) { p.Session.OwnValid = false; }, false,
       {"view session", "validate session"}},
      {"the first sub-controller's view", [](CompositePart& p) { p.Source.ViewValid = false; }, false,
       {"view session", "validate session", "view source"}},
      {"a sub-controller of the first one", [](CompositePart& p) { p.Table.OwnValid = false; }, false,
       {"view session", "validate session", "view source", "validate source", "validate table"}},
      {"the last sub-controller", [](CompositePart& p) { p.Options.OwnValid = false; }, false,
       {"view session", "validate session", "view source", "validate source", "validate table",
        "validate options"}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.Name);
    CompositePart part;
    // Set before SetUIPackage, which creates the views. Table and options get none, so they appear
    // with "validate" entries only.
    part.Session.HasView = part.Source.HasView = true;
    TPartUIPackage package;
    part.Session.SetUIPackage(&package);
    // Can follow the setup because the validity flags are read during validation.
    row.Break(part);
    EXPECT_EQ(part.Session.ValidateAll(), row.Valid);
    EXPECT_EQ(part.Journal, row.Asked);
  }
}

TEST(DataConvertController, AViewThatRejectsItsInputTellsThePageAndTakesTheFocus) {
  TTestPage page;
  auto* other = new QComboBox(&page);
  ValuePart part(&page);
  page.show();
  // Qt reports a focus widget only for the active window, so the test cannot go on without
  // activation.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
  // Puts the focus elsewhere first, so that finding it on the combo later proves that the
  // rejection moved it.
  other->setFocus();

  // The combo starts at -1, so its text is empty and the view rejects it.
  EXPECT_FALSE(part.Controller.ValidateAll());
  EXPECT_EQ(page.Messages, QStringList({"choice or input value"}));
  EXPECT_EQ(QApplication::focusWidget(), part.Combo);

  part.Combo->setCurrentIndex(0);
  EXPECT_TRUE(part.Controller.ValidateAll());
  // Still the one message from before: a successful check tells the page nothing.
  EXPECT_EQ(page.Messages.size(), 1);
}

TEST(DataConvertController, ACompositeMustHandItsPackageToItsSubControllers) {
  // Has a sub-controller but does not override InitUIForSubControllers, so the base version runs
  // and raises the error.
  class TLazyComposite : public TDataConvertController {
   public:
    explicit TLazyComposite(TDataConvertController* ASub) { SubControllers.append(ASub); }
  };
  TDataConvertController leaf;
  TPartUIPackage package;
  // A controller without sub-controllers needs no override and just keeps the package.
  leaf.SetUIPackage(&package);
  EXPECT_EQ(leaf.UIPackage, &package);

  TLazyComposite composite(&leaf);
  try {
    composite.SetUIPackage(&package);
    FAIL() << "no error";
  } catch (const Exception& e) {
    // The message names the class that lacks the override.
    EXPECT_EQ(e.Message(), "Should inherited InitUIForSubControllers for TLazyComposite");
  }
}

TEST(DataConvertController, AChangeTravelsUpThroughTheCompositeToItsNeighbours) {
  // A source area whose table part is a sub-controller (its changes go to the
  // area's ViewChanged), and a destination neighbour that refills its own
  // combo from the source's value when told, as the view configuration wires
  // them.
  TTestPage page;
  ValuePart table(&page, "cbbSourceTable");
  ValuePart dest(&page, "cbbDestTable");
  TValueModel areaModel;
  QStringList journal;
  TJournalController area("area", &journal);
  area.SetModel(&areaModel);
  area.Add(&table.Controller);
  // Replaces the handler that ValuePart installed, so table's changes now go to the area and are
  // no longer counted in table.Changes.
  table.Controller.OnChange = [&](QObject* ASender) { area.ViewChanged(ASender); };

  QList<QObject*> areaSenders;
  // Refills the neighbour through LoadOptions, which detaches its events. Otherwise the neighbour
  // would take the new value for a user's choice and save and report it again.
  area.OnChange = [&](QObject* ASender) {
    areaSenders.append(ASender);
    dest.Model.Value = table.Model.Value;  // the neighbour's SourceChanged
    dest.Controller.LoadOptions();
  };

  // One choice runs through both levels: table saves "b" and refreshes its model, then ViewChanged
  // makes the area save and refresh its own, and the area's OnChange receives the original combo
  // as sender.
  table.Combo->setCurrentIndex(1);
  EXPECT_EQ(table.Model.Value, "b");
  EXPECT_EQ(table.Model.Refreshes, 1);
  // A single entry: the area saves its own options on a change without walking down to table
  // again.
  EXPECT_EQ(journal, QStringList({"save area"}));
  EXPECT_EQ(areaModel.Refreshes, 1);
  EXPECT_EQ(areaSenders, QList<QObject*>({table.Combo}));
  // The neighbour shows the new value without echoing a change of its own.
  EXPECT_EQ(dest.Combo->currentText(), "b");
  EXPECT_EQ(dest.Changes, 0);
  EXPECT_EQ(dest.Controller.Saves, 0);

  // SaveAndNotify saves the whole area and announces it without a sender.
  journal.clear();
  area.SaveAndNotify();
  EXPECT_EQ(journal, QStringList({"save area"}));
  // One save came from the user's choice and the second from the walk that SaveAndNotify makes
  // over the sub-controllers.
  EXPECT_EQ(table.Controller.Saves, 2);
  EXPECT_EQ(areaSenders, QList<QObject*>({table.Combo, nullptr}));
}

// The refresh belongs to the notification and not to the save, so a controller with no listener
// leaves the model unrefreshed.
TEST(DataConvertController, WithoutOnChangeAChangeIsSavedButTheModelNotRefreshed) {
  TTestPage page;
  ValuePart part(&page);
  part.Controller.OnChange = nullptr;
  part.Combo->setCurrentIndex(2);
  EXPECT_EQ(part.Model.Value, "c");
  EXPECT_EQ(part.Model.Refreshes, 0);
}

TEST(DataConvertController, AModelOrPackageOfAnotherClassIsACastError) {
  class TOtherModel : public TValueModel {};
  struct TPlainModel : TDataConvertModel {
    void SaveToFile(const QString&, const QString&) const override {}
    void LoadFromFile(const QString&, const QString&) override {}
    bool IsEqual(const TDataConvertModel&) const override { return false; }
  };
  TValueController controller;
  TOtherModel derived;
  // A subclass of the expected model is accepted, as the cast checks for compatibility and not for
  // the exact class.
  controller.SetModel(&derived);
  EXPECT_EQ(controller.Options, &derived);
  TPlainModel plain;
  try {
    controller.SetModel(&plain);
    FAIL() << "no error";
  } catch (const Exception& e) {
    // The text gives the declared class, the wanted class and the real one, in that order.
    EXPECT_EQ(e.Message(), "Cast Error: TDataConvertModel to TValueModel, Real type: TPlainModel");
  }
  TPartUIPackage package;
  // The base package is not a TValueUIPackage, so the cast in BindUIPackage fails and its error
  // passes out through SetUIPackage.
  EXPECT_THROW(controller.SetUIPackage(&package), Exception);
}

TEST(PageMessage, WithoutAPageTheMessageGoesToTheLog) {
  // A bare widget without a parent, so there is no TPageMessageHost to be found from it.
  QWidget loose;
  RecordingAppender log;
  TLog::Global().AddAppender(&log);
  ShowPageMessage(&loose, "choice or input table name");
  // Removed before the check, so the global log no longer refers to this local appender.
  TLog::Global().RemoveAppender(&log);
  EXPECT_EQ(log.Lines, QStringList({"[error]\tNo page to show the message: choice or input table name"}));
}

}  // namespace
