#include "app/mainwindow/ConvertFormManager.h"

#include "app/logs/DebugHelper.h"
#include "app/logs/LogViewerForm.h"
#include "platform/tasks/TaskListForm.h"

void TConvertFormManager::ShowTaskList() {
  TTaskListForm form;
  form.exec();
}

void TConvertFormManager::ShowLog() {
  TLogViewerForm form(MainWindow());
  form.ShowText(TDebugHelper::GetLog());
}
