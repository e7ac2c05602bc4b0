// The MATERIALS section of a version-5 project: material references, embedded materials written
// as material files below the new project.
#include "KorProjectImportDialog.h"

#include <cmath>
#include <map>

#include <QDir>

#include <ZEK/Color.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MultiLanguageString.h>
#include <ZEK/Parameter.h>
#include <ZEK/StringUtils.h>

#include <PORA/Material.h>

#include "KorFreeFileName.h"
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

/*! A range of a basic material parameter, in the unit given. */
struct MaterialRange {
	const char *	m_unit;
	double			m_min;
	double			m_max;
};

/*! The basic parameters of an embedded material and the ranges of real building materials. */
const std::map<std::string, MaterialRange> GENERAL_RANGES = {
	{ "RHO", { "kg/m3", 1, 30000 } },
	{ "CE", { "J/kgK", 1, 100000 } },
	{ "LAMBDA", { "W/mK", 1e-4, 1000 } },
	{ "OPOR", { "m3/m3", 1e-3, 1 } },
	{ "OEFF", { "m3/m3", 1e-3, 1 } },
	{ "KG", { "s", 0, 1 } },
};

} // namespace


void KorProjectImportDialog::importMaterials() {
	appendInfo(tr("Importing MATERIALS section..."));
	std::vector<std::vector<std::string> > blocks;
	explodeBlocks(m_sections[S_Materials], "MATERIAL", blocks);

	// a folder of that name in another case ("Materials", made on a system that ignores case) is
	// the folder: a second one beside it would be the same folder there
	std::string materialsDir = m_materialsDir.str();
	for (const QString & entry : QDir(QString::fromStdString(m_targetDir.str())).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
		if (entry.compare(QString::fromStdString(materialsDir), Qt::CaseInsensitive) == 0) {
			materialsDir = entry.toStdString();
			break;
		}
	const ZEK::Path embeddedDir = m_targetDir / materialsDir;
	const QStringList projectTexts = KorFreeFileName::projectFileTexts(QString::fromStdString(m_targetDir.str()));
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
			// the parameters of [GENERAL] are numbers with units: a text that is none is named
			// with its parameter (the material reader would only name the unit it then expects)
			bool general = false;
			for (const std::string & line : block) {
				const std::string trimmedLine = ZEK::trimmed(line);
				if (!trimmedLine.empty() && trimmedLine.front() == '[') {
					general = trimmedLine == "[GENERAL]";
					continue;
				}
				const std::size_t eq = trimmedLine.find('=');
				if (!general || eq == std::string::npos)
					continue;
				const std::string value = lineValue(trimmedLine);
				const std::string first = value.substr(0, value.find_first_of(" \t"));
				double number = 0;
				const std::string keyword = ZEK::trimmed(trimmedLine.substr(0, eq));
				bool valid = readNumberToken(first, number) && std::isfinite(number);
				// the basic parameters the solver calculates with, in the range of real materials
				const auto range = GENERAL_RANGES.find(keyword);
				if (valid && range != GENERAL_RANGES.end()) {
					ZEK::Parameter p;
					try {
						valid = p.set(keyword, value);
						const double v = p.get_value(ZEK::Unit(range->second.m_unit));
						valid = valid && v >= range->second.m_min && v <= range->second.m_max;
					}
					catch (ZEK::Exception &) {
						valid = false;
					}
				}
				if (!valid)
					throw ZEK::Exception(ZEK::MessageFormatter("Invalid value '%1' of parameter '%2' in embedded "
						"material '%3'.").arg(value).arg(keyword)
						.arg(keywordValue(block, "MATERIAL_NAME")), "[KorProjectImportDialog::importMaterials]");
			}
			PORA::Material material;
			material.readASCII(text, true);
			material.prepareCalculation(true);
			const std::string displayName = embeddedDisplayName(material.m_identification.m_name);
			// the folder may hold the materials of earlier conversions, maybe edited since, or
			// files the user moved away for a while that a project there still refers to: a
			// material goes into a file of a name not taken yet (in any case), nothing is replaced
			const QString dir = QString::fromStdString(embeddedDir.str());
			std::string fileName = embeddedFileName(displayName, counter++);
			while (KorFreeFileName::existsInAnyCase(dir, QString::fromStdString(fileName))
				|| KorFreeFileName::referenced(projectTexts, "materials", QString::fromStdString(fileName)))
			{
				fileName = embeddedFileName(displayName, counter++);
			}
			const ZEK::Path target = embeddedDir / fileName;
			// the name may come from anywhere: the file must stay in the materials directory
			if (target.parentPath() != embeddedDir)
				throw ZEK::Exception(ZEK::MessageFormatter("Invalid material file name '%1'.").arg(fileName),
					"[KorProjectImportDialog::importMaterials]");
			if (!embeddedDir.isDirectory()) {
				if (!embeddedDir.makePath())
					throw ZEK::Exception(ZEK::MessageFormatter("Cannot create directory '%1'.").arg(embeddedDir),
						"[KorProjectImportDialog::importMaterials]");
				m_createdDir = embeddedDir;
			}
			m_writtenFiles.push_back(target);
			material.write(target);
			const double open = material.m_paraStorage[PORA::Material::MP_THETA_POR].value;
			const double effective = material.m_paraStorage[PORA::Material::MP_THETA_EFF].value;
			if (!material.m_paraStorage[PORA::Material::MP_THETA_POR].name.empty()
				&& !material.m_paraStorage[PORA::Material::MP_THETA_EFF].name.empty() && effective > open)
			{
				appendWarning(tr("Embedded material '%1': the effective saturation OEFF (%2 m3/m3) is greater than "
					"the open porosity OPOR (%3 m3/m3); check the material file '%4'.").arg(html(displayName))
					.arg(effective).arg(open).arg(html(fileName)));
			}
			ref.m_filename = ZEK::Path("${Project Directory}/" + materialsDir + "/" + fileName);
			ref.m_color = material.m_identification.m_color;
			ref.m_displayName = displayName;
			appendInfo(tr("Material reference: '%1'").arg(html(material.m_filename.str())));
			appendInfo(tr("--> %1").arg(html(ref.m_filename.str())));
		}
		m_project.m_materials.m_materials.push_back(ref);
	}
}
