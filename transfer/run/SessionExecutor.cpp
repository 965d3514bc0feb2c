#include "transfer/run/SessionExecutor.h"
