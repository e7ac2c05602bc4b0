#ifndef KorProjectReferencesH
#define KorProjectReferencesH

#include <string>

namespace KORVINA {
	class Project;
}

/*! Renames the references by which the project's conditions refer to each other by name.
	Empty names name nothing: an empty old name changes no reference.
*/
class KorProjectReferences {
public:
	/*! The climate-condition references of every boundary condition, then of every field condition. */
	static void renameClimateCondition(KORVINA::Project & project, const std::string & oldName, const std::string & newName);
	/*! The schedule reference of every boundary condition, then of every field condition. */
	static void renameSchedule(KORVINA::Project & project, const std::string & oldName, const std::string & newName);
	/*! The boundary-condition names of every interface. */
	static void renameBoundaryCondition(KORVINA::Project & project, const std::string & oldName, const std::string & newName);
	/*! The output-grid reference of every output file. */
	static void renameOutputGrid(KORVINA::Project & project, const std::string & oldName, const std::string & newName);
};

#endif // KorProjectReferencesH
