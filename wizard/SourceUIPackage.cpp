#include "wizard/SourceUIPackage.h"
