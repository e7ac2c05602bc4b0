#include "KorResources.h"

#include <QtGlobal>

// Generated at configure time: one Q_INIT_RESOURCE per resource file of resources/.
void korInitEditorResourceFiles();

static void initQuantityList() {
	Q_INIT_RESOURCE(quantities);
}

namespace KorResources {

void init() {
	korInitEditorResourceFiles();
	initQuantityList();
}

} // namespace KorResources
