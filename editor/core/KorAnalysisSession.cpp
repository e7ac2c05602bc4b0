#include "KorAnalysisSession.h"

ZEK::Path analysisSessionFileName(const QString & /*projectFile*/) {
	return ZEK::Path();
}


void writeAnalysisSession(const QString & /*projectFile*/, const KORVINA::Project & /*project*/) {
}
