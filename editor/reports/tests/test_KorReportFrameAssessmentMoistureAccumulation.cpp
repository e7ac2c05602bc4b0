// The moisture-accumulation check on the results of a small wall written by the tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <sstream>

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
#include "KorStoredNumberDigits.h"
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
		{ "A1", { 10.0001, 10.5, 10.6 }, 2, 2, "Steady state reached after 2 years.", "No risk for moisture accumulation." },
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
	writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h_0.k6o", yearlyTimes(3), { 2.00001, 2.2, 2.42 });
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
	writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h.k6o", yearlyTimes(3), { 10.0001, 10.5, 10.6 });
	frame1D = layOut1D();
	EXPECT_EQ(status(*frame1D).first, "Steady state reached after 2 years.");
	writeHourlyTotal();

	writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral.k6o", yearlyTimes(3), { 10.0001, 10.5, 10.6 });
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
		{ "only the hourly file, its rows not in time order",
		  [&]() {
			  writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h.k6o", { 0, YEAR, YEAR, 2*YEAR, 3*YEAR },
								{ 10, 10.1, 10.1, 10.2, 10.3 });
		  },
		  true, "No data for the moisture-accumulation check: the result file of the hourly moisture mass "
				"('Internal_MoistMassIntegral_1h.k6o') could not be read." },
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
		// why a file could not be read is said once, with the file
		QString all = status(*frame).first + "\n";
		for (std::size_t i = 0; i < frame->items().size(); ++i)
			all += itemText(*frame, i) + "\n";
		for (const char * reason : { "is repeated in row 3", "Not enough values" })
			EXPECT_LE(all.count(reason), 1) << all.toStdString();
		if (c.state.endsWith("could not be read.")) {
			EXPECT_TRUE(all.contains("' could not be read: ")) << all.toStdString();
		}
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
		{ "gains, steady in year 2, 1.2 % in year 3", { 10, 11, 11.01, 11.14 }, {}, {},
		  "Steady state not reached: the change of year 2 lies below 1 %, but the moisture mass gains 1.2 % in year 3.",
		  "Extend simulation time up to 10 years.",
		  "The verdict stops at year 2, the first with a change below 1 %; the later years are checked for a gain of "
		  "1 % or more." },
		// one mass shows the digits the files were written with: whole kg alone could hide a change of 1 %
		{ "layers: sum 10, 9, 14", {}, { 2.00001, 2.00001, 2.00001, 2.00001 }, { 8, 7, 12, 12 },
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
		{ "drying every year", { 10.0001, 9, 8.9, 8.8 }, {}, {}, 3, "Construction is constantly drying.",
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


namespace {

/*! Writes a moisture-mass series as the solver does with the output digits given: text rows of
	the precision in the notation (0 general, else std::ios_base::fixed or scientific), or a binary
	file (precision -2). elements as in writeMoistureMass. */
void writeMassWithDigits(const QString & dir, const std::string & baseName, const std::vector<double> & times,
						 const std::vector<double> & values, int precision, int notation,
						 std::vector<std::uint32_t> elements = { 0, 1, 2, 3, 4 })
{
	TABLO::Tablo result;
	const bool binary = precision == -2;
	result.m_filename = ZEK::Path(resultsDir(dir) + "/" + baseName + (binary ? ".k6b" : ".k6o"));
	result.m_binary = binary;
	result.m_precision = binary ? -1 : precision;
	result.m_notation = notation;
	result.m_type = TABLO::Tablo::T_FIELD;
	result.m_spaceType = TABLO::Tablo::ST_INTEGRAL;
	result.m_timeType = TABLO::Tablo::TT_NONE;
	result.m_valueUnit = "kg";
	result.m_timeUnit = "s";
	result.m_quantity = "MoistureMassIntegral";
	result.m_quantityKW = "MoistureMassIntegral";
	result.m_indices = elements;
	result.writeHeader();
	for (std::size_t i = 0; i < times.size(); ++i)
		result.appendData(times[i], &values[i]);
}

} // namespace


TEST(KorStoredNumberDigits, digitsOfTheTextAsWritten) {
	struct Case { const char * text; double unit; int digits; bool trailingZero; };
	const Case cases[] = {
		{ "\t12.3456        \t", 1e-4, 6, false },
		{ "10", 1, 2, false },
		{ "1.5e+03", 100, 2, false },
		{ "-3.25E-4", 1e-6, 3, false },
		{ "0.00120", 1e-5, 3, true },
		{ "1.234500e+01", 1e-5, 7, true },
		{ "0", 1, 1, false },
		{ "nan", 0, 0, false },
		{ "", 0, 0, false },
	};
	for (const Case & c : cases) {
		const KorStoredNumberDigits::Number n = KorStoredNumberDigits::firstNumber(c.text);
		EXPECT_NEAR(n.m_lastDigitUnit, c.unit, c.unit*1e-12) << c.text;
		EXPECT_EQ(n.m_significantDigits, c.digits) << c.text;
		EXPECT_EQ(n.m_trailingZero, c.trailingZero) << c.text;
	}
	// a writer that drops trailing zeros wrote "10" with the digits its longest number shows
	KorStoredNumberDigits general;
	general.add(KorStoredNumberDigits::firstNumber("12.3456"));
	const KorStoredNumberDigits::Number ten = KorStoredNumberDigits::firstNumber("10");
	EXPECT_NEAR(general.lastDigitUnit(ten, 10), 1e-4, 1e-16);
	EXPECT_NEAR(general.lastDigitUnit(KorStoredNumberDigits::firstNumber("0.5"), 0.5), 1e-6, 1e-18);
	// one that keeps them wrote every digit it had
	KorStoredNumberDigits fixed;
	fixed.add(KorStoredNumberDigits::firstNumber("12.3456"));
	fixed.add(KorStoredNumberDigits::firstNumber("9.1230"));
	EXPECT_NEAR(fixed.lastDigitUnit(KorStoredNumberDigits::firstNumber("9.1230"), 9.123), 1e-4, 1e-16);
	// nothing added: the text's own digits
	EXPECT_DOUBLE_EQ(KorStoredNumberDigits().lastDigitUnit(ten, 10), 1);
	// whole numbers do not tell the digits written; a fraction, a trailing zero or an exponent does
	for (const char * text : { "12", "10.5", "1.0", "1.2e+01", "1e+01" }) {
		KorStoredNumberDigits one;
		one.add(KorStoredNumberDigits::firstNumber(text));
		EXPECT_EQ(one.writerDigitsKnown(), std::string(text) != "12") << text;
	}
}


TEST_F(MoistureAccumulationFrame, noVerdictFromAThresholdFinerThanTheStoredMasses) {
	// every threshold against every number of digits the solver may write: a verdict only where every
	// change, read anywhere within half a unit of the last stored digit of its two masses, gives it
	const double thresholds[] = { 0, 1e-9, 1e-6, 1e-4, 1e-3, 0.01, 0.1, 1 };
	struct Digits { int precision; int notation; };
	// the solver writes text rows in general notation with the project's output precision
	const Digits digits[] = {
		{ 1, 0 }, { 3, 0 }, { 4, 0 }, { 6, 0 }, { 8, 0 }, { 12, 0 }, { -1, 0 },
		{ -2, 0 },	// binary: stored whole
	};
	// a wall that gains 3.2e-5 % a year, and one that holds a round 10 kg at the start
	const std::vector<std::vector<double> > walls = {
		{ 12.3456123, 12.3456163, 12.3456202 },
		{ 10, 10.0000004, 10.0000008 },
	};
	for (const std::vector<double> & masses : walls)
		for (const Digits & d : digits)
			for (const double p : thresholds) {
				SCOPED_TRACE(testing::Message() << masses[0] << " precision " << d.precision << " notation " << d.notation
												<< " threshold " << p);
				QDir(m_dir.path() + "/wall").removeRecursively();
				m_project = wallProject(m_dir.path(), 2);
				writeRestartFile(m_dir.path(), { 2*YEAR });
				writeMassWithDigits(m_dir.path(), "Internal_MoistMassIntegral", yearlyTimes(3), masses, d.precision,
									d.notation);
				m_project.m_outputs.m_intpara[KORVINA::Outputs::IP_AsciiPrecision].value = d.precision == -2 ? -1 : d.precision;
				m_settings.m_moistureAccumulationCheckPercentage = p;
				m_settings.m_moistAccumulationFromTotal = true;
				// the resolution the texts show: the stream's digits; a writer that drops trailing zeros wrote each
				// number with as many significant digits as its longest one shows
				std::vector<double> units(masses.size(), 0.0);
				std::vector<double> stored = masses;
				bool anyFraction = false;
				if (d.precision != -2) {
					units.clear();
					std::vector<std::string> texts;
					std::size_t mostDigits = 0;
					for (double m : masses) {
						std::ostringstream out;
						if (d.precision >= 0)
							out.precision(d.precision);
						out.setf(static_cast<std::ios_base::fmtflags>(d.notation), std::ios_base::floatfield);
						out << m;
						texts.push_back(out.str());
						std::string mantissa = texts.back().substr(0, texts.back().find_first_of("eE"));
						mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
						mostDigits = std::max(mostDigits, mantissa.size() - std::min(mantissa.size(),
											  mantissa.find_first_not_of('0')));
					}
					// the project's precision of now is no record of the run's: only the texts count
					for (std::size_t k = 0; k < masses.size(); ++k) {
						const std::string & text = texts[k];
						const std::size_t e = text.find_first_of("eE");
						const std::string mantissa = text.substr(0, e);
						const std::size_t point = mantissa.find('.');
						const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
						const int exponent = e == std::string::npos ? 0 : std::stoi(text.substr(e + 1));
						double unit = std::pow(10.0, exponent - decimals);
						if (d.notation == 0)
							unit = std::min(unit, std::pow(10.0, std::floor(std::log10(std::stod(text)))
															 - static_cast<double>(mostDigits) + 1));
						units.push_back(unit);
						stored[k] = std::stod(text);
						// an exponent tells the digits of the mantissa
						anyFraction = anyFraction || decimals > exponent || e != std::string::npos;
					}
				}
				// each change read at both ends of its rounding: below the threshold (-1), a gain of it (1)
				// or either (0); steady when year 1 is below and year 2 no gain, or year 1 a gain and year 2 below
				auto side = [&](std::size_t k) {
					const double h1 = 0.5*units[k - 1], h2 = 0.5*units[k];
					const double low = (stored[k] - h2)/(stored[k - 1] + h1) - 1;
					const double high = (stored[k] + h2)/(stored[k - 1] - h1) - 1;
					return high < p/100 || high <= 0 ? -1 : low >= p/100 && low > 0 ? 1 : 0;
				};
				std::set<bool> outcomes;
				for (int a : { -1, 1 })
					for (int b : { -1, 1 })
						if ((side(1) == 0 || side(1) == a) && (side(2) == 0 || side(2) == b))
							outcomes.insert(a == -1 ? b == -1 : b == -1);
				const bool judged = outcomes.size() == 1;
				const std::unique_ptr<Frame1D> frame = layOut1D();
				const std::pair<QString, QString> st = status(*frame);
				if (!judged && !anyFraction) {
					// whole numbers claim no resolution
					EXPECT_TRUE(st.first.startsWith("No steady-state verdict: the stored moisture masses are whole numbers"))
						<< st.first.toStdString();
					EXPECT_FALSE(st.first.contains("last stored digit")) << st.first.toStdString();
					EXPECT_TRUE(st.second.startsWith("Write the results with more digits")) << st.second.toStdString();
					EXPECT_EQ(chartCount(*frame), 0) << "no hourly series written";
				}
				else if (judged) {
					EXPECT_TRUE(st.first.startsWith(*outcomes.begin() ? "Steady state reached after" : "Steady state not"))
						<< st.first.toStdString();
					// 3.2e-5 %/a is below each threshold but 0 and 1e-9 %, where only stored masses whole give a verdict
					if (p >= 1e-4 && side(1) == -1) {
						EXPECT_EQ(st, std::make_pair(QString("Steady state reached after 1 year."),
													 QString("No risk for moisture accumulation."))) << st.first.toStdString();
					}
				}
				else {
					EXPECT_TRUE(st.first.startsWith("No steady-state verdict: within the rounding of the stored moisture "
													"masses")) << st.first.toStdString();
					// the open year's span, rounded outwards, holds the threshold
					const std::size_t open = side(1) == 0 ? 1 : 2;
					EXPECT_TRUE(st.first.contains(QString("the change of year %1 lies between ").arg(open)))
						<< st.first.toStdString();
					const QStringList bounds = st.first.section("lies between ", 1).split(" %");
					ASSERT_GE(bounds.size(), 2) << st.first.toStdString();
					const double low = bounds[0].toDouble(), high = bounds[1].section(' ', -1).toDouble();
					EXPECT_LE(low, p) << st.first.toStdString();
					EXPECT_GE(high, p) << st.first.toStdString();
					EXPECT_TRUE(st.second.startsWith("Write the results with more digits")) << st.second.toStdString();
					EXPECT_EQ(chartCount(*frame), 0) << "no hourly series written";
				}
			}
}


TEST_F(MoistureAccumulationFrame, verdictOnlyWhereTheStoredDigitsHoldIt) {
	// the files as written against the project's output precision of now, which may differ from the run's
	struct Case {
		const char * name;
		std::vector<double> masses;
		int writtenPrecision;
		int projectPrecision;
		double percent;
		const char * stateStart;
	};
	const std::vector<double> round10(21, 10.0);
	const Case cases[] = {
		// three digits cannot show a change of 0.1 %, whatever the project is set to after the run
		{ "3 digits, precision raised after the run", { 10.12, 10.13, 10.13 }, 3, 12, 0.1,
		  "No steady-state verdict: within the rounding of the stored moisture masses (half a unit in their last "
		  "stored digit) the change of year 1 lies between -0.986 % and 0.996 %" },
		{ "3 digits, same precision", { 10.12, 10.13, 10.13 }, 3, 3, 0.1,
		  "No steady-state verdict: within the rounding of the stored moisture masses (half a unit in their last "
		  "stored digit) the change of year 1 lies between -0.986 % and 0.996 %" },
		// a gain far beyond the last digit is a gain at any threshold
		{ "gain of 5 % at 0 %", { 10, 10, 10.5 }, 6, 6, 0, "Steady state not reached" },
		{ "gain of two units at 0 %", { 10, 10.002, 10.004 }, 6, 6, 0, "Steady state not reached" },
		// one unit may be no change at all
		{ "gain of one unit at 0 %", { 10, 10.001, 10.002 }, 6, 6, 0, "No steady-state verdict" },
		{ "gain of 5 % at 1e-6 %", { 10, 10, 10.5 }, 6, 6, 1e-6, "Steady state not reached" },
		// no change at all within the digits: rounding may hide a gain
		{ "no change at 0 %", { 10.1, 10.1, 10.1 }, 3, 3, 0,
		  "No steady-state verdict: within the rounding of the stored moisture masses (half a unit in their last "
		  "stored digit) the change of year 1 lies between -0.986 % and 0.996 %, so it cannot be told whether the "
		  "moisture mass grows in that year." },
		// whole numbers do not tell the writer's digits: no resolution claimed, no verdict at 1 %
		{ "21 round masses at 1 %", round10, 6, 6, 1,
		  "No steady-state verdict: the stored moisture masses are whole numbers only" },
		// coarse enough for the coarsest digit they can have
		{ "21 round masses at 20 %", round10, 6, 6, 20, "Steady state reached after 1 year." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		QDir(m_dir.path() + "/wall").removeRecursively();
		const double years = static_cast<double>(c.masses.size() - 1);
		m_project = wallProject(m_dir.path(), years);
		writeRestartFile(m_dir.path(), { years*YEAR });
		writeMassWithDigits(m_dir.path(), "Internal_MoistMassIntegral", yearlyTimes(c.masses.size()), c.masses,
							c.writtenPrecision, 0);
		m_project.m_outputs.m_intpara[KORVINA::Outputs::IP_AsciiPrecision].value = c.projectPrecision;
		m_settings.m_moistureAccumulationCheckPercentage = c.percent;
		m_settings.m_moistAccumulationFromTotal = true;
		const std::unique_ptr<Frame1D> frame = layOut1D();
		const std::pair<QString, QString> st = status(*frame);
		EXPECT_TRUE(st.first.startsWith(c.stateStart)) << st.first.toStdString();
		EXPECT_FALSE(st.first.contains("up to 10 %")) << st.first.toStdString();
	}
}


TEST_F(MoistureAccumulationFrame, storedResolutionOfLayersAnd2D) {
	// the layer sum is as coarse as its layers together; the 2D frame judges the yearly file alike
	m_project = wallProject(m_dir.path(), 2);
	writeRestartFile(m_dir.path(), { 2*YEAR });
	writeMassWithDigits(m_dir.path(), "Internal_MoistMassIntegral_1h_0", yearlyTimes(3), { 2.34567, 2.34568, 2.34569 },
						-1, 0, { 0, 1, 2 });
	writeMassWithDigits(m_dir.path(), "Internal_MoistMassIntegral_1h_1", yearlyTimes(3), { 8.76543, 8.76544, 8.76545 },
						-1, 0, { 3, 4 });
	m_settings.m_moistAccumulationFromTotal = false;
	// a change of 2e-5 kg, each sum within 1e-5 kg: 0 to 4e-5/11.1111 kg = 3.6e-4 %; with the rounding of
	// one layer only it would be below 2.7e-4 %
	m_settings.m_moistureAccumulationCheckPercentage = 3e-4;
	EXPECT_TRUE(status(*layOut1D()).first.contains("the change of year 1 lies between 0 % and 0.000361 %"))
		<< status(*layOut1D()).first.toStdString();
	m_settings.m_moistureAccumulationCheckPercentage = 4e-4;
	EXPECT_EQ(status(*layOut1D()).first, "Steady state reached after 1 year.");

	// results written with 3 digits, the project set to more since: many numbers show what was written
	for (const char * layer : { "/Internal_MoistMassIntegral_1h_0.k6o", "/Internal_MoistMassIntegral_1h_1.k6o" })
		QFile::remove(QString::fromStdString(resultsDir(m_dir.path())) + layer);
	m_settings.m_moistAccumulationFromTotal = true;
	m_settings.m_moistureAccumulationCheckPercentage = 0.1;
	writeMassWithDigits(m_dir.path(), "Internal_MoistMassIntegral", yearlyTimes(3), { 12.3, 12.3, 12.3 }, 3, 0);
	std::vector<double> hourlyTimes, hourlyMasses;
	for (int h = 0; h < 25; ++h) {
		hourlyTimes.push_back(3600.0*h);
		hourlyMasses.push_back(12.3 + 0.01*h);
	}
	writeMassWithDigits(m_dir.path(), "Internal_MoistMassIntegral_1h", hourlyTimes, hourlyMasses, 3, 0);
	EXPECT_TRUE(status(*layOut1D()).first.contains("the change of year 1 lies between -0.81 % and 0.817 %"))
		<< status(*layOut1D()).first.toStdString();
	EXPECT_EQ(status(*layOut1D()).second, "Write the results with more digits (a higher output precision or binary "
										  "output files) and start simulation again.");

	KorReportOutput2D report(&m_settings, 10);
	writeMassWithDigits(m_dir.path(), "Internal_MoistMassIntegral", yearlyTimes(3), { 123.456, 123.457, 123.458 }, 6, 0);
	// a change of 1e-3 kg within 1e-3 kg: 0 to 0.00162 %
	m_settings.m_moistureAccumulationCheckPercentage = 0.001;
	auto frame = layOut<KorReportFrameAssessmentMoistureAccumulation2D>(report, 0);
	EXPECT_TRUE(status(*frame).first.contains("the change of year 1 lies between 0 % and 0.00163 %"))
		<< status(*frame).first.toStdString();
	m_settings.m_moistureAccumulationCheckPercentage = 0.002;
	frame = layOut<KorReportFrameAssessmentMoistureAccumulation2D>(report, 0);
	EXPECT_EQ(status(*frame).first, "Steady state reached after 1 year.");
}


TEST_F(MoistureAccumulationFrame, wordingAtAThresholdOfZero) {
	// masses stored whole (binary) can be judged at 0 %: no change, or any gain
	struct Case { const char * name; std::vector<double> masses; QString state, note; };
	const QString stopsAt1 = "The verdict stops at year 1, the first in which the moisture mass does not grow; the later "
							 "years are checked for any gain.";
	const Case cases[] = {
		{ "constant", { 10, 10, 10 }, "Steady state reached after 1 year.", stopsAt1 },
		{ "constant, then 1 %", { 10, 10, 10.1 },
		  "Steady state not reached: the moisture mass does not grow in year 1, but it gains 1.0 % in year 2.", stopsAt1 },
		{ "constant, then a tiny gain", { 10, 10, 10.0000001 },
		  "Steady state not reached: the moisture mass does not grow in year 1, but it gains 1e-06 % in year 2.", stopsAt1 },
	};
	for (const double zero : { 0.0, -0.0 })
		for (const Case & c : cases) {
			SCOPED_TRACE(testing::Message() << c.name << " " << zero);
			QDir(m_dir.path() + "/wall").removeRecursively();
			m_project = wallProject(m_dir.path(), 2);
			writeRestartFile(m_dir.path(), { 2*YEAR });
			writeMassWithDigits(m_dir.path(), "Internal_MoistMassIntegral", yearlyTimes(3), c.masses, -2, 0);
			m_settings.m_moistureAccumulationCheckPercentage = zero;
			m_settings.m_moistAccumulationFromTotal = true;
			const std::unique_ptr<Frame1D> frame = layOut1D();
			EXPECT_EQ(status(*frame).first, c.state);
			QString all;
			for (std::size_t i = 0; i < frame->items().size(); ++i)
				all += itemText(*frame, i) + "\n";
			EXPECT_TRUE(all.contains(c.note)) << all.toStdString();
			EXPECT_TRUE(all.contains("The accumulation check uses a maximum change rate of 0 %")) << all.toStdString();
			EXPECT_FALSE(all.contains("below 0 %")) << all.toStdString();
			EXPECT_FALSE(all.contains("-0")) << all.toStdString();
		}
}


TEST_F(MoistureAccumulationFrame, aVerdictOnlyWhereTheWholeRoundingOfAChangeLiesOnOneSide) {
	// each stored mass is known within half a unit of its last digit: a year's change counts as below or
	// above the threshold only when its whole span does, in the total, the layer and the 2D frame alike
	struct Case {
		const char * name;
		std::vector<double> masses;
		int precision;
		double percent;
		QString state;		// its start
		QString verdict;
	};
	const QString more = "Write the results with more digits (a higher output precision or binary output files) and "
						 "start simulation again.";
	const QString noRisk = "No risk for moisture accumulation.";
	const QString extend = "Extend simulation time up to 10 years.";
	const QString open = "No steady-state verdict: within the rounding of the stored moisture masses (half a unit in "
						 "their last stored digit) the change of year 2 lies between ";
	const Case cases[] = {
		// 0.998 % shown, truly up to 1.2 %: a 12-digit run of the same wall gains 1.07 %
		{ "shown below, straddling", { 3.77, 5.01, 5.06 }, 3, 1,
		  open + "0.797 % and 1.2 %, so it cannot be told whether it lies below the threshold of 1 %.", more },
		// 0.2 % shown, truly down to 0.09995 %: the earlier mass is rounded too
		{ "shown above, straddling", { 1, 100, 100.2 }, 4, 0.1, open + "0.0999 % and 0.301 %", more },
		{ "a sure gain", { 3.77, 5.01, 5.09 }, 3, 1, "Steady state not reached.", extend },
		{ "sure below", { 3.77, 5.01, 5.03 }, 3, 1, "Steady state reached after 2 years.", noRisk },
		// year 1 lies within rounding of 0.5 %, year 2 gains beyond it: no steady state either way, and
		// nothing is said of year 1
		{ "a sure gain after an open year", { 10, 10, 10.2 }, 3, 0.5, "Steady state not reached.", extend },
		// losses beyond rounding lie below every threshold
		{ "a sure loss at 0 %", { 10.5, 10.2, 9.9 }, 3, 0, "Construction is constantly drying.", noRisk },
		{ "a sure loss finer than the digits", { 10.5, 10.2, 9.9 }, 3, 0.1, "Construction is constantly drying.", noRisk },
		// year 1 may be a gain, year 2 is none: steady after 2 years at the latest
		{ "no gain after an open year at 0 %", { 10.1, 10.1, 10 }, 3, 0, "Steady state reached after 2 years.", noRisk },
		{ "no change at 0 %", { 10.1, 10.1, 10.1 }, 3, 0,
		  "No steady-state verdict: within the rounding of the stored moisture masses (half a unit in their last stored "
		  "digit) the change of year 1 lies between -0.986 % and 0.996 %, so it cannot be told whether the moisture "
		  "mass grows in that year.", more },
		{ "a sure gain at 0 %", { 10, 10, 10.2 }, 3, 0, "Steady state not reached.", extend },
	};
	enum Kind { Total, Layers, TwoD };
	for (const Kind kind : { Total, Layers, TwoD })
		for (const Case & c : cases) {
			SCOPED_TRACE(testing::Message() << c.name << " in frame kind " << kind);
			QDir(m_dir.path() + "/wall").removeRecursively();
			m_project = wallProject(m_dir.path(), 2);
			writeRestartFile(m_dir.path(), { 2*YEAR });
			if (kind == Layers) {
				// layer 1 holds no water: the sum is as fine as layer 0
				writeMassWithDigits(m_dir.path(), "Internal_MoistMassIntegral_1h_0", yearlyTimes(3), c.masses, c.precision,
									0, { 0, 1, 2 });
				writeMassWithDigits(m_dir.path(), "Internal_MoistMassIntegral_1h_1", yearlyTimes(3), { 0, 0, 0 },
									c.precision, 0, { 3, 4 });
			}
			else
				writeMassWithDigits(m_dir.path(), "Internal_MoistMassIntegral", yearlyTimes(3), c.masses, c.precision, 0);
			m_settings.m_moistureAccumulationCheckPercentage = c.percent;
			m_settings.m_moistAccumulationFromTotal = kind != Layers;
			std::pair<QString, QString> st;
			if (kind == TwoD) {
				KorReportOutput2D report(&m_settings, 10);
				st = status(*layOut<KorReportFrameAssessmentMoistureAccumulation2D>(report, 0));
			}
			else
				st = status(*layOut1D());
			EXPECT_TRUE(st.first.startsWith(c.state)) << st.first.toStdString();
			EXPECT_EQ(st.second, c.verdict);
		}
	// a steady year that the rounding leaves open is said to be the latest one, not the first
	QDir(m_dir.path() + "/wall").removeRecursively();
	m_project = wallProject(m_dir.path(), 2);
	writeRestartFile(m_dir.path(), { 2*YEAR });
	writeMassWithDigits(m_dir.path(), "Internal_MoistMassIntegral", yearlyTimes(3), { 10.1, 10.1, 10 }, 3, 0);
	m_settings.m_moistureAccumulationCheckPercentage = 0;
	m_settings.m_moistAccumulationFromTotal = true;
	const std::unique_ptr<Frame1D> frame = layOut1D();
	QString all;
	for (std::size_t i = 0; i < frame->items().size(); ++i)
		all += itemText(*frame, i) + "\n";
	EXPECT_TRUE(all.contains("the steady state is reached in year 2 or earlier; no later year gains at all."))
		<< all.toStdString();
	EXPECT_FALSE(all.contains("the first")) << all.toStdString();
}


TEST(KorReportFrameAssessmentMoistureAccumulationEvaluation, changesWithinTheirRounding) {
	// masses with the unit of their last stored digit: the open year and its span
	struct Case { std::vector<double> m, units; double p; int steady, laterGain, open; bool drying; };
	const Case cases[] = {
		{ { 3.77, 5.01, 5.06 }, { 0.01, 0.01, 0.01 }, 1, -1, -1, 2, false },
		{ { 3.77, 5.01, 5.06 }, { 0, 0, 0 }, 1, 2, -1, -1, false },			// stored whole: 0.998 % is below
		{ { 10.5, 10.2, 9.9 }, { 0.1, 0.1, 0.1 }, 0, 1, -1, -1, true },
		{ { 10, 10, 10.2 }, { 0.1, 0.1, 0.1 }, 0.5, -1, -1, -1, false },
		// below, open, then a sure gain: not steady whichever way the open year reads
		{ { 10, 10, 10.1, 10.5 }, { 0.01, 0.01, 0.1, 0.1 }, 0.5, 1, 3, -1, false },
		// two open years: one reading is steady, another not
		{ { 10, 10, 10, 10 }, { 0.1, 0.1, 0.1, 0.1 }, 0.5, -1, -1, 1, false },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(testing::Message() << c.m[1] << " " << c.m.back() << " at " << c.p);
		const Frame1D::Evaluation e = Frame1D::evaluate(c.m, c.units, c.p);
		EXPECT_EQ(e.m_openYear, c.open);
		if (c.open == -1) {
			EXPECT_EQ(e.m_steadyYear, c.steady);
			EXPECT_EQ(e.m_laterGainYear, c.laterGain);
			EXPECT_EQ(e.m_drying, c.drying);
		}
	}
	const Frame1D::Evaluation e = Frame1D::evaluate({ 3.77, 5.01, 5.06 }, { 0.01, 0.01, 0.01 }, 1);
	EXPECT_NEAR(e.m_openLowPercent, 100*(5.055/5.015 - 1), 1e-9);
	EXPECT_NEAR(e.m_openHighPercent, 100*(5.065/5.005 - 1), 1e-9);
}


namespace {

/*! How a test year changes against a threshold of 1 %: surely below (flat or a loss), surely a gain, or
	within the rounding of its masses on both sides. */
enum class TestYear { Flat, Loss, Gain, Open };

/*! The verdict of every reading of the open years, read one by one: the open ones each as below or as a
	gain. Gives what all readings agree on, else the first open year. */
Frame1D::Evaluation everyReading(const std::vector<TestYear> & years) {
	enum Read { Below, Gain, Open };
	std::vector<Read> sides;
	std::vector<std::size_t> open;
	for (std::size_t k = 0; k < years.size(); ++k) {
		sides.push_back(years[k] == TestYear::Gain ? Gain : years[k] == TestYear::Open ? Open : Below);
		if (sides.back() == Open)
			open.push_back(k);
	}
	auto firstSteady = [](const std::vector<Read> & r, int & steady, int & gain) {
		steady = gain = -1;
		for (std::size_t k = 0; k < r.size() && steady == -1; ++k)
			if (r[k] == Below)
				steady = static_cast<int>(k) + 1;
		for (std::size_t k = steady == -1 ? r.size() : static_cast<std::size_t>(steady); k < r.size() && gain == -1; ++k)
			if (r[k] == Gain)
				gain = static_cast<int>(k) + 1;
	};
	Frame1D::Evaluation e;
	e.m_drying = std::all_of(years.begin(), years.end(), [](TestYear y) { return y == TestYear::Loss; });
	std::set<int> steadyYears;
	std::set<std::pair<int, int> > notSteady;
	std::vector<Read> reading = sides;
	for (std::size_t mask = 0; mask < (std::size_t(1) << open.size()); ++mask) {
		for (std::size_t i = 0; i < open.size(); ++i)
			reading[open[i]] = (mask >> i) & 1 ? Gain : Below;
		int steady = -1, gain = -1;
		firstSteady(reading, steady, gain);
		if (steady != -1 && steady <= 10 && gain == -1)
			steadyYears.insert(steady);
		else
			notSteady.insert({ steady, gain });
	}
	if (!steadyYears.empty() && !notSteady.empty())
		e.m_openYear = static_cast<int>(open.front()) + 1;
	else if (!steadyYears.empty()) {
		e.m_steadyYear = *steadyYears.rbegin();
		e.m_steadyAtTheLatest = steadyYears.size() > 1;
	}
	else if (notSteady.size() == 1) {
		e.m_steadyYear = notSteady.begin()->first;
		e.m_laterGainYear = notSteady.begin()->second;
	}
	else {
		// the sure years tell why, when no open year comes before them
		firstSteady(sides, e.m_steadyYear, e.m_laterGainYear);
		if (e.m_steadyYear == -1 || e.m_laterGainYear == -1 || static_cast<int>(open.front()) + 1 < e.m_steadyYear)
			e.m_steadyYear = e.m_laterGainYear = -1;
	}
	return e;
}

/*! Masses of about 100 kg, each within 0.05 kg, that change as the years say (at 1 %). */
std::vector<double> massesOf(const std::vector<TestYear> & years) {
	std::vector<double> m = { 100 };
	for (TestYear y : years)
		m.push_back(m.back()*(y == TestYear::Gain ? 1.05 : y == TestYear::Open ? 1.01 : y == TestYear::Loss ? 0.97 : 1));
	return m;
}

} // namespace


TEST(KorReportFrameAssessmentMoistureAccumulationEvaluation, openYearsGiveTheVerdictOfEveryReading) {
	// the verdict against every reading of the open years, read one by one, on seeded year patterns
	std::mt19937 random(8517);
	int patterns = 0, judged = 0;
	while (patterns < 3000) {
		std::vector<TestYear> years(1 + random() % 24);
		std::size_t openYears = 0;
		// patterns rich in open years, in sure ones, or in both
		const unsigned int openShare = 1 + random() % 8;
		for (TestYear & y : years) {
			y = random() % 10 < openShare ? TestYear::Open : static_cast<TestYear>(random() % 3);
			openYears += y == TestYear::Open;
		}
		if (openYears > 12)
			continue;
		++patterns;
		const std::vector<double> m = massesOf(years);
		const Frame1D::Evaluation e = Frame1D::evaluate(m, std::vector<double>(m.size(), 0.1), 1);
		const Frame1D::Evaluation truth = everyReading(years);
		std::string pattern;
		for (TestYear y : years)
			pattern += "flgo"[static_cast<int>(y)];
		SCOPED_TRACE(pattern);
		ASSERT_EQ(e.m_openYear, truth.m_openYear);
		ASSERT_EQ(e.m_steadyYear, truth.m_steadyYear);
		ASSERT_EQ(e.m_laterGainYear, truth.m_laterGainYear);
		ASSERT_EQ(e.m_steadyAtTheLatest, truth.m_steadyAtTheLatest);
		ASSERT_EQ(e.m_drying, truth.m_drying);
		judged += truth.m_openYear == -1 && openYears > 0;
	}
	// the patterns hold open years that decide nothing as well as deciding ones
	EXPECT_GT(judged, 300);
	EXPECT_LT(judged, 2700);

	// more open years than can be read one by one: the sure years decide alone, or the first open one is named
	struct Case { const char * pattern; int steady, laterGain, open; };
	const Case many[] = {
		// ten sure gains: no steady state within 10 years whatever follows
		{ "ggggggggggooooooooooooo", -1, -1, -1 },
		{ "ggggggggggoooooooooooooooooooo", -1, -1, -1 },
		// surely below, then a sure gain: the later gain right after it, or one that may come earlier
		{ "lgooooooooooooo", 1, 2, -1 },
		{ "looooooooooooog", 1, 15, -1 },
		// whatever year is the first below, a gain follows it
		{ "ooooooooooooogg", -1, -1, -1 },
		// a steady reading and one with a later gain: the first open year is named
		{ "goooooooooooooo", -1, -1, 2 },
		{ "ffooooooooooooo", -1, -1, 3 },
	};
	for (const Case & c : many) {
		SCOPED_TRACE(c.pattern);
		std::vector<TestYear> years;
		for (const char * y = c.pattern; *y != '\0'; ++y)
			years.push_back(static_cast<TestYear>(std::string("flgo").find(*y)));
		const std::vector<double> m = massesOf(years);
		const Frame1D::Evaluation e = Frame1D::evaluate(m, std::vector<double>(m.size(), 0.1), 1);
		EXPECT_EQ(e.m_openYear, c.open);
		if (c.open == -1) {
			EXPECT_EQ(e.m_steadyYear, c.steady);
			EXPECT_EQ(e.m_laterGainYear, c.laterGain);
		}
	}
}


TEST(KorReportFrameAssessmentMoistureAccumulationEvaluation, aBoundOnTheThresholdKeepsTheYearOpen) {
	// bounds that equal the threshold but for the rounding of the arithmetic: the change may lie on it
	struct Case { const char * name; std::vector<double> m, units; double p; int open; };
	const Case cases[] = {
		// (100.9495 - 99.95)/99.95 is 1 %, computed as 0.00999999999999998
		{ "upper bound on 1 %", { 100.0, 100.0, 100.949 }, { 0.1, 0.1, 0.001 }, 1, 2 },
		{ "upper bound on 16 %", { 13, 14 }, { 1, 1 }, 16, 1 },
		{ "lower bound on 1 %", { 100, 100, 101.05 }, { 0, 0, 0.1 }, 1, 2 },
		// just inside the threshold on either side
		{ "upper bound below 1 %", { 100.0, 100.0, 100.948 }, { 0.1, 0.1, 0.001 }, 1, -1 },
		{ "lower bound above 1 %", { 100, 100, 101.06 }, { 0, 0, 0.1 }, 1, -1 },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(Frame1D::evaluate(c.m, c.units, c.p).m_openYear, c.open);
	}
	// an earlier mass of 0 within its rounding: the change may be a loss or a gain without bound
	const Frame1D::Evaluation fromZero = Frame1D::evaluate({ 1.0, 0.0, 0.0 }, { 0.1, 0.1, 0.1 }, 0);
	EXPECT_EQ(fromZero.m_openYear, 2);
	EXPECT_LT(fromZero.m_openLowPercent, -99);
	EXPECT_TRUE(std::isinf(fromZero.m_openHighPercent));
}


TEST_F(MoistureAccumulationFrame, manyOpenYearsAfterSureOnesInEveryFrame) {
	// results written with 3 digits over 15 to 24 years: open years after those that decide alone
	struct Case { const char * name; std::vector<double> masses; double percent; QString state; };
	auto then = [](std::vector<double> m, double mass, std::size_t years) {
		m.insert(m.end(), years, mass);
		return m;
	};
	const std::vector<double> gains = { 0.800, 0.818, 0.837, 0.856, 0.875, 0.895, 0.915, 0.936, 0.957, 0.979, 1.00 };
	const Case cases[] = {
		{ "10 sure gains, 12 flat years", then(gains, 1.00, 12), 1, "Steady state not reached." },
		{ "10 sure gains, 13 flat years", then(gains, 1.00, 13), 1, "Steady state not reached." },
		{ "a sure loss, a sure gain, 13 flat years", then({ 105, 100, 110 }, 110, 13), 0.1,
		  "Steady state not reached: the change of year 1 lies below 0.1 %, but the moisture mass gains 10.0 % in "
		  "year 2." },
		// every year may be steady or a gain: the first is named
		{ "14 flat years", then({ 1.23 }, 1.23, 14), 0.1, "No steady-state verdict: within the rounding of the stored "
		  "moisture masses (half a unit in their last stored digit) the change of year 1 lies between" },
	};
	enum Kind { Total, Layers, TwoD };
	for (const Kind kind : { Total, Layers, TwoD })
		for (const Case & c : cases) {
			SCOPED_TRACE(testing::Message() << c.name << " in frame kind " << kind);
			QDir(m_dir.path() + "/wall").removeRecursively();
			const double years = static_cast<double>(c.masses.size() - 1);
			m_project = wallProject(m_dir.path(), years);
			writeRestartFile(m_dir.path(), { years*YEAR });
			if (kind == Layers) {
				writeMassWithDigits(m_dir.path(), "Internal_MoistMassIntegral_1h_0", yearlyTimes(c.masses.size()),
									c.masses, 3, 0, { 0, 1, 2 });
				writeMassWithDigits(m_dir.path(), "Internal_MoistMassIntegral_1h_1", yearlyTimes(c.masses.size()),
									std::vector<double>(c.masses.size(), 0.0), 3, 0, { 3, 4 });
			}
			else
				writeMassWithDigits(m_dir.path(), "Internal_MoistMassIntegral", yearlyTimes(c.masses.size()), c.masses,
									3, 0);
			m_settings.m_moistureAccumulationCheckPercentage = c.percent;
			m_settings.m_moistAccumulationFromTotal = kind != Layers;
			std::pair<QString, QString> st;
			if (kind == TwoD) {
				KorReportOutput2D report(&m_settings, 10);
				st = status(*layOut<KorReportFrameAssessmentMoistureAccumulation2D>(report, 0));
			}
			else
				st = status(*layOut1D());
			EXPECT_TRUE(st.first.startsWith(c.state)) << st.first.toStdString();
			if (!c.state.startsWith("No steady-state verdict")) {
				EXPECT_EQ(st.second, "Moisture increase over 10 years. Risk for moisture accumulation is given.");
			}
		}
}
