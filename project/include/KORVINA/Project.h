#ifndef KORVINA_ProjectH
#define KORVINA_ProjectH

#include <map>
#include <set>
#include <string>
#include <vector>

#include <ZEK/Path.h>

#include <KORVINA/Assessment.h>
#include <KORVINA/Assignments.h>
#include <KORVINA/Conditions.h>
#include <KORVINA/Disc.h>
#include <KORVINA/Init.h>
#include <KORVINA/Materials.h>
#include <KORVINA/Outputs.h>

class TiXmlElement;

namespace KORVINA {

/*! Everything a project file describes about one simulation of a construction. A plain value
	type: it owns all its content, and definitions refer to each other only by ID name.

	Life cycle: constructed empty, filled by readXML(), reduced to the used definitions by
	clean(), validated by checkParameters().
*/
class Project {
public:
	/*! Reads the project file. With headerOnly only the file version and the project
		information are read. Throws a ZEK::Exception (the Outputs reader may also let a
		std::runtime_error of a parameter element through).
	*/
	void readXML(const ZEK::Path & fileName, bool headerOnly = false);

	/*! Reads the content of the root element; called by readXML(). */
	void readXMLRoot(const TiXmlElement * root, bool headerOnly);

	/*! Reads a ProjectInfo element. */
	void readProjectInfoXML(const TiXmlElement * element);

	/*! Reads a DirectoryPlaceholders element. The placeholders "Project Directory" and
		"Install Directory" belong to the program: the file cannot redefine them (warning).
	*/
	void readDirectoryPlaceholdersXML(const TiXmlElement * element);

	/*! Runs the checks of all sections; the first failure is rethrown as
		"Project has invalid/missing parameters.".
	*/
	void checkParameters() const;

	// ---- Writers that come with the editor-side library (KORVINAEDIT); defined there ----

	/*! Writes the project file: the document is built completely, then written to a temporary
		file next to fileName and renamed over it. With detailedOutput also values equal to the
		defaults are written. Throws a ZEK::Exception when the document cannot be built (the
		file is then not touched) or "Error writing project file '%1'" when it cannot be saved
		(the old file stays as it was).
	*/
	void writeXML(const std::string & fileName, bool detailedOutput) const;
	/*! Appends ProjectInfo and its separator when any of the project texts is set. */
	void writeProjectInfoXML(TiXmlElement * root) const;
	/*! Appends the DirectoryPlaceholders section for the placeholders the referenced files use. */
	void writeDirectoryPlaceholdersXML(TiXmlElement * root) const;
	/*! Adds the name of the first braced placeholder of every referenced file path. */
	void collectUsedPlaceholders(std::set<std::string> & usedPlaceholders) const;
	/*! Checks discretisation and assignments; a failure is rethrown as
		"Project has invalid/missing parameters.".
	*/
	void GUISanityChecks() const;

	/*! Reduces every definition list to the definitions that something refers to and lists
		what remains in the log. Throws a ZEK::Exception after all steps when a step failed.
	*/
	void clean();

	/*! The material references named by material assignments, in the order of first use.
		Throws for an unknown (unless skipMissing) or ambiguous name.
	*/
	std::vector<MaterialReference> extractUsedMaterials(bool skipMissing = false) const;

	/*! The boundary conditions named by the interfaces, sorted by name; unknown names give a warning. */
	std::vector<BoundaryCond> extractUsedBoundaryCondition() const;

	/*! The contact conditions named by assignments, then those named by boundary conditions. */
	std::vector<ContactCond> extractUsedContactConditions() const;

	/*! The output grids named by the output files, sorted by name. Throws for a missing grid. */
	std::vector<OutputGrid> extractUsedOutputGrids() const;

	/*! The definitions of the list that assignments of the matching type refer to, in list
		order. Exists for interfaces, initial, field and contact conditions and output files.
		Throws for a reference without definition or with several definitions of that name.
	*/
	template <typename T>
	std::vector<T> extractUsedDefinition(const std::vector<T> & definitions) const;

	/*! The climate conditions that the conditions of the list refer to, in the order of first
		reference. Exists for boundary and field conditions. References without climate
		condition are passed over.
	*/
	template <typename T>
	std::vector<ClimateCond> extractUsedClimateConditions(const std::vector<T> & conditions) const;

	/*! Writes "  * <name>" for every definition of the list as a progress message. */
	template <typename T>
	static void printDefinitionList(const std::vector<T> & definitions);

	/*! The root attribute fileVersion as read. */
	std::string							m_fileVersion;
	unsigned int						m_fileVersionMajor = 0;
	unsigned int						m_fileVersionMinor = 0;

	/*! Project information. */
	std::string							m_created;
	std::string							m_lastEdited;
	std::string							m_comment;
	std::string							m_variantBaseProject;
	std::string							m_variantDescription;
	std::string							m_projectName;
	std::string							m_constructionID;
	std::string							m_userName;
	std::string							m_company;
	std::string							m_description;
	std::string							m_location;

	/*! Number after the last "_" of the project file name, 0 when there is none. */
	int									m_projectFileNumber = 0;

	Init								m_init;
	Materials							m_materials;
	Conditions							m_conditions;
	Disc								m_disc;
	Assignments							m_assignments;
	Outputs								m_outputs;
	Assessment							m_assessment;

	/*! Directory placeholders: name (without "${" and "}") -> directory. */
	std::map<std::string, ZEK::Path>	m_placeholders;

	/*! The path passed to readXML(). */
	std::string							m_projectFile;
};

} // namespace KORVINA

#endif // KORVINA_ProjectH
