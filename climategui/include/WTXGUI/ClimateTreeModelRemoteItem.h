#ifndef WTXGUI_ClimateTreeModelRemoteItemH
#define WTXGUI_ClimateTreeModelRemoteItemH

#include "WTXGUI/ClimateTreeModelDatabaseItem.h"

namespace WTXGUI {

/*! One node of the remote station tree: root, continent, country, province, city or station.
	The same node type as the local tree's. */
typedef ClimateTreeModelDatabaseItem ClimateTreeModelRemoteItem;

} // namespace WTXGUI

#endif // WTXGUI_ClimateTreeModelRemoteItemH
