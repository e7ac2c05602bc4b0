// The moisture-accumulation check on the results of a small wall written by the tests.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <QFile>
#include <QImage>
#include <QLocale>

#include <GRAFO/ReportFrameItemTimeLineDataChart.h>
#include <Panelo/Dialogs.h>
#include <Panelo/ReportData.h>
#include <Panelo/ReportFrameItemTable.h>
#include <Panelo/ReportDocumentElement.h>
#include <Panelo/Table.h>

#include "KorReportFrameAssessmentMoistureAccumulation.h"
#include "KorReportFrameAssessmentMoistureAccumulation2D.h"
#include "KorReportOutput1D.h"
#include "KorReportOutput2D.h"
#include "AssessmentFrameFixture.h"
#include "OutputReportFixture.h"

using namespace OutputReportTest;
using Frame1D = KorReportFrameAssessmentMoistureAccumulation;

namespace {

class MoistureAccumulationFrame : public AssessmentFrameFixture {
protected:
	std::unique_ptr<Frame1D> layOut1D(unsigned int layers = 2) { return layOut<Frame1D>(m_report1D, layers); }

	static const Panelo::Table * statusTable(const Panelo::ReportFrameBase & frame) {
		for (const auto & item : frame.items())
			if (auto * t = dynamic_cast<const Panelo::ReportFrameItemTable *>(item.get()))
				return t->table();
		return nullptr;
	}
	/*! State and verdict rows of the status table. */
	static std::pair<QString, QString> status(const Panelo::ReportFrameBase & frame) {
		const Panelo::Table * t = statusTable(frame);
		if (t == nullptr)
			return {};
		return { t->constCell(0, 2).text, t->constCell(0, 3).text };
	}
	/*! Plain text of the item. */
	static QString itemText(const Panelo::ReportFrameBase & frame, std::size_t index) {
		std::vector<Panelo::ReportDocumentElement> elements;
		frame.items().at(index)->appendDocumentElements(elements);
		return elements.empty() ? QString() : elements.front().plainText;
	}
	static int chartCount(const Panelo::ReportFrameBase & frame) {
		int n = 0;
		for (const auto & item : frame.items())
			if (dynamic_cast<const GRAFO::ReportFrameItemTimeLineDataChart *>(item.get()) != nullptr)
				++n;
		return n;
	}
	void writeHourlyTotal() {
		writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h.k6o", { 0, 3600, 7200 }, { 10, 10.5, 11.1 });
	}

	KorReportOutput1D							m_report1D{&m_settings, 10};
};

} // namespace


TEST(KorReportFrameAssessmentMoistureAccumulationEvaluation, yearByYear) {
	struct Case { std::vector<double> m; double p; int year; bool drying; };
	const Case cases[] = {
		{ { 10 }, 1, -1, true },
		{ { 10.0, 10.5, 10.6 }, 1, 2, false },
		{ { 10.0, 9.5 }, 1, 1, true },
		{ { 10.0, 10.2, 10.404 }, 1, -1, false },
		{ { 10.0, 10.2, 10.404 }, 2.5, 1, false },
		{ { 0.0, 1.0, 1.001 }, 1, 2, false },	// a change from 0 never ends the search
		// drying is a loss in every year, not only in those up to the first small change
		{ { 10.0, 9.0, 8.0 }, 1, 1, true },
		{ { 10.0, 9.0, 9.05 }, 1, 1, false },
		{ { 10.0, 9.0, 8.9, 8.95 }, 1, 1, false },
		// a threshold of 0 %: no change at all is below it, any gain is not
		{ { 10.0, 10.0, 10.0 }, 0, 1, false },
		{ { 10.0, 9.0, 9.0 }, 0, 1, false },
		{ { 10.0, 10.001, 10.002 }, 0, -1, false },
	};
	for (const Case & c : cases) {
		const Frame1D::Evaluation e = Frame1D::evaluate(c.m, c.p);
		EXPECT_EQ(e.m_steadyYear, c.year) << c.m.size() << " " << c.p;
		if (c.year != -1) {
			EXPECT_EQ(e.m_drying, c.drying) << c.m.size();
		}
	}
	// with 0 %, a constant later year is no later gain; a later gain is
	EXPECT_EQ(Frame1D::evaluate({ 10, 10, 10, 10 }, 0).m_laterGainYear, -1);
	EXPECT_EQ(Frame1D::evaluate({ 10, 10, 10, 10.1 }, 0).m_laterGainYear, 3);
	EXPECT_EQ(Frame1D::availableTimeText(34578000), "1 a 35 d 5 h");
	EXPECT_EQ(Frame1D::availableTimeText(0), "No output data");
}


TEST_F(MoistureAccumulationFrame, verdictsOfTheTotalConstruction) {
	struct Case { const char * name; std::vector<double> masses; double durationYears; double restartYears;
				  const char * state; const char * verdict; };
	std::vector<double> a3;
	for (int k = 0; k <= 10; ++k)
		a3.push_back(10*std::pow(1.02, k));
	const Case cases[] = {
		{ "A1", { 10.0, 10.5, 10.6 }, 2, 2, "Steady state reached after 2 years.", "No risk for moisture accumulation." },
		{ "A2", { 10.0, 9.5 }, 1, 1, "Construction is constantly drying.", "No risk for moisture accumulation." },
		{ "A3", a3, 10, 10, "Steady state not reached.",
		  "Moisture increase over 10 years. Risk for moisture accumulation is given." },
		{ "A4", { 10.0, 10.2, 10.404 }, 2, 2, "Steady state not reached.", "Extend simulation time up to 10 years." },
		{ "A5", { 10.0, 10.2, 10.404 }, 2, 1, "Steady state not reached.", "Please finish calculation." },
	};
	for (const Case & c : cases) {
		QDir(m_dir.path() + "/wall").removeRecursively();
		m_project = wallProject(m_dir.path(), c.durationYears);
		writeRestartFile(m_dir.path(), { c.restartYears*YEAR });
		writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral.k6o", yearlyTimes(c.masses.size()), c.masses);
		writeHourlyTotal();
		const std::unique_ptr<Frame1D> frame = layOut1D();
		EXPECT_EQ(status(*frame), std::make_pair(QString(c.state), QString(c.verdict))) << c.name;
		EXPECT_EQ(chartCount(*frame), 1) << c.name;
	}
}


TEST_F(MoistureAccumulationFrame, layerEvaluation) {
	writeRestartFile(m_dir.path(), { 2*YEAR });
	writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h_0.k6o", yearlyTimes(3), { 2.0, 2.2, 2.42 });
	writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h_1.k6o", yearlyTimes(3), { 8.0, 8.3, 8.18 });
	m_settings.m_moistAccumulationFromTotal = false;
	std::unique_ptr<Frame1D> frame = layOut1D();
	EXPECT_EQ(status(*frame), std::make_pair(QString("Steady state reached after 2 years."),
											 QString("No risk for moisture accumulation.")));
	EXPECT_EQ(chartCount(*frame), 1);	// the summed line

	// the settings widget unchecks layer 1: layer 0 alone grows by 10 % a year, and the state
	// says that it judged layer 0 only
	m_report1D.outputReportData().m_series[1].m_selected = false;
	frame = layOut1D();
	EXPECT_EQ(status(*frame).first, "Steady state not reached. Judged: layer 0 only, not the whole construction "
									"(not selected: layer 1).");
	// unchecking the growing layer instead: the steady state is one of layer 1 only
	m_report1D.outputReportData().m_series[0].m_selected = false;
	m_report1D.outputReportData().m_series[1].m_selected = true;
	std::unique_ptr<Frame1D> other(new Frame1D(&m_report1D, m_report1D.m_textDocument));
	other->update(&m_device, 900);
	EXPECT_EQ(status(*other).first, "Steady state reached after 2 years. Judged: layer 1 only, not the whole construction "
									"(not selected: layer 0).");

	// per-layer charts of the selected layers
	m_settings.m_singleMoistAccumulationOutput = true;
	frame = layOut1D();
	EXPECT_EQ(chartCount(*frame), 2);
}


TEST_F(MoistureAccumulationFrame, missingData) {
	// A7: nothing written
	std::unique_ptr<Frame1D> frame = layOut1D();
	EXPECT_EQ(status(*frame), std::make_pair(QString("No output data available."),
		QString("Please activate it (menu: Reports - Assessment settings) and start simulation (again).")));
	EXPECT_EQ(chartCount(*frame), 0);

	// total evaluation chosen, only the single-layer assessment switched on
	m_project.m_assessment.m_selectedTypes.erase(KORVINA::Assessment::AT_MoistureAccumulation);
	writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h_0.k6o", yearlyTimes(2), { 1, 1 });
	frame = layOut1D();
	EXPECT_EQ(status(*frame), std::make_pair(
		QString("Moisture accumulation check from total construction activated but no data available."),
		QString("Please check assessment and solver settings and run simulation again.")));
	EXPECT_EQ(chartCount(*frame), 0);

	// layer evaluation chosen, only the total assessment switched on
	m_project = wallProject(m_dir.path());
	m_project.m_assessment.m_selectedTypes.erase(KORVINA::Assessment::AT_MoistureAccumulationSingle);
	writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral.k6o", yearlyTimes(2), { 1, 1 });
	m_settings.m_moistAccumulationFromTotal = false;
	frame = layOut1D();
	EXPECT_EQ(status(*frame).first, "Moisture accumulation check from single layers activated but no data available.");
}


TEST_F(MoistureAccumulationFrame, criterionTextAndAvailableTime) {
	writeRestartFile(m_dir.path(), { 34578000 });
	writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral.k6o", yearlyTimes(2), { 10.0, 10.5 });
	struct Case { double p; bool sentence; const char * value; };
	for (const Case & c : { Case{ 1.0, false, "" }, Case{ 1.5, true, "1.5" }, Case{ 0.5, true, "0.5" },
							Case{ 0.01, true, "0.01" }, Case{ 0.25, true, "0.25" } }) {
		m_settings.m_moistureAccumulationCheckPercentage = c.p;
		const std::unique_ptr<Frame1D> frame = layOut1D();
		const QString text = itemText(*frame, 1);
		EXPECT_TRUE(text.startsWith("According to DIN 4108-3 D a construction has no risk"));
		EXPECT_EQ(text.contains("In this case a different criterion is used."), c.sentence) << c.p;
		if (c.sentence) {
			EXPECT_TRUE(text.endsWith(QString("maximum change rate of %1 %").arg(c.value))) << text.toStdString();
		}
		const Panelo::Table * table = statusTable(*frame);
		EXPECT_EQ(table->constCell(1, 0).text, "1 a 35 d 5 h");
		EXPECT_EQ(table->constCell(1, 1).text, "Calculation not finished");
	}
}


TEST_F(MoistureAccumulationFrame, pureThermalProjectOnlySaysSo) {
	m_project.m_init.m_balanceEquationModule = "BEHeat";
	const std::unique_ptr<Frame1D> frame = layOut1D();
	ASSERT_EQ(frame->items().size(), 1u);
	EXPECT_EQ(itemText(*frame, 0), "This is a pure thermal simulation. No moisture related assessments are possible.");
}


TEST_F(MoistureAccumulationFrame, twoDimensionalUsesOnlyTheYearlySeries) {
	KorReportOutput2D report(&m_settings, 10);
	writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral.k6o", {}, {});
	writeHourlyTotal();
	auto frame = layOut<KorReportFrameAssessmentMoistureAccumulation2D>(report, 0);
	EXPECT_TRUE(status(*frame).first.startsWith("No data for the moisture-accumulation check: ")) << status(*frame).first.toStdString();
	// hourly values within the first year are no yearly masses: no verdict in 1D either
	std::unique_ptr<Frame1D> frame1D = layOut1D();
	EXPECT_EQ(status(*frame1D).first, "No data for the moisture-accumulation check: the results hold the moisture "
									  "mass of one year end only; the check compares whole years.");
	// the hourly values at whole years stand in for the missing yearly rows
	writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h.k6o", yearlyTimes(3), { 10.0, 10.5, 10.6 });
	frame1D = layOut1D();
	EXPECT_EQ(status(*frame1D).first, "Steady state reached after 2 years.");
	writeHourlyTotal();

	writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral.k6o", yearlyTimes(3), { 10.0, 10.5, 10.6 });
	frame = layOut<KorReportFrameAssessmentMoistureAccumulation2D>(report, 0);
	EXPECT_EQ(status(*frame).first, "Steady state reached after 2 years.");
	EXPECT_EQ(chartCount(*frame), 1);
	// laid out twice: the items once
	const std::size_t n = frame->items().size();
	frame->update(&m_device, 900);
	EXPECT_EQ(frame->items().size(), n);
}


TEST_F(MoistureAccumulationFrame, noVerdictFromDataThatAreNotWhole) {
	const QString yearly = QString::fromStdString(resultsDir(m_dir.path())) + "/Internal_MoistMassIntegral.k6o";
	// the last row cut in its number: "94608000 12.05" read as "94608000 1" would be a steady state
	auto cutLastNumber = [](const QString & fileName) {
		QFile f(fileName);
		ASSERT_TRUE(f.open(QIODevice::ReadOnly));
		QByteArray text = f.readAll().trimmed();
		f.close();
		text.truncate(text.lastIndexOf('\t') + 2);
		ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
		f.write(text);
	};
	struct Case {
		const char * name;
		std::function<void()> write;
		bool fromTotal;
		QString state;
	};
	const Case cases[] = {
		{ "a layer file missing",
		  [&]() { writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h_0.k6o", yearlyTimes(3), { 2.0, 2.2, 2.21 }); },
		  false, "No data for the moisture-accumulation check: the moisture-mass file of layer 1 (B) "
				 "('Internal_MoistMassIntegral_1h_1.k6o') is missing." },
		{ "a layer file unreadable",
		  [&]() {
			  writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h_0.k6o", yearlyTimes(3), { 2.0, 2.2, 2.21 });
			  QFile f(QString::fromStdString(resultsDir(m_dir.path())) + "/Internal_MoistMassIntegral_1h_1.k6o");
			  f.open(QIODevice::WriteOnly);
			  f.write("K6OAPQX! 007.000\nno result\n");
		  },
		  false, "No data for the moisture-accumulation check: the moisture-mass file of layer 1 (B) "
				 "('Internal_MoistMassIntegral_1h_1.k6o') could not be read." },
		{ "the last yearly row cut in its number",
		  [&]() {
			  writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral.k6o", yearlyTimes(4), { 10.0, 11.0, 12.0, 12.05 });
			  cutLastNumber(yearly);
		  },
		  true, "No data for the moisture-accumulation check: the results hold no moisture mass at 3 a 0 d from the "
				"start of the run (the results reach 3 a 0 d)." },
		{ "a yearly mass without a number",
		  [&]() {
			  writeRestartFile(m_dir.path(), { 2*YEAR });
			  writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral.k6o", yearlyTimes(3), { 10.0, NAN, 10.6 });
		  },
		  true, "No data for the moisture-accumulation check: the moisture mass at the end of year 1 has no number." },
		{ "a layer mass without a number",
		  [&]() {
			  writeRestartFile(m_dir.path(), { 2*YEAR });
			  writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h_0.k6o", yearlyTimes(3), { 2.0, 2.2, 2.21 });
			  writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h_1.k6o", yearlyTimes(3), { 8.0, INFINITY, 8.0 });
		  },
		  false, "No data for the moisture-accumulation check: the moisture mass of layer 1 "
				 "('Internal_MoistMassIntegral_1h_1.k6o') at the end of year 1 has no number." },
		{ "a total mass below zero",
		  [&]() {
			  writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral.k6o", yearlyTimes(4), { 10.0, -1.0, -2.0, -2.0 });
		  },
		  true, "No data for the moisture-accumulation check: the moisture mass at the end of year 1 is negative "
				"(-1 kg), which is no mass of water." },
		{ "a layer mass below zero while the sum stays positive",
		  [&]() {
			  writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h_0.k6o", yearlyTimes(4), { 2.0, 2.0, 2.0, 2.0 });
			  writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h_1.k6o", yearlyTimes(4), { 8.0, 8.0, 8.0, -0.5 });
		  },
		  false, "No data for the moisture-accumulation check: the moisture mass of layer 1 "
				 "('Internal_MoistMassIntegral_1h_1.k6o') at the end of year 3 is negative (-0.5 kg), which is no mass "
				 "of water." },
		{ "a layer file that lists an element twice",
		  [&]() {
			  writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h_0.k6o", yearlyTimes(4), { 2.0, 2.0, 2.0, 2.0 });
			  writeResultFile(resultsDir(m_dir.path()) + "/Internal_MoistMassIntegral_1h_1.k6o", "MoistureMassIntegral",
							  "kg", yearlyTimes(4), { { 8.0 }, { 8.0 }, { 8.0 }, { 8.0 } }, TABLO::Tablo::T_FIELD,
							  { 3, 4, 4 }, std::string(), TABLO::Tablo::ST_INTEGRAL);
		  },
		  false, "No data for the moisture-accumulation check: the moisture-mass file of layer 1 "
				 "('Internal_MoistMassIntegral_1h_1.k6o') lists element 4 more than once." },
		{ "layer files that end 61 s apart",
		  [&]() {
			  writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h_0.k6o", yearlyTimes(4), { 2.0, 2.0, 2.0, 2.0 });
			  writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h_1.k6o", { 0, YEAR, 2*YEAR, 2*YEAR + 3600,
								3*YEAR - 61 }, { 8.0, 8.0, 8.0, 8.0, 8.0 });
		  },
		  false, "No data for the moisture-accumulation check: the moisture-mass files of the layers cover different "
				 "times: 'Internal_MoistMassIntegral_1h_0.k6o' (3 a 0 d) and 'Internal_MoistMassIntegral_1h_1.k6o' "
				 "(2 a 364 d 23 h 58 min 59 s) end at different times of the run." },
		{ "layer files of the same end, one without a row",
		  [&]() {
			  writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h_0.k6o", yearlyTimes(4), { 2.0, 2.0, 2.0, 2.0 });
			  writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h_1.k6o", { 0, YEAR, 3*YEAR }, { 8.0, 8.0, 8.0 });
		  },
		  false, "No data for the moisture-accumulation check: the moisture-mass files of the layers cover different "
				 "times: 'Internal_MoistMassIntegral_1h_0.k6o' holds 4 rows and 'Internal_MoistMassIntegral_1h_1.k6o' "
				 "3 rows up to the same end." },
		{ "a row cut after its time stops only its own file",
		  [&]() {
			  writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral.k6o", yearlyTimes(3), { 10.0, 10.5, 10.6 });
			  QFile f(yearly);
			  f.open(QIODevice::ReadOnly);
			  QByteArray text = f.readAll();
			  f.close();
			  // the middle row keeps its time only
			  const int row = text.indexOf("\n31536000");
			  text = text.left(text.indexOf('\t', row + 1)) + "\n" + text.mid(text.indexOf('\n', row + 1) + 1);
			  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
			  f.write(text);
		  },
		  true, "No data for the moisture-accumulation check: the result file of the yearly moisture mass could not be read." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		QDir(m_dir.path() + "/wall").removeRecursively();
		m_project = wallProject(m_dir.path(), 3);
		writeRestartFile(m_dir.path(), { 3*YEAR });
		c.write();
		m_settings.m_moistAccumulationFromTotal = c.fromTotal;
		const std::unique_ptr<Frame1D> frame = layOut1D();
		EXPECT_EQ(status(*frame).first, c.state);
		EXPECT_NE(status(*frame).second, "No risk for moisture accumulation.");
	}
	// the cut row is named beside the table
	QDir(m_dir.path() + "/wall").removeRecursively();
	writeRestartFile(m_dir.path(), { 3*YEAR });
	writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral.k6o", yearlyTimes(4), { 10.0, 11.0, 12.0, 12.05 });
	cutLastNumber(yearly);
	m_settings.m_moistAccumulationFromTotal = true;
	const std::unique_ptr<Frame1D> frame = layOut1D();
	bool named = false;
	for (std::size_t i = 0; i < frame->items().size(); ++i)
		named = named || itemText(*frame, i).contains("Internal_MoistMassIntegral.k6o' is cut (it has no line end): it was "
													 "left out.");
	EXPECT_TRUE(named);
}


TEST_F(MoistureAccumulationFrame, aLaterGainIsNoSteadyState) {
	// the search stops at the first year below the limit; a later year that gains the limit or more
	// again turns the verdict, and the note says where the search stopped
	struct Case {
		const char * name;
		std::vector<double> total;		// empty: the layers below
		std::vector<double> layer0, layer1;
		QString state, verdict, note;
	};
	const QString stopsAt1 = "The verdict stops at year 1, the first with a change below 1 %; the later years are "
							 "checked for a gain of 1 % or more.";
	const Case cases[] = {
		{ "drying, then 67 %", { 10, 9, 15 }, {}, {},
		  "Steady state not reached: the change of year 1 lies below 1 %, but the moisture mass gains 66.7 % in year 2.",
		  "Extend simulation time up to 10 years.", stopsAt1 },
		{ "steady, then 19 %, then steady", { 10, 10.05, 12, 12.01 }, {}, {},
		  "Steady state not reached: the change of year 1 lies below 1 %, but the moisture mass gains 19.4 % in year 2.",
		  "Extend simulation time up to 10 years.", stopsAt1 },
		{ "steady, then 0.99 %", { 10, 10.05, 10.1, 10.1999 }, {}, {},
		  "Steady state reached after 1 year.", "No risk for moisture accumulation.", stopsAt1 },
		{ "gains, steady in year 2, 1.1 % in year 3", { 10, 11, 11.01, 11.13 }, {}, {},
		  "Steady state not reached: the change of year 2 lies below 1 %, but the moisture mass gains 1.1 % in year 3.",
		  "Extend simulation time up to 10 years.",
		  "The verdict stops at year 2, the first with a change below 1 %; the later years are checked for a gain of "
		  "1 % or more." },
		{ "layers: sum 10, 9, 14", {}, { 2, 2, 2, 2 }, { 8, 7, 12, 12 },
		  "Steady state not reached: the change of year 1 lies below 1 %, but the moisture mass gains 55.6 % in year 2.",
		  "Extend simulation time up to 10 years.", stopsAt1 },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		QDir(m_dir.path() + "/wall").removeRecursively();
		const std::size_t years = (c.total.empty() ? c.layer0.size() : c.total.size()) - 1;
		m_project = wallProject(m_dir.path(), static_cast<double>(years));
		writeRestartFile(m_dir.path(), { static_cast<double>(years)*YEAR });
		if (c.total.empty()) {
			writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h_0.k6o", yearlyTimes(c.layer0.size()), c.layer0);
			writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h_1.k6o", yearlyTimes(c.layer1.size()), c.layer1);
		}
		else
			writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral.k6o", yearlyTimes(c.total.size()), c.total);
		m_settings.m_moistAccumulationFromTotal = !c.total.empty();
		const std::unique_ptr<Frame1D> frame = layOut1D();
		EXPECT_EQ(status(*frame), std::make_pair(c.state, c.verdict));
		bool noted = false;
		for (std::size_t i = 0; i < frame->items().size(); ++i)
			noted = noted || itemText(*frame, i).contains(c.note);
		EXPECT_TRUE(noted) << c.note.toStdString();
	}

	// the same rule in the year-by-year comparison
	const Frame1D::Evaluation e = Frame1D::evaluate({ 10, 9, 15, 15 }, 1);
	EXPECT_EQ(e.m_steadyYear, 1);
	EXPECT_EQ(e.m_laterGainYear, 2);
	EXPECT_NEAR(e.m_laterGainPercent, 500.0/7.5, 1e-9);
	EXPECT_EQ(Frame1D::evaluate({ 10, 9, 9.05, 9.0 }, 1).m_laterGainYear, -1);
	EXPECT_EQ(Frame1D::evaluate({ 10, 11, 12 }, 1).m_laterGainYear, -1);	// never steady: nothing to turn
	// dried out, then wet again: a gain from none counts
	const Frame1D::Evaluation fromNone = Frame1D::evaluate({ 10, 0, 0, 2 }, 1);
	EXPECT_EQ(fromNone.m_steadyYear, 1);
	EXPECT_EQ(fromNone.m_laterGainYear, 3);
}


TEST_F(MoistureAccumulationFrame, wholeYearsFromAStartWithinTheYear) {
	// a year from 1 July: a single calendar year end, but both ends of the simulated year
	const double start = 181*24*3600.0;
	m_project.m_init.m_interval.setStartAndDuration(181, 365, ZEK::Unit("d"));
	writeRestartFile(m_dir.path(), { YEAR });
	writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h.k6o", { start, YEAR, start + YEAR },
					  { 10.0, 10.02, 10.05 });
	writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral.k6o", { YEAR }, { 10.02 });
	std::unique_ptr<Frame1D> frame = layOut1D();
	EXPECT_EQ(status(*frame), std::make_pair(QString("Steady state reached after 1 year."),
											 QString("No risk for moisture accumulation.")));
	// a killed run without a restart block: the hourly rows tell how far it got
	QFile::remove(m_dir.path() + "/wall/var/restart.bin");
	frame = layOut1D();
	EXPECT_EQ(statusTable(*frame)->constCell(1, 0).text, "1 a 0 d 0 h");
}


TEST_F(MoistureAccumulationFrame, layerFilesInOtherUnitsOrKinds) {
	// layer 0 in kg grows by 10 % a year, layer 1 holds 2 kg written in g: 10, 10.8, 11.68 kg
	writeRestartFile(m_dir.path(), { 2*YEAR });
	writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h_0.k6o", yearlyTimes(3), { 8.0, 8.8, 9.68 });
	const std::string layer1 = resultsDir(m_dir.path()) + "/Internal_MoistMassIntegral_1h_1.k6o";
	writeResultFile(layer1, "MoistureMassIntegral", "g", yearlyTimes(3), { {2000}, {2000}, {2000} }, TABLO::Tablo::T_FIELD,
					{ 3, 4 }, std::string(), TABLO::Tablo::ST_INTEGRAL);
	m_settings.m_moistAccumulationFromTotal = false;
	std::unique_ptr<Frame1D> frame = layOut1D();
	EXPECT_EQ(status(*frame).first, "Steady state not reached.");
	ASSERT_EQ(m_report1D.outputReportData().m_series.size(), 2u);
	EXPECT_DOUBLE_EQ(m_report1D.outputReportData().m_series[1].m_values.m_data[0], 2.0);

	// no mass at all: a mean density, a unit that is no mass, two columns
	struct Case { const char * name; const char * unit; TABLO::Tablo::spaceType_t space; std::vector<double> row;
				  const char * reason; };
	const Case cases[] = {
		{ "a mean in kg/m3", "kg/m3", TABLO::Tablo::ST_MEAN, { 100 }, "its values are a mean over space, not a moisture mass" },
		{ "an integral in kg/m3", "kg/m3", TABLO::Tablo::ST_INTEGRAL, { 100 }, "its values are in 'kg/m3', which is no unit of mass" },
		{ "two columns", "kg", TABLO::Tablo::ST_SINGLE, { 1, 1 }, "it holds 2 columns, a moisture mass is one column" },
		// a name the unit table does not know is not called a unit of another quantity
		{ "an integral in Mg", "Mg", TABLO::Tablo::ST_INTEGRAL, { 2e-6 }, "its values are in 'Mg', a unit that is not supported" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		writeResultFile(layer1, "MoistureMassIntegral", c.unit, yearlyTimes(3), { c.row, c.row, c.row },
						TABLO::Tablo::T_FIELD, { 3, 4 }, std::string(), c.space);
		frame = layOut1D();
		EXPECT_TRUE(status(*frame).first.startsWith("No data for the moisture-accumulation check: the moisture-mass file of "
													"layer 1")) << status(*frame).first.toStdString();
		QString all;
		for (std::size_t i = 0; i < frame->items().size(); ++i)
			all += itemText(*frame, i) + "\n";
		EXPECT_TRUE(all.contains("Internal_MoistMassIntegral_1h_1.k6o' could not be read: " + QString(c.reason)))
			<< all.toStdString();
	}
}


TEST_F(MoistureAccumulationFrame, verdictsWithinTenYearsOnly) {
	// 5 % a year up to a year, flat after it, in a run of 14 a
	auto gainUpTo = [](int lastGainYear, int years) {
		std::vector<double> m = { 10 };
		for (int y = 1; y <= years; ++y)
			m.push_back(y <= lastGainYear ? m.back()*1.05 : m.back());
		return m;
	};
	const QString risk = "Moisture increase over 10 years. Risk for moisture accumulation is given.";
	struct Case {
		const char * name;
		std::vector<double> total;		// empty: the layers below
		std::vector<double> layer0, layer1;
		double durationYears;			// beyond the rows: the run stopped at the last row
		QString state, verdict;
	};
	const Case cases[] = {
		{ "steady in year 10", gainUpTo(9, 14), {}, {}, 14, "Steady state reached after 10 years.",
		  "No risk for moisture accumulation." },
		{ "steady in year 11", gainUpTo(10, 14), {}, {}, 14,
		  "Steady state not reached within 10 years: the first change below 1 % is that of year 11.", risk },
		{ "steady in year 13", gainUpTo(12, 14), {}, {}, 14,
		  "Steady state not reached within 10 years: the first change below 1 % is that of year 13.", risk },
		{ "steady in year 11 of a run stopped at 12 a", gainUpTo(10, 12), {}, {}, 14,
		  "Steady state not reached within 10 years: the first change below 1 % is that of year 11.", risk },
		// ten years of gain judged although the run did not finish
		{ "gains for 12 a of a run stopped there", gainUpTo(12, 12), {}, {}, 14, "Steady state not reached.", risk },
		// drying in year 1, a small gain later: steady, not drying
		{ "drying, then 0.6 %", { 10, 9, 9.05 }, {}, {}, 2, "Steady state reached after 1 year.",
		  "No risk for moisture accumulation." },
		{ "drying twice, then 0.6 %", { 10, 9, 8.9, 8.95 }, {}, {}, 3, "Steady state reached after 1 year.",
		  "No risk for moisture accumulation." },
		{ "drying every year", { 10, 9, 8.9, 8.8 }, {}, {}, 3, "Construction is constantly drying.",
		  "No risk for moisture accumulation." },
		// no water at all: nothing to judge, no advice to run longer
		{ "total 0 kg in every year", { 0, 0, 0 }, {}, {}, 2,
		  "No data for the moisture-accumulation check: the moisture mass is 0 kg in every year compared: there is no "
		  "moisture to judge.", "Please check assessment and solver settings and run simulation again." },
		{ "both layers 0 kg in every year", {}, { 0, 0, 0 }, { 0, 0, 0 }, 2,
		  "No data for the moisture-accumulation check: the moisture mass is 0 kg in every year compared: there is no "
		  "moisture to judge.", "Please check assessment and solver settings and run simulation again." },
		{ "one layer 0 kg, the other steady", {}, { 0, 0, 0 }, { 2, 2.5, 2.51 }, 2, "Steady state reached after 2 years.",
		  "No risk for moisture accumulation." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		QDir(m_dir.path() + "/wall").removeRecursively();
		const std::size_t rows = c.total.empty() ? c.layer0.size() : c.total.size();
		m_project = wallProject(m_dir.path(), c.durationYears);
		writeRestartFile(m_dir.path(), { static_cast<double>(rows - 1)*YEAR });
		if (c.total.empty()) {
			writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h_0.k6o", yearlyTimes(rows), c.layer0);
			writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h_1.k6o", yearlyTimes(rows), c.layer1);
		}
		else
			writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral.k6o", yearlyTimes(rows), c.total);
		m_settings.m_moistAccumulationFromTotal = !c.total.empty();
		const std::unique_ptr<Frame1D> frame = layOut1D();
		EXPECT_EQ(status(*frame).first, c.state);
		EXPECT_EQ(status(*frame).second, c.verdict);
	}
}
