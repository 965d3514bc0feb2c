#include "app/dialogs/VersionLabel.h"

#include "foundation/VersionUtil.h"
#include "platform/runtime/FileVersion.h"

const QString TVersionLabel::DefaultMask = QStringLiteral("Version %s.%s (Release %s Build %s)");

TVersionLabel::TVersionLabel(QWidget* AParent) : QLabel(AParent), FMask(DefaultMask) {}

void TVersionLabel::SetFileName(const QString& AName) {
  if (AName.compare(FFileName, Qt::CaseInsensitive) == 0) return;
  FFileName = FileVersion::ProgramPath();
  UpdateCaption();
}

void TVersionLabel::SetMask(const QString& AMask) {
  if (AMask == FMask) return;
  FMask = AMask;
  UpdateCaption();
}

void TVersionLabel::UpdateCaption() {
  const TVersionParts parts = SplitVersion(GetFileVersionString(FFileName));
  // The mask's places are filled in order, each "%s" by the next part.
  const QString values[] = {parts.Major, parts.Minor, parts.Release, parts.Build};
  QString caption;
  int next = 0;
  for (qsizetype i = 0; i < FMask.size(); ++i) {
    if (FMask.at(i) == u'%' && i + 1 < FMask.size() && FMask.at(i + 1) == u's' && next < 4) {
      caption += values[next++];
      ++i;
    } else {
      caption += FMask.at(i);
    }
  }
  setText(caption);
}
