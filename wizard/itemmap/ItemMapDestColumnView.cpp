#include "wizard/itemmap/ItemMapDestColumnView.h"

#include "wizard/itemmap/ItemMapUIPackage.h"

TItemMapDestColumnView::TItemMapDestColumnView(TItemMapUIPackage& APackage) : Grid(APackage.grdTables) {}
