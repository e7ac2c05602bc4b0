#include "KorOutputReportData.h"

#include <cstdint>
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
#include <ZEK/StringUtils.h>

#include <KORVINA/Project.h>
#include <TABLO/Tablo.h>

#include <Panelo/Dialogs.h>

#include "KorProjectHandler.h"

namespace {

/*! Both times agree within the tolerance of the restart time check. */
bool sameTime(double a, double b) {
	return a <= b + 1e-10 && b <= a + 1e-10;
}

} // namespace


void KorOutputReportData::setProject(const KORVINA::Project * project) {
	m_project = project;
	m_heatBalance = false;
	m_moistureBalance = false;
	if (project == nullptr)
		return;
	const std::string & module = project->m_init.m_balanceEquationModule;
	m_heatBalance = ZEK::findNoCase(module, "Heat") != -1;
	m_moistureBalance = ZEK::findNoCase(module, "Moisture") != -1;
}


void KorOutputReportData::load(unsigned int layerCount) {
	// the user's layer choice survives the reload
	std::map<int, bool> selectedByLayer;
	for (const KorMoistureMassSeries & s : m_series)
		selectedByLayer.emplace(s.m_layer, s.m_selected);
	m_series.clear();
	m_unreadableFiles.clear();
	m_resultsMismatch.clear();
	m_resultsOfAnotherProject = false;
	m_resultsDirectory = ZEK::Path();
	m_resultsAvailable = false;
	m_finished = false;
	m_totalAccumulation = false;
	m_singleAccumulation = false;
	m_restartTime = 0;
	m_simulationDuration = 0;
	if (m_project == nullptr)
		return;

	ZEK::Path projectFile(m_project->m_projectFile);
	if (!projectFile.isValid() && KorProjectHandler::instance() != nullptr)
		projectFile = ZEK::Path(KorProjectHandler::instance()->projectFile().toStdString());
	if (!projectFile.isValid()) {
		if (!m_outputRootWarningShown) {
			m_outputRootWarningShown = true;
			Panelo::Dialogs::critical(nullptr,
				QCoreApplication::translate("KorOutputReportData", "Output report error"),
				QCoreApplication::translate("KorOutputReportData", "Cannot access output directory"));
		}
		return;
	}

	const ZEK::Path outputRoot = projectFile.withoutExtension();
	const ZEK::Path restartFile = outputRoot / "var" / "restart.bin";
	m_resultsDirectory = outputRoot / "results";
	m_resultsAvailable = m_resultsDirectory.isDirectory() && restartFile.isFile();
	m_restartTime = lastRestartTime(restartFile);
	m_simulationDuration = m_project->m_init.m_interval.duration();
	m_finished = sameTime(m_restartTime, m_simulationDuration);
	if (m_resultsDirectory.isDirectory())
		m_resultsMismatch = resultsMismatch(m_resultsDirectory, projectFile, m_resultsOfAnotherProject);

	const std::set<KORVINA::Assessment::AssessmentType> & types = m_project->m_assessment.m_selectedTypes;
	m_totalAccumulation = types.count(KORVINA::Assessment::AT_MoistureAccumulation) > 0;
	m_singleAccumulation = types.count(KORVINA::Assessment::AT_MoistureAccumulationSingle) > 0;

	if (m_totalAccumulation) {
		appendSeries(m_resultsDirectory / "Internal_MoistMassIntegral.k6o", 0, -1, true);
		appendSeries(m_resultsDirectory / "Internal_MoistMassIntegral_1h.k6o", 0, -1, false);
	}
	if (m_singleAccumulation) {
		for (unsigned int i = 0; i < layerCount; ++i)
			appendSeries(m_resultsDirectory / ("Internal_MoistMassIntegral_1h_" + std::to_string(i) + ".k6o"),
						 1, static_cast<int>(i), false);
	}

	for (KorMoistureMassSeries & s : m_series) {
		const auto it = selectedByLayer.find(s.m_layer);
		if (it != selectedByLayer.end())
			s.m_selected = it->second;
	}
}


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
	if (reason.empty())
		reason = ZEK::trimmed(std::string(ex.what()));
	return reason;
}


QString KorOutputReportData::unreadableFileText(const ZEK::Path & file, const std::string & reason) {
	return QCoreApplication::translate("KorOutputReportData", "The result file '%1' could not be read: %2")
		.arg(QString::fromStdString(file.str()).toHtmlEscaped(),
			 QString::fromStdString(reason).toHtmlEscaped().replace("\n", "<br>"));
}


namespace {

/*! Creation time of a result file in s since 1970 (UTC); -1 when the header does not say. */
qint64 creationTime(const TABLO::Tablo & file) {
	if (file.m_createdTime > 0)
		return file.m_createdTime;
	// text files: the ctime form "Sat Dec 19 12:45:32 2026" in local time
	const QString text = QString::fromStdString(file.m_created).simplified();
	if (text.isEmpty())
		return -1;
	const QDateTime t = QLocale::c().toDateTime(text, "ddd MMM d HH:mm:ss yyyy");
	return t.isValid() ? t.toSecsSinceEpoch() : -1;
}

} // namespace


QString KorOutputReportData::resultsMismatch(const ZEK::Path & resultsDirectory, const ZEK::Path & projectFile,
											 bool & anotherProject)
{
	const QFileInfo project(QString::fromStdString(projectFile.absolutePath().str()));
	// a second of tolerance: a project saved and run at once
	const qint64 projectTime = project.exists() ? project.lastModified().toSecsSinceEpoch() : -1;
	QStringList foreign, older;
	std::map<std::uint32_t, QStringList> geometryHashes;
	const QDir dir(QString::fromStdString(resultsDirectory.str()));
	for (const QFileInfo & info : dir.entryInfoList({ "*.k6o" }, QDir::Files, QDir::Name)) {
		TABLO::Tablo file;
		try {
			file.read(ZEK::Path(info.absoluteFilePath().toStdString()), true);
		}
		catch (std::exception &) {
			continue;	// unreadable files are named where they are used
		}
		if (!file.m_projectFile.empty()
			&& QFileInfo(QString::fromStdString(file.m_projectFile)).fileName() != project.fileName())
			foreign << QString::fromStdString(file.m_projectFile);
		const qint64 created = creationTime(file);
		if (projectTime >= 0 && created >= 0 && created + 1 < projectTime)
			older << info.fileName();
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
	else if (!older.isEmpty())
		sentences << QCoreApplication::translate("KorOutputReportData",
			"The results are older than the project file: the project has changed since the simulation. "
			"Please start simulation (again).");
	if (geometryHashes.size() > 1) {
		// the files of the smaller groups are the odd ones
		std::size_t largest = 0;
		for (const auto & g : geometryHashes)
			largest = std::max<std::size_t>(largest, static_cast<std::size_t>(g.second.size()));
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


double KorOutputReportData::lastRestartTime(const ZEK::Path & restartFile) {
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
	while (pos + headerSize <= fileSize) {
		double t = 0;
		std::uint32_t count = 0;
		in.seekg(static_cast<std::streamoff>(pos), std::ios_base::beg);
		in.read(reinterpret_cast<char *>(&t), sizeof(double));
		in.read(reinterpret_cast<char *>(&count), sizeof(std::uint32_t));
		if (!in)
			break;
		const std::int64_t blockSize = headerSize + 8*static_cast<std::int64_t>(count);
		if (pos + blockSize > fileSize)
			break; // a short block (run stopped while writing) or a corrupt count
		latest = t;
		pos += blockSize;
	}
	return latest;
}


void KorOutputReportData::appendSeries(const ZEK::Path & file, int kind, int layer, bool yearly) {
	if (!file.isFile())
		return;
	TABLO::Tablo tablo;
	try {
		tablo.read(file);
	}
	catch (ZEK::Exception & ex) {
		// one unreadable file costs only its own series; the frames say why it is missing
		m_unreadableFiles.push_back(UnreadableFile{ file, readerMessages(ex) });
		return;
	}
	if (tablo.m_timePoints.empty())
		return;
	KorMoistureMassSeries series;
	series.m_kind = kind;
	series.m_file = file;
	series.m_layer = layer;
	series.m_yearly = yearly;
	series.m_times.m_data = tablo.m_timePoints;
	series.m_times.m_unit = ZEK::Unit("s");
	series.m_values.m_data = tablo.dataVector();
	series.m_values.m_unit = ZEK::Unit("kg");
	m_series.push_back(series);
}
