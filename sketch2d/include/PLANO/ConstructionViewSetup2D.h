#ifndef PLANO_ConstructionViewSetup2DH
#define PLANO_ConstructionViewSetup2DH

#include <map>
#include <vector>

#include <QColor>
#include <QString>

#include <KORVINA/Assignment.h>

namespace KORVINA {
class Project;
}

namespace PLANO {

/*! Input record of every 2D sketch: grid widths, one colour per named definition of each kind,
	the output description texts and the project's assignments sorted by assignment type.
	A plain value: it keeps no pointer to the project it was filled from.
*/
class ConstructionViewSetup2D {
public:
	/*! Everything empty. */
	ConstructionViewSetup2D() = default;
	/*! Starts empty and fills from the project (see updateFromProject()). */
	ConstructionViewSetup2D(const KORVINA::Project * project, bool mergeMaterialAssignments);

	/*! updateFromProject() with merging. */
	void setProject(const KORVINA::Project * project);

	/*! Copies grid widths, material colours and assignments from the project (which must be
		given). The assignment lists are appended to. With merge the material list is replaced by
		merged ranges per material ("VOID" and empty references disappear).
	*/
	void updateFromProject(const KORVINA::Project * project, bool mergeMaterialAssignments);

	void setInterfaceColors(const std::map<QString, QColor> & colors);
	void setContactConditionColors(const std::map<QString, QColor> & colors);
	void setInitialConditionColors(const std::map<QString, QColor> & colors);
	void setFieldConditionColors(const std::map<QString, QColor> & colors);
	void setOutputColors(const std::map<QString, QColor> & colors);

	/*! Element widths in m. */
	std::vector<double>					m_xWidths;
	std::vector<double>					m_yWidths;
	std::vector<double>					m_zWidths;

	std::map<QString, QColor>			m_materialColors;
	std::map<QString, QColor>			m_interfaceColors;
	std::map<QString, QColor>			m_contactConditionColors;
	std::map<QString, QColor>			m_initialConditionColors;
	std::map<QString, QColor>			m_fieldConditionColors;
	std::map<QString, QColor>			m_outputColors;

	/*! Output name -> description of the recorded quantity. */
	std::map<QString, QString>			m_outputQuantityNames;
	/*! Output name -> unit of the recorded quantity. */
	std::map<QString, QString>			m_outputQuantityUnits;

	/*! Assignments by assignment type (0 material ... 5 output), in project order. */
	std::vector<KORVINA::Assignment>	m_assignments[KORVINA::Assignment::NUM_AT];
};

} // namespace PLANO

#endif // PLANO_ConstructionViewSetup2DH
