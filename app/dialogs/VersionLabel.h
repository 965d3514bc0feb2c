#pragma once
// A label that shows a file's version through a mask of four text places
// (major, minor, release, build). At run time the file is always the
// running executable, whatever name it is given.

#include <QLabel>

class TVersionLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TVersionLabel(QWidget* AParent = nullptr);

  static const QString DefaultMask;  // "Version %s.%s (Release %s Build %s)"

  const QString& FileName() const { return FFileName; }
  // A name that differs (letter case aside) makes the executable the file.
  void SetFileName(const QString& AName);
  void UpdateCaption();

 private:
  QString FFileName;
};
