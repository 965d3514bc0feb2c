#include "dbaccess/schema/ReadProgressScope.h"

namespace {

thread_local const TReadProgressScope* CurrentScope = nullptr;

}  // namespace

TReadProgressScope::TReadProgressScope(TReport AReport) : FReport(std::move(AReport)), FOuter(CurrentScope) {
  CurrentScope = this;
}

TReadProgressScope::~TReadProgressScope() {
  CurrentScope = FOuter;
}

const TReadProgressScope* TReadProgressScope::Current() {
  return CurrentScope;
}

void TReadProgressScope::Report(const QString& AText, qint64 ARead, qint64 ATotal) const {
  if (FReport) FReport(AText, ARead, ATotal);
}
