// Writers of the Conditions section and of its schedules, climate, boundary, initial, field and
// contact conditions.

#include <KORVINA/Conditions.h>

#include <tinyxml.h>

#include <ZEK/XmlElementWriters.h>

#include "WriterHelpers.h"

namespace KORVINA {

namespace {

/*! Appends one CCReference per climate quantity with a reference name, in quantity order. */
void writeClimateReferences(TiXmlElement * parent, const std::string (&refs)[ClimateCond::NUM_CT]) {
	// The index serves twice: as the slot in refs and as the enum value passed to the keyword
	// lookup, so the array must stay ordered like ClimateCond::condition_t. Taking the array by
	// reference fixes its length at NUM_CT, so a shorter one does not compile.
	for (int i = 0; i < ClimateCond::NUM_CT; ++i) {
		if (refs[i].empty())
			continue;
		ZEK::appendElementWithAttribute(parent, "CCReference", "type",
			writer::keyword("ClimateCond::condition_t", i), refs[i]);
	}
}

/*! Appends an element with name, type and (when kindEnum is given) kind attributes. */
TiXmlElement * appendDefinitionElement(TiXmlElement * parent, const char * elementName, const std::string & name,
	const char * typeEnum, int type, const char * kindEnum, int kind)
{
	// look the keywords up first, so an undefined type leaves no half-made element behind
	const std::string typeKw = writer::keyword(typeEnum, type);
	// A null kindEnum means the condition has no kind: the lookup is skipped, the kind argument is
	// ignored and no attribute is set further down.
	const std::string kindKw = kindEnum != nullptr ? writer::keyword(kindEnum, kind) : std::string();
	// The empty comment goes in ahead of the element because both are appended to the same parent
	// in document order.
	ZEK::appendXMLComment(parent, std::string());
	TiXmlElement * e = writer::appendTextElement(parent, elementName, std::string());
	e->SetAttribute("name", name);
	e->SetAttribute("type", typeKw);
	if (kindEnum != nullptr)
		e->SetAttribute("kind", kindKw);
	// Callers hang their child elements on this pointer, so name, type and kind are complete
	// before any child is written.
	return e;
}

/*! True when the list (Conditions::conditionList_t) holds no item. */
bool listIsEmpty(const Conditions & c, int list) {
	// This switch decides what Conditions::writeXML leaves out. A list constant without a case
	// here falls to the default, counts as empty and is silently not written.
	switch (list) {
		case Conditions::CL_Interfaces :			return c.m_interfaces.empty();
		case Conditions::CL_Schedules :				return c.m_schedules.empty();
		case Conditions::CL_ClimateConditions :		return c.m_climateConditions.empty();
		case Conditions::CL_BoundaryConditions :	return c.m_boundaryConditions.empty();
		case Conditions::CL_InitialConditions :		return c.m_initialConditions.empty();
		case Conditions::CL_FieldConditions :		return c.m_fieldConditions.empty();
		case Conditions::CL_ContactConditions :		return c.m_contactConditions.empty();
		case Conditions::CL_SolutionDefinitions :	return c.m_solutionDefinitions.empty();
		default :									return true;
	}
}

} // namespace


// ---- Schedule ----

void Schedule::writeXML(TiXmlElement * parent) const {
	TiXmlElement * e = writer::appendTextElement(parent, "Schedule", std::string());
	e->SetAttribute("name", m_name);
	// The state is written in both cases, so a disabled schedule stays in the file together with
	// its intervals.
	e->SetAttribute("enabled", m_enabled ? "true" : "false");
	for (const Interval & i : m_intervals)
		i.writeXML(e);
}


// ---- ClimateCond ----

void ClimateCond::writeXML(TiXmlElement * parent) const {
	TiXmlElement * e = appendDefinitionElement(parent, "ClimateCondition", m_name,
		"ClimateCond::condition_t", m_type, "ClimateCond::kind_t", m_kind);
	if (!m_filename.str().empty())
		writer::appendTextElement(e, "Filename", m_filename.str());
	if (!m_species.empty())
		writer::appendTextElement(e, "Species", m_species);
	// A default-constructed condition supplies the reference values. Parameters and flags equal to
	// the default in the same slot are left out, so changing the constructor's defaults also
	// changes which values end up in the file.
	const ClimateCond defaults;
	for (int i = 0; i < NUM_CP; ++i) {
		// Unnamed slots are skipped before the comparison, even if their value differs from the
		// default.
		if (!m_para[i].name.empty() && writer::differ(m_para[i], defaults.m_para[i]))
			writer::writeParameter(e, m_para[i]);
	}
	for (int i = 0; i < NUM_CF; ++i) {
		if (!m_flag[i].name.empty() && writer::differ(m_flag[i], defaults.m_flag[i]))
			writer::writeFlag(e, m_flag[i]);
	}
}


// ---- BoundaryCond ----

void BoundaryCond::writeXML(TiXmlElement * parent) const {
	TiXmlElement * e = appendDefinitionElement(parent, "BoundaryCondition", m_name,
		"BoundaryCond::condition_t", m_type, "BoundaryCond::kind_t", m_kind);
	if (!m_scheduleName.empty())
		writer::appendTextElement(e, "Schedule", m_scheduleName);
	// No comparison with defaults takes place here, unlike in ClimateCond: each slot is handed to
	// the helper as it is.
	for (const ZEK::Parameter & p : m_para)
		writer::writeParameter(e, p);
	for (const ZEK::Flag & f : m_flag)
		writer::writeFlag(e, f);
	for (const ZEK::Flag & f : m_outputs) {
		// The name alone decides whether an output is written. A named output that is switched off
		// still appears, with the text "false".
		if (!f.name.empty())
			ZEK::appendElementWithAttribute(e, "Output", "name", f.name, f.state ? "true" : "false");
	}
	for (const ZEK::IntParameter & p : m_intPara)
		writer::writeIntParameter(e, p);
	writeClimateReferences(e, m_ccReferences);
	if (!m_otherInterfaceReference.empty())
		writer::appendTextElement(e, "OtherInterfaceReference", m_otherInterfaceReference);
	if (!m_contactConditionName.empty())
		writer::appendTextElement(e, "ContactConditionName", m_contactConditionName);
}


// ---- InitialCond ----

void InitialCond::writeXML(TiXmlElement * parent) const {
	// Initial conditions have no kind, so the null enum name suppresses the attribute and the
	// trailing 0 is never read.
	TiXmlElement * e = appendDefinitionElement(parent, "InitialCondition", m_name,
		"InitialCond::condition_t", m_type, nullptr, 0);
	if (!m_reference.empty())
		writer::appendTextElement(e, "Reference", m_reference);
	// the value is always written and always under the name the reader expects
	ZEK::appendParameterElement(e, "Value", m_value);
}


// ---- FieldCond ----

void FieldCond::writeXML(TiXmlElement * parent) const {
	TiXmlElement * e = appendDefinitionElement(parent, "FieldCondition", m_name,
		"FieldCond::condition_t", m_type, nullptr, 0);
	if (!m_scheduleName.empty())
		writer::appendTextElement(e, "Schedule", m_scheduleName);
	for (const ZEK::Parameter & p : m_para)
		writer::writeParameter(e, p);
	for (const ZEK::IntParameter & p : m_intPara)
		writer::writeIntParameter(e, p);
	for (const ZEK::Flag & f : m_flag)
		writer::writeFlag(e, f);
	writeClimateReferences(e, m_ccReferences);
	// These elements share the CCReference tag with those from writeClimateReferences just above.
	// Only the type keyword, taken here from a different enum, tells the two groups apart.
	for (int i = 0; i < NUM_AC; ++i) {
		if (!m_additionalCCReferences[i].empty())
			ZEK::appendElementWithAttribute(e, "CCReference", "type",
				writer::keyword("FieldCond::additionalClimate_t", i), m_additionalCCReferences[i]);
	}
	if (!m_sensorOutputReference.empty())
		writer::appendTextElement(e, "SensorOutputReference", m_sensorOutputReference);
	if (!m_otherInterfaceReference.empty())
		writer::appendTextElement(e, "OtherInterfaceReference", m_otherInterfaceReference);
}


// ---- ContactCond ----

void ContactCond::writeXML(TiXmlElement * parent) const {
	// The shared helper is not used here because it writes a kind whenever it is given a kind
	// enum, while a contact condition may have none. The type is still looked up before anything
	// is appended.
	const std::string typeKw = writer::keyword("ContactCond::condition_t", m_type);
	ZEK::appendXMLComment(parent, std::string());
	TiXmlElement * e = writer::appendTextElement(parent, "ContactCondition", std::string());
	e->SetAttribute("name", m_name);
	e->SetAttribute("type", typeKw);
	// NUM_CK, the count of kinds, doubles as the value for "no kind set". It is no real kind, so
	// it must not reach the keyword lookup.
	if (m_kind != NUM_CK)
		e->SetAttribute("kind", writer::keyword("ContactCond::kind_t", m_kind));
	for (const ZEK::Parameter & p : m_para)
		writer::writeParameter(e, p);
	for (const ZEK::Flag & f : m_flag)
		writer::writeFlag(e, f);
	for (int i = 0; i < NUM_FT; ++i) {
		// A function without x values counts as not defined and gets no element.
		if (m_sdFunctions[i].x().empty())
			continue;
		// The function's keyword names the spline. Its x values are written with the unit "---"
		// and its y values in metres.
		ZEK::appendLinearSplineElement(e, writer::keyword("ContactCond::function_t", i), "linear",
			"---", m_sdFunctions[i].x(), "m", m_sdFunctions[i].y());
	}
	if (!m_foilName.empty())
		writer::appendTextElement(e, "FoilName", m_foilName);
}


// ---- Conditions ----

void Conditions::writeXML(TiXmlElement * parent, bool detailedOutput) const {
	// The order of this array is the order of the lists in the file, and both loops below depend
	// on it. A new list needs an entry here as well as a case in listIsEmpty and in writeListXML.
	static const int LIST_ORDER[] = { CL_Interfaces, CL_Schedules, CL_ClimateConditions, CL_BoundaryConditions,
		CL_InitialConditions, CL_FieldConditions, CL_ContactConditions, CL_SolutionDefinitions };
	// If all lists are empty, nothing is appended to the parent, neither the comment nor the
	// separator. One solution definition alone is enough to produce the section, which then holds
	// a single list element without children.
	bool any = false;
	for (int list : LIST_ORDER)
		any = any || !listIsEmpty(*this, list);
	if (!any)
		return;
	ZEK::appendXMLComment(parent, "Conditions data, specifies how construction interacts with environment");
	TiXmlElement * e = writer::appendTextElement(parent, "Conditions", std::string());
	for (int list : LIST_ORDER) {
		if (!listIsEmpty(*this, list))
			writeListXML(e, list, detailedOutput);
	}
	ZEK::appendSeparatorComment(parent);
}


// The list element is written even when the list has no items, so the caller has to test for
// emptiness first. The flag for detailed output has no effect.
void Conditions::writeListXML(TiXmlElement * parent, int list, bool /*detailedOutput*/) const {
	// The keyword of the list constant becomes the tag name, so renaming a keyword changes the
	// file format.
	const std::string listName = writer::keyword("Conditions::conditionList_t", list);
	ZEK::appendXMLComment(parent, std::string());
	TiXmlElement * e = writer::appendTextElement(parent, listName, std::string());
	switch (list) {
		case CL_Interfaces :
			for (const Interface & i : m_interfaces) i.writeXML(e);
			break;
		case CL_Schedules :
			for (const Schedule & s : m_schedules) s.writeXML(e);
			break;
		case CL_ClimateConditions :
			for (const ClimateCond & c : m_climateConditions) c.writeXML(e);
			break;
		case CL_BoundaryConditions :
			for (const BoundaryCond & c : m_boundaryConditions) c.writeXML(e);
			break;
		case CL_InitialConditions :
			for (const InitialCond & c : m_initialConditions) c.writeXML(e);
			break;
		case CL_FieldConditions :
			for (const FieldCond & c : m_fieldConditions) c.writeXML(e);
			break;
		case CL_ContactConditions :
			for (const ContactCond & c : m_contactConditions) c.writeXML(e);
			break;
		default :
			// solution definitions have no item form in the project file: the list stays empty
			break;
	}
}

} // namespace KORVINA
