/*
 * Chooses the wizard class for a conversion kind and decides whether a session file fits that
 * kind. One table links kind names to maker functions; NewConvertWizard looks the kind up,
 * restores the connections and calls the maker. SessionFileRefusal is the check that
 * TConvertWizard::LoadSession makes before it touches its pages.
 */
#include "wizard/wizards/WizardKinds.h"

#include <QFileInfo>
#include <QList>

#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "wizard/framework/SideObjects.h"
#include "wizard/kinds/ConvertSessionObjectFactory.h"
#include "wizard/wizards/1To1Wizard.h"
#include "wizard/wizards/NTo1Wizard.h"
#include "wizard/wizards/NToNWizard.h"

namespace {

using TWizardMaker = std::unique_ptr<TConvertWizard> (*)(std::unique_ptr<TConvertTypeOptions>);

// Gives the wizard classes one signature returning the base type, so that they fit the same
// function pointer in the table.
template <typename T>
std::unique_ptr<TConvertWizard> Make(std::unique_ptr<TConvertTypeOptions> AOptions) {
  return NewWizard<T>(std::move(AOptions));
}

struct TWizardKind {
  QString ConvertType;
  TWizardMaker Make;
};

// Built on the first call and kept. A new conversion kind needs a row here, otherwise
// NewConvertWizard raises for it.
const QList<TWizardKind>& WizardKinds() {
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
  // Looked up before the connections are checked, so an unknown kind raises without opening any.
  // The options must not be null, as they are read here.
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

QString SessionFileRefusal(const QString& AFileName, const QString& AConvertType) {
  if (!QFileInfo(AFileName).isFile()) return "The session file does not exist: " + AFileName;
  const TConvertSessionObjectFactory& factory = *ConvertSessionObjectFactory();
  const QString refusal = "The file holds no " + AConvertType + " session: " + AFileName;
  // The section alone does not settle the kind, so a file that passes here is still compared by
  // kind below.
  if (TConvertTypeOptions::DetectSessionKind(AFileName) != factory.GetSessionFileSetting(AConvertType).Section)
    return refusal;
  const std::unique_ptr<TConvertTypeOptions> options = TConvertTypeOptions::FromSessionFile(AFileName);
  // The kind stated in the file wins over its extension. A file stating QueryToTable is refused
  // for TableToTable whatever its extension; one that states nothing is judged by the extension.
  const QString kind = options && !options->ConvertType.isEmpty()
                           ? options->ConvertType
                           : factory.GetConvertTypeByFileExt(ExtractFileExt(AFileName));
  // An empty string means the file is accepted.
  return kind == AConvertType ? QString() : refusal;
}
