#ifndef KorReportProjectHelperH
#define KorReportProjectHelperH

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QColor>
#include <QCoreApplication>
#include <QMap>
#include <QString>
#include <QStringList>

#include <KORVINA/Assignment.h>
#include <KORVINA/ClimateCond.h>
#include <PORA/Material.h>
#include <WTX/ClimateDataLoader.h>
#include <ZEK/Path.h>
#include <ZEK/UnitVector.h>

namespace KORVINA {
	class Interface;
	class Project;
}

/*! The condensed description of a project that construction sketches and reports draw from:
	the construction type, the assignments by kind, the layers and end interfaces of a 1D
	construction, the rectangles of a 2D construction, the materials in use, a colour for every
	interface, condition and output, and the location climate as ready-to-evaluate climate
	conditions. Problems of the construction are collected as translated texts.

	It only reads the project. The members are read directly by the sketches and report frames;
	they are valid until the next setProject() or until the project is closed.
*/
class KorReportProjectHelper {
	Q_DECLARE_TR_FUNCTIONS(KorReportProjectHelper)
public:
	enum constructionType_t {
		Construction1DX,	///< one row of elements along x
		Construction1DY,	///< one column of elements along y
		Construction2D,
		ConstructionOther	///< 3D, a single element, or no grid
	};

	/*! Kind of climate at an end of a 1D construction. */
	enum sideType_t {
		SideIndoor,
		SideOutdoor,
		SideGround,
		SideOther
	};

	/*! A merged material assignment of a 1D construction: first and last element index. */
	struct MaterialRange1D {
		std::string	m_name;
		int			m_first = 0;
		int			m_last = 0;
	};

	/*! A material layer of a 1D construction. */
	struct Layer1D {
		std::string	m_name;
		/*! Thickness in m. */
		double		m_thickness = 0;
	};

	/*! An assignment of a 2D construction: reference name and inclusive grid index ranges. */
	struct Rect2D {
		std::string	m_name;
		int			m_x1 = 0;
		int			m_x2 = 0;
		int			m_y1 = 0;
		int			m_y2 = 0;
	};

	/*! Stands for "infinite": a perfect contact or an infinite resistance. */
	static constexpr double INFINITE_VALUE = 1e25;

	/*! Without project: empty lists, side types SideOther, surface resistances infinite. */
	KorReportProjectHelper();

	/*! Rebuilds the whole description from the project (nullptr gives the empty description).
		Construction problems go to m_errors and m_warnings; nothing is thrown for bad data.
	*/
	void setProject(const KORVINA::Project * project);

	/*! The element widths of a 1D construction in m (x steps for Construction1DX, y steps for
		Construction1DY); an empty vector for the other types. */
	ZEK::UnitVector gridSteps1D() const;

	/*! The described project (not owned). */
	const KORVINA::Project *								m_project = nullptr;
	/*! The assignments by Assignment::type_t; the material list holds the merged material assignments. */
	std::array<std::vector<KORVINA::Assignment>, KORVINA::Assignment::NUM_AT>	m_assignments;
	/*! The location climate data read from the project's climate data file. */
	WTX::ClimateDataLoader									m_climateDataLoader;
	/*! The location climate by ClimateCond::condition_t, as tabulated climate conditions. */
	std::map<int, KORVINA::ClimateCond>						m_climateConditions;
	/*! Materials that remain visible in the construction. */
	std::set<std::string>									m_usedMaterials;
	/*! Every project material whose file could be read, by display name. */
	std::map<std::string, PORA::Material>					m_materials;
	std::vector<std::string>								m_woodMaterials;
	std::vector<std::string>								m_woodBasedMaterials;
	QMap<QString, QColor>									m_interfaceColors;
	QMap<QString, QColor>									m_contactConditionColors;
	QMap<QString, QColor>									m_fieldConditionColors;
	QMap<QString, QColor>									m_initialConditionColors;
	QMap<QString, QColor>									m_outputColors;
	/*! Problems that make the description unusable. */
	QStringList												m_errors;
	/*! Problems that were worked around. */
	QStringList												m_warnings;

	// 1D constructions only
	std::vector<MaterialRange1D>							m_materialRanges1D;
	/*! Material name of every element (empty = no material), after trimming the empty ends. */
	std::vector<std::string>								m_elementMaterials1D;
	std::vector<Layer1D>									m_layers1D;
	/*! Interface names at the first and the last element (left/right or bottom/top); empty when none. */
	std::string												m_leftInterface;
	std::string												m_rightInterface;
	int														m_leftSideType = SideOther;
	int														m_rightSideType = SideOther;
	/*! Sum of thickness/conductivity over the layers in m2K/W; 0 when a material failed to read. */
	double													m_layersResistance = 0;
	/*! Surface resistances in m2K/W at the end interfaces, from the heat transfer coefficient a run
		takes there (an engineering interface's model generates it); INFINITE_VALUE without heat
		exchange. */
	double													m_leftSurfaceResistance = INFINITE_VALUE;
	double													m_rightSurfaceResistance = INFINITE_VALUE;

	// 2D constructions only
	std::vector<Rect2D>										m_materialRects2D;
	std::vector<Rect2D>										m_interfaceRects2D;
	std::vector<Rect2D>										m_contactConditionRects2D;
	std::vector<Rect2D>										m_fieldConditionRects2D;
	std::vector<Rect2D>										m_initialConditionRects2D;

	constructionType_t										m_constructionType = ConstructionOther;

private:
	/*! Empties everything that setProject() rebuilds. */
	void clear();
	void collectAssignments();
	void collectRanges();
	void readMaterials();
	void assignColors();
	void describe1D();
	/*! The elements' materials with the empty ends trimmed; false when no element is left.
		first and last receive the original indices of the first and last kept element. */
	bool fillElementMaterials1D(std::vector<double> & widths, int & first, int & last);
	void sumLayersResistance();
	void findEndInterfaces(int first, int last);
	void describe2D();
	void setupClimate();
	/*! The path with all placeholders resolved, as the project handler resolves them. */
	ZEK::Path resolvedPath(const ZEK::Path & path) const;
};

#endif // KorReportProjectHelperH
