// The assessment and location reports on data that are not what the frames expect: short runs
// of the solver, then one change to what they wrote (a result file removed, emptied, garbled,
// cut short, results of another project or older than the project, samples without a number),
// then every report written as a PDF. Each row names what the frames must and must not say,
// checked on the text the frames hand to the writers and on the text of the written PDF.
// The climate rows feed the location report and the climate reader with WAC and EPW files:
// markers in every column, a leap year, 1000 h, 4000 h and isolated gaps.
#include <gtest/gtest.h>

#include <cmath>
#include <sys/stat.h>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QRegExp>
#include <QPushButton>
#include <QTextDocumentFragment>

#include <KORVINA/InputRecord.h>
#include <KORVINA/Project.h>
#include <Panelo/ReportData.h>
#include <Panelo/ReportDocumentFrame.h>
#include <Panelo/ReportPreview.h>
#include <WTX/ClimateDataLoader.h>
#include <ZEK/Exception.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/PipeWatch.h>
#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/SolverRun.h>

#include "EditorTestPaths.h"
#include "ReportTextSupport.h"
#include "KorReportInput1D.h"
#include "KorReportLocationClimate.h"
#include "KorReportOutput1D.h"
#include "KorReportOutput2D.h"
#include "KorReportSettings.h"
#include "KorSettings.h"

using namespace ReportTextSupport;

namespace {

enum ReportKind { InputReport1D, AssessmentReport1D, AssessmentReport2D, LocationReport };

/*! Replaces texts in a file; every text must be there. */
void editFile(const QString & fileName, const std::vector<std::pair<QString, QString> > & replacements) {
	QFile file(fileName);
	ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
	QString text = QString::fromUtf8(file.readAll());
	file.close();
	for (const auto & r : replacements) {
		EXPECT_TRUE(text.contains(r.first)) << r.first.toStdString();
		text.replace(r.first, r.second);
	}
	ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
	file.write(text.toUtf8());
}

/*! The words of a text, one space between them (line breaks of the PDF and of cells alike). */
QString words(const QString & text) {
	QString t = text;
	// the PDF's ligatures read as their letters
	t.replace(QChar(0xFB00), "ff").replace(QChar(0xFB01), "fi").replace(QChar(0xFB02), "fl")
	 .replace(QChar(0xFB03), "ffi").replace(QChar(0xFB04), "ffl");
	return t.simplified();
}

/*! The preview with its file dialog answered by the test. */
class PdfPreview : public Panelo::ReportPreview {
public:
	using Panelo::ReportPreview::ReportPreview;
	QString askSaveFileName(const QString &, const QString &) override { return m_saveName; }
	bool askPrintDialog() override { return false; }
	void askPageSetup() override {}
	void showInformation(const QString &, const QString & text) override { m_messages << text; }
	void showCritical(const QString &, const QString & text) override { m_messages << text; }
	QString		m_saveName;
	QStringList	m_messages;
};

QString pdfToText(const QString & fileName) {
	QProcess process;
	process.start("pdftotext", { fileName, "-" });
	if (!process.waitForFinished(60000) || process.exitCode() != 0)
		return QString();
	return QString::fromUtf8(process.readAllStandardOutput());
}

/*! Texts that give a verdict; a frame without the data for it must show none of them. */
const QStringList MOISTURE_VERDICTS = { "No risk for moisture accumulation.", "Construction is constantly drying.",
										"Steady state reached" };
const QStringList FROST_VERDICTS = { "No area with frost risk found.", "with frost risk found." };
const QStringList MOULD_VERDICTS = { "No value is higher than 80%", "At least one value is higher than 80% RH",
									 "The VTT mould risk assessment shows" };

/*! A result file the assessment frames read, and the frame that reads it. */
struct ResultFile {
	const char *	m_name;
	int				m_frame;
	QStringList		m_verdicts;
};

const ResultFile RESULT_FILES_1D[] = {
	{ "Internal_MoistMassIntegral.k6o", KorReportSettings::FrameMoistureAccumulation, MOISTURE_VERDICTS },
	{ "Internal_MoistMassIntegral_1h.k6o", KorReportSettings::FrameMoistureAccumulation, MOISTURE_VERDICTS },
	{ "Internal_IceCheckIntegral.k6o", KorReportSettings::FrameFrostRisk, FROST_VERDICTS },
	{ "Internal_MouldCheckTemperature.k6o", KorReportSettings::FrameMouldRisk, MOULD_VERDICTS },
	{ "Internal_MouldCheckRH.k6o", KorReportSettings::FrameMouldRisk, MOULD_VERDICTS },
};

enum Change { Unchanged, Removed, Emptied, Garbled, CutShort, AnotherProject, OlderThanProject, NaNSamples };
const char * const CHANGE_NAMES[] = { "unchanged", "removed", "emptied", "garbled", "cut short",
									  "another project's", "older than the project", "NaN samples" };

/*! The text of every frame by frame type, and the text of the PDF. */
struct ReportTexts {
	std::map<int, QString>	m_frames;
	QString					m_pdf;
	QString					m_proposedFile;
};


class ReportsOnChangedData : public ::testing::Test {
protected:
	void SetUp() override {
		QLocale::setDefault(QLocale::c());
		m_settings.m_activatedFrames.clear();
		for (int frame = 0; frame <= 15; ++frame)
			m_settings.m_activatedFrames.insert(frame);
	}

	QString dir(const QString & name) const { return QString::fromStdString(m_dir.path(name.toStdString())); }

	/*! WallHM run by the solver over the interval; with the moisture, frost and mould assessments. */
	QString runWallHM(const QString & name, const QString & interval,
					  const QString & assessments = "MoistureAccumulation,IceCriteriaDIN4108,MoldGrowth",
					  bool keepPlaceholders = false, bool binary = false) {
		const QString target = dir(name);
		copyDirectory(QString(KORVINA_SOURCE_DIR) + "/examples/WallHM", target, true);
		const QString file = target + "/WallHM.k6p";
		std::vector<std::pair<QString, QString> > edits = {
			{ "<ZEK:Parameter name=\"Start\" unit=\"d\">0</ZEK:Parameter>\n\t\t\t\t<ZEK:Parameter name=\"Duration\" unit=\"a\">1</ZEK:Parameter>",
			  interval },
			{ "</KorvinaProject>",
			  "<Assessments><AssessmentTypes>" + assessments + "</AssessmentTypes></Assessments></KorvinaProject>" } };
		// the databases of the project folder by its placeholders (a copied folder reads its own), or by absolute paths
		if (!keepPlaceholders) {
			edits.emplace_back("${Material Database}", target + "/materials");
			edits.emplace_back("${Climate Database}", target + "/climate");
		}
		if (binary)
			edits.emplace_back("<Outputs>", "<Outputs><ZEK:Flag name=\"BinaryFormat\">true</ZEK:Flag>");
		editFile(file, edits);
		const KorvinaTest::SolverRun run = KorvinaTest::runSolver(KORVINA_SOLVER_APP, { file }, file);
		EXPECT_EQ(run.m_exitCode, 0) << run.m_output;
		m_solverOutput[name] = QString::fromStdString(run.m_output);
		return file;
	}

	QString runFrostCorner2D() {
		const QString target = dir("FrostCorner2D");
		copyDirectory(QString(KORVINA_SOURCE_DIR) + "/examples/WallHM/materials", target + "/materials", true);
		const QString file = target + "/FrostCorner2D.k6p";
		QFile::copy(QString(KORVINA_EDITOR_TEST_DATA_DIR) + "/FrostCorner2D.k6p", file);
		QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
		editFile(file, { { "${Material Database}", target + "/materials" } });
		const KorvinaTest::SolverRun run = KorvinaTest::runSolver(KORVINA_SOLVER_APP, { file }, file);
		EXPECT_EQ(run.m_exitCode, 0) << run.m_output;
		return file;
	}

	/*! A copy of the run's folder (project and results) under the name, with the change made to
		the result file. Returns the copied project file. */
	QString changedCopy(const QString & projectFile, const QString & name, Change change, const QString & resultFile) {
		const QFileInfo info(projectFile);
		QString copyName = info.fileName();
		if (change == AnotherProject)
			copyName = "Other.k6p";
		const QString target = dir(name);
		QDir(target).removeRecursively();
		copyDirectory(info.absolutePath(), target, true);
		const QString copied = target + "/" + copyName;
		if (change == AnotherProject) {
			QFile::rename(target + "/" + info.fileName(), copied);
			QDir().rename(target + "/" + info.completeBaseName(), target + "/Other");
		}
		const QString results = target + "/" + QFileInfo(copied).completeBaseName() + "/results/";
		const QString file = results + resultFile;
		QFile f(file);
		switch (change) {
			case Removed: EXPECT_TRUE(QFile::remove(file)) << file.toStdString(); break;
			case Emptied: f.open(QIODevice::WriteOnly | QIODevice::Truncate); break;
			case Garbled:
				f.open(QIODevice::WriteOnly | QIODevice::Truncate);
				f.write("K6OAPQX! 007.000\nTYPE = NOTHING\nthis is no result file\n");
				break;
			case CutShort: {
				f.open(QIODevice::ReadOnly);
				const QByteArray bytes = f.readAll();
				f.close();
				f.open(QIODevice::WriteOnly | QIODevice::Truncate);
				f.write(bytes.left(bytes.size()/2));
				break;
			}
			case NaNSamples: {
				// three values of the data rows become NaN ("1.#QNAN" in the text form)
				f.open(QIODevice::ReadOnly);
				QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
				f.close();
				int replaced = 0;
				for (int i = lines.size() - 2; i > 0 && replaced < 3; i -= 5) {
					// the last number of the row: a value, not the time point
					QStringList fields = lines[i].split('\t');
					if (fields.size() < 2 || lines[i].contains('='))
						continue;
					int last = fields.size() - 1;
					while (last > 0 && fields[last].trimmed().isEmpty())
						--last;
					if (last == 0)
						continue;
					fields[last] = "1.#QNAN";
					lines[i] = fields.join('\t');
					++replaced;
				}
				EXPECT_EQ(replaced, 3);
				f.open(QIODevice::WriteOnly | QIODevice::Truncate);
				f.write(lines.join('\n').toUtf8());
				break;
			}
			case OlderThanProject: {
				QFile project(copied);
				project.open(QIODevice::ReadWrite);
				project.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime);
				break;
			}
			default: break;
		}
		return copied;
	}

	/*! Every frame of the report on the project file, and the report written as PDF. */
	ReportTexts reportTexts(ReportKind kind, const QString & projectFile, const QString & pdfName,
							const std::function<void(KORVINA::Project &)> & unsavedChange = nullptr) {
		m_project = KORVINA::Project();
		if (!projectFile.isEmpty()) {
			m_project.readXML(ZEK::Path(projectFile.toStdString()));
			m_project.m_projectFile = projectFile.toStdString();
		}
		if (unsavedChange)
			unsavedChange(m_project);
		return reportTexts(kind, pdfName);
	}
	ReportTexts reportTexts(ReportKind kind, const QString & pdfName) {
		std::unique_ptr<Panelo::Report> report;
		switch (kind) {
			case InputReport1D: report.reset(new KorReportInput1D(&m_settings, 10)); break;
			case AssessmentReport1D: report.reset(new KorReportOutput1D(&m_settings, 10)); break;
			case AssessmentReport2D: report.reset(new KorReportOutput2D(&m_settings, 10)); break;
			case LocationReport: report.reset(new KorReportLocationClimate(&m_settings, 10)); break;
		}
		report->setReportData(&m_data);
		ReportTexts texts;
		for (const Panelo::ReportDocumentFrame & f : report->collectDocumentElements(&m_device, QFont("DejaVu Sans", 10))) {
			QString & text = texts.m_frames[f.frameType];
			if (!text.isEmpty())
				text += "\n";
			text += elementsText(f.elements);
		}
		texts.m_proposedFile = report->suggestedFileName();
		PdfPreview preview(report.get(), &m_data);
		preview.m_saveName = dir(pdfName);
		QPushButton * writePdf = preview.findChild<QPushButton *>("pushButtonWritePdf");
		EXPECT_NE(writePdf, nullptr);
		if (writePdf != nullptr)
			writePdf->click();
		texts.m_pdf = pdfToText(preview.m_saveName);
		EXPECT_FALSE(texts.m_pdf.isEmpty()) << "no PDF text for " << pdfName.toStdString();
		return texts;
	}

	/*! Checks the row's texts in the frame and in the PDF. */
	static void check(const ReportTexts & texts, int frame, const QStringList & shown, const QStringList & notShown,
					  const QStringList & shownInPdf)
	{
		ASSERT_TRUE(texts.m_frames.count(frame)) << "frame " << frame << " not in the report";
		const QString text = texts.m_frames.at(frame);
		for (const QString & s : shown)
			EXPECT_TRUE(words(text).contains(words(s))) << "missing: " << s.toStdString() << "\n--- frame:\n" << text.toStdString();
		for (const QString & s : notShown)
			EXPECT_FALSE(text.contains(s)) << "shown: " << s.toStdString() << "\n--- frame:\n" << text.toStdString();
		const QString pdf = words(texts.m_pdf);
		for (const QString & s : shownInPdf)
			EXPECT_TRUE(pdf.contains(words(s))) << "missing in the PDF: " << s.toStdString() << "\n--- PDF:\n"
												<< texts.m_pdf.toStdString();
	}

	KorvinaTest::MessageRecorder				m_log;
	KorvinaTest::ScratchDir						m_dir;
	KORVINA::Project							m_project;
	KorReportSettings							m_settings;
	Panelo::ReportData1<const KORVINA::Project>	m_data{&m_project};
	QImage										m_device{1000, 1400, QImage::Format_RGB32};
	std::map<QString, QString>					m_solverOutput;
};

const QString LAST_TWO_DAYS = "<ZEK:Parameter name=\"Start\" unit=\"d\">363</ZEK:Parameter>"
							  "<ZEK:Parameter name=\"Duration\" unit=\"d\">2</ZEK:Parameter>";
const QString FIRST_THREE_DAYS = "<ZEK:Parameter name=\"Start\" unit=\"d\">0</ZEK:Parameter>"
								 "<ZEK:Parameter name=\"Duration\" unit=\"d\">3</ZEK:Parameter>";

} // namespace


TEST_F(ReportsOnChangedData, AssessmentFramesJudgeOnlyTheDataThereAre) {
	const QString yearEnd = runWallHM("WallHMYearEnd", LAST_TWO_DAYS);
	const QString noYearEnd = runWallHM("WallHMNoYearEnd", FIRST_THREE_DAYS);
	const QString corner = runFrostCorner2D();
	ASSERT_FALSE(HasFailure()) << "the solver runs failed";
	// detailed interfaces with their sides: the solver keeps the mould check and says nothing about dropping it
	EXPECT_FALSE(m_solverOutput["WallHMYearEnd"].contains("dropped")) << m_solverOutput["WallHMYearEnd"].toStdString();

	struct Row {
		QString			name;
		QString			project;
		ReportKind		report;
		Change			change;
		QString			file;		// the result file changed
		int				frame;
		QStringList		shown;
		QStringList		notShown;
		QStringList		shownInPdf;
	};
	std::vector<Row> rows = {
		{ "1D run as written: every assessment has its data", yearEnd, AssessmentReport1D, Unchanged, QString(),
		  KorReportSettings::FrameMouldRisk, { "The VTT mould risk assessment shows the following result:" },
		  { "Data not valid", "non valid interface definition", "belong to another project" },
		  { "The VTT mould risk assessment shows the following result:" } },
		{ "1D run ending at a year end: one yearly mass is no yearly change", yearEnd, AssessmentReport1D, Unchanged,
		  QString(), KorReportSettings::FrameMoistureAccumulation,
		  { "No data for the moisture-accumulation check: the results hold the moisture mass of one year end only" },
		  MOISTURE_VERDICTS, { "No data for the moisture-accumulation check" } },
		{ "1D run without a year end: hourly values are no yearly ones", noYearEnd, AssessmentReport1D, Unchanged,
		  QString(), KorReportSettings::FrameMoistureAccumulation,
		  { "No data for the moisture-accumulation check:", "Extend simulation time" }, MOISTURE_VERDICTS,
		  { "No data for the moisture-accumulation check" } },
		{ "1D run: the frost check evaluated", yearEnd, AssessmentReport1D, Unchanged, QString(),
		  KorReportSettings::FrameFrostRisk, { "Check for frost risk" }, { "Error in freezing assessment." }, {} },
		// 3 of 49 samples are more than 1 in 20: counted, and no check judges the rest
		{ "1D NaN humidity samples: counted, more than 1 in 20 give no verdict", yearEnd, AssessmentReport1D, NaNSamples,
		  "Internal_MouldCheckRH.k6o", KorReportSettings::FrameMouldRisk,
		  { "No verdict: 3 of the 49 samples of the surface humidity in the judged span have no number",
			"No verdict: 3 of the 49 samples of the surface temperature or humidity in the judged span have no number" },
		  { "Mould growth is very unlikely.", "No risk for mould growth.", "Mould growth is possible." },
		  { "3 of the 49 samples of the surface humidity" } },
		{ "2D run as written: the frost area lists its materials in full", corner, AssessmentReport2D, Unchanged,
		  QString(), KorReportSettings::FrameFrostRisk,
		  { "One area with frost risk found.", "Sample capillary brick", "Sample exterior render" }, {},
		  { "Sample capillary brick", "Sample exterior render" } },
		{ "2D frost result removed: named", corner, AssessmentReport2D, Removed, "Internal_IceCheckIntegral.k6o",
		  KorReportSettings::FrameFrostRisk, { "Internal_IceCheckIntegral.k6o' is missing" }, FROST_VERDICTS,
		  { "Internal_IceCheckIntegral.k6o" } },
		{ "2D frost result garbled: named with the reason", corner, AssessmentReport2D, Garbled,
		  "Internal_IceCheckIntegral.k6o", KorReportSettings::FrameFrostRisk,
		  { "Internal_IceCheckIntegral.k6o' could not be read:" }, FROST_VERDICTS, { "could not be read" } },
	};
	// the input report of both examples: the U-value from the exchange coefficients of their detailed
	// interfaces, the coordinate outputs as points
	const QString wall1D = dir("Wall1DInput") + "/Wall1D.k6p";
	copyDirectory(QString(KORVINA_SOURCE_DIR) + "/examples/Wall1D", dir("Wall1DInput"), true);
	editFile(wall1D, { { "${Material Database}", dir("Wall1DInput") + "/materials" } });
	for (const QString & example : { wall1D, yearEnd }) {
		const QString name = QFileInfo(example).completeBaseName();
		rows.push_back({ name + " input: U-value defined", example, InputReport1D, Unchanged, QString(),
						 KorReportSettings::FrameConstruction, { "W/m2K" }, { "Not defined" }, { "U-value" } });
	}
	rows.push_back({ "Wall1D input: U-value of 0.290 W/m2K", wall1D, InputReport1D, Unchanged, QString(),
					 KorReportSettings::FrameConstruction, { "U-value | 0.290 W/m2K" }, {}, { "0.290 W/m2K" } });
	rows.push_back({ "WallHM input: coordinate outputs are points", yearEnd, InputReport1D, Unchanged, QString(),
					 KorReportInput1D::FrameOutputs, { "point" }, { "Start [m] | Thickness [m]\n0 | 0" }, { "point" } });
	// results of another project and results older than the project: every assessment frame says so
	for (int frame : { KorReportSettings::FrameMoistureAccumulation, KorReportSettings::FrameFrostRisk,
					   KorReportSettings::FrameMouldRisk }) {
		QStringList verdicts = frame == KorReportSettings::FrameFrostRisk ? FROST_VERDICTS
							 : frame == KorReportSettings::FrameMouldRisk ? MOULD_VERDICTS : MOISTURE_VERDICTS;
		rows.push_back({ QString("1D results of another project, frame %1").arg(frame), yearEnd, AssessmentReport1D,
						 AnotherProject, QString(), frame, { "The results belong to another project" }, verdicts,
						 { "The results belong to another project" } });
		// a project saved again unchanged is newer than its results, and they are still its results
		rows.push_back({ QString("1D project saved again unchanged, frame %1").arg(frame), yearEnd, AssessmentReport1D,
						 OlderThanProject, QString(), frame, {},
						 { "older than the project", "another construction", "belong to another project" }, {} });
	}
	rows.push_back({ "2D results of another project", corner, AssessmentReport2D, AnotherProject, QString(),
					 KorReportSettings::FrameFrostRisk, { "The results belong to another project" }, FROST_VERDICTS,
					 { "The results belong to another project" } });
	// every result file the 1D frames read, removed, emptied and garbled: the frame names it and gives no verdict
	for (const ResultFile & r : RESULT_FILES_1D) {
		for (Change change : { Removed, Emptied, Garbled, CutShort }) {
			Row row{ QString("1D %1 %2").arg(r.m_name, CHANGE_NAMES[change]), yearEnd, AssessmentReport1D, change,
					 r.m_name, r.m_frame, {}, {}, {} };
			const bool moisture = r.m_frame == KorReportSettings::FrameMoistureAccumulation;
			if (change == Removed && !moisture)
				row.shown << QString("%1' is missing").arg(r.m_name);
			if ((change == Emptied || change == Garbled) && (!moisture || QString(r.m_name).contains("_1h"))) {
				row.shown << QString("%1' could not be read:").arg(r.m_name);
				row.shownInPdf << r.m_name;
			}
			if (change != CutShort || moisture)
				row.notShown = r.m_verdicts;
			rows.push_back(row);
		}
	}

	int n = 0;
	for (const Row & row : rows) {
		SCOPED_TRACE(row.name.toStdString());
		const QString project = row.change == Unchanged
			? row.project : changedCopy(row.project, QString("row%1").arg(n), row.change, row.file);
		const ReportTexts texts = reportTexts(row.report, project, QString("row%1.pdf").arg(n));
		++n;
		check(texts, row.frame, row.shown, row.notShown, row.shownInPdf);
		// the save dialog proposes the project's name beside the project
		EXPECT_EQ(texts.m_proposedFile, QFileInfo(project).absolutePath() + "/" + QFileInfo(project).completeBaseName()
										+ (row.report == InputReport1D ? "_InputReport.pdf" : "_AssessmentReport.pdf"));
	}
}


namespace {

/*! The damages a result file can come with. */
enum Damage { D_None, D_Removed, D_Emptied, D_HeaderOnly, D_StartRowOnly, D_CutAtLineEnd, D_CutInLastNumber,
			  D_NaNInOne, D_NaNInAll, D_InfInOne, D_InfInAll, D_ValueMissing,
			  // another entry than a file at its name: none of them is missing, none can be read
			  D_LinkToNothing, D_Directory, D_Pipe, NUM_D };
const char * const DAMAGE_NAMES[] = { "as written", "removed", "emptied", "header only", "start row only",
									  "cut at a line end", "cut in its last number", "NaN in one sample",
									  "NaN in all samples", "inf in one sample", "inf in all samples",
									  "a row without its value", "a link to nothing", "a directory", "a pipe" };
/*! What a frame says of the entry at a result file's name that cannot be read. */
const char * const ENTRY_REASONS[] = { "it is a link to nothing", "it is a directory", "it is not a regular file" };

/*! Puts an entry of the damage's kind at the file's name, in place of the file. */
void replaceByEntry(const QString & file, Damage damage) {
	QFile::remove(file);
	if (damage == D_LinkToNothing)
		ASSERT_TRUE(QFile::link(file + ".gone", file));
	else if (damage == D_Directory)
		ASSERT_TRUE(QDir().mkpath(file));
	else
		ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
}

/*! The damage done to the text of a result file: header lines, a blank line, then the rows;
	cutAfter rows are kept for D_CutAtLineEnd. */
QByteArray damaged(const QByteArray & text, Damage damage, int cutAfter) {
	QStringList lines = QString::fromUtf8(text).split('\n');
	if (!lines.isEmpty() && lines.last().isEmpty())
		lines.removeLast();
	int firstRow = 0;
	while (firstRow < lines.size() && !lines[firstRow].trimmed().isEmpty())
		++firstRow;
	++firstRow;	// behind the blank line
	const QStringList header = lines.mid(0, std::min(firstRow, static_cast<int>(lines.size())));
	QStringList rows = lines.mid(firstRow);
	auto joined = [](const QStringList & l) { return (l.join('\n') + "\n").toUtf8(); };
	// every value field of a row, or only its last
	auto replaceValues = [](QString & row, const QString & value, bool all) {
		QStringList fields = row.split('\t');
		for (int f = fields.size() - 1; f > 0; --f) {
			if (fields[f].trimmed().isEmpty())
				continue;
			fields[f] = value;
			if (!all)
				break;
		}
		row = fields.join('\t');
	};
	const int middle = static_cast<int>(rows.size())/2;
	switch (damage) {
		case D_None: return text;
		case D_Removed: return QByteArray();
		case D_Emptied: return QByteArray();
		case D_HeaderOnly: return joined(header);
		case D_StartRowOnly: return joined(header + rows.mid(0, 1));
		case D_CutAtLineEnd: return joined(header + rows.mid(0, cutAfter));
		case D_CutInLastNumber: {
			QString last = rows.isEmpty() ? QString() : rows.last();
			while (!last.isEmpty() && last.back().isSpace())
				last.chop(1);
			const int field = static_cast<int>(last.lastIndexOf(QRegExp("[\\s]"))) + 1;
			// "26280 11.393" becomes "26280 1", without a line end
			last = last.left(field + 1);
			QStringList all = header + rows.mid(0, rows.size() - 1);
			all << last;
			return all.join('\n').toUtf8();
		}
		case D_NaNInOne: case D_InfInOne:
			if (!rows.isEmpty())
				replaceValues(rows[middle], damage == D_NaNInOne ? "1.#QNAN" : "inf", false);
			return joined(header + rows);
		case D_NaNInAll: case D_InfInAll:
			for (QString & r : rows)
				replaceValues(r, damage == D_NaNInAll ? "1.#QNAN" : "inf", true);
			return joined(header + rows);
		case D_ValueMissing:
			if (!rows.isEmpty())
				rows[middle] = rows[middle].split('\t').front();
			return joined(header + rows);
		default: return text;
	}
}

/*! The frame that judges the result file. */
int frameOfFile(const QString & fileName) {
	if (fileName.contains("MoistMass"))
		return KorReportSettings::FrameMoistureAccumulation;
	if (fileName.contains("Mould"))
		return KorReportSettings::FrameMouldRisk;
	return KorReportSettings::FrameFrostRisk;
}

/*! What a frame says instead of a verdict when its data are not whole. */
const QStringList NO_VERDICT_REASONS = { "No frost data", "no number", "No data for the moisture-accumulation check",
	"not valid", "another construction", "belong to another project", "no verdict", "is missing", "could not be read",
	"No output data", "Error in freezing assessment", "cannot be opened", "No mould data", "No mould verdict" };
/*! What a frame says beside a verdict on data that were not whole. */
const QStringList LEFT_OUT_NOTES = { "left out", "are not judged", "is cut" };

/*! The verdicts that rest on the file: the 80 % test reads the humidities only. */
QStringList verdictsOfFile(const QString & fileName) {
	if (fileName.contains("MouldCheckTemperature"))
		return { "The isopleth mould check according to WTA 6.3 shows", "The VTT mould risk assessment shows" };
	return QStringList();
}

QStringList verdictsOfFrame(int frame) {
	if (frame == KorReportSettings::FrameFrostRisk)
		return FROST_VERDICTS;
	if (frame == KorReportSettings::FrameMouldRisk)
		return MOULD_VERDICTS + QStringList{ "The isopleth mould check according to WTA 6.3 shows" };
	return MOISTURE_VERDICTS;
}

} // namespace


/*! Every assessment frame on every result file it reads, each with every damage, over runs that
	start on 1 January and in December, end before and after a year end, a stopped run and a 2D
	detail. A frame gives a verdict only where its data are whole (or says what it left out),
	else it names its reason; the PDF says the same. CI runs a seeded sample of the cases; set
	KORVINA_FULL_REPORT_SWEEP=1 to run all of them. */
TEST_F(ReportsOnChangedData, AssessmentSweepOverDamagedResults) {
	const QString all = "MoistureAccumulation,MoistureAccumulationSingle,IceCriteriaDIN4108,MoldGrowth";
	const QString january = runWallHM("SweepJanuary60d", "<ZEK:Parameter name=\"Start\" unit=\"d\">0</ZEK:Parameter>"
									  "<ZEK:Parameter name=\"Duration\" unit=\"d\">60</ZEK:Parameter>", all);
	const QString december = runWallHM("SweepDecember20d", "<ZEK:Parameter name=\"Start\" unit=\"d\">350</ZEK:Parameter>"
									   "<ZEK:Parameter name=\"Duration\" unit=\"d\">20</ZEK:Parameter>", all);
	const QString corner = runFrostCorner2D();
	ASSERT_FALSE(HasFailure()) << "the solver runs failed";
	// the stopped run: the project asks for 10 a, the results hold 60 d
	const QString stopped = changedCopy(january, "SweepStopped", Unchanged, QString());
	editFile(stopped, { { "<ZEK:Parameter name=\"Duration\" unit=\"d\">60</ZEK:Parameter>",
						  "<ZEK:Parameter name=\"Duration\" unit=\"a\">10</ZEK:Parameter>" } });
	{
		// the run of 10 a stopped: its record is that of the 10 a project
		KORVINA::Project p;
		p.readXML(ZEK::Path(stopped.toStdString()));
		const QFileInfo info(stopped);
		KORVINA::InputRecord::of(p, ZEK::Path(info.absolutePath().toStdString())).write(KORVINA::InputRecord::recordFile(
			ZEK::Path((info.absolutePath() + "/" + info.completeBaseName()).toStdString())));
	}

	struct Run { QString name; QString project; ReportKind report; };
	const Run runs[] = { { "1 January, 60 d", january, AssessmentReport1D },
						 { "350 d, 20 d over the year end", december, AssessmentReport1D },
						 { "stopped after 60 d of 10 a", stopped, AssessmentReport1D },
						 { "2D detail", corner, AssessmentReport2D } };

	// explicit rows of the shapes: what each frame says about the span it judged
	struct Row { QString name; QString project; ReportKind report; int frame; QStringList shown; QStringList notShown;
				 std::function<void(KORVINA::Project &)> unsaved; };
	const std::vector<Row> rows = {
		{ "60 d from 1 January: the frost file holds the start row only", january, AssessmentReport1D,
		  KorReportSettings::FrameFrostRisk, { "No frost data: the run ends before the first year end." }, FROST_VERDICTS,
		  nullptr },
		{ "60 d from 1 January: the mould checks say the run covers 60 d", january, AssessmentReport1D,
		  KorReportSettings::FrameMouldRisk, { "The run covers 0 a 60 d, not a year" }, {}, nullptr },
		{ "over the year end: the frost span named", december, AssessmentReport1D, KorReportSettings::FrameFrostRisk,
		  { "The frost check judges the run from 0 a 0 d to 0 a 15 d of the run (the frost result sums the frost hours "
			"from its start).",
			"The results go on to 0 a 20 d: the 0 a 5 d after the last year end are not judged." }, {}, nullptr },
		{ "stopped run: frost says so", stopped, AssessmentReport1D, KorReportSettings::FrameFrostRisk,
		  { "The run stopped at 0 a 60 d of 10 a 0 d." }, FROST_VERDICTS, nullptr },
		{ "stopped run: mould says so", stopped, AssessmentReport1D, KorReportSettings::FrameMouldRisk,
		  { "The run stopped at 0 a 60 d of 10 a 0 d: the checks judge the last 0 a 60 d of the partial run." }, {},
		  nullptr },
		{ "stopped run: the available time of the results", stopped, AssessmentReport1D,
		  KorReportSettings::FrameMoistureAccumulation, { "Calculation not finished" }, { "No output data" }, nullptr },
		{ "2D: the span of the frost verdict", corner, AssessmentReport2D, KorReportSettings::FrameFrostRisk,
		  { "The frost check judges the run from" }, {}, nullptr },
		{ "unsaved change of the construction: no verdict", december, AssessmentReport1D,
		  KorReportSettings::FrameFrostRisk, { "another construction", "the grid widths differ" }, FROST_VERDICTS,
		  [](KORVINA::Project & p) { p.m_disc.XSteps.m_data[0] *= 2; } },
		{ "unsaved change of a material: no verdict", december, AssessmentReport1D,
		  KorReportSettings::FrameMouldRisk, { "another construction", "the materials differ" }, MOULD_VERDICTS,
		  [](KORVINA::Project & p) {
			  for (KORVINA::Assignment & a : p.m_assignments.m_assignments)
				  if (a.m_type == KORVINA::Assignment::AT_Material && a.m_reference.find("[4002]") != std::string::npos)
					  a.m_reference = "Exterior render [4001]";
		  } },
		{ "another start year: no verdict", december, AssessmentReport1D, KorReportSettings::FrameMouldRisk,
		  { "computed for the start year 2021" }, MOULD_VERDICTS,
		  [](KORVINA::Project & p) { p.m_init.m_intpara[KORVINA::Init::IP_StartYear].set("StartYear", 2030); } },
	};
	int n = 0;
	for (const Row & row : rows) {
		SCOPED_TRACE(row.name.toStdString());
		const ReportTexts texts = reportTexts(row.report, row.project, QString("shape%1.pdf").arg(n++), row.unsaved);
		check(texts, row.frame, row.shown, row.notShown, row.shown);
	}

	// the project saved again unchanged, and its construction changed and saved
	{
		const QString resaved = changedCopy(december, "SweepResaved", OlderThanProject, QString());
		const ReportTexts texts = reportTexts(AssessmentReport1D, resaved, "resaved.pdf");
		for (int frame : { KorReportSettings::FrameFrostRisk, KorReportSettings::FrameMouldRisk })
			check(texts, frame, {}, { "older than the project", "another construction", "has changed" }, {});
		const QString rebuilt = changedCopy(december, "SweepRebuilt", Unchanged, QString());
		QFile file(rebuilt);
		ASSERT_TRUE(file.open(QIODevice::ReadOnly));
		QString text = QString::fromUtf8(file.readAll());
		file.close();
		text.replace("<XSteps unit=\"m\">0.0003 ", "<XSteps unit=\"m\">0.0006 ");
		ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
		file.write(text.toUtf8());
		file.close();
		const ReportTexts changed = reportTexts(AssessmentReport1D, rebuilt, "rebuilt.pdf");
		for (int frame : { KorReportSettings::FrameFrostRisk, KorReportSettings::FrameMouldRisk,
						   KorReportSettings::FrameMoistureAccumulation })
			check(changed, frame, { "another construction" }, verdictsOfFrame(frame), { "another construction" });
	}

	// the generated cases: run x result file x damage
	struct Case { int run; QString file; Damage damage; int cutAfter; };
	std::vector<Case> cases;
	std::map<int, ReportTexts> baseline;
	for (int r = 0; r < 4; ++r) {
		const QFileInfo info(runs[r].project);
		const QDir results(info.absolutePath() + "/" + info.completeBaseName() + "/results");
		QStringList files = results.entryList({ "Internal_*.k6o" }, QDir::Files, QDir::Name);
		EXPECT_FALSE(files.isEmpty()) << runs[r].name.toStdString();
		files << results.entryList({ "*.g6a" }, QDir::Files, QDir::Name);
		for (const QString & f : files) {
			QFile in(results.filePath(f));
			in.open(QIODevice::ReadOnly);
			const int rowCount = QString::fromUtf8(in.readAll()).split('\n').filter(QRegExp("^\\s*[0-9]")).size();
			for (int d = D_Removed; d < NUM_D; ++d) {
				if (f.endsWith(".g6a") && d > D_HeaderOnly && d < D_LinkToNothing)
					continue;
				if (d == D_CutAtLineEnd) {
					// every line end of the yearly files; of the hourly ones every 100th and the last ones
					for (int k = 1; k < rowCount; ++k)
						if (rowCount <= 50 || k % 100 == 0 || k + 3 >= rowCount)
							cases.push_back({ r, f, D_CutAtLineEnd, k });
				}
				else
					cases.push_back({ r, f, static_cast<Damage>(d), 0 });
			}
		}
	}
	// the sample CI runs: every damage once, the rest drawn with a fixed seed
	const bool full = qEnvironmentVariableIntValue("KORVINA_FULL_REPORT_SWEEP") == 1;
	std::vector<Case> chosen;
	if (full)
		chosen = cases;
	else {
		// every damage and every file of a run once, a few more drawn
		std::set<std::pair<int, int> > damageSeen;
		std::set<std::pair<int, QString> > fileSeen;
		std::uint32_t seed = 85;
		for (const Case & c : cases) {
			seed = seed*1664525u + 1013904223u;
			const bool firstDamage = damageSeen.insert({ 0, c.damage }).second;
			const bool firstFile = fileSeen.insert({ 0, c.file }).second;
			if (firstDamage || firstFile || (seed >> 16) % 200 == 0)
				chosen.push_back(c);
		}
	}
	int verdicts = 0, reasons = 0, unchanged = 0;
	// by hand: KORVINA_REPORT_SWEEP_FILTER=<part of the case names> runs only those
	const QString filter = qEnvironmentVariable("KORVINA_REPORT_SWEEP_FILTER");
	for (const Case & c : chosen) {
		const Run & run = runs[c.run];
		const QString name = QString("%1: %2 %3%4").arg(run.name, c.file, DAMAGE_NAMES[c.damage])
			.arg(c.damage == D_CutAtLineEnd ? QString(" after row %1").arg(c.cutAfter) : QString());
		if (!filter.isEmpty() && !name.contains(filter))
			continue;
		SCOPED_TRACE(name.toStdString());
		const QString copied = changedCopy(run.project, QString("case%1").arg(n), Unchanged, QString());
		const QFileInfo info(copied);
		const QString file = info.absolutePath() + "/" + info.completeBaseName() + "/results/" + c.file;
		if (c.damage == D_Removed)
			QFile::remove(file);
		else if (c.damage >= D_LinkToNothing)
			replaceByEntry(file, c.damage);
		else {
			QFile f(file);
			f.open(QIODevice::ReadOnly);
			const QByteArray text = f.readAll();
			f.close();
			const QByteArray changed = damaged(text, c.damage, c.cutAfter);
			// a file of one row is its own start row: no damage
			if (changed == text) {
				++unchanged;
				continue;
			}
			f.open(QIODevice::WriteOnly | QIODevice::Truncate);
			f.write(changed);
		}
		const int frame = frameOfFile(c.file);
		m_settings.m_moistAccumulationFromTotal = !c.file.contains(QRegExp("_1h_\\d"));
		const ReportTexts texts = reportTexts(run.report, copied, QString("case%1.pdf").arg(n++));
		m_settings.m_moistAccumulationFromTotal = true;
		ASSERT_TRUE(texts.m_frames.count(frame)) << "frame " << frame << " not in the report";
		const QString text = words(texts.m_frames.at(frame));
		const QString pdf = words(texts.m_pdf);
		EXPECT_FALSE(text.contains("cannot be created")) << text.toStdString();
		bool verdict = false;
		const QStringList fileVerdicts = verdictsOfFile(c.file);
		for (const QString & v : fileVerdicts.isEmpty() ? verdictsOfFrame(frame) : fileVerdicts)
			verdict = verdict || text.contains(v);
		QString said;
		if (verdict) {
			++verdicts;
			// a verdict on damaged data says what it left out
			for (const QString & note : LEFT_OUT_NOTES)
				if (said.isEmpty() && text.contains(note))
					said = note;
			EXPECT_FALSE(said.isEmpty()) << "a verdict on damaged data without a word:\n" << text.toStdString();
		}
		else {
			++reasons;
			for (const QString & reason : NO_VERDICT_REASONS)
				if (said.isEmpty() && text.contains(reason))
					said = reason;
			EXPECT_FALSE(said.isEmpty()) << "no verdict and no reason:\n" << text.toStdString();
		}
		if (!said.isEmpty()) {
			EXPECT_TRUE(pdf.contains(said)) << "not in the PDF: " << said.toStdString();
		}
		if (c.damage >= D_LinkToNothing) {
			// there is something at the name: it cannot be read, and the frame says what it is
			const QString kind = ENTRY_REASONS[c.damage - D_LinkToNothing];
			EXPECT_FALSE(verdict) << text.toStdString();
			EXPECT_FALSE(text.contains("is missing")) << text.toStdString();
			EXPECT_TRUE(text.contains(kind)) << "the frame does not say \"" << kind.toStdString() << "\":\n"
											 << text.toStdString();
			EXPECT_TRUE(pdf.contains(kind)) << "not in the PDF: " << kind.toStdString();
		}
	}
	std::cout << "[ sweep    ] " << chosen.size() << " of " << cases.size() << " cases: " << verdicts
			  << " verdicts with their notes, " << reasons << " reasons, " << unchanged << " left the file as it was"
			  << std::endl;
}

/*! Input files of the project that are pipes (a material file, the location climate, a climate
	condition's file) or directories: every report is built without waiting on them, and the frames
	that read them name them as not opened. */
TEST_F(ReportsOnChangedData, InputFilesThatAreNoFilesAreNotOpened) {
	struct Entry { const char * file; Damage kind; };
	const std::vector<Entry> entries = {
		{ "materials/CapillaryBrick_4002.m6", D_Pipe }, { "climate/SampleTown.wac", D_Pipe },
		{ "climate/FacadeSW_Radiation.ccd", D_Pipe }, { "materials/CapillaryBrick_4002.m6", D_Directory },
		{ "climate/SampleTown.wac", D_Directory } };
	int n = 0;
	for (const Entry & e : entries) {
		SCOPED_TRACE(std::string(e.file) + ": " + DAMAGE_NAMES[e.kind]);
		const QString target = dir(QString("inputs%1").arg(n));
		copyDirectory(QString(KORVINA_SOURCE_DIR) + "/examples/WallHM", target, true);
		const QString project = target + "/WallHM.k6p";
		editFile(project, { { "${Material Database}", target + "/materials" }, { "${Climate Database}", target + "/climate" } });
		const QString entry = target + "/" + e.file;
		replaceByEntry(entry, e.kind);
		const bool material = QString(e.file).endsWith(".m6");
		const bool location = QString(e.file).endsWith(".wac");
		for (ReportKind kind : { InputReport1D, AssessmentReport1D, LocationReport }) {
			if (kind == LocationReport && !location)
				continue;
			SCOPED_TRACE(kind);
			KorvinaTest::PipeWatch watch(entry.toStdString());
			ReportTexts texts;
			if (kind == LocationReport) {
				m_project = KORVINA::Project();
				m_project.m_init.m_climateDataFilePath = ZEK::Path(entry.toStdString());
				texts = reportTexts(kind, QString("inputs%1.pdf").arg(n++));
			}
			else
				texts = reportTexts(kind, project, QString("inputs%1.pdf").arg(n++));
			EXPECT_FALSE(watch.blocked()) << "a report waited on the pipe";
			if (material)
				check(texts, KorReportSettings::FrameConstruction,
					  { "Layer 2 (Capillary brick [4002]): the material file '" + entry + "' could not be read" }, {}, {});
			if (kind == LocationReport)
				check(texts, KorReportSettings::FrameClimateDescription,
					  { "Error while reading location data", "'" + entry + "' cannot be opened: it is not a regular file." },
					  {}, { "it is not a regular file" });
		}
	}
}


namespace {

/*! Replaces the rows of a result file, keeping its header: one row per (time in h, value). */
void setRows(const QString & fileName, const std::vector<std::pair<double, double> > & rows) {
	QFile f(fileName);
	ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << fileName.toStdString();
	const QString text = QString::fromUtf8(f.readAll());
	f.close();
	const int blank = static_cast<int>(text.indexOf("\n\n"));
	ASSERT_GE(blank, 0) << fileName.toStdString();
	QString out = text.left(blank + 2);
	for (const auto & r : rows)
		out += QString("%1\t%2\t\n").arg(r.first, 0, 'g', 12).arg(r.second, 0, 'g', 12);
	ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
	f.write(out.toUtf8());
}

/*! A restart file whose one block is at the time (s): the run got that far. */
void setRestartTime(const QString & outputRoot, double seconds) {
	QFile f(outputRoot + "/var/restart.bin");
	ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
	const std::uint32_t count = 0;
	f.write(reinterpret_cast<const char *>(&seconds), sizeof(double));
	f.write(reinterpret_cast<const char *>(&count), sizeof(count));
}

} // namespace


/*! Members of the class found by trying the reports on runs no other test had: results of a
	project changed and saved since the run, a missing geometry, repeated and backward rows, a layer
	file replaced by another layer's, a start within the year, a stub of an output year, samples no
	surface can have. Runs of years are made from a 48 h run: its files with the rows of such a run,
	its restart file at the end of it and the record of the inputs of the changed project. */
TEST_F(ReportsOnChangedData, TriedMembersJudgeOnlyDataTheyHold) {
	const QString all = "MoistureAccumulation,MoistureAccumulationSingle,IceCriteriaDIN4108,MoldGrowth";
	const QString base = runWallHM("TryDec31", "<ZEK:Parameter name=\"Start\" unit=\"h\">8759</ZEK:Parameter>"
								   "<ZEK:Parameter name=\"Duration\" unit=\"h\">48</ZEK:Parameter>", all);
	ASSERT_FALSE(HasFailure()) << "the solver run failed";
	const QString interval = "<ZEK:Parameter name=\"Start\" unit=\"h\">8759</ZEK:Parameter>"
							 "<ZEK:Parameter name=\"Duration\" unit=\"h\">48</ZEK:Parameter>";
	auto outputRoot = [](const QString & project) {
		const QFileInfo info(project);
		return info.absolutePath() + "/" + info.completeBaseName();
	};
	ASSERT_TRUE(QFile::exists(outputRoot(base) + "/var/inputs.txt")) << "the solver wrote no record of its inputs";

	// a run of years made from the 48 h run: rows per result file (time in h, value), the project's
	// interval, the restart at its end and the record of the project as it is then
	struct Synthetic {
		QString		startAndDuration;
		double		endHours;
		std::map<QString, std::vector<std::pair<double, double> > > rows;
		std::vector<QString> removed;
		std::vector<std::pair<QString, QString> > copies;	// source, target
	};
	int n = 0;
	auto synthetic = [&](const QString & name, const Synthetic & s) {
		const QString copied = changedCopy(base, name, Unchanged, QString());
		editFile(copied, { { interval, s.startAndDuration } });
		const QString results = outputRoot(copied) + "/results/";
		for (const auto & r : s.rows)
			setRows(results + r.first, r.second);
		for (const QString & f : s.removed)
			QFile::remove(results + f);
		for (const auto & c : s.copies) {
			QFile::remove(results + c.second);
			QFile::copy(results + c.first, results + c.second);
		}
		setRestartTime(outputRoot(copied), s.endHours*3600);
		KORVINA::Project project;
		project.readXML(ZEK::Path(copied.toStdString()));
		KORVINA::InputRecord::of(project, ZEK::Path(QFileInfo(copied).absolutePath().toStdString()))
			.write(KORVINA::InputRecord::recordFile(ZEK::Path(outputRoot(copied).toStdString())));
		return copied;
	};
	const QString fromJanuary2a = "<ZEK:Parameter name=\"Start\" unit=\"d\">0</ZEK:Parameter>"
								  "<ZEK:Parameter name=\"Duration\" unit=\"a\">2</ZEK:Parameter>";
	const QString fromJuly2a = "<ZEK:Parameter name=\"Start\" unit=\"d\">182</ZEK:Parameter>"
							   "<ZEK:Parameter name=\"Duration\" unit=\"a\">2</ZEK:Parameter>";
	// 2 a from 1 January, growing by 33 % and 1.11 %: steady state not reached
	const std::vector<std::pair<double, double> > january = { { 0, 3.77 }, { 8760, 5.005 }, { 17520, 5.0605 } };
	const std::vector<std::pair<double, double> > januaryHourly = { { 0, 3.77 }, { 4380, 4.5 }, { 8760, 5.005 },
																	 { 13140, 5.1 }, { 17520, 5.0605 } };
	// its layers: the third one replaced by the first sums to a steady state
	const std::vector<std::pair<double, double> > layer0 = { { 0, 1 }, { 4380, 1 }, { 8760, 1.005 }, { 13140, 1 }, { 17520, 1.006 } };
	const std::vector<std::pair<double, double> > layer1 = { { 0, 1 }, { 4380, 1.2 }, { 8760, 1.5 }, { 13140, 1.5 }, { 17520, 1.52 } };
	const std::vector<std::pair<double, double> > layer2 = { { 0, 1.77 }, { 4380, 2.3 }, { 8760, 2.5 }, { 13140, 2.6 }, { 17520, 2.5345 } };
	auto withRow = [](std::vector<std::pair<double, double> > rows, std::size_t at, std::pair<double, double> row) {
		rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), row);
		return rows;
	};
	const Synthetic jan2a = { fromJanuary2a, 17520, {
		{ "Internal_MoistMassIntegral.k6o", january }, { "Internal_MoistMassIntegral_1h.k6o", januaryHourly },
		{ "Internal_MoistMassIntegral_1h_0.k6o", layer0 }, { "Internal_MoistMassIntegral_1h_1.k6o", layer1 },
		{ "Internal_MoistMassIntegral_1h_2.k6o", layer2 } }, {}, {} };
	Synthetic jan2aDuplicated = jan2a;
	jan2aDuplicated.rows["Internal_MoistMassIntegral.k6o"] = withRow(january, 1, { 8760, 5.005 });
	jan2aDuplicated.removed = { "Internal_MoistMassIntegral_1h.k6o" };
	Synthetic jan2aBackward = jan2aDuplicated;
	jan2aBackward.rows["Internal_MoistMassIntegral.k6o"] = { { 0, 3.77 }, { 17520, 5.056 }, { 8760, 5.005 } };
	Synthetic jan2aYearEndLost = jan2a;
	jan2aYearEndLost.rows["Internal_MoistMassIntegral.k6o"] = { { 0, 3.77 }, { 8760, 5.005 } };
	jan2aYearEndLost.removed = { "Internal_MoistMassIntegral_1h.k6o" };
	Synthetic jan2aLayerReplaced = jan2a;
	jan2aLayerReplaced.copies = { { "Internal_MoistMassIntegral_1h_0.k6o", "Internal_MoistMassIntegral_1h_2.k6o" } };
	Synthetic jan2aLayerShort = jan2a;
	jan2aLayerShort.rows["Internal_MoistMassIntegral_1h_1.k6o"] = { { 0, 1 }, { 4380, 1.2 }, { 8760, 1.5 } };
	// 2 a from 1 July: +20 % and +0.65 % from the anniversaries, +0.94 % between the calendar year ends
	const Synthetic jul2a = { fromJuly2a, 4368 + 17520, {
		{ "Internal_MoistMassIntegral.k6o", { { 8760, 5.0152 }, { 17520, 5.06254 } } },
		{ "Internal_MoistMassIntegral_1h.k6o", { { 4368, 3.774 }, { 8760, 5.0152 }, { 13128, 4.534 }, { 17520, 5.06254 },
												 { 21888, 4.563 } } } }, {}, {} };

	const QString copyOfBase = changedCopy(base, "TryHumid", Unchanged, QString());
	editFile(copyOfBase, { { "<ZEK:Parameter name=\"ConstantValue\" unit=\"%\">50</ZEK:Parameter>",
							 "<ZEK:Parameter name=\"ConstantValue\" unit=\"%\">95</ZEK:Parameter>" } });
	const QString startMoved = changedCopy(base, "TryStartMoved", Unchanged, QString());
	editFile(startMoved, { { "<ZEK:Parameter name=\"Start\" unit=\"h\">8759</ZEK:Parameter>",
							 "<ZEK:Parameter name=\"Start\" unit=\"d\">182</ZEK:Parameter>" } });
	const QString noGeometry = changedCopy(base, "TryNoGeometry", Unchanged, QString());
	for (const QString & g : QDir(outputRoot(noGeometry) + "/results").entryList({ "*.g6a" }, QDir::Files))
		QFile::remove(outputRoot(noGeometry) + "/results/" + g);
	const QString olderRun = changedCopy(base, "TryOlderRun", Unchanged, QString());
	QFile::remove(outputRoot(olderRun) + "/var/inputs.txt");
	const QString resaved = changedCopy(base, "TryResaved", Unchanged, QString());
	{
		KORVINA::Project p;
		p.readXML(ZEK::Path(resaved.toStdString()));
		p.writeXML(resaved.toStdString(), false);
	}
	auto rhAll = [&](const QString & name, const QString & value) {
		const QString copied = changedCopy(base, name, Unchanged, QString());
		const QString file = outputRoot(copied) + "/results/Internal_MouldCheckRH.k6o";
		QFile f(file);
		f.open(QIODevice::ReadOnly);
		QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
		f.close();
		bool data = false;
		for (QString & l : lines) {
			if (l.trimmed().isEmpty()) {
				data = true;
				continue;
			}
			if (!data)
				continue;
			QStringList fields = l.split('\t');
			for (int k = 1; k < fields.size(); ++k)
				if (!fields[k].trimmed().isEmpty())
					fields[k] = value;
			l = fields.join('\t');
		}
		f.open(QIODevice::WriteOnly | QIODevice::Truncate);
		f.write(lines.join('\n').toUtf8());
		return copied;
	};
	const QString rh1e308 = rhAll("TryRH1e308", "1e308");
	const QString rh105 = rhAll("TryRH105", "105");

	const int moisture = KorReportSettings::FrameMoistureAccumulation;
	const int frost = KorReportSettings::FrameFrostRisk;
	const int mould = KorReportSettings::FrameMouldRisk;
	const QStringList mouldVerdicts = MOULD_VERDICTS + QStringList{ "The isopleth mould check according to WTA 6.3 shows" };
	struct Row { QString name; QString project; int frame; bool fromTotal; QStringList shown; QStringList notShown;
				 std::function<void(KORVINA::Project &)> unsaved; };
	const std::vector<Row> rows = {
		{ "indoor humidity 50 -> 95 % saved: the project changed since the run", copyOfBase, mould, true,
		  { "The project has changed since the simulation: the conditions differ" }, mouldVerdicts, nullptr },
		{ "start moved to 1 July and saved: frost gives no verdict", startMoved, frost, true,
		  { "The project has changed since the simulation: the simulation settings" }, FROST_VERDICTS, nullptr },
		{ "an unsaved change of the humidity counts", base, mould, true,
		  { "The project has changed since the simulation" }, mouldVerdicts,
		  [](KORVINA::Project & p) {
			  for (KORVINA::ClimateCond & c : p.m_conditions.m_climateConditions)
				  if (c.m_name == "RoomHumidity")
					  c.m_para[KORVINA::ClimateCond::CP_ConstantValue].value = 0.95;
		  } },
		{ "the project saved again unchanged: no notice", resaved, mould, true, { "The VTT mould risk assessment shows" },
		  { "has changed since", "cannot be checked" }, nullptr },
		{ "results of an older version: currency cannot be checked", olderRun, mould, true,
		  { "whether they belong to the project as it is now cannot be checked" }, { "has changed since" }, nullptr },
		{ "geometry file missing: the mould frame gives no verdict", noGeometry, mould, true,
		  { "of the results is missing", ".g6a" }, mouldVerdicts, nullptr },
		{ "geometry file missing: the moisture frame gives no verdict", noGeometry, moisture, true,
		  { "of the results is missing" }, MOISTURE_VERDICTS, nullptr },
		{ "1 h of an output year: no frost verdict", base, frost, true,
		  { "No frost verdict: the judged results cover 0 a 0 d 1 h, not a whole year." },
		  { "No area with frost risk found.", "fulfils the frost criterion" }, nullptr },
		{ "humidity 1e308 everywhere: left out, no verdict", rh1e308, mould, true,
		  { "are outside the physical range and were left out" }, mouldVerdicts, nullptr },
		{ "humidity 105 % everywhere: left out, no verdict", rh105, mould, true,
		  { "are outside the physical range and were left out" }, mouldVerdicts, nullptr },
		{ "2 a from 1 January as written: not reached", synthetic("TryJan2a", jan2a), moisture, true,
		  { "Steady state not reached." }, { "Steady state reached" }, nullptr },
		{ "2 a, a yearly row repeated: refused, named", synthetic("TryJan2aDup", jan2aDuplicated), moisture, true,
		  { "The time 8760 h is repeated in row 3" }, MOISTURE_VERDICTS, nullptr },
		{ "2 a, yearly rows backward: refused, named", synthetic("TryJan2aBack", jan2aBackward), moisture, true,
		  { "The time 8760 h in row 3 comes before the time 17520 h" }, MOISTURE_VERDICTS, nullptr },
		{ "2 a, the last year end lost: named", synthetic("TryJan2aLost", jan2aYearEndLost), moisture, true,
		  { "the results hold no moisture mass at 2 a 0 d from the start of the run" }, MOISTURE_VERDICTS, nullptr },
		{ "2 a, layers as written: not reached", synthetic("TryJan2aLayers", jan2a), moisture, false,
		  { "Steady state not reached." }, { "Steady state reached" }, nullptr },
		{ "2 a, a layer file replaced by another layer's: refused", synthetic("TryJan2aLayerCopy", jan2aLayerReplaced),
		  moisture, false, { "'Internal_MoistMassIntegral_1h_2.k6o') holds the elements", "which are not those of the layer" },
		  MOISTURE_VERDICTS, nullptr },
		{ "2 a, layer files of different lengths: the reason, not more time", synthetic("TryJan2aLayerShort", jan2aLayerShort),
		  moisture, false, { "end at different times of the run" }, MOISTURE_VERDICTS + QStringList{ "Extend simulation time" },
		  nullptr },
		{ "2 a from 1 July: judged from the anniversaries of the start", synthetic("TryJul2a", jul2a), moisture, true,
		  { "Steady state reached after 2 years.", "at the start and at every whole year from the start" },
		  { "after 1 year" }, nullptr },
	};
	for (const Row & row : rows) {
		SCOPED_TRACE(row.name.toStdString());
		m_settings.m_moistAccumulationFromTotal = row.fromTotal;
		const ReportTexts texts = reportTexts(AssessmentReport1D, row.project, QString("try%1.pdf").arg(n++), row.unsaved);
		m_settings.m_moistAccumulationFromTotal = true;
		check(texts, row.frame, row.shown, row.notShown, row.shown.mid(0, 1));
	}
}

/*! Every frame of the assessment reports over results that end at the start or one output step
	after it (a run killed before its first output step, files of a header and the start row), each
	with the restart file as written, empty and removed. No frame judges a window without span: each
	names why; a frame that judges the one step says so. */
TEST_F(ReportsOnChangedData, NoVerdictFromAWindowWithoutSpan) {
	const QString all = "MoistureAccumulation,MoistureAccumulationSingle,IceCriteriaDIN4108,MoldGrowth";
	const QString wall = runWallHM("SpanJanuary", FIRST_THREE_DAYS, all);
	const QString corner = runFrostCorner2D();
	ASSERT_FALSE(HasFailure()) << "the solver runs failed";
	struct Run { QString name; QString project; ReportKind report; };
	const Run runs[] = { { "1D from 1 January", wall, AssessmentReport1D }, { "2D detail", corner, AssessmentReport2D } };
	struct Window { const char * name; Damage damage; int rows; };
	const Window windows[] = { { "header only", D_HeaderOnly, 0 }, { "start row only", D_StartRowOnly, 1 },
							   { "start and one output step", D_CutAtLineEnd, 2 } };
	enum Restart { R_AsWritten, R_Emptied, R_Removed };
	const char * const RESTART_NAMES[] = { "restart as written", "restart empty", "restart removed" };
	const QStringList verdicts = MOISTURE_VERDICTS + FROST_VERDICTS + MOULD_VERDICTS
		+ QStringList{ "The isopleth mould check according to WTA 6.3 shows" };
	int n = 0;
	for (const Run & run : runs)
		for (const Window & window : windows)
			for (int restart = R_AsWritten; restart <= R_Removed; ++restart) {
				const QString name = QString("%1, %2, %3").arg(run.name, window.name, RESTART_NAMES[restart]);
				SCOPED_TRACE(name.toStdString());
				const QString copied = changedCopy(run.project, QString("span%1").arg(n), Unchanged, QString());
				const QFileInfo info(copied);
				const QString root = info.absolutePath() + "/" + info.completeBaseName();
				const QDir results(root + "/results");
				for (const QString & f : results.entryList({ "*.k6o" }, QDir::Files)) {
					QFile file(results.filePath(f));
					ASSERT_TRUE(file.open(QIODevice::ReadOnly));
					const QByteArray text = file.readAll();
					file.close();
					ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
					file.write(damaged(text, window.damage, window.rows));
				}
				if (restart == R_Emptied)
					QFile(root + "/var/restart.bin").resize(0);
				else if (restart == R_Removed)
					QFile::remove(root + "/var/restart.bin");
				const ReportTexts texts = reportTexts(run.report, copied, QString("span%1.pdf").arg(n++));
				const QString pdf = words(texts.m_pdf);
				// every frame the report builds, not only those named here
				for (const auto & frame : texts.m_frames) {
					const QString text = words(frame.second);
					QString verdict;
					for (const QString & v : verdicts)
						if (verdict.isEmpty() && text.contains(v))
							verdict = v;
					if (verdict.isEmpty())
						continue;
					// the 1D files begin at the start of the run: a header or the start row is no span
					EXPECT_FALSE(run.report == AssessmentReport1D && window.rows < 2)
						<< "frame " << frame.first << ": \"" << verdict.toStdString() << "\" on a start row:\n"
						<< text.toStdString();
					// a verdict says the span it judged, and that span is not nought
					bool spanSaid = false;
					for (const char * note : { "The frost check judges the run from", "The run covers",
												  "the checks judge the last" })
						spanSaid = spanSaid || text.contains(note);
					EXPECT_TRUE(spanSaid) << "frame " << frame.first << " does not say the span:\n" << text.toStdString();
					for (const char * nought : { "to 0 a 0 d of the run", "the last 0 a 0 d of", "covers 0 a 0 d," })
						EXPECT_FALSE(text.contains(nought)) << "frame " << frame.first << ": \"" << verdict.toStdString()
															<< "\" on no span:\n" << text.toStdString();
				}
				std::vector<int> assessments = { KorReportSettings::FrameMoistureAccumulation, KorReportSettings::FrameFrostRisk };
				if (run.report == AssessmentReport1D)
					assessments.push_back(KorReportSettings::FrameMouldRisk);
				for (int frame : assessments) {
					ASSERT_TRUE(texts.m_frames.count(frame)) << "frame " << frame << " not in the report";
					const QString text = words(texts.m_frames.at(frame));
					bool verdict = false;
					for (const QString & v : verdicts)
						verdict = verdict || text.contains(v);
					if (verdict)
						continue;
					QString said;
					for (const QString & reason : NO_VERDICT_REASONS)
						if (said.isEmpty() && text.contains(reason))
							said = reason;
					EXPECT_FALSE(said.isEmpty()) << "frame " << frame << ": no verdict and no reason:\n" << text.toStdString();
					EXPECT_TRUE(said.isEmpty() || pdf.contains(said)) << "not in the PDF: " << said.toStdString();
				}
				// the mould checks of a start row name it (with the restart at the end, the other results
				// are said to go on)
				if (run.report == AssessmentReport1D && window.rows == 1 && restart != R_AsWritten) {
					const QString text = words(texts.m_frames.at(KorReportSettings::FrameMouldRisk));
					EXPECT_TRUE(text.contains("No mould data:")) << text.toStdString();
					EXPECT_TRUE(pdf.contains("No mould data:"));
				}
			}

	// a whole run whose restart file is no file: named as not opened, the span from the rows, no
	// run said to have stopped at its end
	for (int entry = D_LinkToNothing; entry < NUM_D; ++entry) {
		SCOPED_TRACE(std::string("restart file: ") + DAMAGE_NAMES[entry]);
		const QString copied = changedCopy(wall, QString("span%1").arg(n), Unchanged, QString());
		const QFileInfo info(copied);
		replaceByEntry(info.absolutePath() + "/" + info.completeBaseName() + "/var/restart.bin", static_cast<Damage>(entry));
		const ReportTexts texts = reportTexts(AssessmentReport1D, copied, QString("span%1.pdf").arg(n++));
		const QString notice = QString("restart.bin' cannot be opened: ") + ENTRY_REASONS[entry - D_LinkToNothing];
		for (int frame : { KorReportSettings::FrameMoistureAccumulation, KorReportSettings::FrameFrostRisk,
						   KorReportSettings::FrameMouldRisk })
			check(texts, frame, { notice, "How far the run got is taken from its result rows (0 a 3 d of 0 a 3 d)." },
				  { "The run stopped at", "Calculation not finished" }, { notice });
	}
}

namespace {

/*! The WAC columns of the test files; the marker row puts -9999 into one column at a time. */
const char * const WAC_COLUMNS[] = { "TA", "HREL", "ISGH", "ISD", "WD", "WS", "ILAH", "PSTA", "RN" };
/*! The loader component each WAC column fills. */
const WTX::ClimateDataLoader::ClimateComponents WAC_COMPONENTS[] = {
	WTX::ClimateDataLoader::Temperature, WTX::ClimateDataLoader::RelativeHumidity,
	WTX::ClimateDataLoader::DirectRadiationNormal, WTX::ClimateDataLoader::DiffuseRadiationHorizontal,
	WTX::ClimateDataLoader::WindDirection, WTX::ClimateDataLoader::WindVelocity,
	WTX::ClimateDataLoader::LongWaveCounterRadiation, WTX::ClimateDataLoader::AirPressure,
	WTX::ClimateDataLoader::Rain };

/*! A WAC file of hourly rows from the start (a time column unless it is 8760 rows from 1 January);
	value(column, hour) gives each field, NaN leaves the row out. */
std::string wacText(unsigned int rows, const QDateTime & start, const std::function<double(int, unsigned int)> & value) {
	const bool withTime = rows != 8760 || start.date().dayOfYear() != 1;
	std::ostringstream out;
	out.imbue(std::locale::classic());
	out << "WAC\n10\nTesthausen\nSynthetic test climate\n13.74\tlongitude\n51.05\tlatitude\n112\televation\n"
		<< "1\ttime zone\n1\ttime step\n" << rows << "\tlines\n" << (withTime ? 10 : 9) << "\tcolumns\n";
	for (const char * c : WAC_COLUMNS)
		out << c << "\t";
	out << (withTime ? "TIME" : "") << "\n";
	for (unsigned int h = 0; h < rows; ++h) {
		for (int c = 0; c < 9; ++c)
			out << value(c, h) << (c < 8 || withTime ? "\t" : "");
		if (withTime)
			out << start.addSecs(3600 * static_cast<qint64>(h)).toString("yyyy-MM-dd hh:mm").toStdString();
		out << "\n";
	}
	return out.str();
}

/*! Plain values: 10 C, 80 %, some sun, west wind of 3 m/s, 1013 hPa, 0.7 mm/h rain. */
double plainValue(int column, unsigned int hour) {
	const unsigned int hourOfDay = hour % 24;
	switch (column) {
		case 0: return 10;
		case 1: return 0.8;
		case 2: return hourOfDay >= 10 && hourOfDay <= 14 ? 400 : 0;
		case 3: return hourOfDay >= 10 && hourOfDay <= 14 ? 100 : 0;
		case 4: return 270;
		case 5: return 3;
		case 6: return 300;
		case 7: return 1013;
		default: return 0.7;
	}
}

/*! An EPW file of the hours from 1 January of the year (a leap year has 29 February); value(column, hour)
	gives the field of the EPW column. */
std::string epwText(int year, unsigned int hours, const std::function<std::string(int, unsigned int)> & value) {
	std::string text = "LOCATION,Testhausen,-,Testland,Test source,123456,51.05,13.74,1.0,112.0\n"
					   "DESIGN CONDITIONS,0\nTYPICAL/EXTREME PERIODS,0\nGROUND TEMPERATURES,0\n"
					   "HOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0\nCOMMENTS 1,Synthetic test year\nCOMMENTS 2,\n"
					   "DATA PERIODS,1,1,Data,Sunday, 1/ 1,12/31\n";
	QDateTime t(QDate(year, 1, 1), QTime(0, 0), Qt::UTC);
	for (unsigned int h = 0; h < hours; ++h, t = t.addSecs(3600)) {
		QStringList fields;
		fields << QString::number(t.date().year()) << QString::number(t.date().month()) << QString::number(t.date().day())
			   << QString::number(t.time().hour() + 1) << "60" << "A7A7";
		for (int c = 6; c < 35; ++c)
			fields << QString::fromStdString(value(c, h));
		text += fields.join(',').toStdString() + "\n";
	}
	return text;
}

std::string plainEpwValue(int column, unsigned int) {
	switch (column) {
		case 6: return "10.0";		// dry bulb temperature
		case 7: return "5.0";		// dew point
		case 8: return "80";		// relative humidity
		case 9: return "101325";	// pressure
		case 12: return "300";		// horizontal infrared radiation
		case 14: return "200";		// direct normal radiation
		case 15: return "100";		// diffuse horizontal radiation
		case 20: return "180";		// wind direction
		case 21: return "3.0";		// wind speed
		case 22: return "5";		// total sky cover
		default: return "0";
	}
}

} // namespace


TEST_F(ReportsOnChangedData, ClimateReaderKeepsEveryMarkerMissing) {
	// WAC: the marker in one column at a time stays missing whatever the unit's factor
	for (int column = 0; column < 9; ++column) {
		SCOPED_TRACE(WAC_COLUMNS[column]);
		const std::string file = m_dir.write(std::string("marker_") + WAC_COLUMNS[column] + ".wac",
			wacText(8760, QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC), [column](int c, unsigned int h) {
				return c == column && h == 100 ? -9999.0 : plainValue(c, h);
			}));
		WTX::ClimateDataLoader loader;
		ASSERT_NO_THROW(loader.readClimateData(ZEK::Path(file), false));
		const std::vector<double> & series = loader.m_data[WAC_COMPONENTS[column]];
		ASSERT_GT(series.size(), 101u);
		EXPECT_TRUE(WTX::isMissingClimateValue(series[100])) << series[100];
		EXPECT_FALSE(WTX::isMissingClimateValue(series[101])) << series[101];
	}
	// EPW: the markers of the format's columns
	const std::pair<int, const char *> epwMarkers[] = {
		{ 6, "99.9" }, { 8, "999" }, { 9, "999999" }, { 12, "9999" }, { 14, "9999" }, { 15, "9999" },
		{ 20, "999" }, { 21, "999" } };
	const std::map<int, WTX::ClimateDataLoader::ClimateComponents> epwComponent = {
		{ 6, WTX::ClimateDataLoader::Temperature }, { 8, WTX::ClimateDataLoader::RelativeHumidity },
		{ 9, WTX::ClimateDataLoader::AirPressure }, { 12, WTX::ClimateDataLoader::LongWaveCounterRadiation },
		{ 14, WTX::ClimateDataLoader::DirectRadiationNormal }, { 15, WTX::ClimateDataLoader::DiffuseRadiationHorizontal },
		{ 20, WTX::ClimateDataLoader::WindDirection }, { 21, WTX::ClimateDataLoader::WindVelocity } };
	for (const auto & marker : epwMarkers) {
		SCOPED_TRACE(std::string("EPW column ") + std::to_string(marker.first));
		const std::string file = m_dir.write("marker_" + std::to_string(marker.first) + ".epw",
			epwText(2001, 8760, [&](int c, unsigned int h) {
				return c == marker.first && h == 100 ? std::string(marker.second) : plainEpwValue(c, h);
			}));
		WTX::ClimateDataLoader loader;
		ASSERT_NO_THROW(loader.readClimateData(ZEK::Path(file), false));
		const std::vector<double> & series = loader.m_data[epwComponent.at(marker.first)];
		ASSERT_GT(series.size(), 101u);
		EXPECT_TRUE(WTX::isMissingClimateValue(series[100])) << series[100];
	}
}


TEST_F(ReportsOnChangedData, LocationFramesTellWhatTheClimateFileHolds) {
	const QDateTime january(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
	struct Row {
		const char *	name;
		std::string		fileName;
		std::string		content;
		int				frame;
		QStringList		shown;
		QStringList		notShown;
		QStringList		shownInPdf;
	};
	const Row rows[] = {
		{ "WAC of a year, 1 mm/h: the sum of the hours", "year.wac",
		  wacText(8760, january, [](int c, unsigned int h) { return c == 8 ? 1.0 : plainValue(c, h); }),
		  KorReportSettings::FrameClimateDescription, { "Rain load | 8760 mm/a" }, { "8759" }, { "8760 mm/a" } },
		{ "WAC of 1000 h: the rain of the hours there are, not a yearly load", "short.wac",
		  wacText(1000, january, plainValue), KorReportSettings::FrameClimateDescription,
		  { "Rain load | 700 mm in 1000 h" }, { "mm/a" }, { "700 mm in 1000 h" } },
		{ "WAC of 1000 h: the rain table says the hours", "short.wac", wacText(1000, january, plainValue),
		  KorReportSettings::FrameClimateAdditional, { "Total rain in mm (1000 h)", "Total (horizontal rain) | 700.0" },
		  { "mm/a" }, {} },
		{ "WAC of 4000 h: read, the rain of the hours there are", "long.wac", wacText(4000, january, plainValue),
		  KorReportSettings::FrameClimateDescription, { "Rain load | 2800 mm in 4000 h" }, { "Error" }, {} },
		{ "WAC with 876 isolated missing temperatures: their hours", "gaps.wac",
		  wacText(8760, january, [](int c, unsigned int h) { return c == 0 && h % 10 == 5 ? -9999.0 : plainValue(c, h); }),
		  KorReportSettings::FrameClimateDescription, { "Mean temperature | 10.0 C (values missing for 876 h)" },
		  { "1752" }, { "values missing for 876 h" } },
		{ "WAC with an isolated missing rain hour: only that hour is left out", "raingap.wac",
		  wacText(8760, january, [](int c, unsigned int h) { return c == 8 ? (h == 50 ? -9999.0 : 1.0) : plainValue(c, h); }),
		  KorReportSettings::FrameClimateDescription, { "Rain load | 8760 mm/a (values missing for 1 h)" }, {}, {} },
		{ "WAC of a leap year with 29 February: read, the day left out", "leap.wac",
		  wacText(8784, QDateTime(QDate(2004, 1, 1), QTime(0, 0), Qt::UTC), plainValue),
		  KorReportSettings::FrameClimateDescription,
		  { "Mean temperature | 10.0 C", "The 24 value(s) of 29 February in the file are left out" },
		  { "Error", "Error parsing date/time" }, { "29 February" } },
		{ "EPW of 4000 h: the loader's whole message", "short.epw", epwText(2001, 4000, plainEpwValue),
		  KorReportSettings::FrameClimateDescription,
		  { "Error while reading location data:", "The file holds 4000 hours of data" }, {},
		  { "The file holds 4000 hours of data" } },
		{ "EPW of a leap year: 29 February left out, the year read", "leap.epw", epwText(2004, 8784, plainEpwValue),
		  KorReportSettings::FrameClimateDescription,
		  { "Mean temperature | 10.0 C", "The 24 value(s) of 29 February in the file are left out" }, { "Error" }, {} },
		{ "EPW of two years: the first year used, the rest named", "two_years.epw", epwText(2001, 17520, plainEpwValue),
		  KorReportSettings::FrameClimateDescription, { "The file holds 17520 h; the first year (8760 h) is used." },
		  { "Error" }, { "The file holds 17520 h" } },
		{ "EPW with 105 % every hour: named", "rh105.epw",
		  epwText(2001, 8760, [](int c, unsigned int h) { return c == 8 ? std::string("105") : plainEpwValue(c, h); }),
		  KorReportSettings::FrameClimateDescription,
		  { "8760 value(s) of the relative humidity lie outside the physical range" }, {}, { "outside the physical range" } },
		{ "EPW with negative direct radiation: named", "negrad.epw",
		  epwText(2001, 8760, [](int c, unsigned int h) { return c == 14 && h % 2 == 0 ? std::string("-50") : plainEpwValue(c, h); }),
		  KorReportSettings::FrameClimateDescription,
		  { "4380 value(s) of the direct radiation lie outside the physical range" }, {}, {} },
		{ "EPW with one hour of 1e308 % humidity: named with its hour", "rh1e308.epw",
		  epwText(2001, 8760, [](int c, unsigned int h) { return c == 8 && h == 100 ? std::string("1e308") : plainEpwValue(c, h); }),
		  KorReportSettings::FrameClimateDescription,
		  { "1 value(s) of the relative humidity lie outside the physical range", "the first in hour 101" }, {}, {} },
	};
	int n = 0;
	for (const Row & row : rows) {
		SCOPED_TRACE(row.name);
		const std::string file = m_dir.write("climate/" + row.fileName, row.content);
		m_project = KORVINA::Project();
		m_project.m_init.m_climateDataFilePath = ZEK::Path(file);
		const ReportTexts texts = reportTexts(LocationReport, QString("climate%1.pdf").arg(n++));
		check(texts, row.frame, row.shown, row.notShown, row.shownInPdf);
	}

	// the leap day is left out of the time points, and the loader says so
	const std::string leap = m_dir.write("climate/leap2.wac",
		wacText(8784, QDateTime(QDate(2004, 1, 1), QTime(0, 0), Qt::UTC), plainValue));
	WTX::ClimateDataLoader loader;
	const int warnings = m_log.count(ZEK::MessageType::Warning, "24 values of 29 February left out");
	ASSERT_NO_THROW(loader.readClimateData(ZEK::Path(leap), false));
	EXPECT_EQ(loader.m_leapDayValuesSkipped, 24u);
	EXPECT_EQ(loader.m_data[WTX::ClimateDataLoader::Temperature].size(), 8760u);
	EXPECT_EQ(m_log.count(ZEK::MessageType::Warning, "24 values of 29 February left out"), warnings + 1);
}


namespace {

/*! The bytes of every file below the directory, by path relative to it. */
std::map<QString, QByteArray> filesBelow(const QString & directory) {
	std::map<QString, QByteArray> files;
	QDirIterator it(directory, QDir::Files, QDirIterator::Subdirectories);
	while (it.hasNext()) {
		const QString file = it.next();
		QFile f(file);
		if (f.open(QIODevice::ReadOnly))
			files[QDir(directory).relativeFilePath(file)] = f.readAll();
	}
	return files;
}

/*! Rewrites one byte of the first data line of a climate file: other values, same layout. */
void changeClimateValue(const QString & fileName) {
	QFile f(fileName);
	ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << fileName.toStdString();
	QByteArray bytes = f.readAll();
	f.close();
	// the last digit of the file stands for a value
	int last = static_cast<int>(bytes.size()) - 1;
	while (last >= 0 && !(bytes[last] >= '0' && bytes[last] <= '9'))
		--last;
	ASSERT_GE(last, 0);
	bytes[last] = bytes[last] == '9' ? '8' : static_cast<char>(bytes[last] + 1);
	ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
	f.write(bytes);
}

/*! The verdict texts of the list that the frame's text holds. */
QStringList verdictsIn(const ReportTexts & texts, int frame, const QStringList & verdicts) {
	QStringList found;
	const QString text = texts.m_frames.count(frame) ? texts.m_frames.at(frame) : QString();
	for (const QString & v : verdicts)
		if (text.contains(v))
			found << v;
	return found;
}

const QString TWO_DAYS = "<ZEK:Parameter name=\"Start\" unit=\"d\">0</ZEK:Parameter>"
						 "<ZEK:Parameter name=\"Duration\" unit=\"d\">2</ZEK:Parameter>";
const QString THREE_DAYS = "<ZEK:Parameter name=\"Start\" unit=\"d\">0</ZEK:Parameter>"
						   "<ZEK:Parameter name=\"Duration\" unit=\"d\">3</ZEK:Parameter>";
const QString ONE_DAY = "<ZEK:Parameter name=\"Start\" unit=\"d\">0</ZEK:Parameter>"
						"<ZEK:Parameter name=\"Duration\" unit=\"d\">1</ZEK:Parameter>";
const QString ROOM_50 = "<ZEK:Parameter name=\"ConstantValue\" unit=\"%\">50</ZEK:Parameter>";
const QString ROOM_95 = "<ZEK:Parameter name=\"ConstantValue\" unit=\"%\">95</ZEK:Parameter>";

} // namespace


/*! A run continued (-r) with a changed project: the solver compares the inputs with the record of
	the run and refuses anything but another end, leaving result files and record as they were; the
	report then names the change. A record is rewritten only once the continuation has started. */
TEST_F(ReportsOnChangedData, ContinuedRunsKeepTheirInputs) {
	const QString all = "MoistureAccumulation,IceCriteriaDIN4108,MoldGrowth";
	auto outputRoot = [](const QString & project) {
		const QFileInfo info(project);
		return info.absolutePath() + "/" + info.completeBaseName();
	};
	struct Row {
		QString		name;
		std::function<void(const QString & project)> change;
		bool		refused;
		QString		solverSays;		// in the solver's output
		QString		reportSays;		// in the mould frame afterwards
		bool		judged;			// the mould frame gives its verdicts
	};
	const std::vector<Row> rows = {
		{ "indoor humidity 50 -> 95 %", [](const QString & p) { editFile(p, { { ROOM_50, ROOM_95 } }); }, true,
		  "The project was changed since the run was started: the conditions differ",
		  "The project has changed since the simulation: the conditions differ", false },
		{ "the climate file rewritten", [](const QString & p) {
			  changeClimateValue(QFileInfo(p).absolutePath() + "/climate/SampleTown.wac"); }, true,
		  "SampleTown.wac' differ", "The project has changed since the simulation: the file", false },
		{ "the start year moved", [](const QString & p) {
			  editFile(p, { { "<StartYear>2021</StartYear>", "<StartYear>2022</StartYear>" } }); }, true,
		  "the simulation settings (other than the end of the run) differ", "The project has changed since the simulation",
		  false },
		{ "the record of the run removed", [&](const QString & p) { QFile::remove(outputRoot(p) + "/var/inputs.txt"); },
		  true, "The run holds no record of the inputs it was started with", "cannot be checked", true },
		{ "no check point yet, the end moved", [&](const QString & p) {
			  editFile(p, { { TWO_DAYS, THREE_DAYS } });
			  QFile f(outputRoot(p) + "/var/restart.bin");
			  f.open(QIODevice::WriteOnly | QIODevice::Truncate); }, true,
		  "holds no check point: either the run stopped", "The project has changed since the simulation: the simulation settings", false },
		{ "the end moved: continued", [](const QString & p) { editFile(p, { { TWO_DAYS, THREE_DAYS } }); }, false,
		  "Continuing computation", "The VTT mould risk assessment shows", true },
	};
	int n = 0;
	for (const Row & row : rows) {
		SCOPED_TRACE(row.name.toStdString());
		const QString project = runWallHM(QString("Continue%1").arg(n), TWO_DAYS, all);
		ASSERT_TRUE(QFile::exists(outputRoot(project) + "/var/inputs.txt")) << "the solver run failed";
		row.change(project);
		const std::map<QString, QByteArray> before = filesBelow(outputRoot(project) + "/results");
		QFile recordFile(outputRoot(project) + "/var/inputs.txt");
		recordFile.open(QIODevice::ReadOnly);
		const QByteArray recordBefore = recordFile.readAll();
		recordFile.close();

		const KorvinaTest::SolverRun run = KorvinaTest::runSolver(KORVINA_SOLVER_APP, { "-r", project }, project);
		EXPECT_TRUE(QString::fromStdString(run.m_output).contains(row.solverSays)) << run.m_output;
		recordFile.open(QIODevice::ReadOnly);
		const QByteArray recordAfter = recordFile.readAll();
		recordFile.close();
		if (row.refused) {
			EXPECT_NE(run.m_exitCode, 0) << run.m_output;
			EXPECT_TRUE(before == filesBelow(outputRoot(project) + "/results")) << "the result files were changed";
			EXPECT_EQ(recordAfter, recordBefore) << "the record of the run was changed";
		}
		else {
			EXPECT_EQ(run.m_exitCode, 0) << run.m_output;
			EXPECT_NE(recordAfter, recordBefore) << "the record keeps the end of the run it continued";
		}
		const ReportTexts texts = reportTexts(AssessmentReport1D, project, QString("continued%1.pdf").arg(n++));
		const int mould = KorReportSettings::FrameMouldRisk;
		check(texts, mould, { row.reportSays }, row.judged ? QStringList{ "has changed since" } : MOULD_VERDICTS,
			  { row.reportSays });
	}
}


/*! Results judged against what the project refers to now: a folder copied with another climate
	file, a database placeholder changed (saved or not); and results of the run's own format only:
	binary results are read, text files left from an earlier run beside them are not, and rows
	outside the run's times are refused. */
TEST_F(ReportsOnChangedData, ResultsAreJudgedAgainstThePresentReferencesAndFiles) {
	const QString all = "MoistureAccumulation,IceCriteriaDIN4108,MoldGrowth";
	const QString text = runWallHM("Referenced", TWO_DAYS, all, true);
	const QString binary = runWallHM("Binary", TWO_DAYS, all, true, true);
	// (a copied folder refers to other files: these are runs of their own)
	const QString stale = runWallHM("BinaryStale", TWO_DAYS, all, true, true);
	const QString shortened = runWallHM("Shortened", TWO_DAYS, all, true);
	ASSERT_FALSE(HasFailure()) << "the solver runs failed";
	auto outputRoot = [](const QString & project) {
		const QFileInfo info(project);
		return info.absolutePath() + "/" + info.completeBaseName();
	};
	ASSERT_FALSE(QDir(outputRoot(binary) + "/results").entryList({ "*.k6b" }, QDir::Files).isEmpty());
	ASSERT_TRUE(QDir(outputRoot(binary) + "/results").entryList({ "*.k6o" }, QDir::Files).isEmpty());

	// the folder copied, its climate file then replaced by one with other values
	const QString copied = changedCopy(text, "ReferencedCopy", Unchanged, QString());
	changeClimateValue(QFileInfo(copied).absolutePath() + "/climate/SampleTown.wac");
	// another climate folder, with other values
	const QString otherClimate = dir("OtherClimate");
	copyDirectory(QFileInfo(text).absolutePath() + "/climate", otherClimate, true);
	changeClimateValue(otherClimate + "/SampleTown.wac");
	const QString savedPlaceholder = changedCopy(text, "ReferencedSaved", Unchanged, QString());
	editFile(savedPlaceholder, { { "<Placeholder name=\"Climate Database\">${Project Directory}/climate</Placeholder>",
								   "<Placeholder name=\"Climate Database\">" + otherClimate + "</Placeholder>" } });
	// text files of an earlier run beside the binary ones: humid enough for mould if they were read
	for (const QString & f : QDir(outputRoot(text) + "/results").entryList({ "*.k6o" }, QDir::Files))
		QFile::copy(outputRoot(text) + "/results/" + f, outputRoot(stale) + "/results/" + f);
	{
		QFile f(outputRoot(stale) + "/results/Internal_MouldCheckRH.k6o");
		ASSERT_TRUE(f.open(QIODevice::ReadOnly));
		QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
		f.close();
		bool data = false;
		for (QString & l : lines) {
			if (l.trimmed().isEmpty()) {
				data = true;
				continue;
			}
			QStringList fields = l.split('\t');
			for (int k = 1; data && k < fields.size(); ++k)
				if (!fields[k].trimmed().isEmpty())
					fields[k] = "99";
			l = fields.join('\t');
		}
		ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
		f.write(lines.join('\n').toUtf8());
	}
	// a run of 2 d continued with the end moved to 1 d: the solver refuses to continue a run to an
	// end it has passed, and the files holding rows after the new end are not judged
	editFile(shortened, { { TWO_DAYS, ONE_DAY } });
	const KorvinaTest::SolverRun shortenedRun = KorvinaTest::runSolver(KORVINA_SOLVER_APP, { "-r", shortened }, shortened);

	const int moisture = KorReportSettings::FrameMoistureAccumulation;
	const int frost = KorReportSettings::FrameFrostRisk;
	const int mould = KorReportSettings::FrameMouldRisk;
	const ReportTexts truth = reportTexts(AssessmentReport1D, text, "referenced.pdf");
	ASSERT_FALSE(verdictsIn(truth, mould, MOULD_VERDICTS).isEmpty()) << truth.m_frames.at(mould).toStdString();

	struct Row { QString name; QString project; int frame; QStringList shown; QStringList notShown;
				 std::function<void(KORVINA::Project &)> unsaved; };
	const QString changed = "The project has changed since the simulation: the file";
	const std::vector<Row> rows = {
		{ "folder copied, its climate file replaced", copied, frost, { changed, "SampleTown.wac" }, FROST_VERDICTS, nullptr },
		{ "climate placeholder saved as another folder", savedPlaceholder, mould, { changed }, MOULD_VERDICTS, nullptr },
		{ "climate placeholder changed, not saved", text, mould, { changed, otherClimate }, MOULD_VERDICTS,
		  [&](KORVINA::Project & p) { p.m_placeholders["Climate Database"] = ZEK::Path(otherClimate.toStdString()); } },
		{ "binary results are read", binary, mould, verdictsIn(truth, mould, MOULD_VERDICTS), { "is missing" }, nullptr },
		{ "binary results: frost as from the text files", binary, frost, verdictsIn(truth, frost, FROST_VERDICTS),
		  { "is missing" }, nullptr },
		{ "binary results: moisture as from the text files", binary, moisture,
		  verdictsIn(truth, moisture, MOISTURE_VERDICTS), { "is missing" }, nullptr },
		{ "text files of an earlier run beside binary ones are not read", stale, mould,
		  verdictsIn(truth, mould, MOULD_VERDICTS), { "At least one value is higher than 80%" }, nullptr },
		{ "rows after the end of the run: no verdict", shortened, mould, {}, MOULD_VERDICTS, nullptr },
	};
	int n = 0;
	for (const Row & row : rows) {
		SCOPED_TRACE(row.name.toStdString());
		if (row.project == shortened) {
			ASSERT_EQ(shortenedRun.m_exitCode, 1) << shortenedRun.m_output;
			EXPECT_NE(shortenedRun.m_output.find("a continued run must end later"), std::string::npos) << shortenedRun.m_output;
		}
		const ReportTexts texts = reportTexts(AssessmentReport1D, row.project, QString("referenced%1.pdf").arg(n++), row.unsaved);
		check(texts, row.frame, row.shown, row.notShown, row.shown.mid(0, 1));
		// the run's own binary files say what its text files would, word for word
		if (row.project != binary && row.project != stale)
			continue;
		QString same = texts.m_frames.count(row.frame) ? texts.m_frames.at(row.frame) : QString();
		same.replace(QFileInfo(row.project).absolutePath() + "/", QFileInfo(text).absolutePath() + "/").replace(".k6b", ".k6o");
		EXPECT_EQ(same.toStdString(), truth.m_frames.at(row.frame).toStdString());
	}
}


/*! Results judged only on a record of their inputs the reports can read, and by what the project
	holds, not by where its folder is: a record that is there but cannot be read gives no verdict
	and names the line; a folder moved or copied with its results is judged (and continued) as it
	was, a real change in a copy is the one file named; a reference to the program's own
	directory resolves where the solver does. */
TEST_F(ReportsOnChangedData, RecordsAndFoldersJudgeWhatTheyHold) {
	const QString all = "MoistureAccumulation,IceCriteriaDIN4108,MoldGrowth";
	const QString base = runWallHM("Kept", TWO_DAYS, all, true);
	// a run that refers to the solver's directory: the render file beside a copy of the solver
	const QString bin = dir("bin");
	QDir().mkpath(bin + "/mat");
	ASSERT_TRUE(QFile::copy(KORVINA_SOLVER_APP, bin + "/KorvinaSolver"));
	QFile(bin + "/KorvinaSolver").setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
	ASSERT_TRUE(QFile::copy(QString(KORVINA_SOURCE_DIR) + "/examples/WallHM/materials/Render_4001.m6",
							bin + "/mat/Render_4001.m6"));
	const QString installed = changedCopy(base, "InstallDir", Unchanged, QString());
	editFile(installed, { { "${Material Database}/Render_4001.m6", "${Install Directory}/mat/Render_4001.m6" } });
	const KorvinaTest::SolverRun installedRun = KorvinaTest::runSolver(bin + "/KorvinaSolver", { installed }, installed);
	ASSERT_EQ(installedRun.m_exitCode, 0) << installedRun.m_output;
	ASSERT_FALSE(HasFailure()) << "the solver runs failed";
	auto outputRoot = [](const QString & project) {
		const QFileInfo info(project);
		return info.absolutePath() + "/" + info.completeBaseName();
	};
	auto editRecord = [&](const QString & project, const std::function<QString(QString)> & edit) {
		QFile f(outputRoot(project) + "/var/inputs.txt");
		ASSERT_TRUE(f.open(QIODevice::ReadOnly));
		const QString text = edit(QString::fromUtf8(f.readAll()));
		f.close();
		ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
		f.write(text.toUtf8());
	};
	const int mould = KorReportSettings::FrameMouldRisk;
	const ReportTexts truth = reportTexts(AssessmentReport1D, base, "kept.pdf");
	const QStringList truthVerdicts = verdictsIn(truth, mould, MOULD_VERDICTS);
	ASSERT_FALSE(truthVerdicts.isEmpty()) << truth.m_frames.at(mould).toStdString();

	// records that are there but cannot be read, one with the humidity changed behind it
	const QString extraLine = changedCopy(base, "RecordExtraLine", Unchanged, QString());
	editFile(extraLine, { { ROOM_50, ROOM_95 } });
	int noteLine = 0;
	editRecord(extraLine, [&](QString t) { noteLine = t.count('\n') + 1; return t + "note\tedited by hand\n"; });
	const QString blanks = changedCopy(base, "RecordBlanks", Unchanged, QString());
	editRecord(blanks, [](QString t) { return t.replace(QRegExp("\nspan\t([^\t\n]*)\t"), "\nspan \\1 "); });
	const QString newer = changedCopy(base, "RecordNewer", Unchanged, QString());
	editRecord(newer, [](QString t) { return t.replace("KORVINA INPUT RECORD 1", "KORVINA INPUT RECORD 2"); });
	const QString emptied = changedCopy(base, "RecordEmptied", Unchanged, QString());
	editRecord(emptied, [](QString) { return QString(); });
	// the folder moved, and copied with one real change
	const QString movedDir = dir("Moved/Kept");
	QDir().mkpath(dir("Moved"));
	const QString source = changedCopy(base, "ToMove", Unchanged, QString());
	ASSERT_TRUE(QDir().rename(QFileInfo(source).absolutePath(), movedDir));
	const QString moved = movedDir + "/" + QFileInfo(source).fileName();
	const QString copiedChanged = changedCopy(base, "CopiedChanged", Unchanged, QString());
	changeClimateValue(QFileInfo(copiedChanged).absolutePath() + "/climate/SampleTown.wac");

	// a record of an older version (no folder line) moved with its folder, once with one file changed
	auto movedWithoutFolderLine = [&](const QString & name) {
		const QString target = dir("MovedOld/" + name);
		QDir().mkpath(dir("MovedOld"));
		const QString from = changedCopy(base, name + "Source", Unchanged, QString());
		EXPECT_TRUE(QDir().rename(QFileInfo(from).absolutePath(), target));
		const QString project = target + "/" + QFileInfo(from).fileName();
		editRecord(project, [](QString t) { return t.remove(QRegExp("\nfolder\t[^\n]*")); });
		return project;
	};
	const QString movedOld = movedWithoutFolderLine("Old");
	const QString movedOldChanged = movedWithoutFolderLine("OldChanged");
	changeClimateValue(QFileInfo(movedOldChanged).absolutePath() + "/climate/SampleTown.wac");
	const QString oldPlace = QFileInfo(base).absolutePath() + "/";

	const QString unreadable = "cannot be read";
	const QStringList noCheck = { "has changed since", "a run of an older version" };
	struct Row { QString name; QString project; QStringList shown; QStringList notShown; };
	std::vector<Row> rows = {
		{ "a line of an unknown kind, humidity changed behind it", extraLine,
		  { unreadable, QString("line %1 \"note edited by hand\"").arg(noteLine) }, MOULD_VERDICTS + noCheck },
		{ "blanks instead of tabs", blanks, { unreadable, "\"span 0 " }, MOULD_VERDICTS + noCheck },
		{ "a record of a newer solver", newer, { unreadable, "line 1 \"KORVINA INPUT RECORD 2\"" },
		  MOULD_VERDICTS + noCheck },
		{ "an empty record", emptied, { unreadable, "it names no part of the project" }, MOULD_VERDICTS + noCheck },
		{ "the folder moved: judged as it was", moved, truthVerdicts, { "has changed since", unreadable } },
		{ "the folder copied, its climate file changed: that file alone", copiedChanged,
		  { "The project has changed since the simulation: the file '", "the file '" + QFileInfo(copiedChanged).absolutePath()
			+ "/climate/SampleTown.wac' differs from" }, MOULD_VERDICTS + QStringList{ ".m6", ".ccd" } },
		{ "${Install Directory}: resolved where the solver is", installed, truthVerdicts, { "has changed since" } },
		{ "an older record moved with its folder: judged as it was", movedOld, truthVerdicts,
		  { "has changed since", unreadable, oldPlace } },
		{ "an older record moved, its climate file changed: that file alone, where it is now", movedOldChanged,
		  { "The project has changed since the simulation: the file '", "the file '"
			+ QFileInfo(movedOldChanged).absolutePath() + "/climate/SampleTown.wac' differs from" }, MOULD_VERDICTS + QStringList{ ".m6", ".ccd", oldPlace } },
	};
	// something else than a record at the record's name, the humidity changed behind it: it cannot
	// be read, and it is no record of an older version either
	struct Entry { QString name; QString reason; std::function<bool(const QString & record)> make; };
	const std::vector<Entry> entries = {
		{ "a link to nothing", "it is a link to nothing",
		  [](const QString & r) { return QFile::link(r + ".gone", r); } },
		{ "a directory", "it is a directory", [](const QString & r) { return QDir().mkpath(r); } },
		{ "a link to a directory", "it is a directory", [](const QString & r) {
			  return QDir().mkpath(r + ".d") && QFile::link(r + ".d", r); } },
		{ "a pipe", "it is not a regular file",
		  [](const QString & r) { return ::mkfifo(QFile::encodeName(r).constData(), 0600) == 0; } },
	};
	for (const Entry & e : entries) {
		const QString project = changedCopy(base, "RecordEntry" + QString::number(rows.size()), Unchanged, QString());
		editFile(project, { { ROOM_50, ROOM_95 } });
		const QString record = outputRoot(project) + "/var/inputs.txt";
		QFile::remove(record);
		EXPECT_TRUE(e.make(record)) << e.name.toStdString();
		rows.push_back({ "the record is " + e.name + ", humidity changed behind it", project, { unreadable, e.reason },
						 MOULD_VERDICTS + noCheck });
	}
	// the editor's settings name the directory of the solver it starts
	KorSettings settings("KorvinaTest", "EditorReportsTests");
	settings.m_installDir = bin;
	int n = 0;
	for (const Row & row : rows) {
		SCOPED_TRACE(row.name.toStdString());
		const ReportTexts texts = reportTexts(AssessmentReport1D, row.project, QString("records%1.pdf").arg(n++));
		check(texts, mould, row.shown, row.notShown, row.shown.mid(0, 1));
	}

	// the solver continues the moved folder, and refuses the others naming what it found
	const QString movedLonger = moved;
	editFile(movedLonger, { { TWO_DAYS, THREE_DAYS } });
	editFile(copiedChanged, { { TWO_DAYS, THREE_DAYS } });
	editFile(extraLine, { { ROOM_95, ROOM_50 }, { TWO_DAYS, THREE_DAYS } });
	struct Continued { QString name; QString project; bool refused; QString solverSays; QString notSaid; };
	const std::vector<Continued> continued = {
		{ "moved folder, the end moved", movedLonger, false, "Continuing computation", "changed since" },
		{ "copied folder with a changed climate file", copiedChanged, true,
		  "the file '" + QFileInfo(copiedChanged).absolutePath() + "/climate/SampleTown.wac' differs from", ".m6'" },
		{ "unreadable record", extraLine, true,
		  QString("line %1 \"note\tedited by hand\" is none a record of this version holds").arg(noteLine),
		  "older version" },
	};
	for (const Continued & c : continued) {
		SCOPED_TRACE(c.name.toStdString());
		const std::map<QString, QByteArray> before = filesBelow(outputRoot(c.project) + "/results");
		const KorvinaTest::SolverRun run = KorvinaTest::runSolver(KORVINA_SOLVER_APP, { "-r", c.project }, c.project);
		const QString output = QString::fromStdString(run.m_output);
		EXPECT_TRUE(output.contains(c.solverSays)) << run.m_output;
		EXPECT_FALSE(output.contains(c.notSaid)) << run.m_output;
		EXPECT_EQ(run.m_exitCode != 0, c.refused) << run.m_output;
		if (c.refused) {
			EXPECT_TRUE(before == filesBelow(outputRoot(c.project) + "/results")) << "the result files were changed";
		}
	}
}
