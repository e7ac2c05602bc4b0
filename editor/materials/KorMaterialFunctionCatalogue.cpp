/*
 * Answers, for a material function type, what the table editor has to know: a text, the layout of
 * its value tables, the spline that holds its rows and the functions to drop on cleaning up.
 * Nothing is stored here; the answers come from constants or are pointers into the material handed
 * in. writtenSpline() and readSpline() share tableSpline(), so the data shown and the data edited
 * are one object, except for the two sd types. A type that a switch does not list gives false or
 * null, which callers have to test for.
 */
#include "KorMaterialFunctionCatalogue.h"

#include <QCoreApplication>

#include <PORA/Material.h>

namespace KorMaterialFunctionCatalogue {

namespace {

typedef KorMaterialChartTableWidget W;

// Has to equal the first argument of the QT_TRANSLATE_NOOP marks below. Translations are looked up
// by context and text, so a different name here would leave the texts untranslated.
const char * const CONTEXT = "KorMaterialChartTableWidget";

// Free functions have no QObject::tr(), hence this stand-alone lookup. A text without a
// translation comes back as it is.
QString tr(const char * text) {
	return QCoreApplication::translate(CONTEXT, text);
}

const QChar THETA(0x03B8);
const QChar LAMBDA(0x03BB);
const QChar MU(0x03BC);
const QChar SUPER_TWO(0x00B2);
const QChar SUPER_THREE(0x00B3);

// QString::arg() fills the lowest numbered marker wherever it occurs: the first call replaces %1
// by the theta sign, the second both %2 by the superscript three. The result is "θl" above
// "[m³/m³]".
QString thetalHeader() {
	return tr("%1l\n[m%2/m%2]").arg(THETA).arg(SUPER_THREE);
}

QString lambdaHeader() {
	return tr("%1\n[W/mK]").arg(LAMBDA);
}

/*! The catalogue texts in the order of the type values. */
const char * const TYPE_TEXTS[] = {
	QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Air permeability as function of moisture content"),
	QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Air permeability as function of moisture content (linear model"),
	QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Thermal conductivity as function of moisture content (linear model)"),
	QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Thermal conductivity as function of moisture content"),
	QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Thermal conductivity as function of temperature"),
	QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Vapor resistance (sd-value) as function of relative humidity (normal and/or plus direction)"),
	QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Vapor resistance (sd-value) as function of relative humidity (minus direction)"),
	QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Moisture content as function of capillary pressure (desorption)"),
	QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Moisture storage model 'Gauss Function'"),
	QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Moisture storage model 'vanGenuchten Function'"),
	QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Moisture content as function of relative humidity"),
	QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Mass of unfrozen water as function of temperature (internal model)"),
	QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Mass of unfrozen water as function of temperature (spline)"),
	QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Liquid conductivity as function of moisture content"),
	QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Liquid diffusivity as function of moisture content"),
	QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Vapor permeability as function of moisture content"),
	QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Vapor diffusion resistance factor (\u00b5-value) as function of moisture content for a layer with 1mm thickness"),
	QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Vapor permeability as function of moisture content - standard model"),
	QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Inner energy as function of temperature"),
	QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "No model set.")
};
// The type value is the index into TYPE_TEXTS, so a new type without a text stops the build here.
// Only the number of texts is compared; their order has to be kept in step with the enumeration by
// hand.
static_assert(sizeof(TYPE_TEXTS) / sizeof(TYPE_TEXTS[0]) == W::InvalidType, "one text per function type");

// QT_TRANSLATE_NOOP only marks the text for extraction and leaves the literal unchanged. The
// translation is done in layout(), at each call, and so follows the language installed at that
// time.
const char * const MOISTURE_AXIS = QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Moisture content in [m3/m3]");
const char * const RH_AXIS = QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Relative humidity in [-]");
const char * const PC_AXIS = QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Capillary pressure in [log(Pa)]");
const char * const LAMBDA_AXIS = QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Thermal conductivity in [W/mK]");

// Axis titles arrive as source texts and are translated here, while headers must arrive finished,
// since they may already contain inserted signs. Units are names for the value vectors and stay
// untranslated.
TableLayout layout(const char * xAxis, const char * yAxis, const char * xUnit, const char * yUnit,
	const QString & xHeader, const QString & yHeader)
{
	TableLayout l;
	l.m_xAxisTitle = tr(xAxis);
	l.m_yAxisTitle = tr(yAxis);
	l.m_xUnit = xUnit;
	l.m_yUnit = yUnit;
	l.m_xHeader = xHeader;
	l.m_yHeader = yHeader;
	return l;
}

} // namespace


QString functionTypeText(int type) {
	// Takes an int so that any number can be asked for; the check keeps the index within the
	// array. The last entry before InvalidType, "No model set.", still counts as a valid type.
	if (type < 0 || type >= W::InvalidType)
		return tr("Type not valid");
	return tr(TYPE_TEXTS[type]);
}


// The layout in l is assigned only on the paths that return true; after false it still has its
// former content.
bool tableLayout(FunctionType type, int tableIndex, TableLayout & l) {
	if (tableIndex == 1) {
		if (type != W::ThetalPc)
			return false;
		// Table 2 is table 1 of ThetalPc with the axes exchanged: moisture content is the argument
		// here and pC the value. Title, unit and header have to change sides together.
		l = layout(MOISTURE_AXIS, PC_AXIS, "m3/m3", "logPa", thetalHeader(), "pC\n[logPa]");
		return true;
	}
	if (tableIndex != 0)
		return false;
	switch (type) {
		// The stored and the linear form describe the same quantity, so they share one layout and
		// differ only in where the rows come from.
		case W::KgThetal:
		case W::KgThetalLinear:
			l = layout(MOISTURE_AXIS, QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Air permeability in [s]"),
				"m3/m3", "s", thetalHeader(), "Kg\n[s]");
			return true;
		case W::LambdaThetalLinear:
		case W::LambdaThetal:
			l = layout(MOISTURE_AXIS, LAMBDA_AXIS, "m3/m3", "W/mK", thetalHeader(), lambdaHeader());
			return true;
		// Temperatures of this table are in degrees Celsius, as in its default rows at -40, 23 and
		// 80, whereas the mwu and UT tables count in Kelvin.
		case W::LambdaT:
			l = layout(QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Temperature in [C]"), LAMBDA_AXIS,
				"C", "W/mK", "T\n[C]", lambdaHeader());
			return true;
		case W::SdPlusRH:
		case W::SdMinusRH:
			l = layout(RH_AXIS, QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "sd-value in [m]"),
				"---", "m", "RH\n[-]", "sd\n[m]");
			return true;
		case W::ThetalPc:
			l = layout(PC_AXIS, MOISTURE_AXIS, "logPa", "m3/m3", "pC\n[logPa]", thetalHeader());
			return true;
		case W::ThetalRH:
			l = layout(RH_AXIS, MOISTURE_AXIS, "---", "m3/m3", "RH\n[-]", thetalHeader());
			return true;
		case W::MwuTInternal:
		case W::MwuTSpline:
			l = layout(QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Temperature in [K]"),
				QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Water mass in [kg/m3]"),
				"K", "kg/m3", "T\n[K]", QString("mwu\n[kg/m%1]").arg(SUPER_THREE));
			return true;
		// The rows hold decimal logarithms, not the conductivity itself: 1e-20 s stands in the
		// table as -20.
		case W::KlThetal:
			l = layout(MOISTURE_AXIS, QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Logarithmic liquid conductivity in [log(s)]"),
				"m3/m3", "s", thetalHeader(), "Kl\n[log(s)]");
			return true;
		case W::DlThetal:
			l = layout(MOISTURE_AXIS, QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Logarithmic liquid diffusivity in [log(m2/s)]"),
				"m3/m3", "m2/s", thetalHeader(), QString("Dl\n[log(m%1s)]").arg(SUPER_TWO));
			return true;
		case W::KvThetal:
			l = layout(MOISTURE_AXIS, QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Logarithmic vapor permeability in [log(s)]"),
				"m3/m3", "s", thetalHeader(), "Kv\n[log(s)]");
			return true;
		case W::MewRH:
			l = layout(RH_AXIS, QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "\u00b5-value in [-]"),
				"---", "---", "RH\n[-]", tr("%1\n[-]").arg(MU));
			return true;
		// Plain values in s, unlike KvThetal. The standard model falls to 0 at the pore volume,
		// and 0 has no logarithm.
		case W::KvThetalStandard:
			l = layout(MOISTURE_AXIS, QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Vapor permeability in [s]"),
				"m3/m3", "s", thetalHeader(), "Kv\n[s]");
			return true;
		case W::UT:
			l = layout(QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Temperature in [K]"),
				QT_TRANSLATE_NOOP("KorMaterialChartTableWidget", "Inner energy in [J/m3]"),
				"K", "J/m3", "T\n[K]", QString("U\n[J/m%1]").arg(SUPER_THREE));
			return true;
		// Reached by the two moisture storage models, by "No model set." and by invalid values,
		// none of which has a value table.
		default:
			return false;
	}
}


// MwuTInternal is not counted here, although KorMaterialFunctionModels::computeTable() delivers
// its rows too. Code that asks for computed types has to treat the ice model separately.
bool isComputed(FunctionType type) {
	return type == W::KgThetalLinear || type == W::LambdaThetalLinear || type == W::KvThetalStandard;
}


namespace {

/*! The spline of the material that table 1 of the type stands for (const or not, as the material). */
template <typename MaterialT>
auto tableSpline(MaterialT & m, FunctionType type) -> decltype(&m.m_airTransport[0].m_functions[0]) {
	// The return type takes its constness from MaterialT, which lets one switch serve both
	// writtenSpline() and readSpline(). It is derived from the air transport functions, so the
	// other sections must hold splines of the same type. Transport sections are used at index 0,
	// which has to exist.
	switch (type) {
		case W::KgThetal:
			return &m.m_airTransport[0].m_functions[PORA::AirTransport::F_Kg_Thetal];
		case W::LambdaThetal:
			return &m.m_thermalTransport[0].m_functions[PORA::ThermalTransport::F_lambda_Thetal];
		case W::LambdaT:
			return &m.m_thermalTransport[0].m_functions[PORA::ThermalTransport::F_lambda_T];
		case W::ThetalPc:
			return &m.m_moistureStorage.m_functions[PORA::MoistureStorage::F_Thetal_pC_de];
		case W::ThetalRH:
			return &m.m_moistureStorage.m_functions[PORA::MoistureStorage::F_Thetal_RH];
		case W::MwuTSpline:
			return &m.m_moistureStorage.m_functions[PORA::MoistureStorage::F_mwu_T];
		case W::KlThetal:
			return &m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKl_Thetal];
		case W::DlThetal:
			return &m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgDl_Thetal];
		case W::KvThetal:
			return &m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKv_Thetal];
		case W::MewRH:
			return &m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_mew_RH];
		case W::UT:
			return &m.m_thermalStorage.m_functions[PORA::ThermalStorage::F_u_T];
		default:
			return nullptr;
	}
}

} // namespace


// The pointer leads into m, which keeps the ownership; it must not be used after m is gone.
// Changes made through it are changes of the material.
ZEK::LinearSpline * writtenSpline(PORA::Material & m, FunctionType type) {
	return tableSpline(m, type);
}


// pC over moisture content is a spline of its own in the material. Writing table 1 through
// writtenSpline() does not touch it, so an editor of both tables has to write both.
ZEK::LinearSpline * writtenInverseSpline(PORA::Material & m, FunctionType type) {
	if (type != W::ThetalPc)
		return nullptr;
	return &m.m_moistureStorage.m_functions[PORA::MoistureStorage::F_pC_Thetal_de];
}


const ZEK::LinearSpline * readSpline(const PORA::Material & m, FunctionType type) {
	const PORA::VaporContactResistanceModel & sd = m.m_vaporContactResistance;
	switch (type) {
		case W::SdPlusRH:
			// The sd types are handled here and not in tableSpline(), so writtenSpline() gives
			// null for them and they cannot be edited through it.
			return sd.firstFunctionEmpty() ? nullptr : &sd.m_functions[PORA::VaporContactResistanceModel::F_sdPos_rh];
		case W::SdMinusRH:
			// A material with points for sd- alone shows neither curve: sd+ is empty, and the
			// condition for both functions is not met.
			return sd.hasBothFunctions() ? &sd.m_functions[PORA::VaporContactResistanceModel::F_sdNeg_rh] : nullptr;
		default:
			// the written spline is the one shown
			return tableSpline(m, type);
	}
}


// Works in two ways. For thermal conductivity, moisture storage and inner energy the whole section
// is cleared, and the spline of the type itself belongs to that section, so its table has to be
// written after this call. For the moisture transport types only the one competing spline is
// cleared.
void clearOtherFunctions(PORA::Material & m, FunctionType type) {
	// Taken before the switch, so moisture transport needs an entry 0 even for types that do not
	// use it.
	PORA::MoistureTransport & mt = m.m_moistureTransport[0];
	switch (type) {
		case W::LambdaThetal:
		case W::LambdaT:
			m.m_thermalTransport[0].clear();
			break;
		case W::ThetalPc:
		case W::ThetalRH:
			m.m_moistureStorage.clear();
			break;
		// Liquid conductivity and diffusivity describe the same transport, and derivedCurves()
		// computes either from the other. Clearing the partner leaves one description; KvThetal
		// and MewRH form a pair in the same way.
		case W::KlThetal:
			mt.m_functions[PORA::MoistureTransport::F_lgDl_Thetal].clear();
			break;
		case W::DlThetal:
			mt.m_functions[PORA::MoistureTransport::F_lgKl_Thetal].clear();
			break;
		case W::KvThetal:
			mt.m_functions[PORA::MoistureTransport::F_mew_RH].clear();
			break;
		case W::MewRH:
			mt.m_functions[PORA::MoistureTransport::F_lgKv_Thetal].clear();
			break;
		case W::UT:
			m.m_thermalStorage.clear();
			break;
		// KgThetal, MwuTSpline, the sd types and the computed types have nothing to clear, so the
		// material stays unchanged.
		default:
			break;
	}
}

} // namespace KorMaterialFunctionCatalogue
