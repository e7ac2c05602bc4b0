// The reports on what users have: result files of real solver runs of a bundled example and of a
// small 2D wall, a location file with missing values, a project whose material file cannot be read
// and a moisture-mass result file that cannot be read. Each case reads the text that the report
// hands to its document writers.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <KorvinaTest/SolverRun.h>
#include <QTextDocumentFragment>

#include <GRAFO/LineSeriesContentModel.h>
#include <GRAFO/ReportFrameItemTimeLineDataChart.h>
#include <KORVINA/Project.h>
#include <Panelo/ReportData.h>
#include <Panelo/ReportDocumentFrame.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "ReportTextSupport.h"
#include "KorReportFrameClimateCharts.h"
#include "KorReportInput1D.h"
#include "KorReportLocationClimate.h"
#include "KorReportOutput1D.h"
#include "KorReportOutput2D.h"
#include "KorReportSettings.h"

using namespace ReportTextSupport;

namespace {

/*! The reports the cases look at. */
enum ReportKind { InputReport1D, AssessmentReport1D, AssessmentReport2D, LocationReport };

/*! Replaces texts in a file; the texts from firstOptional on may be missing, the others fail
	the test when they are not there. */
void editFile(const QString & fileName, const std::vector<std::pair<QString, QString> > & replacements,
			  std::size_t firstOptional = std::size_t(-1))
{
	QFile file(fileName);
	ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
	QString text = QString::fromUtf8(file.readAll());
	file.close();
	for (std::size_t i = 0; i < replacements.size(); ++i) {
		EXPECT_TRUE(i >= firstOptional || text.contains(replacements[i].first)) << replacements[i].first.toStdString();
		text.replace(replacements[i].first, replacements[i].second);
	}
	ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
	file.write(text.toUtf8());
}

/*! Runs the solver on the project; fails the test when it does not finish well. */
void runSolver(const QString & projectFile) {
	const KorvinaTest::SolverRun run = KorvinaTest::runSolver(KORVINA_SOLVER_APP, { projectFile }, projectFile);
	ASSERT_EQ(run.m_exitCode, 0) << run.m_output;
}

/*! An EPW file of 8760 hours at 10 C, with the temperature missing (99.9) in the first 100
	hours. EPW files carry no rain the loader takes. */
std::string epwText() {
	std::string text = "LOCATION,Testhausen,-,Testland,Test source,123456,51.05,13.74,1.0,112.0\n"
					   "DESIGN CONDITIONS,0\nTYPICAL/EXTREME PERIODS,0\nGROUND TEMPERATURES,0\n"
					   "HOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0\nCOMMENTS 1,Synthetic test year\nCOMMENTS 2,\n"
					   "DATA PERIODS,1,1,Data,Sunday, 1/ 1,12/31\n";
	const int daysInMonth[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
	int hour = 0;
	for (int month = 1; month <= 12; ++month) {
		for (int day = 1; day <= daysInMonth[month - 1]; ++day) {
			for (int h = 1; h <= 24; ++h, ++hour) {
				const int hourOfDay = h - 1;
				const char * temperature = hour < 100 ? "99.9" : "10.0";
				const int direct = hourOfDay >= 10 && hourOfDay <= 14 ? 300 : 0;
				const int diffuse = hourOfDay >= 8 && hourOfDay <= 16 ? 100 : 0;
				text += QString("2001,%1,%2,%3,60,A7A7A7A7*0?9?9?9?9?9?9?9A7A7A7A7A7A7*0E8*0*0,%4,5.0,80,101325,0,0,300,"
								"%5,%6,%7,0,0,0,0,180,3.0,5,5,10.0,77777,9,999999999,0,0.0,0,88,0.000,0.0,0.0\n")
						.arg(month).arg(day).arg(h).arg(temperature).arg(direct + diffuse).arg(direct).arg(diffuse)
						.toStdString();
			}
		}
	}
	return text;
}


/*! Projects and result files as users have them, in a scratch directory. */
class ReportsOnUserFiles : public ::testing::Test {
protected:
	void SetUp() override {
		QLocale::setDefault(QLocale::c());
		m_settings.m_activatedFrames.clear();
		for (int frame = 0; frame <= 15; ++frame)
			m_settings.m_activatedFrames.insert(frame);
	}

	QString dir(const std::string & name) const { return QString::fromStdString(m_dir.path(name)); }

	/*! A copy of a bundled example in the scratch directory, its placeholders turned into the
		copy's own directories (the project file is read here without the project handler). */
	QString copyExample(const QString & example, std::vector<std::pair<QString, QString> > edits = {}) {
		const QString target = dir(example.toStdString());
		copyDirectory(QString(KORVINA_SOURCE_DIR) + "/examples/" + example, target);
		const QString file = target + "/" + example + ".k6p";
		const std::size_t placeholders = edits.size();
		edits.push_back({ "${Material Database}", target + "/materials" });
		edits.push_back({ "${Climate Database}", target + "/climate" });
		editFile(file, edits, placeholders);
		return file;
	}

	/*! WallHM for the last two days of a year (so that the yearly outputs are written), with the
		moisture-accumulation and frost assessments, run by the solver. */
	QString runWallHM() {
		const QString file = copyExample("WallHM", {
			{ "<ZEK:Parameter name=\"Start\" unit=\"d\">0</ZEK:Parameter>\n\t\t\t\t<ZEK:Parameter name=\"Duration\" unit=\"a\">1</ZEK:Parameter>",
			  "<ZEK:Parameter name=\"Start\" unit=\"d\">363</ZEK:Parameter>"
			  "<ZEK:Parameter name=\"Duration\" unit=\"d\">2</ZEK:Parameter>" },
			{ "</KorvinaProject>",
			  "<Assessments><AssessmentTypes>MoistureAccumulation,IceCriteriaDIN4108</AssessmentTypes></Assessments>"
			  "</KorvinaProject>" } });
		runSolver(file);
		return file;
	}

	/*! The 2D fixture: render and brick, wet and at -10 C, run by the solver. */
	QString runFrostCorner2D() {
		const QString target = dir("FrostCorner2D");
		copyDirectory(QString(KORVINA_SOURCE_DIR) + "/examples/WallHM/materials", target + "/materials");
		const QString file = target + "/FrostCorner2D.k6p";
		QFile::copy(QString(KORVINA_EDITOR_TEST_DATA_DIR) + "/FrostCorner2D.k6p", file);
		QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
		editFile(file, { { "${Material Database}", target + "/materials" } });
		runSolver(file);
		return file;
	}

	/*! The text of every frame of the report on the project file, by frame type. */
	std::map<int, QString> reportText(ReportKind kind, const QString & projectFile) {
		m_project = KORVINA::Project();
		m_project.readXML(ZEK::Path(projectFile.toStdString()));
		return reportText(kind);
	}
	std::map<int, QString> reportText(ReportKind kind) {
		std::unique_ptr<Panelo::Report> report;
		switch (kind) {
			case InputReport1D: report.reset(new KorReportInput1D(&m_settings, 10)); break;
			case AssessmentReport1D: report.reset(new KorReportOutput1D(&m_settings, 10)); break;
			case AssessmentReport2D: report.reset(new KorReportOutput2D(&m_settings, 10)); break;
			case LocationReport: report.reset(new KorReportLocationClimate(&m_settings, 10)); break;
		}
		report->setReportData(&m_data);
		std::map<int, QString> texts;
		for (const Panelo::ReportDocumentFrame & f : report->collectDocumentElements(&m_device, QFont("DejaVu Sans", 10))) {
			QString & text = texts[f.frameType];
			if (!text.isEmpty())
				text += "\n";
			text += elementsText(f.elements);
		}
		return texts;
	}

	KorvinaTest::MessageRecorder				m_log;
	KorvinaTest::ScratchDir						m_dir;
	KORVINA::Project							m_project;
	KorReportSettings							m_settings;
	Panelo::ReportData1<const KORVINA::Project>	m_data{&m_project};
	QImage										m_device{1000, 1400, QImage::Format_RGB32};
};

} // namespace


TEST_F(ReportsOnUserFiles, FramesTellWhatTheFilesHold) {
	enum Input { WallHMRun, WallHMRunUnreadableHourlyMass, FrostCorner2DRun, EpwWithGaps, WallHMLocation,
				 Wall1DUnreadableMaterial };
	struct Case {
		const char *	name;
		Input			input;
		ReportKind		report;
		int				frame;
		QStringList		shown;		// texts the frame shows
		QStringList		notShown;	// texts it must not show
	};
	const Case cases[] = {
		{ "a real 1D run: moisture accumulation evaluated", WallHMRun, AssessmentReport1D, 9,
		  { "Moisture accumulation check", "Calculation finished" }, { "could not be read", "No output data" } },
		{ "an unreadable moisture-mass file: named with the reason", WallHMRunUnreadableHourlyMass, AssessmentReport1D, 9,
		  { "Internal_MoistMassIntegral_1h.k6o' could not be read:" }, {} },
		{ "an unreadable moisture-mass file: the other frames are there", WallHMRunUnreadableHourlyMass,
		  AssessmentReport1D, 10, { "Check for frost risk" }, {} },
		{ "a real 2D run: the frost area over render and brick lists both", FrostCorner2DRun, AssessmentReport2D, 10,
		  { "One area with frost risk found.", "Sample capillary brick", "Sample exterior render" }, {} },
		{ "EPW: mean temperature of the values there, no rain load", EpwWithGaps, LocationReport, 12,
		  { "Mean temperature | 10.0 C (values missing for 100 h)", "Rain load | No data" },
		  { "-9999", "-87", "mm/a" } },
		{ "EPW: no rain chart, a no-data line instead", EpwWithGaps, LocationReport, 13,
		  { "Air temperature\n[chart]", "Rain flow on a horizontal surface\nNo data in the climate data file." }, {} },
		{ "EPW: no rain sums", EpwWithGaps, LocationReport, 14,
		  { "Total (horizontal rain) | No data", "North wall | No data" }, { "-87", "-9999" } },
		{ "WAC without pressure column: no pressure chart", WallHMLocation, LocationReport, 13,
		  { "Air pressure\nNo data in the climate data file.", "Wind speed\n[chart]" }, {} },
		{ "an unreadable material: no resistance, the layer named", Wall1DUnreadableMaterial, InputReport1D, 4,
		  { "Thermal resistance | Not defined", "U-value | Not defined",
			"Layer 2 (Insulation [2003]): the material file '" }, { "W/m2K" } },
	};

	std::map<Input, std::map<int, QString> > texts;
	auto textOf = [&](Input input, ReportKind kind) -> std::map<int, QString> & {
		auto it = texts.find(input);
		if (it != texts.end())
			return it->second;
		std::map<int, QString> & t = texts[input];
		switch (input) {
			case WallHMRun:
				t = reportText(kind, runWallHM());
				break;
			case WallHMRunUnreadableHourlyMass: {
				const QString file = texts.count(WallHMRun) ? dir("WallHM/WallHM.k6p") : runWallHM();
				m_dir.write("WallHM/WallHM/results/Internal_MoistMassIntegral_1h.k6o",
							"K6OAPQX! 007.000\nTYPE = NOTHING\nthis is no result file\n");
				t = reportText(kind, file);
				break;
			}
			case FrostCorner2DRun:
				t = reportText(kind, runFrostCorner2D());
				break;
			case EpwWithGaps:
				m_dir.write("gaps.epw", epwText());
				m_project = KORVINA::Project();
				m_project.m_init.m_climateDataFilePath = ZEK::Path(m_dir.path("gaps.epw"));
				t = reportText(kind);
				break;
			case WallHMLocation:
				t = reportText(kind, copyExample("WallHM"));
				break;
			case Wall1DUnreadableMaterial: {
				const QString file = copyExample("Wall1D");
				m_dir.write("Wall1D/materials/Insulation_2003.m6", "not a material\n");
				t = reportText(kind, file);
				break;
			}
		}
		return t;
	};

	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		std::map<int, QString> frames;
		try {
			frames = textOf(c.input, c.report);
		}
		catch (std::exception & ex) {
			ADD_FAILURE() << "the report failed: " << ex.what();
			continue;
		}
		if (frames.count(c.frame) == 0) {
			ADD_FAILURE() << "frame " << c.frame << " not in the report";
			continue;
		}
		const QString & text = frames.at(c.frame);
		for (const QString & s : c.shown)
			EXPECT_TRUE(text.contains(s)) << "missing: " << s.toStdString() << "\n--- frame text:\n" << text.toStdString();
		for (const QString & s : c.notShown)
			EXPECT_FALSE(text.contains(s)) << "shown: " << s.toStdString() << "\n--- frame text:\n" << text.toStdString();
	}
}


TEST_F(ReportsOnUserFiles, MissingValuesAreLeftOutOfTheCharts) {
	m_dir.write("gaps.epw", epwText());
	m_project.m_init.m_climateDataFilePath = ZEK::Path(m_dir.path("gaps.epw"));
	KorReportLocationClimate report(&m_settings, 10);
	report.setReportData(&m_data);
	report.m_textProperties.update(report.m_textDocument, &m_device);
	KorReportFrameClimateCharts frame(&report, report.m_textDocument);
	frame.update(&m_device, 900);

	std::vector<const GRAFO::ReportFrameItemTimeLineDataChart *> charts;
	for (const auto & item : frame.items())
		if (auto * chart = dynamic_cast<const GRAFO::ReportFrameItemTimeLineDataChart *>(item.get()))
			charts.push_back(chart);
	// no rain in an EPW file: seven charts
	ASSERT_EQ(charts.size(), 7u);
	const GRAFO::LineSeriesContentModel * temperature = charts.front()->model();
	const int n = temperature->seriesData(0, GRAFO::AbstractLineSeriesModel::SeriesSize).toInt();
	ASSERT_EQ(n, 8760 - 100);
	// the first point charted is the first hour with a value, at its own time (the date axis
	// counts milliseconds from 1 January 2000)
	const double msPerHour = 3600.0 * 1000;
	EXPECT_DOUBLE_EQ((temperature->xValues(0)[0] - 946684800000.0) / msPerHour, 100.0);
	for (int i = 0; i < n; ++i)
		ASSERT_EQ(temperature->yValues(0)[i], 10.0) << i;
}
