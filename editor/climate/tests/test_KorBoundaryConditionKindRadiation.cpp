/*
 * Exercises the long-wave and short-wave radiation pages through their controls. A typical test
 * sets the kind, loads a BoundaryCond with setData, changes child widgets or climate references,
 * and then reads the result from checkData and from a record filled by storeData. Both pages are
 * fixture members, so each test gets fresh ones on an empty project. What a rejected input reports
 * is counted in m_boxes and compared through boxTexts. The last test leaves the pages aside and
 * calls their static preset functions on plain combo boxes.
 */
#include "test_KorBCKindFixture.h"

#include <QCheckBox>

#include <Panelo/ValueInputComboBox.h>

#include "KorBoundaryConditionWidgetLongWaveRadiation.h"
#include "KorBoundaryConditionWidgetShortWaveRadiation.h"

namespace {

using namespace BCKindTest;

class KorBCKindRadiation : public Fixture {
protected:
	// Runs after the two page members have been constructed, so the pages already exist when this
	// load takes place.
	void SetUp() override { loadEmptyProject(); }

	// Controls are looked up by object name. findChild returns null for an unknown name, so
	// renaming a control in a page still compiles here and fails only when the test runs.
	Panelo::ValueInputComboBox * emission() { return m_longWave.findChild<Panelo::ValueInputComboBox *>("comboBoxSurfaceEmission"); }
	Panelo::ValueInputComboBox * absorption() { return m_shortWave.findChild<Panelo::ValueInputComboBox *>("comboBoxAbsorptionCoeff"); }
	QCheckBox * groundBox() { return m_longWave.findChild<QCheckBox *>("checkBoxGroundEmission"); }
	// Both pages call their selector widgetCCSelect, so the search has to start from the page that
	// is meant.
	KorCCSelectorWidget * longWaveSelector() { return m_longWave.findChild<KorCCSelectorWidget *>("widgetCCSelect"); }
	KorCCSelectorWidget * shortWaveSelector() { return m_shortWave.findChild<KorCCSelectorWidget *>("widgetCCSelect"); }
	/*! Long-wave rows: 0 LWRadiationFlux, 1 LWRadiationSkyEmission, 2 LWRadiationGroundEmission. */
	QComboBox * longWaveRow(int i) { return rowCombo(longWaveSelector(), i); }

	KorBoundaryConditionWidgetLongWaveRadiation		m_longWave;
	KorBoundaryConditionWidgetShortWaveRadiation	m_shortWave;
};


TEST_F(KorBCKindRadiation, NewConditionsOpenWithTheirDefaultCoefficientAndStoreIt) {
	m_longWave.setKind(BoundaryCond::BK_ImposedFlux);
	m_longWave.setData(BoundaryCond());
	m_shortWave.setKind(BoundaryCond::BK_StandardRadiationModel);
	m_shortWave.setData(BoundaryCond());
	EXPECT_EQ(emission()->currentText(), QString("0.9"));
	EXPECT_EQ(absorption()->currentText(), QString("0.6"));

	// Nothing was typed, yet the defaults on display must reach the records: emission 0.9 and
	// absorption 0.6, each with its parameter name and the unit "-".
	BoundaryCond lw, sw;
	m_longWave.storeData(lw);
	m_shortWave.storeData(sw);
	EXPECT_EQ(lw.m_para[BoundaryCond::BP_SurfaceEmissionCoefficient].toString(false), "SurfaceEmissionCoefficient = 0.9 -");
	EXPECT_EQ(sw.m_para[BoundaryCond::BP_SurfaceAbsorptionCoefficient].toString(false), "SurfaceAbsorptionCoefficient = 0.6 -");
	EXPECT_EQ(m_longWave.findChild<QLabel *>("labelSurfaceEmission")->toolTip(), QString("SurfaceEmissionCoefficient"));
	EXPECT_TRUE(m_shortWave.findChild<QLabel *>("labelAbsorptionCoeff")->text().endsWith(" [-]:"));
}


TEST_F(KorBCKindRadiation, PresetPutsItsValueInTheUsersNumberFormat) {
	// The default locale applies to the whole process. It is set before the page is filled, so the
	// German decimal comma is in force when the preset number is written.
	QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
	m_longWave.setKind(BoundaryCond::BK_ImposedFlux);
	m_longWave.setData(BoundaryCond());
	// With the flux row filled, the later checkData result turns on the coefficient.
	longWaveSelector()->setClimateCondition(ClimateCond::CT_LWRadiationFlux, "100 W/m2");
	const int copper = emission()->findText("0.04 - Copper polished");
	ASSERT_NE(copper, -1);
	emission()->setCurrentIndex(copper);
	// Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is sent
	// by hand. It makes the page replace "0.04 - Copper polished" by the bare number "0,04".
	emit emission()->activated(copper);
	EXPECT_EQ(emission()->currentText(), QString("0,04"));
	EXPECT_TRUE(m_longWave.checkData());
	BoundaryCond bc;
	m_longWave.storeData(bc);
	EXPECT_DOUBLE_EQ(bc.m_para[BoundaryCond::BP_SurfaceEmissionCoefficient].value, 0.04);
}


TEST_F(KorBCKindRadiation, CoefficientsAcceptZeroToOne) {
	const struct {
		const char *	text;
		bool			passes;
	} cases[] = { { "0", true }, { "1", true }, { "0.5", true }, { "1.01", false }, { "-0.01", false }, { "", false }, { "dark", false } };
	m_longWave.setKind(BoundaryCond::BK_ImposedFlux);
	m_longWave.setData(BoundaryCond());
	longWaveSelector()->setClimateCondition(ClimateCond::CT_LWRadiationFlux, "100 W/m2");
	// This kind hides the short-wave climate row, so no reference has to be set for the page to
	// pass.
	m_shortWave.setKind(BoundaryCond::BK_StandardRadiationModel);
	m_shortWave.setData(BoundaryCond());
	for (const auto & c : cases) {
		SCOPED_TRACE(c.text);
		// Boxes of the preceding case must not count towards the 0 or 2 expected below.
		m_boxes.clear();
		emission()->setCurrentText(c.text);
		absorption()->setCurrentText(c.text);
		EXPECT_EQ(m_longWave.checkData(), c.passes);
		EXPECT_EQ(m_shortWave.checkData(), c.passes);
		// Each page reports a bad coefficient with one box, which makes two for the pair.
		EXPECT_EQ(m_boxes.size(), c.passes ? 0u : 2u);
		if (!c.passes) {
			EXPECT_EQ(boxTexts().front(), INVALID_INPUT);
		}
	}
}


TEST_F(KorBCKindRadiation, GroundRowIsOfferedOnlyWithTheBoxChecked) {
	BoundaryCond bc;
	bc.m_ccReferences[ClimateCond::CT_LWRadiationGroundEmission] = "300 W/m2";
	bc.m_flag[BoundaryCond::BF_IncludeGround].set("IncludeGround", false);
	m_longWave.setKind(BoundaryCond::BK_LongWaveComponents);
	m_longWave.setData(bc);
	EXPECT_FALSE(groundBox()->isChecked());
	// isHidden reports the explicit hidden state and therefore works on a page that is never
	// shown; isVisible would be false for every row here.
	EXPECT_TRUE(longWaveRow(0)->isHidden());
	EXPECT_FALSE(longWaveRow(1)->isHidden());
	EXPECT_TRUE(longWaveRow(2)->isHidden());

	longWaveSelector()->setClimateCondition(ClimateCond::CT_LWRadiationSkyEmission, "[current location]::LWRadiationSkyEmission");
	EXPECT_TRUE(m_longWave.checkData());
	BoundaryCond s;
	m_longWave.storeData(s);
	// The loaded record named "300 W/m2" for the ground, but its row is hidden, so storeData
	// leaves that reference empty in the fresh record.
	EXPECT_TRUE(s.m_ccReferences[ClimateCond::CT_LWRadiationGroundEmission].empty());
	EXPECT_EQ(s.m_ccReferences[ClimateCond::CT_LWRadiationSkyEmission], "[current location]::LWRadiationSkyEmission");
	// the box left as shown keeps the flag as read ("false" written out)
	EXPECT_EQ(s.m_flag[BoundaryCond::BF_IncludeGround].name, "IncludeGround");
	EXPECT_FALSE(s.m_flag[BoundaryCond::BF_IncludeGround].state);
}


TEST_F(KorBCKindRadiation, GroundBoxShowsItsRowForImposedFluxToo) {
	m_longWave.setKind(BoundaryCond::BK_ImposedFlux);
	m_longWave.setData(BoundaryCond());
	longWaveSelector()->setClimateCondition(ClimateCond::CT_LWRadiationFlux, "100 W/m2");
	groundBox()->setChecked(true);
	EXPECT_FALSE(longWaveRow(2)->isHidden());
	EXPECT_TRUE(longWaveRow(2)->isEnabled());
	// Checking the box makes the ground reference mandatory. The flux is already set, so the
	// ground row accounts for the single message.
	EXPECT_FALSE(m_longWave.checkData());
	EXPECT_EQ(boxTexts(), std::vector<std::string>{ ccRequired("Heat emission/counter radiation from surrounding ground") });

	longWaveSelector()->setClimateCondition(ClimateCond::CT_LWRadiationGroundEmission, "300 W/m2");
	BoundaryCond s;
	m_longWave.storeData(s);
	EXPECT_EQ(s.m_ccReferences[ClimateCond::CT_LWRadiationGroundEmission], "300 W/m2");
	EXPECT_TRUE(s.flagOn(BoundaryCond::BF_IncludeGround));
	EXPECT_EQ(s.m_flag[BoundaryCond::BF_IncludeGround].name, "IncludeGround");

	// a stored flag opens with its row, whatever the kind showed before
	m_longWave.setKind(BoundaryCond::BK_LongWaveComponents);
	m_longWave.setData(s);
	EXPECT_TRUE(groundBox()->isChecked());
	EXPECT_FALSE(longWaveRow(2)->isHidden());
}


TEST_F(KorBCKindRadiation, ShortWaveRowBelongsToTheImposedFlux) {
	BoundaryCond bc;
	bc.m_ccReferences[ClimateCond::CT_SWRadiationImposed] = "400 W/m2";
	m_shortWave.setKind(BoundaryCond::BK_StandardRadiationModel);
	m_shortWave.setData(bc);
	// Under the standard model the row gives way to an info label, and the "400 W/m2" in the
	// loaded record is not stored.
	EXPECT_TRUE(rowCombo(shortWaveSelector(), 0)->isHidden());
	EXPECT_FALSE(m_shortWave.findChild<QLabel *>("labelShwRadCCInfo")->isHidden());
	BoundaryCond s;
	m_shortWave.storeData(s);
	EXPECT_TRUE(s.m_ccReferences[ClimateCond::CT_SWRadiationImposed].empty());

	// Only the kind changes here, without another setData. The reference must come back, so the
	// page has to keep it while its row is hidden.
	m_shortWave.setKind(BoundaryCond::BK_ImposedFlux);
	EXPECT_TRUE(m_shortWave.findChild<QLabel *>("labelShwRadCCInfo")->isHidden());
	m_shortWave.storeData(s);
	EXPECT_EQ(s.m_ccReferences[ClimateCond::CT_SWRadiationImposed], "400 W/m2");
	// Loading an empty record clears the kept reference but leaves the kind as imposed flux, so
	// the row is now reported as missing.
	m_shortWave.setData(BoundaryCond());
	EXPECT_FALSE(m_shortWave.checkData());
	EXPECT_EQ(boxTexts(), std::vector<std::string>{ ccRequired("Short wave radiation (global, oriented to wall)") });
}


TEST_F(KorBCKindRadiation, PresetFunctionsOnlyAppend) {
	const struct {
		const char *	name;
		void			(*add)(QComboBox *);
		int				count;
		const char *	first;
	} cases[] = {
		{ "emissivity", &KorBoundaryConditionWidgetLongWaveRadiation::addEmissivityPresets, 11, "0.9 - most surfaces" },
		{ "absorption", &KorBoundaryConditionWidgetShortWaveRadiation::addAbsorptionPresets, 9, "Light colored paint - 0.4" }
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		QComboBox combo;
		combo.setEditable(true);
		// Qt makes the first item current when an empty combo box is filled, which would overwrite
		// the edit text. The preset functions must leave "0.7" standing.
		combo.setEditText("0.7");
		c.add(&combo);
		// The second call shows that nothing is cleared: 11 emissivity presets become 22, and the
		// second block starts at index 11 with the same first text.
		c.add(&combo);
		EXPECT_EQ(combo.count(), 2 * c.count);
		EXPECT_EQ(combo.itemText(0), QString(c.first));
		EXPECT_EQ(combo.itemText(c.count), QString(c.first));
		EXPECT_EQ(combo.currentText(), QString("0.7"));
	}
	QComboBox combo;
	KorBoundaryConditionWidgetLongWaveRadiation::addEmissivityPresets(&combo);
	// The number is held as item data, so it can be read without parsing the item text.
	EXPECT_DOUBLE_EQ(combo.itemData(combo.findText("0.04 - Copper polished")).toDouble(), 0.04);
	EXPECT_EQ(combo.itemText(10), QString("0.27 - Iron sheet lined with zinc"));
}

} // namespace
