#pragma once
// The query controls of a query source. Typing changes nothing yet: "Show
// Data" is what reports the statement as changed (so that it is saved and
// its sample read), unless the statement holds parameters, which it refuses
// with a message. A statement typed since is reported when the page is
// validated (Next), so the pages after it know its fields.

#include <QObject>
#include <QString>
#include <memory>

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
  // refusal of QueryParametersRefusal; one typed since it was last
  // reported is reported, and a failure to read it is refused with its
  // message.
  bool Validate() override;

  QPlainTextEdit* const SqlEditor;
  QPushButton* const GetFieldsButton;
  QToolButton* const RunButton;

 private:
  bool AcceptsSql();
  void ReportTyped(QObject* ASender);

  // The editor holds a statement not reported yet.
  bool FTyped = false;
  // The context of the editor's connection: it ends with the view.
  std::unique_ptr<QObject> FEditorEvents = std::make_unique<QObject>();
};
