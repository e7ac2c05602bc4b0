// Writers of the Init section: simulation parameters, interval, solver, salt and VOC settings.

#include <KORVINA/Init.h>

#include <tinyxml.h>

#include <ZEK/Conversion.h>
#include <ZEK/XmlElementWriters.h>

#include "WriterHelpers.h"

namespace KORVINA {

using writer::differ;

// ---- Interval ----

void Interval::writeXML(TiXmlElement * parent) const {
	// The element is appended even if no parameter below qualifies, so an Interval may be empty.
	TiXmlElement * e = writer::appendTextElement(parent, "Interval", std::string());
	for (int i = 0; i < NUM_IP; ++i) {
		if (m_para[i].name.empty())
			continue;
		// a start at 0 is the common case and is what a missing Start means to the reader
		if (i == IP_START && m_para[i].value == 0)
			continue;
		writer::writeParameter(e, m_para[i]);
	}
}


double Interval::duration() const {
	// A named duration takes precedence over the end: start 10 and end 40 give 30, but with a
	// duration of 25 set the result is 25. An empty name marks a parameter as not set, here and in
	// the writers below.
	if (!m_para[IP_DURATION].name.empty())
		return m_para[IP_DURATION].value;
	return m_para[IP_END].value - m_para[IP_START].value;
}


bool Interval::operator!=(const Interval & other) const {
	for (int i = 0; i < NUM_IP; ++i)
		if (differ(m_para[i], other.m_para[i]))
			return true;
	return false;
}


// ---- SolverSettings ----

bool SolverSettings::operator!=(const SolverSettings & other) const {
	if (m_integrator != other.m_integrator || m_lesSolver != other.m_lesSolver ||
		m_preconditioner != other.m_preconditioner)
		return true;
	for (int i = 0; i < NUM_P; ++i)
		if (differ(m_para[i], other.m_para[i]))
			return true;
	for (int i = 0; i < NUM_F; ++i)
		if (differ(m_flags[i], other.m_flags[i]))
			return true;
	return false;
}


void SolverSettings::writeXML(TiXmlElement * parent, bool detailedOutput) const {
	const SolverSettings defaults;
	// Only operator!= is used, hence the double negation. Settings equal to the defaults produce
	// no element, even with detailedOutput, so that flag matters only once something differs.
	if (!(*this != defaults))
		return;
	TiXmlElement * e = writer::appendTextElement(parent, "SolverParameter", std::string());
	if (m_integrator != I_Auto || detailedOutput)
		writer::appendTextElement(e, "Integrator", writer::keyword("SolverSettings::integrator_t", m_integrator));
	if (m_lesSolver != LES_Auto)
		writer::appendTextElement(e, "LESSolver", writer::keyword("SolverSettings::lesSolver_t", m_lesSolver));
	// the complete form names the setting as the project holds it: a save never turns "Auto"
	// into the engine's choice for it
	if (m_preconditioner != PC_Auto || detailedOutput)
		writer::appendTextElement(e, "Preconditioner", writer::keyword("SolverSettings::precond_t", m_preconditioner));
	for (int i = 0; i < NUM_P; ++i) {
		if (m_para[i].name.empty())
			continue;
		// The detailed form also lists values that equal the default; the short form leaves them
		// out.
		if (detailedOutput || differ(m_para[i], defaults.m_para[i]))
			writer::writeParameter(e, m_para[i]);
	}
	for (int i = 0; i < NUM_F; ++i) {
		if (m_flags[i].name.empty())
			continue;
		if (detailedOutput || differ(m_flags[i], defaults.m_flags[i]))
			writer::writeFlag(e, m_flags[i]);
	}
}


// ---- ModelSettingsSalt ----

bool ModelSettingsSalt::operator!=(const ModelSettingsSalt & other) const {
	// The database path is compared as text, so another spelling of the same file counts as a
	// difference.
	return m_saltDatabase.str() != other.m_saltDatabase.str() || m_saltSpeciesIDs != other.m_saltSpeciesIDs;
}


void ModelSettingsSalt::writeXML(TiXmlElement * parent) const {
	if (m_saltDatabase.str().empty() && m_saltSpeciesIDs.empty())
		return;
	TiXmlElement * e = writer::appendTextElement(parent, "ModelSettingsSalt", std::string());
	if (!m_saltDatabase.str().empty())
		writer::appendTextElement(e, "SaltDatabase", m_saltDatabase.str());
	if (!m_saltSpeciesIDs.empty())
		writer::appendTextElement(e, "SaltSpeciesIDs", m_saltSpeciesIDs);
}


// ---- ModelSettingsVOC ----

bool ModelSettingsVOC::operator!=(const ModelSettingsVOC & other) const {
	return m_vocDatabase.str() != other.m_vocDatabase.str() || m_vocID != other.m_vocID ||
		m_materialMapping != other.m_materialMapping;
}


void ModelSettingsVOC::writeXML(TiXmlElement * parent) const {
	// The comparison covers the mapping as well, so a mapping alone is enough to get the section
	// written.
	if (!(*this != ModelSettingsVOC()))
		return;
	TiXmlElement * e = writer::appendTextElement(parent, "ModelSettingsVOC", std::string());
	if (!m_vocDatabase.str().empty())
		writer::appendTextElement(e, "VOCDatabase", m_vocDatabase.str());
	if (!m_vocID.empty())
		writer::appendTextElement(e, "VOCID", m_vocID);
	// One element per pair: key A with value B becomes the text "A == B".
	for (const auto & m : m_materialMapping)
		writer::appendTextElement(e, "MaterialMapping", m.first + " == " + m.second);
}


// ---- Init ----

bool Init::operator!=(const Init & other) const {
	// Init::writeXML uses this comparison to decide whether to write the section. A new member
	// must be added here too, or a project in which it is the only change would be saved without
	// it.
	if (m_balanceEquationModule != other.m_balanceEquationModule ||
		m_fluxModules != other.m_fluxModules || m_sourceModules != other.m_sourceModules)
		return true;
	if (m_interval != other.m_interval)
		return true;
	for (int i = 0; i < NUM_F; ++i)
		if (differ(m_flags[i], other.m_flags[i]))
			return true;
	for (int i = 0; i < NUM_P; ++i)
		if (differ(m_para[i], other.m_para[i]))
			return true;
	for (int i = 0; i < NUM_IP; ++i)
		if (differ(m_intpara[i], other.m_intpara[i]))
			return true;
	for (int i = 0; i < NUM_DIC; ++i)
		if (differ(m_defaultInitialCondition[i], other.m_defaultInitialCondition[i]))
			return true;
	if (m_climateDataFilePath.str() != other.m_climateDataFilePath.str() ||
		m_lambdaSelection != other.m_lambdaSelection)
		return true;
	return m_modelSettingsSalt != other.m_modelSettingsSalt ||
		m_modelSettingsVOC != other.m_modelSettingsVOC ||
		m_solverSettings != other.m_solverSettings;
}


void Init::writeXML(TiXmlElement * parent, bool detailedOutput) const {
	// For a default Init nothing is appended, not even the comment and the separator, whatever
	// detailedOutput says.
	if (!(*this != Init()))
		return;
	ZEK::appendXMLComment(parent, "Model data, solver settings, general parameters");
	TiXmlElement * e = writer::appendTextElement(parent, "Init", std::string());
	// The parts go inside the Init element in this order, while the comment before and the
	// separator after it are its siblings under the parent.
	writeGeneralParametersXML(e, detailedOutput);
	m_solverSettings.writeXML(e, detailedOutput);
	m_modelSettingsSalt.writeXML(e);
	m_modelSettingsVOC.writeXML(e);
	ZEK::appendSeparatorComment(parent);
}


namespace {

/*! Appends FluxModules or SourceModules with one Module per entry; nothing for no entries. */
void writeModules(TiXmlElement * parent, const char * name, const std::map<std::string, std::string> & modules) {
	// Returning early avoids an empty container element.
	if (modules.empty())
		return;
	TiXmlElement * e = writer::appendTextElement(parent, name, std::string());
	// The attribute value is passed before the element text, so the map's value becomes
	// "overrides" and its key the text.
	for (const auto & m : modules)
		ZEK::appendElementWithAttribute(e, "Module", "overrides", m.second, m.first);
}

} // namespace


void Init::writeGeneralParametersXML(TiXmlElement * parent, bool detailedOutput) const {
	// The reference for the short form: below, a parameter, flag or condition is left out if it
	// equals its counterpart here.
	const Init defaults;
	TiXmlElement * e = writer::appendTextElement(parent, "SimulationParameter", std::string());
	// Written without a comparison to the default, unlike most settings that follow.
	writer::appendTextElement(e, "BalanceEquationModule", m_balanceEquationModule);
	writeModules(e, "FluxModules", m_fluxModules);
	writeModules(e, "SourceModules", m_sourceModules);
	if (detailedOutput || m_interval != defaults.m_interval)
		m_interval.writeXML(e);
	if (!m_climateDataFilePath.str().empty())
		writer::appendTextElement(e, "ClimateDataFilePath", m_climateDataFilePath.str());
	for (int i = 0; i < NUM_P; ++i) {
		if (m_para[i].name.empty())
			continue;
		if (detailedOutput || differ(m_para[i], defaults.m_para[i]))
			writer::writeParameter(e, m_para[i]);
	}
	for (int i = 0; i < NUM_IP; ++i) {
		if (m_intpara[i].name.empty())
			continue;
		if (detailedOutput || differ(m_intpara[i], defaults.m_intpara[i]))
			writer::writeIntParameter(e, m_intpara[i]);
	}
	for (int i = 0; i < NUM_F; ++i) {
		// Flags are compared before the name is looked at, because an unset flag can still be a
		// difference: if the default has a name and this one was cleared, that has to reach the
		// file.
		if (!detailedOutput && !differ(m_flags[i], defaults.m_flags[i]))
			continue;
		// An unset flag has no name of its own, so the name comes from the keyword list by index
		// and the value is written as "false". Unset parameters, in contrast, are skipped.
		if (m_flags[i].name.empty())
			ZEK::appendElementWithAttribute(e, "ZEK:Flag", "name", writer::keyword("Init::flag_t", i), "false");
		else
			writer::writeFlag(e, m_flags[i]);
	}
	for (int i = 0; i < NUM_DIC; ++i) {
		const ZEK::Parameter & p = m_defaultInitialCondition[i];
		if (p.name.empty())
			continue;
		if (!detailedOutput && !differ(p, defaults.m_defaultInitialCondition[i]))
			continue;
		TiXmlElement * d = writer::appendTextElement(e, "DefaultInitialCondition", std::string());
		d->SetAttribute("name", p.name);
		d->SetAttribute("unit", p.IO_unit.name());
		// The number is converted to the IO unit so that it matches the unit attribute set above;
		// changing one without the other would alter the stored value. The new text node belongs
		// to the element once linked, so it must not be deleted here.
		d->LinkEndChild(new TiXmlText(ZEK::roundTripText(writer::valueInIOUnit(p))));
	}
	// This is an enumeration without an unset state to test, so the comparison with the default
	// alone decides in the short form.
	if (detailedOutput || m_lambdaSelection != defaults.m_lambdaSelection)
		writer::appendTextElement(e, "LambdaSelection", writer::keyword("Init::lambdaSelection_t", m_lambdaSelection));
}

} // namespace KORVINA
