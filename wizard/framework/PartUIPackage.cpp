#include "wizard/framework/PartUIPackage.h"
