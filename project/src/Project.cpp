/*
 * Loads a project from XML text and checks its parameters. Control runs from readXML, which
 * fetches the bytes of a file, through readProjectText, which parses them and checks the root
 * element, to readXMLRoot, which passes the sections to their readers. Syntax errors, a wrong root
 * and a malformed version string end the reading with an exception, whereas unknown elements in
 * the project info and placeholder sections only post a warning. A section absent from the file
 * leaves its member as it was.
 */
#include <KORVINA/Project.h>
#include <KORVINA/ProjectText.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <tinyxml.h>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

#include <KORVINA/SetupChecks.h>

#include "SectionReading.h"
#include "XmlTextHelpers.h"

namespace KORVINA {

namespace {

/*! Placeholders that the program defines (project file directory, executable directory). */
bool isProgramPlaceholder(const std::string & name) {
	// Exact, case-sensitive match, so "install directory" would count as a placeholder of the
	// project's own.
	return name == "Project Directory" || name == "Install Directory";
}

} // namespace


void Project::readXML(const ZEK::Path & fileName, bool headerOnly) {
	const char * const FUNC_ID = "[Project::readXML]";

	// only a regular file is read: opening a pipe or a device would wait for a writer
	std::error_code ec;
	const std::filesystem::file_status status = std::filesystem::status(fileName.str(), ec);
	if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
		throw ZEK::Exception(ZEK::MessageFormatter("Cannot open project file '%1': it is not a regular file.")
							 .arg(fileName), FUNC_ID);
	std::ifstream in;
	if (!ZEK::openInputFileStream(in, fileName, std::ios_base::binary))
		throw ZEK::Exception(ZEK::MessageFormatter("Error in line %1 of project file:\n%2")
							 .arg(0).arg("Failed to open file"), FUNC_ID);
	// Takes the whole file at once; binary mode keeps the line ends as they are stored.
	const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	readProjectText(*this, content, fileName, headerOnly);
}


// Works on text in memory. The file behind fileName is not opened here: the name only goes into
// messages and into the file members of the project.
void readProjectText(Project & project, const std::string & content, const ZEK::Path & fileName, bool headerOnly) {
	const char * const FUNC_ID = "[Project::readXML]";

	TiXmlDocument doc;
	// names and references are read as written, whichever program reads: condensed blanks would turn a
	// reference "Out  side" into "Out side" while the name attribute keeps both blanks, and a project
	// that runs would no longer run once the editor saved it
	const bool condensed = TiXmlBase::IsWhiteSpaceCondensed();
	// The setting is static in TinyXML and shared by all documents, so the previous value is put
	// back right after parsing, before any error can throw.
	TiXmlBase::SetCondenseWhiteSpace(false);
	doc.Parse(content.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
	TiXmlBase::SetCondenseWhiteSpace(condensed);
	// text without any markup (TinyXML calls it an empty document) is no project file; a file
	// that holds nothing at all keeps TinyXML's word for it
	const bool blank = content.find_first_not_of(" \t\r\n") == std::string::npos;
	// Text such as "hello" ends here, while a file of blanks or line breaks alone goes on to the
	// general error below.
	if (doc.Error() && doc.ErrorId() == TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY && !blank)
		throw ZEK::Exception(ZEK::MessageFormatter("The file '%1' is not a project file (no XML element found).")
							 .arg(fileName), FUNC_ID);
	if (doc.Error())
		throw ZEK::Exception(ZEK::MessageFormatter("Error in line %1 of project file:\n%2")
							 .arg(doc.ErrorRow()).arg(doc.ErrorDesc()), FUNC_ID);

	// Set only once parsing has succeeded, so a syntax error leaves the project untouched. A wrong
	// root name is found later, when these two members have already changed.
	project.m_projectFileNumber = fileName.trailingNumber();
	project.m_projectFile = fileName.str();

	const TiXmlElement * root = doc.FirstChildElement();
	// A document that holds only comments or a declaration has no root element and ends the
	// reading without an error.
	if (root == nullptr)
		return;
	if (root->ValueStr() != "KorvinaProject")
		throw ZEK::Exception("Expected KorvinaProject as root node in XML file.", FUNC_ID);
	project.readXMLRoot(root, headerOnly);
}


void Project::readXMLRoot(const TiXmlElement * root, bool headerOnly) {
	const char * const FUNC_ID = "[Project::readXMLRoot]";

	const char * version = root->Attribute("fileVersion");
	if (version != nullptr) {
		// Decoded into locals first, so a malformed version string throws before any version
		// member changes. Without the attribute the members keep their values.
		unsigned int major = 0, minor = 0, patch = 0;
		try {
			ZEK::decode_version_number(version, major, minor, patch);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, "Error reading version string from project file.", FUNC_ID);
		}
		m_fileVersion = version;
		m_fileVersionMajor = major;
		m_fileVersionMinor = minor;
	}

	const TiXmlElement * info = root->FirstChildElement("ProjectInfo");
	if (info != nullptr)
		readProjectInfoXML(info);
	// Header-only reading ends with the version and the project info, and so leaves out the check
	// for repeated sections as well.
	if (headerOnly)
		return;

	// only the first of each section was read: a second one was dropped without a word
	SectionReading::refuseRepeated(root, nullptr, { "ProjectInfo", "DirectoryPlaceholders", "Init", "Materials",
													"Discretization", "Conditions", "Outputs", "Assignments",
													"Assessments" });

	// A new section needs its own pair of lines here and its name in the list above, or a repeated
	// one would be dropped silently again.
	if (const TiXmlElement * e = root->FirstChildElement("DirectoryPlaceholders"))
		readDirectoryPlaceholdersXML(e);
	if (const TiXmlElement * e = root->FirstChildElement("Init"))
		m_init.readXML(e);
	if (const TiXmlElement * e = root->FirstChildElement("Materials"))
		m_materials.readXML(e);
	if (const TiXmlElement * e = root->FirstChildElement("Discretization"))
		m_disc.readXML(e);
	if (const TiXmlElement * e = root->FirstChildElement("Conditions"))
		m_conditions.readXML(e);
	if (const TiXmlElement * e = root->FirstChildElement("Outputs"))
		m_outputs.readXML(e);
	if (const TiXmlElement * e = root->FirstChildElement("Assignments"))
		m_assignments.readXML(e);
	if (const TiXmlElement * e = root->FirstChildElement("Assessments"))
		m_assessment.readXML(e);
}


void Project::readProjectInfoXML(const TiXmlElement * element) {
	const char * const FUNC_ID = "[Project::readProjectInfoXML]";
	if (const char * a = element->Attribute("created"))
		m_created = a;
	if (const char * a = element->Attribute("lastEdited"))
		m_lastEdited = a;

	// Maps element names to string members, so the loop below needs no branch for each element. A
	// new field needs a row here and its name in the refuseRepeated() call.
	const std::pair<const char *, std::string Project::*> fields[] = {
		{"Comment", &Project::m_comment},
		{"VariantBaseProject", &Project::m_variantBaseProject},
		{"VariantDescription", &Project::m_variantDescription},
		{"ProjectName", &Project::m_projectName},
		{"ConstructionID", &Project::m_constructionID},
		{"UserName", &Project::m_userName},
		{"Company", &Project::m_company},
		{"Description", &Project::m_description},
		{"Location", &Project::m_location}
	};
	SectionReading::refuseRepeated(element, nullptr, { "Comment", "VariantBaseProject", "VariantDescription",
		"ProjectName", "ConstructionID", "UserName", "Company", "Description", "Location" });
	for (const TiXmlElement * c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
		const std::string & cName = c->ValueStr();
		bool known = false;
		for (const auto & f : fields) {
			if (cName == f.first) {
				this->*(f.second) = elementText(c);
				known = true;
				break;
			}
		}
		if (!known)
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Unknown element '%1' in ProjectInfo section.").arg(cName),
									  ZEK::MessageType::Warning, FUNC_ID, -1);
	}
}


// An entry that cannot be used is skipped with a warning, and the ones after it are still read.
void Project::readDirectoryPlaceholdersXML(const TiXmlElement * element) {
	// Comes before the loop because the assignment to m_placeholders would let a later entry
	// replace an earlier one of the same name.
	SectionReading::refuseRepeatedNames(element);
	for (const TiXmlElement * c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
		const std::string & cName = c->ValueStr();
		if (cName != "Placeholder") {
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Unknown element '%1' in DirectoryPlaceholders section.").arg(cName),
									  ZEK::MessageType::Warning, nullptr, -1);
			continue;
		}
		const char * name = c->Attribute("name");
		if (name == nullptr) {
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Missing '%1' attribute in Placeholder element.").arg("name"),
									  ZEK::MessageType::Warning, nullptr, -1);
			continue;
		}
		// the program's own directories must not be redirected by a project file
		if (isProgramPlaceholder(name)) {
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Placeholder '%1' is defined by the program and cannot be "
															"redefined in the project file, definition ignored.").arg(name),
									  ZEK::MessageType::Warning, nullptr, -1);
			continue;
		}
		// Replaces an entry of this name that the project held before the read; other entries
		// stay.
		m_placeholders[name] = ZEK::Path(elementText(c));
	}
}


void Project::checkParameters() const {
	try {
		SetupChecks::runRecordChecks(*this);
	}
	catch (ZEK::Exception & ex) {
		// The new exception is built from the caught one, so the cause is kept beneath the general
		// text. Exceptions of other types pass through without this text.
		throw ZEK::Exception(ex, "Project has invalid/missing parameters.", "[Project::checkParameters]");
	}
}

} // namespace KORVINA
