/*
 * Checks the page for pipe collector records: how a loaded record settles the model type, and how
 * model type, glycol kind and the box for another interface switch rows and fields. Loading goes
 * through setData(); after that the tests work the widgets and compare the results of checkData()
 * and storeData(). A value left untouched is stored as it was read, with its unit, whereas an
 * edited one gets the unit of its field, so several tests store once before and once after an
 * edit. The interfaces on offer come from the project, which the fixture therefore fills with
 * pipes and interfaces.
 */
#include "test_KorBCKindFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>

#include <Panelo/ValidatingLineEdit.h>

#include "KorBoundaryConditionWidgetHeatCondPipeModel.h"

namespace {

using namespace BCKindTest;

/*! Pipe collectors "Pipe A" and "Pipe B", a surface condition and four interfaces:
	"Only A" holds Pipe A alone, "With B" a surface condition and Pipe B, "No pipe" only the
	surface condition, "A and B" both pipes. */
class KorBCKindPipeModel : public Fixture {
protected:
	void SetUp() override {
		KORVINA::Project p;
		// Interfaces refer to these conditions by name, so the names must match those in the
		// interface list below.
		p.m_conditions.m_boundaryConditions = {
			pipe("Pipe A"), pipe("Pipe B"),
			boundaryCond(BoundaryCond::BT_HeatConduction, BoundaryCond::BK_Exchange, "Surface")
		};
		// The positions are tested as well: "A and B" is expected at 3.
		p.m_conditions.m_interfaces = {
			interface("Only A", { "Pipe A" }),
			interface("With B", { "Surface", "Pipe B" }),
			interface("No pipe", { "Surface" }),
			interface("A and B", { "Pipe A", "Pipe B" })
		};
		loadProject(p);
		// The page must be visible and active for QApplication::focusWidget() to return the field
		// that checkData() moves to.
		m_page.show();
		QApplication::setActiveWindow(&m_page);
	}

	// The name decides how the page treats the record: "Pipe A" counts as the condition of that
	// name in the project, an unknown name as one not yet added.
	static BoundaryCond pipe(const std::string & name) {
		return boundaryCond(BoundaryCond::BT_HeatConduction, BoundaryCond::BK_PipeCollectorModel, name);
	}
	/*! Selects the model type by its entry text. */
	void chooseModel(const QString & text) {
		QComboBox * c = combo("comboBoxPipeModelType");
		// A failing ASSERT_NE leaves this helper only. The calling test would go on with the model
		// selected before.
		ASSERT_NE(c->findText(text), -1);
		c->setCurrentIndex(c->findText(text));
	}
	// Apart from type, kind and name the target is empty, so its contents come from the page,
	// including what the page remembers from the last setData().
	BoundaryCond stored() {
		BoundaryCond bc = pipe("Edited");
		m_page.storeData(bc);
		return bc;
	}
	QComboBox * combo(const char * name) { return m_page.findChild<QComboBox *>(name); }
	QDoubleSpinBox * spin(const char * name) { return m_page.findChild<QDoubleSpinBox *>(name); }
	QCheckBox * check(const char * name) { return m_page.findChild<QCheckBox *>(name); }
	Panelo::ValidatingLineEdit * edit(const char * name) { return m_page.findChild<Panelo::ValidatingLineEdit *>(name); }
	KorCCSelectorWidget * selector() { return m_page.findChild<KorCCSelectorWidget *>("widgetCCSelect"); }
	/*! Selector rows in the order Temperature, MassFlowRate, HeatTransferCoefficient, Power. */
	QComboBox * row(int i) { return rowCombo(selector(), i); }
	QStringList interfaceItems() {
		QStringList items;
		for (int i = 0; i < combo("comboBoxConnectedInterface")->count(); ++i)
			items << combo("comboBoxConnectedInterface")->itemText(i);
		return items;
	}
	/*! Fills every row and every field with valid entries. */
	void fillValid() {
		// Rows that the current model hides are filled too, so a test can change the model
		// afterwards and still have valid entries.
		selector()->setClimateCondition(ClimateCond::CT_Temperature, "40 C");
		selector()->setClimateCondition(ClimateCond::CT_MassFlowRate, "0.1 kg/s");
		selector()->setClimateCondition(ClimateCond::CT_HeatTransferCoefficient, "100 W/m2K");
		selector()->setClimateCondition(ClimateCond::CT_Power, "50 W");
		for (const char * name : { "lineEditPipeCollectorLength", "lineEditPipeCollectorThickness",
			"lineEditPipeCollectorDiameter", "lineEditPipeCollectorThermalConductivity",
			"lineEditPipeCollectorFluidHeatCapacity" })
		{
			edit(name)->setText("2");
		}
		// The diameter must exceed twice the thickness. With 2 mm for both the check would fail,
		// hence 20 mm against a 2 mm wall.
		edit("lineEditPipeCollectorDiameter")->setText("20");
	}

	KorBoundaryConditionWidgetHeatCondPipeModel m_page;
};


// Nothing is loaded, so this is the state the constructor leaves behind.
TEST_F(KorBCKindPipeModel, NewPageShowsTheParameterModel) {
	EXPECT_EQ(combo("comboBoxPipeModelType")->currentText(), QString("Supply temperature - defined parameter"));
	EXPECT_FALSE(check("checkBoxPipeCollectorOtherInterfaceSelection")->isChecked());
	// Row 0 is the temperature and row 3 the power. The model type shows one and hides the other.
	EXPECT_FALSE(row(0)->isHidden());
	EXPECT_TRUE(row(0)->isEnabled());
	EXPECT_TRUE(row(3)->isHidden());
	EXPECT_FALSE(edit("lineEditPipeCollectorFluidHeatCapacity")->isHidden());
	EXPECT_TRUE(combo("comboBoxGlycolKind")->isHidden());
	EXPECT_FALSE(spin("doubleSpinBoxGlycolContent")->isEnabled());
	// The box works in percent: 100 stands for the fraction 1.
	EXPECT_EQ(spin("doubleSpinBoxModelFraction")->value(), 100);
	EXPECT_FALSE(combo("comboBoxConnectedInterface")->isEnabled());
	EXPECT_EQ(m_page.findChild<QLabel *>("labelPipeCollectorThickness")->toolTip(), QString("PipeCollectorThickness"));
	EXPECT_TRUE(m_page.findChild<QLabel *>("labelPipeCollectorThickness")->text().endsWith(" [mm]:"));
	EXPECT_EQ(m_page.findChild<QLabel *>("labelPipeCollectorGlycolKind")->toolTip(), QString("HP_GlycolKind"));
	EXPECT_TRUE(check("checkBoxPipeCollectorT0")->toolTip().endsWith(" [PipeCollectorT0]"));
}


// The power reference is looked at first and the fluid settings flag only without it, so a record
// with both opens as heat loss.
TEST_F(KorBCKindPipeModel, ModelTypeFollowsTheRecord) {
	const struct {
		bool			power;
		bool			fluidSettings;
		const char *	model;
	} cases[] = {
		{ true, true, "Heat loss defined" },	// a Power reference wins
		{ true, false, "Heat loss defined" },
		{ false, true, "Supply temperature - adaptive model" },
		{ false, false, "Supply temperature - defined parameter" }
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.model);
		BoundaryCond bc = pipe("Pipe A");
		if (c.power)
			bc.m_ccReferences[ClimateCond::CT_Power] = "200 W";
		if (c.fluidSettings)
			bc.m_flag[BoundaryCond::BF_FluidSettingsHeatPipe].set("FluidSettingsHeatPipe", true);
		// The page is reused, so the last case, with neither entry, also shows that the adaptive
		// model is left again.
		m_page.setData(bc);
		EXPECT_EQ(combo("comboBoxPipeModelType")->currentText(), QString(c.model));
	}
	// heat loss: no temperature row, the power row filled
	BoundaryCond bc = pipe("Pipe A");
	// The loop ended on the parameter model, so the rows have to be swapped by loading this
	// record.
	bc.m_ccReferences[ClimateCond::CT_Power] = "200 W";
	m_page.setData(bc);
	EXPECT_TRUE(row(0)->isHidden());
	EXPECT_FALSE(row(3)->isHidden());
	EXPECT_EQ(row(3)->currentText(), QString("200 W"));
}


TEST_F(KorBCKindPipeModel, StoredModelFractionOpensAsStored) {
	// what is shown is what is stored, also between the quarter steps the box offers
	const struct {
		double	fraction;	// < 0: not set
		double	shown;
	} cases[] = { { -1, 100 }, { 0.25, 25 }, { 0.5, 50 }, { 0.75, 75 }, { 1, 100 }, { 0.6, 60 }, { 0.1, 10 },
		{ 0.333, 33.3 } };
	for (const auto & c : cases) {
		SCOPED_TRACE(c.fraction);
		BoundaryCond bc = pipe("Pipe A");
		if (c.fraction >= 0)
			bc.m_para[BoundaryCond::BP_PipeCollectorModelFraction].set("PipeCollectorModelFraction", c.fraction, ZEK::Unit("---"));
		m_page.setData(bc);
		// The shown value is the fraction times 100, for example 33.3 for 0.333. The tolerance
		// allows for the rounding of that product.
		EXPECT_NEAR(spin("doubleSpinBoxModelFraction")->value(), c.shown, 1e-9);
		// QString::number() writes no trailing zeros, so the box has to read "60%" as well as
		// "33.3%".
		EXPECT_EQ(spin("doubleSpinBoxModelFraction")->text(), QString::number(c.shown) + "%");
		// left as shown: the fraction as read (the shown default when none was stored)
		const ZEK::Parameter kept = stored().m_para[BoundaryCond::BP_PipeCollectorModelFraction];
		// The value is held as a plain fraction, so the default of 100 % comes out as 1. A stored
		// fraction must return as read, not rounded to a step of the box.
		EXPECT_NEAR(kept.value, c.fraction >= 0 ? c.fraction : 1, 1e-12);
		// The unit tells the two origins apart: a fraction from the record keeps "---", the
		// default added by the page is written in "%".
		EXPECT_EQ(kept.IO_unit.name(), c.fraction >= 0 ? "---" : "%");
		// a step the user picks is stored
		spin("doubleSpinBoxModelFraction")->setValue(c.shown == 75 ? 50 : 75);
		// The step is 75, or 50 where 75 was already shown, because setting the same value again
		// would not count as a change. They come back as 0.75 and 0.5.
		EXPECT_NEAR(stored().m_para[BoundaryCond::BP_PipeCollectorModelFraction].value, c.shown == 75 ? 0.5 : 0.75, 1e-12);
	}
}


// The content belongs to a mixture only. The same record is loaded first with glycol kind 1 and
// then with 0, to show that the content follows the kind.
TEST_F(KorBCKindPipeModel, GlycolMixtureOpensAdaptiveWithItsContent) {
	BoundaryCond bc = pipe("Pipe A");
	bc.m_flag[BoundaryCond::BF_FluidSettingsHeatPipe].set("FluidSettingsHeatPipe", true);
	bc.m_intPara[BoundaryCond::BI_HP_GlycolKind].set("HP_GlycolKind", 1);
	bc.m_para[BoundaryCond::BP_PipeCollectorGlycolContent].set("PipeCollectorGlycolContent", 0.3, ZEK::Unit("---"));
	m_page.setData(bc);
	EXPECT_EQ(combo("comboBoxPipeModelType")->currentText(), QString("Supply temperature - adaptive model"));
	EXPECT_EQ(combo("comboBoxGlycolKind")->currentText(), QString("With Ethylene Glycol"));
	EXPECT_FALSE(combo("comboBoxGlycolKind")->isHidden());
	// The stored 0.3 has no unit and appears as 30 percent.
	EXPECT_EQ(spin("doubleSpinBoxGlycolContent")->value(), 30);
	EXPECT_TRUE(spin("doubleSpinBoxGlycolContent")->isEnabled());
	// left as shown: content and kind as read; a typed content is stored in %
	BoundaryCond s = stored();
	EXPECT_EQ(s.m_para[BoundaryCond::BP_PipeCollectorGlycolContent].toString(false), "PipeCollectorGlycolContent = 0.3 ---");
	EXPECT_EQ(s.m_intPara[BoundaryCond::BI_HP_GlycolKind].value, 1);
	spin("doubleSpinBoxGlycolContent")->setValue(40);
	EXPECT_EQ(stored().m_para[BoundaryCond::BP_PipeCollectorGlycolContent].toString(false), "PipeCollectorGlycolContent = 40 %");

	// pure water: no content
	bc.m_intPara[BoundaryCond::BI_HP_GlycolKind].set("HP_GlycolKind", 0);
	// The record still contains the content 0.3, but with kind 0 it is neither shown nor stored.
	m_page.setData(bc);
	EXPECT_EQ(spin("doubleSpinBoxGlycolContent")->value(), 0);
	EXPECT_FALSE(spin("doubleSpinBoxGlycolContent")->isEnabled());
	s = stored();
	EXPECT_TRUE(s.m_para[BoundaryCond::BP_PipeCollectorGlycolContent].name.empty());
	// The kind is written although it is 0, because the record already had it.
	EXPECT_EQ(s.m_intPara[BoundaryCond::BI_HP_GlycolKind].name, "HP_GlycolKind");
	EXPECT_EQ(s.m_intPara[BoundaryCond::BI_HP_GlycolKind].value, 0);

	// choosing a mixture again enables the content
	combo("comboBoxGlycolKind")->setCurrentIndex(2);
	EXPECT_TRUE(spin("doubleSpinBoxGlycolContent")->isEnabled());
}


// The adaptive model writes the flag and no heat capacity; the other two write the heat capacity
// and no flag. The thermal conductivity is stored for all three.
TEST_F(KorBCKindPipeModel, EachModelTypeStoresItsOwnFluidSettings) {
	const struct {
		const char *	model;
		bool			adaptive;
	} cases[] = {
		{ "Supply temperature - defined parameter", false },
		{ "Supply temperature - adaptive model", true },
		{ "Heat loss defined", false }
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.model);
		m_page.setData(pipe("Pipe A"));	// nothing stored: defaults shown
		// Loading the plain record has reset the page to the parameter model, so each choice
		// starts from the same state.
		chooseModel(c.model);
		// The default is displayed for the adaptive model too, although it is not stored there.
		EXPECT_EQ(edit("lineEditPipeCollectorFluidHeatCapacity")->text(), QString("4180"));
		EXPECT_EQ(edit("lineEditPipeCollectorThermalConductivity")->text(), QString("0.4"));
		const BoundaryCond bc = stored();
		EXPECT_EQ(bc.flagOn(BoundaryCond::BF_FluidSettingsHeatPipe), c.adaptive);
		// pure water, as shown, is what a missing glycol kind means: none is added
		EXPECT_TRUE(bc.m_intPara[BoundaryCond::BI_HP_GlycolKind].name.empty());
		if (c.adaptive) {
			EXPECT_TRUE(bc.m_para[BoundaryCond::BP_PipeCollectorFluidHeatCapacity].name.empty());
		}
		else {
			EXPECT_EQ(bc.m_para[BoundaryCond::BP_PipeCollectorFluidHeatCapacity].toString(false),
				"PipeCollectorFluidHeatCapacity = 4180 J/kgK");
			// The flag has to be absent, not merely off; flagOn() alone could not tell the two
			// apart.
			EXPECT_TRUE(bc.m_flag[BoundaryCond::BF_FluidSettingsHeatPipe].name.empty());
			EXPECT_TRUE(bc.m_para[BoundaryCond::BP_PipeCollectorGlycolContent].name.empty());
		}
		EXPECT_EQ(bc.m_para[BoundaryCond::BP_PipeCollectorThermalConductivity].toString(false),
			"PipeCollectorThermalConductivity = 0.4 W/mK");
	}
}


TEST_F(KorBCKindPipeModel, GeometryIsStoredInBaseUnitsWithTheShownUnit) {
	m_page.setData(pipe("Pipe A"));
	edit("lineEditPipeCollectorDiameter")->setText("20");
	edit("lineEditPipeCollectorThickness")->setText("2");
	edit("lineEditPipeCollectorLength")->setText("100");
	const BoundaryCond bc = stored();
	// The value is held in metres, and the unit only says how it is written: 20 mm becomes 0.02
	// with the unit mm.
	EXPECT_DOUBLE_EQ(bc.m_para[BoundaryCond::BP_PipeCollectorDiameter].value, 0.02);
	EXPECT_EQ(bc.m_para[BoundaryCond::BP_PipeCollectorDiameter].IO_unit.name(), "mm");
	EXPECT_DOUBLE_EQ(bc.m_para[BoundaryCond::BP_PipeCollectorThickness].value, 0.002);
	EXPECT_EQ(bc.m_para[BoundaryCond::BP_PipeCollectorLength].toString(false), "PipeCollectorLength = 100 m");

	// and open again as they were typed
	m_page.setData(bc);
	// Converting 0.02 m back must give exactly "20", without digits left over from rounding.
	EXPECT_EQ(edit("lineEditPipeCollectorDiameter")->text(), QString("20"));
	EXPECT_EQ(edit("lineEditPipeCollectorThickness")->text(), QString("2"));
}


TEST_F(KorBCKindPipeModel, OutputFlagsAreKeptAsReadAndWrittenWhenChanged) {
	BoundaryCond bc = pipe("Pipe A");
	bc.m_outputs[BoundaryCond::BO_PipeCollectorQdot].set("PipeCollectorQdot", true);
	// A flag set to false looks the same on the page as one that is not set: both leave the box
	// clear. Only the name in the record tells them apart, and storing must not lose that
	// difference.
	bc.m_outputs[BoundaryCond::BO_PipeCollectorTr].set("PipeCollectorTr", false);
	m_page.setData(bc);
	EXPECT_TRUE(check("checkBoxPipeCollectorQdot")->isChecked());
	EXPECT_FALSE(check("checkBoxPipeCollectorT0")->isChecked());
	// left as shown: the flags as read, none added
	BoundaryCond s = stored();
	// Goes over all outputs, so a flag added unasked would be noticed.
	for (int o = 0; o < BoundaryCond::NUM_BO; ++o) {
		SCOPED_TRACE(o);
		EXPECT_EQ(s.m_outputs[o].name, bc.m_outputs[o].name);
		EXPECT_EQ(s.m_outputs[o].state, bc.m_outputs[o].state);
	}
	// what the user ticks or clears is written
	check("checkBoxPipeCollectorT0")->setChecked(true);
	check("checkBoxPipeCollectorQdot")->setChecked(false);
	s = stored();
	EXPECT_EQ(s.m_outputs[BoundaryCond::BO_PipeCollectorT0].name, "PipeCollectorT0");
	EXPECT_TRUE(s.m_outputs[BoundaryCond::BO_PipeCollectorT0].state);
	EXPECT_EQ(s.m_outputs[BoundaryCond::BO_PipeCollectorQdot].name, "PipeCollectorQdot");
	EXPECT_FALSE(s.m_outputs[BoundaryCond::BO_PipeCollectorQdot].state);
	// Neither of these two boxes was touched: the flag read as false is still there, and the one
	// not set still has no name.
	EXPECT_EQ(s.m_outputs[BoundaryCond::BO_PipeCollectorTr].name, "PipeCollectorTr");
	EXPECT_TRUE(s.m_outputs[BoundaryCond::BO_PipeCollectorHP].name.empty());
}


// The fields show mm while the record is in m. Opening and storing must not change the unit of a
// value nobody edited.
TEST_F(KorBCKindPipeModel, StoredGeometryInMetresIsKeptAsRead) {
	BoundaryCond bc = pipe("Pipe A");
	bc.m_para[BoundaryCond::BP_PipeCollectorDiameter].set("PipeCollectorDiameter", 0.02, ZEK::Unit("m"));
	bc.m_para[BoundaryCond::BP_PipeCollectorThickness].set("PipeCollectorThickness", 0.002, ZEK::Unit("m"));
	m_page.setData(bc);
	EXPECT_EQ(edit("lineEditPipeCollectorDiameter")->text(), QString("20"));
	BoundaryCond s = stored();
	EXPECT_EQ(s.m_para[BoundaryCond::BP_PipeCollectorDiameter].toString(false), "PipeCollectorDiameter = 0.02 m");
	EXPECT_EQ(s.m_para[BoundaryCond::BP_PipeCollectorThickness].toString(false), "PipeCollectorThickness = 0.002 m");
	// a typed value is stored in the shown unit
	edit("lineEditPipeCollectorDiameter")->setText("25");
	s = stored();
	EXPECT_EQ(s.m_para[BoundaryCond::BP_PipeCollectorDiameter].toString(false), "PipeCollectorDiameter = 25 mm");
	// The page has to track changes field by field: editing the diameter leaves the thickness in
	// metres.
	EXPECT_EQ(s.m_para[BoundaryCond::BP_PipeCollectorThickness].toString(false), "PipeCollectorThickness = 0.002 m");
}


TEST_F(KorBCKindPipeModel, ConnectedInterfacesAreThoseWithAnotherPipeCollector) {
	BoundaryCond bc = pipe("Pipe A");
	bc.m_otherInterfaceReference = "A and B";
	m_page.setData(bc);
	// "Only A" drops out because its one pipe is the edited condition itself, "No pipe" because it
	// has none. "A and B" stays on account of Pipe B.
	EXPECT_EQ(interfaceItems(), QStringList({ "With B", "A and B" }));
	EXPECT_EQ(combo("comboBoxConnectedInterface")->currentText(), QString("A and B"));
	EXPECT_EQ(combo("comboBoxConnectedInterface")->currentData().toInt(), 3);	// position in the project
	EXPECT_TRUE(check("checkBoxPipeCollectorOtherInterfaceSelection")->isChecked());

	// a condition not yet in the project sees every pipe; a reference that does not qualify selects nothing
	BoundaryCond fresh = pipe("New pipe");
	fresh.m_otherInterfaceReference = "No pipe";
	m_page.setData(fresh);
	EXPECT_EQ(interfaceItems(), QStringList({ "Only A", "With B", "A and B" }));
	// "A and B" was selected for the previous record. The new reference is not on the list, so
	// nothing may be selected, neither the old entry nor the first one.
	EXPECT_EQ(combo("comboBoxConnectedInterface")->currentIndex(), -1);
}


// With another interface chosen, three inputs are replaced by it and are neither checked nor
// stored. The heat transfer coefficient remains an entry of its own.
TEST_F(KorBCKindPipeModel, OtherInterfaceReplacesInletTemperatureMassFlowAndHeatCapacity) {
	m_page.setData(pipe("Pipe A"));
	fillValid();
	edit("lineEditPipeCollectorFluidHeatCapacity")->setText("abc");	// not checked while replaced
	check("checkBoxPipeCollectorOtherInterfaceSelection")->setChecked(true);
	EXPECT_FALSE(row(0)->isEnabled());
	EXPECT_FALSE(row(1)->isEnabled());
	EXPECT_TRUE(row(2)->isEnabled());
	EXPECT_FALSE(edit("lineEditPipeCollectorFluidHeatCapacity")->isEnabled());
	EXPECT_FALSE(m_page.findChild<QLabel *>("labelPipeCollectorFluidHeatCapacity")->isEnabled());
	EXPECT_TRUE(combo("comboBoxConnectedInterface")->isEnabled());
	// For Pipe A the list is "With B", "A and B", so index 0 gives "With B".
	combo("comboBoxConnectedInterface")->setCurrentIndex(0);

	EXPECT_TRUE(m_page.checkData());
	EXPECT_TRUE(m_boxes.empty());
	const BoundaryCond bc = stored();
	EXPECT_EQ(bc.m_otherInterfaceReference, "With B");
	// fillValid() filled both rows. They are stored as empty because the box has switched them
	// off.
	EXPECT_TRUE(bc.m_ccReferences[ClimateCond::CT_Temperature].empty());
	EXPECT_TRUE(bc.m_ccReferences[ClimateCond::CT_MassFlowRate].empty());
	EXPECT_EQ(bc.m_ccReferences[ClimateCond::CT_HeatTransferCoefficient], "100 W/m2K");
	EXPECT_TRUE(bc.m_para[BoundaryCond::BP_PipeCollectorFluidHeatCapacity].name.empty());

	// unchecked again: the rows come back
	check("checkBoxPipeCollectorOtherInterfaceSelection")->setChecked(false);
	EXPECT_TRUE(row(0)->isEnabled());
	EXPECT_TRUE(row(1)->isEnabled());
	// The interface chosen before must not be stored once the box is clear.
	EXPECT_TRUE(stored().m_otherInterfaceReference.empty());
}


TEST_F(KorBCKindPipeModel, OtherInterfaceWithoutChoiceIsRefused) {
	// the only other pipe is the edited one: nothing to choose
	project().m_conditions.m_interfaces = { interface("Only A", { "Pipe A" }) };
	m_page.setData(pipe("Pipe A"));
	fillValid();
	check("checkBoxPipeCollectorOtherInterfaceSelection")->setChecked(true);
	EXPECT_TRUE(interfaceItems().isEmpty());
	// All other entries are valid, so the refusal comes from the ticked box without a selected
	// interface.
	EXPECT_FALSE(m_page.checkData());
	EXPECT_EQ(boxTexts(), std::vector<std::string>{ "Invalid input / Please select the interface whose return temperature is used." });
}


// The climate rows are checked before the fields, and the check ends at the first fault.
TEST_F(KorBCKindPipeModel, FieldsAreCheckedInOrderAndHiddenRowsPass) {
	m_page.setData(pipe("Pipe A"));
	fillValid();
	chooseModel("Heat loss defined");
	selector()->setClimateCondition(ClimateCond::CT_Temperature, "");	// hidden: not checked
	EXPECT_TRUE(m_page.checkData());

	// Two fields are made wrong at once. Only the length, which is checked earlier, may be
	// reported and receive the focus.
	edit("lineEditPipeCollectorLength")->setText("0");
	edit("lineEditPipeCollectorThermalConductivity")->setText("-1");
	EXPECT_FALSE(m_page.checkData());
	EXPECT_EQ(boxTexts(), std::vector<std::string>{ INVALID_INPUT });
	EXPECT_EQ(QApplication::focusWidget(), edit("lineEditPipeCollectorLength"));

	m_boxes.clear();
	selector()->setClimateCondition(ClimateCond::CT_Power, "");
	// Length and conductivity are still wrong, yet the missing power is what gets reported.
	EXPECT_FALSE(m_page.checkData());
	EXPECT_EQ(boxTexts(), std::vector<std::string>{ ccRequired("Heat load/power") });
}

TEST_F(KorBCKindPipeModel, HeatLossModelIgnoresTheOtherInterfaceBox) {
	// Without any interface a ticked box could not be satisfied, so the check can pass only if
	// this model ignores the box.
	project().m_conditions.m_interfaces.clear();
	BoundaryCond bc = pipe("Pipe A");
	bc.m_ccReferences[ClimateCond::CT_Power] = "200 W";
	m_page.setData(bc);
	// This also replaces the "200 W" of the record by "50 W", the value expected at the end.
	fillValid();
	check("checkBoxPipeCollectorOtherInterfaceSelection")->setChecked(true);
	// Under this model the ticked box must not switch off the mass flow or the heat capacity, and
	// both stay part of the record.
	EXPECT_TRUE(row(1)->isEnabled());
	EXPECT_TRUE(edit("lineEditPipeCollectorFluidHeatCapacity")->isEnabled());
	EXPECT_FALSE(combo("comboBoxConnectedInterface")->isEnabled());
	EXPECT_TRUE(m_page.checkData());	// no interface to choose, none needed
	EXPECT_TRUE(m_boxes.empty());
	const BoundaryCond s = stored();
	EXPECT_TRUE(s.m_otherInterfaceReference.empty());
	EXPECT_EQ(s.m_ccReferences[ClimateCond::CT_MassFlowRate], "0.1 kg/s");
	EXPECT_EQ(s.m_ccReferences[ClimateCond::CT_Power], "50 W");
}


// The units m and s/m do not convert to J/kgK and W/mK. The fields then show their defaults and
// not the number 3.
TEST_F(KorBCKindPipeModel, FluidValuesOfAnotherQuantityOpenAsTheirDefaults) {
	BoundaryCond bc = pipe("Pipe A");
	bc.m_para[BoundaryCond::BP_PipeCollectorFluidHeatCapacity].set("PipeCollectorFluidHeatCapacity", 3, ZEK::Unit("m"));
	bc.m_para[BoundaryCond::BP_PipeCollectorThermalConductivity].set("PipeCollectorThermalConductivity", 3, ZEK::Unit("s/m"));
	m_page.setData(bc);
	EXPECT_EQ(edit("lineEditPipeCollectorFluidHeatCapacity")->text(), QString("4180"));
	EXPECT_EQ(edit("lineEditPipeCollectorThermalConductivity")->text(), QString("0.4"));

	// kJ/kgK does convert, so 3.8 is displayed as 3800 J/kgK.
	bc.m_para[BoundaryCond::BP_PipeCollectorFluidHeatCapacity].set("PipeCollectorFluidHeatCapacity", 3.8, ZEK::Unit("kJ/kgK"));
	m_page.setData(bc);
	EXPECT_EQ(edit("lineEditPipeCollectorFluidHeatCapacity")->text(), QString("3800"));
}

} // namespace


// The comparison is strict: with a 2 mm wall 4 mm is refused and 4.1 mm passes. Each text is a
// valid entry by itself, so a refusal comes from the relation between the two.
TEST_F(KorBCKindPipeModel, DiameterMustBeLargerThanTwiceTheThickness) {
	const struct Case {
		const char *	diameter;	// mm
		const char *	thickness;	// mm
		bool			accepted;
	} cases[] = {
		{ "20", "2", true },
		{ "4.1", "2", true },
		{ "4", "2", false },
		{ "3", "2", false },
		{ "1", "10", false },
	};
	m_page.setData(pipe("Pipe A"));
	fillValid();
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(c.diameter) + " mm / " + c.thickness + " mm");
		m_boxes.clear();
		// Both fields are set in every case, so no case depends on the one before.
		edit("lineEditPipeCollectorDiameter")->setText(c.diameter);
		edit("lineEditPipeCollectorThickness")->setText(c.thickness);
		EXPECT_EQ(m_page.checkData(), c.accepted);
		if (c.accepted) {
			EXPECT_TRUE(m_boxes.empty());
			continue;
		}
		EXPECT_EQ(boxTexts(), std::vector<std::string>{ "Invalid input / Pipe diameter must be larger than twice the thickness!" });
		// The focus goes to the diameter, even where an oversized thickness such as 10 mm is the
		// cause.
		EXPECT_EQ(QApplication::focusWidget(), edit("lineEditPipeCollectorDiameter"));
	}
	// a malformed field is reported first, with its own message
	m_boxes.clear();
	// The diameter is still the 1 of the last case. A thickness that is no number cannot be
	// compared, so the fields must be checked one by one before their relation is.
	edit("lineEditPipeCollectorThickness")->setText("x");
	EXPECT_FALSE(m_page.checkData());
	EXPECT_EQ(boxTexts(), std::vector<std::string>{ INVALID_INPUT });
}
