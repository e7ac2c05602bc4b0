/*
 * Gathers what the reports need to know about a simulation run: how far it got, which
 * moisture-mass series it left, and whether its results still fit the project in memory.
 * setProject() stores the project and its balance flags; load() then rebuilds the rest from disk,
 * so it has to follow setProject() and be repeated to see newer results. load() derives the paths
 * from the project file, judges where the results come from, then reads the series through
 * appendSeries() and readWholeFile(). Trouble with a file is collected in members for display
 * instead of ending the load. The series are read even when m_resultsOfAnotherProject is set, so a
 * user of the data has to look at that flag first.
 */
#include "KorOutputReportData.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/StringUtils.h>

#include <KORVINA/Assignments.h>
#include <KORVINA/InputRecord.h>
#include <KORVINA/Project.h>
#include <TABLO/GeoFile.h>
#include <TABLO/Tablo.h>

#include <Panelo/Dialogs.h>

#include "KorProjectHandler.h"

namespace {

/*! Both times agree within the tolerance of the restart time check. */
bool sameTime(double a, double b) {
	// The tolerance is absolute, in seconds. A NaN on either side fails both comparisons and
	// counts as a different time.
	return a <= b + 1e-10 && b <= a + 1e-10;
}

} // namespace


void KorOutputReportData::setProject(const KORVINA::Project * project) {
	m_project = project;
	// The flags are cleared before the null check, so taking the project away also takes its
	// balance equations away.
	m_heatBalance = false;
	m_moistureBalance = false;
	if (project == nullptr)
		return;
	const std::string & module = project->m_init.m_balanceEquationModule;
	// The search ignores case and gives -1 for no match; a module name holding both words sets
	// both flags.
	m_heatBalance = ZEK::findNoCase(module, "Heat") != -1;
	m_moistureBalance = ZEK::findNoCase(module, "Moisture") != -1;
}


// All results are reset before the first early return, so a load that stops early leaves an empty
// state and no remains of the run shown before. layerCount sets how many single-layer files are
// looked for.
void KorOutputReportData::load(unsigned int layerCount) {
	// the user's layer choice survives the reload
	std::map<int, bool> selectedByLayer;
	// emplace() keeps the first entry of a layer. The two total series share layer -1, so the one
	// loaded first decides the choice for both after the reload.
	for (const KorMoistureMassSeries & s : m_series)
		selectedByLayer.emplace(s.m_layer, s.m_selected);
	m_series.clear();
	m_massDigitsKnown = true;
	m_unreadableFiles.clear();
	m_cutFiles.clear();
	m_resultsMismatch.clear();
	m_resultsOfAnotherProject = false;
	m_resultsDirectory = ZEK::Path();
	m_outputRoot = ZEK::Path();
	m_projectDirectory = ZEK::Path();
	m_resultsAvailable = false;
	m_finished = false;
	m_totalAccumulation = false;
	m_singleAccumulation = false;
	m_restartTime = 0;
	m_runStart = 0;
	m_availableTime = 0;
	m_layerCount = layerCount;
	m_simulationDuration = 0;
	if (m_project == nullptr)
		return;

	// The path stored in the project comes first; the handler's path is only the fallback for a
	// project that carries none.
	ZEK::Path projectFile(m_project->m_projectFile);
	if (!projectFile.isValid() && KorProjectHandler::instance() != nullptr)
		projectFile = ZEK::Path(KorProjectHandler::instance()->projectFile().toStdString());
	if (!projectFile.isValid()) {
		// load() does not reset this flag, so repeated reloads without a project file show the
		// dialog once per object.
		if (!m_outputRootWarningShown) {
			m_outputRootWarningShown = true;
			Panelo::Dialogs::critical(nullptr,
				QCoreApplication::translate("KorOutputReportData", "Output report error"),
				QCoreApplication::translate("KorOutputReportData", "Cannot access output directory"));
		}
		return;
	}

	// The output folder is the project path without its extension: results of /work/wall.ext lie
	// in /work/wall/results, its restart file is /work/wall/var/restart.bin.
	const ZEK::Path outputRoot = projectFile.withoutExtension();
	m_outputRoot = outputRoot;
	m_projectDirectory = projectFile.absolutePath().parentPath();
	const ZEK::Path restartFile = outputRoot / "var" / "restart.bin";
	m_resultsDirectory = outputRoot / "results";
	// Both the folder and the restart file are needed here. The series below are still looked for
	// without the restart file, as a stopped run may have left rows.
	m_resultsAvailable = m_resultsDirectory.isDirectory() && restartFile.isFile();
	m_restartTime = lastRestartTime(restartFile);
	m_simulationDuration = m_project->m_init.m_interval.duration();
	// Row times include the start of the interval, the restart time and the duration do not, so
	// the start is subtracted from row times below. With a start of 31536000 s and a last row at
	// 31543200 s the run got 7200 s far.
	m_runStart = m_project->m_init.m_interval.m_para[KORVINA::Interval::IP_START].value;
	m_finished = sameTime(m_restartTime, m_simulationDuration);
	// Only a first value: the last rows of the series can raise it further down, but never lower
	// it.
	m_availableTime = m_restartTime;
	if (m_resultsDirectory.isDirectory()) {
		// This call also sets m_resultsOfAnotherProject. The costlier comparison with the
		// project's content follows only when the names agree, and it extends the text stored
		// here, so the order matters.
		m_resultsMismatch = resultsMismatch(m_resultsDirectory, projectFile, m_resultsOfAnotherProject);
		if (!m_resultsOfAnotherProject)
			checkAgainstProject();
	}

	// Only the series of the selected assessments are read; files of the others stay untouched
	// even if they exist.
	const std::set<KORVINA::Assessment::AssessmentType> & types = m_project->m_assessment.m_selectedTypes;
	m_totalAccumulation = types.count(KORVINA::Assessment::AT_MoistureAccumulation) > 0;
	m_singleAccumulation = types.count(KORVINA::Assessment::AT_MoistureAccumulationSingle) > 0;

	if (m_totalAccumulation) {
		// Kind 0 with layer -1 marks the total over the construction, kind 1 with a layer index a
		// single layer. The last argument tells the yearly form from the hourly one.
		appendSeries(resultFile(m_resultsDirectory, "Internal_MoistMassIntegral"), 0, -1, true);
		appendSeries(resultFile(m_resultsDirectory, "Internal_MoistMassIntegral_1h"), 0, -1, false);
	}
	if (m_singleAccumulation) {
		// A layer whose file is absent is passed over without a message. The index is stored with
		// the series, so a position in m_series must not be taken for a layer number.
		for (unsigned int i = 0; i < layerCount; ++i)
			appendSeries(resultFile(m_resultsDirectory, "Internal_MoistMassIntegral_1h_" + std::to_string(i)),
						 1, static_cast<int>(i), false);
	}

	// one writer wrote every moisture-mass file of the run with the same digits; the project's
	// output precision of now may have been changed after the run, so only the files' digits count
	KorStoredNumberDigits digits;
	// Two passes are needed: the digits of the writer follow from the numbers of all series
	// together, so none can be judged before the last one has been added.
	for (const KorMoistureMassSeries & s : m_series)
		for (const KorStoredNumberDigits::Number & n : s.m_storedNumbers)
			digits.add(n);
	// m_storedNumbers is either empty or as long as the values, which appendSeries() ensures; the
	// common index relies on that. A series without stored numbers gets no last-digit units.
	for (KorMoistureMassSeries & s : m_series)
		for (std::size_t i = 0; i < s.m_storedNumbers.size(); ++i)
			s.m_lastDigitUnits.push_back(digits.lastDigitUnit(s.m_storedNumbers[i], s.m_values.m_data[i]));
	m_massDigitsKnown = digits.writerDigitsKnown();

	// a killed run may have left no restart block; its hourly rows tell how far it got
	for (const KorMoistureMassSeries & s : m_series)
		if (!s.m_times.m_data.empty())
			m_availableTime = std::max(m_availableTime, s.m_times.m_data.back() - m_runStart);

	// a restart file that is no file (a pipe is not opened: it would wait for a writer) is named;
	// how far the run got is then what its rows hold
	const QString restartNotOpened = notOpenedReason(restartFile);
	// The reason is also empty for an absent restart file; m_finished then keeps the value derived
	// from a restart time of 0.
	if (!restartNotOpened.isEmpty()) {
		m_finished = sameTime(m_availableTime, m_simulationDuration);
		const QString sentence = QCoreApplication::translate("KorOutputReportData",
			"The restart file '%1' cannot be opened: %2. How far the run got is taken from its result rows (%3 of %4).")
			.arg(QString::fromStdString(restartFile.str()).toHtmlEscaped(), restartNotOpened,
				 spanText(m_availableTime), spanText(m_simulationDuration));
		// The sentence is appended, so what the earlier checks found about the origin of the
		// results stays visible.
		m_resultsMismatch = m_resultsMismatch.isEmpty() ? sentence : m_resultsMismatch + " " + sentence;
	}

	// Layers that had no series before the reload are not in the map and keep the default
	// selection.
	for (KorMoistureMassSeries & s : m_series) {
		const auto it = selectedByLayer.find(s.m_layer);
		if (it != selectedByLayer.end())
			s.m_selected = it->second;
	}
}


// Joins the message stack into one text, a line per message. Blank messages and direct repeats are
// dropped, but a message that returns later stays: A, A, B, A becomes A, B, A.
std::string KorOutputReportData::readerMessages(const ZEK::Exception & ex) {
	std::string reason;
	std::string previous;
	for (const ZEK::Exception::MessageEntry & entry : ex.messageStack()) {
		const std::string message = ZEK::trimmed(entry.m_message);
		if (message.empty() || message == previous)
			continue;
		reason += (reason.empty() ? "" : "\n") + message;
		previous = message;
	}
	// An exception whose stack yields no text still gives a reason, taken from what().
	if (reason.empty())
		reason = ZEK::trimmed(std::string(ex.what()));
	return reason;
}


// Line ends are turned into breaks after the escaping; the other way round the break tags would be
// escaped and shown as text.
QString KorOutputReportData::unreadableFileText(const ZEK::Path & file, const std::string & reason) {
	return QCoreApplication::translate("KorOutputReportData", "The result file '%1' could not be read: %2")
		.arg(QString::fromStdString(file.str()).toHtmlEscaped(),
			 QString::fromStdString(reason).toHtmlEscaped().replace("\n", "<br>"));
}




// Judges the results by what their files say about themselves, without looking into the project's
// content. anotherProject is always assigned, and becomes true only for a foreign project name;
// mixed geometries give a sentence but leave it false.
QString KorOutputReportData::resultsMismatch(const ZEK::Path & resultsDirectory, const ZEK::Path & projectFile,
											 bool & anotherProject)
{
	const QFileInfo project(QString::fromStdString(projectFile.absolutePath().str()));
	// file times say nothing about the content: a project saved unchanged is as it was; what the
	// run computed from is compared in checkAgainstProject()
	QStringList foreign;
	// Groups the file names by geometry hash. Files with hash 0 are left out, so they can neither
	// form a group nor be named as odd.
	std::map<std::uint32_t, QStringList> geometryHashes;
	for (const QFileInfo & info : runResultFiles(resultsDirectory)) {
		TABLO::Tablo file;
		try {
			file.read(ZEK::Path(info.absoluteFilePath().toStdString()), true);
		}
		catch (std::exception &) {
			continue;	// unreadable files are named where they are used
		}
		// Only the file names are compared, not the folders, so results stay valid when project
		// and output folder are moved together. A file that names no project is not held against
		// the results.
		if (!file.m_projectFile.empty()
			&& QFileInfo(QString::fromStdString(file.m_projectFile)).fileName() != project.fileName())
			foreign << QString::fromStdString(file.m_projectFile);
		// the files of one run share its geometry
		if (file.m_geoFileHash != 0)
			geometryHashes[file.m_geoFileHash].push_back(info.fileName());
	}
	QStringList sentences;
	foreign.removeDuplicates();
	anotherProject = !foreign.isEmpty();
	if (!foreign.isEmpty())
		sentences << QCoreApplication::translate("KorOutputReportData",
			"The results belong to another project ('%1'), not to this one: they are not evaluated.")
			.arg(foreign.join("', '").toHtmlEscaped());
	if (geometryHashes.size() > 1) {
		// the files of the smaller groups are the odd ones
		std::size_t largest = 0;
		for (const auto & g : geometryHashes)
			largest = std::max<std::size_t>(largest, static_cast<std::size_t>(g.second.size()));
		// Names every group but one of the largest. With groups of 3 and 1 files the single file
		// is named; with 2 and 2 the group of the lower hash is passed over, as the map is sorted
		// by hash, and the other two are named.
		QStringList odd;
		bool skipped = false;
		for (const auto & g : geometryHashes) {
			if (!skipped && static_cast<std::size_t>(g.second.size()) == largest) {
				skipped = true;
				continue;
			}
			odd << g.second;
		}
		sentences << QCoreApplication::translate("KorOutputReportData",
			"The result files come from runs of different geometries (%1).").arg(odd.join(", ").toHtmlEscaped());
	}
	return sentences.join(" ");
}


// symlink_status() looks at the link itself and not at its target, so a link to nothing counts as
// present and can be reported by notOpenedReason(). An invalid path counts as absent, and so does
// one whose state cannot be asked for.
bool KorOutputReportData::isAbsent(const ZEK::Path & file) {
	if (!file.isValid())
		return true;
	std::error_code ec;
	const std::filesystem::file_status link = std::filesystem::symlink_status(std::filesystem::path(file.str()), ec);
	return ec || !std::filesystem::exists(link);
}


// An empty answer means either that the file can be opened or that there is none, so a caller who
// has to tell these apart asks isAbsent() as well.
QString KorOutputReportData::notOpenedReason(const ZEK::Path & file) {
	if (isAbsent(file))
		return QString();
	namespace fs = std::filesystem;
	std::error_code ec;
	// Unlike the check in isAbsent() this follows links. A path that is present there but has no
	// existing target here is therefore reported as a link to nothing.
	const fs::file_status status = fs::status(fs::path(file.str()), ec);
	if (!fs::exists(status))
		return QCoreApplication::translate("KorOutputReportData", "it is a link to nothing");
	if (fs::is_directory(status))
		return QCoreApplication::translate("KorOutputReportData", "it is a directory");
	if (!fs::is_regular_file(status))
		return QCoreApplication::translate("KorOutputReportData", "it is not a regular file");
	// The trial opening comes last, when directories, pipes and other special files are already
	// ruled out, because opening a pipe could block.
	std::ifstream in;
	if (!ZEK::openInputFileStream(in, file, std::ios_base::binary))
		return QCoreApplication::translate("KorOutputReportData", "it cannot be opened for reading");
	return QString();
}


// Walks the blocks from header to header without reading the states. The result is 0 when the file
// is absent, cannot be opened or holds no complete block.
double KorOutputReportData::lastRestartTime(const ZEK::Path & restartFile) {
	if (!notOpenedReason(restartFile).isEmpty())
		return 0;
	std::ifstream in;
	if (!ZEK::openInputFileStream(in, restartFile, std::ios_base::binary))
		return 0;
	in.seekg(0, std::ios_base::end);
	const std::int64_t fileSize = static_cast<std::int64_t>(in.tellg());
	in.seekg(0, std::ios_base::beg);

	// blocks: time (double), count (uint32), count doubles; the solver appends them, so the
	// last complete block is the latest state
	const std::int64_t headerSize = sizeof(double) + sizeof(std::uint32_t);
	double latest = 0;
	std::int64_t pos = 0;
	// A header takes 12 bytes, so a block of 100 values takes 812. In a file of 2000 bytes the
	// blocks at 0 and 812 are complete; the one at 1624 would end at 2436, so the time of the
	// second block is returned.
	while (pos + headerSize <= fileSize) {
		double t = 0;
		std::uint32_t count = 0;
		in.seekg(static_cast<std::streamoff>(pos), std::ios_base::beg);
		// The two fields are read one by one, since a struct of both could carry padding that the
		// file does not have. The bytes are taken in the order of the machine.
		in.read(reinterpret_cast<char *>(&t), sizeof(double));
		in.read(reinterpret_cast<char *>(&count), sizeof(std::uint32_t));
		if (!in)
			break;
		// Computed in 64 bits, so even the largest 32-bit count cannot overflow. A block is at
		// least one header long, therefore pos advances in each round and the loop ends.
		const std::int64_t blockSize = headerSize + 8*static_cast<std::int64_t>(count);
		if (pos + blockSize > fileSize)
			break; // a short block (run stopped while writing) or a corrupt count
		latest = t;
		pos += blockSize;
	}
	return latest;
}


// Ends in one of three ways: a series is added, the file is noted in m_unreadableFiles with a
// reason, or nothing happens because the file is absent or has no rows.
void KorOutputReportData::appendSeries(const ZEK::Path & file, int kind, int layer, bool yearly) {
	// only a file nothing has the name of is missing; a directory or a link to nothing there cannot be read
	if (isAbsent(file))
		return;
	TABLO::Tablo tablo;
	std::vector<double> values;
	std::vector<std::string> valueTexts;
	try {
		bool cut = false;
		// The texts of the values are fetched along with the numbers, because the digits the
		// writer used cannot be recovered from the parsed doubles.
		readWholeFile(file, tablo, cut, &valueTexts);
		// A cut file is noted, but its remaining rows still become a series.
		if (cut)
			m_cutFiles.push_back(file);
		// This also covers a file whose only row was cut: it is listed among the cut files and
		// gives no series.
		if (tablo.m_timePoints.empty())
			return;
		// one mass per row: a file of several columns or of a mean over space holds no moisture mass
		if (tablo.m_nValues > 1) {
			m_unreadableFiles.push_back(UnreadableFile{ file, "it holds " + std::to_string(tablo.m_nValues)
				+ " columns, a moisture mass is one column" });
			return;
		}
		if (tablo.m_spaceType == TABLO::Tablo::ST_MEAN) {
			m_unreadableFiles.push_back(UnreadableFile{ file, "its values are a mean over space, not a moisture mass" });
			return;
		}
		values = tablo.dataVector();
	}
	catch (ZEK::Exception & ex) {
		// one unreadable file (or row) costs only its own series; the frames say why it is missing
		m_unreadableFiles.push_back(UnreadableFile{ file, readerMessages(ex) });
		return;
	}
	// masses in another unit of mass are converted; a value without a unit of its own is in kg
	std::vector<KorStoredNumberDigits::Number> storedNumbers;
	for (const std::string & text : valueTexts)
		storedNumbers.push_back(KorStoredNumberDigits::firstNumber(text));
	std::string unit = tablo.m_valueUnit;
	// Trims blanks on both sides. For a unit of blanks only the first erase() empties the string;
	// the second then finds npos, and npos + 1 is 0, which is valid on the empty string. Such a
	// unit counts as kg.
	unit.erase(0, unit.find_first_not_of(" \t"));
	unit.erase(unit.find_last_not_of(" \t") + 1);
	if (!unit.empty() && unit != "kg") {
		try {
			ZEK::UnitVector masses;
			masses.m_data = values;
			masses.m_unit = ZEK::Unit(unit);
			masses.convert(ZEK::Unit("kg"));
			values = masses.m_data;
			// The units of the last digits go through the same conversion as the masses, else they
			// would no longer fit them: with values in g a last digit of 0.01 g becomes 0.00001
			// kg.
			ZEK::UnitVector units;
			for (const KorStoredNumberDigits::Number & n : storedNumbers)
				units.m_data.push_back(n.m_lastDigitUnit);
			units.m_unit = ZEK::Unit(unit);
			units.convert(ZEK::Unit("kg"));
			for (std::size_t i = 0; i < storedNumbers.size(); ++i)
				storedNumbers[i].m_lastDigitUnit = units.m_data[i];
		}
		catch (ZEK::Exception &) {
			// a name the unit table does not know is no statement about the quantity
			bool known = true;
			// Building the unit alone tells the two failures apart: if this throws as well the
			// name is unknown, otherwise only the conversion to kg was impossible.
			try {
				const ZEK::Unit probe(unit);
				(void)probe;
			}
			catch (ZEK::Exception &) {
				known = false;
			}
			m_unreadableFiles.push_back(UnreadableFile{ file, "its values are in '" + unit + (known
				? "', which is no unit of mass" : "', a unit that is not supported") });
			return;
		}
	}
	KorMoistureMassSeries series;
	series.m_kind = kind;
	series.m_file = file;
	series.m_layer = layer;
	series.m_yearly = yearly;
	series.m_indices.assign(tablo.m_indices.begin(), tablo.m_indices.end());
	series.m_times.m_data = tablo.m_timePoints;
	series.m_times.m_unit = ZEK::Unit("s");
	series.m_values.m_data = values;
	series.m_values.m_unit = ZEK::Unit("kg");
	// Stored numbers are kept only when there is exactly one per value, since load() uses one
	// index for both. A binary file has no texts, so its series goes without them.
	if (storedNumbers.size() == values.size())
		series.m_storedNumbers = storedNumbers;
	m_series.push_back(series);
}


// Reads a file with all its rows and refuses it by a ZEK::Exception when it cannot be opened, its
// times do not rise, or the run's record speaks against it. valueTexts stays empty for a binary
// file. lastRowCut may already be true when a later check throws.
void KorOutputReportData::readWholeFile(const ZEK::Path & file, TABLO::Tablo & tablo, bool & lastRowCut,
										std::vector<std::string> * valueTexts)
{
	lastRowCut = false;
	if (valueTexts != nullptr)
		valueTexts->clear();
	const QString notOpened = notOpenedReason(file);
	if (!notOpened.isEmpty())
		throw ZEK::Exception(ZEK::MessageFormatter("The file cannot be opened: %1.").arg(notOpened.toStdString()),
			"[KorOutputReportData::readWholeFile]");
	tablo.read(file);
	if (!tablo.m_binary && !tablo.m_timePoints.empty()) {
		// the writer ends every row with a line end: a last row without one is cut
		std::ifstream in;
		// Starting with a line end means not cut, so a failed opening or reading here never costs
		// a row.
		char last = '\n';
		if (ZEK::openInputFileStream(in, file, std::ios_base::binary)) {
			in.seekg(-1, std::ios_base::end);
			if (!in.get(last))
				last = '\n';
		}
		// Times, raw texts and values are parallel by row, so the last entry goes from each of
		// them that is filled; dropping only the time would leave the others one longer.
		if (last != '\n') {
			lastRowCut = true;
			tablo.m_timePoints.pop_back();
			if (!tablo.m_rawTextRows.empty())
				tablo.m_rawTextRows.pop_back();
			if (!tablo.m_values.empty())
				tablo.m_values.pop_back();
		}
	}
	// every report judges rows in time order: a repeated or backward time is no continuation
	for (std::size_t i = 1; i < tablo.m_timePoints.size(); ++i) {
		// i counts from 0 and the message from 1, so i = 1 is reported as row 2. Times are in
		// seconds and shown in hours: 7200 appears as 2 h.
		const double previous = tablo.m_timePoints[i - 1];
		const double t = tablo.m_timePoints[i];
		if (t == previous)
			throw ZEK::Exception(ZEK::MessageFormatter("The time %1 h is repeated in row %2: the rows are not in time order.")
				.arg(t/3600).arg(i + 1), "[KorOutputReportData::readWholeFile]");
		// Written as a negation so that a time that is not a number is refused too, as it compares
		// false with everything.
		if (!(t > previous))
			throw ZEK::Exception(ZEK::MessageFormatter("The time %1 h in row %2 comes before the time %3 h of the row "
				"above: the rows are not in time order.").arg(t/3600).arg(i + 1).arg(previous/3600),
				"[KorOutputReportData::readWholeFile]");
	}
	// the texts go when the rows are loaded
	if (valueTexts != nullptr && !tablo.m_binary)
		*valueTexts = tablo.m_rawTextRows;
	// Called for its effect of loading row i; the returned data is not needed here. The texts have
	// to be copied before this loop.
	for (unsigned int i = 0; i < tablo.m_timePoints.size(); ++i)
		tablo.data(i);
	// the record of the run below the output root tells its files and the times it covers
	KORVINA::InputRecord record;
	// The file lies in the results folder, so its grandparent is the output root that holds the
	// record. Without a readable record the file passes on the checks made so far.
	if (!record.read(KORVINA::InputRecord::recordFile(file.parentPath().parentPath())))
		return;
	if (record.listsResultFiles() && !record.isResultFile(file.filename().str()))
		throw ZEK::Exception("The file was not written by the run the results belong to (the run's record lists "
			"the files it wrote): it is left from an earlier run and is not evaluated.", "[KorOutputReportData::readWholeFile]");
	if (record.hasSpan() && !tablo.m_timePoints.empty()) {
		// One second of slack for rounding at both ends. With a span of 0 to 3600000 s a last row
		// at 3600001 s passes and one at 3600002 s is refused.
		const double tolerance = 1.0;
		const double first = tablo.m_timePoints.front();
		const double last = tablo.m_timePoints.back();
		if (last > record.m_spanEnd + tolerance || first < record.m_spanStart - tolerance)
			throw ZEK::Exception(ZEK::MessageFormatter("The file holds rows from %1 h to %2 h, the run covers %3 h to %4 h: "
				"rows outside the run are not of this run, the file is left from an earlier one and is not evaluated.")
				.arg(first/3600).arg(last/3600).arg(record.m_spanStart/3600).arg(record.m_spanEnd/3600),
				"[KorOutputReportData::readWholeFile]");
	}
}


// Chooses between the text and the binary form of a result. The run's list decides before the
// folder does, because the other form may be left from an earlier run. If neither form is listed
// the text name is returned, and the caller finds it absent or has it refused by readWholeFile().
ZEK::Path KorOutputReportData::resultFile(const ZEK::Path & resultsDirectory, const std::string & baseName) {
	const std::string text = baseName + ".k6o";
	const std::string binary = baseName + ".k6b";
	KORVINA::InputRecord record;
	if (record.read(KORVINA::InputRecord::recordFile(resultsDirectory.parentPath())) && record.listsResultFiles())
		return resultsDirectory / (record.isResultFile(binary) && !record.isResultFile(text) ? binary : text);
	// results without a list of their files: the form there is
	if (isAbsent(resultsDirectory / text) && !isAbsent(resultsDirectory / binary))
		return resultsDirectory / binary;
	return resultsDirectory / text;
}


// Gives the result files sorted by name, so the caller that takes the first suitable one gets the
// same on each call. When the record lists the run's files, leftovers of earlier runs are filtered
// out.
QFileInfoList KorOutputReportData::runResultFiles(const ZEK::Path & resultsDirectory) {
	const QDir dir(QString::fromStdString(resultsDirectory.str()));
	const QFileInfoList all = dir.entryInfoList({ "*.k6o", "*.k6b" }, QDir::Files, QDir::Name);
	KORVINA::InputRecord record;
	if (!record.read(KORVINA::InputRecord::recordFile(resultsDirectory.parentPath())) || !record.listsResultFiles())
		return all;
	QFileInfoList listed;
	for (const QFileInfo & info : all)
		if (record.isResultFile(info.fileName().toStdString()))
			listed << info;
	return listed;
}


QString KorOutputReportData::cutRowText(const ZEK::Path & file) {
	return QCoreApplication::translate("KorOutputReportData",
		"The last row of the result file '%1' is cut (it has no line end): it was left out.")
		.arg(QString::fromStdString(file.str()).toHtmlEscaped());
}


// Rounds to whole hours and counts a year as 8760 h. 31680000 s are 8800 h: 1 year leaves 40 h,
// which is 1 day and 16 h, shown as "1 a 1 d 16 h". Negative spans are shown as zero, and hours
// only when there are some.
QString KorOutputReportData::spanText(double seconds) {
	const long long hours = std::llround(std::max(0.0, seconds)/3600);
	const long long years = hours/8760;
	const long long days = (hours - 8760*years)/24;
	const long long rest = hours - 8760*years - 24*days;
	QString text = QString("%1 a %2 d").arg(years).arg(days);
	if (rest != 0)
		text += QString(" %1 h").arg(rest);
	return text;
}


namespace {

/*! The material ID a reference names: "[4001]" at the end of its name, else the number at the
	end of its file name ("Render_4001.m6"); 0 when neither says. */
int materialId(const KORVINA::Project & project, const std::string & reference) {
	// "...[digits]" with blanks after it
	auto bracketed = [](const std::string & s, int & id) {
		// "Brick [512] " gives 512: the blank at the end is skipped, then the text between the
		// last brackets is taken. Empty brackets are refused by the check that follows.
		std::size_t end = s.find_last_not_of(" \t\r\n");
		if (end == std::string::npos || s[end] != ']')
			return false;
		const std::size_t open = s.rfind('[', end);
		if (open == std::string::npos || open + 1 == end)
			return false;
		const std::string digits = s.substr(open + 1, end - open - 1);
		// Nine digits are at most 999999999, which fits an int, so stoi() cannot overflow or throw
		// here.
		if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
			return false;
		id = std::stoi(digits);
		return true;
	};
	// digits at the very end
	auto trailing = [](const std::string & s, int & id) {
		// Walks back from the end over the digits: "Render_4001" stops behind the underscore and
		// gives 4001. A name without digits at its end leaves first at the size and is refused.
		std::size_t first = s.size();
		while (first > 0 && s[first - 1] >= '0' && s[first - 1] <= '9')
			--first;
		if (first == s.size() || s.size() - first > 9)
			return false;
		id = std::stoi(s.substr(first));
		return true;
	};
	int id = 0;
	// The display name has priority over the file name of the same entry. An entry that gives no
	// ID does not end the search, as another one may carry the same name.
	for (const KORVINA::MaterialReference & r : project.m_materials.m_materials) {
		if (r.m_displayName != reference)
			continue;
		if (bracketed(r.m_displayName, id))
			return id;
		if (trailing(r.m_filename.withoutExtension().filename().str(), id))
			return id;
	}
	// Reached also when the reference is in no entry of the list; its own text may still name the
	// ID.
	if (bracketed(reference, id))
		return id;
	return 0;
}

/*! The widths agree to the digits a geometry file keeps. */
bool sameWidths(const std::vector<double> & a, const std::vector<double> & b) {
	if (a.size() != b.size())
		return false;
	// The tolerance is relative, with a tiny absolute part for widths near zero. 0.015 and
	// 0.01500001 agree, as they differ by 1e-8 and 1.5e-7 is allowed; 0.015 and 0.0151 do not. The
	// negated comparison makes NaN count as different.
	for (std::size_t i = 0; i < a.size(); ++i)
		if (!(std::fabs(a[i] - b[i]) <= 1e-5*std::max(std::fabs(a[i]), std::fabs(b[i])) + 1e-12))
			return false;
	return true;
}

} // namespace


// Compares grid and materials of the project with the geometry the run stored; an empty text means
// they agree. The widths have to be compared first, because the element by element comparison
// takes both grids to have the same size.
QString KorOutputReportData::constructionMismatch(const KORVINA::Project & project, const TABLO::GeoFile & geometry) {
	// Works on a copy, so the project keeps its own unit. Steps that cannot be converted to m
	// become an empty list, which then fails the width comparison against a geometry that has
	// widths.
	auto steps = [](ZEK::UnitVector v) {
		try {
			v.convert(ZEK::Unit("m"));
		}
		catch (std::exception &) {
			v.m_data.clear();
		}
		return v.m_data;
	};
	const std::vector<double> x = steps(project.m_disc.XSteps);
	const std::vector<double> y = steps(project.m_disc.YSteps);
	const QString differ = QCoreApplication::translate("KorOutputReportData",
		"The results were computed for another construction than the project's present one (%1): "
		"they are not evaluated. Please start simulation (again).");
	if (!sameWidths(x, geometry.m_grid.m_xWidths) || !sameWidths(y, geometry.m_grid.m_yWidths))
		return differ.arg(QCoreApplication::translate("KorOutputReportData", "the grid widths differ"));

	// the material of every element: the last assignment that covers it
	const std::size_t nx = x.size();
	// A construction without y steps still has one row of elements, so ny must not become 0 or
	// there would be no cells to compare.
	const std::size_t ny = std::max<std::size_t>(1, y.size());
	// -1 means no material covers the element, 0 means a material whose ID is unknown. Element (i,
	// j) is stored at i*ny + j in both lists.
	std::vector<int> projectIds(nx*ny, -1);
	const std::vector<KORVINA::Assignment> materials = KORVINA::Assignments::mergedMaterialAssignments(
		[&project]() {
			std::vector<KORVINA::Assignment> list;
			for (const KORVINA::Assignment & a : project.m_assignments.m_assignments)
				if (a.m_type == KORVINA::Assignment::AT_Material)
					list.push_back(a);
			return list;
		}());
	for (const KORVINA::Assignment & a : materials) {
		const KORVINA::Range & r = a.m_range;
		// The x range is required, whereas a missing y limit is taken as row 0 below, which suits
		// a one-dimensional construction.
		if (r.m_left == KORVINA::Range::NOT_SET || r.m_right == KORVINA::Range::NOT_SET)
			continue;
		const unsigned int bottom = r.m_bottom == KORVINA::Range::NOT_SET ? 0 : r.m_bottom;
		const unsigned int top = r.m_top == KORVINA::Range::NOT_SET ? 0 : r.m_top;
		const int id = materialId(project, a.m_reference);
		// Both limits are inclusive and cut off at the grid: left 1 and right 2 fill the columns 1
		// and 2. Later assignments overwrite earlier ones, so their order must be kept.
		for (unsigned int i = r.m_left; i <= r.m_right && i < nx; ++i)
			for (unsigned int j = bottom; j <= top && j < ny; ++j)
				projectIds[i*ny + j] = id;
	}
	std::vector<int> resultIds(nx*ny, -1);
	for (const TABLO::GeoFile::ElementGeometry & e : geometry.m_elementsVector) {
		if (e.m_i >= nx || e.m_j >= ny)
			continue;
		// A material index beyond the table gives 0, so the element counts as filled and is
		// compared by its place only.
		const int id = e.m_matIdx < geometry.m_materialsVector.size()
			? geometry.m_materialsVector[e.m_matIdx].m_ID : 0;
		resultIds[e.m_i*ny + e.m_j] = id;
	}
	// 512 against 512 agrees and so does 512 against 0, but 512 against 605 or against -1 is a
	// difference.
	for (std::size_t c = 0; c < projectIds.size(); ++c) {
		const bool inProject = projectIds[c] != -1;
		const bool inResults = resultIds[c] != -1;
		// a reference without ID is compared by its place only
		if (inProject != inResults || (inProject && projectIds[c] != 0 && resultIds[c] != 0 && projectIds[c] != resultIds[c]))
			return differ.arg(QCoreApplication::translate("KorOutputReportData", "the materials differ"));
	}
	return QString();
}


// Extends the text and the flag set by resultsMismatch() with a comparison against the project in
// memory: geometry, start year, then the record of the input. Findings are collected, so one
// failed check does not hide the next.
void KorOutputReportData::checkAgainstProject() {
	QStringList sentences;
	if (!m_resultsMismatch.isEmpty())
		sentences << m_resultsMismatch;
	for (const QFileInfo & info : runResultFiles(m_resultsDirectory)) {
		TABLO::Tablo file;
		try {
			file.read(ZEK::Path(info.absoluteFilePath().toStdString()), true);
		}
		catch (std::exception &) {
			continue;
		}
		// Of the stored geometry path only the file name is used, looked up in the present results
		// folder, so results that were moved still find their geometry.
		if (!file.m_geoFile.isValid())
			continue;
		// the files of one run share their geometry and start year: one of them tells
		const ZEK::Path geoFile = m_resultsDirectory / file.m_geoFile.filename().str();
		// without the geometry the construction the results belong to cannot be compared: no frame judges
		const QString noGeometry = QCoreApplication::translate("KorOutputReportData",
			"The geometry file '%1' of the results %2: the construction they were computed for cannot be "
			"compared with the project's, they are not evaluated. Please start simulation (again).")
			.arg(QString::fromStdString(geoFile.str()).toHtmlEscaped());
		// notOpenedReason() is empty for an absent file too, which is why isAbsent() is asked
		// before this text is looked at.
		const QString geoNotOpened = notOpenedReason(geoFile);
		if (isAbsent(geoFile)) {
			// The path has already filled %1, so this arg() goes to the remaining place %2.
			sentences << noGeometry.arg(QCoreApplication::translate("KorOutputReportData", "is missing"));
			m_resultsOfAnotherProject = true;
		}
		else if (!geoNotOpened.isEmpty()) {
			sentences << noGeometry.arg(QCoreApplication::translate("KorOutputReportData", "cannot be opened (%1)")
											.arg(geoNotOpened));
			m_resultsOfAnotherProject = true;
		}
		else {
			TABLO::GeoFile geometry;
			try {
				geometry.read(geoFile.str());
				// Inside the try block, so an exception from the comparison also ends in results
				// that are not evaluated.
				const QString differ = constructionMismatch(*m_project, geometry);
				if (!differ.isEmpty()) {
					sentences << differ;
					m_resultsOfAnotherProject = true;
				}
			}
			catch (std::exception &) {
				sentences << noGeometry.arg(QCoreApplication::translate("KorOutputReportData", "could not be read"));
				m_resultsOfAnotherProject = true;
			}
		}
		const ZEK::IntParameter & startYear = m_project->m_init.m_intpara[KORVINA::Init::IP_StartYear];
		// The years are compared only if the project has the parameter and the file holds a value
		// other than -10000.
		if (!startYear.name.empty() && file.m_startYear != -10000 && file.m_startYear != startYear.value) {
			sentences << QCoreApplication::translate("KorOutputReportData",
				"The results were computed for the start year %1, the project starts in %2: they are not "
				"evaluated. Please start simulation (again).").arg(file.m_startYear).arg(startYear.value);
			m_resultsOfAnotherProject = true;
		}
		break;
	}
	// everything the run computed from, compared with the project in memory (unsaved changes count)
	const QString record = inputRecordMismatch(*m_project, m_outputRoot, m_projectDirectory);
	// A run without a record only gets a sentence and its results stay in use; any other answer
	// excludes them. The two are told apart by the text itself, so inputRecordMismatch() has to
	// return noInputRecordText() unchanged at its start.
	if (!record.isEmpty()) {
		sentences << record;
		if (!record.startsWith(noInputRecordText()))
			m_resultsOfAnotherProject = true;
	}
	// changes not saved yet: the run computed from the saved project
	const KorProjectHandler * handler = KorProjectHandler::instance();
	// The addresses are compared because the handler's project need not be the one reported on;
	// its unsaved changes say nothing about another. This sentence alone does not exclude the
	// results.
	if (handler != nullptr && handler->isValid() && handler->isModified() && &handler->project() == m_project)
		sentences << QCoreApplication::translate("KorOutputReportData",
			"The project has changes that are not saved: the results were computed without them.");
	m_resultsMismatch = sentences.join(" ");
}


QString KorOutputReportData::noInputRecordText() {
	return QCoreApplication::translate("KorOutputReportData",
		"The results hold no record of the input they were computed from (a run of an older version): "
		"whether they belong to the project as it is now cannot be checked.");
}


// Compares the record the run left with one built now from the project. The result is empty when
// nothing differs, noInputRecordText() when there is no record, and otherwise a text saying why
// the results are not evaluated.
QString KorOutputReportData::inputRecordMismatch(const KORVINA::Project & project, const ZEK::Path & outputRoot,
												 const ZEK::Path & projectDirectory)
{
	KORVINA::InputRecord recorded;
	KORVINA::InputRecord::ReadFault fault;
	const ZEK::Path recordFile = KORVINA::InputRecord::recordFile(outputRoot);
	if (!recorded.read(recordFile, &fault)) {
		if (fault.m_kind == KORVINA::InputRecord::ReadFault::Missing)
			return noInputRecordText();
		return unreadableInputRecordText(recordFile, fault);
	}
	KORVINA::InputRecord present;
	try {
		// the references resolved as a run started now would resolve them (unsaved changes count)
		ZEK::Path::PlaceholderMap placeholders = KorProjectHandler::placeholders(project, QString());
		// Set after the handler's placeholders are fetched, so the folder given by the caller wins
		// over an entry of the same name.
		placeholders["Project Directory"] = projectDirectory;
		present = KORVINA::InputRecord::of(project, projectDirectory, placeholders);
	}
	catch (std::exception &) {
		return QCoreApplication::translate("KorOutputReportData",
			"The project cannot be compared with the input the results were computed from: they are not evaluated.");
	}
	// a record of an older version does not say which folder the run read the project from: that
	// folder is the one its files lie in at the places the project's files have in the present folder
	// (a folder moved with its results), else its files are compared by their paths
	if (recorded.m_projectDirectory.empty())
		recorded.m_projectDirectory = recorded.projectDirectoryFromFiles(present);
	// The table is built once, but the macro only marks the texts for translation; translate()
	// runs at each use, so a change of language takes effect.
	static const std::map<std::string, const char *> SECTION_TEXTS = {
		{ "Init", QT_TRANSLATE_NOOP("KorOutputReportData", "the simulation settings (interval, start, climate and solver settings)") },
		{ "Materials", QT_TRANSLATE_NOOP("KorOutputReportData", "the material references") },
		{ "Discretization", QT_TRANSLATE_NOOP("KorOutputReportData", "the grid") },
		{ "Conditions", QT_TRANSLATE_NOOP("KorOutputReportData", "the conditions") },
		{ "Outputs", QT_TRANSLATE_NOOP("KorOutputReportData", "the outputs") },
		{ "Assignments", QT_TRANSLATE_NOOP("KorOutputReportData", "the assignments") },
		{ "Assessments", QT_TRANSLATE_NOOP("KorOutputReportData", "the assessments") },
	};
	QStringList changes;
	bool singular = false;
	for (const std::string & name : recorded.differingSections(present)) {
		// Overwritten by each change, which does no harm as it is only used when there is exactly
		// one. "the grid" and a file take "differs", the other section texts are plural and take
		// "differ".
		singular = name == "Discretization";
		const auto it = SECTION_TEXTS.find(name);
		// A section the table does not know is shown by its own name, escaped because it comes
		// from the record.
		changes << (it != SECTION_TEXTS.end() ? QCoreApplication::translate("KorOutputReportData", it->second)
											  : QString::fromStdString(name).toHtmlEscaped());
	}
	for (const std::string & file : recorded.differingFiles(present)) {
		changes << QCoreApplication::translate("KorOutputReportData", "the file '%1'")
					   .arg(QString::fromStdString(file).toHtmlEscaped());
		singular = true;
	}
	if (changes.isEmpty())
		return QString();
	if (changes.size() == 1 && singular)
		return QCoreApplication::translate("KorOutputReportData",
			"The project has changed since the simulation: %1 differs from what the results were computed from. "
			"They are not evaluated. Please start simulation (again).").arg(changes.front());
	return QCoreApplication::translate("KorOutputReportData",
		"The project has changed since the simulation: %1 differ from what the results were computed from. "
		"They are not evaluated. Please start simulation (again).").arg(changes.join(", "));
}


// Expects a fault other than Missing, which the caller has already answered. The text must not
// begin like noInputRecordText(), or checkAgainstProject() would let the results pass.
QString KorOutputReportData::unreadableInputRecordText(const ZEK::Path & recordFile,
													   const KORVINA::InputRecord::ReadFault & fault)
{
	QString why;
	switch (fault.m_kind) {
		case KORVINA::InputRecord::ReadFault::UnknownLine: {
			// the tabs that part its fields shown as blanks, a long line cut
			QString line = QString::fromStdString(fault.m_text);
			line.replace('\t', ' ');
			// 80 characters are the limit including the dots: a line of 81 keeps 77 and gets 3.
			// The cut comes before the escaping, so no escaped character is split.
			if (line.size() > 80)
				line = line.left(77) + "...";
			why = QCoreApplication::translate("KorOutputReportData",
				"its line %1 \"%2\" is none a record of this version holds").arg(fault.m_line).arg(line.toHtmlEscaped());
			break;
		}
		case KORVINA::InputRecord::ReadFault::NoSections:
			why = QCoreApplication::translate("KorOutputReportData", "it names no part of the project");
			break;
		default:
			// The file is asked again for the reason. It may give none, for instance when the file
			// has gone in the meantime, so a general text stands in.
			why = notOpenedReason(recordFile);
			if (why.isEmpty())
				why = QCoreApplication::translate("KorOutputReportData", "it cannot be opened");
			break;
	}
	return QCoreApplication::translate("KorOutputReportData",
		"The record of the input the results were computed from ('%1') cannot be read: %2. Whether the results "
		"belong to the project as it is now cannot be checked: they are not evaluated. Please start simulation (again).")
		.arg(QString::fromStdString(recordFile.str()).toHtmlEscaped(), why);
}
