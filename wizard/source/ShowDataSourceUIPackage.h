#pragma once
// The controls of a data-showing source: those of the wrapped source part
// (made for the origin type, "Table_Origin" or "Query_Origin"), and the
// page's sample grid when it has one.

#include <QString>
#include <QTableWidget>
#include <memory>

#include "wizard/source/SourceUIPackage.h"

class TShowDataSourceUIPackage : public TSourceUIPackage {
 public:
  explicit TShowDataSourceUIPackage(const QString& AOriginType);
  ~TShowDataSourceUIPackage() override;

  void BindForm(QWidget* AForm) override;

  const QString OriginType;
  const std::unique_ptr<TSourceUIPackage> InnerPackage;
  QTableWidget* Grid = nullptr;
};
