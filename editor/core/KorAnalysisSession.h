#ifndef KorAnalysisSessionH
#define KorAnalysisSessionH

#include <QString>

#include <ZEK/Path.h>

namespace KORVINA {
	class Project;
}

/*! The session file of the post-processing program for a project file: the one ".p2" file beside
	it, a new "<directory name>.p2" when there is none, the empty path when there are several.
*/
ZEK::Path analysisSessionFileName(const QString & projectFile);

/*! Writes the post-processing session of the project to analysisSessionFileName(projectFile). */
void writeAnalysisSession(const QString & projectFile, const KORVINA::Project & project);

#endif // KorAnalysisSessionH
