#ifndef KORVINA_ProjectTextH
#define KORVINA_ProjectTextH

#include <string>

#include <ZEK/Path.h>

namespace KORVINA {

class Project;

/*! Reads the project from the bytes of its file as read already (a caller that must know which
	bytes were parsed reads the file once itself); fileName is the file they were read from, named in
	messages and remembered as by Project::readXML(), which reads the file and calls this. Throws as
	Project::readXML() does. */
void readProjectText(Project & project, const std::string & content, const ZEK::Path & fileName,
	bool headerOnly = false);

} // namespace KORVINA

#endif // KORVINA_ProjectTextH
