/*
 * Reads the variable declarations of an FMU's model description and tells from them why a real
 * value may not be set. parse() fills a table keyed by value reference, and readFile() hands it
 * the whole text of a file. setRealProblem() then looks a reference up and returns a sentence for
 * the first check that fails, or an empty text. With an empty table, as after an unreadable file
 * or malformed XML, it objects to nothing.
 */
#include <KORVINA_FMI/DeclaredVariables.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include <tinyxml.h>

#include <ZEK/Conversion.h>
#include <ZEK/MessageFormatter.h>

#include <ODEKIT/NumberText.h>

namespace KORVINA_FMI {

namespace {

/*! Reads an attribute holding one finite number; false when it is missing or no such number. */
bool numberAttribute(const TiXmlElement * e, const char * name, double & value) {
	const char * text = e->Attribute(name);
	if (text == nullptr)
		return false;
	try {
		value = ZEK::string2val<double>(text);
	}
	catch (...) {
		return false;
	}
	// An infinite limit or a NaN counts as not declared. The number is already in value by then,
	// so callers must go by the result, as m_hasMin and m_hasMax do.
	return std::isfinite(value);
}

/*! The value with the unit of the variable ("200 C"). */
std::string withUnit(double value, const std::string & unit) {
	const std::string text = ODEKIT::exactNumberText(value);
	return unit.empty() ? text : text + " " + unit;
}

} // namespace


void DeclaredVariables::parse(const std::string & descriptionText) {
	// Cleared before any early return, so a description that fails to parse leaves no variables of
	// an earlier one.
	m_variables.clear();
	TiXmlDocument doc;
	doc.Parse(descriptionText.c_str(), nullptr, TIXML_ENCODING_UTF8);
	const TiXmlElement * root = doc.RootElement();
	if (doc.Error() || root == nullptr || root->ValueStr() != "fmiModelDescription")
		return;
	const TiXmlElement * list = root->FirstChildElement("ModelVariables");
	if (list == nullptr)
		return;
	for (const TiXmlElement * v = list->FirstChildElement("ScalarVariable"); v != nullptr;
		 v = v->NextSiblingElement("ScalarVariable"))
	{
		const char * refText = v->Attribute("valueReference");
		unsigned int ref = 0;
		try {
			ref = ZEK::string2val<unsigned int>(refText != nullptr ? refText : "");
		}
		catch (...) {
			continue;
		}
		Variable var;
		var.m_name = v->Attribute("name") != nullptr ? v->Attribute("name") : "";
		// the default causality of FMI 2.0
		var.m_causality = v->Attribute("causality") != nullptr ? v->Attribute("causality") : "local";
		// The first child element gives the type by its tag name (such as Real) and carries the
		// unit and limits as attributes.
		const TiXmlElement * type = v->FirstChildElement();
		if (type != nullptr) {
			var.m_type = type->ValueStr();
			var.m_unit = type->Attribute("unit") != nullptr ? type->Attribute("unit") : "";
			var.m_hasMin = numberAttribute(type, "min", var.m_min);
			var.m_hasMax = numberAttribute(type, "max", var.m_max);
		}
		// Variables that share a value reference (aliases in FMI 2.0) leave one entry: the last
		// one listed replaces those before it.
		m_variables[ref] = var;
	}
}


void DeclaredVariables::readFile(const std::string & descriptionFile) {
	m_variables.clear();
	std::ifstream in(descriptionFile, std::ios_base::binary);
	if (!in)
		return;
	parse(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}


std::string DeclaredVariables::setRealProblem(unsigned int valueReference, double value, bool withRange) const {
	if (m_variables.empty())
		return std::string();
	const auto it = m_variables.find(valueReference);
	if (it == m_variables.end())
		return ZEK::MessageFormatter("There is no variable with value reference %1.").arg(valueReference).str();
	const Variable & var = it->second;
	const std::string label = ZEK::MessageFormatter("'%1' (value reference %2)").arg(var.m_name)
			.arg(valueReference).str();
	if (var.m_type != "Real")
		return ZEK::MessageFormatter("Variable %1 is of type %2, not Real.").arg(label).arg(var.m_type).str();
	if (var.m_causality != "input" && var.m_causality != "parameter")
		return ZEK::MessageFormatter("Variable %1 is of causality %2; only inputs can be set.").arg(label)
				.arg(var.m_causality).str();
	if (!withRange)
		return std::string();
	// Strict comparisons let the limits themselves pass: with min -273.15 and max 200, a value of
	// 200 is taken and 200.5 is refused.
	const bool below = var.m_hasMin && value < var.m_min;
	const bool above = var.m_hasMax && value > var.m_max;
	if (!below && !above)
		return std::string();
	std::string range;
	// With both limits declared the text names the whole range whichever was crossed, with the
	// unit once, after the upper limit.
	if (var.m_hasMin && var.m_hasMax)
		range = "outside " + ODEKIT::exactNumberText(var.m_min) + " to " + withUnit(var.m_max, var.m_unit);
	else if (below)
		range = "below " + withUnit(var.m_min, var.m_unit);
	else
		range = "above " + withUnit(var.m_max, var.m_unit);
	return ZEK::MessageFormatter("Invalid value %1 for variable '%2': %3.").arg(ODEKIT::exactNumberText(value))
			.arg(var.m_name).arg(range).str();
}

} // namespace KORVINA_FMI
