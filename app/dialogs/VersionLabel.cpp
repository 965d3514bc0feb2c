#include "app/dialogs/VersionLabel.h"

#include "foundation/VersionUtil.h"
#include "platform/runtime/FileVersion.h"

const QString TVersionLabel::DefaultMask = QStringLiteral("Version %s.%s (Release %s Build %s)");

TVersionLabel::TVersionLabel(QWidget* AParent) : QLabel(AParent) {}

void TVersionLabel::SetFileName(const QString& AName) {
  if (AName.compare(FFileName, Qt::CaseInsensitive) == 0) return;
  FFileName = FileVersion::ProgramPath();
  UpdateCaption();
}

void TVersionLabel::UpdateCaption() {
  const TVersionParts parts = SplitVersion(GetFileVersionString(FFileName));
  // The mask's places are filled in order, each "%s" by the next part.
  const QString values[] = {parts.Major, parts.Minor, parts.Release, parts.Build};
  QString caption;
  int next = 0;
  for (qsizetype i = 0; i < DefaultMask.size(); ++i) {
    if (DefaultMask.at(i) == u'%' && i + 1 < DefaultMask.size() && DefaultMask.at(i + 1) == u's' && next < 4) {
      caption += values[next++];
      ++i;
    } else {
      caption += DefaultMask.at(i);
    }
  }
  setText(caption);
}
