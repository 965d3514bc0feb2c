#include "wizard/ItemMapDestColumnView.h"

#include "wizard/ItemMapUIPackage.h"

TItemMapDestColumnView::TItemMapDestColumnView(TItemMapUIPackage& APackage) : Grid(APackage.grdTables) {}
