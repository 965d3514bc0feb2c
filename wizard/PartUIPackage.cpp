#include "wizard/PartUIPackage.h"
