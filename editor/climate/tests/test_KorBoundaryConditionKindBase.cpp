/*
 * Calls the protected helpers of KorBoundaryConditionAbstractWidget directly through a small page
 * that makes them public. The first tests use one input of each kind to check labels, input checks
 * and the storing of parameters. The later ones fill a climate-condition selector, change the
 * project behind it and then call updateCCSelector to see which rows are refilled. Project access
 * and the recorded boxes come from the shared fixture.
 */
#include "test_KorBCKindFixture.h"

#include <QApplication>
#include <QDoubleSpinBox>

#include <Panelo/ValidatingLineEdit.h>
#include <Panelo/ValueInputComboBox.h>

#include "KorBoundaryConditionAbstractWidget.h"

namespace {

using namespace BCKindTest;

/*! A page with one input of each kind and a selector with the rows Temperature,
	RelativeHumidity and WindVelocity; it opens the helpers of the base. */
class ProbePage : public KorBoundaryConditionAbstractWidget {
public:
	ProbePage() :
		m_selector(new KorCCSelectorWidget(this)),
		m_edit(new Panelo::ValidatingLineEdit(this)),
		m_label(new QLabel(this)),
		m_combo(new Panelo::ValueInputComboBox(this)),
		m_spinBox(new QDoubleSpinBox(this))
	{
		QVBoxLayout * layout = new QVBoxLayout(this);
		for (QWidget * w : std::initializer_list<QWidget *>{ m_selector, m_label, m_edit, m_combo, m_spinBox })
			layout->addWidget(w);
		// The order of these calls fixes the row numbers used by the refresh tests: 0 is
		// temperature, 1 relative humidity and 2 wind velocity.
		addClimateConditionRow(m_selector, ClimateCond::CT_Temperature);
		addClimateConditionRow(m_selector, ClimateCond::CT_RelativeHumidity);
		addClimateConditionRow(m_selector, ClimateCond::CT_WindVelocity);
		// The flags exclude the lower limit and include the upper one: 0 is refused and 100
		// passes.
		m_edit->setup(0, 100, "positive", false, true);
		// Links the field to its label, so that setLineEditEnabled switches both.
		m_labels[m_edit] = m_label;
		m_combo->setEditable(true);
		// Both limits belong to the range here, so 1 is valid and 1.5 is not.
		m_combo->setup(0, 1, "0 to 1", true, true);
		m_spinBox->setRange(0, 100);
	}

	void setKind(int) override {}
	// The base helper updateCCSelector depends on this name: its result differs with whether the
	// project holds a boundary condition called so.
	void setData(const BoundaryCond & bc) override { m_bcName = bc.m_name; }
	bool checkData() override { return true; }
	void storeData(BoundaryCond &) override {}

	using KorBoundaryConditionAbstractWidget::checkLineEdit;
	using KorBoundaryConditionAbstractWidget::checkComboBox;
	using KorBoundaryConditionAbstractWidget::setLineEditEnabled;
	using KorBoundaryConditionAbstractWidget::setParaLabel;
	using KorBoundaryConditionAbstractWidget::setIntParaLabel;
	using KorBoundaryConditionAbstractWidget::storeSpinBoxParameter;
	using KorBoundaryConditionAbstractWidget::storeLineEditParameter;
	using KorBoundaryConditionAbstractWidget::storeComboBoxParameter;
	using KorBoundaryConditionAbstractWidget::updateCCSelector;

	KorCCSelectorWidget *			m_selector;
	Panelo::ValidatingLineEdit *	m_edit;
	QLabel *						m_label;
	Panelo::ValueInputComboBox *	m_combo;
	QDoubleSpinBox *				m_spinBox;
};

class KorBCKindBase : public Fixture {
protected:
	void SetUp() override {
		// The project is loaded before the page is shown and before derived fixtures add
		// conditions to it.
		loadEmptyProject();
		m_page.show();
		// The focus checks need the page to be the active window.
		QApplication::setActiveWindow(&m_page);
	}
	ProbePage m_page;
};


TEST_F(KorBCKindBase, LabelsShowTranslatedDescriptionUnitAndKeyword) {
	m_page.setParaLabel(m_page.m_label, BoundaryCond::BP_ExchangeCoefficient, "s/m");
	EXPECT_EQ(m_page.m_label->text(), QString("Exchange coefficient for still air [s/m]:"));
	EXPECT_EQ(m_page.m_label->toolTip(), QString("ExchangeCoefficient"));

	// the unit text is taken as given
	m_page.setParaLabel(m_page.m_label, BoundaryCond::BP_PipeCollectorModelFraction, "%");
	EXPECT_TRUE(m_page.m_label->text().endsWith(" [%]:")) << m_page.m_label->text().toStdString();
	EXPECT_EQ(m_page.m_label->toolTip(), QString("PipeCollectorModelFraction"));

	m_page.setIntParaLabel(m_page.m_label, BoundaryCond::BI_HP_GlycolKind);
	EXPECT_EQ(m_page.m_label->text(),
		QString::fromUtf8(KORVINA::KeywordList::Description("BoundaryCond::intpara_t", BoundaryCond::BI_HP_GlycolKind)) + ":");
	EXPECT_EQ(m_page.m_label->toolTip(), QString("HP_GlycolKind"));
}


TEST_F(KorBCKindBase, CheckLineEditPassesDisabledOrValidFieldsAndPointsAtTheFaultyOne) {
	const struct {
		const char *	text;
		bool			enabled;
		bool			passes;
	} cases[] = {
		{ "12.5", true, true },
		{ "100", true, true },		// upper limit allowed
		{ "0", true, false },		// lower limit excluded
		{ "", true, false },
		{ "abc", true, false },
		{ "abc", false, true },		// a disabled field is not checked
		{ "", false, true }
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(std::string("'") + c.text + (c.enabled ? "' enabled" : "' disabled"));
		m_boxes.clear();
		// Moves the focus away from the edit, so finding it there afterwards is the work of the
		// check.
		m_page.m_combo->setFocus();
		m_page.m_edit->setText(c.text);
		// The text is set first, so a disabled field really holds "abc" or nothing and still
		// passes.
		m_page.setLineEditEnabled(m_page.m_edit, c.enabled);
		EXPECT_EQ(m_page.checkLineEdit(m_page.m_edit), c.passes);
		if (c.passes) {
			EXPECT_TRUE(m_boxes.empty());
		}
		else {
			EXPECT_EQ(boxTexts(), std::vector<std::string>{ INVALID_INPUT });
			// For the empty text both sides are empty; the other refused texts have to be selected
			// completely.
			EXPECT_EQ(m_page.m_edit->selectedText(), m_page.m_edit->text());
			EXPECT_EQ(QApplication::focusWidget(), m_page.m_edit);
		}
	}
}


TEST_F(KorBCKindBase, CheckComboBoxSelectsTheTextOfItsEdit) {
	m_page.m_combo->setCurrentText("1.5");
	EXPECT_FALSE(m_page.checkComboBox(m_page.m_combo));
	EXPECT_EQ(boxTexts(), std::vector<std::string>{ INVALID_INPUT });
	// Selection and focus are asked of the inner line edit, which holds the text of the combo box.
	EXPECT_EQ(m_page.m_combo->lineEdit()->selectedText(), QString("1.5"));
	EXPECT_TRUE(m_page.m_combo->lineEdit()->hasFocus());

	m_boxes.clear();
	// The text is still 1.5, so the pass comes from the disabled state alone.
	m_page.m_combo->setEnabled(false);
	EXPECT_TRUE(m_page.checkComboBox(m_page.m_combo));
	m_page.m_combo->setEnabled(true);
	m_page.m_combo->setCurrentText("1");
	EXPECT_TRUE(m_page.checkComboBox(m_page.m_combo));
	EXPECT_TRUE(m_boxes.empty());
}


TEST_F(KorBCKindBase, SetLineEditEnabledSwitchesTheLabelWithTheField) {
	m_page.setLineEditEnabled(m_page.m_edit, false);
	EXPECT_FALSE(m_page.m_edit->isEnabled());
	EXPECT_FALSE(m_page.m_label->isEnabled());
	m_page.setLineEditEnabled(m_page.m_edit, true);
	EXPECT_TRUE(m_page.m_edit->isEnabled());
	EXPECT_TRUE(m_page.m_label->isEnabled());
}


TEST_F(KorBCKindBase, StoredParametersCarryKeywordBaseValueAndShownUnitUnlessTheInputIsDisabled) {
	m_page.m_spinBox->setValue(50);
	m_page.m_edit->setText("20");
	m_page.m_combo->setCurrentText("0.7");
	// Each input shows its value in the given unit, and the parameter holds it in the base unit:
	// 50 % becomes 0.5, 20 mm becomes 0.02 m, and 0.7 without a unit stays 0.7.
	const struct {
		const char *	input;
		int				para;
		const char *	unit;
		double			baseValue;
	} cases[] = {
		{ "spin box", BoundaryCond::BP_PipeCollectorModelFraction, "%", 0.5 },
		{ "line edit", BoundaryCond::BP_PipeCollectorDiameter, "mm", 0.02 },
		{ "combo box", BoundaryCond::BP_SurfaceEmissionCoefficient, "-", 0.7 }
	};
	// Picks the helper by the name of the input, so the enabled and the disabled pass run the same
	// cases; a name other than the first two goes to the combo box.
	auto store = [this](const std::string & input, int para, const std::string & unit, BoundaryCond & bc) {
		if (input == "spin box")
			m_page.storeSpinBoxParameter(m_page.m_spinBox, para, unit, bc);
		else if (input == "line edit")
			m_page.storeLineEditParameter(m_page.m_edit, para, unit, bc);
		else
			m_page.storeComboBoxParameter(m_page.m_combo, para, unit, bc);
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.input);
		BoundaryCond bc;
		store(c.input, c.para, c.unit, bc);
		EXPECT_EQ(bc.m_para[c.para].name, KORVINA::KeywordList::Keyword("BoundaryCond::para_t", c.para));
		EXPECT_NEAR(bc.m_para[c.para].value, c.baseValue, 1e-12);
		// The unit shown is kept beside the base value, so the parameter can be written out as the
		// user entered it.
		EXPECT_EQ(bc.m_para[c.para].IO_unit.name(), c.unit);
	}

	m_page.m_spinBox->setEnabled(false);
	m_page.setLineEditEnabled(m_page.m_edit, false);
	m_page.m_combo->setEnabled(false);
	for (const auto & c : cases) {
		SCOPED_TRACE(std::string(c.input) + " disabled");
		// A fresh record each time: an empty parameter name then proves that the helper wrote
		// nothing, not even the keyword.
		BoundaryCond bc;
		store(c.input, c.para, c.unit, bc);
		EXPECT_TRUE(bc.m_para[c.para].name.empty());
	}
}


TEST_F(KorBCKindBase, StoreLineEditTakesTheLastValidValueNotTheText) {
	// The limits are 0 to 100, so 3 becomes the last valid value. Storing does not check the text,
	// which is why checkLineEdit has to run first if an invalid text is to be refused.
	m_page.m_edit->setText("3");
	m_page.m_edit->setText("300");	// out of range: the last valid value stays
	BoundaryCond bc;
	m_page.storeLineEditParameter(m_page.m_edit, BoundaryCond::BP_PipeCollectorLength, "m", bc);
	EXPECT_DOUBLE_EQ(bc.m_para[BoundaryCond::BP_PipeCollectorLength].value, 3);
}


/*! Rows filled with a chosen condition, a location entry and a typed constant in a disabled row;
	then a new temperature condition and another humidity condition appear in the project. */
class KorBCKindSelectorRefresh : public KorBCKindBase {
protected:
	void SetUp() override {
		KorBCKindBase::SetUp();
		// The rows are filled while the project holds just these two conditions.
		project().m_conditions.m_climateConditions = {
			climateCond(ClimateCond::CT_Temperature, "Outdoor T"),
			climateCond(ClimateCond::CT_RelativeHumidity, "Indoor RH")
		};
		BoundaryCond bc = boundaryCond(BoundaryCond::BT_VaporDiffusion, BoundaryCond::BK_Exchange, "Wall");
		// Gives the page the name "Wall", which no boundary condition in the project has yet; the
		// page thus stands for a condition being created.
		m_page.setData(bc);
		m_page.m_selector->setClimateCondition(ClimateCond::CT_Temperature, "Outdoor T");
		m_page.m_selector->setClimateCondition(ClimateCond::CT_RelativeHumidity, "Indoor RH");
		// A typed constant, not the name of a condition, so refilling the row from the project
		// could not bring it back by itself.
		m_page.m_selector->setClimateCondition(ClimateCond::CT_WindVelocity, "3 m/s");
		m_page.m_selector->setClimateConditionEnabled(ClimateCond::CT_WindVelocity, false);
		// Added after the rows were filled, so their lists are out of date; whether "Extra RH"
		// turns up in row 1 tells if that row was refilled.
		project().m_conditions.m_climateConditions.push_back(climateCond(ClimateCond::CT_Temperature, "New T"));
		project().m_conditions.m_climateConditions.push_back(climateCond(ClimateCond::CT_RelativeHumidity, "Extra RH"));
	}
	QComboBox * row(int i) { return rowCombo(m_page.m_selector, i); }
};


TEST_F(KorBCKindSelectorRefresh, ConditionBeingCreatedRefillsEveryRowAndKeepsEachChoice) {
	// The name is matched without the blanks around it.
	m_page.updateCCSelector(ClimateCond::CT_Temperature, " New T ", m_page.m_selector);
	EXPECT_EQ(row(0)->currentText(), QString("New T"));
	EXPECT_EQ(row(1)->currentText(), QString("Indoor RH"));
	EXPECT_NE(row(1)->findText("Extra RH"), -1);		// the list was brought up to date
	EXPECT_EQ(row(2)->currentText(), QString("3 m/s"));	// disabled row keeps what it shows
	EXPECT_FALSE(row(2)->isEnabled());
}


TEST_F(KorBCKindSelectorRefresh, ConditionInTheProjectRefillsOnlyTheRowOfTheType) {
	// A condition with the page's name now exists in the project, which is the one difference from
	// the test above. Row 1 therefore keeps its old list without "Extra RH".
	project().m_conditions.m_boundaryConditions.push_back(
		boundaryCond(BoundaryCond::BT_VaporDiffusion, BoundaryCond::BK_Exchange, "Wall"));
	m_page.updateCCSelector(ClimateCond::CT_Temperature, "New T", m_page.m_selector);
	EXPECT_EQ(row(0)->currentText(), QString("New T"));
	EXPECT_EQ(row(1)->currentText(), QString("Indoor RH"));
	EXPECT_EQ(row(1)->findText("Extra RH"), -1);		// untouched
	EXPECT_EQ(row(2)->currentText(), QString("3 m/s"));
}


TEST_F(KorBCKindSelectorRefresh, TypeWithoutRowChangesNoSelection) {
	// The selector has no heat flux row, so the given name has nowhere to go and the selections
	// stay.
	m_page.updateCCSelector(ClimateCond::CT_HeatFlux, "Some flux", m_page.m_selector);
	EXPECT_EQ(row(0)->currentText(), QString("Outdoor T"));
	EXPECT_EQ(row(1)->currentText(), QString("Indoor RH"));
	EXPECT_EQ(row(2)->currentText(), QString("3 m/s"));
}

} // namespace
