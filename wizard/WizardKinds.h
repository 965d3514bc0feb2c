#pragma once
// Which wizard builds each conversion kind: TableToTable and QueryToTable
// the one-to-one wizard, TableSetToTable the many-to-one wizard,
// TableSetToTableSet the many-to-many wizard. The main window opens every
// wizard through here, for a new session (Execute) or a saved one
// (LoadSession), and frees it afterwards.

#include <QString>
#include <memory>

#include "transfer/ConvertTypeOptions.h"
#include "wizard/ConvertWizard.h"

// A complete wizard for the kind the options name. A kind without a wizard
// raises "No wizard for the conversion kind: <kind>".
std::unique_ptr<TConvertWizard> NewConvertWizard(std::unique_ptr<TConvertTypeOptions> AConvertTypeOptions);
// The same over TConvertTypeOptions::FromConvertType.
std::unique_ptr<TConvertWizard> NewConvertWizard(const QString& AConvertType);
bool HasConvertWizard(const QString& AConvertType);
