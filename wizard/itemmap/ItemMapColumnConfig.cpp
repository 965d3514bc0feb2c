#include "wizard/ItemMapColumnConfig.h"
