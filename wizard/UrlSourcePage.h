#pragma once
// What the one-to-one wizard asks of the page that downloads a source from
// a web address before its source page: the address and the file it is
// saved to, and whether the download is complete so that Next may move on
// (the page shows its own messages).

#include <QString>

class TUrlSourcePage {
 public:
  virtual ~TUrlSourcePage() = default;

  virtual QString GetUrl() const = 0;
  virtual void SetUrl(const QString& AUrl) = 0;
  virtual QString GetFileName() const = 0;
  virtual void SetFileName(const QString& AFileName) = 0;
  // Checks the input and downloads when needed; false keeps the user there.
  virtual bool CanGoNext() = 0;
};
