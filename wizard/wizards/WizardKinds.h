#pragma once
// Which wizard builds each conversion kind: TableToTable and QueryToTable
// the one-to-one wizard, TableSetToTable the many-to-one wizard,
// TableSetToTableSet the many-to-many wizard. The main window opens every
// wizard through here, for a new session (Execute) or a saved one
// (LoadSession), and frees it afterwards.

#include <QString>
#include <memory>

#include "transfer/options/ConvertTypeOptions.h"
#include "wizard/wizards/ConvertWizard.h"

// A complete wizard for the kind the options name. A kind without a wizard
// raises "No wizard for the conversion kind: <kind>".
std::unique_ptr<TConvertWizard> NewConvertWizard(std::unique_ptr<TConvertTypeOptions> AConvertTypeOptions);
// The same over TConvertTypeOptions::FromConvertType.
std::unique_ptr<TConvertWizard> NewConvertWizard(const QString& AConvertType);
// Why AFileName cannot open in the wizard of AConvertType, empty when it
// can: "The session file does not exist: <file>", or "The file holds no
// <kind> session: <file>" for a file without the kind's section or of
// another kind (its "ConvertType", else the kind of its extension).
QString SessionFileRefusal(const QString& AFileName, const QString& AConvertType);
