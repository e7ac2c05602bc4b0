/*
 * Converts a version-5 project into a new project file and reports each step in an HTML log.
 * convertProject() reads the lines, asks for the target, settles the text encoding, splits the
 * sections, imports them into m_project, repairs names and references, writes the file, reads it
 * back and has the solver initialise it. The steps share m_lines, m_sections, m_project and m_log,
 * so their order matters. Exceptions from the conversion end in the log; material files written by
 * then are removed unless the project file exists already.
 */
#include "KorProjectImportDialog.h"
#include "ui_KorProjectImportDialog.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QTextCodec>

#include <ZEK/Exception.h>
#include <ZEK/FileReader.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/StringUtils.h>
#include <ZEK/Version.h>

#include <KORVINA/FileNameCheck.h>

#include <Panelo/Dialogs.h>

#include "KorGuiUtils.h"
#include "KorImportSolverCheck.h"
#include "KorProjectImportClimateSelectionDialog.h"
#include "KorProjectImportRecords.h"
#include "KorRunningSolverCheck.h"
#include "KorSettings.h"

namespace {

// Empty until setConversion() fills it; a function-local static is constructed on first use and so
// does not depend on the order of static initialisation.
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

/*! True when every line is UTF-8 text; otherwise line is the number (from 1) of the first other one. */
bool isUtf8(const std::vector<std::string> & lines, std::size_t & line) {
	QTextCodec * utf8 = QTextCodec::codecForName("UTF-8");
	for (std::size_t i = 0; i < lines.size(); ++i) {
		// A new state per line keeps the lines independent. The Latin-9 byte E9 (e acute) at the
		// end of a line starts a UTF-8 character that never completes: it counts in
		// remainingChars, not in invalidChars, so both must be tested.
		QTextCodec::ConverterState state;
		utf8->toUnicode(lines[i].data(), static_cast<int>(lines[i].size()), &state);
		if (state.invalidChars > 0 || state.remainingChars > 0) {
			line = i + 1;
			return false;
		}
	}
	return true;
}

/*! Decodes every line from ISO 8859-15 and stores it as UTF-8. */
void decodeLatin9(std::vector<std::string> & lines) {
	// Each byte is one character here, so UTF-8 text would be garbled instead of refused: the two
	// bytes C3 A9 of one letter would become two letters. The lines must therefore not be decoded
	// twice.
	QTextCodec * latin9 = QTextCodec::codecForName("ISO-8859-15");
	for (std::string & line : lines)
		line = latin9->toUnicode(line.data(), static_cast<int>(line.size())).toStdString();
}

/*! The name with control characters shown as "?", for log lines. */
std::string shownName(const std::string & name) {
	std::string shown;
	for (char c : name) {
		// Where char is signed, the bytes of multi-byte UTF-8 characters are negative; without the
		// cast they would count as control characters.
		const unsigned char u = static_cast<unsigned char>(c);
		shown += (u < 0x20 || u == 0x7f) ? '?' : c;
	}
	return shown;
}

/*! The longest name (in bytes, UTF-8) that becomes a file name, as the project reader takes it. */
const std::size_t MAX_FILE_NAME_BYTES = KORVINA::MAX_FILE_NAME_BYTES;

/*! The first bytes of a UTF-8 text, at most count, not ending inside a character. */
std::string utf8Prefix(const std::string & text, std::size_t count) {
	if (text.size() <= count)
		return text;
	// text[count] is the first byte cut off. If it is a continuation byte (10xxxxxx), the cut lies
	// inside a character and moves back to its first byte. With the bytes 61 C3 A9 and count 2, A9
	// moves the cut to 1, and only "a" is left.
	while (count > 0 && (static_cast<unsigned char>(text[count]) & 0xC0) == 0x80)
		--count;
	return text.substr(0, count);
}

/*! True when the name can be a file name by the engine's rule (an output's name by the rule of
	outputs); otherwise the reason. */
bool isFileName(const std::string & name, std::string & reason, bool output = false) {
	return output ? KORVINA::isSafeOutputFileName(name, &reason) : KORVINA::isSafeFileName(name, &reason);
}

/*! A name that the engine accepts as file name, made from the name: control characters and path
	separators become "_", ".." becomes "._", a long name is shortened; "_1", "_2", ... is appended
	until taken() is false. */
std::string safeFileName(const std::string & name, const std::function<bool(const std::string &)> & taken) {
	std::string base;
	for (char c : name) {
		const unsigned char u = static_cast<unsigned char>(c);
		base += (u < 0x20 || u == 0x7f || c == '/' || c == '\\') ? '_' : c;
	}
	// The search starts again after each replacement, so overlapping dots are found too: "a..b"
	// becomes "a._b" and "..." becomes "._.". Each pass removes one dot, so the loop ends.
	for (std::size_t pos = base.find(".."); pos != std::string::npos; pos = base.find(".."))
		base[pos + 1] = '_';
	if (base == ".")
		base = "_";
	// room for the number
	if (base.size() > MAX_FILE_NAME_BYTES)
		base = utf8Prefix(base, MAX_FILE_NAME_BYTES - 8);
	std::string result = base;
	// The definition being renamed still has its old name in the list while taken() runs. A name
	// that the replacements leave unchanged therefore counts as taken and gets a number.
	for (unsigned int n = 1; taken(result); ++n)
		result = base + "_" + std::to_string(n);
	return result;
}

/*! The error text of an exception: all messages, oldest first, line breaks as "<br>". */
QString messageStackHtml(const std::string & messages) {
	// Escaping comes first; the other way round the inserted "<br>" would be escaped and shown as
	// text.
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


// An empty function brings the built-in conversion back, because convert() tests for one before
// calling it.
void KorProjectImportDialog::setConversion(Conversion c) {
	conversion() = std::move(c);
}


// The three append methods take HTML. Names and other texts of a file must go through html()
// first, or a name such as "a<b" would be read as markup.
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
	// The closing tags are added only to the text shown, so m_log stays open and later steps can
	// append to it.
	m_ui->textEdit->setHtml(m_log + "</p></body></html>");
}


// fileName comes in as the source path and leaves as the target path. It changes once a target is
// chosen and no running solver is found there, and it keeps the new value even when the conversion
// fails afterwards.
int KorProjectImportDialog::convertProject(QString & fileName) {
	m_ui->pushButtonOpen->setEnabled(false);
	m_ui->textEdit->setPlainText(tr("Converting KORVINA 5 project:\n%1").arg(fileName));
	show();
	// Lets the window be drawn before the file is read, which blocks the event loop.
	QCoreApplication::processEvents();

	m_log = "<html><body><p>";
	const ZEK::Path sourcePath(fileName.trimmed().toStdString());
	appendInfo(tr("Reading '%1'").arg(html(sourcePath.str())));

	m_lines.clear();
	m_sections.clear();
	bool readOk = false;
	try {
		// A negative result and an exception are treated alike: both leave readOk false.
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

	// nothing is written where a running solver keeps its files: the project file and its materials
	const QFileInfo targetInfo(targetName.trimmed());
	// These are the names this conversion writes in the target directory; "materials" must agree
	// with m_materialsDir below, or the check would look in the wrong place.
	const QStringList writtenNames = { targetInfo.fileName(), QString("materials") };
	const QString running = KorRunningSolverCheck::runningSolverAt(targetInfo.absolutePath(), writtenNames);
	if (!running.isEmpty()) {
		Panelo::Dialogs::critical(this, tr("Converter error"), running);
		close();
		return 0;
	}

	fileName = targetName;
	const ZEK::Path targetPath(fileName.trimmed().toStdString());
	m_project = KORVINA::Project();
	// Both members tell removeWrittenFiles() what to delete. Left over from an earlier conversion
	// in the same dialog, they would make a failure now delete that project's materials.
	m_writtenFiles.clear();
	m_createdDir = ZEK::Path();
	m_runnable = true;
	// Decides in the handlers below whether the material files are removed; once the project file
	// is written, it refers to them.
	bool projectWritten = false;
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
		std::size_t badLine = 0;
		if (versionLine.empty()) {
			appendWarning(tr("Missing file version number, conversion may fail for too old projects."));
			// older files were ISO 8859-15: text that is no UTF-8 is taken as such
			if (!isUtf8(m_lines, badLine)) {
				decodeLatin9(m_lines);
				appendWarning(tr("Line %1 is not UTF-8 text, the file was read as ISO 8859-15 (Latin-9) text.")
					.arg(badLine));
			}
		}
		else {
			unsigned int major = 0, minor = 0, patch = 0;
			// 5.7.4 is refused, 5.8.0 is accepted; a version text that cannot be parsed is refused
			// like an old one.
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
			// Versions 5.8.x and 5.9.0 to 5.9.2 are decoded as ISO 8859-15 without a test. From
			// 5.9.3 on the lines must be UTF-8, and one that is not ends the conversion.
			if (major == 5 && (minor < 9 || (minor == 9 && patch < 3)))
				decodeLatin9(m_lines);
			else if (!isUtf8(m_lines, badLine))
				throw ZEK::Exception(ZEK::MessageFormatter("Line %1 is not UTF-8 text, as a project file of version "
					"%2 must be.").arg(static_cast<unsigned int>(badLine)).arg(lineValue(versionLine)),
					"[KorProjectImportDialog::convert]");
		}

		static const std::vector<std::string> SECTION_NAMES = { "PROJECT_INFO", "DIRECTORIES", "INIT",
			"MATERIALS", "CONDITIONS", "DISCRETISATION", "OUTPUTS", "ASSIGNMENTS" };
		// before the sections are split up: a file cut inside its first section has no sections
		checkComplete(sourcePath, SECTION_NAMES);
		ZEK::explode_sections(m_lines, SECTION_NAMES, m_sections, "#;");

		BCAssignmentMap bcAssignments;
		importMaterials();
		importDisc(bcAssignments);
		importInit();
		importConditions(bcAssignments);
		importOutputs();
		// Definitions must be removed before the climate dialog runs: its flags belong to
		// positions in m_climateConditions, and a condition erased later would shift them. Unnamed
		// definitions go before the renaming, so that none of them is given an invented name.
		removeUnnamedDefinitions();
		renameUnsafeFileNames();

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
		checkMaterialCoverage();
		reportUnusedDefinitions();
		showLog();

		// a run may have started while the climate data was chosen
		const QString runningNow = KorRunningSolverCheck::runningSolverAt(targetInfo.absolutePath(), writtenNames);
		// Thrown and not just reported, so that the handler below removes the material files
		// already written; projectWritten is still false.
		if (!runningNow.isEmpty())
			throw ZEK::Exception(runningNow.toStdString(), "[KorProjectImportDialog::convert]");
		const bool writeComplete = settings != nullptr && settings->m_writeCompleteProject;
		try {
			m_project.writeXML(targetPath.str(), writeComplete);
			// Set directly after the writing: when readBack() fails later, the project file and
			// its materials stay on disk, though the project is not offered for opening.
			projectWritten = true;
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Error writing new project file '%1'.").arg(targetPath),
				"[KorProjectImportDialog::convert]");
		}
		// only a project the editor can open may be offered for opening
		readBack(targetPath);
		// and only one the solver takes
		checkWithSolver(targetPath);
		// checkWithSolver() disables the button itself on a refusal. This covers a project that
		// was marked as not runnable, even when the solver accepts it.
		if (!m_runnable)
			m_ui->pushButtonOpen->setEnabled(false);
		showLog();
	}
	catch (ZEK::Exception & ex) {
		appendError(tr("Error during project conversion. Detailed error message:"));
		appendError(messageStackHtml(ex.messageStackText()));
		// no project refers to the material files written so far
		if (!projectWritten)
			removeWrittenFiles();
		showLog();
		// no project file to open, also when only the writing failed
		m_ui->pushButtonOpen->setEnabled(false);
	}
	catch (std::exception & ex) {
		// Exceptions of other types have no message stack, only what(); the cleaning up is the
		// same as above.
		appendError(tr("Error during project conversion. Detailed error message:"));
		appendError(messageStackHtml(ex.what()));
		if (!projectWritten)
			removeWrittenFiles();
		showLog();
		m_ui->pushButtonOpen->setEnabled(false);
	}

	// Reached after success and after a failure in the log, so the user can read it in both cases;
	// the state of the Open button tells them apart.
	return Panelo::Dialogs::exec(*this);
}


// Called from the exception handlers of convertProject(). The error codes keep the file system
// calls from throwing out of a handler; a file that cannot be removed is left behind without a
// message.
void KorProjectImportDialog::removeWrittenFiles() {
	for (const ZEK::Path & file : m_writtenFiles) {
		std::error_code ec;
		std::filesystem::remove(std::filesystem::path(file.str()), ec);
	}
	m_writtenFiles.clear();
	// The files must be gone before this point, or the directory would not be empty. Something
	// else stored there keeps the directory in place, and so does a failed test, which sets ec.
	if (m_createdDir.isValid()) {
		std::error_code ec;
		if (std::filesystem::is_empty(std::filesystem::path(m_createdDir.str()), ec) && !ec)
			std::filesystem::remove(std::filesystem::path(m_createdDir.str()), ec);
	}
	m_createdDir = ZEK::Path();
}


void KorProjectImportDialog::redirectClimateReferences(const std::vector<bool> & ticked) {
	const std::vector<KORVINA::ClimateCond> & climateConds = m_project.m_conditions.m_climateConditions;
	// the location reference of a ticked climate condition, or nothing
	auto substitute = [&](std::string & reference) {
		if (reference.empty())
			return false;
		// The first condition of the name decides. If it is not ticked, a later one with the same
		// name is not tried.
		for (std::size_t i = 0; i < climateConds.size(); ++i) {
			if (climateConds[i].m_name != reference)
				continue;
			if (i >= ticked.size() || !ticked[i])
				return false;
			// Overwrites the reference inside the boundary or field condition. The log lines below
			// are built afterwards and therefore show the new name, not the old one.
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


void KorProjectImportDialog::removeUnnamedDefinitions() {
	KORVINA::Conditions & conditions = m_project.m_conditions;
	// without a name no reference can reach a definition: each goes with a red line
	auto removeUnnamed = [this](auto & definitions, const QString & message) {
		// Counts all definitions, kept ones too, so the message gives the position in the list
		// before removal: for "A", "", "B", "" it reports 2 and 4. It is captured by reference,
		// because remove_if may copy the predicate.
		std::size_t number = 0;
		definitions.erase(std::remove_if(definitions.begin(), definitions.end(), [&](const auto & d) {
			++number;
			// A name made only of blanks counts as no name.
			if (!ZEK::trimmed(d.m_name).empty())
				return false;
			appendError(message.arg(number));
			return true;
		}), definitions.end());
	};
	removeUnnamed(conditions.m_climateConditions, tr("Climate condition %1 has no name, skipped."));
	removeUnnamed(conditions.m_boundaryConditions, tr("Boundary condition %1 has no name, skipped."));
	removeUnnamed(conditions.m_initialConditions, tr("Initial condition %1 has no name, skipped."));
	removeUnnamed(conditions.m_fieldConditions, tr("Field condition %1 has no name, skipped."));
	removeUnnamed(conditions.m_contactConditions, tr("Contact condition %1 has no name, skipped."));
}


void KorProjectImportDialog::renameUnsafeFileNames() {
	KORVINA::Conditions & conditions = m_project.m_conditions;
	std::vector<KORVINA::ClimateCond> & climateConds = conditions.m_climateConditions;
	for (KORVINA::ClimateCond & cc : climateConds) {
		std::string reason;
		if (isFileName(cc.m_name, reason))
			continue;
		const std::string oldName = cc.m_name;
		// A refused name "a/b" becomes "a_b", or "a_b_1" when another climate condition is already
		// called "a_b".
		cc.m_name = safeFileName(oldName, [&climateConds](const std::string & name) {
			return hasDefinition(climateConds, name); });
		appendWarning(tr("Climate condition name '%1' cannot be used as file name (%2), renamed to '%3'.")
			.arg(html(shownName(oldName)), html(reason), html(cc.m_name)));
		// References are plain names, so each one must follow the renaming; one left with the old
		// name would no longer find its condition.
		for (KORVINA::BoundaryCond & bc : conditions.m_boundaryConditions)
			std::replace(std::begin(bc.m_ccReferences), std::end(bc.m_ccReferences), oldName, cc.m_name);
		for (KORVINA::FieldCond & fc : conditions.m_fieldConditions)
			std::replace(std::begin(fc.m_ccReferences), std::end(fc.m_ccReferences), oldName, cc.m_name);
	}

	// the results of an output are written to a file of its name, which must not be empty or "."
	std::vector<KORVINA::OutputFile> & outputs = m_project.m_outputs.m_outputFiles;
	for (KORVINA::OutputFile & of : outputs) {
		std::string reason;
		// Tested before the engine's rule, because these names leave nothing to build a new one
		// from. The first such output becomes "Output" and the next "Output_1", unless those names
		// are in use.
		const bool noName = of.m_name.empty() || of.m_name == ".";
		if (noName)
			reason = tr("the name is empty").toStdString();
		else if (isFileName(of.m_name, reason, true))
			continue;
		const std::string oldName = of.m_name;
		const auto taken = [&outputs](const std::string & name) { return hasDefinition(outputs, name); };
		of.m_name = safeFileName(noName ? std::string("Output") : oldName, taken);
		// of ".k6o" nothing is left for the result file
		if (!KORVINA::isSafeOutputFileName(of.m_name))
			of.m_name = safeFileName("Output", taken);
		appendWarning(tr("Output name '%1' cannot be used as file name (%2), renamed to '%3'.")
			.arg(html(shownName(oldName)), html(reason), html(of.m_name)));
		// Only output assignments are changed: a material or condition may have the same name, and
		// its assignments must keep it.
		for (KORVINA::Assignment & a : m_project.m_assignments.m_assignments)
			if (a.m_type == KORVINA::Assignment::AT_Output && a.m_reference == oldName)
				a.m_reference = of.m_name;
	}
}


// Only reports what it finds: a file that seems cut off gives a red line in the log, and the
// conversion goes on with what is there.
void KorProjectImportDialog::checkComplete(const ZEK::Path & sourcePath, const std::vector<std::string> & sectionNames) {
	// the section of the last line that is not empty
	std::string lastSection;
	std::size_t lastLine = 0;
	bool assignments = false;
	for (std::size_t i = 0; i < m_lines.size(); ++i) {
		const std::string line = ZEK::trimmed(m_lines[i]);
		if (line.empty())
			continue;
		lastLine = i + 1;
		// a section header as the section reader takes it: "[NAME]", "NAME" or "NAME="
		std::string name = line;
		// Works on a copy and changes it in place. A line counts as a header only when the result
		// is one of the known section names, so other lines leave lastSection alone.
		ZEK::extractSectionTitle(name);
		if (std::find(sectionNames.begin(), sectionNames.end(), name) != sectionNames.end()) {
			lastSection = name;
			assignments = assignments || name == "ASSIGNMENTS";
		}
	}
	// a file written out in full ends with a line end after the assignments, its last section
	bool lineEnd = true;
	// The file is opened again because m_lines does not tell whether the last line had a line end.
	// Binary mode leaves the last byte as it is. If the file cannot be opened or is empty, lineEnd
	// stays true and only the missing section is reported.
	std::ifstream in(sourcePath.str(), std::ios::binary | std::ios::ate);
	if (in && in.tellg() > 0) {
		in.seekg(-1, std::ios::end);
		const int c = in.get();
		lineEnd = c == '\n' || c == '\r';
	}
	if (lineEnd && assignments)
		return;
	const QString section = lastSection.empty() ? tr("(none)") : QString::fromStdString("[" + lastSection + "]");
	// When both signs are present, the missing line end is reported, since it also gives the line
	// number.
	if (!lineEnd)
		appendError(tr("The file ends inside section %1: line %2 has no line end, the file seems to be cut off.")
			.arg(html(section.toStdString())).arg(lastLine));

	else
		appendError(tr("The file ends inside section %1: section [ASSIGNMENTS] is missing, the file seems to be cut "
			"off.").arg(html(section.toStdString())));
}


// Sorts the outcome into four cases. A check that started but did not finish, and a refusal or
// crash, disable the Open button; a solver that did not start only gives a warning; a passed check
// adds nothing to the log.
void KorProjectImportDialog::checkWithSolver(const ZEK::Path & targetPath) {
	appendInfo(tr("Initialising the converted project in the solver"));
	const KorImportSolverCheck::Result check = KorImportSolverCheck::testInit(QString::fromStdString(targetPath.str()),
		this);
	if (check.m_started && !check.m_ran) {
		// written, but not known to run: not offered as if it had been checked
		appendError(tr("The solver's check of the converted project did not finish: %1 The project was written to "
			"'%2', but is not offered for opening.").arg(html(check.m_reason.toStdString()), html(targetPath.str())));
		m_ui->pushButtonOpen->setEnabled(false);
		return;
	}
	// A solver that is not there says nothing about the project, so the button keeps its state.
	if (!check.m_ran) {
		appendWarning(tr("The converted project could not be checked by the solver: %1").arg(html(check.m_reason.toStdString())));
		return;
	}
	if (check.m_passed)
		return;
	appendError(tr("The solver cannot initialise the converted project:"));
	appendError(html(check.m_reason.toStdString()).replace("\n", "<br>"));
	m_ui->pushButtonOpen->setEnabled(false);
}


void KorProjectImportDialog::readBack(const ZEK::Path & targetPath) {
	try {
		// A separate object, so that reading and clean() do not change m_project.
		KORVINA::Project project;
		project.readXML(targetPath);
		project.GUISanityChecks();
		for (const KORVINA::OutputGrid & grid : project.m_outputs.m_grids) {
			// The loop variable is const and setupIntervals() changes the grid, so the work is
			// done on a copy; the intervals are set up before the parameters are checked.
			KORVINA::OutputGrid g = grid;
			g.setupIntervals();
			g.checkParameters();
		}
		// the engine's checks of the definitions it uses
		project.clean();
		project.checkParameters();
	}
	catch (ZEK::Exception & ex) {
		// Goes on to the handler in convertProject(), which disables the Open button; the written
		// file is not removed.
		throw ZEK::Exception(ex, ZEK::MessageFormatter("The converted project '%1' cannot be read back.")
			.arg(targetPath), "[KorProjectImportDialog::convert]");
	}
}


// Copies the assignments that resolve and swaps the list in at the end, so nothing is erased while
// the loop runs and the order is kept. An empty error text means that the assignment stays.
void KorProjectImportDialog::removeUnresolvedAssignments() {
	const KORVINA::Conditions & conditions = m_project.m_conditions;
	std::vector<KORVINA::Assignment> kept;
	for (const KORVINA::Assignment & a : m_project.m_assignments.m_assignments) {
		const std::string & ref = a.m_reference;
		QString error;
		switch (a.m_type) {
			case KORVINA::Assignment::AT_Material : {
				// "VOID" needs no material definition and is accepted as it is.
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
			// Assignments of other types are kept without a check.
			default : ;
		}
		if (error.isEmpty())
			kept.push_back(a);
		else
			appendError(error.arg(html(ref)));
	}
	m_project.m_assignments.m_assignments.swap(kept);
}


void KorProjectImportDialog::reportUnusedDefinitions() {
	const std::vector<KORVINA::Assignment> & assignments = m_project.m_assignments.m_assignments;
	// Type and name must both match, because definitions of different types may share a name.
	auto assigned = [&assignments](KORVINA::Assignment::type_t type, const std::string & name) {
		for (const KORVINA::Assignment & a : assignments)
			if (a.m_type == type && a.m_reference == name)
				return true;
		return false;
	};
	// a definition nothing uses is no fault of its own, but often the sign of assignments lost
	QStringList unused;
	for (const KORVINA::MaterialReference & m : m_project.m_materials.m_materials)
		if (!assigned(KORVINA::Assignment::AT_Material, m.m_displayName))
			unused << tr("material '%1'").arg(html(m.m_displayName));
	const KORVINA::Conditions & conditions = m_project.m_conditions;
	for (const KORVINA::BoundaryCond & bc : conditions.m_boundaryConditions) {
		bool used = false;
		// Boundary conditions are referenced by interfaces and not by assignments, so those lists
		// are searched instead.
		for (const KORVINA::Interface & iface : conditions.m_interfaces)
			used = used || std::find(iface.m_bcReferences.begin(), iface.m_bcReferences.end(), bc.m_name)
				!= iface.m_bcReferences.end();
		if (!used)
			unused << tr("boundary condition '%1'").arg(html(bc.m_name));
	}
	for (const KORVINA::InitialCond & ic : conditions.m_initialConditions)
		if (!assigned(KORVINA::Assignment::AT_InitialCondition, ic.m_name))
			unused << tr("initial condition '%1'").arg(html(ic.m_name));
	for (const KORVINA::FieldCond & fc : conditions.m_fieldConditions)
		if (!assigned(KORVINA::Assignment::AT_FieldCondition, fc.m_name))
			unused << tr("field condition '%1'").arg(html(fc.m_name));
	for (const KORVINA::ContactCond & cc : conditions.m_contactConditions)
		if (!assigned(KORVINA::Assignment::AT_ContactCondition, cc.m_name))
			unused << tr("contact condition '%1'").arg(html(cc.m_name));
	for (const KORVINA::OutputFile & of : m_project.m_outputs.m_outputFiles)
		if (!assigned(KORVINA::Assignment::AT_Output, of.m_name))
			unused << tr("output '%1'").arg(html(of.m_name));
	// The names were escaped when they were collected. A second html() call would turn "&lt;" into
	// visible text.
	for (const QString & name : unused)
		appendWarning(tr("The definition of %1 is not used by any assignment.").arg(name));
}
