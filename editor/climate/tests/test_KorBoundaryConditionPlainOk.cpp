// A stored boundary condition opened in its dialog and confirmed with a plain OK is written back
// byte for byte: every parameter, flag, reference and name the page shows no input for, for every
// type and every kind the model knows (also the kinds the dialog does not offer for a type). One
// edit changes only what was edited.
#include "test_KorBCKindFixture.h"

#include <functional>
#include <sstream>

#include <QCheckBox>
#include <QDialog>

#include <tinyxml.h>

#include <KORVINA/Schedule.h>
#include <Panelo/ValidatingLineEdit.h>
#include <Panelo/ValueInputComboBox.h>
#include <KorvinaTest/ClimateConditionsOfEveryType.h>
#include <KorvinaTest/RecordXml.h>

#include "KorBoundaryConditionAbstractWidget.h"
#include "KorBoundaryConditionEditDialog.h"
#include "KeywordListQt.h"

namespace {

using namespace BCKindTest;

/*! The record as the project writer writes it. */
std::string xmlOf(const BoundaryCond & bc) {
	// Both sides of a comparison go through this one writer with the same tag, so two unequal
	// strings mean the record would be stored differently.
	return KorvinaTest::recordXml(bc, "BC");
}

// fullRecord() stores these names as references while SetUp() loads one set of climate conditions
// covering the types; the tests rely on both speaking of the same conditions.
std::string ccName(int ccType) {
	return KorvinaTest::climateConditionName(ccType);
}

/*! A value with 16-17 significant digits and its unit for each parameter of a record of the type
	(exchange coefficients and slopes in the unit of the type's page). */
ZEK::Parameter fullParameter(BoundaryCond::condition_t type, int para) {
	// The parameter takes its name from the keyword of its index, so the name and the slot in
	// m_para agree.
	const char * name = KORVINA::KeywordList::Keyword("BoundaryCond::para_t", para);
	switch (para) {
		case BoundaryCond::BP_ExchangeCoefficient:
			// The long values are there to expose rounding: if 7.700000000000001 were shown as 7.7
			// and read back from the input, a different number would be written and the XML
			// comparison would fail.
			if (type == BoundaryCond::BT_HeatConduction)
				return ZEK::Parameter(name, 7.700000000000001, ZEK::Unit("W/m2K"));
			if (type == BoundaryCond::BT_VOCDiffusion)
				return ZEK::Parameter(name, 0.0033333333333333335, ZEK::Unit("m/s"));
			// Reached by the types other than heat conduction and VOC diffusion, among them vapour
			// diffusion and air convection, whose coefficients are in s/m.
			return ZEK::Parameter(name, 2.0000000000000004e-08, ZEK::Unit("s/m"));
		case BoundaryCond::BP_ExchangeSlope:
			if (type == BoundaryCond::BT_HeatConduction)
				return ZEK::Parameter(name, 0.3333333333333333, ZEK::Unit("J/m3K"));
			// VOC diffusion has no branch of its own here, unlike for the coefficient above, and
			// gets this slope too.
			return ZEK::Parameter(name, 3.333333333333333e-09, ZEK::Unit("s2/m2"));
		case BoundaryCond::BP_ExchangeExponent:				return ZEK::Parameter(name, 1.5000000000000002, ZEK::Unit("---"));
		case BoundaryCond::BP_ExposureCoefficient:			return ZEK::Parameter(name, 0.7000000000000001, ZEK::Unit("-"));
		case BoundaryCond::BP_RainExposureFactor:			return ZEK::Parameter(name, 0.9, ZEK::Unit("-"));
		case BoundaryCond::BP_RainDepositionFactor:			return ZEK::Parameter(name, 0.35, ZEK::Unit("-"));
		case BoundaryCond::BP_MinRainTemperature:			return ZEK::Parameter(name, -1.5, ZEK::Unit("C"));
		case BoundaryCond::BP_SurfaceAbsorptionCoefficient:	return ZEK::Parameter(name, 0.6000000000000001, ZEK::Unit("-"));
		case BoundaryCond::BP_SurfaceEmissionCoefficient:	return ZEK::Parameter(name, 0.93, ZEK::Unit("-"));
		case BoundaryCond::BP_SDValue:						return ZEK::Parameter(name, 0.001, ZEK::Unit("m"));
		case BoundaryCond::BP_PipeCollectorDiameter:		return ZEK::Parameter(name, 25, ZEK::Unit("mm"));
		case BoundaryCond::BP_PipeCollectorThickness:		return ZEK::Parameter(name, 2.3, ZEK::Unit("mm"));
		case BoundaryCond::BP_PipeCollectorLength:			return ZEK::Parameter(name, 100.5, ZEK::Unit("m"));
		case BoundaryCond::BP_PipeCollectorThermalConductivity:	return ZEK::Parameter(name, 0.35, ZEK::Unit("W/mK"));
		case BoundaryCond::BP_PipeCollectorFluidHeatCapacity:	return ZEK::Parameter(name, 4000, ZEK::Unit("J/kgK"));
		case BoundaryCond::BP_PipeCollectorModelFraction:	return ZEK::Parameter(name, 0.5, ZEK::Unit("---"));
		case BoundaryCond::BP_PipeCollectorGlycolContent:	return ZEK::Parameter(name, 0.25, ZEK::Unit("---"));
		case BoundaryCond::BP_SurfaceLiquidFraction:		return ZEK::Parameter(name, 1.5, ZEK::Unit("-"));
		default: {
			// Parameters without a case of their own get 0.1 in the unit of the keyword list. An
			// empty unit text is replaced by "-", so a unit is named in any case.
			const std::string unit = KORVINA::KeywordList::Unit("BoundaryCond::para_t", para);
			return ZEK::Parameter(name, 0.1, ZEK::Unit(unit.empty() ? "-" : unit));
		}
	}
}

/*! A record of type and kind holding everything the model knows: every parameter, integer
	parameter, flag, output and climate reference, another interface, a contact condition that is
	not in the project and a schedule. */
BoundaryCond fullRecord(BoundaryCond::condition_t type, BoundaryCond::kind_t kind) {
	// The fixture's record supplies type, kind and name. What follows fills the rest without
	// asking whether it suits the type, because the dialog has to carry unsuitable content through
	// as well.
	BoundaryCond bc = boundaryCond(type, kind, "Probe");
	// Running to NUM_BP instead of over a list means a parameter added to the model is covered at
	// once, through the default case of fullParameter().
	for (int p = 0; p < BoundaryCond::NUM_BP; ++p)
		bc.m_para[p] = fullParameter(type, p);
	bc.m_intPara[BoundaryCond::BI_HeatingCooling].set("HeatingCooling", 1);
	bc.m_intPara[BoundaryCond::BI_HP_GlycolKind].set("HP_GlycolKind", 1);
	// All flags are on together, including ones that choose between alternatives. A test that
	// needs one particular alternative has to reset the other flag itself.
	for (int f = 0; f < BoundaryCond::NUM_BF; ++f)
		bc.m_flag[f].set(KORVINA::KeywordList::Keyword("BoundaryCond::flag_t", f), true);
	for (int o = 0; o < BoundaryCond::NUM_BO; ++o)
		bc.m_outputs[o].set(KORVINA::KeywordList::Keyword("BoundaryCond::output_t", o), true);
	// The slot index is the climate condition type, so slot t refers to a condition of exactly
	// that type.
	for (int t = 0; t < ClimateCond::NUM_CT; ++t)
		bc.m_ccReferences[t] = ccName(t);
	// The interface that SetUp() puts into the project; a pipe collector condition is assigned to
	// it.
	bc.m_otherInterfaceReference = "Other";
	// SetUp() adds no contact condition, so this name resolves to nothing and still has to survive
	// a plain OK.
	bc.m_contactConditionName = "GoneFoil";
	bc.m_scheduleName = "Heating";
	return bc;
}

// Loads a project in which the references of fullRecord() can be resolved, apart from the contact
// condition, and drives the dialog without a user by answering its exec through a hook.
class KorBoundaryConditionPlainOkTest : public Fixture {
protected:
	void SetUp() override {
		KORVINA::Project prj;
		prj.m_conditions.m_climateConditions = KorvinaTest::climateConditionsOfEveryType();
		// another interface with a pipe collector condition, for the pipe model's return temperature
		BoundaryCond pipe = boundaryCond(BoundaryCond::BT_HeatConduction, BoundaryCond::BK_PipeCollectorModel, "OtherPipe");
		// This has to stay the first boundary condition: editStored() and the tests for new
		// records cut the list back to one entry and expect this one to remain.
		prj.m_conditions.m_boundaryConditions.push_back(pipe);
		prj.m_conditions.m_interfaces.push_back(interface("Other", { "OtherPipe" }));
		KORVINA::Schedule s;
		s.m_name = "Heating";
		// One interval of 30 days gives the schedule some content; fullRecord() refers to it by
		// the name "Heating".
		s.m_intervals.resize(1);
		s.m_intervals[0].m_para[KORVINA::Interval::IP_DURATION] = ZEK::Parameter("Duration", 30, "d");
		prj.m_conditions.m_schedules.push_back(s);
		// The project is filled completely before it is loaded. Later changes are made through
		// project(), not through this local object.
		loadProject(prj);
	}

	/*! Puts the record into the project and runs the dialog on a copy, with the answer before OK;
		the record as the dialog returned it, or none when it did not close with OK. */
	bool editStored(const BoundaryCond & stored, BoundaryCond & result,
		const std::function<void(KorBoundaryConditionEditDialog &)> & answer)
	{
		std::vector<BoundaryCond> & bcs = project().m_conditions.m_boundaryConditions;
		// Removes the record of an earlier call and keeps "OtherPipe" at index 0. The new record
		// therefore lands at index 1, the index handed to edit() below, and a test can call this
		// in a loop.
		bcs.resize(1);
		bcs.push_back(stored);
		KorBoundaryConditionEditDialog dlg(nullptr);
		// The hook stands in for running the dialog modally. It captures locals of this call by
		// reference, so it must be taken out again before the function returns.
		Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
			// Rejected is preset so that a refused OK can be told from an accepted one: if
			// accept() turns the input down and leaves the result alone, Rejected is what gets
			// returned.
			d.setResult(QDialog::Rejected);
			// A nullptr passed as answer becomes an empty function, which tests as false. That is
			// the plain OK with nothing touched.
			if (answer)
				answer(dlg);
			d.accept();
			return d.result();
		};
		// The dialog works on this copy, so the caller's record stays available as the expected
		// value. The message boxes are not cleared here; callers that count them do so before the
		// call.
		result = stored;
		const bool accepted = dlg.edit(result, 1);
		Panelo::Dialogs::hooks().exec = nullptr;
		return accepted;
	}
};

} // namespace


// Runs through the full product of types and kinds. The expectations do not stop the loop, so one
// run reports each failing combination by its two keywords.
TEST_F(KorBoundaryConditionPlainOkTest, EveryTypeAndKindIsWrittenBackAsStored) {
	for (int type = 0; type < BoundaryCond::NUM_BT; ++type) {
		for (int kind = 0; kind < BoundaryCond::NUM_BK; ++kind) {
			const BoundaryCond stored = fullRecord(static_cast<BoundaryCond::condition_t>(type),
				static_cast<BoundaryCond::kind_t>(kind));
			std::stringstream what;
			what << KORVINA::KeywordList::Keyword("BoundaryCond::condition_t", type) << " / "
				 << KORVINA::KeywordList::Keyword("BoundaryCond::kind_t", kind);
			// Boxes of the previous combination would otherwise be counted for this one.
			m_boxes.clear();
			BoundaryCond result;
			EXPECT_TRUE(editStored(stored, result, nullptr)) << what.str();
			// An empty list means the dialog neither warned nor asked; a plain OK has to be silent
			// as well as lossless.
			EXPECT_EQ(boxTexts(), std::vector<std::string>()) << what.str();
			EXPECT_EQ(xmlOf(result), xmlOf(stored)) << what.str();
		}
	}
}


// Each case edits a single input on a full record and expects the stored record with just that
// change. For the first case the coefficient goes from 7.700000000000001 to 12.5 W/m2K, while for
// instance the pipe diameter of 25 mm, which plays no part in an exchange condition, must come
// back unchanged.
TEST_F(KorBoundaryConditionPlainOkTest, OneEditChangesOnlyWhatWasEdited) {
	// Type and kind select the page, edit is the object name of the input and text is what is
	// entered. The other three describe the parameter expected from it, in the unit the page uses.
	const struct {
		BoundaryCond::condition_t	type;
		BoundaryCond::kind_t		kind;
		const char *				edit;
		const char *				text;
		int							para;
		double						value;
		const char *				unit;
	} cases[] = {
		{ BoundaryCond::BT_HeatConduction, BoundaryCond::BK_Exchange, "lineEditExchange", "12.5",
		  BoundaryCond::BP_ExchangeCoefficient, 12.5, "W/m2K" },
		{ BoundaryCond::BT_HeatConduction, BoundaryCond::BK_ExchangeVelocity, "lineEditExchangeSlope", "0.5",
		  BoundaryCond::BP_ExchangeSlope, 0.5, "J/m3K" },
		{ BoundaryCond::BT_VaporDiffusion, BoundaryCond::BK_Exchange, "lineEditSdValue", "0.25",
		  BoundaryCond::BP_SDValue, 0.25, "m" },
		{ BoundaryCond::BT_WindDrivenRain, BoundaryCond::BK_StandardRainModel, "lineEditExposureCoefficient", "0.5",
		  BoundaryCond::BP_ExposureCoefficient, 0.5, "-" },
		{ BoundaryCond::BT_VOCDiffusion, BoundaryCond::BK_Exchange, "lineEditExchange", "0.002",
		  BoundaryCond::BP_ExchangeCoefficient, 0.002, "m/s" },
		{ BoundaryCond::BT_AirConvection, BoundaryCond::BK_Exchange, "lineEditExchange", "3e-08",
		  BoundaryCond::BP_ExchangeCoefficient, 3e-08, "s/m" }
	};
	for (const auto & c : cases) {
		const BoundaryCond stored = fullRecord(c.type, c.kind);
		BoundaryCond expected = stored;
		// Only this parameter of the copy is replaced, so the XML comparison also catches side
		// effects on the other content.
		expected.m_para[c.para].set(KORVINA::KeywordList::Keyword("BoundaryCond::para_t", c.para), c.value, ZEK::Unit(c.unit));
		BoundaryCond result;
		EXPECT_TRUE(editStored(stored, result, [&](KorBoundaryConditionEditDialog & dlg) {
			QWidget * page = dlg.widgetFor(c.type, c.kind);
			Panelo::ValidatingLineEdit * edit = page->findChild<Panelo::ValidatingLineEdit *>(c.edit);
			// ASSERT leaves only the lambda, not the test. editStored() still confirms the dialog,
			// and the XML comparison then fails as well, since nothing was edited.
			ASSERT_NE(edit, nullptr) << c.edit;
			edit->setText(c.text);
		})) << c.edit;
		EXPECT_EQ(xmlOf(result), xmlOf(expected)) << c.edit;
	}

	// a flag the user clears is left out; the references it switched between stay as read
	const struct {
		BoundaryCond::condition_t	type;
		BoundaryCond::kind_t		kind;
		const char *				box;
		int							flag;
	} flags[] = {
		{ BoundaryCond::BT_LongWaveRadiation, BoundaryCond::BK_LongWaveComponents, "checkBoxGroundEmission", BoundaryCond::BF_IncludeGround },
		{ BoundaryCond::BT_VaporDiffusion, BoundaryCond::BK_ExchangeVelocity, "checkBoxVapPress", BoundaryCond::BF_UseVaporPressure }
	};
	for (const auto & f : flags) {
		const BoundaryCond stored = fullRecord(f.type, f.kind);
		BoundaryCond expected = stored;
		// A default constructed flag stands for no flag in the record, which is not the same as a
		// flag stored as false. The expected XML therefore has no entry for it.
		expected.m_flag[f.flag] = ZEK::Flag();
		BoundaryCond result;
		EXPECT_TRUE(editStored(stored, result, [&](KorBoundaryConditionEditDialog & dlg) {
			QCheckBox * box = dlg.widgetFor(f.type, f.kind)->findChild<QCheckBox *>(f.box);
			ASSERT_NE(box, nullptr) << f.box;
			// fullRecord() sets all flags, so clearing the box is a real change.
			box->setChecked(false);
		})) << f.box;
		EXPECT_EQ(xmlOf(result), xmlOf(expected)) << f.box;
	}
}


// Switches the pipe model on the page and checks single members instead of the whole XML, because
// the switch is meant to change the record.
TEST_F(KorBoundaryConditionPlainOkTest, ChosenPipeModelRemovesWhatSelectsTheStoredOne) {
	// a heat loss record switched to the supply temperature model: the power reference would
	// select the heat loss model again and goes; the rest stays as read
	BoundaryCond stored = fullRecord(BoundaryCond::BT_HeatConduction, BoundaryCond::BK_PipeCollectorModel);
	// fullRecord() has set this flag along with the others. It is reset so that the power
	// reference is what selects the model; the last expectation checks that the dialog does not
	// set it again.
	stored.m_flag[BoundaryCond::BF_FluidSettingsHeatPipe] = ZEK::Flag();
	BoundaryCond result;
	EXPECT_TRUE(editStored(stored, result, [&](KorBoundaryConditionEditDialog & dlg) {
		QWidget * page = dlg.widgetFor(BoundaryCond::BT_HeatConduction, BoundaryCond::BK_PipeCollectorModel);
		QComboBox * model = page->findChild<QComboBox *>("comboBoxPipeModelType");
		ASSERT_NE(model, nullptr);
		// The entry is looked up by its item data and not by its position, so the order of the
		// list may change. The model has to be switched before the temperature is picked, since
		// the page for the stored model shows no such row.
		model->setCurrentIndex(model->findData(1)); // supply temperature given by parameters
		// the heat loss model shows no supply temperature: the user picks one
		pageSelector(*page)->setClimateCondition(ClimateCond::CT_Temperature, ccName(ClimateCond::CT_Temperature));
	}));
	EXPECT_EQ(boxTexts(), std::vector<std::string>());
	// The stored record did hold a power reference, so an empty one proves that the dialog removed
	// it.
	EXPECT_TRUE(result.m_ccReferences[ClimateCond::CT_Power].empty());
	EXPECT_EQ(result.m_ccReferences[ClimateCond::CT_Temperature], stored.m_ccReferences[ClimateCond::CT_Temperature]);
	// The geometry is shared by the pipe models and must come through the switch as read. The text
	// form is compared, covering more than the bare number.
	EXPECT_EQ(result.m_para[BoundaryCond::BP_PipeCollectorDiameter].toString(false),
		stored.m_para[BoundaryCond::BP_PipeCollectorDiameter].toString(false));
	EXPECT_FALSE(result.flagOn(BoundaryCond::BF_FluidSettingsHeatPipe));
}


namespace {

/*! A parameter the solver cannot do without in a record of the type and kinds (no kinds: every
	kind), its input, the value a page shows for it in a new record (nullptr: no preset) and the
	name the refusal gives it. */
struct NeededValue {
	// Type and kind lead to the page through widgetFor().
	BoundaryCond::condition_t			m_type;
	// An empty list is expanded to all kinds by kindsOf(), so code that needs the kinds has to go
	// through that function.
	std::vector<BoundaryCond::kind_t>	m_kinds;
	int									m_para;
	const char *						m_input;
	// Compared literally with the text of the input and, converted to a number, with the stored
	// value. It has to be spelled as the page shows it, "1e-08" and not "0.00000001".
	const char *						m_preset;
	const char *						m_label = nullptr;	///< name on the page, if not the description
};

// Shared by two tests. The refusal test runs a row for each of its kinds; the preset test takes
// only rows with a preset, and of those the last kind. The vapour exchange coefficient is thus
// refused for two kinds, and its preset "1e-08" is checked once, for the velocity dependent one.
const NeededValue NEEDED_VALUES[] = {
	{ BoundaryCond::BT_HeatConduction, { BoundaryCond::BK_Exchange, BoundaryCond::BK_ExchangeVelocity },
	  BoundaryCond::BP_ExchangeCoefficient, "lineEditExchange", nullptr },
	{ BoundaryCond::BT_HeatConduction, { BoundaryCond::BK_ExchangeVelocity }, BoundaryCond::BP_ExchangeSlope,
	  "lineEditExchangeSlope", nullptr },
	{ BoundaryCond::BT_HeatConduction, { BoundaryCond::BK_ExchangeVelocity }, BoundaryCond::BP_ExchangeExponent,
	  "lineEditExchangeExp", nullptr },
	{ BoundaryCond::BT_HeatConduction, { BoundaryCond::BK_PipeCollectorModel }, BoundaryCond::BP_PipeCollectorDiameter,
	  "lineEditPipeCollectorDiameter", nullptr },
	{ BoundaryCond::BT_HeatConduction, { BoundaryCond::BK_PipeCollectorModel }, BoundaryCond::BP_PipeCollectorLength,
	  "lineEditPipeCollectorLength", nullptr },
	{ BoundaryCond::BT_HeatConduction, { BoundaryCond::BK_PipeCollectorModel }, BoundaryCond::BP_PipeCollectorThickness,
	  "lineEditPipeCollectorThickness", nullptr },
	{ BoundaryCond::BT_VaporDiffusion, { BoundaryCond::BK_Exchange, BoundaryCond::BK_ExchangeVelocity },
	  BoundaryCond::BP_ExchangeCoefficient, "lineEditExchange", "1e-08" },
	{ BoundaryCond::BT_VaporDiffusion, { BoundaryCond::BK_ExchangeVelocity }, BoundaryCond::BP_ExchangeSlope,
	  "lineEditExchangeSlope", nullptr },
	{ BoundaryCond::BT_VaporDiffusion, { BoundaryCond::BK_ExchangeVelocity }, BoundaryCond::BP_ExchangeExponent,
	  "lineEditExchangeExp", "0" },
	// the VOC page names its coefficient in its own words
	{ BoundaryCond::BT_VOCDiffusion, { BoundaryCond::BK_Exchange }, BoundaryCond::BP_ExchangeCoefficient,
	  "lineEditExchange", nullptr, "Mass transfer coefficient [m/s]" },
	{ BoundaryCond::BT_ShortWaveRadiation, {}, BoundaryCond::BP_SurfaceAbsorptionCoefficient,
	  "comboBoxAbsorptionCoeff", "0.6" },
	{ BoundaryCond::BT_LongWaveRadiation, {}, BoundaryCond::BP_SurfaceEmissionCoefficient,
	  "comboBoxSurfaceEmission", "0.9" },
	// without them the rain models put no rain on the surface
	{ BoundaryCond::BT_WindDrivenRain, { BoundaryCond::BK_StandardRainModel }, BoundaryCond::BP_ExposureCoefficient,
	  "lineEditExposureCoefficient", "1" },
	{ BoundaryCond::BT_WindDrivenRain, { BoundaryCond::BK_ASHRAE160RainModel }, BoundaryCond::BP_RainExposureFactor,
	  "comboBoxRainExposureFactor", "1" },
	{ BoundaryCond::BT_WindDrivenRain, { BoundaryCond::BK_ASHRAE160RainModel }, BoundaryCond::BP_RainDepositionFactor,
	  "comboBoxRainDepositionFactor", "0.5" },
};

// Returns the kinds in the order of the row, or in enum order for a row without kinds. The result
// is never empty as long as the model has a kind, which the call to back() in the preset test
// depends on.
std::vector<BoundaryCond::kind_t> kindsOf(const NeededValue & v) {
	if (!v.m_kinds.empty())
		return v.m_kinds;
	std::vector<BoundaryCond::kind_t> kinds;
	for (int k = 0; k < BoundaryCond::NUM_BK; ++k)
		kinds.push_back(static_cast<BoundaryCond::kind_t>(k));
	return kinds;
}

// Reads the shown text no matter whether the page uses a combo box or a line edit for the
// parameter, so the tables need only an object name.
QString inputText(const QWidget * input) {
	if (const QComboBox * combo = qobject_cast<const QComboBox *>(input))
		return combo->currentText();
	if (const QLineEdit * edit = qobject_cast<const QLineEdit *>(input))
		return edit->text();
	// Also the result for a null pointer, as qobject_cast passes null through. The text differs
	// from an empty input and from each preset, so a misspelled object name fails the test instead
	// of passing as an empty field.
	return QString("<no input>");
}

} // namespace


// Takes one needed parameter out of an otherwise full record and confirms the dialog. It must
// refuse with a single message naming the parameter, and the input must show nothing.
TEST_F(KorBoundaryConditionPlainOkTest, StoredRecordLackingAValueTheSolverNeedsIsRefusedNamingIt) {
	for (const NeededValue & v : NEEDED_VALUES) {
		// The message is searched for the page's own label if the row has one, else for the
		// description from the keyword list.
		const std::string description = v.m_label != nullptr ? std::string(v.m_label)
			: KORVINA::KeywordList::Description("BoundaryCond::para_t", v.m_para);
		for (BoundaryCond::kind_t kind : kindsOf(v)) {
			SCOPED_TRACE(std::string(KORVINA::KeywordList::Keyword("BoundaryCond::condition_t", v.m_type)) + " / "
				+ KORVINA::KeywordList::Keyword("BoundaryCond::kind_t", kind) + " without " + description);
			BoundaryCond stored = fullRecord(v.m_type, kind);
			// A default constructed parameter stands for one that is missing. Everything else
			// stays filled, so a refusal can be put down to this parameter.
			stored.m_para[v.m_para] = ZEK::Parameter();
			m_boxes.clear();
			QString shown;
			BoundaryCond result;
			EXPECT_FALSE(editStored(stored, result, [&](KorBoundaryConditionEditDialog & dlg) {
				// Read before OK is pressed, while the page shows what was loaded from the record.
				shown = inputText(dlg.widgetFor(v.m_type, kind)->findChild<QWidget *>(v.m_input));
			}));
			// A preset shown here would hide the gap: the user would see a value such as 0.6 that
			// the stored record does not have.
			EXPECT_EQ(shown.toStdString(), "") << "the page shows a value the record does not hold";
			// ASSERT, because the next line reads the first box and must not run on an empty list.
			ASSERT_EQ(m_boxes.size(), 1u);
			EXPECT_NE(m_boxes[0].text.toStdString().find(description), std::string::npos) << m_boxes[0].text.toStdString();
		}
	}
}


// The counterpart to the refusal above: the same gap in a record that is not yet in the project is
// filled with the preset, and OK stores it without a message.
TEST_F(KorBoundaryConditionPlainOkTest, NewRecordStartsFromThePresetAndStoresIt) {
	for (const NeededValue & v : NEEDED_VALUES) {
		if (v.m_preset == nullptr)
			continue;
		// One kind per row is enough here; for a row without kinds it is the last one of the enum.
		const BoundaryCond::kind_t kind = kindsOf(v).back();
		SCOPED_TRACE(std::string(KORVINA::KeywordList::Keyword("BoundaryCond::condition_t", v.m_type)) + " / "
			+ KORVINA::KeywordList::Keyword("BoundaryCond::kind_t", kind) + " "
			+ KORVINA::KeywordList::Keyword("BoundaryCond::para_t", v.m_para));
		// a copy of a stored record under a new name, not yet in the project
		BoundaryCond fresh = fullRecord(v.m_type, kind);
		fresh.m_name = "Copy";
		fresh.m_para[v.m_para] = ZEK::Parameter();
		// Leaves only "OtherPipe" in the project. Together with the index -1 given to edit(), this
		// makes the record a new one.
		project().m_conditions.m_boundaryConditions.resize(1);
		KorBoundaryConditionEditDialog dlg(nullptr);
		QString shown;
		// The hook is set by hand because editStored() would put the record into the project first
		// and pass its index.
		Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
			shown = inputText(dlg.widgetFor(v.m_type, kind)->findChild<QWidget *>(v.m_input));
			d.setResult(QDialog::Rejected);
			d.accept();
			return d.result();
		};
		m_boxes.clear();
		EXPECT_TRUE(dlg.edit(fresh, -1));
		Panelo::Dialogs::hooks().exec = nullptr;
		EXPECT_EQ(boxTexts(), std::vector<std::string>());
		// Literal comparison of the shown text, before the stored number is checked.
		EXPECT_EQ(shown.toStdString(), v.m_preset);
		// The stored value is read in the base unit belonging to its own unit, so for these rows
		// the preset text can be compared as a plain number, for example 0.6 for the absorption
		// coefficient.
		EXPECT_EQ(fresh.m_para[v.m_para].get_value(ZEK::Unit(fresh.m_para[v.m_para].IO_unit.baseId())),
			QString(v.m_preset).toDouble());
	}
}


TEST_F(KorBoundaryConditionPlainOkTest, StoredRainRecordWithoutMinimumTemperatureShowsWhatTheSolverTakes) {
	// no minimum rain temperature means 0 C to the solver: the page shows that and stores nothing
	for (BoundaryCond::kind_t kind : { BoundaryCond::BK_ImposedFlux, BoundaryCond::BK_StandardRainModel,
		BoundaryCond::BK_ASHRAE160RainModel })
	{
		SCOPED_TRACE(KORVINA::KeywordList::Keyword("BoundaryCond::kind_t", kind));
		BoundaryCond stored = fullRecord(BoundaryCond::BT_WindDrivenRain, kind);
		stored.m_para[BoundaryCond::BP_MinRainTemperature] = ZEK::Parameter();
		QString shown;
		BoundaryCond result;
		m_boxes.clear();
		EXPECT_TRUE(editStored(stored, result, [&](KorBoundaryConditionEditDialog & dlg) {
			shown = inputText(dlg.widgetFor(BoundaryCond::BT_WindDrivenRain, kind)->findChild<QWidget *>("lineEditMinRainTemp"));
		}));
		EXPECT_EQ(boxTexts(), std::vector<std::string>());
		EXPECT_EQ(shown.toStdString(), "0");
		// The stored record has no minimum temperature, so the comparison fails if the displayed 0
		// finds its way into the result.
		EXPECT_EQ(xmlOf(result), xmlOf(stored));
	}
}


namespace {

/*! A climate row a page lets stay empty, with texts the solver refuses for its quantity. */
struct OptionalRow {
	BoundaryCond::condition_t	m_type;
	int							m_ccType;
	// Position of the row in the page's selector, as rowCombo() counts it; it has to follow the
	// page if rows are added or moved.
	int							m_row;
	// The order matters: the range check below takes the first text, so an out of range constant
	// belongs there if the quantity has one.
	std::vector<const char *>	m_refused;
};

// The first texts of humidity and temperature, 150 % and -300 C (below absolute zero), have a
// fitting unit and an impossible value. The one for the VOC density, 20 C, has the wrong unit
// instead, which is why the range check leaves that row out.
const OptionalRow OPTIONAL_ROWS[] = {
	{ BoundaryCond::BT_AirConvection, ClimateCond::CT_RelativeHumidity, 2, { "150 %", "1e9 Pa", "-300 C", "zz" } },
	{ BoundaryCond::BT_AirConvection, ClimateCond::CT_VOCDensity, 3, { "20 C", "1e9 Pa", "zz" } },
	{ BoundaryCond::BT_VOCDiffusion, ClimateCond::CT_Temperature, 1, { "-300 C", "20 Pa", "150 %", "zz" } },
};

} // namespace


// Tries each bad text in two ways, typed over a valid choice and already stored in the record, and
// then checks that an empty row is accepted in both ways.
TEST_F(KorBoundaryConditionPlainOkTest, OptionalClimateRowMayStayEmptyButAnyTextInItIsChecked) {
	for (const OptionalRow & r : OPTIONAL_ROWS) {
		const std::string row = KORVINA::KeywordList::Keyword("BoundaryCond::condition_t", r.m_type) + std::string(" / ")
			+ KORVINA::KeywordList::Keyword("ClimateCond::condition_t", r.m_ccType);
		// a condition of another type of the project is no choice for the row either
		std::vector<std::string> refused(r.m_refused.begin(), r.m_refused.end());
		// Picks a condition that exists but never has the row's own type: relative humidity for a
		// temperature row, temperature for the others.
		refused.push_back(ccName(r.m_ccType == ClimateCond::CT_Temperature ? ClimateCond::CT_RelativeHumidity
			: ClimateCond::CT_Temperature));
		// Builds the answer for editStored(). The text is captured by value because the returned
		// function is called after typing() has ended; the row can be a reference, as the table
		// outlives the test.
		const auto typing = [&](const QString & text) {
			return [&r, text](KorBoundaryConditionEditDialog & dlg) {
				rowCombo(pageSelector(*dlg.widgetFor(r.m_type, BoundaryCond::BK_Exchange)), r.m_row)->setEditText(text);
			};
		};
		BoundaryCond stored = fullRecord(r.m_type, BoundaryCond::BK_Exchange);
		BoundaryCond result;
		for (const std::string & text : refused) {
			SCOPED_TRACE(row + " '" + text + "'");
			// typed over a stored choice
			m_boxes.clear();
			EXPECT_FALSE(editStored(stored, result, typing(QString::fromStdString(text))));
			// Only some message is required here, as the wording may differ between the causes;
			// the block below checks the name for range errors.
			EXPECT_FALSE(m_boxes.empty());
			// stored so, left as shown
			BoundaryCond bad = stored;
			bad.m_ccReferences[r.m_ccType] = text;
			m_boxes.clear();
			EXPECT_FALSE(editStored(bad, result, nullptr));
			EXPECT_FALSE(m_boxes.empty());
		}
		{
			// a constant beyond the quantity's range is refused naming the row
			SCOPED_TRACE(row + " range");
			BoundaryCond bad = stored;
			bad.m_ccReferences[r.m_ccType] = r.m_refused.front();
			m_boxes.clear();
			// The VOC density is skipped because its first text is no range error.
			if (r.m_ccType != ClimateCond::CT_VOCDensity) {
				EXPECT_FALSE(editStored(bad, result, nullptr));
				ASSERT_EQ(m_boxes.size(), 1u);
				EXPECT_NE(m_boxes[0].text.indexOf(KeywordListQt::description("ClimateCond::condition_t", r.m_ccType)), -1)
					<< m_boxes[0].text.toStdString();
			}
		}
		// left empty, stored empty, or emptied by the user: accepted, and stored empty
		for (const QString & text : { QString(), KorCCSelectorWidget::placeholderText() }) {
			SCOPED_TRACE(row + " empty '" + text.toStdString() + "'");
			BoundaryCond empty = stored;
			empty.m_ccReferences[r.m_ccType].clear();
			m_boxes.clear();
			EXPECT_TRUE(editStored(empty, result, nullptr));
			EXPECT_EQ(result.m_ccReferences[r.m_ccType], "");
			// Here the record does hold a reference and the user removes it, so the result must be
			// cleared and not fall back to the stored name.
			EXPECT_TRUE(editStored(stored, result, typing(text)));
			EXPECT_EQ(result.m_ccReferences[r.m_ccType], "");
			EXPECT_EQ(boxTexts(), std::vector<std::string>());
		}
	}
}


// Looks at texts already in the record, with nothing edited. What counts is the solver's reading,
// so the verdict must be the same under both locales.
TEST_F(KorBoundaryConditionPlainOkTest, StoredTextOfAnOptionalRowIsJudgedAsTheSolverReadsIt) {
	// the solver knows no condition named as the placeholder and reads no decimal comma, whatever
	// the desktop's number format
	for (const OptionalRow & r : OPTIONAL_ROWS) {
		const QString description = KeywordListQt::description("ClimateCond::condition_t", r.m_ccType);
		const std::string unit = KORVINA::KeywordList::Unit("ClimateCond::condition_t", r.m_ccType);
		// With the unit % the second text would be "0,5 %": a valid number to a German desktop,
		// but not to the solver.
		const std::string texts[] = { KorCCSelectorWidget::placeholderText().toStdString(), "0,5 " + unit };
		for (const QLocale & locale : { QLocale::c(), QLocale(QLocale::German) }) {
			// The default applies to QLocale objects constructed afterwards. editStored() creates
			// a new dialog on each call, so it has to be set before that.
			QLocale::setDefault(locale);
			for (const std::string & text : texts) {
				SCOPED_TRACE(std::string(KORVINA::KeywordList::Keyword("BoundaryCond::condition_t", r.m_type)) + " '"
					+ text + "' " + locale.name().toStdString());
				BoundaryCond bad = fullRecord(r.m_type, BoundaryCond::BK_Exchange);
				bad.m_ccReferences[r.m_ccType] = text;
				BoundaryCond result;
				m_boxes.clear();
				EXPECT_FALSE(editStored(bad, result, nullptr));
				ASSERT_EQ(m_boxes.size(), 1u);
				// The description is looked for in quotes, so the message has to name the row
				// itself and not just use the word somewhere.
				EXPECT_NE(m_boxes[0].text.indexOf("'" + description + "'"), -1) << m_boxes[0].text.toStdString();
			}
			// with a decimal point it is a constant the solver takes
			BoundaryCond good = fullRecord(r.m_type, BoundaryCond::BK_Exchange);
			good.m_ccReferences[r.m_ccType] = "0.5 " + unit;
			BoundaryCond result;
			m_boxes.clear();
			EXPECT_TRUE(editStored(good, result, nullptr)) << locale.name().toStdString();
			EXPECT_EQ(boxTexts(), std::vector<std::string>());
			// Besides being accepted, the constant has to keep its spelling; under the German
			// locale it must not come back with a comma.
			EXPECT_EQ(xmlOf(result), xmlOf(good));
		}
	}
	// The default locale belongs to the whole process, so it is set back for the tests that
	// follow.
	QLocale::setDefault(QLocale::c());
}


// Separates a slope of zero from a missing slope, which the table of needed values has refused.
// Zero is tried both as stored and as typed.
TEST_F(KorBoundaryConditionPlainOkTest, WindIndependentExchangeSlopeIsTaken) {
	// the solver takes a slope of 0: the exchange does not grow with the wind
	for (BoundaryCond::condition_t type : { BoundaryCond::BT_HeatConduction, BoundaryCond::BT_VaporDiffusion }) {
		SCOPED_TRACE(KORVINA::KeywordList::Keyword("BoundaryCond::condition_t", type));
		BoundaryCond stored = fullRecord(type, BoundaryCond::BK_ExchangeVelocity);
		// Only the number changes; name and unit stay, so the parameter still counts as given.
		stored.m_para[BoundaryCond::BP_ExchangeSlope].value = 0;
		BoundaryCond result;
		m_boxes.clear();
		EXPECT_TRUE(editStored(stored, result, nullptr));
		EXPECT_EQ(boxTexts(), std::vector<std::string>());
		EXPECT_EQ(xmlOf(result), xmlOf(stored));
		// typed over another slope
		stored.m_para[BoundaryCond::BP_ExchangeSlope] = fullParameter(type, BoundaryCond::BP_ExchangeSlope);
		// Back to a slope other than zero, so that entering 0 below is a real edit.
		m_boxes.clear();
		EXPECT_TRUE(editStored(stored, result, [&](KorBoundaryConditionEditDialog & dlg) {
			dlg.widgetFor(type, BoundaryCond::BK_ExchangeVelocity)->findChild<Panelo::ValidatingLineEdit *>(
				"lineEditExchangeSlope")->setText("0");
		}));
		EXPECT_EQ(boxTexts(), std::vector<std::string>());
		EXPECT_EQ(result.m_para[BoundaryCond::BP_ExchangeSlope].value, 0);
	}
}


// Opens a new record for each combination of type and kind and checks that the inputs filled by
// the page itself pass their own validation. Nothing is confirmed; the dialog is only inspected.
TEST_F(KorBoundaryConditionPlainOkTest, PresetsOfANewRecordLieInTheRangeOfTheirFields) {
	for (int type = 0; type < BoundaryCond::NUM_BT; ++type) {
		for (int kind = 0; kind < BoundaryCond::NUM_BK; ++kind) {
			const std::string what = std::string(KORVINA::KeywordList::Keyword("BoundaryCond::condition_t", type)) + " / "
				+ KORVINA::KeywordList::Keyword("BoundaryCond::kind_t", kind);
			// The bare record of the fixture, not fullRecord(), since filled parameters would take
			// the place of the presets.
			BoundaryCond fresh = boundaryCond(static_cast<BoundaryCond::condition_t>(type),
				static_cast<BoundaryCond::kind_t>(kind), "Fresh");
			project().m_conditions.m_boundaryConditions.resize(1);
			KorBoundaryConditionEditDialog dlg(nullptr);
			int presets = 0;
			Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
				QWidget * page = dlg.widgetFor(type, kind);
				// A combination without a page has nothing to check and is passed over.
				if (page != nullptr) {
					for (Panelo::ValidatingLineEdit * edit : page->findChildren<Panelo::ValidatingLineEdit *>()) {
						// Empty inputs hold no preset and disabled ones are not in use for this
						// kind, so neither is counted.
						if (!edit->isEnabled() || edit->text().isEmpty())
							continue;
						++presets;
						EXPECT_TRUE(edit->isValid()) << what << " " << edit->objectName().toStdString() << " '"
							<< edit->text().toStdString() << "'";
					}
					for (Panelo::ValueInputComboBox * combo : page->findChildren<Panelo::ValueInputComboBox *>()) {
						if (!combo->isEnabled() || combo->currentText().isEmpty())
							continue;
						++presets;
						EXPECT_TRUE(combo->isValid()) << what << " " << combo->objectName().toStdString() << " '"
							<< combo->currentText().toStdString() << "'";
					}
				}
				// The dialog is left as cancelled, so the return value of edit() says nothing here
				// and is not checked.
				d.setResult(QDialog::Rejected);
				return d.result();
			};
			dlg.edit(fresh, -1);
			Panelo::Dialogs::hooks().exec = nullptr;
			// Guards against a run that passes because it found nothing: this page is known to
			// start with several presets, so fewer than three filled inputs means the search or
			// the skipping above has gone wrong.
			if (type == BoundaryCond::BT_VaporDiffusion && kind == BoundaryCond::BK_ExchangeVelocity) {
				EXPECT_GE(presets, 3) << what;
			}
		}
	}
}


// Plain OK and a change of name must both leave such values alone, without a message and without
// altering the number.
TEST_F(KorBoundaryConditionPlainOkTest, StoredValuesTheSolverTakesBeyondPhysicalRangesPassPlainOkAndRenaming) {
	// coefficients of a nearly ideal contact (the model's own air wall holds 1e6 W/m2K), a thick
	// coating and a high minimum rain temperature
	const struct {
		BoundaryCond::condition_t	type;
		BoundaryCond::kind_t		kind;
		BoundaryCond::para_t		para;
		double						value;
		const char *				unit;
	} cases[] = {
		{ BoundaryCond::BT_HeatConduction, BoundaryCond::BK_Exchange, BoundaryCond::BP_ExchangeCoefficient, 1e6, "W/m2K" },
		{ BoundaryCond::BT_HeatConduction, BoundaryCond::BK_ExchangeVelocity, BoundaryCond::BP_ExchangeCoefficient, 20000, "W/m2K" },
		{ BoundaryCond::BT_VaporDiffusion, BoundaryCond::BK_Exchange, BoundaryCond::BP_ExchangeCoefficient, 150, "s/m" },
		{ BoundaryCond::BT_VaporDiffusion, BoundaryCond::BK_ExchangeVelocity, BoundaryCond::BP_ExchangeCoefficient, 200, "s/m" },
		{ BoundaryCond::BT_VaporDiffusion, BoundaryCond::BK_Exchange, BoundaryCond::BP_SDValue, 2e5, "m" },
		{ BoundaryCond::BT_VOCDiffusion, BoundaryCond::BK_Exchange, BoundaryCond::BP_ExchangeCoefficient, 5000, "m/s" },
		{ BoundaryCond::BT_WindDrivenRain, BoundaryCond::BK_StandardRainModel, BoundaryCond::BP_MinRainTemperature, 250, "C" },
		{ BoundaryCond::BT_WindDrivenRain, BoundaryCond::BK_ASHRAE160RainModel, BoundaryCond::BP_MinRainTemperature, 250, "C" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(std::string(KORVINA::KeywordList::Keyword("BoundaryCond::condition_t", c.type)) + " "
			+ KORVINA::KeywordList::Keyword("BoundaryCond::para_t", c.para));
		BoundaryCond stored = fullRecord(c.type, c.kind);
		// Replaces one parameter of a full record. The unit is given with the value, so 250 for
		// the minimum rain temperature means 250 C.
		stored.m_para[c.para] = ZEK::Parameter(KORVINA::KeywordList::Keyword("BoundaryCond::para_t", c.para),
			c.value, ZEK::Unit(c.unit));
		// The second round matters because the record has then really changed: an edit elsewhere
		// must not lead to the untouched value being refused.
		for (const bool rename : { false, true }) {
			BoundaryCond result;
			m_boxes.clear();
			EXPECT_TRUE(editStored(stored, result, [&](KorBoundaryConditionEditDialog & dlg) {
				if (rename)
					dlg.findChild<QLineEdit *>("lineEditName")->setText("Renamed");
			})) << rename;
			EXPECT_EQ(boxTexts(), std::vector<std::string>()) << rename;
			// The name is the only difference allowed after renaming; without renaming the result
			// has to equal the stored record.
			BoundaryCond expected = stored;
			if (rename)
				expected.m_name = "Renamed";
			EXPECT_EQ(xmlOf(result), xmlOf(expected)) << rename;
		}
	}
}
