#pragma once
// Where a long read of a source that the user waits for (the rows a made
// table's column types are chosen by) tells how far it got: the innermost
// scope of the reading thread hears each step, on that thread. A window
// that shows the read opens one around it; without a scope nobody is told.

#include <QString>
#include <functional>

class TReadProgressScope {
 public:
  // AText says what is read and how far, ARead of ATotal rows (-1: not
  // known).
  using TReport = std::function<void(const QString& AText, qint64 ARead, qint64 ATotal)>;

  explicit TReadProgressScope(TReport AReport);
  ~TReadProgressScope();
  TReadProgressScope(const TReadProgressScope&) = delete;
  TReadProgressScope& operator=(const TReadProgressScope&) = delete;

  // The innermost scope of this thread; null outside any.
  static const TReadProgressScope* Current();
  void Report(const QString& AText, qint64 ARead, qint64 ATotal) const;

 private:
  TReport FReport;
  const TReadProgressScope* FOuter;
};
