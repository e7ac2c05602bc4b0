/*
 * Drives the climate condition editor dialog through its named child widgets and checks what comes
 * back in the edited ClimateCond. A test first hands answerDialog a lambda, then calls edit(),
 * which runs that lambda in place of the modal loop; expectations about widgets therefore sit in
 * the lambda, those about the stored result after the call. Pressing OK runs the dialog's checks,
 * and a failed check lands in m_criticals instead of a message box. A lambda that does not press
 * OK leaves the result at Rejected, so edit() returns false.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <Panelo/ParameterEdit.h>
#include <Panelo/ValidatingLineEdit.h>

#include "KorClimateConditionEditDialog.h"
#include "test_KorClimateConditionFixtures.h"

using KORVINA::ClimateCond;
using namespace ClimateTest;

namespace {

class KorClimateConditionEditDialogTest : public ClimateEditorFixture {
protected:
	QComboBox * combo(const char * name) { return child<QComboBox>(m_dialog, name); }
	QLabel * label(const char * name) { return child<QLabel>(m_dialog, name); }
	QLineEdit * lineEdit(const char * name) { return child<QLineEdit>(m_dialog, name); }
	QWidget * currentPage() { return child<QStackedWidget>(m_dialog, "stackedWidget")->currentWidget(); }

	// Built after the base fixture's settings and project handler and destroyed before them. One
	// instance serves all edit() calls of a test, so each call has to load its fields anew from
	// the condition passed in.
	KorClimateConditionEditDialog	m_dialog{ nullptr };
};

/*! Every parameter of the condition that is set, as "keyword=value in base unit [IO unit]". */
std::vector<std::string> setParameters(const ClimateCond & cc) {
	// Works in the order of m_para, so the expected lists have to follow the order of the
	// parameter enumeration. The number is in the base unit while the bracket names the IO unit: 5
	// C gives "ConstantValue=278.150000 [C]", with the six decimals of std::to_string.
	std::vector<std::string> texts;
	for (const ZEK::Parameter & p : cc.m_para) {
		// A slot with an empty name counts as not set, whatever its value is.
		if (!p.name.empty())
			texts.push_back(p.name + "=" + std::to_string(p.value) + " [" + p.IO_unit.name() + "]");
	}
	return texts;
}

} // namespace


TEST_F(KorClimateConditionEditDialogTest, UndefinedTypeAndKindOpenAsTemperatureConstantAndAreStoredSo) {
	// Type and kind are deliberately left as the constructor sets them; the name and the value
	// typed below are the other inputs.
	ClimateCond cc;
	cc.m_name = "Outdoor";
	answerDialog([&](QDialog & d) {
		// The combo box index is compared directly with the enumeration value, so the entries must
		// stay in the order of the enumeration.
		EXPECT_EQ(combo("comboBoxType")->currentIndex(), ClimateCond::CT_Temperature);
		EXPECT_EQ(combo("comboBoxKind")->currentIndex(), ClimateCond::CK_Constant);
		EXPECT_EQ(combo("comboBoxKind")->count(), 5);
		EXPECT_EQ(currentPage()->objectName(), "pageConstant");
		lineEdit("lineEditConstant")->setText("5");
		clickOk(d);
	});
	ASSERT_TRUE(m_dialog.edit(cc, -1));
	EXPECT_EQ(cc.m_type, ClimateCond::CT_Temperature);
	EXPECT_EQ(cc.m_kind, ClimateCond::CK_Constant);
	EXPECT_EQ(cc.m_name, "Outdoor");
	// 5 C is stored as 5 + 273.15 = 278.15 K, with C kept as the IO unit.
	EXPECT_EQ(setParameters(cc), std::vector<std::string>{ "ConstantValue=278.150000 [C]" });
	EXPECT_TRUE(m_criticals.empty());
}


TEST_F(KorClimateConditionEditDialogTest, KindShowsItsPageAndTheSineRowsOfIt) {
	const std::vector<const char *> secondWave = { "labelAmplitude2", "lineEditAmplitude2", "labelAmplitudeUnit2",
		"labelPeriod2", "lineEditPeriod2", "comboBoxPeriod2", "labelPhaseShift2", "lineEditPhaseShift2", "comboBoxPhaseShift2" };
	// Both sine kinds share one page, so the page name alone cannot tell them apart; the rows of
	// the second wave do.
	const struct {
		ClimateCond::kind_t	kind;
		const char *		page;
		bool				secondWaveShown;
	} cases[] = {
		{ ClimateCond::CK_Constant, "pageConstant", false },
		{ ClimateCond::CK_Sinus, "pageSinus", false },
		{ ClimateCond::CK_DoubleSinus, "pageSinus", true },
		{ ClimateCond::CK_TabulatedData, "pageFile", false },
		{ ClimateCond::CK_External, "pageExtern", false },
	};
	for (const auto & c : cases) {
		// The kind number is appended because "pageSinus" occurs twice in the table.
		SCOPED_TRACE(c.page + std::to_string(c.kind));
		ClimateCond cc = climateCondition("T", ClimateCond::CT_Temperature, c.kind);
		answerDialog([&](QDialog &) {
			EXPECT_EQ(currentPage()->objectName(), c.page);
			if (c.kind != ClimateCond::CK_Sinus && c.kind != ClimateCond::CK_DoubleSinus)
				return;
			// isHidden() tells whether a widget itself was hidden. isVisible() would be false
			// throughout, as the dialog is never put on screen here.
			for (const char * name : secondWave)
				EXPECT_EQ(child<QWidget>(m_dialog, name)->isHidden(), !c.secondWaveShown) << name;
			// The preset buttons behave the opposite way to the second wave: offered for a single
			// sine, hidden for a double one.
			EXPECT_EQ(child<QWidget>(m_dialog, "pushButtonPresetDailyCycle")->isHidden(), c.secondWaveShown);
			EXPECT_EQ(child<QWidget>(m_dialog, "pushButtonPresetAnnualCycle")->isHidden(), c.secondWaveShown);
		});
		EXPECT_FALSE(m_dialog.edit(cc, -1));
	}
}


TEST_F(KorClimateConditionEditDialogTest, UnitLabelsFollowTheTypeAndNumbersStay) {
	// Labels next to absolute values. They are checked on all pages, not just the current one,
	// because findChild also reaches widgets on pages that are not shown.
	const std::vector<const char *> valueLabels = { "labelConstantValueUnit", "labelMeanValueUnit",
		"labelClipMinValueUnit", "labelClipMaxValueUnit", "labelFMUVariableUnit" };
	// Labels next to amplitudes and shifts, which are differences: for the temperature types they
	// read K where the value labels read C.
	const std::vector<const char *> differenceLabels = { "labelAmplitudeUnit", "labelAmplitudeUnit2", "labelShiftValueUnit" };
	const struct {
		ClimateCond::condition_t	type;
		const char *				valueUnit;
		const char *				differenceUnit;
	} cases[] = {
		{ ClimateCond::CT_Temperature, "C", "K" },
		{ ClimateCond::CT_SkyTemperature, "C", "K" },
		{ ClimateCond::CT_RelativeHumidity, "%", "%" },
		{ ClimateCond::CT_GasPressure, "Pa", "Pa" },
	};
	// Opens with valid sine parameters, so that OK can succeed after the type has been switched
	// several times.
	ClimateCond cc = climateCondition("Wave", ClimateCond::CT_Temperature, ClimateCond::CK_Sinus);
	cc.m_para[ClimateCond::CP_MeanValue] = ZEK::Parameter("MeanValue", 20, "C");
	cc.m_para[ClimateCond::CP_Amplitude1] = ZEK::Parameter("Amplitude1", 5, "K");
	cc.m_para[ClimateCond::CP_OscPeriod1] = ZEK::Parameter("OscPeriod1", 1, "d");
	cc.m_para[ClimateCond::CP_PhaseShift1] = ZEK::Parameter("PhaseShift1", 0, "h");
	answerDialog([&](QDialog & d) {
		for (const auto & c : cases) {
			SCOPED_TRACE(c.type);
			combo("comboBoxType")->setCurrentIndex(c.type);
			for (const char * name : valueLabels)
				EXPECT_EQ(label(name)->text(), c.valueUnit) << name;
			for (const char * name : differenceLabels)
				EXPECT_EQ(label(name)->text(), c.differenceUnit) << name;
			// The typed number stays and takes on the new unit; it is not converted. 20 C becomes
			// 20 %, not some equivalent of 293.15 K.
			EXPECT_EQ(lineEdit("lineEditMeanValue")->text(), "20");
			EXPECT_EQ(lineEdit("lineEditAmplitude")->text(), "5");
		}
		// The loop ends on gas pressure, so humidity is selected again to make the stored values
		// below predictable.
		combo("comboBoxType")->setCurrentIndex(ClimateCond::CT_RelativeHumidity);
		clickOk(d);
	});
	ASSERT_TRUE(m_dialog.edit(cc, -1));
	EXPECT_EQ(cc.m_type, ClimateCond::CT_RelativeHumidity);
	// The base unit of % is a fraction: 20 % gives 0.2 and 5 % gives 0.05. The period of 1 d is
	// 86400 s and does not depend on the type.
	EXPECT_EQ(setParameters(cc), (std::vector<std::string>{ "MeanValue=0.200000 [%]", "Amplitude1=0.050000 [%]",
		"OscPeriod1=86400.000000 [d]", "PhaseShift1=0.000000 [h]" }));
}


TEST_F(KorClimateConditionEditDialogTest, PresetsSetPeriodAndPhaseShiftOnly) {
	const struct {
		const char *	button;
		const char *	period;
		const char *	phaseShift;
		const char *	unit;
	} cases[] = {
		{ "pushButtonPresetDailyCycle", "1", "0.7", "d" },
		{ "pushButtonPresetAnnualCycle", "1", "0.67", "a" },
	};
	ClimateCond cc = climateCondition("Wave", ClimateCond::CT_Temperature, ClimateCond::CK_Sinus);
	answerDialog([&](QDialog &) {
		// Filled in before the presets are clicked, so that a preset which overwrote mean value or
		// amplitude would show up below.
		lineEdit("lineEditMeanValue")->setText("12");
		lineEdit("lineEditAmplitude")->setText("3");
		for (const auto & c : cases) {
			SCOPED_TRACE(c.button);
			child<QPushButton>(m_dialog, c.button)->click();
			EXPECT_EQ(lineEdit("lineEditPeriod")->text(), c.period);
			// Both presets write "1" as the period, so the unit is what proves that the second
			// click replaced the daily cycle.
			EXPECT_EQ(combo("comboBoxPeriod")->currentText(), c.unit);
			EXPECT_EQ(lineEdit("lineEditPhaseShift")->text(), c.phaseShift);
			EXPECT_EQ(combo("comboBoxPhaseShift")->currentText(), c.unit);
			EXPECT_EQ(lineEdit("lineEditMeanValue")->text(), "12");
			EXPECT_EQ(lineEdit("lineEditAmplitude")->text(), "3");
		}
	});
	EXPECT_FALSE(m_dialog.edit(cc, -1));
}


TEST_F(KorClimateConditionEditDialogTest, FmuVariableNameFollowsTheName) {
	// In the first name the blank becomes an underscore; in the second the blanks around the
	// hyphen disappear altogether.
	const struct {
		const char *	name;
		const char *	variable;
	} cases[] = {
		{ "Outdoor temperature", "ClimateCond.Outdoor_temperature" },
		{ "Room  - north", "ClimateCond.Room-north" },
	};
	ClimateCond cc = climateCondition("x", ClimateCond::CT_Temperature, ClimateCond::CK_External);
	answerDialog([&](QDialog &) {
		for (const auto & c : cases) {
			lineEdit("lineEditName")->setText(c.name);
			EXPECT_EQ(lineEdit("lineEditFMUVariableName")->text(), c.variable) << c.name;
		}
		EXPECT_TRUE(lineEdit("lineEditFMUVariableName")->isReadOnly());
	});
	EXPECT_FALSE(m_dialog.edit(cc, -1));
}


TEST_F(KorClimateConditionEditDialogTest, AcceptedConditionKeepsOnlyWhatItsKindStores) {
	// Carries more than a double sine stores: a shift value, a file name and a flag that the
	// accepted result must no longer contain.
	ClimateCond wave = climateCondition("Wave", ClimateCond::CT_Temperature, ClimateCond::CK_DoubleSinus);
	wave.m_para[ClimateCond::CP_MeanValue] = ZEK::Parameter("MeanValue", 20, "C");
	wave.m_para[ClimateCond::CP_Amplitude1] = ZEK::Parameter("Amplitude1", 5, "K");
	wave.m_para[ClimateCond::CP_OscPeriod1] = ZEK::Parameter("OscPeriod1", 1, "d");
	wave.m_para[ClimateCond::CP_PhaseShift1] = ZEK::Parameter("PhaseShift1", 0, "h");
	wave.m_para[ClimateCond::CP_Amplitude2] = ZEK::Parameter("Amplitude2", 10, "K");
	wave.m_para[ClimateCond::CP_OscPeriod2] = ZEK::Parameter("OscPeriod2", 1, "a");
	wave.m_para[ClimateCond::CP_PhaseShift2] = ZEK::Parameter("PhaseShift2", 0.5, "a");
	wave.m_para[ClimateCond::CP_ShiftValue] = ZEK::Parameter("ShiftValue", 1, "K");
	wave.m_filename = ZEK::Path("/data/old.ccd");
	wave.m_flag[ClimateCond::CF_ExtendData].set("ExtendData", true);

	// Works on a copy, because edit() changes its argument and the full condition is needed again
	// for the second run.
	ClimateCond constant = wave;
	answerDialog([&](QDialog & d) {
		combo("comboBoxKind")->setCurrentIndex(ClimateCond::CK_Constant);
		lineEdit("lineEditConstant")->setText("3");
		clickOk(d);
	});
	ASSERT_TRUE(m_dialog.edit(constant, -1));
	// The switch to a constant drops all wave parameters and the shift; 3 C is stored as 276.15 K.
	EXPECT_EQ(setParameters(constant), std::vector<std::string>{ "ConstantValue=276.150000 [C]" });
	EXPECT_FALSE(constant.m_filename.isValid());
	EXPECT_FALSE(constant.flagOn(ClimateCond::CF_ExtendData));

	ClimateCond doubleWave = wave;
	// OK without any change still tidies up: the seven wave parameters survive, ShiftValue does
	// not.
	answerDialog([&](QDialog & d) { clickOk(d); });
	ASSERT_TRUE(m_dialog.edit(doubleWave, -1));
	// A year counts as 365 days: 1 a = 365 * 86400 s = 31536000 s, and the phase shift of 0.5 a is
	// half of that.
	EXPECT_EQ(setParameters(doubleWave), (std::vector<std::string>{ "MeanValue=293.150000 [C]",
		"Amplitude1=5.000000 [K]", "OscPeriod1=86400.000000 [d]", "PhaseShift1=0.000000 [h]",
		"Amplitude2=10.000000 [K]", "OscPeriod2=31536000.000000 [a]", "PhaseShift2=15768000.000000 [a]" }));

	// the FMU default is the constant value, shown as such after a switch of the kind
	ClimateCond external = constant;
	// Starts from the constant accepted in the first run, whose 276.15 K must appear as 3 in the
	// FMU field. The new default of 4 goes back into the same ConstantValue slot as 277.15 K.
	answerDialog([&](QDialog & d) {
		combo("comboBoxKind")->setCurrentIndex(ClimateCond::CK_External);
		EXPECT_EQ(lineEdit("lineEditFMUVarDefault")->text(), "3");
		lineEdit("lineEditFMUVarDefault")->setText("4");
		clickOk(d);
	});
	ASSERT_TRUE(m_dialog.edit(external, -1));
	EXPECT_EQ(external.m_kind, ClimateCond::CK_External);
	EXPECT_EQ(setParameters(external), std::vector<std::string>{ "ConstantValue=277.150000 [C]" });
}


TEST_F(KorClimateConditionEditDialogTest, NameMustBeGivenAndUniqueInTheList) {
	// Fills the open project's own list, against which the dialog compares names. The trailing
	// blank in "V " is intentional.
	climateConditions() = { climateCondition("T", ClimateCond::CT_Temperature),
		climateCondition("V ", ClimateCond::CT_Temperature) };
	// The index names the entry being edited, which may keep its own name; -1 excludes none. Hence
	// "T" passes for entry 0 but collides for a new entry and for entry 1. Names are compared with
	// their blanks: "T " passes beside "T", while "V " matches the stored "V " and is quoted in
	// the message without the blank.
	const struct {
		int				index;
		const char *	name;
		const char *	message;
	} cases[] = {
		{ 0, "T", nullptr },
		{ -1, "T", "The ID name 'T' exists already. Please select a different ID name!" },
		{ 1, "T", "The ID name 'T' exists already. Please select a different ID name!" },
		{ -1, "T ", nullptr },
		{ -1, "V ", "The ID name 'V' exists already. Please select a different ID name!" },
		{ -1, " ", nullptr },
		{ -1, "", "Please enter an ID name!" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(std::to_string(c.index) + " '" + c.name + "'");
		// The boxes are collected over the whole test, so they are cleared for the size check of
		// each case.
		m_criticals.clear();
		ClimateCond cc = climateCondition("T", ClimateCond::CT_Temperature);
		// A valid constant value makes sure that the name is the one thing that can stop OK.
		cc.m_para[ClimateCond::CP_ConstantValue] = ZEK::Parameter("ConstantValue", 20, "C");
		answerDialog([&](QDialog & d) {
			lineEdit("lineEditName")->setText(c.name);
			clickOk(d);
		});
		const bool accepted = m_dialog.edit(cc, c.index);
		EXPECT_EQ(accepted, c.message == nullptr);
		if (c.message == nullptr) {
			EXPECT_TRUE(m_criticals.empty());
			// An accepted name is stored as typed, including a trailing blank.
			EXPECT_EQ(cc.m_name, c.name);
		}
		else {
			// Guards the access to element 0 below; a failure here ends the test, so later cases
			// do not run.
			ASSERT_EQ(m_criticals.size(), 1u);
			EXPECT_EQ(m_criticals[0].first, "Input error");
			EXPECT_EQ(m_criticals[0].second, c.message);
			// A refused edit must leave the caller's condition as it was.
			EXPECT_EQ(cc.m_name, "T");
		}
	}
}


TEST_F(KorClimateConditionEditDialogTest, KindChecksStopAtTheFirstFault) {
	// The file case has two faults, no path and a shift that is not a number; the single message
	// about the path shows that checking ends at the first one.
	const struct {
		ClimateCond::kind_t	kind;
		const char *		edit;
		const char *		text;
		const char *		message;
	} cases[] = {
		{ ClimateCond::CK_Constant, "lineEditConstant", "", "A valid numeric value is required." },
		{ ClimateCond::CK_Sinus, "lineEditAmplitude", "-1", "Amplitude must be a positive numeric value." },
		{ ClimateCond::CK_Sinus, "lineEditPeriod", "0", "A number is expected here." },
		{ ClimateCond::CK_DoubleSinus, "lineEditAmplitude2", "x", "Amplitude must be a positive numeric value." },
		{ ClimateCond::CK_TabulatedData, "lineEditShiftValue", "x", "Missing file path to climate data file." },
		{ ClimateCond::CK_External, "lineEditFMUVarDefault", "x", "A valid numeric value is required." },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.edit);
		m_criticals.clear();
		ClimateCond cc = climateCondition("W", ClimateCond::CT_Temperature, c.kind);
		// Valid values for all the sine and constant fields, whatever the kind, so that the field
		// changed below is the fault under test.
		cc.m_para[ClimateCond::CP_ConstantValue] = ZEK::Parameter("ConstantValue", 20, "C");
		cc.m_para[ClimateCond::CP_MeanValue] = ZEK::Parameter("MeanValue", 20, "C");
		cc.m_para[ClimateCond::CP_Amplitude1] = ZEK::Parameter("Amplitude1", 5, "K");
		cc.m_para[ClimateCond::CP_OscPeriod1] = ZEK::Parameter("OscPeriod1", 1, "d");
		cc.m_para[ClimateCond::CP_PhaseShift1] = ZEK::Parameter("PhaseShift1", 0, "h");
		cc.m_para[ClimateCond::CP_Amplitude2] = ZEK::Parameter("Amplitude2", 5, "K");
		cc.m_para[ClimateCond::CP_OscPeriod2] = ZEK::Parameter("OscPeriod2", 1, "a");
		cc.m_para[ClimateCond::CP_PhaseShift2] = ZEK::Parameter("PhaseShift2", 0, "a");
		const ClimateCond before = cc;
		answerDialog([&](QDialog & d) {
			// setText() is not held back by a validator, so text that could not be typed still
			// reaches the dialog's own checks.
			lineEdit(c.edit)->setText(c.text);
			clickOk(d);
		});
		EXPECT_FALSE(m_dialog.edit(cc, -1));
		// Comparing the whole list also proves that one press of OK brings up exactly one box.
		EXPECT_EQ(criticalTexts(), std::vector<QString>{ c.message });
		EXPECT_EQ(setParameters(cc), setParameters(before));
	}
}


TEST_F(KorClimateConditionEditDialogTest, ValueStoredInAnotherBaseUnitOpensAsEmptyField) {
	ClimateCond cc = climateCondition("T", ClimateCond::CT_Temperature);
	// A pressure in a temperature condition: Pa cannot be converted to C, so there is no number to
	// show.
	cc.m_para[ClimateCond::CP_ConstantValue] = ZEK::Parameter("ConstantValue", 100, "Pa");
	answerDialog([&](QDialog & d) {
		EXPECT_EQ(lineEdit("lineEditConstant")->text(), "");
		clickOk(d);
	});
	EXPECT_FALSE(m_dialog.edit(cc, -1));
	EXPECT_EQ(criticalTexts(), std::vector<QString>{ "A valid numeric value is required." });
	// The refused edit leaves the odd parameter in place rather than clearing it.
	EXPECT_EQ(cc.m_para[ClimateCond::CP_ConstantValue].IO_unit.name(), "Pa");
}
