/*
 * Ties the integer value references a host uses to the climate conditions, output files and
 * interface outputs of a Korvina project. numberVariables() hands out the references from one
 * running counter and fills a map for each of these three groups, besides a map of names; the
 * other methods look a reference up there and then read or write the model through impl(). Input
 * values are held in base units and converted on the way in and out, while range checks compare in
 * the unit the host uses. So the numbering has to come before any value is set or read. The time
 * and output methods pass on to the model after making it the current one.
 */
#include <KORVINA_MODEL/KorvinaModelFMU.h>

#include <cmath>
#include <cstdlib>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/MessageIndentor.h>
#include <ZEK/StringUtils.h>
#include <ZEK/Unit.h>
#include <ZEK/UnitList.h>

#include <KORVINA/KeywordList.h>
#include <KORVINA/PhysicalRange.h>

#include <TABLO/Tablo.h>

#include <ODEKIT/IntegratorInterface.h>
#include <ODEKIT/NumberText.h>

#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleBCFluxHeatConduction.h>

#include <KORVINA_FMI/OutputValues.h>

namespace KORVINA_MODEL {

namespace {

const char * const INIT_ID = "[InstanceData::init]";

// Blanks become underscores, so a condition "Outdoor air" is listed as "ClimateCond.Outdoor_air".
std::string variableName(const std::string & name) {
	return ZEK::replaceSubstring(name, " ", "_", ZEK::RM_All);
}

/*! The limits of a range text ("below absolute zero (-273.15 C).", "above 200 C.", "outside 0 to
	100 %.") in the unit the host sets the input in, when that unit differs from the text's and
	converts to it; the text as it is otherwise. */
std::string inUnitOfHost(const std::string & text, const ZEK::Unit & hostUnit) {
	// An empty text means "no problem" to the callers and has to stay empty. The size check also
	// leaves body at least one character, which body.back() below needs.
	if (text.size() < 2 || text.back() != '.' || hostUnit.name().empty())
		return text;
	std::string body = text.substr(0, text.size() - 1);
	// A closing bracket is taken off so that the unit is the last word, and is put back behind the
	// new unit at the end.
	const std::string close = body.back() == ')' ? ")" : "";
	if (!close.empty())
		body.pop_back();
	// The last word is taken as the unit: "outside 0 to 100 %" splits into "outside 0 to 100" and
	// "%".
	const std::size_t space = body.rfind(' ');
	if (space == std::string::npos)
		return text;
	const std::string textUnit = body.substr(space + 1);
	body.erase(space);
	// the last number before the unit, and the one before " to " of a range
	auto takeNumber = [&body](double & value) {
		// The number starts behind the last blank or opening bracket. That separator stays in
		// body, so the new number can simply be appended.
		const std::size_t start = body.find_last_of(" (");
		const std::string number = body.substr(start == std::string::npos ? 0 : start + 1);
		char * end = nullptr;
		value = std::strtod(number.c_str(), &end);
		// strtod has to use up the whole word; a word that is only partly a number, or none, makes
		// the caller return the text unchanged.
		if (number.empty() || end != number.c_str() + number.size())
			return false;
		body.erase(start == std::string::npos ? 0 : start + 1);
		return true;
	};
	double upper = 0;
	if (!takeNumber(upper))
		return text;
	double lower = 0;
	const std::string TO = " to ";
	// For "outside 0 to 100" body is now "outside 0 to ": the " to " at its end marks a range. It
	// is cut off, the 0 is taken as the lower limit, and "outside " remains.
	const bool range = body.size() > TO.size() && body.compare(body.size() - TO.size(), TO.size(), TO) == 0;
	if (range) {
		body.erase(body.size() - TO.size());
		if (!takeNumber(lower))
			return text;
	}
	ZEK::UnitList & units = ZEK::UnitList::instance();
	// The word is looked up before a Unit is made from it, so a last word that is no known unit
	// leaves the text as it is.
	if (textUnit == hostUnit.name() || units.find(textUnit) == nullptr)
		return text;
	const ZEK::Unit from(textUnit);
	// Units with different base units measure different things, and no conversion leads from one
	// to the other.
	if (from.baseId() != hostUnit.baseId())
		return text;
	// Goes through the base unit in two steps: 200 C becomes 473.15 K. Adding 0.0 turns a negative
	// zero left by the rounding into a plain 0, so no "-0" gets into the text.
	auto converted = [&](double v) {
		units.convert(from.id(), from.baseId(), v);
		units.convert(hostUnit.baseId(), hostUnit.id(), v);
		// 1e-9 rounds away what the conversion added (273.15 + -273.15)
		return ODEKIT::exactNumberText(std::round(v*1e9)/1e9 + 0.0);
	};
	std::string limits = converted(upper);
	if (range)
		limits = converted(lower) + TO + limits;
	return body + limits + " " + hostUnit.name() + close + ".";
}


/*! A limit of the physical range (base unit) in the unit the host sets the input in, as the model
	description declares it (rounded to 1e-9, which takes away what the conversion added). */
double limitInUnitOfHost(double baseLimit, const ZEK::Unit & hostUnit) {
	ZEK::UnitList::instance().convert(hostUnit.baseId(), hostUnit.id(), baseLimit);
	return std::round(baseLimit*1e9)/1e9 + 0.0;
}


void logVariable(int vr, const char * direction, const std::string & name, const std::string & unit) {
	ZEK::postFormattedMessage(ZEK::MessageFormatter("VarRef[%1] -> %2: '%3' [%4]\n")
							  .arg(vr).arg(direction).arg(name).arg(unit), ZEK::MessageType::Progress, INIT_ID, 1);
}

/*! Converts a value in place from the base unit of unit to unit. */
void fromBaseUnit(const ZEK::Unit & unit, double & value) {
	ZEK::UnitList::instance().convert(unit.baseId(), unit.id(), value);
}

} // namespace


void KorvinaModelFMU::activate() {
	setCurrentModel(impl());
}


// References are consecutive from FIRST_VALUE_REFERENCE: inputs first, then scalar outputs, then
// interface outputs. Skipped entries use up no number, so with two external conditions and one
// scalar output these get the first three. A change of the order or of a skip condition shifts the
// references behind it, by which the host addresses the variables.
void KorvinaModelFMU::numberVariables() {
	activate();
	ModelImpl & model = *impl();
	const KORVINA::Project & project = model.m_project;
	ZEK::MessageIndentor indent;
	int vr = FIRST_VALUE_REFERENCE;

	const std::vector<KORVINA::ClimateCond> & climateConds = project.m_conditions.m_climateConditions;
	for (unsigned int i = 0; i < climateConds.size(); ++i) {
		const KORVINA::ClimateCond & cc = climateConds[i];
		if (cc.m_kind != KORVINA::ClimateCond::CK_External)
			continue;
		m_variableNames[vr] = variableName("ClimateCond." + cc.m_name);
		logVariable(vr, "Input", m_variableNames[vr], KORVINA::KeywordList::Unit("ClimateCond::condition_t", cc.m_type));
		// The index counts all climate conditions, not only the external ones, as it is used
		// directly on the project's list later.
		m_inputRefs[vr++] = i;
	}

	const std::vector<KORVINA::OutputFile> & outputs = project.m_outputs.m_outputFiles;
	for (unsigned int i = 0; i < outputs.size(); ++i) {
		if (!outputs[i].yieldsScalarValue(project.m_assignments.m_assignments))
			continue;
		m_variableNames[vr] = variableName(outputs[i].m_name);
		// the unit the values are given in: the output's own, else its quantity's
		std::string unit = outputs[i].m_unit;
		// The model's list is matched to the project's by index and may be shorter or hold no
		// file; the project's unit stands then. The unit found here goes into the log only.
		if (i < model.m_outputFiles.size() && model.m_outputFiles[i].m_file != nullptr)
			unit = model.m_outputFiles[i].m_file->m_valueUnit;
		logVariable(vr, "Output", m_variableNames[vr], unit);
		m_outputRefs[vr++] = i;
	}

	const std::vector<KORVINA::Interface> & interfaces = project.m_conditions.m_interfaces;
	const std::vector<KORVINA::BoundaryCond> & bcs = project.m_conditions.m_boundaryConditions;
	for (unsigned int i = 0; i < interfaces.size(); ++i) {
		const KORVINA::Interface & iface = interfaces[i];
		// The values of interface outputs are read from this model data, so an interface without
		// it offers none.
		if (iface.m_modelData == nullptr)
			continue;
		for (const std::string & bcName : iface.m_bcReferences) {
			const KORVINA::BoundaryCond * bc = nullptr;
			for (const KORVINA::BoundaryCond & candidate : bcs) {
				if (candidate.m_name == bcName) {
					bc = &candidate;
					break;
				}
			}
			if (bc == nullptr)
				continue;
			// The table lists pairs of boundary condition kind and output for each type. Only
			// pairs of this condition's kind whose output flag is named and switched on become
			// variables.
			const auto table = KORVINA::BoundaryCond::availableOutputs.find(bc->m_type);
			if (table == KORVINA::BoundaryCond::availableOutputs.end())
				continue;
			for (const std::pair<int, int> & kindOutput : table->second) {
				if (kindOutput.first != bc->m_kind)
					continue;
				const ZEK::Flag & flag = bc->m_outputs[kindOutput.second];
				if (flag.name.empty() || !flag.state)
					continue;
				const std::string unit = KORVINA::KeywordList::Unit("BoundaryCond::output_t", kindOutput.second);
				const std::string name = iface.m_name + "-"
						+ KORVINA::KeywordList::Keyword("BoundaryCond::output_t", kindOutput.second);
				m_variableNames[vr] = variableName(name);
				logVariable(vr, "Output", m_variableNames[vr], unit);
				InterfaceOutputRef ref;
				ref.m_interfaceIndex = i;
				ref.m_output = kindOutput.second;
				// The unit is kept as an id, so getRealParameter() can convert without a keyword
				// lookup.
				ref.m_unitId = ZEK::Unit(unit).id();
				m_interfaceOutputRefs[vr++] = ref;
			}
		}
	}
}


// Made to follow the word "variable" in a message: either "variable 'name'" or "variable with
// value reference 7".
std::string KorvinaModelFMU::variableLabel(int varID) const {
	const auto it = m_variableNames.find(varID);
	if (it == m_variableNames.end())
		return ZEK::MessageFormatter("with value reference %1").arg(varID).str();
	return "'" + it->second + "'";
}


// Takes the value in the base unit. An empty result means the value is in range or the reference
// is no input. The const_cast is there for impl() only; nothing is changed.
std::string KorvinaModelFMU::inputRangeProblem(int varID, double baseValue) const {
	const auto it = m_inputRefs.find(varID);
	if (it == m_inputRefs.end())
		return std::string();
	const KORVINA::ClimateCond & cc = const_cast<KorvinaModelFMU *>(this)->impl()->m_project.m_conditions
			.m_climateConditions[it->second];
	return inUnitOfHost(cc.physicalRangeProblem(baseValue), cc.m_para[KORVINA::ClimateCond::CP_ConstantValue].IO_unit);
}


// Takes the value in the host's unit, unlike inputRangeProblem(); empty when there is nothing to
// object to.
std::string KorvinaModelFMU::inputValueProblem(int varID, double value) const {
	const auto it = m_inputRefs.find(varID);
	if (it == m_inputRefs.end())
		return std::string();
	const KORVINA::ClimateCond & cc = const_cast<KorvinaModelFMU *>(this)->impl()->m_project.m_conditions
			.m_climateConditions[it->second];
	const KORVINA::PhysicalRange::Quantity q = cc.physicalRangeQuantity();
	const ZEK::Unit & unit = cc.m_para[KORVINA::ClimateCond::CP_ConstantValue].IO_unit;
	// The limits can't be compared in the host's unit when the quantity has no range or the unit
	// has another base, and a NaN would pass both comparisons below. These cases are judged by the
	// value in the base unit.
	if (!std::isfinite(value) || q == KORVINA::PhysicalRange::NUM_Quantity
		|| unit.baseId() != ZEK::Unit(KORVINA::PhysicalRange::baseUnit(q)).baseId())
	{
		return inputRangeProblem(varID, inputInBaseUnit(varID, value));
	}
	// the range as declared, in the input's own unit: after the conversion to the base unit a value
	// a rounding step outside reads as the limit itself (200.00000000000003 C is 473.15 K), and
	// one at a limit may read a rounding step beyond it
	const double low = KORVINA::PhysicalRange::minimum(q);
	const double high = KORVINA::PhysicalRange::maximum(q);
	// with the reason the rule gives for a value just beyond the limit passed
	if (value < limitInUnitOfHost(low, unit))
		return inputRangeProblem(varID, std::nextafter(low, -HUGE_VAL));
	// The comparison is strict, so a value equal to the declared limit is accepted. nextafter
	// gives the closest number beyond the limit, which makes the rule answer with its text for
	// that side.
	if (value > limitInUnitOfHost(high, unit))
		return inputRangeProblem(varID, std::nextafter(high, HUGE_VAL));
	return std::string();
}


// The inverse of the conversion in getRealParameter(). A reference that is no input gives the
// value back unchanged.
double KorvinaModelFMU::inputInBaseUnit(int varID, double value) const {
	const auto it = m_inputRefs.find(varID);
	if (it == m_inputRefs.end())
		return value;
	const KORVINA::ClimateCond & cc = const_cast<KorvinaModelFMU *>(this)->impl()->m_project.m_conditions
			.m_climateConditions[it->second];
	const ZEK::Unit & unit = cc.m_para[KORVINA::ClimateCond::CP_ConstantValue].IO_unit;
	ZEK::UnitList::instance().convert(unit.id(), unit.baseId(), value);
	return value;
}


double KorvinaModelFMU::inputValue(int varID) const {
	const auto it = m_inputRefs.find(varID);
	if (it == m_inputRefs.end())
		return 0;
	return const_cast<KorvinaModelFMU *>(this)->impl()->m_project.m_conditions.m_climateConditions[it->second]
			.m_currentValue;
}


// Stores a base unit value as it is, without conversion or range check, the counterpart of
// inputValue(). An unknown reference is ignored; setRealParameter() is the checked way in.
void KorvinaModelFMU::setInputValue(int varID, double baseValue) {
	const auto it = m_inputRefs.find(varID);
	if (it != m_inputRefs.end())
		impl()->m_project.m_conditions.m_climateConditions[it->second].m_currentValue = baseValue;
}


void KorvinaModelFMU::setRealParameter(int varID, double value) {
	const char * const FUNC_ID = "[KorvinaModelFMU::setRealParameter]";
	activate();
	// A model without inputs ignores the call, whatever the reference; with at least one input an
	// unknown reference throws.
	if (m_inputRefs.empty())
		return;
	try {
		const auto it = m_inputRefs.find(varID);
		if (it == m_inputRefs.end())
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid input variable reference %1.").arg(varID), FUNC_ID);
		KORVINA::ClimateCond & cc = impl()->m_project.m_conditions.m_climateConditions[it->second];
		const double base = inputInBaseUnit(varID, value);
		// Checked with the value as the host gave it, not with base, to keep conversion rounding
		// out of the decision. The condition is written only after this, so a refused value leaves
		// the previous one in place.
		const std::string problem = inputValueProblem(varID, value);
		if (!problem.empty())
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid value %1 for variable %2: %3")
								 .arg(ODEKIT::exactNumberText(value)).arg(variableLabel(varID)).arg(problem), FUNC_ID);
		cc.m_currentValue = base;
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error setting real parameter with id %1 in FMU import: %2!")
							 .arg(varID).arg(ex.what()), FUNC_ID);
	}
}


// One counter numbers all three groups, so a reference is in at most one of the maps and the order
// of the lookups does not affect the result. Values of output files are passed on as outputValue()
// gives them; the other two are converted from the base unit here.
void KorvinaModelFMU::getRealParameter(int varID, double & value) {
	const char * const FUNC_ID = "[KorvinaModelFMU::getRealParameter]";
	activate();
	ModelImpl & model = *impl();
	try {
		const auto output = m_outputRefs.find(varID);
		if (output != m_outputRefs.end()) {
			KORVINA_FMI::outputValue(model, output->second, value);
			return;
		}
		const auto input = m_inputRefs.find(varID);
		if (input != m_inputRefs.end()) {
			// read back in the unit the value is set in
			const KORVINA::ClimateCond & cc = model.m_project.m_conditions.m_climateConditions[input->second];
			double v = cc.m_currentValue;
			fromBaseUnit(cc.m_para[KORVINA::ClimateCond::CP_ConstantValue].IO_unit, v);
			value = v;
			return;
		}
		const auto ifaceOutput = m_interfaceOutputRefs.find(varID);
		if (ifaceOutput != m_interfaceOutputRefs.end()) {
			const InterfaceOutputRef & ref = ifaceOutput->second;
			const KORVINA::Interface & iface = model.m_project.m_conditions.m_interfaces[ref.m_interfaceIndex];
			// Model data of another type makes the cast give null; the value is then 0 in the base
			// unit, converted like any other.
			const auto * data = dynamic_cast<const ModuleBCFluxHeatConduction::ModelData *>(iface.m_modelData.get());
			double v = data == nullptr ? 0.0 : data->outputValue(ref.m_output);
			fromBaseUnit(ZEK::Unit(ref.m_unitId), v);
			value = v;
			return;
		}
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid input value reference %1.").arg(varID), FUNC_ID);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error getting real parameter with id %1: %2!")
							 .arg(varID).arg(ex.what()), FUNC_ID);
	}
}


// numberVariables() registers real variables only, so this getter and the string and boolean ones
// below throw for every reference and leave their argument untouched.
void KorvinaModelFMU::getInteger(int varID, int &) {
	throw ZEK::Exception(ZEK::MessageFormatter("No such integer variable with value reference %1.").arg(varID),
						 "[KorvinaModelFMU::getInteger]");
}


void KorvinaModelFMU::getString(int varID, std::string &) {
	throw ZEK::Exception(ZEK::MessageFormatter("No such string variable with value reference %1.").arg(varID),
						 "[KorvinaModelFMU::getString]");
}


void KorvinaModelFMU::getBoolean(int varID, int &) {
	throw ZEK::Exception(ZEK::MessageFormatter("No such boolean variable with value reference %1.").arg(varID),
						 "[KorvinaModelFMU::getBoolean]");
}


// Brings the model to the time the integrator has reached. Time and solution are set first, since
// the evaluation by ydot() has to see both; with nullptr no derivatives are handed back, and the
// call is made for its effect on the model.
void KorvinaModelFMU::updateToIntegratorTime() {
	activate();
	ModelImpl & model = *impl();
	ODEKIT::IntegratorInterface * integrator = model.integratorInterface();
	const double t = integrator->t();
	model.setTime(t);
	model.setY(integrator->y_out(t));
	model.ydot(nullptr);
}


// Sets the time alone; the solution stays as it was, unlike in updateToIntegratorTime().
void KorvinaModelFMU::setTime(double t) {
	activate();
	impl()->setTime(t);
}


void KorvinaModelFMU::writeOutputs(double t, const double * y) {
	activate();
	impl()->writeOutputs(t, y);
}

} // namespace KORVINA_MODEL
