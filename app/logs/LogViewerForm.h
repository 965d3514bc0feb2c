#pragma once
// The "Log" window: the text viewer with the log's text, lines wrapped.

#include "app/dialogs/TextViewerForm.h"

class TLogViewerForm : public TTextViewerForm {
  Q_OBJECT

 public:
  explicit TLogViewerForm(QWidget* AOwner = nullptr);
};
