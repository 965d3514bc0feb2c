#include "wizard/itemmap/ItemMapColumnConfig.h"
