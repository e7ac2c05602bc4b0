// Writers of the Materials, Outputs and Assessments sections.

#include <KORVINA/Assessment.h>
#include <KORVINA/Materials.h>
#include <KORVINA/Outputs.h>

#include <tinyxml.h>

#include <ZEK/XmlElementWriters.h>

#include "WriterHelpers.h"

namespace KORVINA {

// ---- Materials ----

void MaterialReference::writeXML(TiXmlElement * parent, bool detailedOutput) const {
	// the reader needs a file; a reference without one cannot be stored
	if (m_filename.str().empty())
		return;
	// The element is created only after the file name check, so a reference without a file leaves
	// the parent untouched.
	TiXmlElement * e = writer::appendTextElement(parent, "MaterialReference", std::string());
	e->SetAttribute("name", m_displayName);
	// A color counts as unset only when all four channels are 1; a single differing channel is
	// enough to have it written without detailed output.
	const bool colorUnset = m_color.m_red == 1 && m_color.m_green == 1 && m_color.m_blue == 1 && m_color.m_alpha == 1;
	if (detailedOutput || !colorUnset)
		e->SetAttribute("color", m_color.toHtml());
	if (detailedOutput || m_hatchCode != 0)
		e->SetAttribute("hatchCode", m_hatchCode);
	// TinyXML takes ownership of the linked text node, so it must not be deleted here.
	e->LinkEndChild(new TiXmlText(m_filename.str()));
}


// An empty list writes nothing, not even the comments. A list whose references all lack a file
// name still yields a Materials element, but one without children, because each reference skips
// itself.
void Materials::writeXML(TiXmlElement * parent, bool detailedOutput) const {
	if (m_materials.empty())
		return;
	ZEK::appendXMLComment(parent, "List of all materials used in this construction");
	TiXmlElement * e = writer::appendTextElement(parent, "Materials", std::string());
	for (const MaterialReference & m : m_materials)
		m.writeXML(e, detailedOutput);
	ZEK::appendSeparatorComment(parent);
}


// ---- Outputs ----

void OutputGrid::writeXML(TiXmlElement * parent) const {
	// A grid is dropped only when it has neither name nor intervals; either one alone is enough to
	// write it.
	if (m_name.empty() && m_intervals.empty())
		return;
	TiXmlElement * e = writer::appendTextElement(parent, "OutputGrid", std::string());
	e->SetAttribute("name", m_name);
	for (const Interval & i : m_intervals)
		i.writeXML(e);
}


void OutputFile::writeXML(TiXmlElement * parent) const {
	TiXmlElement * e = writer::appendTextElement(parent, "OutputFile", std::string());
	e->SetAttribute("name", m_name);
	// The element is kept in q because the unit is an attribute of the quantity, not of the output
	// file.
	TiXmlElement * q = writer::appendTextElement(e, "Quantity", m_quantity);
	if (!m_unit.empty())
		q->SetAttribute("unit", m_unit);
	// NUM_OTT marks a time type that was not set. It is tested first so that no keyword is looked
	// up for it; NUM_OST does the same for the space type.
	if (m_timeType != NUM_OTT)
		writer::appendTextElement(e, "TimeType", writer::keyword("OutputFile::time_type_t", m_timeType));
	if (m_spaceType != NUM_OST)
		writer::appendTextElement(e, "SpaceType", writer::keyword("OutputFile::space_type_t", m_spaceType));
	// The file refers to its grid by name only, and no check is made here that a grid of that name
	// is written.
	if (!m_gridName.empty())
		writer::appendTextElement(e, "OutputGrid", m_gridName);
}


// Files and grids are compared by name and position; their other members take no part. The size
// test comes first because the loops index both lists with the same i.
bool Outputs::operator==(const Outputs & other) const {
	if (m_outputFiles.size() != other.m_outputFiles.size() || m_grids.size() != other.m_grids.size())
		return false;
	for (std::size_t i = 0; i < m_outputFiles.size(); ++i)
		if (m_outputFiles[i].m_name != other.m_outputFiles[i].m_name)
			return false;
	for (std::size_t i = 0; i < m_grids.size(); ++i)
		if (m_grids[i].m_name != other.m_grids[i].m_name)
			return false;
	if (writer::differ(m_binaryFormat, other.m_binaryFormat) || m_timeUnit != other.m_timeUnit)
		return false;
	for (int i = 0; i < NUM_P; ++i)
		if (writer::differ(m_para[i], other.m_para[i]))
			return false;
	// Of the integer parameters only the precision is compared, which is also the only one
	// writeXML() writes.
	return !writer::differ(m_intpara[IP_AsciiPrecision], other.m_intpara[IP_AsciiPrecision]);
}


void Outputs::writeXML(TiXmlElement * parent, bool detailedOutput) const {
	// A default-constructed object is the reference twice: for leaving out the whole section,
	// which happens even with detailedOutput, and below for leaving out single parameters.
	const Outputs defaults;
	if (*this == defaults)
		return;
	ZEK::appendXMLComment(parent, "Contains definitions of output files and schedules for outputs.");
	TiXmlElement * e = writer::appendTextElement(parent, "Outputs", std::string());
	ZEK::appendXMLComment(e, "General parameters");
	for (int i = 0; i < NUM_P; ++i) {
		// A parameter without a name is skipped even in detailed output, since the name test comes
		// before the detail test.
		if (m_para[i].name.empty())
			continue;
		if (detailedOutput || writer::differ(m_para[i], defaults.m_para[i]))
			writer::writeParameter(e, m_para[i]);
	}
	const ZEK::IntParameter & precision = m_intpara[IP_AsciiPrecision];
	if (!precision.name.empty() && (detailedOutput || writer::differ(precision, defaults.m_intpara[IP_AsciiPrecision])))
		writer::writeIntParameter(e, precision);
	// Unlike the parameters above, the time unit is written whenever the section is, even if it
	// equals the default.
	ZEK::appendElementWithAttribute(e, "ZEK:Unit", "name", "TimeUnit", m_timeUnit.name());
	// The flag has three cases: with a name its state is written, default or not; without one,
	// "false" is written in detailed output and nothing otherwise.
	if (!m_binaryFormat.name.empty())
		ZEK::appendElementWithAttribute(e, "ZEK:Flag", "name", "BinaryFormat", m_binaryFormat.state ? "true" : "false");
	else if (detailedOutput)
		ZEK::appendElementWithAttribute(e, "ZEK:Flag", "name", "BinaryFormat", "false");
	ZEK::appendXMLComment(e, "List of all Output schedules");
	// The list elements are created before their loops, so a section without grids or files still
	// holds empty OutputGrids and OutputFiles elements.
	TiXmlElement * grids = writer::appendTextElement(e, "OutputGrids", std::string());
	for (const OutputGrid & g : m_grids)
		g.writeXML(grids);
	ZEK::appendXMLComment(e, "List of all Output files");
	TiXmlElement * files = writer::appendTextElement(e, "OutputFiles", std::string());
	for (const OutputFile & f : m_outputFiles)
		f.writeXML(files);
	ZEK::appendSeparatorComment(parent);
}


// ---- Assessment ----

void Assessment::writeXML(TiXmlElement * parent, bool /*detailedOutput*/) const {
	if (m_selectedTypes.empty())
		return;
	std::string types;
	for (AssessmentType t : m_selectedTypes) {	// the set is ordered by enumeration value
		// The comma goes in front of every keyword but the first, so two selected types give "A,B"
		// with no trailing comma.
		if (!types.empty())
			types += ",";
		types += writer::keyword("Assessment::AssessmentType", t);
	}
	ZEK::appendXMLComment(parent, std::string());
	TiXmlElement * e = writer::appendTextElement(parent, "Assessments", std::string());
	writer::appendTextElement(e, "AssessmentTypes", types);
}

} // namespace KORVINA
