// The mould-risk check at the inner surface on surface results written by the tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include <QFile>
#include <QImage>
#include <QLocale>
#include <QTextDocument>

#include <Panelo/ReportData.h>
#include <Panelo/ReportDocumentElement.h>

#include "KorReportFrameAssessmentMouldRisk.h"
#include "KorReportOutput1D.h"
#include "AssessmentFrameFixture.h"
#include "OutputReportFixture.h"

using namespace OutputReportTest;
using Mould = KorReportFrameAssessmentMouldRisk;

namespace {

class MouldFrame : public AssessmentFrameFixture {
protected:
	void SetUp() override {
		AssessmentFrameFixture::SetUp();
		m_settings.m_mouldCheckConstruction = false;
	}

	/*! Plain texts of the frame's items (charts and sketches give their captions); the note on
		the judged span goes to m_spanNote. */
	QStringList layOut() {
		m_frame = AssessmentFrameFixture::layOut<Mould>(m_report);
		QStringList texts;
		m_spanNote.clear();
		for (const auto & item : m_frame->items()) {
			std::vector<Panelo::ReportDocumentElement> elements;
			item->appendDocumentElements(elements);
			for (const Panelo::ReportDocumentElement & e : elements) {
				const QString text = e.plainText.isEmpty() ? e.itemType : plain(e.plainText);
				if (text.startsWith("The run "))
					m_spanNote = text;
				else
					texts << text;
			}
		}
		return texts;
	}
	/*! The text as shown, line breaks as newlines. */
	static QString plain(const QString & html) {
		QTextDocument doc;
		doc.setHtml(html);
		return doc.toPlainText().replace(QChar(0x2028), '\n').replace(QChar(0x2029), '\n');
	}

	KorReportOutput1D							m_report{&m_settings, 10};
	std::unique_ptr<Mould>						m_frame;
	QString										m_spanNote;
};

} // namespace


TEST_F(MouldFrame, verdictsOfTheThreeChecks) {
	struct Case { const char * name; double t, rh; std::size_t n; const char * test80; const char * isopleths; const char * vtt; };
	const char * const SAFE = "No value is higher than 80%. Mould growth is very unlikely.";
	const char * const ABOVE = "At least one value is higher than 80% RH. Mould growth is possible.";
	const char * const NO_RISK = "No risk for mould growth.";
	const Case cases[] = {
		{ "M1", 30, 70, 25, SAFE, NO_RISK, NO_RISK },
		{ "M2", 30, 95, 25, ABOVE, "Mould growth is possible.", NO_RISK },
		// 23 h of results give no verdict at all (see noVerdictFromLessThanADay)
		{ "M4", 30, 100, 150, ABOVE, "Mould growth is possible.", "Medium risk for mould growth." },
		{ "M5", 30, 100, 200, ABOVE, "Mould growth is possible.", "High risk for mould growth." },
		{ "M6", 20, 80, 300, SAFE, nullptr, NO_RISK },
	};
	for (const Case & c : cases) {
		QDir(m_dir.path() + "/wall").removeRecursively();
		writeMouldResults(m_dir.path(), c.t, c.rh, c.n, c.n);
		const QStringList texts = layOut();
		ASSERT_GE(texts.size(), 12) << c.name;
		const QString isopleth = texts[7];
		const QString vtt = texts.last();
		EXPECT_TRUE(texts[4].startsWith(c.test80)) << c.name << ": " << texts[4].toStdString();
		EXPECT_TRUE(texts[4].contains("Please note that this test is very much on the safe side.")) << c.name;
		EXPECT_TRUE(isopleth.startsWith("The isopleth mould check according to WTA 6.3 shows the following result:")) << c.name;
		if (c.isopleths != nullptr) {
			EXPECT_TRUE(isopleth.endsWith(c.isopleths)) << c.name << ": " << isopleth.toStdString();
		}
		EXPECT_TRUE(vtt.startsWith("The VTT mould risk assessment shows the following result:")) << c.name;
		EXPECT_TRUE(vtt.endsWith(c.vtt)) << c.name << ": " << vtt.toStdString();
	}
}


TEST_F(MouldFrame, itemsOfTheValidPath) {
	writeMouldResults(m_dir.path(), 30, 100, 200, 200);
	m_settings.m_mouldCheckConstruction = true;
	const QStringList texts = layOut();
	// title, introduction, sketch and caption, then three checks of heading, chart and verdict
	// (the VTT check with its explanation before the chart)
	ASSERT_EQ(texts.size(), 14) << texts.join(" | ").toStdString();
	EXPECT_EQ(texts[0], "Check for mould risk at inner surface");
	EXPECT_TRUE(texts[1].startsWith("According to DIN 4108-3 D, a mould risk assessment can be carried out in 2 steps:"));
	EXPECT_EQ(texts[3], "Construction sketch with marked area (boundary) for mould check.");
	EXPECT_EQ(texts[4], "Check for 80% relative humidity according to DIN 4108-2");
	EXPECT_EQ(texts[7], "Check using Isopleth method according to WTA 6.3");
	EXPECT_EQ(texts[10], "Check using VTT model according to WTA 6.3");
	EXPECT_TRUE(texts[11].startsWith("The VTT model is a dynamic mould prediction model."));
	// laid out twice: the items once
	const std::size_t n = m_frame->items().size();
	m_frame->update(&m_device, 900);
	EXPECT_EQ(m_frame->items().size(), n);
}


TEST_F(MouldFrame, unusableData) {
	struct Case { std::size_t temperatures, humidities; const char * reason; QStringList named; };
	const Case cases[] = {
		{ 25, 0, "Output data doesn't exist: the result file '", {} },
		// both files named with their rows
		{ 24, 25, "Temperature and relative humidity data not valid (not the same size: 24 rows in '",
		  { "Internal_MouldCheckTemperature.k6o', 25 rows in '", "Internal_MouldCheckRH.k6o')." } },
	};
	for (const Case & c : cases) {
		QDir(m_dir.path() + "/wall").removeRecursively();
		writeMouldResults(m_dir.path(), 20, 50, c.temperatures, c.humidities);
		const QStringList texts = layOut();
		ASSERT_EQ(texts.size(), 3) << texts.join(" | ").toStdString();
		// a missing file is named after the reason
		EXPECT_TRUE(texts[2].startsWith(QString("Data not valid.\n") + c.reason)) << texts[2].toStdString();
		for (const QString & named : c.named)
			EXPECT_TRUE(texts[2].contains(named)) << texts[2].toStdString();
	}
}


TEST_F(MouldFrame, gates) {
	writeMouldResults(m_dir.path(), 30, 70, 25, 25);
	using I = KORVINA::Interface;
	struct Case { const char * name; std::function<void(KORVINA::Project &)> change; const char * message; };
	const Case cases[] = {
		{ "pure thermal", [](KORVINA::Project & p) { p.m_init.m_balanceEquationModule = "BEHeat"; },
		  "This is a pure thermal simulation. No moisture related assessments are possible." },
		{ "switched off", [](KORVINA::Project & p) { p.m_assessment.m_selectedTypes.erase(KORVINA::Assessment::AT_MoldGrowth); },
		  "Mould risk check is disabled in assessment settings." },
		{ "2D", [](KORVINA::Project & p) { p.m_disc.YSteps.m_data = { 0.1, 0.1 }; },
		  "Construction is not one-dimensional. A mould risk assessment is currently not possible." },
		{ "both outdoor", [](KORVINA::Project & p) { p.m_conditions.m_interfaces[0].m_type = I::IT_EngineeringOutdoor; },
		  "Construction has a non valid interface definition (e.g. both sides outside). A mould risk assessment is currently not possible." },
		{ "detailed without a side", [](KORVINA::Project & p) {
			p.m_conditions.m_interfaces[0].m_type = I::IT_Detailed;
			p.m_conditions.m_interfaces[0].m_otherSideType = I::OST_SideOther; },
		  "The interface(s) 'Inside' do not say which climate they face (indoor, outdoor or ground): set the side in the "
		  "interface settings. A mould risk assessment is currently not possible." },
		{ "detailed facing indoor", [](KORVINA::Project & p) {
			p.m_conditions.m_interfaces[0].m_type = I::IT_Detailed;
			p.m_conditions.m_interfaces[0].m_otherSideType = I::OST_SideIndoor; },
		  nullptr },
		{ "inside and ground", [](KORVINA::Project & p) { p.m_conditions.m_interfaces[1].m_type = I::IT_GroundContact; }, nullptr },
		{ "inside on the right", [](KORVINA::Project & p) { std::swap(p.m_conditions.m_interfaces[0].m_name, p.m_conditions.m_interfaces[1].m_name); }, nullptr },
	};
	for (const Case & c : cases) {
		m_project = wallProject(m_dir.path());
		c.change(m_project);
		const QStringList texts = layOut();
		if (c.message != nullptr) {
			ASSERT_EQ(texts.size(), 2) << c.name << ": " << texts.join(" | ").toStdString();
			EXPECT_EQ(texts[1], c.message) << c.name;
		}
		else
			EXPECT_EQ(texts.size(), 12) << c.name << ": " << texts.join(" | ").toStdString();
	}
}


TEST(KorReportFrameAssessmentMouldRiskData, lastYearAndRiskLevels) {
	Mould::SurfaceData data;
	for (int h = 0; h < 9000; ++h) {
		data.m_times.m_data.push_back(3600.0*h);
		data.m_temperatures.m_data.push_back(h);
		data.m_relativeHumidities.m_data.push_back(-h);
	}
	const Mould::SurfaceData year = Mould::lastYear(data);
	ASSERT_EQ(year.m_times.m_data.size(), 8761u);
	EXPECT_EQ(year.m_times.m_data.front(), 3600.0*(8999 - 8760));
	EXPECT_EQ(year.m_temperatures.m_data.front(), 8999 - 8760);
	EXPECT_EQ(year.m_relativeHumidities.m_data.back(), -8999);
	// shorter than a year: all of it
	data.m_times.m_data.resize(100);
	data.m_temperatures.m_data.resize(100);
	data.m_relativeHumidities.m_data.resize(100);
	EXPECT_EQ(Mould::lastYear(data).m_times.m_data.size(), 100u);

	struct Case { std::vector<double> m; int level; };
	for (const Case & c : { Case{ { 0, 0.99 }, 0 }, Case{ { 0, 1.0, 1.99 }, 1 }, Case{ { 2.0, 0 }, 2 }, Case{ {}, 0 } }) {
		ZEK::UnitVector index;
		index.m_data = c.m;
		EXPECT_EQ(Mould::vttRiskLevel(index), c.level);
	}
}


TEST_F(MouldFrame, noVerdictFromSamplesWithoutNumbers) {
	struct Case { const char * name; double t, rh; QStringList shown; QStringList notShown; };
	const Case cases[] = {
		{ "all humidities NaN", 20, NAN,
		  { "No sample of the surface humidity has a number: the 80% test gives no verdict.",
			"the isopleth check gives no verdict.", "the VTT model gives no verdict." },
		  { "No value is higher than 80%", "No risk for mould growth." } },
		{ "all temperatures inf", INFINITY, 95,
		  { "the isopleth check gives no verdict.", "the VTT model gives no verdict." },
		  { "No risk for mould growth." } },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		QDir(m_dir.path() + "/wall").removeRecursively();
		writeMouldResults(m_dir.path(), c.t, c.rh, 48, 48);
		const QString text = layOut().join("\n");
		for (const QString & s : c.shown)
			EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
		for (const QString & s : c.notShown)
			EXPECT_FALSE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
	}
}


TEST_F(MouldFrame, theSpanJudgedIsNamed) {
	// 49 hourly samples: 2 d of a run of 2 d that finished, of 2 a that stopped
	struct Case { double durationDays; double restartDays; const char * note; };
	const Case cases[] = {
		{ 2, 2, "The run covers 0 a 2 d, not a year: the checks judge these 0 a 2 d only." },
		{ 730, 2, "The run stopped at 0 a 2 d of 2 a 0 d: the checks judge the last 0 a 2 d of the partial run." },
	};
	for (const Case & c : cases) {
		QDir(m_dir.path() + "/wall").removeRecursively();
		m_project.m_init.m_interval.setStartAndDuration(0, c.durationDays, ZEK::Unit("d"));
		writeRestartFile(m_dir.path(), { c.restartDays*24*3600 });
		writeMouldResults(m_dir.path(), 20, 50, 49, 49);
		layOut();
		EXPECT_EQ(m_spanNote, c.note);
	}
	// surface results that end before the run: no verdict
	QDir(m_dir.path() + "/wall").removeRecursively();
	m_project.m_init.m_interval.setStartAndDuration(0, 2, ZEK::Unit("d"));
	writeRestartFile(m_dir.path(), { 2*24*3600.0 });
	writeMouldResults(m_dir.path(), 20, 50, 25, 25);
	const QStringList texts = layOut();
	EXPECT_TRUE(texts.join("\n").contains("The mould check results end at 0 a 1 d of the run, the other results at 0 a 2 d: "
										  "no verdict.")) << texts.join("\n").toStdString();
}


TEST_F(MouldFrame, noVerdictFromLessThanADay) {
	// hourly samples of a finished run: 1 h and 23 h are too short to judge, a day is judged
	struct Case { std::size_t samples; bool verdict; };
	const Case cases[] = { { 2, false }, { 24, false }, { 25, true } };
	for (const Case & c : cases) {
		SCOPED_TRACE(c.samples);
		QDir(m_dir.path() + "/wall").removeRecursively();
		const double hours = static_cast<double>(c.samples - 1);
		m_project.m_init.m_interval.setStartAndDuration(0, hours, ZEK::Unit("h"));
		writeRestartFile(m_dir.path(), { hours*3600 });
		writeMouldResults(m_dir.path(), 20, 50, c.samples, c.samples);
		const QString all = layOut().join("\n");
		EXPECT_EQ(all.contains("No risk for mould growth."), c.verdict) << all.toStdString();
		const QString refusal = "No mould verdict: the results span " + KorOutputReportData::spanText(hours*3600)
			+ " only, the checks need at least " + KorOutputReportData::spanText(24*3600) + ".";
		EXPECT_EQ(all.contains(refusal), !c.verdict) << all.toStdString();
	}
}


TEST(KorReportFrameAssessmentMouldRiskData, firstGapLongerThanTheOwnStep) {
	struct Case { const char * name; std::vector<double> hours; std::pair<double, double> gap; };
	const Case cases[] = {
		{ "hourly", { 0, 1, 2, 3 }, { 0, 0 } },
		{ "six-hourly", { 0, 6, 12, 18 }, { 0, 0 } },
		{ "hour 3 missing", { 0, 1, 2, 4, 5 }, { 2, 4 } },
		// a run continued between two output times writes shorter steps, no gap
		{ "restart half-way", { 0, 1, 1.5, 2, 3 }, { 0, 0 } },
		{ "two blocks", { 0, 1, 2, 5000, 5001, 5002 }, { 2, 5000 } },
		{ "two samples", { 0, 100 }, { 0, 0 } },
	};
	for (const Case & c : cases) {
		std::vector<double> seconds;
		for (double h : c.hours)
			seconds.push_back(3600*h);
		const std::pair<double, double> gap = Mould::firstGap(seconds);
		EXPECT_EQ(gap.first, 3600*c.gap.first) << c.name;
		EXPECT_EQ(gap.second, 3600*c.gap.second) << c.name;
	}
}


TEST_F(MouldFrame, aGapWithinAnHourTellsItsMinutes) {
	// samples every 5 min over two days, 15 min missing after 24 h 5 min: both ends read 1 d in hours
	std::vector<double> t;
	for (double s = 0; s <= 2*86400.0; s += 300)
		if (s <= 86700 || s >= 87600)
			t.push_back(s);
	m_project.m_init.m_interval.setStartAndDuration(0, 2, ZEK::Unit("d"));
	writeRestartFile(m_dir.path(), { 2*86400.0 });
	writeResultFile(resultsDir(m_dir.path()) + "/Internal_MouldCheckTemperature.k6o", "Temperature", "C", t,
					std::vector<std::vector<double> >(t.size(), { 20 }));
	writeResultFile(resultsDir(m_dir.path()) + "/Internal_MouldCheckRH.k6o", "RelativeHumidity", "%", t,
					std::vector<std::vector<double> >(t.size(), { 70 }));
	const QString all = layOut().join("\n");
	EXPECT_TRUE(all.contains("No mould verdict: the results have a gap from 0 a 1 d 5 min to 0 a 1 d 20 min of the run "
							 "(0 a 0 d 15 min without a sample")) << all.toStdString();
}


TEST_F(MouldFrame, noVerdictFromAGapOrSeveralSurfaces) {
	const char * const VERDICTS[] = { "Mould growth is very unlikely.", "Mould growth is possible.", "No risk for mould growth.",
									  "risk for mould growth." };
	// hours 0-47 and 5000-5047 of a run of 5047 h at 70 %
	std::vector<double> t;
	for (int h = 0; h < 48; ++h)
		t.push_back(3600.0*h);
	for (int h = 5000; h < 5048; ++h)
		t.push_back(3600.0*h);
	m_project.m_init.m_interval.setStartAndDuration(0, 5047, ZEK::Unit("h"));
	writeRestartFile(m_dir.path(), { 5047*3600.0 });
	writeResultFile(resultsDir(m_dir.path()) + "/Internal_MouldCheckTemperature.k6o", "Temperature", "C", t,
					std::vector<std::vector<double> >(t.size(), { 20 }));
	writeResultFile(resultsDir(m_dir.path()) + "/Internal_MouldCheckRH.k6o", "RelativeHumidity", "%", t,
					std::vector<std::vector<double> >(t.size(), { 70 }));
	QString all = layOut().join("\n");
	EXPECT_TRUE(all.contains("No mould verdict: the results have a gap from 0 a 1 d 23 h to 0 a 208 d 8 h of the run "
							 "(0 a 206 d 9 h without a sample")) << all.toStdString();
	for (const char * v : VERDICTS)
		EXPECT_FALSE(all.contains(v)) << v;

	// two surfaces in each file (50 % and 95 %): only one can be judged, the file is named
	QDir(m_dir.path() + "/wall").removeRecursively();
	t.clear();
	for (int h = 0; h <= 48; ++h)
		t.push_back(3600.0*h);
	m_project.m_init.m_interval.setStartAndDuration(0, 48, ZEK::Unit("h"));
	writeRestartFile(m_dir.path(), { 48*3600.0 });
	writeResultFile(resultsDir(m_dir.path()) + "/Internal_MouldCheckTemperature.k6o", "Temperature", "C", t,
					std::vector<std::vector<double> >(t.size(), { 20 }));
	writeResultFile(resultsDir(m_dir.path()) + "/Internal_MouldCheckRH.k6o", "RelativeHumidity", "%", t,
					std::vector<std::vector<double> >(t.size(), { 50, 95 }), TABLO::Tablo::T_FIELD, { 0, 1 });
	all = layOut().join("\n");
	EXPECT_TRUE(all.contains("Relative humidity data not valid: the result file '")) << all.toStdString();
	EXPECT_TRUE(all.contains("Internal_MouldCheckRH.k6o' holds 2 columns, the check judges one surface."))
		<< all.toStdString();
	for (const char * v : VERDICTS)
		EXPECT_FALSE(all.contains(v)) << v;

	// a humidity file in kg: the file is named with the reader's reason
	writeResultFile(resultsDir(m_dir.path()) + "/Internal_MouldCheckRH.k6o", "RelativeHumidity", "kg", t,
					std::vector<std::vector<double> >(t.size(), { 70 }));
	all = layOut().join("\n");
	EXPECT_TRUE(all.contains("Internal_MouldCheckRH.k6o' could not be read: ")) << all.toStdString();
	for (const char * v : VERDICTS)
		EXPECT_FALSE(all.contains(v)) << v;
}


TEST(KorReportFrameAssessmentMouldRiskData, leftOutRunsLongerThanTheOwnStep) {
	// hourly samples 0..9; usable marks as given
	struct Case { const char * name; std::vector<char> usable; double from, to; std::size_t samples; double covered; };
	const Case cases[] = {
		{ "all usable", { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 }, 0, 0, 0, 0 },
		{ "one sample inside", { 1, 1, 1, 0, 1, 1, 1, 1, 1, 1 }, 0, 0, 0, 0 },
		{ "one sample at each end", { 0, 1, 1, 1, 1, 1, 1, 1, 1, 0 }, 0, 0, 0, 0 },
		{ "two samples inside", { 1, 1, 1, 0, 0, 1, 1, 1, 1, 1 }, 3, 4, 2, 2 },
		{ "two samples at the start", { 0, 0, 1, 1, 1, 1, 1, 1, 1, 1 }, 0, 1, 2, 2 },
		{ "two samples at the end", { 1, 1, 1, 1, 1, 1, 1, 1, 0, 0 }, 8, 9, 2, 2 },
		{ "a single one, then a long one", { 1, 0, 1, 0, 0, 0, 1, 1, 1, 1 }, 3, 5, 3, 3 },
		{ "none usable", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, 0, 9, 10, 10 },
	};
	std::vector<double> times;
	for (int h = 0; h < 10; ++h)
		times.push_back(3600.0*h);
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		const Mould::LeftOutRun run = Mould::firstLongLeftOutRun(times, c.usable);
		EXPECT_EQ(run.m_samples, c.samples);
		if (c.samples > 0) {
			EXPECT_EQ(run.m_from, 3600*c.from);
			EXPECT_EQ(run.m_to, 3600*c.to);
			EXPECT_EQ(run.m_covered, 3600*c.covered);
		}
	}
	// six-hourly results: two samples left out cover 12 h, longer than their own step
	const Mould::LeftOutRun sixHourly = Mould::firstLongLeftOutRun({ 0, 21600, 43200, 64800, 86400 }, { 1, 0, 0, 1, 1 });
	EXPECT_EQ(sixHourly.m_samples, 2u);
	EXPECT_EQ(sixHourly.m_covered, 43200);
}


TEST(KorReportFrameAssessmentMouldRiskData, loneLeftOutSamplesAreBridgedFromTheirNeighbours) {
	// times 0, 1, 2, 4, 5 h: a lone sample is interpolated in time, a run of two, one at an end or one next to
	// the step of two hours is not
	const double N = NAN;
	struct Case {
		const char * name;
		std::vector<double> temperatures, humidities;
		std::size_t bridged;
		std::vector<double> bridgedTemperatures, bridgedHumidities;	// NaN stays NaN
	};
	const Case cases[] = {
		{ "humidity of one sample", { 10, 10, 10, 10, 10 }, { 60, N, 80, 90, 90 }, 1,
		  { 10, 10, 10, 10, 10 }, { 60, 70, 80, 90, 90 } },
		// a step of two hours may hide a sample: no line across it
		{ "temperature of a sample before a step of two", { 10, 10, N, 16, 16 }, { 60, 60, 60, 60, 60 }, 0,
		  { 10, 10, N, 16, 16 }, { 60, 60, 60, 60, 60 } },
		{ "two lone samples, one after a step of two", { 10, N, 12, N, 16 }, { 60, N, 70, N, 90 }, 1,
		  { 10, 11, 12, N, 16 }, { 60, 65, 70, N, 90 } },
		{ "two neighbouring samples", { 10, N, N, 16, 16 }, { 60, 60, 60, 60, 60 }, 0,
		  { 10, N, N, 16, 16 }, { 60, 60, 60, 60, 60 } },
		{ "the first and the last sample", { N, 10, 10, 10, 10 }, { 60, 60, 60, 60, N }, 0,
		  { N, 10, 10, 10, 10 }, { 60, 60, 60, 60, N } },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		Mould::SurfaceData data;
		data.m_times.m_data = { 0, 3600, 7200, 14400, 18000 };
		data.m_temperatures.m_data = c.temperatures;
		data.m_relativeHumidities.m_data = c.humidities;
		std::vector<char> usable;
		for (std::size_t i = 0; i < c.temperatures.size(); ++i)
			usable.push_back(std::isfinite(c.temperatures[i]) && std::isfinite(c.humidities[i]));
		EXPECT_EQ(Mould::bridgeLoneLeftOut(data, usable), c.bridged);
		for (std::size_t i = 0; i < c.temperatures.size(); ++i) {
			SCOPED_TRACE(i);
			const double T = data.m_temperatures.m_data[i];
			const double RH = data.m_relativeHumidities.m_data[i];
			if (std::isnan(c.bridgedTemperatures[i]))
				EXPECT_TRUE(std::isnan(T));
			else
				EXPECT_DOUBLE_EQ(T, c.bridgedTemperatures[i]);
			if (std::isnan(c.bridgedHumidities[i]))
				EXPECT_TRUE(std::isnan(RH));
			else
				EXPECT_DOUBLE_EQ(RH, c.bridgedHumidities[i]);
		}
	}
}


TEST_F(MouldFrame, samplesLeftOutOverMoreThanAStepAreAGap) {
	// 40 d of hourly results at 20 C and 60 %; some hours changed
	const char * const VERDICTS[] = { "Mould growth is very unlikely.", "Mould growth is possible.", "No risk for mould growth.",
									  "risk for mould growth." };
	const QString rhGap = "No verdict: the surface humidity has no usable sample from ";
	const QString pairGap = "No verdict: the surface temperature or humidity has no usable sample from ";
	struct Case {
		const char * name;
		int from, to;					// hours [from, to) changed
		double temperature, humidity;	// their values
		int every;						// 1: every hour of the span, n: every n-th one
		QStringList shown;
		bool verdicts;					// the three checks give their verdicts
	};
	const Case cases[] = {
		{ "humidity without a number for 30 d", 240, 960, 20, NAN, 1,
		  { rhGap + "0 a 10 d to 0 a 39 d 23 h of the run (720 sample(s) without a number or outside the physical "
					"range, 0 a 30 d, longer than the results' own step): the check judges a span without gaps.",
			pairGap + "0 a 10 d to 0 a 39 d 23 h of the run (720 sample(s)" }, false },
		{ "humidity without a number for 25 h", 240, 265, 20, NAN, 1,
		  { rhGap + "0 a 10 d to 0 a 11 d of the run (25 sample(s)" }, false },
		{ "both without a number for 2 h", 240, 242, NAN, NAN, 1,
		  { rhGap + "0 a 10 d to 0 a 10 d 1 h of the run (2 sample(s) without a number or outside the physical range, "
					"0 a 0 d 2 h," }, false },
		{ "humidity of 101 % for 30 d", 240, 960, 20, 101, 1,
		  { "are outside the physical range and were left out", rhGap + "0 a 10 d to 0 a 39 d 23 h" }, false },
		{ "humidity of -1 % at the start for 2 h", 0, 2, 20, -1, 1, { rhGap + "0 a 0 d to 0 a 0 d 1 h" }, false },
		// the 80 % test needs the humidity only: it judges, the other two refuse
		{ "temperature without a number for 2 h", 240, 242, NAN, 60, 1,
		  { "No value is higher than 80%. Mould growth is very unlikely.", pairGap + "0 a 10 d to 0 a 10 d 1 h" }, false },
		// single samples between usable ones are left out and counted
		{ "every fifth humidity without a number", 240, 265, 20, NAN, 5,
		  { "No value is higher than 80%. Mould growth is very unlikely.",
			"5 sample(s) of the surface humidity without a number were left out.",
			"5 sample(s) of the surface temperature or humidity without a number were left out." }, true },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		QDir(m_dir.path() + "/wall").removeRecursively();
		m_project.m_init.m_interval.setStartAndDuration(0, 40, ZEK::Unit("d"));
		writeRestartFile(m_dir.path(), { 40*86400.0 });
		std::vector<double> t;
		std::vector<std::vector<double> > temperatures, humidities;
		for (int h = 0; h <= 40*24; ++h) {
			const bool changed = h >= c.from && h < c.to && (h - c.from) % c.every == 0;
			t.push_back(3600.0*h);
			temperatures.push_back({ changed ? c.temperature : 20 });
			humidities.push_back({ changed ? c.humidity : 60 });
		}
		writeResultFile(resultsDir(m_dir.path()) + "/Internal_MouldCheckTemperature.k6o", "Temperature", "C", t, temperatures);
		writeResultFile(resultsDir(m_dir.path()) + "/Internal_MouldCheckRH.k6o", "RelativeHumidity", "%", t, humidities);
		const QString all = layOut().join("\n");
		for (const QString & s : c.shown)
			EXPECT_TRUE(all.contains(s)) << s.toStdString() << "\n" << all.toStdString();
		if (c.verdicts) {
			EXPECT_TRUE(all.contains("The isopleth mould check according to WTA 6.3 shows the following result:\nNo risk "
									 "for mould growth.")) << all.toStdString();
			EXPECT_TRUE(all.contains("The VTT mould risk assessment shows the following result:\nNo risk for mould "
									 "growth.")) << all.toStdString();
		}
		else {
			for (const char * v : VERDICTS) {
				// only the 80 % test may judge, when the humidity has all its samples
				const bool humidityWhole = std::isfinite(c.humidity) && c.humidity >= 0 && c.humidity <= 100;
				if (!(humidityWhole && QString(v) == "Mould growth is very unlikely.")) {
					EXPECT_FALSE(all.contains(v)) << v << "\n" << all.toStdString();
				}
			}
			EXPECT_EQ(all.count("the check judges a span without gaps."), std::isfinite(c.humidity)
					  && c.humidity >= 0 && c.humidity <= 100 ? 2 : 3) << all.toStdString();
		}
	}
}


TEST_F(MouldFrame, loneSamplesLeftOutThroughAWetSpellAreBridged) {
	// 40 d of hourly results at 20 C and 60 %, 30 d of them wet; through the wet spell every n-th
	// sample is left out (no number, or a humidity above 100 %), fewer than 1 in 20 of all
	struct Case { const char * name; int every; double wet, leftOut; };
	const Case cases[] = {
		{ "whole", 0, 95, 95 },
		{ "every 25th humidity without a number", 25, 95, NAN },
		{ "every 40th humidity without a number", 40, 95, NAN },
		{ "whole at 99 %", 0, 99, 99 },
		{ "99 %, every 30th 100.5 %", 30, 99, 100.5 },
	};
	auto verdictOf = [](const QString & all, const QString & lead) {
		const int at = all.indexOf(lead);
		if (at < 0)
			return QString();
		const int from = at + lead.size();
		return all.mid(from, all.indexOf('\n', from) - from);
	};
	const QString isoplethLead = "The isopleth mould check according to WTA 6.3 shows the following result:\n";
	const QString vttLead = "The VTT mould risk assessment shows the following result:\n";
	std::map<double, std::pair<QString, QString> > whole;
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		QDir(m_dir.path() + "/wall").removeRecursively();
		m_project.m_init.m_interval.setStartAndDuration(0, 40, ZEK::Unit("d"));
		writeRestartFile(m_dir.path(), { 40*86400.0 });
		std::vector<double> t;
		std::vector<std::vector<double> > temperatures, humidities;
		for (int h = 0; h <= 40*24; ++h) {
			const bool wet = h >= 240 && h < 960;
			t.push_back(3600.0*h);
			temperatures.push_back({ 20 });
			humidities.push_back({ !wet ? 60 : c.every > 0 && (h - 240) % c.every == 1 ? c.leftOut : c.wet });
		}
		writeResultFile(resultsDir(m_dir.path()) + "/Internal_MouldCheckTemperature.k6o", "Temperature", "C", t, temperatures);
		writeResultFile(resultsDir(m_dir.path()) + "/Internal_MouldCheckRH.k6o", "RelativeHumidity", "%", t, humidities);
		const QString all = layOut().join("\n");
		EXPECT_TRUE(all.contains("At least one value is higher than 80% RH. Mould growth is possible.")) << all.toStdString();
		const QString isopleth = verdictOf(all, isoplethLead);
		const QString vtt = verdictOf(all, vttLead);
		EXPECT_EQ(isopleth.toStdString(), "Mould growth is possible.") << all.toStdString();
		EXPECT_FALSE(vtt.isEmpty()) << all.toStdString();
		EXPECT_NE(vtt.toStdString(), "No risk for mould growth.") << all.toStdString();
		if (c.every == 0) {
			whole[c.wet] = { isopleth, vtt };
			EXPECT_FALSE(all.contains("bridged")) << all.toStdString();
			continue;
		}
		// the verdicts and the index are those of the whole series
		EXPECT_EQ(isopleth.toStdString(), whole[c.wet].first.toStdString());
		EXPECT_EQ(vtt.toStdString(), whole[c.wet].second.toStdString()) << all.toStdString();
		const int leftOut = (720 + c.every - 1)/c.every;
		EXPECT_TRUE(all.contains(QString("%1 sample(s) of the surface temperature or humidity without a number were "
										 "left out.").arg(leftOut))) << all.toStdString();
		// named once for both checks
		EXPECT_EQ(all.count(QString("each of the %1 lone sample(s) left out is bridged linearly from "
									"the samples on either side").arg(leftOut)), 1) << all.toStdString();
	}
}


TEST_F(MouldFrame, aCutRowIsNamedWhenTheDataAreRefused) {
	// the temperature file's last row cut, the humidity file in a unit of mass: the refusal names both
	m_project.m_init.m_interval.setStartAndDuration(0, 2, ZEK::Unit("d"));
	writeRestartFile(m_dir.path(), { 2*86400.0 });
	writeMouldResults(m_dir.path(), 20, 60, 50, 0);
	const QString temperatureFile = QString::fromStdString(resultsDir(m_dir.path())) + "/Internal_MouldCheckTemperature.k6o";
	QFile f(temperatureFile);
	ASSERT_TRUE(f.open(QIODevice::ReadOnly));
	QByteArray text = f.readAll().trimmed();
	f.close();
	// "48 h <tab> 20" read as "48 h <tab> 2" would be a sample
	text.truncate(text.lastIndexOf('\t') + 2);
	ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
	f.write(text);
	f.close();
	std::vector<double> t;
	for (int h = 0; h < 49; ++h)
		t.push_back(3600.0*h);
	writeResultFile(resultsDir(m_dir.path()) + "/Internal_MouldCheckRH.k6o", "RelativeHumidity", "kg", t,
					std::vector<std::vector<double> >(t.size(), { 60 }));
	const QString all = layOut().join("\n");
	EXPECT_TRUE(all.contains("Internal_MouldCheckRH.k6o' could not be read: ")) << all.toStdString();
	EXPECT_TRUE(all.contains("The last row of the result file '" + temperatureFile + "' is cut (it has no line end): it "
							 "was left out.")) << all.toStdString();
}


TEST_F(MouldFrame, loneSamplesLeftOutAtTheEdgesOfTheJudgedSpan) {
	// 400 d of hourly results at 20 C and 60 %, the last year judged (from hour 840); a day at 99 % (24 steps,
	// just enough for the one-day isopleth) at the start of the judged year or at the end of the run, one
	// sample of it without a number
	struct Case { const char * name; int wetFrom, wetTo, leftOut; bool bridged; };
	const Case cases[] = {
		{ "wet from the first judged row, whole", 839, 865, -1, false },
		{ "wet from the first judged row, that row without a number", 839, 865, 840, true },
		{ "wet the last hours, whole", 9576, 9601, -1, false },
		{ "wet the last hours, the last row without a number", 9576, 9601, 9600, false },
	};
	auto verdictOf = [](const QString & all, const QString & lead) {
		const int at = all.indexOf(lead);
		if (at < 0)
			return QString();
		const int from = at + lead.size();
		return all.mid(from, all.indexOf('\n', from) - from);
	};
	const QString isoplethLead = "The isopleth mould check according to WTA 6.3 shows the following result:\n";
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		QDir(m_dir.path() + "/wall").removeRecursively();
		m_project.m_init.m_interval.setStartAndDuration(0, 400, ZEK::Unit("d"));
		writeRestartFile(m_dir.path(), { 400*86400.0 });
		std::vector<double> t;
		std::vector<std::vector<double> > temperatures, humidities;
		for (int h = 0; h <= 400*24; ++h) {
			t.push_back(3600.0*h);
			temperatures.push_back({ 20 });
			humidities.push_back({ h == c.leftOut ? NAN : h >= c.wetFrom && h < c.wetTo ? 99 : 60 });
		}
		writeResultFile(resultsDir(m_dir.path()) + "/Internal_MouldCheckTemperature.k6o", "Temperature", "C", t, temperatures);
		writeResultFile(resultsDir(m_dir.path()) + "/Internal_MouldCheckRH.k6o", "RelativeHumidity", "%", t, humidities);
		const QString all = layOut().join("\n");
		const QString isopleth = verdictOf(all, isoplethLead);
		if (c.leftOut < 0 || c.bridged) {
			// the sample before the judged year bridges its first row: the verdict of the whole series
			EXPECT_EQ(isopleth.toStdString(), "Mould growth is possible.") << all.toStdString();
			EXPECT_EQ(all.contains("bridged linearly"), c.bridged) << all.toStdString();
			EXPECT_FALSE(all.contains("not judged")) << all.toStdString();
			continue;
		}
		// no sample follows the last one: no claim that no step is skipped, and both dynamic checks name the step
		// their verdict does not cover
		EXPECT_FALSE(all.contains("skip no step")) << all.toStdString();
		EXPECT_EQ(all.count("The last sample has no number and no sample follows it: the step before it is not judged, "
							"and the verdict does not cover it."), 2) << all.toStdString();
	}
}


TEST(KorReportFrameAssessmentMouldRiskData, aLateRowIsNoGap) {
	// hourly rows, some written a few seconds late: no sample can be missing; a step of 1.5 h or more can hide one
	struct Case { const char * name; std::vector<double> seconds; std::pair<double, double> gap; };
	const Case cases[] = {
		{ "every 5th row 13 s late", { 0, 3600, 7200, 10800, 14413, 18000, 21600, 25200, 28800, 32413, 36000 }, { 0, 0 } },
		{ "a row 20 min late", { 0, 3600, 7200, 10800, 15600, 18000, 21600 }, { 0, 0 } },
		{ "a row missing", { 0, 3600, 7200, 10800, 18000, 21600, 25200 }, { 10800, 18000 } },
		{ "a step of 1.6 h", { 0, 3600, 7200, 10800, 16560, 20160, 23760 }, { 10800, 16560 } },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		const std::pair<double, double> gap = Mould::firstGap(c.seconds);
		EXPECT_EQ(gap.first, c.gap.first);
		EXPECT_EQ(gap.second, c.gap.second);
		// a lone sample left out after the late row still stands for one step only
		std::vector<char> usable(c.seconds.size(), 1);
		usable[5] = 0;
		EXPECT_EQ(Mould::firstLongLeftOutRun(c.seconds, usable).m_samples, 0u);
	}
}


TEST_F(MouldFrame, noVerdictWhenMoreThanOneSampleInTwentyIsLeftOut) {
	// 40 d of hourly results (961 samples), 30 d of them wet; lone humidities without a number at
	// seeded random places (never two in a row, so no gap): up to 1 in 20 the checks bridge them and
	// judge, beyond that no check gives a verdict, and each says how many of how many are left out
	const std::size_t n = 40*24 + 1;
	std::mt19937 random(85);
	auto pattern = [&](std::size_t leftOut) {
		std::vector<char> out(n, 0);
		if (2*leftOut >= n - 1) {	// every second one
			for (std::size_t i = 1; i + 1 < n && leftOut > 0; i += 2, --leftOut)
				out[i] = 1;
			return out;
		}
		std::vector<std::size_t> places;
		for (std::size_t i = 1; i + 1 < n; ++i)
			places.push_back(i);
		std::shuffle(places.begin(), places.end(), random);
		for (std::size_t i : places) {
			if (leftOut == 0)
				break;
			if (out[i - 1] || out[i + 1])
				continue;
			out[i] = 1;
			--leftOut;
		}
		return out;
	};
	const std::size_t counts[] = { 0, 10, 24, 47, 48, 49, 60, 96, 240, 330, 480 };
	const QString isoplethLead = "The isopleth mould check according to WTA 6.3 shows the following result:";
	const QString vttLead = "The VTT mould risk assessment shows the following result:";
	for (const std::size_t k : counts) {
		SCOPED_TRACE(testing::Message() << k << " of " << n << " left out");
		QDir(m_dir.path() + "/wall").removeRecursively();
		m_project.m_init.m_interval.setStartAndDuration(0, 40, ZEK::Unit("d"));
		writeRestartFile(m_dir.path(), { 40*86400.0 });
		const std::vector<char> out = pattern(k);
		ASSERT_EQ(static_cast<std::size_t>(std::count(out.begin(), out.end(), 1)), k);
		std::vector<double> t;
		std::vector<std::vector<double> > temperatures, humidities;
		for (std::size_t h = 0; h < n; ++h) {
			const bool wet = h >= 240 && h < 960;
			t.push_back(3600.0*static_cast<double>(h));
			temperatures.push_back({ 20 });
			humidities.push_back({ out[h] ? NAN : wet ? 95 : 60 });
		}
		writeResultFile(resultsDir(m_dir.path()) + "/Internal_MouldCheckTemperature.k6o", "Temperature", "C", t, temperatures);
		writeResultFile(resultsDir(m_dir.path()) + "/Internal_MouldCheckRH.k6o", "RelativeHumidity", "%", t, humidities);
		const QString all = layOut().join("\n");
		const bool judged = 20*k <= n;
		EXPECT_EQ(all.contains("At least one value is higher than 80% RH. Mould growth is possible."), judged)
			<< all.toStdString();
		EXPECT_EQ(all.contains(isoplethLead), judged) << all.toStdString();
		EXPECT_EQ(all.contains(vttLead), judged) << all.toStdString();
		const QString refused = QString("No verdict: %1 of the %2 samples of the surface %3 in the judged span have no "
										"number or lie outside the physical range: a check judges a span with at most 1 "
										"in 20 samples (5 %) left out or bridged.").arg(k).arg(n);
		EXPECT_EQ(all.count(refused.arg("humidity")), judged ? 0 : 1) << all.toStdString();
		EXPECT_EQ(all.count(refused.arg("temperature or humidity")), judged ? 0 : 2) << all.toStdString();
		// named once for both checks
		if (judged && k > 0) {
			EXPECT_EQ(all.count(QString("each of the %1 lone sample(s) left out is bridged linearly").arg(k)), 1)
				<< all.toStdString();
			EXPECT_EQ(all.count(QString("%1 sample(s) of the surface temperature or humidity without a number were "
										"left out.").arg(k)), 1) << all.toStdString();
		}
		EXPECT_FALSE(all.contains("Mould growth is very unlikely")) << all.toStdString();
	}
}


TEST(KorReportFrameAssessmentMouldRiskData, aChangeOfTheOutputStepIsNoGap) {
	// 60 steps of 10 min, then 60 steps of 1 h (or the other way round); a row missing at either step is a gap
	auto times = [](bool tenMinutesFirst, double missing) {
		std::vector<double> t{ 0 };
		for (int k = 0; k < 120; ++k)
			t.push_back(t.back() + ((k < 60) == tenMinutesFirst ? 600 : 3600));
		if (missing >= 0)
			t.erase(std::find(t.begin(), t.end(), missing));
		return t;
	};
	struct Case { const char * name; bool tenMinutesFirst; double missing; std::pair<double, double> gap; };
	const Case cases[] = {
		{ "10 min, then 1 h", true, -1, { 0, 0 } },
		{ "1 h, then 10 min", false, -1, { 0, 0 } },
		{ "a 10 min row missing", true, 6000, { 5400, 6600 } },
		{ "a 1 h row missing", true, 36000 + 5*3600, { 36000 + 4*3600, 36000 + 6*3600 } },
		{ "the first 1 h row missing", true, 36000 + 3600, { 36000, 36000 + 7200 } },
		{ "a 10 min row missing after the hours", false, 216000 + 3000, { 216000 + 2400, 216000 + 3600 } },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		const std::pair<double, double> gap = Mould::firstGap(times(c.tenMinutesFirst, c.missing));
		EXPECT_EQ(gap.first, c.gap.first);
		EXPECT_EQ(gap.second, c.gap.second);
	}
	// 1 h, then 15 min from a whole hour on: rows missing right after the change are a gap of the finer grid
	// (three missing leave a step of 1 h: the grids could as well change an hour later, so that one is no gap)
	for (int missing : { 0, 1, 2, 4, 5 }) {
		SCOPED_TRACE(testing::Message() << missing << " rows of 15 min missing after the change");
		std::vector<double> t{ 0 };
		for (int k = 0; k < 10; ++k)
			t.push_back(t.back() + 3600);
		const double change = t.back();
		for (int k = 0; k < 10; ++k)
			t.push_back(t.back() + 900);
		t.erase(t.begin() + 11, t.begin() + 11 + missing);
		const std::pair<double, double> gap = Mould::firstGap(t);
		EXPECT_EQ(gap.first, missing > 0 ? change : 0);
		EXPECT_EQ(gap.second, missing > 0 ? change + 900.0*(missing + 1) : 0);
	}
	// 1 h, 10 min from 10 h, 1 h again from 20 h: a span of 1 h amid 10 min steps on both sides hides rows;
	// one next to an hourly step cannot be told from the grids changing a step earlier or later
	const double fine = 36000, coarse = 72000;
	std::vector<double> threeGrids{ 0 };
	while (threeGrids.back() < 100000)
		threeGrids.push_back(threeGrids.back() + (threeGrids.back() >= fine && threeGrids.back() < coarse ? 600 : 3600));
	struct Span { const char * name; double firstMissing, lastMissing; std::pair<double, double> gap; };
	const Span spans[] = {
		{ "1 h missing soon after the change to 10 min", fine + 1200, fine + 3600, { fine + 600, fine + 4200 } },
		{ "1 h missing just before the change to 1 h", coarse - 3600, coarse - 1200, { coarse - 4200, coarse - 600 } },
		{ "1 h missing amid the 10 min", fine + 12000, fine + 14400, { fine + 11400, fine + 15000 } },
		{ "the first 10 min missing: the change an hour later", fine + 600, fine + 3000, { 0, 0 } },
		{ "the last 10 min missing: the change an hour earlier", coarse - 3000, coarse - 600, { 0, 0 } },
	};
	for (const Span & c : spans) {
		SCOPED_TRACE(c.name);
		std::vector<double> t;
		for (double x : threeGrids)
			if (x < c.firstMissing - 1 || x > c.lastMissing + 1)
				t.push_back(x);
		const std::pair<double, double> gap = Mould::firstGap(t);
		EXPECT_EQ(gap.first, c.gap.first);
		EXPECT_EQ(gap.second, c.gap.second);
	}
	// only the steps from the one given on are looked at
	const std::vector<double> hourly = { 0, 3600, 10800, 14400, 18000, 21600 };
	EXPECT_EQ(Mould::firstGap(hourly, 1).first, 3600);
	EXPECT_EQ(Mould::firstGap(hourly, 2).second, 0);
	// a lone sample left out at a change of step stands for one step of its neighbourhood
	std::vector<char> usable(121, 1);
	usable[61] = 0;
	EXPECT_EQ(Mould::firstLongLeftOutRun(times(true, -1), usable).m_samples, 0u);
}


TEST(KorReportFrameAssessmentMouldRiskData, theStepIntoTheLastYearBelongsToIt) {
	// hourly rows of 400 d: the last year starts at hour 840
	struct Case { const char * name; std::vector<int> missing; std::size_t firstStep; };
	const Case cases[] = {
		{ "whole", {}, 840 },
		{ "hour 840 missing", { 840 }, 839 },
		{ "hours 830-839 missing", { 830, 831, 832, 833, 834, 835, 836, 837, 838, 839 }, 830 },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		std::vector<double> t;
		for (int h = 0; h <= 9600; ++h)
			if (std::find(c.missing.begin(), c.missing.end(), h) == c.missing.end())
				t.push_back(3600.0*h);
		EXPECT_EQ(Mould::firstStepOfLastYear(t), c.firstStep);
	}
}


TEST_F(MouldFrame, noVerdictFromRowsMissingAcrossTheStartOfTheJudgedYear) {
	// 400 d of hourly results at 20 C and 60 %, 95 % over hours 850-900 (early in the judged year, which
	// starts at hour 840): rows missing there give no verdict wherever the gap lies, also when it starts before
	// the judged year; a gap that ends at its first row leaves it whole
	const char * const VERDICTS[] = { "Mould growth is very unlikely.", "Mould growth is possible.", "No risk for mould growth.",
									  "risk for mould growth." };
	struct Case { const char * name; int from, to; const char * gap; };	// hours [from, to) missing
	const Case cases[] = {
		{ "across the start", 830, 860, "the results have a gap from 0 a 34 d 13 h to 0 a 35 d 20 h of the run" },
		{ "the first row only", 840, 841, "the results have a gap from 0 a 34 d 23 h to 0 a 35 d 1 h of the run" },
		{ "inside the year", 1830, 1860, "the results have a gap from 0 a 76 d 5 h to 0 a 77 d 12 h of the run" },
		{ "ending at the start", 830, 840, nullptr },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		QDir(m_dir.path() + "/wall").removeRecursively();
		m_project.m_init.m_interval.setStartAndDuration(0, 400, ZEK::Unit("d"));
		writeRestartFile(m_dir.path(), { 400*86400.0 });
		std::vector<double> t;
		std::vector<std::vector<double> > temperatures, humidities;
		for (int h = 0; h <= 400*24; ++h) {
			if (h >= c.from && h < c.to)
				continue;
			t.push_back(3600.0*h);
			temperatures.push_back({ 20 });
			humidities.push_back({ h >= 850 && h < 900 ? 95.0 : 60.0 });
		}
		writeResultFile(resultsDir(m_dir.path()) + "/Internal_MouldCheckTemperature.k6o", "Temperature", "C", t, temperatures);
		writeResultFile(resultsDir(m_dir.path()) + "/Internal_MouldCheckRH.k6o", "RelativeHumidity", "%", t, humidities);
		const QString all = layOut().join("\n");
		EXPECT_TRUE(m_spanNote.isEmpty()) << m_spanNote.toStdString();
		if (c.gap == nullptr) {
			EXPECT_TRUE(all.contains("Mould growth is possible.")) << all.toStdString();
			EXPECT_FALSE(all.contains("gap")) << all.toStdString();
			continue;
		}
		EXPECT_TRUE(all.contains(QString("No mould verdict: ") + c.gap)) << all.toStdString();
		for (const char * verdict : VERDICTS)
			EXPECT_FALSE(all.contains(verdict)) << verdict;
	}
}


TEST_F(MouldFrame, samplesLeftOutAcrossTheStartOfTheJudgedYearAreAGap) {
	// 400 d of hourly results, the judged year from hour 840: humidities without a number at hours 839 and 840
	// hide the year's first step; at 839 alone they lie before it
	struct Case { const char * name; std::vector<int> leftOut; bool verdict; };
	const Case cases[] = {
		{ "hours 839 and 840", { 839, 840 }, false },
		{ "hour 839", { 839 }, true },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		QDir(m_dir.path() + "/wall").removeRecursively();
		m_project.m_init.m_interval.setStartAndDuration(0, 400, ZEK::Unit("d"));
		writeRestartFile(m_dir.path(), { 400*86400.0 });
		std::vector<double> t;
		std::vector<std::vector<double> > temperatures, humidities;
		for (int h = 0; h <= 400*24; ++h) {
			t.push_back(3600.0*h);
			temperatures.push_back({ 20 });
			const bool leftOut = std::find(c.leftOut.begin(), c.leftOut.end(), h) != c.leftOut.end();
			humidities.push_back({ leftOut ? NAN : h >= 850 && h < 900 ? 95.0 : 60.0 });
		}
		writeResultFile(resultsDir(m_dir.path()) + "/Internal_MouldCheckTemperature.k6o", "Temperature", "C", t, temperatures);
		writeResultFile(resultsDir(m_dir.path()) + "/Internal_MouldCheckRH.k6o", "RelativeHumidity", "%", t, humidities);
		const QString all = layOut().join("\n");
		EXPECT_EQ(all.contains("No verdict: the surface humidity has no usable sample from 0 a 34 d 23 h to 0 a 35 d of "
							   "the run (2 sample(s)"), !c.verdict) << all.toStdString();
		EXPECT_EQ(all.contains("Mould growth is possible."), c.verdict) << all.toStdString();
	}
}


TEST_F(MouldFrame, unevenStepsAreNoGap) {
	// 40 d: 10 min steps for 20 d, then hourly ones; 95 % over days 25-30
	m_project.m_init.m_interval.setStartAndDuration(0, 40, ZEK::Unit("d"));
	writeRestartFile(m_dir.path(), { 40*86400.0 });
	std::vector<double> t{ 0 };
	while (t.back() < 40*86400.0)
		t.push_back(t.back() + (t.back() < 20*86400.0 ? 600 : 3600));
	std::vector<std::vector<double> > temperatures, humidities;
	for (double s : t) {
		temperatures.push_back({ 20 });
		humidities.push_back({ s >= 25*86400.0 && s < 30*86400.0 ? 95.0 : 60.0 });
	}
	writeResultFile(resultsDir(m_dir.path()) + "/Internal_MouldCheckTemperature.k6o", "Temperature", "C", t, temperatures);
	writeResultFile(resultsDir(m_dir.path()) + "/Internal_MouldCheckRH.k6o", "RelativeHumidity", "%", t, humidities);
	const QString all = layOut().join("\n");
	EXPECT_FALSE(all.contains("gap")) << all.toStdString();
	EXPECT_EQ(all.count("Mould growth is possible."), 2) << all.toStdString();
	EXPECT_TRUE(all.contains("The VTT mould risk assessment shows the following result:")) << all.toStdString();
}


TEST_F(MouldFrame, theFirstJudgedSampleIsBridgedOnlyFromACloseSample) {
	// 400 d of hourly results, the judged year from hour 840, whose humidity has no number; the row before it
	// moved back: within 1.5 steps it bridges the sample, beyond that the sample stands for a step that may hide
	// one, a gap in the judged span
	struct Case { const char * name; double before; bool bridged; };
	const Case cases[] = {
		{ "1 h before", 1, true },
		{ "1.49 h before", 1.49, true },
		{ "1.51 h before", 1.51, false },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		QDir(m_dir.path() + "/wall").removeRecursively();
		m_project.m_init.m_interval.setStartAndDuration(0, 400, ZEK::Unit("d"));
		writeRestartFile(m_dir.path(), { 400*86400.0 });
		std::vector<double> t;
		std::vector<std::vector<double> > temperatures, humidities;
		for (int h = 0; h <= 400*24; ++h) {
			t.push_back(h == 839 ? 3600*(840 - c.before) : 3600.0*h);
			temperatures.push_back({ 20 });
			humidities.push_back({ h == 840 ? NAN : 60.0 });
		}
		writeResultFile(resultsDir(m_dir.path()) + "/Internal_MouldCheckTemperature.k6o", "Temperature", "C", t, temperatures);
		writeResultFile(resultsDir(m_dir.path()) + "/Internal_MouldCheckRH.k6o", "RelativeHumidity", "%", t, humidities);
		const QString all = layOut().join("\n");
		EXPECT_EQ(all.count("bridged linearly from the samples on either side"), c.bridged ? 1 : 0) << all.toStdString();
		EXPECT_FALSE(all.contains("no sample with a number comes before it")) << all.toStdString();
		EXPECT_EQ(all.count("No verdict: the surface temperature or humidity has no usable sample from 0 a 35 d to "
							"0 a 35 d of the run (1 sample(s) without a number or outside the physical range, "
							"0 a 0 d 1 h 30 min 36 s, longer"), c.bridged ? 0 : 2) << all.toStdString();
		EXPECT_EQ(all.contains("Mould growth is very unlikely."), c.bridged) << all.toStdString();
	}
}


TEST_F(MouldFrame, gapBoundsBetweenHoursAreNotRounded) {
	// hourly results of 10 d, the row of hour 100 written 0.51 h late: the gap ends 30 min 36 s after hour 100
	m_project.m_init.m_interval.setStartAndDuration(0, 10, ZEK::Unit("d"));
	writeRestartFile(m_dir.path(), { 10*86400.0 });
	std::vector<double> t;
	for (int h = 0; h <= 240; ++h)
		t.push_back(h == 100 ? 3600*100.51 : 3600.0*h);
	writeResultFile(resultsDir(m_dir.path()) + "/Internal_MouldCheckTemperature.k6o", "Temperature", "C", t,
					std::vector<std::vector<double> >(t.size(), { 20 }));
	writeResultFile(resultsDir(m_dir.path()) + "/Internal_MouldCheckRH.k6o", "RelativeHumidity", "%", t,
					std::vector<std::vector<double> >(t.size(), { 60 }));
	const QString all = layOut().join("\n");
	EXPECT_TRUE(all.contains("No mould verdict: the results have a gap from 0 a 4 d 3 h to 0 a 4 d 4 h 30 min 36 s of the "
							 "run (0 a 0 d 1 h 30 min 36 s without a sample")) << all.toStdString();
}
