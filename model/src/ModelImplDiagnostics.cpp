/*
 * Describes the model state in readable text. writeStateDiagnostics lets reportMinMax search
 * m_elementStates for the extremes of selected quantities, while stateDescription translates an
 * index of the flat state vector. Both name the place through elementDescription, and none of the
 * methods changes the model.
 */
#include <KORVINA_MODEL/ModelImpl.h>

#include <cmath>
#include <ostream>
#include <sstream>

#include <ZEK/MessageFormatter.h>

#include <PORA/Material.h>

namespace KORVINA_MODEL {

void ModelImpl::writeStateDiagnostics(std::ostream & out) const {
	out << "Model state diagnostics at t=" << m_t << " s (" << simTime2DateTimeString(m_t) << ")\n";
	reportMinMax(out, "Temperature", "Temperature", "K");
	reportMinMax(out, "RelativeHumidity", "RelativeHumidity", "-");
	reportMinMax(out, "LiquidContent", "LiquidContent", "m3/m3");
	reportMinMax(out, "TotalLiquidPressurePotential", "TotalLiquidPressurePotential", "Pa");
}


void ModelImpl::reportMinMax(std::ostream & out, const std::string & name, const std::string & quantity,
							 const std::string & unit) const
{
	unsigned int index = 0;
	try {
		// A quantity that cannot be resolved costs only its own line, and the report goes on with
		// the next one.
		index = resolveQuantityIndex(ZEK::Quantity(ZEK::Quantity::STATE, quantity));
	}
	catch (...) {
		out << "  " << name << ": quantity not available\n";
		return;
	}
	int minElement = -1;
	int maxElement = -1;
	double minValue = 0;
	double maxValue = 0;
	for (std::size_t i = 0; i < m_elementStates.size(); ++i) {
		if (index >= m_elementStates[i].size())
			continue;
		const double value = m_elementStates[i][index];
		// A NaN taken as the first value would stay for good, since comparisons with it are false.
		// Among equal values the element with the lowest index is reported.
		if (!std::isfinite(value))
			continue;
		if (minElement == -1 || value < minValue) {
			minValue = value;
			minElement = static_cast<int>(i);
		}
		if (maxElement == -1 || value > maxValue) {
			maxValue = value;
			maxElement = static_cast<int>(i);
		}
	}
	if (minElement == -1) {
		out << "  " << name << ": no finite values available\n";
		return;
	}
	out << "  " << name << " min=" << minValue << " " << unit << " at "
		<< elementDescription(static_cast<unsigned int>(minElement)) << "\n";
	out << "  " << name << " max=" << maxValue << " " << unit << " at "
		<< elementDescription(static_cast<unsigned int>(maxElement)) << "\n";
}


// The equations of one element lie next to each other: with 2 equations, index 7 is equation 1 of
// element 3. Without equations, or past the last element, the base class answers, which also
// avoids a division by zero.
std::string ModelImpl::stateDescription(unsigned int i) const {
	const unsigned int nbe = m_nBalanceEquations;
	if (nbe == 0 || i/nbe >= static_cast<unsigned int>(m_nElements))
		return ModelInterface::stateDescription(i);
	const unsigned int b = i % nbe;
	const unsigned int code = b < m_balanceEquationTypes.size() ? static_cast<unsigned int>(m_balanceEquationTypes[b]) : 0;
	const char * quantity = "state";
	// The first three codes must match exactly, while salt and pollutant are tested as bits.
	if (code == BE_ENERGY)				quantity = "energy density";
	else if (code == BE_MOISTURE)		quantity = "moisture mass density";
	else if (code == BE_AIR)			quantity = "air mass density";
	else if (code & BE_SALT)			quantity = "salt mass density";
	else if (code & BE_POLLUTANT)		quantity = "pollutant mass density";
	return std::string(quantity) + " of element " + elementDescription(i/nbe);
}


std::string ModelImpl::elementDescription(unsigned int i) const {
	// Seven values follow the number, so both branches below must supply seven arguments.
	ZEK::MessageFormatter text("#%1 grid=(%2,%3,%4) center=(%5,%6,%7) material='%8'");
	text.arg(i);
	if (i < m_elements.size()) {
		const Element & e = m_elements[i];
		text.arg(e.m_i).arg(e.m_j).arg(e.m_k).arg(e.m_x).arg(e.m_y).arg(e.m_z);
		if (e.m_material != nullptr)
			text.arg(e.m_material->m_identification.m_name.string("en", true));
		else
			text.arg("<no material>");
	}
	else {
		text.arg("?").arg("?").arg("?").arg("?").arg("?").arg("?").arg("<no material>");
	}
	return text.str();
}

} // namespace KORVINA_MODEL
