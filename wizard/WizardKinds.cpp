#include "wizard/WizardKinds.h"

#include <QList>

#include "platform/Exception.h"
#include "wizard/1To1Wizard.h"

namespace {

using TWizardMaker = std::unique_ptr<TConvertWizard> (*)(std::unique_ptr<TConvertTypeOptions>);

template <typename T>
std::unique_ptr<TConvertWizard> Make(std::unique_ptr<TConvertTypeOptions> AOptions) {
  return NewWizard<T>(std::move(AOptions));
}

struct TWizardKind {
  QString ConvertType;
  TWizardMaker Make;
};

// A set kind is added here once its wizard class exists.
const QList<TWizardKind>& WizardKinds() {
  static const QList<TWizardKind> kinds = {
      {ConvertTypes::TableToTable, Make<T1To1Wizard>},
      {ConvertTypes::QueryToTable, Make<T1To1Wizard>},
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
  const TWizardMaker make = FindMaker(AConvertTypeOptions->ConvertType);
  if (!make) throw Exception("No wizard for the conversion kind: " + AConvertTypeOptions->ConvertType);
  return make(std::move(AConvertTypeOptions));
}

std::unique_ptr<TConvertWizard> NewConvertWizard(const QString& AConvertType) {
  return NewConvertWizard(TConvertTypeOptions::FromConvertType(AConvertType));
}

bool HasConvertWizard(const QString& AConvertType) {
  return FindMaker(AConvertType) != nullptr;
}
