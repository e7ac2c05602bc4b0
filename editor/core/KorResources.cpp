#include "KorResources.h"

#include <QtGlobal>

static void initEditorResourceFiles() {
	Q_INIT_RESOURCE(Korvina6);
	Q_INIT_RESOURCE(quantities);
}

namespace KorResources {

void init() {
	initEditorResourceFiles();
}

} // namespace KorResources
