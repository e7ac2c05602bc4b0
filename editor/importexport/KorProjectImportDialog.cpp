#include "KorProjectImportDialog.h"
#include "ui_KorProjectImportDialog.h"

#include <QCoreApplication>
#include <QTextCodec>

#include <ZEK/Exception.h>
#include <ZEK/FileReader.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/StringUtils.h>
#include <ZEK/Version.h>

#include <Panelo/Dialogs.h>

#include "KorGuiUtils.h"
#include "KorProjectImportClimateSelectionDialog.h"
#include "KorProjectImportRecords.h"
#include "KorSettings.h"

namespace {

KorProjectImportDialog::Conversion & conversion() {
	static KorProjectImportDialog::Conversion c;
	return c;
}

/*! True when a definition of this name is in the list. */
template <typename T>
bool hasDefinition(const std::vector<T> & definitions, const std::string & name) {
	for (const T & d : definitions)
		if (d.m_name == name)
			return true;
	return false;
}

/*! The error text of an exception: all messages, oldest first, line breaks as "<br>". */
QString messageStackHtml(const std::string & messages) {
	return KorProjectImportDialog::html(messages).replace("\n", "<br>");
}

} // namespace


KorProjectImportDialog::KorProjectImportDialog(QWidget * parent) :
	QDialog(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
	m_ui(new Ui::KorProjectImportDialog)
{
	m_ui->setupUi(this);
	setObjectName("KorProjectImportDialog");
	QFont f = m_ui->textEdit->font();
	f.setStyleHint(QFont::Monospace);
	m_ui->textEdit->setFont(f);
	resize(1024, 768);
	connect(m_ui->pushButtonOpen, &QPushButton::clicked, this, &QDialog::accept);
	connect(m_ui->pushButtonClose, &QPushButton::clicked, this, &QDialog::reject);
}


KorProjectImportDialog::~KorProjectImportDialog() = default;


int KorProjectImportDialog::convert(QString & fileName) {
	if (conversion())
		return conversion()(fileName);
	return convertProject(fileName);
}


void KorProjectImportDialog::setConversion(Conversion c) {
	conversion() = std::move(c);
}


void KorProjectImportDialog::appendInfo(const QString & text) {
	m_log += text + "<br>";
}


void KorProjectImportDialog::appendWarning(const QString & text) {
	m_log += "<span style=\"color:#FFA500\">" + text + "</span><br>";
}


void KorProjectImportDialog::appendError(const QString & text) {
	m_log += "<span style=\"color:#D00000\">" + text + "</span><br>";
}


QString KorProjectImportDialog::html(const std::string & text) {
	return QString::fromStdString(text).toHtmlEscaped();
}


void KorProjectImportDialog::showLog() {
	m_ui->textEdit->setHtml(m_log + "</p></body></html>");
}


int KorProjectImportDialog::convertProject(QString & fileName) {
	m_ui->pushButtonOpen->setEnabled(false);
	m_ui->textEdit->setPlainText(tr("Converting KORVINA 5 project:\n%1").arg(fileName));
	show();
	QCoreApplication::processEvents();

	m_log = "<html><body><p>";
	const ZEK::Path sourcePath(fileName.trimmed().toStdString());
	appendInfo(tr("Reading '%1'").arg(html(sourcePath.str())));

	m_lines.clear();
	m_sections.clear();
	bool readOk = false;
	try {
		readOk = ZEK::FileReader::readAllLines(sourcePath, m_lines, std::vector<std::string>()) >= 0;
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
	}
	if (!readOk) {
		Panelo::Dialogs::critical(this, tr("Converter error"),
			tr("Cannot open/read project file '%1'.").arg(fileName));
		return 0;
	}

	ZEK::Path proposedTarget = sourcePath.withoutExtension();
	proposedTarget.addExtension("k6p");
	m_sourceDir = sourcePath.parentPath();
	const QString targetName = Panelo::Dialogs::getSaveFileName(this, tr("Select target project file path"),
		QString::fromStdString(proposedTarget.str()), tr("Korvina Project files (*.k6p)"),
		KorGuiUtils::fileDialogOptions());
	if (targetName.isEmpty()) {
		close();
		return 0;
	}

	fileName = targetName;
	const ZEK::Path targetPath(fileName.trimmed().toStdString());
	m_project = KORVINA::Project();
	m_targetDir = targetPath.parentPath();
	m_materialsDir = ZEK::Path("materials");

	const KorSettings * settings = KorSettings::instance();
	if (settings != nullptr) {
		for (int i = 0; i < KorSettings::NUM_DirectoryTypes; ++i) {
			const QString dir = settings->directory(i);
			if (!dir.isEmpty())
				m_project.m_placeholders[KorSettings::PLACEHOLDER_NAMES[i]] = ZEK::Path(dir.toStdString());
		}
	}

	try {
		const std::string versionLine = findKeywordLine(m_lines, "FILE_VERSION");
		if (versionLine.empty()) {
			appendWarning(tr("Missing file version number, conversion may fail for too old projects."));
		}
		else {
			unsigned int major = 0, minor = 0, patch = 0;
			if (!ZEK::Version::readMajorMinorPatch(lineValue(versionLine), major, minor, patch)
				|| major < 5 || (major == 5 && minor < 8))
			{
				Panelo::Dialogs::critical(this, tr("Converter error"),
					tr("Minimum supported project version number is 5.8.x (current %1).\n")
						.arg(QString::fromStdString(versionLine))
					+ tr("Please use KORVINA 5 to upgrade older projects to at least version 5.8\n"
						 "before importing them to KORVINA 6!"));
				return 0;
			}
			if (major == 5 && (minor < 9 || (minor == 9 && patch < 3))) {
				QTextCodec * latin9 = QTextCodec::codecForName("ISO-8859-15");
				for (std::string & line : m_lines)
					line = latin9->toUnicode(line.data(), static_cast<int>(line.size())).toStdString();
			}
		}

		static const std::vector<std::string> SECTION_NAMES = { "PROJECT_INFO", "DIRECTORIES", "INIT",
			"MATERIALS", "CONDITIONS", "DISCRETISATION", "OUTPUTS", "ASSIGNMENTS" };
		ZEK::explode_sections(m_lines, SECTION_NAMES, m_sections, "#;");

		BCAssignmentMap bcAssignments;
		importMaterials();
		importDisc(bcAssignments);
		importInit();
		importConditions(bcAssignments);
		importOutputs();

		m_ui->pushButtonOpen->setEnabled(true);
		const QString logCopy = m_log;
		showLog();
		show();

		KorProjectImportClimateSelectionDialog climateSelection(this);
		climateSelection.selectClimateData(m_project.m_conditions.m_climateConditions);
		m_project.m_init.m_climateDataFilePath = ZEK::Path(climateSelection.climateDataFilePath().toStdString());
		m_log = logCopy;

		redirectClimateReferences(climateSelection.selectedClimateConditions());
		removeUnresolvedAssignments();
		showLog();

		const bool writeComplete = settings != nullptr && settings->m_writeCompleteProject;
		try {
			m_project.writeXML(targetPath.str(), writeComplete);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Error writing new project file '%1'.").arg(targetPath),
				"[KorProjectImportDialog::convert]");
		}
	}
	catch (ZEK::Exception & ex) {
		appendError(tr("Error during project conversion. Detailed error message:"));
		appendError(messageStackHtml(ex.messageStackText()));
		showLog();
		// no project file to open, also when only the writing failed
		m_ui->pushButtonOpen->setEnabled(false);
	}
	catch (std::exception & ex) {
		appendError(tr("Error during project conversion. Detailed error message:"));
		appendError(messageStackHtml(ex.what()));
		showLog();
		m_ui->pushButtonOpen->setEnabled(false);
	}

	return Panelo::Dialogs::exec(*this);
}


void KorProjectImportDialog::redirectClimateReferences(const std::vector<bool> & ticked) {
	const std::vector<KORVINA::ClimateCond> & climateConds = m_project.m_conditions.m_climateConditions;
	// the location reference of a ticked climate condition, or nothing
	auto substitute = [&](std::string & reference) {
		if (reference.empty())
			return false;
		for (std::size_t i = 0; i < climateConds.size(); ++i) {
			if (climateConds[i].m_name != reference)
				continue;
			if (i >= ticked.size() || !ticked[i])
				return false;
			reference = KORVINA::ClimateCond::locationDataName(climateConds[i].m_type);
			return true;
		}
		return false;
	};
	for (KORVINA::BoundaryCond & bc : m_project.m_conditions.m_boundaryConditions)
		for (std::string & reference : bc.m_ccReferences)
			if (substitute(reference))
				appendInfo(tr("Referencing climate condition '%1' from boundary condition '%2'")
					.arg(html(reference), html(bc.m_name)));
	for (KORVINA::FieldCond & fc : m_project.m_conditions.m_fieldConditions)
		for (std::string & reference : fc.m_ccReferences)
			if (substitute(reference))
				appendInfo(tr("Referencing climate condition '%1' from field condition '%2'")
					.arg(html(reference), html(fc.m_name)));
}


void KorProjectImportDialog::removeUnresolvedAssignments() {
	const KORVINA::Conditions & conditions = m_project.m_conditions;
	std::vector<KORVINA::Assignment> kept;
	for (const KORVINA::Assignment & a : m_project.m_assignments.m_assignments) {
		const std::string & ref = a.m_reference;
		QString error;
		switch (a.m_type) {
			case KORVINA::Assignment::AT_Material : {
				bool found = ref == "VOID";
				for (const KORVINA::MaterialReference & m : m_project.m_materials.m_materials)
					found = found || m.m_displayName == ref;
				if (!found)
					error = tr("Material definition '%1' not converted, removing assignment to it.");
			} break;
			case KORVINA::Assignment::AT_InitialCondition :
				if (!hasDefinition(conditions.m_initialConditions, ref))
					error = tr("Initial condition definition '%1' not converted, removing assignment to it.");
				break;
			case KORVINA::Assignment::AT_FieldCondition :
				if (!hasDefinition(conditions.m_fieldConditions, ref))
					error = tr("Field condition definition '%1' not converted, removing assignment to it.");
				break;
			case KORVINA::Assignment::AT_ContactCondition :
				if (!hasDefinition(conditions.m_contactConditions, ref))
					error = tr("Contact condition definition '%1' not converted, removing assignment to it.");
				break;
			case KORVINA::Assignment::AT_Output :
				if (!hasDefinition(m_project.m_outputs.m_outputFiles, ref))
					error = tr("Output definition '%1' not converted, removing assignment to it.");
				break;
			default : ;
		}
		if (error.isEmpty())
			kept.push_back(a);
		else
			appendError(error.arg(html(ref)));
	}
	m_project.m_assignments.m_assignments.swap(kept);
}
