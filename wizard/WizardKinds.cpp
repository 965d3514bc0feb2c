/*
 * Finds and builds the wizard for a conversion kind. One table pairs each kind with a maker
 * function, and both creating a wizard and asking whether one exists search that table, so a new
 * kind needs just a new row.
 */
#include "wizard/WizardKinds.h"

#include <QList>

#include "platform/Exception.h"
#include "wizard/1To1Wizard.h"
#include "wizard/NTo1Wizard.h"
#include "wizard/NToNWizard.h"
#include "wizard/SideObjects.h"

namespace {

using TWizardMaker = std::unique_ptr<TConvertWizard> (*)(std::unique_ptr<TConvertTypeOptions>);

// Gives the differently typed wizards one common function signature, so that plain function
// pointers to them fit in the table.
template <typename T>
std::unique_ptr<TConvertWizard> Make(std::unique_ptr<TConvertTypeOptions> AOptions) {
  return NewWizard<T>(std::move(AOptions));
}

struct TWizardKind {
  QString ConvertType;
  TWizardMaker Make;
};

const QList<TWizardKind>& WizardKinds() {
  // Built on the first call and not at program start, when the ConvertTypes strings of another
  // unit might not be ready yet.
  static const QList<TWizardKind> kinds = {
      {ConvertTypes::TableToTable, Make<T1To1Wizard>},
      {ConvertTypes::QueryToTable, Make<T1To1Wizard>},
      {ConvertTypes::TableSetToTable, Make<TNTo1Wizard>},
      {ConvertTypes::TableSetToTableSet, Make<TNToNWizard>},
  };
  return kinds;
}

TWizardMaker FindMaker(const QString& AConvertType) {
  for (const TWizardKind& kind : WizardKinds())
    if (kind.ConvertType == AConvertType) return kind.Make;
  return nullptr;
}

}  // namespace

std::unique_ptr<TConvertWizard> NewConvertWizard(std::unique_ptr<TConvertTypeOptions> AConvertTypeOptions) {
  // The kind is looked up before anything else, so an unknown one fails without touching the
  // connections. ConvertType must also be read before the options are moved away below.
  const TWizardMaker make = FindMaker(AConvertTypeOptions->ConvertType);
  if (!make) throw Exception("No wizard for the conversion kind: " + AConvertTypeOptions->ConvertType);
  // The pages read both sides as they are made; a connection lost since the
  // last use is opened again first, as before a run.
  CheckSideConnections();
  return make(std::move(AConvertTypeOptions));
}

std::unique_ptr<TConvertWizard> NewConvertWizard(const QString& AConvertType) {
  return NewConvertWizard(TConvertTypeOptions::FromConvertType(AConvertType));
}

bool HasConvertWizard(const QString& AConvertType) {
  return FindMaker(AConvertType) != nullptr;
}
