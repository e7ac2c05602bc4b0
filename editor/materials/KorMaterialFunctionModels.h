#ifndef KorMaterialFunctionModelsH
#define KorMaterialFunctionModelsH

#include <ZEK/UnitVector.h>

#include "KorMaterialChartTableWidget.h"

namespace PORA {
	class Material;
}

/*! The data the function-table editor computes rather than reads: default tables made from the
	base parameters, tables computed by the linear and standard models, the curves shown while a
	table is empty, the internal ice model, and the conversions between relative humidity and
	capillary pressure. */
namespace KorMaterialFunctionModels {

typedef KorMaterialChartTableWidget::MaterialFunctionType FunctionType;

/*! Product of water density, gas constant of vapour and 293.15 K, in Pa. */
const double RHO_RV_T = 135403053.5;

/*! The relative humidity (0..1) at pC = log10(-pc in Pa).
	\throw ZEK::Exception for pC above 50. */
double relHumFromPC(double pC);

/*! pC = log10(-pc in Pa) at the relative humidity (0..1), by the Kelvin law at 293.15 K. */
double pCFromRelHum(double relHum);

/*! The vapour permeability of the standard model in s: 2.662e-5 / (461.89 MEW 296.15), at least 1e-20. */
double standardVaporPermeability(const PORA::Material & m);

/*! The default table 1 (and table 2 for ThetalPc) of the type made from the base parameters;
	the vectors are replaced, their units are kept. Nothing for types without default data and for
	MwuTSpline (see createIceModelData()).
	\throw ZEK::Exception when a logarithm cannot be taken (KlThetal without positive KLEFF); the
		vectors are then empty. */
void createDefaultTables(const PORA::Material & m, FunctionType type, ZEK::UnitVector & x1, ZEK::UnitVector & y1,
	ZEK::UnitVector & x2, ZEK::UnitVector & y2);

/*! The mass of unfrozen water in kg/m3 over the temperature in K by the internal ice model
	(602 points from 73.15 K, then 213.15 K to 273.15 K, densest near 273.15 K).
	\return False for air, for water- and vapour-tight materials and when the moisture storage
		fails (the points so far stay). */
bool createIceModelData(const PORA::Material & m, ZEK::UnitVector & x, ZEK::UnitVector & y);

/*! The rows of the computed types (KgThetalLinear, LambdaThetalLinear, KvThetalStandard) and of
	the internal ice model; nothing for other types. The units are kept. */
void computeTable(const PORA::Material & m, FunctionType type, ZEK::UnitVector & x, ZEK::UnitVector & y);

/*! The curves shown in place of empty tables: curve 1 for table 1 (when table1Empty), curve 2 for
	table 2 of ThetalPc (when table2Empty). The storage type is the moisture storage's function
	type after its preparation. A curve that cannot be computed stays empty. The units are kept. */
void derivedCurves(const PORA::Material & m, FunctionType type, int storageFunctionType, bool table1Empty,
	bool table2Empty, ZEK::UnitVector & x1, ZEK::UnitVector & y1, ZEK::UnitVector & x2, ZEK::UnitVector & y2);

} // namespace KorMaterialFunctionModels

#endif // KorMaterialFunctionModelsH
