#include "app/ConvertFormManager.h"

#include "app/DebugHelper.h"
#include "app/LogViewerForm.h"
#include "platform/TaskListForm.h"

void TConvertFormManager::ShowTaskList() {
  TTaskListForm form;
  form.exec();
}

void TConvertFormManager::ShowLog() {
  TLogViewerForm form(MainWindow());
  form.ShowText(TDebugHelper::GetLog());
}
