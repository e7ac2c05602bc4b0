#ifndef KorMaterialFunctionCatalogueH
#define KorMaterialFunctionCatalogueH

#include <string>

#include <QString>

#include "KorMaterialChartTableWidget.h"

namespace PORA {
	class Material;
}

namespace ZEK {
	class LinearSpline;
}

/*! What the function-table editor knows of each material function type: its text, the chart
	axes, the units and column headers of its value tables, the splines of the material it reads
	and writes, and what Clean up clears. */
namespace KorMaterialFunctionCatalogue {

typedef KorMaterialChartTableWidget::MaterialFunctionType FunctionType;

/*! Axis titles, units and column headers of one value table. */
struct TableLayout {
	QString		m_xAxisTitle;
	QString		m_yAxisTitle;
	/*! Unit names of the x and y values. */
	std::string	m_xUnit;
	std::string	m_yUnit;
	/*! Column headers, also the labels of the value fields. */
	QString		m_xHeader;
	QString		m_yHeader;
};

/*! The translated text of the type; "Type not valid" for InvalidType and any value beyond. */
QString functionTypeText(int type);

/*! The layout of table 1 (tableIndex 0) or table 2 (1) of the type; false when the type has none
	(table 2 exists for ThetalPc only). */
bool tableLayout(FunctionType type, int tableIndex, TableLayout & layout);

/*! True for the types whose rows are computed from base parameters, not stored. */
bool isComputed(FunctionType type);

/*! The spline of the material that table 1 of the type shows and writes; null for types without
	one (computed rows, models, the internal ice model, the sd functions, which are shown only). */
ZEK::LinearSpline * writtenSpline(PORA::Material & m, FunctionType type);

/*! The inverse spline written from table 2 (ThetalPc only); null for other types. */
ZEK::LinearSpline * writtenInverseSpline(PORA::Material & m, FunctionType type);

/*! The spline whose data table 1 shows (null for types whose table is computed or empty).
	For the sd functions the rule of the contact resistance model applies: sd+ when it has
	points, sd- only when both have points. */
const ZEK::LinearSpline * readSpline(const PORA::Material & m, FunctionType type);

/*! Clears the section's other functions of the type (Clean up). */
void clearOtherFunctions(PORA::Material & m, FunctionType type);

} // namespace KorMaterialFunctionCatalogue

#endif // KorMaterialFunctionCatalogueH
