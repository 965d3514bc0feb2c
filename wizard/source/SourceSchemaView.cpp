#include "wizard/source/SourceSchemaView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "platform/runtime/SysUtils.h"
#include "wizard/framework/PageControls.h"
#include "wizard/framework/PageMessageHost.h"
#include "wizard/framework/SideObjects.h"
#include "wizard/source/SourceSchemaUIPackage.h"

TSourceSchemaView::TSourceSchemaView(TSourceSchemaUIPackage& APackage)
    : SchemaLabel(APackage.lblSourceSchema),
      SchemaCombo(APackage.cbbSourceSchema),
      ShowViewsCheck(APackage.chkShowViews),
      Dictionary(RequireSourceDBObjectFactory().GetDBDictionary()) {
  HandleControlEvent(SchemaCombo, QStringLiteral("OnChange"), [this](QObject* ASender) { DoChange(ASender); });
  HandleControlEvent(ShowViewsCheck, QStringLiteral("OnClick"), [this](QObject* ASender) { DoChange(ASender); });
  if (!Dictionary->SupportsSchema()) HideSchemaControls();
  FillSchemaList();
}

void TSourceSchemaView::HideSchemaControls() {
  SchemaLabel->hide();
  SchemaCombo->hide();
  PageControls::MoveIntoPlaceOf(ShowViewsCheck, SchemaCombo);
}

void TSourceSchemaView::FillSchemaList() {
  {
    // Listing is no choice of the user.
    const QSignalBlocker quiet(SchemaCombo);
    SchemaCombo->clear();
    SchemaCombo->addItems(Dictionary->GetSchemas().Items());
  }
  SelectSchema(Dictionary->SelectedSchema.isEmpty() ? Dictionary->GetDefaultSchema() : Dictionary->SelectedSchema);
}

void TSourceSchemaView::SelectSchema(const QString& AName) {
  if (AName.isEmpty()) return;
  QStringList items;
  for (int i = 0; i < SchemaCombo->count(); ++i) items.append(SchemaCombo->itemText(i));
  const int index = IndexOfText(items, AName);
  {
    // The program's choice, not the user's: it must not save the combo's
    // text over the name being shown.
    const QSignalBlocker quiet(SchemaCombo);
    SchemaCombo->setCurrentIndex(index);
  }
  if (index < 0) ShowMissingName(SchemaCombo, "Source DB Schema: \"" + AName + "\" not exists.");
}

QString TSourceSchemaView::GetSchema() const {
  return SchemaCombo->currentText();
}

bool TSourceSchemaView::GetShowViews() const {
  return ShowViewsCheck->isChecked();
}

void TSourceSchemaView::SetShowViews(bool AValue) {
  const QSignalBlocker quiet(ShowViewsCheck);
  ShowViewsCheck->setChecked(AValue);
}

bool TSourceSchemaView::Validate() {
  if (SchemaCombo->count() > 0 && SchemaCombo->currentText().isEmpty())
    return RejectInput(SchemaCombo, QStringLiteral("choice or input schema name"));
  return true;
}
