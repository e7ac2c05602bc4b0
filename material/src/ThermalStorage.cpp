/*
 * Holds the thermal storage curve u(T) and derives its inverse T(u) by swapping the axes. The text
 * readers do not fill the inverse, so prepareCalculation has to run before it is used, while the
 * binary form carries both curves. Without a u(T) curve, preparation only demands usable MP_RHO
 * and MP_CE parameters and leaves the inverse empty.
 */
#include <PORA/ThermalStorage.h>

#include <limits>
#include <ostream>

#include <ZEK/Exception.h>
#include <ZEK/MessageHandler.h>

#include <PORA/KeywordList.h>
#include <PORA/Material.h>

#include "PrecisionGuard.h"

namespace PORA {

namespace {

const char * const ENUM_FUNCTIONS = "ThermalStorage::Functions";
const char * const READ_ID = "[ThermalStorage::read]";

} // namespace


ThermalStorage::ThermalStorage() {
	clear();
}


void ThermalStorage::read(const std::vector<std::string> & data) {
	try {
		const std::vector<std::string> functionLines = extractModelData(data);
		readFunctionLines(functionLines, ENUM_FUNCTIONS, m_functions, READ_ID);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error reading thermal storage data!", READ_ID);
	}
}


void ThermalStorage::read(const std::string & data) {
	try {
		const std::string functionPart = extractModelData(data);
		readFunctionLines(splitLines(functionPart), ENUM_FUNCTIONS, m_functions, READ_ID);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error reading thermal storage data!", READ_ID);
	}
}


void ThermalStorage::readBinary(std::istream & in) {
	// Same order as in writeBinary; model blocks are not part of this binary form.
	m_functions[F_u_T].readBinary(in);
	m_Tu.readBinary(in);
}


void ThermalStorage::write(std::ostream & out, unsigned int indent, int /*direction*/, bool writeEmpty) const {
	PrecisionGuard precision(out, 12);
	// model blocks of this section are kept but not written; the base writer would write the title
	// for a section with nothing but model blocks, so the check is made here
	if (m_functions[F_u_T].empty() && !writeEmpty)
		return;
	writeFunctionSection(out, indent, 0, writeEmpty, "THERMAL_STORAGE", false, ENUM_FUNCTIONS,
						 m_functions, false, "[ThermalStorage::write]");
}


void ThermalStorage::writeBinary(std::ostream & out) const {
	m_functions[F_u_T].writeBinary(out);
	m_Tu.writeBinary(out);
}


void ThermalStorage::clear() {
	MaterialFunctionBase::clear();
	m_functions[F_u_T].clear();
	m_Tu.clear();
}


void ThermalStorage::prepareCalculation(const Material & m) {
	const char * const FUNC_ID = "[ThermalStorage::prepareCalculation]";
	try {
		// An inverse from an earlier preparation must not survive when the curve is now empty.
		m_Tu.clear();
		const ZEK::LinearSpline & uT = m_functions[F_u_T];
		if (uT.empty()) {
			const double maxValue = std::numeric_limits<double>::max();
			for (int index : { Material::MP_RHO, Material::MP_CE }) {
				if (!checkStorageParameter(m, index, "standard thermal storage", FUNC_ID, 1e-20, maxValue))
					throw ZEK::Exception(requiredParameterProblem(m.m_paraStorage[index],
						KeywordList::Keyword("Material::ParaStorage", index), "thermal storage", 1e-20), FUNC_ID);
			}
			return;
		}
		// The energies become the abscissa: a point (20, 5000) of u(T) turns into (5000, 20). The
		// validation below decides whether the swapped points form a usable curve.
		m_Tu.setValues(uT.y(), uT.x());
		std::string errmsg;
		if (!m_Tu.validateAndComputeSlopes(errmsg))
			throw ZEK::Exception("Error generating inverse thermal storage function T(u):\n" + errmsg, FUNC_ID);
	}
	catch (ZEK::Exception & ex) {
		// Drops an inverse that was set but did not pass validation.
		m_Tu.clear();
		throw ZEK::Exception(ex, "Error initializing thermal storage functionality for calculation.", FUNC_ID);
	}
}

} // namespace PORA
