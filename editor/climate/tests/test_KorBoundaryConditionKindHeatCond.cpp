/*
 * Checks the heat conduction and air convection pages: what each kind enables, which texts the
 * exchange fields accept and in which unit a value reaches the record. A test loads a record,
 * changes widgets and then calls checkData() or storeData(), with messages gathering in m_boxes.
 * The heat conduction page is shown and made active, because some tests ask for the keyboard
 * focus. The air convection page also carries data it does not display from the loaded record to
 * the stored one, so what was loaded last matters when storing.
 */
#include "test_KorBCKindFixture.h"

#include <QApplication>
#include <QLabel>

#include <Panelo/ValidatingLineEdit.h>

#include "KorBoundaryConditionWidgetAirConvection.h"
#include "KorBoundaryConditionWidgetHeatCond.h"

namespace {

using namespace BCKindTest;

class KorBCKindHeatCond : public Fixture {
protected:
	void SetUp() override {
		loadEmptyProject();
		// Keyboard focus exists only in a visible, active window. Without these two calls the
		// comparisons with QApplication::focusWidget() would fail.
		m_page.show();
		QApplication::setActiveWindow(&m_page);
	}
	/*! Opens a new record of the kind, as the dialog does. */
	void open(int kind, const BoundaryCond & bc = BoundaryCond()) {
		// No climate row is filled here, so a test that expects checkData() to pass has to set the
		// rows its kind needs.
		m_page.setKind(kind);
		m_page.setData(bc);
	}
	Panelo::ValidatingLineEdit * edit(const char * name) { return m_page.findChild<Panelo::ValidatingLineEdit *>(name); }
	QComboBox * flowMode() { return m_page.findChild<QComboBox *>("comboBoxHeatFlowMode"); }
	KorCCSelectorWidget * selector() { return m_page.findChild<KorCCSelectorWidget *>("widgetCCSelect"); }
	// The target has the kind BK_Exchange whatever the page is set to. The page therefore has to
	// go by its own kind: with BK_SurfaceValue no coefficient may be written.
	BoundaryCond stored() {
		BoundaryCond bc = boundaryCond(BoundaryCond::BT_HeatConduction, BoundaryCond::BK_Exchange, "HC");
		m_page.storeData(bc);
		return bc;
	}

	KorBoundaryConditionWidgetHeatCond m_page;
};


// One page runs through the kinds in turn, so each must undo what the one before switched on. The
// last step is the largest: BK_ExchangeVelocity enables all three exchange fields,
// BK_PipeCollectorModel none.
TEST_F(KorBCKindHeatCond, KindEnablesItsRowsAndFieldsAndShowsTheFlowMode) {
	const struct {
		int		kind;
		// Expected state of selector rows 0, 1 and 2, in this order.
		bool	temperature, heatFlux, windVelocity;
		bool	exchange, exponent, slope;
		bool	flowModeShown;
	} cases[] = {
		{ BoundaryCond::BK_SurfaceValue,		true,  false, false,	false, false, false,	true },
		{ BoundaryCond::BK_ImposedFlux,			false, true,  false,	false, false, false,	false },
		{ BoundaryCond::BK_Exchange,			true,  false, false,	true,  false, false,	true },
		{ BoundaryCond::BK_ExchangeVelocity,	true,  false, true,		true,  true,  true,		false },
		{ BoundaryCond::BK_PipeCollectorModel,	false, false, false,	false, false, false,	false }
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(KORVINA::KeywordList::Keyword("BoundaryCond::kind_t", c.kind));
		// No record is loaded, so enabling and hiding must follow from the kind alone.
		m_page.setKind(c.kind);
		EXPECT_EQ(rowCombo(selector(), 0)->isEnabled(), c.temperature);
		EXPECT_EQ(rowCombo(selector(), 1)->isEnabled(), c.heatFlux);
		EXPECT_EQ(rowCombo(selector(), 2)->isEnabled(), c.windVelocity);
		EXPECT_EQ(edit("lineEditExchange")->isEnabled(), c.exchange);
		EXPECT_EQ(m_page.findChild<QLabel *>("labelExchange")->isEnabled(), c.exchange);
		EXPECT_EQ(edit("lineEditExchangeExp")->isEnabled(), c.exponent);
		EXPECT_EQ(edit("lineEditExchangeSlope")->isEnabled(), c.slope);
		// isHidden() asks whether the widget itself was hidden, whereas isVisible() would also
		// depend on its parents.
		EXPECT_EQ(!flowMode()->isHidden(), c.flowModeShown);
		EXPECT_EQ(!m_page.findChild<QLabel *>("labelFlowMode")->isHidden(), c.flowModeShown);
	}
}


// Neither kind nor record is set, so the labels must be complete from construction on. For the two
// longer ones only the unit at the end is compared; "---" is the unit of a plain number.
TEST_F(KorBCKindHeatCond, LabelsNameParameterAndUnit) {
	EXPECT_EQ(m_page.findChild<QLabel *>("labelExchange")->text(), QString("Exchange coefficient for still air [W/m2K]:"));
	EXPECT_EQ(m_page.findChild<QLabel *>("labelExchange")->toolTip(), QString("ExchangeCoefficient"));
	EXPECT_TRUE(m_page.findChild<QLabel *>("labelExchangeSlope")->text().endsWith(" [J/m3K]:"));
	EXPECT_TRUE(m_page.findChild<QLabel *>("labelExchangeExp")->text().endsWith(" [---]:"));
}


TEST_F(KorBCKindHeatCond, SurfaceValueIgnoresAnInvalidExchangeTextAndStoresNoCoefficient) {
	open(BoundaryCond::BK_SurfaceValue);
	selector()->setClimateCondition(ClimateCond::CT_Temperature, "20 C");
	// setText() also works on a disabled field, so the page now holds a text that is no number.
	// Both checking and storing have to skip it for this kind.
	edit("lineEditExchange")->setText("abc");
	EXPECT_TRUE(m_page.checkData());
	EXPECT_TRUE(m_boxes.empty());
	const BoundaryCond bc = stored();
	EXPECT_TRUE(bc.m_para[BoundaryCond::BP_ExchangeCoefficient].name.empty());
	EXPECT_EQ(bc.m_ccReferences[ClimateCond::CT_Temperature], "20 C");
	EXPECT_TRUE(bc.m_ccReferences[ClimateCond::CT_HeatFlux].empty());
}


// The mode is picked under BK_Exchange, where the box is shown, and the kind is changed
// afterwards. A mode of 1 or 2 must outlast that change, while 0 on a new record writes no
// parameter.
TEST_F(KorBCKindHeatCond, FlowModeIsStoredWhenChosenEvenWhileHidden) {
	const struct {
		int		kind;
		int		index;
		bool	named;
	} cases[] = {
		{ BoundaryCond::BK_ImposedFlux, 1, true },	// "Only heating" chosen before the kind changed
		{ BoundaryCond::BK_Exchange, 2, true },
		{ BoundaryCond::BK_Exchange, 0, false },		// "All flows" on a new record: nothing
		{ BoundaryCond::BK_ExchangeVelocity, 0, false }
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.index);
		// Loading an empty record also discards the mode picked in the previous case; otherwise
		// the cases with index 0 could store a leftover.
		open(BoundaryCond::BK_Exchange);
		flowMode()->setCurrentIndex(c.index);
		m_page.setKind(c.kind);
		const ZEK::IntParameter & hc = stored().m_intPara[BoundaryCond::BI_HeatingCooling];
		EXPECT_EQ(!hc.name.empty(), c.named);
		if (c.named) {
			EXPECT_EQ(hc.name, "HeatingCooling");
			// The stored value is the index in the combo box, so the order of its entries is part
			// of the data format.
			EXPECT_EQ(hc.value, c.index);
		}
	}
	EXPECT_EQ(flowMode()->itemText(1), QString("Only heating"));
}


// The record covers a readable value, one in a foreign unit and one that is missing.
TEST_F(KorBCKindHeatCond, StoredRecordOpensAsStoredAndPipeCollectorRecordsAreLeftAlone) {
	BoundaryCond bc = boundaryCond(BoundaryCond::BT_HeatConduction, BoundaryCond::BK_ExchangeVelocity, "Outside");
	bc.m_para[BoundaryCond::BP_ExchangeCoefficient].set("ExchangeCoefficient", 8, ZEK::Unit("W/m2K"));
	bc.m_para[BoundaryCond::BP_ExchangeSlope].set("ExchangeSlope", 4, ZEK::Unit("m"));	// not convertible
	bc.m_intPara[BoundaryCond::BI_HeatingCooling].set("HeatingCooling", 2);
	bc.m_ccReferences[ClimateCond::CT_Temperature] = "[current location]::Temperature";
	open(BoundaryCond::BK_ExchangeVelocity, bc);
	EXPECT_EQ(edit("lineEditExchange")->text(), QString("8"));
	// The slope opens empty because m cannot be converted to J/m3K, the exponent because the
	// record has none.
	EXPECT_TRUE(edit("lineEditExchangeSlope")->text().isEmpty());
	EXPECT_TRUE(edit("lineEditExchangeExp")->text().isEmpty());
	EXPECT_EQ(flowMode()->currentIndex(), 2);

	BoundaryCond pipe = boundaryCond(BoundaryCond::BT_HeatConduction, BoundaryCond::BK_PipeCollectorModel, "Pipe");
	pipe.m_para[BoundaryCond::BP_ExchangeCoefficient].set("ExchangeCoefficient", 99, ZEK::Unit("W/m2K"));
	// Loaded without a change of kind: setData() must look at the kind of the record and leave the
	// page as it was. The 8 and the flow mode 2 of the previous record stay, and the 99 does not
	// appear.
	m_page.setData(pipe);
	EXPECT_EQ(edit("lineEditExchange")->text(), QString("8"));
	EXPECT_EQ(flowMode()->currentIndex(), 2);
}


TEST_F(KorBCKindHeatCond, ExchangeFieldsRefuseWhatTheirRangeExcludes) {
	// Coefficient and slope start at 0 inclusive, the exponent may be negative. The limits are
	// tried closely: the largest finite double passes, and -1e-300 fails, so there is no tolerance
	// below 0, while "-0" counts as 0.
	const struct {
		const char *	field;
		const char *	text;
		bool			passes;
	} cases[] = {
		// the solver takes 0 (adiabatic) and any finite coefficient above
		{ "lineEditExchange", "0", true },
		{ "lineEditExchange", "-0", true },
		{ "lineEditExchange", "1.7976931348623157e308", true },
		{ "lineEditExchange", "-1e-300", false },
		{ "lineEditExchange", "", false },
		{ "lineEditExchange", "25", true },
		// the solver takes a slope of 0: no wind dependence
		{ "lineEditExchangeSlope", "0", true },
		{ "lineEditExchangeSlope", "-1e-3", false },
		{ "lineEditExchangeSlope", "1e-3", true },
		{ "lineEditExchangeExp", "0", true },
		{ "lineEditExchangeExp", "-2", true },
		{ "lineEditExchangeExp", "x", false }
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(std::string(c.field) + " '" + c.text + "'");
		// Each case starts anew with both climate rows filled and 1 in all three fields, so the
		// outcome depends only on the one text set last.
		open(BoundaryCond::BK_ExchangeVelocity);
		selector()->setClimateCondition(ClimateCond::CT_Temperature, "20 C");
		selector()->setClimateCondition(ClimateCond::CT_WindVelocity, "2 m/s");
		for (const char * name : { "lineEditExchange", "lineEditExchangeSlope", "lineEditExchangeExp" })
			edit(name)->setText("1");
		edit(c.field)->setText(c.text);
		m_boxes.clear();
		EXPECT_EQ(m_page.checkData(), c.passes);
		if (c.passes) {
			EXPECT_TRUE(m_boxes.empty());
		}
		else {
			// the box names the field by its label, and why
			QString label = m_page.findChild<QLabel *>(QString(c.field).replace("lineEdit", "label"))->text();
			// The label ends in a colon that the message leaves out.
			label.chop(1);
			// An empty text is reported as missing; any other refused text is reported with the
			// tool tip of the field as the reason.
			const QString why = QString(c.text).isEmpty() ? QString("A value for '%1' is required.").arg(label)
				: QString("Invalid value for '%1': %2").arg(label, edit(c.field)->m_toolTip);
			EXPECT_EQ(boxTexts(), std::vector<std::string>{ ("Invalid input / " + why).toStdString() });
			// The focus has to move to the refused field, so that the user can correct it at once.
			EXPECT_EQ(QApplication::focusWidget(), edit(c.field));
		}
	}
}


// The climate rows are empty and checkData() is not called: storing does not depend on a passed
// check.
TEST_F(KorBCKindHeatCond, VelocityDependentExchangeStoresItsThreeParametersInTheShownUnits) {
	open(BoundaryCond::BK_ExchangeVelocity);
	edit("lineEditExchange")->setText("4.5");
	edit("lineEditExchangeSlope")->setText("2");
	edit("lineEditExchangeExp")->setText("-0.5");
	const BoundaryCond bc = stored();
	EXPECT_EQ(bc.m_para[BoundaryCond::BP_ExchangeCoefficient].toString(false), "ExchangeCoefficient = 4.5 W/m2K");
	EXPECT_EQ(bc.m_para[BoundaryCond::BP_ExchangeSlope].toString(false), "ExchangeSlope = 2 J/m3K");
	EXPECT_EQ(bc.m_para[BoundaryCond::BP_ExchangeExponent].toString(false), "ExchangeExponent = -0.5 ---");
}


// SetUp() already loads an empty record of kind BK_Exchange, so a test only fills in what it
// needs. The page is not shown, as no test here asks for the focus.
class KorBCKindAirConvection : public Fixture {
protected:
	void SetUp() override {
		loadEmptyProject();
		m_page.setKind(BoundaryCond::BK_Exchange);
		m_page.setData(BoundaryCond());
	}
	Panelo::ValidatingLineEdit * exchange() { return m_page.findChild<Panelo::ValidatingLineEdit *>("lineEditExchange"); }
	KorCCSelectorWidget * selector() { return m_page.findChild<KorCCSelectorWidget *>("widgetCCSelect"); }

	KorBoundaryConditionWidgetAirConvection m_page;
};


TEST_F(KorBCKindAirConvection, CoefficientIsStoredInSecondsPerMetre) {
	EXPECT_EQ(m_page.findChild<QLabel *>("labelExchange")->text(), QString("Exchange coefficient for still air [s/m]:"));
	selector()->setClimateCondition(ClimateCond::CT_GasPressure, "101325 Pa");
	selector()->setClimateCondition(ClimateCond::CT_Temperature, "20 C");
	exchange()->setText("50");
	EXPECT_TRUE(m_page.checkData());
	BoundaryCond bc;
	m_page.storeData(bc);
	EXPECT_EQ(bc.m_para[BoundaryCond::BP_ExchangeCoefficient].toString(false), "ExchangeCoefficient = 50 s/m");
	EXPECT_EQ(bc.m_ccReferences[ClimateCond::CT_GasPressure], "101325 Pa");

	// a stored value of another quantity is not shown
	bc.m_para[BoundaryCond::BP_ExchangeCoefficient].set("ExchangeCoefficient", 3, ZEK::Unit("W/m2K"));
	// W/m2K does not convert to s/m. The field must open empty, since a displayed 3 would read as
	// 3 s/m.
	m_page.setData(bc);
	EXPECT_TRUE(exchange()->text().isEmpty());
}


/*! A stored record taking the air's moisture from a vapour pressure (the page has no row for it;
	older and imported projects hold it, and the solver uses it) keeps flag and reference as read. */
TEST_F(KorBCKindAirConvection, VapourPressureThePageHasNoRowForStaysAsStored) {
	BoundaryCond stored;
	stored.m_type = BoundaryCond::BT_AirConvection;
	stored.m_kind = BoundaryCond::BK_Exchange;
	stored.m_ccReferences[ClimateCond::CT_GasPressure] = "101325 Pa";
	stored.m_ccReferences[ClimateCond::CT_Temperature] = "20 C";
	stored.m_ccReferences[ClimateCond::CT_VaporPressure] = "pv outside";
	stored.m_flag[BoundaryCond::BF_UseVaporPressure].set("UseVaporPressure", true);
	stored.m_para[BoundaryCond::BP_ExchangeCoefficient].set("ExchangeCoefficient", 50, ZEK::Unit("s/m"));
	m_page.setData(stored);
	// A new record, so the flag and the pressure can only come from what the page remembered in
	// setData().
	BoundaryCond bc;
	bc.m_type = BoundaryCond::BT_AirConvection;
	bc.m_kind = BoundaryCond::BK_Exchange;
	m_page.storeData(bc);
	EXPECT_TRUE(bc.flagOn(BoundaryCond::BF_UseVaporPressure));
	EXPECT_EQ(bc.m_flag[BoundaryCond::BF_UseVaporPressure].name, "UseVaporPressure");
	EXPECT_EQ(bc.m_ccReferences[ClimateCond::CT_VaporPressure], "pv outside");

	// a record of another type made into this one gains nothing of the kind
	BoundaryCond other;
	other.m_type = BoundaryCond::BT_AirConvection;
	// Loading an empty record must make the page forget the vapour pressure; otherwise "pv
	// outside" would slip into the next record stored.
	m_page.setData(BoundaryCond());
	m_page.storeData(other);
	EXPECT_FALSE(other.flagOn(BoundaryCond::BF_UseVaporPressure));
	EXPECT_TRUE(other.m_ccReferences[ClimateCond::CT_VaporPressure].empty());
}


// At the first check the humidity, VOC and pressure rows are all empty. Once the pressure is
// filled the check passes with the other two still empty, which shows them to be optional.
TEST_F(KorBCKindAirConvection, HumidityAndVOCRowsAreOptionalGasPressureIsNot) {
	selector()->setClimateCondition(ClimateCond::CT_Temperature, "20 C");
	exchange()->setText("50");
	EXPECT_FALSE(m_page.checkData());
	EXPECT_EQ(boxTexts(), std::vector<std::string>{ ccRequired("Air pressure") });

	m_boxes.clear();
	selector()->setClimateCondition(ClimateCond::CT_GasPressure, "101325 Pa");
	EXPECT_TRUE(m_page.checkData());
	EXPECT_TRUE(m_boxes.empty());
	BoundaryCond bc;
	// An outdated reference in the target has to be cleared by the empty row.
	bc.m_ccReferences[ClimateCond::CT_RelativeHumidity] = "old";
	m_page.storeData(bc);
	EXPECT_TRUE(bc.m_ccReferences[ClimateCond::CT_RelativeHumidity].empty());
	EXPECT_TRUE(bc.m_ccReferences[ClimateCond::CT_VOCDensity].empty());
}

} // namespace

namespace {

// Emits by hand the signal that follows the editing of a climate condition, with the wind row
// filled beforehand as a control.
TEST_F(KorBCKindHeatCond, ConditionCreatedInARowIsSelectedThere) {
	open(BoundaryCond::BK_ExchangeVelocity, boundaryCond(BoundaryCond::BT_HeatConduction, BoundaryCond::BK_ExchangeVelocity, "New BC"));
	selector()->setClimateCondition(ClimateCond::CT_WindVelocity, "2 m/s");
	// The condition has to be in the project before the signal goes out, because the signal
	// carries only its type and name.
	project().m_conditions.m_climateConditions.push_back(climateCond(ClimateCond::CT_Temperature, "Created T"));
	emit selector()->climateConditionEdited(ClimateCond::CT_Temperature, "Created T");
	EXPECT_EQ(rowCombo(selector(), 0)->currentText(), QString("Created T"));
	// Updating the temperature row must not disturb the selection in another row.
	EXPECT_EQ(rowCombo(selector(), 2)->currentText(), QString("2 m/s"));
}

} // namespace
