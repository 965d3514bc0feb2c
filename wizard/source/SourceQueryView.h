#pragma once
// The query controls of a query source. Typing changes nothing yet: "Show
// Data" is what reports the statement as changed (so that it is saved and
// its sample read), unless the statement holds parameters, which it refuses
// with a message.

#include <QString>

#include "wizard/framework/DataConvertView.h"

class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TSourceQueryUIPackage;

class TSourceQueryView : public TDataConvertView {
 public:
  explicit TSourceQueryView(TSourceQueryUIPackage& APackage);

  QString GetSql() const;
  void SetSql(const QString& ASql);
  // The statement as typed in the main window's query window on the source.
  void RunQuery();
  // An empty statement: "Please input query."; one with parameters the
  // refusal of QueryParametersRefusal.
  bool Validate() override;

  QPlainTextEdit* const SqlEditor;
  QPushButton* const GetFieldsButton;
  QToolButton* const RunButton;

 private:
  bool AcceptsSql();
};
