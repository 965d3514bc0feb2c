#pragma once
// The base of every part's UI package; on its own, the package of a part
// that has no controls on any page.

#include "wizard/framework/UIPackage.h"

class TPartUIPackage : public TUIPackage {};
