#ifndef KORVINA_ProjectFileWriterH
#define KORVINA_ProjectFileWriterH

#include <map>
#include <set>
#include <string>
#include <vector>

#include <ZEK/Path.h>

class TiXmlDocument;
class TiXmlElement;

namespace KORVINA {

class ClimateCond;
class Init;
class Materials;

/*! The frame of a project file: the document with its root element, the placeholder section and
	the saving of the document. The project's writer builds its sections between these steps.
*/
namespace ProjectFileWriter {

/*! Namespace URI of the root element, the same in every written file. */
extern const char * const NAMESPACE_URI;

/*! Appends the declaration (version 1.0, UTF-8) and the root element KorvinaProject with the
	attributes xmlns and fileVersion "6.1" to an empty document.
	\return The root element (owned by the document).
*/
TiXmlElement * createDocument(TiXmlDocument & doc);

/*! Adds to usedPlaceholders the name of the first braced placeholder of every material file,
	every climate condition's file and the climate data file of init (when set).
*/
void collectUsedPlaceholders(const Materials & materials, const std::vector<ClimateCond> & climateConds,
	const Init & init, std::set<std::string> & usedPlaceholders);

/*! Appends the DirectoryPlaceholders section (comment, element, separator) for the used names,
	without the two names the programs define. A used name without definition gives a warning
	and is left out. Nothing is written when no name remains.
*/
void writeDirectoryPlaceholdersXML(TiXmlElement * root, std::set<std::string> usedPlaceholders,
	const std::map<std::string, ZEK::Path> & placeholders);

/*! Prints the document (four blanks of indentation) into a temporary file next to the target
	and renames it over the target, so that a failed save leaves the old file as it was.
	Throws a ZEK::Exception "Error writing project file '%1'" at "[Project::writeXML]" when the
	file cannot be written.
*/
void saveDocument(const TiXmlDocument & doc, const std::string & filename);

} // namespace ProjectFileWriter
} // namespace KORVINA

#endif // KORVINA_ProjectFileWriterH
