/*
 * Tests the standard and the ASHRAE 160 wind-driven rain pages with their defaults, ranges,
 * presets and climate rows. SetUp brings both pages into a state that passes checkData, and the
 * tests then change a kind, a field or a reference and look at the effect. Results are read from
 * the enabled state of the rows, from the collected message boxes and from records filled by
 * storeData. Whenever a test loads an empty record again, it must also refill the climate rows
 * before checking.
 */
#include "test_KorBCKindFixture.h"

#include <Panelo/ValidatingLineEdit.h>
#include <Panelo/ValueInputComboBox.h>

#include "KorBoundaryConditionWidgetWindDrivenRain.h"
#include "KorBoundaryConditionWidgetWindDrivenRainASHRAE160.h"

namespace {

using namespace BCKindTest;

class KorBCKindRain : public Fixture {
protected:
	// The order matters: the project is loaded first, then each page gets its kind and an empty
	// record. The rows are filled last because setData loads the references of the record, which
	// here has none.
	void SetUp() override {
		loadEmptyProject();
		m_standard.setKind(BoundaryCond::BK_StandardRainModel);
		m_standard.setData(BoundaryCond());
		m_ashrae.setKind(BoundaryCond::BK_ASHRAE160RainModel);
		m_ashrae.setData(BoundaryCond());
		fillRows(m_standard);
		fillRows(m_ashrae);
	}
	/*! The location's climate data in every row of the rain model. */
	static void fillRows(QWidget & page) {
		KorCCSelectorWidget * sel = pageSelector(page);
		// RainFluxNormal is left out on purpose of this list; the imposed flux test relies on that
		// row still being empty.
		for (ClimateCond::condition_t t : { ClimateCond::CT_Temperature, ClimateCond::CT_RelativeHumidity,
			ClimateCond::CT_RainFluxHorizontal, ClimateCond::CT_WindDirection, ClimateCond::CT_WindVelocity })
		{
			// The stored reference has the form "[current location]::WindDirection".
			sel->setClimateCondition(t, ClimateCond::locationDataName(t));
		}
	}
	// The page is a parameter because both pages have fields of the same name, such as
	// lineEditMinRainTemp.
	Panelo::ValidatingLineEdit * edit(QWidget & page, const char * name) { return page.findChild<Panelo::ValidatingLineEdit *>(name); }
	Panelo::ValueInputComboBox * factor(const char * name) { return m_ashrae.findChild<Panelo::ValueInputComboBox *>(name); }
	/*! Standard rows: 0 Temperature, 1 RelativeHumidity, 2 RainFluxNormal, 3 RainFluxHorizontal,
		4 WindDirection, 5 WindVelocity. */
	QComboBox * row(int i) { return rowCombo(m_standard.findChild<KorCCSelectorWidget *>("widgetCCSelect"), i); }

	KorBoundaryConditionWidgetWindDrivenRain			m_standard;
	KorBoundaryConditionWidgetWindDrivenRainASHRAE160	m_ashrae;
};


TEST_F(KorBCKindRain, NewConditionsOpenWithTheirDefaults) {
	EXPECT_EQ(edit(m_standard, "lineEditExposureCoefficient")->text(), QString("1"));
	EXPECT_EQ(edit(m_standard, "lineEditMinRainTemp")->text(), QString("-2"));
	EXPECT_EQ(edit(m_standard, "lineEditSurfaceLiquidFraction")->text(), QString("1"));
	EXPECT_EQ(factor("comboBoxRainExposureFactor")->currentText(), QString("1"));
	EXPECT_EQ(factor("comboBoxRainDepositionFactor")->currentText(), QString("0.5"));
	EXPECT_EQ(edit(m_ashrae, "lineEditMinRainTemp")->text(), QString("-2"));
	EXPECT_TRUE(m_standard.findChild<QLabel *>("labelMinRainTemp")->text().endsWith(" [C]:"));
	EXPECT_EQ(m_ashrae.findChild<QLabel *>("labelRainExposureFactor")->toolTip(), QString("RainExposureFactor"));

	// Passes because SetUp has filled the climate rows; the default parameters are valid as they
	// stand.
	EXPECT_TRUE(m_standard.checkData());
	EXPECT_TRUE(m_ashrae.checkData());
	BoundaryCond s, a;
	m_standard.storeData(s);
	m_ashrae.storeData(a);
	EXPECT_EQ(s.m_para[BoundaryCond::BP_ExposureCoefficient].toString(false), "ExposureCoefficient = 1 -");
	EXPECT_EQ(s.m_para[BoundaryCond::BP_MinRainTemperature].toString(false), "MinRainTemperature = -2 C");
	EXPECT_EQ(s.m_para[BoundaryCond::BP_SurfaceLiquidFraction].toString(false), "SurfaceLiquidFraction = 1 -");
	EXPECT_EQ(a.m_para[BoundaryCond::BP_RainExposureFactor].toString(false), "RainExposureFactor = 1 -");
	EXPECT_EQ(a.m_para[BoundaryCond::BP_RainDepositionFactor].toString(false), "RainDepositionFactor = 0.5 -");
	EXPECT_EQ(a.m_ccReferences[ClimateCond::CT_WindDirection], "[current location]::WindDirection");
}


TEST_F(KorBCKindRain, KindDecidesBetweenNormalRainFluxAndTheRainModelRows) {
	const struct {
		int		kind;
		bool	normal, horizontal, direction, velocity;
	} cases[] = {
		{ BoundaryCond::BK_StandardRainModel, false, true, true, true },
		{ BoundaryCond::BK_ImposedFlux, true, false, false, false },
		{ BoundaryCond::BK_ASHRAE160RainModel, false, false, false, false }
	};
	// One page runs through all kinds without new data, so each setKind must also undo the row
	// states of the kind before it. Temperature, humidity and the exposure field stay enabled
	// throughout, even for the ASHRAE kind, which enables none of the other four rows.
	for (const auto & c : cases) {
		SCOPED_TRACE(KORVINA::KeywordList::Keyword("BoundaryCond::kind_t", c.kind));
		m_standard.setKind(c.kind);
		EXPECT_TRUE(row(0)->isEnabled());
		EXPECT_TRUE(row(1)->isEnabled());
		EXPECT_EQ(row(2)->isEnabled(), c.normal);
		EXPECT_EQ(row(3)->isEnabled(), c.horizontal);
		EXPECT_EQ(row(4)->isEnabled(), c.direction);
		EXPECT_EQ(row(5)->isEnabled(), c.velocity);
		EXPECT_TRUE(edit(m_standard, "lineEditExposureCoefficient")->isEnabled());
	}

	// imposed flux: the normal flux is required, the model rows are not read
	m_standard.setKind(BoundaryCond::BK_ImposedFlux);
	// The normal flux row was never filled, so this one message is expected and none about the
	// model rows.
	EXPECT_FALSE(m_standard.checkData());
	EXPECT_EQ(boxTexts(), std::vector<std::string>{ ccRequired("Rain flux density normal to the wall surface") });
	m_standard.findChild<KorCCSelectorWidget *>("widgetCCSelect")->setClimateCondition(ClimateCond::CT_RainFluxNormal, "0.01 L/m2s");
	BoundaryCond bc;
	m_standard.storeData(bc);
	EXPECT_EQ(bc.m_ccReferences[ClimateCond::CT_RainFluxNormal], "0.01 L/m2s");
	// SetUp filled the horizontal flux row, but a row the kind does not use must not reach the
	// record.
	EXPECT_TRUE(bc.m_ccReferences[ClimateCond::CT_RainFluxHorizontal].empty());
	// A parameter counts as present when its name is set; the exposure coefficient is stored for
	// imposed flux too.
	EXPECT_FALSE(bc.m_para[BoundaryCond::BP_ExposureCoefficient].name.empty());
}


TEST_F(KorBCKindRain, ParameterRanges) {
	// The lower limits differ: the standard exposure coefficient must be above 0, the ASHRAE
	// factors may be 0, and the surface liquid fraction starts at 1, so 0.5 fails while "1.0" and
	// 4 pass. The minimum rain temperature may be negative.
	const struct {
		bool			ashrae;
		const char *	input;
		const char *	text;
		bool			passes;
	} cases[] = {
		{ false, "lineEditExposureCoefficient", "0", false },
		{ false, "lineEditExposureCoefficient", "0.5", true },
		{ false, "lineEditMinRainTemp", "-30", true },
		{ false, "lineEditSurfaceLiquidFraction", "0.5", false },
		{ false, "lineEditSurfaceLiquidFraction", "1.0", true },
		{ false, "lineEditSurfaceLiquidFraction", "4", true },
		{ true, "comboBoxRainExposureFactor", "0", true },
		{ true, "comboBoxRainDepositionFactor", "0", true },
		{ true, "comboBoxRainDepositionFactor", "-0.1", false },
		{ true, "comboBoxRainExposureFactor", "", false },
		{ true, "lineEditSurfaceLiquidFraction", "0.5", false }
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(std::string(c.input) + " '" + c.text + "'");
		// The cast gives the conditional expression the common base type; without it the operands
		// would be two different page classes.
		KorBoundaryConditionAbstractWidget & page = c.ashrae ? static_cast<KorBoundaryConditionAbstractWidget &>(m_ashrae) : m_standard;
		// Resets the fields left by the preceding case. Otherwise the exposure "0" of the first
		// case would still be there and make the later "-30" case fail. The rows need refilling
		// afterwards.
		page.setData(BoundaryCond());
		fillRows(page);
		// The lookup by type tells the two input widgets apart: it yields null when the name
		// belongs to a line edit.
		if (Panelo::ValueInputComboBox * combo = page.findChild<Panelo::ValueInputComboBox *>(c.input))
			combo->setCurrentText(c.text);
		else
			edit(page, c.input)->setText(c.text);
		m_boxes.clear();
		EXPECT_EQ(page.checkData(), c.passes);
		// An invalid field must give exactly one box and a valid one none, so no second complaint
		// can go unnoticed.
		EXPECT_EQ(boxTexts(), c.passes ? std::vector<std::string>() : std::vector<std::string>{ INVALID_INPUT });
	}
	EXPECT_EQ(edit(m_standard, "lineEditSurfaceLiquidFraction")->m_toolTip, QString("A positive numeric value >= 1.0 is required."));
}


TEST_F(KorBCKindRain, ExposurePresetLeavesItsNumber) {
	Panelo::ValueInputComboBox * exposure = factor("comboBoxRainExposureFactor");
	const int preset = exposure->findText("1.5 - building height > 20 m, all exposure types");
	ASSERT_NE(preset, -1);
	EXPECT_EQ(exposure->count(), 7);
	EXPECT_EQ(factor("comboBoxRainDepositionFactor")->itemText(1), QString("0.50 - below low-slope roof"));
	exposure->setCurrentIndex(preset);
	// setCurrentIndex alone does not emit activated, the signal that stands for a user's choice,
	// so it is sent explicitly. Afterwards the description is gone and "1.5" remains.
	emit exposure->activated(preset);
	EXPECT_EQ(exposure->currentText(), QString("1.5"));
	BoundaryCond bc;
	m_ashrae.storeData(bc);
	EXPECT_EQ(bc.m_para[BoundaryCond::BP_RainExposureFactor].toString(false), "RainExposureFactor = 1.5 -");

	// stored factors open as stored
	bc.m_para[BoundaryCond::BP_RainDepositionFactor].set("RainDepositionFactor", 0.35, ZEK::Unit("-"));
	m_ashrae.setData(bc);
	EXPECT_EQ(exposure->currentText(), QString("1.5"));
	EXPECT_EQ(factor("comboBoxRainDepositionFactor")->currentText(), QString("0.35"));
}

} // namespace
