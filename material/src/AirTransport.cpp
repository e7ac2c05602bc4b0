/*
 * Supplies the air permeability of a material in one direction as a function of the liquid content
 * Theta_l. Reading only fills the curve and the model blocks; prepareCalculation() then takes the
 * dry value and the pore volume from the material, picks the curve or the standard formula, and
 * lets checkLimits() test a curve against these values. Kg_Thetal() relies on the members set
 * there, so it has to be called after prepareCalculation(). On a freshly cleared object it returns
 * 0.
 */
#include <PORA/AirTransport.h>

#include <cmath>
#include <limits>
#include <ostream>

#include <ZEK/Exception.h>
#include <ZEK/MathFunctions.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

#include <PORA/KeywordList.h>
#include <PORA/Material.h>

namespace PORA {

namespace {

// Must equal a table name in KeywordList exactly, since the lookup there compares the whole text.
const char * const ENUM_FUNCTIONS = "AirTransport::Functions";
const char * const GROUP_TEXT = "standard airflow model";
/*! Tolerance of the limit checks and width of the smoothed end of the standard model, in m3/m3. */
const double THETA_TOLERANCE = 0.001;

} // namespace


AirTransport::AirTransport() {
	// Within a constructor the call resolves to this class's own clear(), so a new object starts
	// in the same state as a cleared one.
	clear();
}


void AirTransport::read(const std::vector<std::string> & data) {
	const char * const FUNC_ID = "[AirTransport::read]";
	try {
		// The model blocks are separated first because readFunctionLines() gets only the lines
		// that extractModelData() hands back.
		const std::vector<std::string> functionLines = extractModelData(data);
		readFunctionLines(functionLines, ENUM_FUNCTIONS, m_functions, FUNC_ID);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error reading air transport data!", FUNC_ID);
	}
}


void AirTransport::read(const std::string & data) {
	const char * const FUNC_ID = "[AirTransport::read]";
	try {
		const std::string functionPart = extractModelData(data);
		readFunctionLines(splitLines(functionPart), ENUM_FUNCTIONS, m_functions, FUNC_ID);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error reading air transport data!", FUNC_ID);
	}
}


// The curve comes before the model list, as in writeBinary(); changing the order on one side alone
// would misread the stream. Model type, dry value and pore volume are not stored, so
// prepareCalculation() is needed after loading.
void AirTransport::readBinary(std::istream & in) {
	m_functions[F_Kg_Thetal].readBinary(in);
	readModelsBinary(in);
}


void AirTransport::write(std::ostream & out, unsigned int indent, int direction, bool writeEmpty) const {
	// errors (an invalid direction) reach the caller, so that a failed write is never taken for a complete one
	writeFunctionSection(out, indent, direction, writeEmpty, "AIR_TRANSPORT", true, ENUM_FUNCTIONS,
						 m_functions, true, "[AirTransport::write]");
}


void AirTransport::writeBinary(std::ostream & out) const {
	m_functions[F_Kg_Thetal].writeBinary(out);
	writeModelsBinary(out);
}


void AirTransport::clear() {
	MaterialFunctionBase::clear();
	m_modelType = MT_NONE;
	m_functions[F_Kg_Thetal].clear();
	m_constant = true;
	// values derived from an earlier material do not survive
	m_thetaPor = 0;
	m_kgDry = 0;
}


void AirTransport::prepareCalculation(Material & m, int direction) {
	const char * const FUNC_ID = "[AirTransport::prepareCalculation]";
	m_modelType = MT_NONE;
	m_constant = true;
	ZEK::postMessage("Initializing air transport functions.\n", ZEK::MessageType::Progress, FUNC_ID, 3);
	ZEK::MessageIndentor indent;
	try {
		// An airtight material leaves before a parameter is looked at, so a missing KG or
		// THETA_POR is no error for it.
		if (m.m_identification.m_flags & MaterialIdentification::AIR_TIGHT)
			return;

		int kgIndex = 0;
		switch (direction) {
			case 0 : kgIndex = Material::MP_KG; break;
			case 1 : kgIndex = Material::MP_KG_V; break;
			case 2 : kgIndex = Material::MP_KG_W; break;
			default :
				throw ZEK::Exception("Invalid value for material direction.", FUNC_ID);
		}
		const double maxValue = std::numeric_limits<double>::max();
		if (!checkTransportParameter(m, kgIndex, GROUP_TEXT, FUNC_ID, 1e-20, maxValue))
			throw ZEK::Exception(requiredParameterProblem(m.m_paraTransport[kgIndex],
				KeywordList::Keyword("Material::ParaTransport", kgIndex), "air flow model", 1e-20), FUNC_ID);
		m_kgDry = m.m_paraTransport[kgIndex].value;

		// The pore volume is taken from THETA_POR, else from THETA_EFF, else set to 1 for a
		// material flagged AIR. The lower bound 1e-20 keeps zero out, because the standard model
		// divides by this value.
		if (checkStorageParameter(m, Material::MP_THETA_POR, GROUP_TEXT, FUNC_ID, 1e-20, maxValue)) {
			m_thetaPor = m.m_paraStorage[Material::MP_THETA_POR].value;
		}
		else if (checkStorageParameter(m, Material::MP_THETA_EFF, GROUP_TEXT, FUNC_ID, 1e-20, maxValue)) {
			m_thetaPor = m.m_paraStorage[Material::MP_THETA_EFF].value;
		}
		else if (m.m_identification.m_flags & MaterialIdentification::AIR) {
			// This writes into the caller's material, which is why it is passed non-const: code
			// that reads the material later finds both values as 1.
			m.m_paraStorage[Material::MP_THETA_POR].set(KeywordList::Keyword("Material::ParaStorage", Material::MP_THETA_POR),
														1, ZEK::Unit("m3/m3"));
			m.m_paraStorage[Material::MP_THETA_EFF].set(KeywordList::Keyword("Material::ParaStorage", Material::MP_THETA_EFF),
														1, ZEK::Unit("m3/m3"));
			m_thetaPor = 1;
		}
		else {
			// the standard model divides by the pore volume; without one there is no usable model
			throw ZEK::Exception(requiredParameterProblem(m.m_paraStorage[Material::MP_THETA_POR],
				KeywordList::Keyword("Material::ParaStorage", Material::MP_THETA_POR), "air flow model", 1e-20),
				FUNC_ID);
		}
		m_constant = false;
		// Model type, dry value and pore volume must be set before checkLimits(), which returns at
		// once unless the type is MT_SPLINE and compares the curve with the other two.
		m_modelType = m_functions[F_Kg_Thetal].empty() ? MT_STANDARD : MT_SPLINE;
		checkLimits(m);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error initializing air transport functionality for calculation.", FUNC_ID);
	}
}


void AirTransport::checkLimits(const Material & m) const {
	const char * const FUNC_ID = "[AirTransport::checkLimits]";
	if (m_modelType != MT_SPLINE)
		return;
	const ZEK::LinearSpline & kg = m_functions[F_Kg_Thetal];
	const std::string name = m.m_identification.m_name.string("en", true);
	// front() and back() need at least one point; MT_SPLINE is chosen only for a curve that is not
	// empty.
	const double xMin = kg.x().front();
	const double xMax = kg.x().back();
	if (xMin > THETA_TOLERANCE)
		throw ZEK::Exception(ZEK::MessageFormatter("Material '%1' has an invalid Kg(Theta_l) spline:\n"
			"the minimum Theta_l value (%2 m3/m3) should be zero!").arg(name).arg(xMin), FUNC_ID);
	// With a pore volume of 0.4 a curve ending at 0.3995 passes, while one ending at 0.39 is
	// refused. The bound is THETA_EFF when THETA_POR was not usable.
	if (xMax < m_thetaPor - THETA_TOLERANCE)
		throw ZEK::Exception(ZEK::MessageFormatter("Material '%1' has an invalid Kg(Theta_l) spline:\n"
			"the maximum Thetal value (%2 m3/m3) should be equal to 'THETA_POR' (%3 m3/m3)!")
			.arg(name).arg(xMax).arg(m_thetaPor), FUNC_ID);
	const double kgAtFirst = kg.y().front();
	if (std::fabs(kgAtFirst - m_kgDry) > THETA_TOLERANCE)
		throw ZEK::Exception(ZEK::MessageFormatter("Material '%1' has an invalid Kg(Theta_l) spline:\n"
			"the Kg-value (%2 s) at zero must match KG_DRY (%3 s)!").arg(name).arg(kgAtFirst).arg(m_kgDry), FUNC_ID);
	for (double y : kg.y()) {
		if (y < 0)
			throw ZEK::Exception(ZEK::MessageFormatter("Material '%1' has an invalid Kg(Theta_l) spline:\n"
				"the Kg spline must be higher than 0!").arg(name), FUNC_ID);
	}
}


double AirTransport::Kg_Thetal(double Thetal) const {
	if (m_constant)
		return m_kgDry;
	switch (m_modelType) {
		case MT_SPLINE :
			return m_functions[F_Kg_Thetal].value(Thetal);
		case MT_STANDARD : {
			// The permeability falls linearly with the pore space left: with b = 0.4 and Theta_l =
			// 0.1 it is 0.3 / 0.4 = 0.75 of the dry value. In the last 0.001 before b, the linear
			// value at b - 0.001, which is m_kgDry * 0.001 / b, is multiplied by a smooth step
			// instead, and from b on the result is 0.
			const double b = m_thetaPor;
			if (Thetal <= b - THETA_TOLERANCE)
				return (b - Thetal) * m_kgDry / b;
			if (Thetal >= b)
				return 0;
			return ZEK::smoothStep(b - Thetal, THETA_TOLERANCE) * m_kgDry * THETA_TOLERANCE / b;
		}
		default :
			return 0;
	}
}

} // namespace PORA
