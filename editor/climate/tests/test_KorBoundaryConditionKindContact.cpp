/*
 * Puts the solution contact, water contact, VOC diffusion and vapour diffusion pages through the
 * steps of an edit: set the kind, load a record, change widgets found by object name, then look at
 * what checkData() reports and storeData() writes. The kind decides which rows and fields count,
 * so it is set before the record is loaded. Messages gather in m_boxes across checks until a test
 * clears it. The vapour diffusion tests load a project with contact conditions, because that page
 * offers a choice from them.
 */
#include "test_KorBCKindFixture.h"

#include <QCheckBox>
#include <QRadioButton>

#include <Panelo/ValidatingLineEdit.h>

#include "KorBoundaryConditionWidgetSolutionContact.h"
#include "KorBoundaryConditionWidgetVapDiff.h"
#include "KorBoundaryConditionWidgetVOCDiffusion.h"
#include "KorBoundaryConditionWidgetWaterContact.h"

namespace {

using namespace BCKindTest;

class KorBCKindContact : public Fixture {
protected:
	void SetUp() override { loadEmptyProject(); }
};


// For each kind one of water flux and pressure head is demanded and the other left alone. Each
// page is first checked with the required row empty, then with it filled, while the other row
// stays empty throughout.
TEST_F(KorBCKindContact, SolutionAndWaterContactAskForPressureHeadOrWaterFluxByKind) {
	const struct {
		int					kind;
		ClimateCond::condition_t	required;	// the row of the kind
		ClimateCond::condition_t	ignored;	// the row left out
	} cases[] = {
		{ BoundaryCond::BK_ImposedFlux, ClimateCond::CT_WaterFlux, ClimateCond::CT_PressureHead },
		{ BoundaryCond::BK_SurfaceValue, ClimateCond::CT_PressureHead, ClimateCond::CT_WaterFlux },
		{ BoundaryCond::BK_HydrostaticProfile, ClimateCond::CT_PressureHead, ClimateCond::CT_WaterFlux }
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(KORVINA::KeywordList::Keyword("BoundaryCond::kind_t", c.kind));
		// New pages for each kind, so no row filled for the previous kind can carry over.
		KorBoundaryConditionWidgetSolutionContact solution;
		KorBoundaryConditionWidgetWaterContact water;
		for (KorBoundaryConditionAbstractWidget * page : std::initializer_list<KorBoundaryConditionAbstractWidget *>{ &solution, &water }) {
			SCOPED_TRACE(page->metaObject()->className());
			BoundaryCond bc;
			// The record holds a value the kind has no use for, such as a pressure head of "-1 m"
			// for BK_ImposedFlux.
			bc.m_ccReferences[c.ignored] = c.ignored == ClimateCond::CT_WaterFlux ? "0.001 kg/m2s" : "-1 m";
			page->setKind(c.kind);
			page->setData(bc);
			KorCCSelectorWidget * sel = pageSelector(*page);
			// Filled so that the single message expected below can only concern the required row.
			sel->setClimateCondition(ClimateCond::CT_Temperature, "20 C");
			sel->setClimateCondition(c.ignored, "");	// left at the placeholder: not checked
			m_boxes.clear();
			EXPECT_FALSE(page->checkData());
			// The whole list is compared, so exactly one box may appear. The solution page still
			// lacks its concentration here, yet only the first gap is reported.
			EXPECT_EQ(boxTexts(), std::vector<std::string>{ ccRequired(c.required == ClimateCond::CT_WaterFlux ? "Imposed moisture flux" : "Pressure head") });

			sel->setClimateCondition(c.required, c.required == ClimateCond::CT_WaterFlux ? "0.001 kg/m2s" : "-1 m");
			m_boxes.clear();
			// The missing concentration comes to light only now, after the row checked before it
			// has been filled.
			if (page == &solution) {
				// the concentration is required for every kind
				EXPECT_FALSE(page->checkData());
				EXPECT_EQ(boxTexts(), std::vector<std::string>{ ccRequired("Solution concentration (molality)") });
				sel->setClimateCondition(ClimateCond::CT_SolutionConcentration, "0.5 mol/kg");
				m_boxes.clear();
			}
			EXPECT_TRUE(page->checkData());
			EXPECT_TRUE(m_boxes.empty());

			// Stored into an empty record, so whatever is found in it was put there by the page.
			BoundaryCond s;
			page->storeData(s);
			EXPECT_FALSE(s.m_ccReferences[c.required].empty());
			EXPECT_TRUE(s.m_ccReferences[c.ignored].empty());
			EXPECT_EQ(s.m_ccReferences[ClimateCond::CT_Temperature], "20 C");
		}
	}
}


// The coefficient has to be greater than 0: 0.002 passes, while 0 and an empty text are refused.
// Both the density row and the coefficient count only for BK_Exchange.
TEST_F(KorBCKindContact, VOCNeedsDensityAndAPositiveCoefficientInMetresPerSecond) {
	KorBoundaryConditionWidgetVOCDiffusion page;
	Panelo::ValidatingLineEdit * exchange = page.findChild<Panelo::ValidatingLineEdit *>("lineEditExchange");
	// Read before any kind is set, so the label needs its unit from construction on.
	EXPECT_EQ(page.findChild<QLabel *>("labelExchange")->text(), QString("Mass transfer coefficient [m/s]:"));
	page.setKind(BoundaryCond::BK_Exchange);
	page.setData(BoundaryCond());
	exchange->setText("0.002");
	EXPECT_FALSE(page.checkData());
	EXPECT_EQ(boxTexts(), std::vector<std::string>{ ccRequired("VOC density (concentration) in gas phase") });

	m_boxes.clear();
	pageSelector(page)->setClimateCondition(ClimateCond::CT_VOCDensity, "10 µg/m3");
	EXPECT_TRUE(page.checkData());	// the temperature may stay empty
	BoundaryCond bc;
	// The target already has a temperature. The empty row must clear it, which a target without
	// one could not show.
	bc.m_ccReferences[ClimateCond::CT_Temperature] = "old";
	page.storeData(bc);
	EXPECT_TRUE(bc.m_ccReferences[ClimateCond::CT_Temperature].empty());
	EXPECT_EQ(bc.m_para[BoundaryCond::BP_ExchangeCoefficient].toString(false), "ExchangeCoefficient = 0.002 m/s");

	for (const char * text : { "0", "" }) {
		SCOPED_TRACE(text);
		m_boxes.clear();
		exchange->setText(text);
		EXPECT_FALSE(page.checkData());
		EXPECT_EQ(boxTexts(), std::vector<std::string>{ INVALID_INPUT });
	}

	// a kind other than Exchange switches everything off
	page.setKind(BoundaryCond::BK_SurfaceValue);
	// The exchange field still holds the empty text refused a moment ago, so passing now means
	// that the field is no longer checked.
	m_boxes.clear();
	EXPECT_TRUE(page.checkData());
	// The density row was filled with "10 µg/m3" above; under this kind it must not reach the
	// record.
	BoundaryCond none;
	page.storeData(none);
	EXPECT_TRUE(none.m_para[BoundaryCond::BP_ExchangeCoefficient].name.empty());
	EXPECT_TRUE(none.m_ccReferences[ClimateCond::CT_VOCDensity].empty());
}


/*! Contact conditions "Foil 1" (foil), "Air" (air-material boundary) and "Foil 2" (adaptive foil). */
class KorBCKindVapDiff : public Fixture {
protected:
	void SetUp() override {
		KORVINA::Project p;
		// The order counts: the page identifies a contact condition by its position here, which
		// makes "Foil 1" 0 and "Foil 2" 2.
		p.m_conditions.m_contactConditions = {
			contactCond(KORVINA::ContactCond::CT_Foil, "Foil 1"),
			contactCond(KORVINA::ContactCond::CT_AirMaterialBoundary, "Air"),
			contactCond(KORVINA::ContactCond::CT_FoilAdaptive, "Foil 2")
		};
		loadProject(p);
	}
	// Fills all four rows whether or not the kind uses them. A check then fails only for what the
	// test itself changes, and stored() shows which rows the kind lets through.
	void open(int kind, const BoundaryCond & bc = BoundaryCond()) {
		m_page.setKind(kind);
		m_page.setData(bc);
		KorCCSelectorWidget * sel = pageSelector(m_page);
		sel->setClimateCondition(ClimateCond::CT_Temperature, "20 C");
		sel->setClimateCondition(ClimateCond::CT_RelativeHumidity, "50 %");
		sel->setClimateCondition(ClimateCond::CT_VaporPressure, "1200 Pa");
		sel->setClimateCondition(ClimateCond::CT_WindVelocity, "2 m/s");
	}
	Panelo::ValidatingLineEdit * edit(const char * name) { return m_page.findChild<Panelo::ValidatingLineEdit *>(name); }
	QComboBox * contacts() { return m_page.findChild<QComboBox *>("comboBoxContactCondition"); }
	QRadioButton * radio(const char * name) { return m_page.findChild<QRadioButton *>(name); }
	BoundaryCond stored() {
		BoundaryCond bc;
		m_page.storeData(bc);
		return bc;
	}
	/*! Rows: 0 Temperature, 1 RelativeHumidity, 2 VaporPressure, 3 WindVelocity. */
	QComboBox * row(int i) { return rowCombo(pageSelector(m_page), i); }

	// Built together with the fixture, before SetUp() loads the project, so the contact conditions
	// cannot be known to its constructor.
	KorBoundaryConditionWidgetVapDiff m_page;
};


// A record without parameters shows presets instead of empty fields, and storing writes only those
// presets the kind uses.
TEST_F(KorBCKindVapDiff, RecordWithoutParametersOpensWithDefaults) {
	open(BoundaryCond::BK_Exchange);
	EXPECT_EQ(edit("lineEditExchange")->text(), QString("1e-08"));
	EXPECT_EQ(edit("lineEditExchangeSlope")->text(), QString("0"));
	EXPECT_EQ(edit("lineEditExchangeExp")->text(), QString("0"));
	EXPECT_EQ(edit("lineEditSdValue")->text(), QString("0"));
	EXPECT_EQ(m_page.findChild<QLabel *>("labelExchangeSlope")->toolTip(), QString("ExchangeSlope"));
	EXPECT_TRUE(m_page.findChild<QLabel *>("labelExchangeSlope")->text().endsWith(" [s2/m2]:"));

	// Exchange: coefficient and sd-value only; the sd-value 0 passes
	EXPECT_FALSE(edit("lineEditExchangeSlope")->isEnabled());
	EXPECT_FALSE(edit("lineEditExchangeExp")->isEnabled());
	EXPECT_TRUE(m_page.checkData());
	BoundaryCond bc = stored();
	EXPECT_EQ(bc.m_para[BoundaryCond::BP_ExchangeCoefficient].toString(false), "ExchangeCoefficient = 1e-08 s/m");
	EXPECT_EQ(bc.m_para[BoundaryCond::BP_SDValue].toString(false), "SDValue = 0 m");
	// An empty name means that a parameter is not set. The disabled fields show 0, but that 0 is
	// not written.
	EXPECT_TRUE(bc.m_para[BoundaryCond::BP_ExchangeSlope].name.empty());
	EXPECT_TRUE(bc.m_para[BoundaryCond::BP_ExchangeExponent].name.empty());
	// open() put "2 m/s" into this row; plain exchange leaves it out.
	EXPECT_TRUE(bc.m_ccReferences[ClimateCond::CT_WindVelocity].empty());
}


// The two ranges treat 0 differently: the slope may be 0 but not -0.5, whereas the coefficient
// must lie above 0.
TEST_F(KorBCKindVapDiff, VelocityDependentExchangeTakesSlopeZeroAndRefusesExchangeZero) {
	open(BoundaryCond::BK_ExchangeVelocity);
	EXPECT_TRUE(edit("lineEditExchangeSlope")->isEnabled());
	// the preset slope 0 (no wind dependence) is one the solver takes
	EXPECT_TRUE(m_page.checkData());
	EXPECT_EQ(boxTexts(), std::vector<std::string>());
	EXPECT_EQ(stored().m_para[BoundaryCond::BP_ExchangeSlope].toString(false), "ExchangeSlope = 0 s2/m2");
	edit("lineEditExchangeSlope")->setText("-0.5");
	EXPECT_FALSE(m_page.checkData());
	EXPECT_EQ(boxTexts(), std::vector<std::string>{ INVALID_INPUT });

	m_boxes.clear();
	edit("lineEditExchangeSlope")->setText("0.5");
	EXPECT_TRUE(m_page.checkData());
	EXPECT_EQ(stored().m_para[BoundaryCond::BP_ExchangeSlope].toString(false), "ExchangeSlope = 0.5 s2/m2");
	EXPECT_EQ(stored().m_ccReferences[ClimateCond::CT_WindVelocity], "2 m/s");

	edit("lineEditExchange")->setText("0");
	EXPECT_FALSE(m_page.checkData());
	// m_boxes was last cleared before the successful check, so a count of one also shows that this
	// check raised no box.
	EXPECT_EQ(m_boxes.size(), 1u);
}


// Both rows are filled by open(), so the check box alone decides which of the two references is
// stored.
TEST_F(KorBCKindVapDiff, VapourPressureReplacesTheHumidityRow) {
	open(BoundaryCond::BK_Exchange);
	EXPECT_TRUE(row(1)->isEnabled());
	EXPECT_FALSE(row(2)->isEnabled());
	// Off is stored as no flag at all, not as a flag set to false.
	EXPECT_TRUE(stored().m_flag[BoundaryCond::BF_UseVaporPressure].name.empty());

	m_page.findChild<QCheckBox *>("checkBoxVapPress")->setChecked(true);
	EXPECT_FALSE(row(1)->isEnabled());
	EXPECT_TRUE(row(2)->isEnabled());
	BoundaryCond bc = stored();
	EXPECT_TRUE(bc.flagOn(BoundaryCond::BF_UseVaporPressure));
	EXPECT_EQ(bc.m_flag[BoundaryCond::BF_UseVaporPressure].name, "UseVaporPressure");
	EXPECT_EQ(bc.m_ccReferences[ClimateCond::CT_VaporPressure], "1200 Pa");
	EXPECT_TRUE(bc.m_ccReferences[ClimateCond::CT_RelativeHumidity].empty());

	// the stored flag opens the same way
	m_page.setKind(BoundaryCond::BK_Exchange);
	// The box is still ticked from above. Clearing it makes sure that the tick found afterwards
	// comes from the record.
	m_page.findChild<QCheckBox *>("checkBoxVapPress")->setChecked(false);
	m_page.setData(bc);
	EXPECT_TRUE(m_page.findChild<QCheckBox *>("checkBoxVapPress")->isChecked());
	EXPECT_FALSE(row(1)->isEnabled());
	EXPECT_TRUE(row(2)->isEnabled());
}


// The list offers foils and adaptive foils only, and a stored name outside the list must survive
// an edit that does not touch the choice.
TEST_F(KorBCKindVapDiff, ContactConditionMustBeAFoilOfTheProject) {
	open(BoundaryCond::BK_Exchange);
	QStringList items;
	// Text and data are joined to compare both at once. The data is the position in the project,
	// so the left-out "Air" still counts and "Foil 2" has 2; "None" has -1.
	for (int i = 0; i < contacts()->count(); ++i)
		items << contacts()->itemText(i) + "=" + contacts()->itemData(i).toString();
	EXPECT_EQ(items, QStringList({ "None=-1", "Foil 1=0", "Foil 2=2" }));

	const struct {
		const char *	reference;
		// Whether the contact condition button is on after loading. It also settles which of the
		// two inputs is enabled.
		bool			contactChosen;
		const char *	storedReference;
	} cases[] = {
		{ "Foil 2", true, "Foil 2" },
		// shown as the sd-value choice; left as shown, the name stays as read
		{ "Gone", false, "Gone" },		// no longer in the project
		{ "Air", false, "Air" },		// not a foil
		{ "foil 1", false, "foil 1" },	// names compare case-sensitively
		{ "", false, "" }
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.reference);
		BoundaryCond bc;
		bc.m_contactConditionName = c.reference;
		// The page is reused, so "Gone" following "Foil 2" also shows that the earlier selection
		// is dropped.
		open(BoundaryCond::BK_Exchange, bc);
		EXPECT_EQ(radio("radioButtonContactCondition")->isChecked(), c.contactChosen);
		EXPECT_EQ(radio("radioButtonSdValue")->isChecked(), !c.contactChosen);
		EXPECT_EQ(contacts()->currentText(), c.contactChosen ? QString(c.reference) : QString("None"));
		EXPECT_EQ(contacts()->isEnabled(), c.contactChosen);
		EXPECT_EQ(edit("lineEditSdValue")->isEnabled(), !c.contactChosen);
		// The target record starts empty, so a name such as "Gone", which the combo box does not
		// show, must have been remembered by the page since loading.
		EXPECT_EQ(stored().m_contactConditionName, c.storedReference);
	}

	// "ContactCondition" with "None" selected stores nothing
	radio("radioButtonContactCondition")->setChecked(true);
	contacts()->setCurrentIndex(0);
	EXPECT_TRUE(stored().m_contactConditionName.empty());
}

} // namespace
