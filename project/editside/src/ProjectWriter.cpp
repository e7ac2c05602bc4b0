// Project file writer: the document frame around the section writers, and the editor's
// sanity check of a project.

#include <KORVINA/Project.h>

#include <set>

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/XmlElementWriters.h>

#include <KORVINA/ProjectFileWriter.h>

namespace KORVINA {

void Project::writeXML(const std::string & filename, bool detailedOutput) const {
	// The whole document is built before the file is touched: an exception from a section
	// writer (undefined keyword, unit conversion) leaves an existing file as it was.
	TiXmlDocument doc;
	TiXmlElement * root = ProjectFileWriter::createDocument(doc);
	writeProjectInfoXML(root);
	writeDirectoryPlaceholdersXML(root);
	m_init.writeXML(root, detailedOutput);
	m_materials.writeXML(root, detailedOutput);
	m_disc.writeXML(root);
	m_conditions.writeXML(root, detailedOutput);
	m_outputs.writeXML(root, detailedOutput);
	m_assignments.writeXML(root, detailedOutput);
	m_assessment.writeXML(root, detailedOutput);
	ProjectFileWriter::saveDocument(doc, filename);
}


void Project::writeProjectInfoXML(TiXmlElement * root) const {
	// written as soon as any of the texts is set, so that none of them is lost on saving
	const std::string * texts[] = { &m_created, &m_lastEdited, &m_comment, &m_variantBaseProject,
		&m_variantDescription, &m_projectName, &m_constructionID, &m_userName, &m_company,
		&m_description, &m_location };
	bool any = false;
	for (const std::string * t : texts)
		any = any || !t->empty();
	if (!any)
		return;
	TiXmlElement * e = ZEK::appendElementWithAttribute(root, "ProjectInfo", std::string(), std::string(), std::string());
	if (!m_created.empty())
		e->SetAttribute("created", m_created);
	if (!m_lastEdited.empty())
		e->SetAttribute("lastEdited", m_lastEdited);
	const std::pair<const char *, const std::string *> children[] = {
		{ "Comment", &m_comment }, { "ProjectName", &m_projectName }, { "ConstructionID", &m_constructionID },
		{ "UserName", &m_userName }, { "Company", &m_company }, { "Description", &m_description },
		{ "Location", &m_location } };
	for (const auto & c : children)
		ZEK::appendElementWithAttribute(e, c.first, std::string(), std::string(), *c.second);
	if (!m_variantBaseProject.empty()) {
		ZEK::appendElementWithAttribute(e, "VariantBaseProject", std::string(), std::string(), m_variantBaseProject);
		ZEK::appendElementWithAttribute(e, "VariantDescription", std::string(), std::string(), m_variantDescription);
	}
	ZEK::appendSeparatorComment(root);
}


void Project::writeDirectoryPlaceholdersXML(TiXmlElement * root) const {
	std::set<std::string> used;
	collectUsedPlaceholders(used);
	ProjectFileWriter::writeDirectoryPlaceholdersXML(root, used, m_placeholders);
}


void Project::collectUsedPlaceholders(std::set<std::string> & usedPlaceholders) const {
	ProjectFileWriter::collectUsedPlaceholders(m_materials, m_conditions.m_climateConditions, m_init, usedPlaceholders);
}


void Project::GUISanityChecks() const {
	try {
		m_disc.checkParameters();
		m_assignments.checkParameters(m_disc);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Project has invalid/missing parameters.", "[Project::GUISanityChecks]");
	}
}

} // namespace KORVINA
