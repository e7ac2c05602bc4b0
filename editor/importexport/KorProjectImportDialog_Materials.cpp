// The MATERIALS section of a version-5 project: material references, embedded materials written
// as material files below the new project.
#include "KorProjectImportDialog.h"

#include <ZEK/Color.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MultiLanguageString.h>
#include <ZEK/StringUtils.h>

#include <PORA/Material.h>

#include "KorProjectImportRecords.h"

namespace {

/*! The display name of an embedded material: English, else the first language, else the whole name. */
std::string embeddedDisplayName(const ZEK::MultiLanguageString & name) {
	std::string text = name.string("en", false);
	if (!text.empty())
		return text;
	for (const auto & entry : name.strings())
		if (entry.first != "all" && !entry.second.empty())
			return entry.second;
	const auto all = name.strings().find("all");
	return all != name.strings().end() ? all->second : std::string();
}

/*! The file name of an embedded material: a name that is safe as one file name in the
	materials directory. */
std::string embeddedFileName(const std::string & displayName, unsigned int counter) {
	std::string name = displayName;
	if (name.empty() || name == "." || name == "..")
		name = "Material";
	name += "_" + std::to_string(counter) + ".m6";
	for (char & c : name)
		if (c == ' ')
			c = '_';
	for (char & c : name)
		if (c == '\t')
			c = ' ';
	for (char & c : name) {
		switch (c) {
			case '<' : case '>' : case '?' : case '"' : case ':' : case '|' : case '\\' : case '/' :
				c = '_';
				break;
			default : ;
		}
	}
	for (char & c : name)
		if (c == '*' || (static_cast<unsigned char>(c) < 0x20) || c == 0x7f)
			c = '_';
	return name;
}

} // namespace


void KorProjectImportDialog::importMaterials() {
	appendInfo(tr("Importing MATERIALS section..."));
	std::vector<std::vector<std::string> > blocks;
	explodeBlocks(m_sections[S_Materials], "MATERIAL", blocks);

	const ZEK::Path embeddedDir = m_targetDir / m_materialsDir;
	unsigned int counter = 100000;
	for (const std::vector<std::string> & block : blocks) {
		KORVINA::MaterialReference ref;
		const std::string externalLine = findKeywordLine(block, "EXTERNAL");
		if (!externalLine.empty()) {
			const ZEK::Path path(lineValue(externalLine));
			ZEK::Path newPath = path;
			if (path.hasPlaceholder()) {
				const std::string placeholder = path.placeholderName();
				if (placeholder == "MATERIALS_DIR")
					newPath = ZEK::replaceSubstring(path.str(), "$(MATERIALS_DIR)", "${Material Database}", ZEK::RM_All);
				else if (placeholder == "USER_MATERIALS_DIR")
					newPath = ZEK::replaceSubstring(path.str(), "$(USER_MATERIALS_DIR)", "${User Material Database}",
						ZEK::RM_All);
				else if (placeholder == "PROJECT_DIR") {
					const ZEK::Path inSource = ZEK::replaceSubstring(path.str(), "$(PROJECT_DIR)", m_sourceDir.str(),
						ZEK::RM_All);
					const ZEK::Path relative = inSource.relativePath(m_targetDir);
					newPath = relative.isAbsolute() ? relative : ZEK::Path("${Project Directory}/" + relative.str());
				}
			}
			appendInfo(tr("Material reference: '%1'").arg(html(path.str())));
			appendInfo(tr("--> %1").arg(html(newPath.str())));
			ref.m_filename = newPath;
			const std::string colour = findKeywordLine(block, "COLOUR");
			if (!colour.empty())
				ref.m_color = ZEK::Color::fromHtml(lineValue(colour));
			ref.m_displayName = ZEK::MultiLanguageString(keywordValue(block, "NAME")).string("en", true);
		}
		else {
			std::string text;
			for (const std::string & line : block) {
				if (!text.empty())
					text += '\n';
				text += line;
			}
			PORA::Material material;
			material.readASCII(text, true);
			material.prepareCalculation(true);
			const std::string displayName = embeddedDisplayName(material.m_identification.m_name);
			// the folder may hold the materials of earlier conversions, maybe edited since: a
			// material goes into a file of a name not taken yet, nothing there is replaced
			std::string fileName = embeddedFileName(displayName, counter++);
			while ((embeddedDir / fileName).exists())
				fileName = embeddedFileName(displayName, counter++);
			const ZEK::Path target = embeddedDir / fileName;
			// the name may come from anywhere: the file must stay in the materials directory
			if (target.parentPath() != embeddedDir)
				throw ZEK::Exception(ZEK::MessageFormatter("Invalid material file name '%1'.").arg(fileName),
					"[KorProjectImportDialog::importMaterials]");
			if (!embeddedDir.isDirectory() && !embeddedDir.makePath())
				throw ZEK::Exception(ZEK::MessageFormatter("Cannot create directory '%1'.").arg(embeddedDir),
					"[KorProjectImportDialog::importMaterials]");
			material.write(target);
			ref.m_filename = ZEK::Path("${Project Directory}/materials/" + fileName);
			ref.m_color = material.m_identification.m_color;
			ref.m_displayName = displayName;
			appendInfo(tr("Material reference: '%1'").arg(html(material.m_filename.str())));
			appendInfo(tr("--> %1").arg(html(ref.m_filename.str())));
		}
		m_project.m_materials.m_materials.push_back(ref);
	}
}
