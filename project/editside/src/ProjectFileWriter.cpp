/*
 * Sets up the XML frame of a project file, works out which path placeholders the project's
 * referenced files use, writes the definitions of these and puts the finished document on disk.
 * Project::writeXML calls createDocument first, passes the returned root to its section writers
 * and calls saveDocument last. The name set filled by collectUsedPlaceholders selects the entries
 * of the placeholder map that writeDirectoryPlaceholdersXML writes. Nothing is kept between calls:
 * the document, the set and the map travel as arguments.
 */
#include <KORVINA/ProjectFileWriter.h>

#include <fstream>

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/SafeFileReplacement.h>
#include <ZEK/XmlElementWriters.h>

#include <KORVINA/ClimateCond.h>
#include <KORVINA/Init.h>
#include <KORVINA/Materials.h>

namespace KORVINA {
namespace ProjectFileWriter {

const char * const NAMESPACE_URI = "http://www.korvina-sim.org/KorvinaProject";

TiXmlElement * createDocument(TiXmlDocument & doc) {
	// LinkEndChild gives the node to the document, which deletes it later; the returned root must
	// therefore not be used after doc is gone.
	doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
	TiXmlElement * root = new TiXmlElement("KorvinaProject");
	doc.LinkEndChild(root);
	root->SetAttribute("xmlns", NAMESPACE_URI);
	root->SetAttribute("fileVersion", "6.1");
	return root;
}


namespace {

/*! Adds the path's first braced placeholder name, if any. */
void addPlaceholderOf(const ZEK::Path & path, std::set<std::string> & names) {
	if (path.str().empty())
		return;
	std::string name;
	ZEK::Path remainder;
	path.splitAtPlaceholder(name, remainder);
	if (!name.empty())
		names.insert(name);
}

} // namespace


void collectUsedPlaceholders(const Materials & materials, const std::vector<ClimateCond> & climateConds,
	const Init & init, std::set<std::string> & usedPlaceholders)
{
	// Names are added to whatever the set already holds; a placeholder shared by several files
	// appears once.
	for (const MaterialReference & m : materials.m_materials)
		addPlaceholderOf(m.m_filename, usedPlaceholders);
	for (const ClimateCond & c : climateConds)
		addPlaceholderOf(c.m_filename, usedPlaceholders);
	addPlaceholderOf(init.m_climateDataFilePath, usedPlaceholders);
	// the salt and VOC databases are referenced files too; leaving them out would drop their
	// placeholder definitions from the saved file
	addPlaceholderOf(init.m_modelSettingsSalt.m_saltDatabase, usedPlaceholders);
	addPlaceholderOf(init.m_modelSettingsVOC.m_vocDatabase, usedPlaceholders);
}


// The set comes by value, so the erasing below does not reach the caller's set.
void writeDirectoryPlaceholdersXML(TiXmlElement * root, std::set<std::string> usedPlaceholders,
	const std::map<std::string, ZEK::Path> & placeholders)
{
	// These two names get neither a definition nor a warning, and a project using no others gets
	// no section.
	usedPlaceholders.erase("Project Directory");
	usedPlaceholders.erase("Install Directory");
	if (usedPlaceholders.empty())
		return;
	ZEK::appendXMLComment(root, "DirectoryPlaceholders section defines strings to be substituted with directories");
	TiXmlElement * e = ZEK::appendElementWithAttribute(root, "DirectoryPlaceholders", std::string(), std::string(), std::string());
	for (const std::string & name : usedPlaceholders) {
		auto it = placeholders.find(name);
		// An undefined name costs a warning, not the save: with A and B used and only A defined, A
		// is written and B reported.
		if (it == placeholders.end()) {
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Placeholder '%1' is being used in one or more "
				"referenced files, but not defined within the placeholder section").arg(name),
				ZEK::MessageType::Warning, "[Project::writeDirectoryPlaceholdersXML]", 1);
			continue;
		}
		ZEK::appendElementWithAttribute(e, "Placeholder", "name", name, it->second.str());
	}
	ZEK::appendSeparatorComment(root);
}


void saveDocument(const TiXmlDocument & doc, const std::string & filename) {
	const char * const FUNC_ID = "[Project::writeXML]";
	TiXmlPrinter printer;
	printer.SetIndent("    ");
	doc.Accept(&printer);
	try {
		const ZEK::Path target(filename);
		ZEK::SafeFileReplacement::replace(target, std::string(printer.CStr(), printer.Size()), FUNC_ID);
	}
	catch (ZEK::Exception & ex) {
		// The exception is wrapped to add the file name and passed on, so the caller must handle a
		// failed save.
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error writing project file '%1'").arg(filename), FUNC_ID);
	}
}

} // namespace ProjectFileWriter
} // namespace KORVINA
