#include "transfer/run/BatchOutputer.h"

const QString TBatchOutputer::ResultSuccess = QStringLiteral("Success");
const QString TBatchOutputer::ResultPartly = QStringLiteral("Partly");
const QString TBatchOutputer::ResultFailed = QStringLiteral("Failed");
