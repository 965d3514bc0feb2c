#include "wizard/source/SourceUIPackage.h"
