#include "transfer/SessionExecutor.h"
