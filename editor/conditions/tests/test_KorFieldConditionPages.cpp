/*
 * Opens the field condition dialog on records built in the tests and checks what its type pages
 * show, refuse and store. A test fills a record, hands it to run() with an index and a lambda, and
 * the lambda acts on the open dialog: it looks up widgets by object name, types text and presses
 * OK. run() tells whether the edit was accepted, and the record passed in then carries the result.
 * The refusal messages are collected in m_boxes, which is still readable after run() has returned.
 * Object names, message texts and enum order are thus part of what the tests fix: a change to one
 * of them in the dialog shows up here.
 */
#include "test_KorFieldConditionFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

using KORVINA::ClimateCond;
using KORVINA::FieldCond;

namespace {

/*! True when the combo box of the selector's row (in the order the rows were added) is shown. */
bool rowShown(KorCCSelectorWidget * selector, int row) {
	// findChildren lists child widgets in the order they were added, which is why a row number can
	// serve as an index here. Rows added in another order change the meaning of the numbers used
	// in the tests.
	const QList<QComboBox *> combos = selector->findChildren<QComboBox *>();
	// A row past the end counts as hidden, which also keeps the index below within the list.
	if (row >= combos.size())
		return false;
	// isVisibleTo asks whether the box would show if the selector did, so the answer does not
	// depend on whether the dialog itself is on screen.
	return combos[row]->isVisibleTo(selector);
}

double shown(Panelo::ValidatingLineEdit * edit) {
	bool ok = false;
	const double v = edit->text().toDouble(&ok);
	EXPECT_TRUE(ok) << edit->objectName().toStdString() << ": '" << edit->text().toStdString() << "'";
	return v;
}

} // namespace


// ---- energy source, moisture source, long-wave radiation ----

TEST_F(KorFieldConditionTest, EnergySourceRadioPairFollowsTheFlag) {
	FieldCond power = record(FieldCond::FT_EnergySource, "P", { { ClimateCond::CT_Power, "100 W" } });
	// On this page the flag set means the power row (row 1), the flag off means the density row
	// (row 0). The two records below hold just the reference that belongs to their flag.
	setFlag(power, FieldCond::FF_UseSource, true);
	FieldCond density = record(FieldCond::FT_EnergySource, "D", { { ClimateCond::CT_EnergySource, "10 J/m3s" } });
	setFlag(density, FieldCond::FF_UseSource, false);

	// ASSERT rather than EXPECT: after a refused edit the record checks below would say nothing
	// about storing. The result of pressOk() can be ignored in the lambda because run() reports
	// the same outcome.
	ASSERT_TRUE(run(power, -1, [&] {
		EXPECT_TRUE(child<QRadioButton>("radioButtonEnergySourcePower")->isChecked());
		EXPECT_FALSE(rowShown(selector("widgetCCSelectEnergySource"), 0));
		EXPECT_TRUE(rowShown(selector("widgetCCSelectEnergySource"), 1));
		pressOk();
	}));
	EXPECT_TRUE(power.flagOn(FieldCond::FF_UseSource));
	EXPECT_EQ(power.m_ccReferences[ClimateCond::CT_Power], "100 W");
	EXPECT_TRUE(power.m_ccReferences[ClimateCond::CT_EnergySource].empty());

	ASSERT_TRUE(run(density, -1, [&] {
		EXPECT_TRUE(child<QRadioButton>("radioButtonEnergySourceDensity")->isChecked());
		EXPECT_EQ(child<QRadioButton>("radioButtonEnergySourceDensity")->text(), QString("Source density"));
		EXPECT_TRUE(rowShown(selector("widgetCCSelectEnergySource"), 0));
		EXPECT_FALSE(rowShown(selector("widgetCCSelectEnergySource"), 1));
		pressOk();
	}));
	EXPECT_FALSE(density.flagOn(FieldCond::FF_UseSource));
	// A flag that is off and a flag that was never set both read as not on. The name tells them
	// apart: it is filled when the flag was really stored as off.
	EXPECT_FALSE(density.m_flag[FieldCond::FF_UseSource].name.empty());
	EXPECT_EQ(density.m_ccReferences[ClimateCond::CT_EnergySource], "10 J/m3s");
	EXPECT_TRUE(density.m_ccReferences[ClimateCond::CT_Power].empty());
}


TEST_F(KorFieldConditionTest, EnergySourceSensorAndLimits) {
	FieldCond fc = record(FieldCond::FT_EnergySource, "Heater", { { ClimateCond::CT_EnergySource, "10 J/m3s" } });
	fc.m_sensorOutputReference = "MeanTemperatureInsulation";
	setPara(fc, FieldCond::FP_LimitT, 21, "C");
	setPara(fc, FieldCond::FP_LimitDeltaT, 1, "K");

	ASSERT_TRUE(run(fc, 0, [&] {
		QComboBox * sensor = combo("comboBoxEneSourceSensorTemperature");
		// only the outputs of quantity exactly "Temperature", in project order
		QStringList offered;
		for (int i = 0; i < sensor->count(); ++i)
			offered << sensor->itemText(i);
		// Joining the items into one string compares content, order and number at once and prints
		// the full list on a mismatch.
		EXPECT_EQ(offered.join('|').toStdString(),
			"No limit on energy source|SurfaceTemperatureInside|MeanTemperatureInsulation|TemperatureProfile");
		// Item 0 is the "No limit" entry, so the outputs start at 1: SurfaceTemperatureInside is 1
		// and MeanTemperatureInsulation is 2.
		EXPECT_EQ(sensor->currentIndex(), 2);
		EXPECT_TRUE(edit("lineEditEnergySourceLimitT")->isEnabled());
		EXPECT_DOUBLE_EQ(shown(edit("lineEditEnergySourceLimitT")), 21);

		// an invalid limit: one box naming the field, the text as typed and the rule; the limit
		// is a temperature like any other
		for (const char * refused : { "abc", "1e308", "-300" }) {
			// Three ways to be wrong: no number, a finite number far above 200 C, and one below
			// -273.15 C.
			type("lineEditEnergySourceLimitT", refused);
			EXPECT_FALSE(pressOk());
			// The whole list is compared, so a press must give exactly one box, and boxes from the
			// earlier presses in this loop must be gone by then.
			EXPECT_EQ(m_boxes, QStringList(QString("Input error: Temperature limit value is invalid.\n'%1': "
				"A value from -273.15 to 200 C is required.").arg(refused)));
		}
		// The edit still holds -300 from the loop. A valid limit has to replace it, or the presses
		// below would be refused for the temperature and not for the span.
		type("lineEditEnergySourceLimitT", "-3.5");
		// the span lies above 0 K (as the solver requires) and within the temperature range: at 1e308 K
		// the heater never switched on again
		for (const char * refused : { "-1", "0", "473.16", "1e308" }) {
			// The upper bound is the width of the temperature range: 200 - (-273.15) = 473.15 K.
			// So 473.16 is just too much, while 0 is refused because the lower bound is excluded.
			type("lineEditEnergySourceLimitDeltaT", refused);
			EXPECT_FALSE(pressOk());
			EXPECT_EQ(m_boxes, QStringList(QString("Input error: Delta T is invalid.\n'%1': "
				"A value above 0 and up to 473.15 K is required.").arg(refused)));
		}
		// The bound itself is accepted. The refusals before left the dialog open, so this press
		// ends the same run with success.
		type("lineEditEnergySourceLimitDeltaT", "473.15");
		EXPECT_TRUE(pressOk()) << m_boxes.join('|').toStdString();
	}));
	EXPECT_EQ(fc.m_sensorOutputReference, "MeanTemperatureInsulation");
	EXPECT_DOUBLE_EQ(fc.m_para[FieldCond::FP_LimitT].get_value(ZEK::Unit("C")), -3.5);
	// get_value converts to the unit asked for and would give -3.5 for a value kept in K as well,
	// so the unit stored with the parameter is checked on its own.
	EXPECT_EQ(fc.m_para[FieldCond::FP_LimitT].IO_unit.name(), "C");
	ASSERT_TRUE(fc.paraSet(FieldCond::FP_LimitDeltaT));
	EXPECT_DOUBLE_EQ(fc.m_para[FieldCond::FP_LimitDeltaT].get_value(ZEK::Unit("K")), 473.15);
	// The page and the solver have separate checks; this one makes sure that the limits the page
	// let through also pass checkParameters().
	EXPECT_NO_THROW(fc.checkParameters());

	// "No limit": limits disabled, not checked and dropped
	ASSERT_TRUE(run(fc, 0, [&] {
		combo("comboBoxEneSourceSensorTemperature")->setCurrentIndex(0);
		EXPECT_FALSE(edit("lineEditEnergySourceLimitT")->isEnabled());
		EXPECT_FALSE(child<QLabel>("labelEditEnergySourceLimitDeltaT")->isEnabled());
		// Deliberately invalid: with no sensor chosen the page must not judge the text of the
		// disabled limits.
		type("lineEditEnergySourceLimitT", "abc");
		EXPECT_TRUE(pressOk()) << m_boxes.join('|').toStdString();
	}));
	EXPECT_TRUE(fc.m_sensorOutputReference.empty());
	EXPECT_FALSE(fc.paraSet(FieldCond::FP_LimitT));
	EXPECT_FALSE(fc.paraSet(FieldCond::FP_LimitDeltaT));

	// a sensor that names no Temperature output is shown as stored and refused (the solver
	// refuses it); "No limit" chosen then drops it
	for (const char * stale : { "HeatFluxOutside", "LowerCase", "Gone" }) {
		// None of the three names is among the items offered above, so the combo box has to show a
		// text that its list of valid outputs lacks.
		fc.m_sensorOutputReference = stale;
		const FieldCond stored = fc;
		EXPECT_FALSE(run(fc, 0, [&] {
			EXPECT_EQ(combo("comboBoxEneSourceSensorTemperature")->currentText(), QString(stale));
			// A stale name still counts as a chosen sensor, so the limits stay enabled, unlike
			// with "No limit".
			EXPECT_TRUE(edit("lineEditEnergySourceLimitT")->isEnabled());
			EXPECT_FALSE(pressOk());
			// The record has had no limits since the run before, yet the one box expected is about
			// the sensor.
			EXPECT_EQ(m_boxes, QStringList("Input error: Temperature sensor output is missing or invalid."));
		}));
		// A refused edit must leave the record alone. The next run relies on it, as it starts from
		// the stale name again.
		EXPECT_EQ(fc.m_sensorOutputReference, stale);
		EXPECT_TRUE(run(fc, 0, [&] {
			combo("comboBoxEneSourceSensorTemperature")->setCurrentIndex(0);
			EXPECT_TRUE(pressOk()) << m_boxes.join('|').toStdString();
		}));
		EXPECT_TRUE(fc.m_sensorOutputReference.empty());
	}
}


TEST_F(KorFieldConditionTest, MoistureSourceLimits) {
	// A null box marks a pair that is accepted; otherwise it is the first line of the expected
	// message.
	struct Case { const char * minimum; const char * maximum; const char * box; };
	// The limits may lie above 0 and up to 1: 0 and 1.01 are refused, 1 passes. Each refused pair
	// has one bad value, so the box can be tied to its edit.
	const Case cases[] = {
		{ "0", "0.5", "Input error: Invalid minimum moisture content." },
		{ "0.1", "0", "Input error: Invalid maximum moisture content." },
		{ "1.01", "0.5", "Input error: Invalid minimum moisture content." },
		{ "1", "1", nullptr },
		{ "0.4", "0.2", nullptr },		// minimum above maximum passes
	};
	for (const Case & c : cases) {
		// A fresh record for each pair, so that limits stored by an accepted pair cannot open in
		// the next one.
		FieldCond fc = record(FieldCond::FT_WaterSource, "W", { { ClimateCond::CT_WaterSource, "0.001 kg/m3s" } });
		const bool accepted = run(fc, -1, [&] {
			// a new record: both defaults checked and the edits disabled
			EXPECT_TRUE(child<QCheckBox>("checkBoxMoistureSourceDefaultMinimum")->isChecked());
			EXPECT_FALSE(edit("lineEditMoistureSourceDefaultMaximum")->isEnabled());
			// Both defaults must be switched off before the typed limits count; with "Default"
			// checked a limit is neither judged nor stored, as the last part of this test shows.
			child<QCheckBox>("checkBoxMoistureSourceDefaultMinimum")->click();
			child<QCheckBox>("checkBoxMoistureSourceDefaultMaximum")->click();
			EXPECT_TRUE(edit("lineEditMoistureSourceDefaultMinimum")->isEnabled());
			type("lineEditMoistureSourceDefaultMinimum", c.minimum);
			type("lineEditMoistureSourceDefaultMaximum", c.maximum);
			pressOk();
		});
		if (c.box != nullptr) {
			EXPECT_FALSE(accepted) << c.minimum << " " << c.maximum;
			// boxHeads() is compared with the message without its second line, the one that quotes
			// the typed text and states the rule. Use m_boxes where that line matters.
			EXPECT_EQ(boxHeads(), QStringList({ c.box }));
			continue;
		}
		ASSERT_TRUE(accepted) << m_boxes.join('|').toStdString();
		EXPECT_DOUBLE_EQ(fc.m_para[FieldCond::FP_MinWaterContent].get_value(ZEK::Unit("m3/m3")), QString(c.minimum).toDouble());
		EXPECT_DOUBLE_EQ(fc.m_para[FieldCond::FP_MaxWaterContent].get_value(ZEK::Unit("m3/m3")), QString(c.maximum).toDouble());
		EXPECT_EQ(fc.m_ccReferences[ClimateCond::CT_WaterSource], "0.001 kg/m3s");
	}

	// stored limits open in the edits; "Default" checked drops them, also with invalid text
	FieldCond fc = record(FieldCond::FT_WaterSource, "W", { { ClimateCond::CT_MassFlowRate, "0.01 kg/s" } });
	// On the moisture page this same flag chooses the mass flow row instead of the source density.
	setFlag(fc, FieldCond::FF_UseSource, true);
	// Storing the minimum alone makes the two limits open differently: the minimum with 0.05 and
	// its default off, the maximum with its default on.
	setPara(fc, FieldCond::FP_MinWaterContent, 0.05, "m3/m3");
	ASSERT_TRUE(run(fc, -1, [&] {
		EXPECT_TRUE(child<QRadioButton>("radioButtonMoistureMassFlow")->isChecked());
		EXPECT_FALSE(child<QCheckBox>("checkBoxMoistureSourceDefaultMinimum")->isChecked());
		EXPECT_DOUBLE_EQ(shown(edit("lineEditMoistureSourceDefaultMinimum")), 0.05);
		EXPECT_TRUE(child<QCheckBox>("checkBoxMoistureSourceDefaultMaximum")->isChecked());
		child<QCheckBox>("checkBoxMoistureSourceDefaultMinimum")->click();
		type("lineEditMoistureSourceDefaultMinimum", "x");
		EXPECT_TRUE(pressOk()) << m_boxes.join('|').toStdString();
	}));
	EXPECT_FALSE(fc.paraSet(FieldCond::FP_MinWaterContent));
	EXPECT_FALSE(fc.paraSet(FieldCond::FP_MaxWaterContent));
	EXPECT_TRUE(fc.flagOn(FieldCond::FF_UseSource));
	EXPECT_EQ(fc.m_ccReferences[ClimateCond::CT_MassFlowRate], "0.01 kg/s");
	EXPECT_TRUE(fc.m_ccReferences[ClimateCond::CT_WaterSource].empty());
}


TEST_F(KorFieldConditionTest, LongWaveRadiationAxes) {
	FieldCond fc = record(FieldCond::FT_LongWaveRadiation, "LW");
	ASSERT_TRUE(run(fc, -1, [&] {
		EXPECT_FALSE(edit("lineEdit_LeftEmissionCoefficient")->isEnabled());
		type("lineEdit_LeftEmissionCoefficient", "x");		// not checked: the axis is off
		EXPECT_TRUE(pressOk()) << m_boxes.join('|').toStdString();
	}));
	for (FieldCond::flag_t f : { FieldCond::FF_LongWaveRadiationX, FieldCond::FF_LongWaveRadiationY, FieldCond::FF_LongWaveRadiationZ }) {
		// OK writes the three axis flags even when they are off, so they must carry a name as well
		// as read as off.
		EXPECT_FALSE(fc.m_flag[f].name.empty()) << f;
		EXPECT_FALSE(fc.flagOn(f)) << f;
	}
	// The loop relies on the emission coefficients lying together in the enum, with left as the
	// first and front as the last.
	for (int p = FieldCond::FP_LeftEmissionCoefficient; p <= FieldCond::FP_FrontEmissionCoefficient; ++p)
		EXPECT_FALSE(fc.paraSet(static_cast<FieldCond::para_t>(p))) << p;

	struct Case { const char * check; const char * editName; const char * box; };
	// Each axis has two edits: X left and right, Y bottom and top, Z back and front. The checkbox
	// in a row must be the one of the edit's own axis, or the wrong value would go unjudged.
	const Case cases[] = {
		{ "checkBox_XDirection", "lineEdit_LeftEmissionCoefficient", "Input error: Invalid emission coefficient left." },
		{ "checkBox_XDirection", "lineEdit_RightEmissionCoefficient", "Input error: Invalid emission coefficient right." },
		{ "checkBox_YDirection", "lineEdit_BottomEmissionCoefficient", "Input error: Invalid emission coefficient bottom." },
		{ "checkBox_ZDirection", "lineEdit_FrontEmissionCoefficient", "Input error: Invalid emission coefficient front." },
	};
	for (const Case & c : cases) {
		FieldCond lw = record(FieldCond::FT_LongWaveRadiation, "LW");
		run(lw, -1, [&] {
			child<QCheckBox>(c.check)->click();
			// The edits are first filled with a valid 0.9, so that the one overwritten with 1.1
			// afterwards is the sole reason for a refusal. The order matters: filling last would
			// wipe out the 1.1.
			for (const char * e : { "lineEdit_LeftEmissionCoefficient", "lineEdit_RightEmissionCoefficient",
					"lineEdit_BottomEmissionCoefficient", "lineEdit_TopEmissionCoefficient",
					"lineEdit_BackEmissionCoefficient", "lineEdit_FrontEmissionCoefficient" })
				type(e, "0.9");
			type(c.editName, "1.1");
			EXPECT_FALSE(pressOk());
			EXPECT_EQ(boxHeads(), QStringList({ c.box }));
		});
	}

	// the Y axis with both limits; X and Z stay unset
	FieldCond y = record(FieldCond::FT_LongWaveRadiation, "LW");
	ASSERT_TRUE(run(y, -1, [&] {
		child<QCheckBox>("checkBox_YDirection")->click();
		EXPECT_TRUE(edit("lineEdit_TopEmissionCoefficient")->isEnabled());
		// Both ends of the range, 0 and 1, are accepted. Zero also has to come back as a stored
		// value further down, not as an unset one.
		type("lineEdit_BottomEmissionCoefficient", "0");
		type("lineEdit_TopEmissionCoefficient", "1");
		EXPECT_TRUE(pressOk()) << m_boxes.join('|').toStdString();
	}));
	EXPECT_TRUE(y.flagOn(FieldCond::FF_LongWaveRadiationY));
	EXPECT_FALSE(y.flagOn(FieldCond::FF_LongWaveRadiationX));
	EXPECT_DOUBLE_EQ(y.m_para[FieldCond::FP_BottomEmissionCoefficient].get_value(ZEK::Unit("-")), 0);
	EXPECT_DOUBLE_EQ(y.m_para[FieldCond::FP_TopEmissionCoefficient].get_value(ZEK::Unit("-")), 1);
	EXPECT_FALSE(y.paraSet(FieldCond::FP_LeftEmissionCoefficient));

	// reopened: the stored values show again
	ASSERT_TRUE(run(y, -1, [&] {
		EXPECT_TRUE(child<QCheckBox>("checkBox_YDirection")->isChecked());
		EXPECT_DOUBLE_EQ(shown(edit("lineEdit_TopEmissionCoefficient")), 1);
		EXPECT_FALSE(edit("lineEdit_LeftEmissionCoefficient")->isEnabled());
		pressOk();
	}));
}


// ---- air change, convective source, ground-water flow, pollutant and rain sources ----

TEST_F(KorFieldConditionTest, AirChangeRadioPairAndOptionalVOCRow) {
	FieldCond flow = record(FieldCond::FT_AirChange, "F", { { ClimateCond::CT_FluidFlowRate, "0.1 m3/s" },
		{ ClimateCond::CT_Temperature, "20 C" }, { ClimateCond::CT_RelativeHumidity, "50 %" } });
	// The flag chooses the flow rate (row 1); without it the page opens on the change rate (row
	// 0).
	setFlag(flow, FieldCond::FF_UseFlowRate, true);
	ASSERT_TRUE(run(flow, -1, [&] {
		EXPECT_TRUE(child<QRadioButton>("radioButtonAirVolumeFlow")->isChecked());
		EXPECT_FALSE(rowShown(selector("widgetCCSelectAirChange"), 0));
		EXPECT_TRUE(rowShown(selector("widgetCCSelectAirChange"), 1));
		pressOk();
	}));
	EXPECT_TRUE(flow.flagOn(FieldCond::FF_UseFlowRate));
	EXPECT_EQ(flow.m_ccReferences[ClimateCond::CT_FluidFlowRate], "0.1 m3/s");

	// This record holds references for both rows and leaves the flag unset, so the change rate is
	// chosen and the flow rate sits in the hidden row.
	FieldCond rate = record(FieldCond::FT_AirChange, "R", { { ClimateCond::CT_FluidChangeRate, "0.5 1/h" },
		{ ClimateCond::CT_FluidFlowRate, "0.1 m3/s" }, { ClimateCond::CT_Temperature, "20 C" },
		{ ClimateCond::CT_RelativeHumidity, "50 %" } });
	ASSERT_TRUE(run(rate, -1, [&] {
		EXPECT_TRUE(child<QRadioButton>("radioButtonAirChangeRate")->isChecked());
		EXPECT_TRUE(rowShown(selector("widgetCCSelectAirChange"), 0));
		EXPECT_FALSE(rowShown(selector("widgetCCSelectAirChange"), 1));
		EXPECT_TRUE(pressOk()) << m_boxes.join('|').toStdString();
	}));
	EXPECT_EQ(rate.m_ccReferences[ClimateCond::CT_FluidChangeRate], "0.5 1/h");
	// Opened with index -1, the record loses the reference of the hidden row on OK. A record
	// edited at its place in the project's list keeps such references, which the plain OK tests
	// check.
	EXPECT_TRUE(rate.m_ccReferences[ClimateCond::CT_FluidFlowRate].empty());
	EXPECT_TRUE(rate.m_ccReferences[ClimateCond::CT_VOCDensity].empty());
	EXPECT_EQ(rate.m_ccReferences[ClimateCond::CT_Temperature], "20 C");
	EXPECT_FALSE(rate.flagOn(FieldCond::FF_UseFlowRate));
}


TEST_F(KorFieldConditionTest, AirChangeVOCRowMayStayEmptyButAnyTextInItIsChecked) {
	// The other rows of the record are valid, so a refusal can come from the VOC text alone. An
	// empty string stands for a row left blank.
	const auto stored = [](const std::string & voc) {
		FieldCond fc = record(FieldCond::FT_AirChange, "R", { { ClimateCond::CT_FluidChangeRate, "0.5 1/h" },
			{ ClimateCond::CT_Temperature, "20 C" }, { ClimateCond::CT_RelativeHumidity, "50 %" } });
		fc.m_ccReferences[ClimateCond::CT_VOCDensity] = voc;
		return fc;
	};
	// The VOC row is the fifth one added to the selector. A row added before it shifts this index.
	const auto vocRow = [this] { return selector("widgetCCSelectAirChange")->findChildren<QComboBox *>()[4]; };
	// no condition of the name, a unit of another quantity, a condition of another type
	for (const char * text : { "zz", "20 C", "1e9 Pa", "OutsideTemperature" }) {
		SCOPED_TRACE(text);
		FieldCond typed = stored("");
		// One run covers both halves: the text is refused, then the emptied row is accepted by the
		// same open dialog.
		EXPECT_TRUE(run(typed, -1, [&] {
			vocRow()->setEditText(text);
			EXPECT_FALSE(pressOk());
			// A bad climate reference gives two boxes, not one as a bad number does. They are
			// joined below because either may be the one that names the row.
			EXPECT_EQ(m_boxes.size(), 2);
			EXPECT_TRUE(m_boxes.join('|').contains("VOC")) << m_boxes.join('|').toStdString();
			vocRow()->setEditText("");
			EXPECT_TRUE(pressOk()) << m_boxes.join('|').toStdString();
		}));
		EXPECT_EQ(typed.m_ccReferences[ClimateCond::CT_VOCDensity], "");
		// The same text, this time already stored in the record and not typed, has to be refused
		// too.
		FieldCond kept = stored(text);
		EXPECT_FALSE(run(kept, -1, [&] { EXPECT_FALSE(pressOk()); }));
	}
	FieldCond constant = stored("");
	EXPECT_TRUE(run(constant, -1, [&] {
		// A constant is accepted when its unit fits the row, and it is stored as the text that was
		// typed.
		vocRow()->setEditText("12.5 µg/m3");
		EXPECT_TRUE(pressOk()) << m_boxes.join('|').toStdString();
	}));
	EXPECT_EQ(constant.m_ccReferences[ClimateCond::CT_VOCDensity], "12.5 µg/m3");
}


TEST_F(KorFieldConditionTest, ConvectiveSourceDefaultsAndZeros) {
	FieldCond fc = record(FieldCond::FT_ConvectiveSource, "Leak",
		{ { ClimateCond::CT_Temperature, "20 C" }, { ClimateCond::CT_RelativeHumidity, "50 %" } });
	// The ambient temperature is kept in a separate array of references, so record() cannot take
	// it with the others and it is set afterwards.
	fc.m_additionalCCReferences[FieldCond::AC_AmbientTemperature] = "5 C";
	ASSERT_TRUE(run(fc, -1, [&] {
		EXPECT_DOUBLE_EQ(shown(edit("lineEdit_WTAConvectionKCL")), 0.007);
		EXPECT_DOUBLE_EQ(shown(edit("lineEdit_WTAConvectionBuildingHeight")), 3);
		EXPECT_DOUBLE_EQ(shown(edit("lineEdit_WTAConvectionMechPressure")), 0);
		EXPECT_TRUE(child<QRadioButton>("radioButton_WTAConvXDirection")->isChecked());
		type("lineEdit_WTAConvectionKCL", "0");
		type("lineEdit_WTAConvectionBuildingHeight", "0");
		type("lineEdit_WTAConvectionMechPressure", "0");
		EXPECT_TRUE(pressOk()) << m_boxes.join('|').toStdString();
	}));
	for (FieldCond::para_t p : { FieldCond::FP_ConvectiveSourcekCL, FieldCond::FP_ConvectiveSourceHeight,
			FieldCond::FP_ConvectiveSourcePressure }) {
		// An accepted 0 must be stored as a set parameter. Comparing the value alone would not
		// show whether the parameter was set at all.
		ASSERT_TRUE(fc.paraSet(p)) << p;
		EXPECT_DOUBLE_EQ(fc.m_para[p].get_value(), 0) << p;
	}
	EXPECT_EQ(fc.m_para[FieldCond::FP_ConvectiveSourcekCL].IO_unit.name(), "m3/m2hPa");
	EXPECT_EQ(fc.m_additionalCCReferences[FieldCond::AC_AmbientTemperature], "5 C");
	EXPECT_EQ(fc.m_intPara[FieldCond::FI_FlowDirection].value, 0);

	// the value checks in order, each naming its field
	struct Case { const char * editName; const char * box; };
	const Case cases[] = {
		{ "lineEdit_WTAConvectionBuildingHeight", "Input error: Invalid value for building height." },
		{ "lineEdit_WTAConvectionMechPressure", "Input error: Invalid value for additional pressure." },
		{ "lineEdit_WTAConvectionKCL", "Input error: Invalid value for permeability." },
	};
	// The record now holds three valid zeros and stays as it is through the refusals, so the -1
	// typed here is the one fault in each run.
	for (const Case & c : cases) {
		run(fc, -1, [&] {
			type(c.editName, "-1");
			EXPECT_FALSE(pressOk());
			EXPECT_EQ(boxHeads(), QStringList({ c.box }));
		});
	}
}


TEST_F(KorFieldConditionTest, ConvectiveSourceRanges) {
	// values far beyond any building passed the page and made every run abort or stall; the
	// refusal names the typed text, and what the page stores the solver's check takes
	struct Case { const char * editName; const char * typed; const char * head; const char * rule; };
	// A null head marks a value that is accepted. The bounds themselves (100, 1000, 10000) pass,
	// while 100.01 and 10001 lie just past them.
	const Case cases[] = {
		{ "lineEdit_WTAConvectionKCL", "1e308", "Invalid value for permeability.", "A value from 0 to 100 m3/m2hPa is required." },
		{ "lineEdit_WTAConvectionKCL", "100.01", "Invalid value for permeability.", "A value from 0 to 100 m3/m2hPa is required." },
		{ "lineEdit_WTAConvectionKCL", "100", nullptr, nullptr },
		{ "lineEdit_WTAConvectionBuildingHeight", "1e308", "Invalid value for building height.",
		  "A value from 0 to 1000 m is required." },
		{ "lineEdit_WTAConvectionBuildingHeight", "1000", nullptr, nullptr },
		{ "lineEdit_WTAConvectionMechPressure", "1e308", "Invalid value for additional pressure.",
		  "A value from 0 to 10000 Pa is required." },
		{ "lineEdit_WTAConvectionMechPressure", "10001", "Invalid value for additional pressure.",
		  "A value from 0 to 10000 Pa is required." },
		{ "lineEdit_WTAConvectionMechPressure", "10000", nullptr, nullptr },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(c.editName) + " " + c.typed);
		FieldCond fc = record(FieldCond::FT_ConvectiveSource, "Leak",
			{ { ClimateCond::CT_Temperature, "20 C" }, { ClimateCond::CT_RelativeHumidity, "50 %" } });
		fc.m_additionalCCReferences[FieldCond::AC_AmbientTemperature] = "5 C";
		const bool accepted = run(fc, -1, [&] {
			type(c.editName, c.typed);
			pressOk();
		});
		EXPECT_EQ(accepted, c.head == nullptr);
		if (c.head != nullptr) {
			// For 100.01 this gives "Input error: Invalid value for permeability.", then on a new
			// line "'100.01': A value from 0 to 100 m3/m2hPa is required."
			EXPECT_EQ(m_boxes, QStringList(QString("Input error: %1\n'%2': %3").arg(c.head, c.typed, c.rule)));
			continue;
		}
		EXPECT_NO_THROW(fc.checkParameters());
	}
}


TEST_F(KorFieldConditionTest, FlowDirections) {
	// axis pages: 0/1 X, 2/3 Y, anything else Z; stored as 0, 2, 4
	struct Case { FieldCond::condition_t type; int stored; const char * radio; int written; };
	// A stored 3 belongs to the pair 2/3, so the Y button is on and OK writes 2. In the same way 1
	// becomes 0 and 5 becomes 4: the axis is kept, the side is not.
	const Case cases[] = {
		{ FieldCond::FT_ConvectiveSource, 3, "radioButton_WTAConvYDirection", 2 },
		{ FieldCond::FT_ConvectiveSource, 1, "radioButton_WTAConvXDirection", 0 },
		{ FieldCond::FT_ConvectiveSource, 5, "radioButton_WTAConvZDirection", 4 },
		{ FieldCond::FT_RainSource, 3, "radioButton_RainSourceYDirection", 2 },
		{ FieldCond::FT_RainSource, 4, "radioButton_RainSourceZDirection", 4 },
	};
	for (const Case & c : cases) {
		// One record serves both types: it carries the temperatures and humidity for the
		// convective source and, set below, the interface for the rain source, so neither page has
		// a missing reference to refuse.
		FieldCond fc = record(c.type, "F", { { ClimateCond::CT_Temperature, "20 C" }, { ClimateCond::CT_RelativeHumidity, "50 %" } });
		fc.m_additionalCCReferences[FieldCond::AC_AmbientTemperature] = "5 C";
		fc.m_otherInterfaceReference = "RainA";
		setFlowDirection(fc, c.stored);
		ASSERT_TRUE(run(fc, -1, [&] {
			EXPECT_TRUE(child<QRadioButton>(c.radio)->isChecked()) << c.type << " " << c.stored;
			EXPECT_TRUE(pressOk()) << m_boxes.join('|').toStdString();
		}));
		EXPECT_EQ(fc.m_intPara[FieldCond::FI_FlowDirection].value, c.written) << c.type << " " << c.stored;
	}

	// list pages: the value as stored
	struct ListCase { int stored; const char * text; int written; };
	// Unlike the axis pages, the lists keep both sides of an axis apart: 5 is written as 5 and 3
	// as 3.
	const ListCase listCases[] = { { 5, "Back to front", 5 }, { 0, "Right to left", 0 }, { 3, "Bottom to top", 3 } };
	for (const ListCase & c : listCases) {
		FieldCond fc = record(FieldCond::FT_GroundWaterFlow, "G",
			{ { ClimateCond::CT_Temperature, "10 C" }, { ClimateCond::CT_Velocity, "0.001 m/s" } });
		setFlowDirection(fc, c.stored);
		ASSERT_TRUE(run(fc, -1, [&] {
			EXPECT_EQ(combo("comboBoxGroundWaterFlowDirections")->currentText(), QString(c.text)) << c.stored;
			EXPECT_TRUE(pressOk()) << m_boxes.join('|').toStdString();
		}));
		EXPECT_EQ(fc.m_intPara[FieldCond::FI_FlowDirection].value, c.written);
		EXPECT_EQ(fc.m_ccReferences[ClimateCond::CT_Velocity], "0.001 m/s");
	}
}


TEST_F(KorFieldConditionTest, RainSourceInterfaces) {
	// candidates: outdoor with standard rain, detailed naming a wind-driven-rain condition
	FieldCond fc = record(FieldCond::FT_RainSource, "Rain source");
	// The second candidate is stored, so the check of the current text cannot pass just because
	// the first item is preselected.
	fc.m_otherInterfaceReference = "DetailedRain";
	ASSERT_TRUE(run(fc, -1, [&] {
		QComboBox * interfaces = combo("comboBoxRainSourceInterface");
		QStringList offered;
		for (int i = 0; i < interfaces->count(); ++i)
			offered << interfaces->itemText(i);
		EXPECT_EQ(offered.join('|').toStdString(), "RainA|DetailedRain");
		EXPECT_EQ(interfaces->currentText(), QString("DetailedRain"));
		EXPECT_DOUBLE_EQ(shown(edit("lineEditRainSourceFraction")), 0.01);
		EXPECT_TRUE(pressOk()) << m_boxes.join('|').toStdString();
	}));
	EXPECT_EQ(fc.m_otherInterfaceReference, "DetailedRain");
	EXPECT_DOUBLE_EQ(fc.m_para[FieldCond::FP_RainFraction].get_value(ZEK::Unit("---")), 0.01);

	// a stale interface is shown as it is (not replaced by another one) and refused
	fc.m_otherInterfaceReference = "NoRain";
	EXPECT_FALSE(run(fc, -1, [&] {
		EXPECT_EQ(combo("comboBoxRainSourceInterface")->currentText(), QString("NoRain"));
		EXPECT_FALSE(pressOk());
		EXPECT_EQ(m_boxes, QStringList({ "Input error: Interface for rain is missing or invalid." }));
	}));
	EXPECT_EQ(fc.m_otherInterfaceReference, "NoRain");
	// Back to a valid interface; with "NoRain" left in place every fraction below would be refused
	// for the interface.
	fc.m_otherInterfaceReference = "RainA";

	// the fraction accepts 0 and 1 only
	for (const char * fraction : { "0", "1", "1.01", "-0.1" }) {
		// The expected verdict follows from the closed range 0 to 1: "0" and "1" pass, "1.01" and
		// "-0.1" do not.
		const bool valid = QString(fraction).toDouble() >= 0 && QString(fraction).toDouble() <= 1;
		const bool accepted = run(fc, -1, [&] {
			type("lineEditRainSourceFraction", fraction);
			pressOk();
		});
		EXPECT_EQ(accepted, valid) << fraction;
		if (valid)
			EXPECT_DOUBLE_EQ(fc.m_para[FieldCond::FP_RainFraction].get_value(), QString(fraction).toDouble());
		else
			EXPECT_EQ(boxHeads(), QStringList({ "Input error: Invalid value for fraction." }));
	}

	// without any rain-carrying interface
	project().m_conditions.m_interfaces.resize(2);
	// A name the list lacks would still be shown, as "NoRain" was above, but this case needs an
	// empty combo box. It comes last because the project has just been cut to two interfaces,
	// neither of which is offered.
	fc.m_otherInterfaceReference.clear();
	EXPECT_FALSE(run(fc, -1, [&] {
		EXPECT_EQ(combo("comboBoxRainSourceInterface")->count(), 0);
		EXPECT_FALSE(pressOk());
		EXPECT_EQ(m_boxes, QStringList({ "Input error: Interface for rain is missing or invalid." }));
	}));
}


TEST_F(KorFieldConditionTest, PollutantSourceStoresItsRowOnly) {
	FieldCond fc = record(FieldCond::FT_VOCSource, "VOC", { { ClimateCond::CT_VOCSource, "1 mg/m3s" } });
	ASSERT_TRUE(run(fc, -1, [&] { EXPECT_TRUE(pressOk()) << m_boxes.join('|').toStdString(); }));
	EXPECT_EQ(fc.m_ccReferences[ClimateCond::CT_VOCSource], "1 mg/m3s");
	FieldCond empty = record(FieldCond::FT_VOCSource, "VOC");
	EXPECT_FALSE(run(empty, -1, [&] {
		EXPECT_FALSE(pressOk());
		// The page's message is the second of the boxes. value(1) yields an empty string if there
		// are fewer, so the test fails there instead of reading past the end.
		EXPECT_EQ(m_boxes.value(1), QString("Input error: Climate data for VOC source density is missing or invalid."));
	}));
}


// ---- heat exchanger, water convection, volume absorption ----

TEST_F(KorFieldConditionTest, HeatExchangerCoefficient) {
	// up to the solver's bound: 1e25 W/K passed the old limit of 1e30 and aborted every run
	struct Case { const char * typed; bool ok; };
	// 0 W/K switches the exchanger off, which the solver takes
	const Case cases[] = { { nullptr, true }, { "0", true }, { "1e6", true }, { "1000001", false }, { "1e25", false },
						   { "1e30", false }, { "-1", false } };
	for (const Case & c : cases) {
		FieldCond fc = record(FieldCond::FT_HeatExchanger, "HX", { { ClimateCond::CT_Temperature, "40 C" } });
		const bool accepted = run(fc, -1, [&] {
			EXPECT_DOUBLE_EQ(shown(edit("lineEditHeatExchangerTransferCoefficient")), 200);
			if (c.typed != nullptr)
				type("lineEditHeatExchangerTransferCoefficient", c.typed);
			pressOk();
		});
		EXPECT_EQ(accepted, c.ok) << (c.typed ? c.typed : "default");
		if (!c.ok) {
			// The full text is compared because the bound is what matters: 1e6 passes and 1000001,
			// one more, is refused with the limit spelled out.
			EXPECT_EQ(m_boxes, QStringList(QString("Input error: Invalid value for transfer coefficient.\n'%1': "
				"A value from 0 to 1000000 W/K is required.").arg(c.typed)));
			continue;
		}
		const double expected = c.typed ? QString(c.typed).toDouble() : 200;
		EXPECT_DOUBLE_EQ(fc.m_para[FieldCond::FP_HeatTransferCoefficient].get_value(ZEK::Unit("W/K")), expected);
		EXPECT_EQ(fc.m_ccReferences[ClimateCond::CT_Temperature], "40 C");
	}
}


TEST_F(KorFieldConditionTest, RefusalQuotesALongPasteShortened) {
	// a pasted page of text made the box wider than the screen, its OK button out of reach
	const QString head = QString("1e308").repeated(12);	// 60 characters
	struct Case { QString typed; QString quoted; };
	// 300 characters are quoted as the first 60 and three dots. Exactly 60 are quoted in full,
	// which fixes the limit at 60 and not one below.
	const Case cases[] = { { head + QString("x").repeated(240), head + "..." }, { head, head }, { "abc", "abc" } };
	for (const Case & c : cases) {
		FieldCond fc = record(FieldCond::FT_HeatExchanger, "HX", { { ClimateCond::CT_Temperature, "40 C" } });
		EXPECT_FALSE(run(fc, -1, [&] {
			type("lineEditHeatExchangerTransferCoefficient", c.typed.toUtf8().constData());
			EXPECT_FALSE(pressOk());
		}));
		EXPECT_EQ(m_boxes, QStringList(QString("Input error: Invalid value for transfer coefficient.\n'%1': "
			"A value from 0 to 1000000 W/K is required.").arg(c.quoted))) << c.typed.size();
	}
}


TEST_F(KorFieldConditionTest, WaterConvectionStoresTwoParametersAndNoReference) {
	// The temperature is given on purpose: the page has no use for it, and the loop below expects
	// it to be gone from the new record after OK.
	FieldCond fc = record(FieldCond::FT_WaterConvection, "WC", { { ClimateCond::CT_Temperature, "40 C" } });
	ASSERT_TRUE(run(fc, -1, [&] {
		EXPECT_DOUBLE_EQ(shown(edit("lineEditWaterConvectionDampingFactor")), 0.02);
		EXPECT_DOUBLE_EQ(shown(edit("lineEditWaterConvectionPhysicalHeight")), 0.05);
		type("lineEditWaterConvectionDampingFactor", "1");
		type("lineEditWaterConvectionPhysicalHeight", "0");
		EXPECT_TRUE(pressOk()) << m_boxes.join('|').toStdString();
	}));
	EXPECT_DOUBLE_EQ(fc.m_para[FieldCond::FP_Damping].get_value(), 1);
	EXPECT_DOUBLE_EQ(fc.m_para[FieldCond::FP_PhysicalHeight].get_value(ZEK::Unit("m")), 0);
	for (int c = 0; c < ClimateCond::NUM_CT; ++c)
		EXPECT_TRUE(fc.m_ccReferences[c].empty()) << c;

	struct Case { const char * editName; const char * typed; const char * box; };
	const Case cases[] = {
		{ "lineEditWaterConvectionDampingFactor", "1.5", "Input error: Invalid value for damping factor." },
		{ "lineEditWaterConvectionPhysicalHeight", "-0.1", "Input error: Invalid value for physical height." },
	};
	// The record holds the valid 1 and 0 from the run above, so the value typed here is the one
	// that gets refused.
	for (const Case & c : cases)
		run(fc, -1, [&] {
			type(c.editName, c.typed);
			EXPECT_FALSE(pressOk());
			EXPECT_EQ(boxHeads(), QStringList({ c.box }));
		});
}


TEST_F(KorFieldConditionTest, VolumeAbsorptionDefaultsAndChecks) {
	FieldCond fc = record(FieldCond::FT_VolumeAbsorption, "VA", { { ClimateCond::CT_SWRadiationImposed, "100 W/m2" } });
	ASSERT_TRUE(run(fc, -1, [&] {
		EXPECT_DOUBLE_EQ(shown(edit("lineEditVolumeAbsorptionSurfaceReflection")), 0.06);
		EXPECT_DOUBLE_EQ(shown(edit("lineEditVolumeAbsorptionExtinction")), 1);
		EXPECT_DOUBLE_EQ(shown(edit("lineEditVolumeAbsorptionExtinction2")), 1);
		EXPECT_DOUBLE_EQ(shown(edit("lineEditVolumeAbsorptionExtinction2Weight")), 0);
		EXPECT_EQ(combo("comboBoxVolumeAbsorptionFlowDirections")->currentText(), QString("Right to left"));
		EXPECT_TRUE(pressOk()) << m_boxes.join('|').toStdString();
	}));
	EXPECT_DOUBLE_EQ(fc.m_para[FieldCond::FP_Reflection].get_value(), 0.06);
	EXPECT_DOUBLE_EQ(fc.m_para[FieldCond::FP_Extinction].get_value(ZEK::Unit("1/m")), 1);
	EXPECT_DOUBLE_EQ(fc.m_para[FieldCond::FP_Extinction2].get_value(ZEK::Unit("1/m")), 1);
	// The weight is stored even at its default of 0, so being set is checked before the value.
	ASSERT_TRUE(fc.paraSet(FieldCond::FP_Extinction2Weight));
	EXPECT_DOUBLE_EQ(fc.m_para[FieldCond::FP_Extinction2Weight].get_value(), 0);
	// The direction was left as the page showed it. Its value 0 could also belong to an unset
	// parameter; the name shows that it was written.
	EXPECT_EQ(fc.m_intPara[FieldCond::FI_FlowDirection].name, "FlowDirection");
	EXPECT_EQ(fc.m_intPara[FieldCond::FI_FlowDirection].value, 0);
	EXPECT_EQ(fc.m_ccReferences[ClimateCond::CT_SWRadiationImposed], "100 W/m2");

	struct Case { const char * editName; const char * typed; const char * box; };
	const Case cases[] = {
		{ "lineEditVolumeAbsorptionSurfaceReflection", "1.2", "Input error: Invalid value for reflection coefficient." },
		{ "lineEditVolumeAbsorptionExtinction", "-1", "Input error: Invalid value for extinction." },
		{ "lineEditVolumeAbsorptionExtinction2", "x", "Input error: Invalid value for second extinction." },
		{ "lineEditVolumeAbsorptionExtinction2Weight", "2", "Input error: Invalid value for second band weight." },
	};
	for (const Case & c : cases)
		run(fc, -1, [&] {
			type(c.editName, c.typed);
			EXPECT_FALSE(pressOk());
			EXPECT_EQ(boxHeads(), QStringList({ c.box }));
		});
}


TEST_F(KorFieldConditionTest, SwitchingBackShowsTheStoredValues) {
	FieldCond fc = record(FieldCond::FT_HeatExchanger, "HX", { { ClimateCond::CT_Temperature, "40 C" } });
	// 50 differs from the default of 200 and from the 77 typed below, so the value shown at the
	// end tells where it came from.
	setPara(fc, FieldCond::FP_HeatTransferCoefficient, 50, "W/K");
	// OK is not pressed, so there is no accepted edit to check and the result of run() is left
	// unused.
	run(fc, 0, [&] {
		type("lineEditHeatExchangerTransferCoefficient", "77");
		// The enum value is used as the item index, so the items of the type combo box must stand
		// in the order of condition_t.
		combo("comboBoxType")->setCurrentIndex(FieldCond::FT_WaterConvection);
		combo("comboBoxType")->setCurrentIndex(FieldCond::FT_HeatExchanger);
		// Leaving the type and coming back fills the page from the record again: the typed 77 is
		// dropped and the stored 50 shows.
		EXPECT_DOUBLE_EQ(shown(edit("lineEditHeatExchangerTransferCoefficient")), 50);
	});
}
