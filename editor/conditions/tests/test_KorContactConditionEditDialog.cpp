/*
 * Drives the contact condition dialog through its own widgets: a test hands a ContactCond to
 * edit(), works on the open dialog, presses OK or Cancel and checks the record that comes back.
 * The fixture loads a project, fills the settings' foil lists and routes message boxes into
 * m_boxes, while run() takes the place of the modal loop. Sample records come from stored(),
 * storedRecords() and recordHoldingEverything(), and whole records are compared as XML text. One
 * dialog serves all runs of a test, so what an earlier run left in the widgets is part of what is
 * tested. Settings and project entries have to be changed before run(), because the dialog reads
 * the foil lists when it is opened for an edit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPen>
#include <QRadioButton>
#include <QStackedWidget>

#include <KORVINA/ContactCond.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>
#include <PORA/Material.h>
#include <GRAFO/LineSeriesContentModel.h>
#include <Panelo/Dialogs.h>
#include <Panelo/ValidatingLineEdit.h>

#include <KorvinaTest/ScratchDir.h>

#include <tinyxml.h>
#include <KorvinaTest/RecordXml.h>

#include "EditorTestPaths.h"
#include "core/tests/EditorTestAppInterface.h"
#include "KorContactConditionEditDialog.h"
#include "KorProjectHandler.h"
#include "KorSettings.h"

namespace fs = std::filesystem;
using KORVINA::ContactCond;
using PORA::VaporContactResistanceModel;

namespace {

// Sets the ID and the English name, which the dialog joins to an entry such as "1001 - PE foil".
// No sd-value and no curve is set, so the bare result also serves as the list foil without an
// sd-value ("1009 - Unrated").
PORA::Material foil(int id, const char * name) {
	PORA::Material m;
	m.m_ID = id;
	m.m_identification.m_name.setString(name, "en");
	return m;
}

// Adds the sd-value in metres, the unit of the dialog's foil field: a foil made with 50 shows as
// "50".
PORA::Material constantFoil(int id, const char * name, double sd) {
	PORA::Material m = foil(id, name);
	m.m_paraTransport[PORA::Material::MP_SD] = ZEK::Parameter("SD", sd, "m");
	return m;
}

// The sd-values are paired with the relative humidities 0, 0.5 and 1, so a caller gives three of
// them per curve. The chart shows the same humidities in percent, 0 to 100.
PORA::Material adaptiveFoil(int id, const char * name, std::vector<double> sdPos, std::vector<double> sdNeg = {}) {
	PORA::Material m = foil(id, name);
	m.m_vaporContactResistance.m_functions[VaporContactResistanceModel::F_sdPos_rh].setValues({ 0, 0.5, 1 }, sdPos);
	// Without negative values that function stays unset, which is how the foils of the
	// one-direction list are built.
	if (!sdNeg.empty())
		m.m_vaporContactResistance.m_functions[VaporContactResistanceModel::F_sdNeg_rh].setValues({ 0, 0.5, 1 }, sdNeg);
	return m;
}

/*! The names of the parameters that are set. */
std::vector<std::string> setParameters(const ContactCond & c) {
	// An empty name marks a parameter as unset. The names come out in the order of m_para and not
	// in the order they were assigned, so expected lists in the tests have to follow the order of
	// para_t.
	std::vector<std::string> names;
	for (const ZEK::Parameter & p : c.m_para) {
		if (!p.name.empty())
			names.push_back(p.name);
	}
	return names;
}

/*! The condition as the project file holds it. */
std::string xmlText(const ContactCond & c) {
	// Two of these texts are compared to find a changed digit, a changed unit or a leftover
	// parameter in one check, without listing the members in each test.
	return KorvinaTest::recordXml(c, "ContactConditions");
}

/*! A stored contact condition named "Tape" with the parameters given as (keyword, value, unit). */
ContactCond stored(ContactCond::condition_t type, ContactCond::kind_t kind,
	std::initializer_list<std::tuple<ContactCond::para_t, const char *, double, const char *> > parameters,
	const char * foilName = "")
{
	// Starts from a default record, so a parameter that is not listed stays unset. That matters to
	// the tests on missing values, which tell an unset parameter from one stored as 0.
	ContactCond c;
	c.m_name = "Tape";
	c.m_type = type;
	c.m_kind = kind;
	c.m_foilName = foilName;
	// The value is a number in the given unit: 1.5 with "cm" is shown as 0.015 in a field that
	// works in metres. The keyword becomes the parameter's name, which setParameters() reports.
	for (const auto & p : parameters)
		c.m_para[std::get<0>(p)] = ZEK::Parameter(std::get<1>(p), std::get<2>(p), std::get<3>(p));
	return c;
}

/*! Values whose shortest text needs 16 or 17 significant digits. */
const double NEXT_AFTER_1_5 = 1.5000000000000002;
const double THIRD = 0.3333333333333333;
const double NEXT_AFTER_2E_8 = 2.0000000000000004e-08;
const double NEXT_AFTER_0_001 = 0.0010000000000000002;
// With 15 significant digits this number reads 7.7, which is another double. A dialog that stored
// its own rounded text on a plain OK would therefore change the record, and the XML comparison
// would show it.
const double SEVEN_SEVEN = 7.700000000000001;

/*! Every contact type with values of 16-17 digits, some in a unit other than the one the field shows. */
std::vector<std::pair<const char *, ContactCond> > storedRecords() {
	using C = ContactCond;
	// The labels are keys: several tests look a record up by its exact text, so a label changed
	// here has to be changed there as well. The order matters at the end of the list, because one
	// test takes the last record with back().
	std::vector<std::pair<const char *, ContactCond> > records = {
		{ "foil without a foil name", stored(C::CT_Foil, C::NUM_CK,
			{ { C::CP_VaporDiffusionSD, "VaporDiffusionSD", NEXT_AFTER_1_5, "m" } }) },
		{ "foil of a name the list does not know, sd in cm", stored(C::CT_Foil, C::NUM_CK,
			{ { C::CP_VaporDiffusionSD, "VaporDiffusionSD", THIRD, "cm" } }, "1999 - Gone") },
		{ "foil of the list with an sd-value of its own", stored(C::CT_Foil, C::NUM_CK,
			{ { C::CP_VaporDiffusionSD, "VaporDiffusionSD", NEXT_AFTER_1_5, "m" } }, "1002 - Paper") },
		{ "all four resistances", stored(C::CT_AdditionalResistance, C::NUM_CK, {
			{ C::CP_HeatConductionResistance, "HeatConductionResistance", THIRD, "m2K/W" },
			{ C::CP_VaporDiffusionSD, "VaporDiffusionSD", NEXT_AFTER_1_5, "cm" },
			{ C::CP_WaterConductionResistance, "WaterConductionResistance", NEXT_AFTER_2E_8, "m/s" },
			{ C::CP_AirConvectionResistance, "AirConvectionResistance", NEXT_AFTER_0_001, "cm/s" } }) },
		{ "one resistance", stored(C::CT_AdditionalResistance, C::NUM_CK,
			{ { C::CP_VaporDiffusionSD, "VaporDiffusionSD", NEXT_AFTER_1_5, "m" } }) },
		// (resistances the dialog has no field for: of older projects, read and used by the solver)
		{ "vapour and salt resistances without a field", stored(C::CT_AdditionalResistance, C::NUM_CK, {
			{ C::CP_VaporDiffusionResistance, "VaporDiffusionResistance", 7.5e9, "m/s" },
			{ C::CP_SaltDiffusionResistance, "SaltDiffusionResistance", THIRD, "m2s/kg" } }) },
		{ "heat beside a salt resistance", stored(C::CT_AdditionalResistance, C::NUM_CK, {
			{ C::CP_HeatConductionResistance, "HeatConductionResistance", THIRD, "m2K/W" },
			{ C::CP_SaltDiffusionResistance, "SaltDiffusionResistance", NEXT_AFTER_1_5, "m2s/kg" } }) },
		{ "still air", stored(C::CT_AirMaterialBoundary, C::CK_Exchange, {
			{ C::CP_HeatExchangeCoefficient, "HeatExchangeCoefficient", SEVEN_SEVEN, "W/m2K" },
			{ C::CP_VaporExchangeCoefficient, "VaporExchangeCoefficient", NEXT_AFTER_2E_8, "s/m" } }) },
		{ "moving air", stored(C::CT_AirMaterialBoundary, C::CK_ExchangeVelocityDependent, {
			{ C::CP_HeatExchangeCoefficient, "HeatExchangeCoefficient", SEVEN_SEVEN, "W/m2K" },
			{ C::CP_HeatExchangeSlope, "HeatExchangeSlope", THIRD, "J/m3K" },
			{ C::CP_HeatExchangeExponent, "HeatExchangeExponent", NEXT_AFTER_1_5, "---" },
			{ C::CP_VaporExchangeCoefficient, "VaporExchangeCoefficient", NEXT_AFTER_2E_8, "s/m" },
			{ C::CP_VaporExchangeSlope, "VaporExchangeSlope", NEXT_AFTER_2E_8, "s2/m2" },
			{ C::CP_VaporExchangeExponent, "VaporExchangeExponent", NEXT_AFTER_0_001, "---" } }) },
		{ "VOC", stored(C::CT_VOCMassTransfer, C::CK_Exchange,
			{ { C::CP_VOCMassTransferCoefficient, "VOCMassTransferCoefficient", NEXT_AFTER_0_001, "m/s" } }) },
		{ "VOC in cm/s", stored(C::CT_VOCMassTransfer, C::CK_Exchange,
			{ { C::CP_VOCMassTransferCoefficient, "VOCMassTransferCoefficient", THIRD, "cm/s" } }) },
	};
	// adaptive foils as the lists hold them, stored without the direction flag (its default)
	ContactCond vario = stored(C::CT_FoilAdaptive, C::CK_DirectionIndependent, {}, "2001 - Vario");
	// Same points as foil 2001 in the fixture's settings, so this record agrees with the list.
	vario.m_sdFunctions[C::FT_SdPositive].setValues({ 0, 0.5, 1 }, { 20, 10, 2 });
	records.emplace_back("adaptive foil, one direction", vario);
	ContactCond directional = stored(C::CT_FoilAdaptive, C::CK_DirectionDependent, {
		{ C::CP_WEIGHT_FACTOR_NEG, "WEIGHT_FACTOR_NEG", 2, "---" },
		{ C::CP_SCALING_A_NEG, "SCALING_A_NEG", 0.1, "---" } }, "3001 - Directional");
	// These curves, the weight factor 2 and the scaling 0.1 are the ones SetUp() gives foil 3001.
	// If one side is changed, the record no longer stands for a foil that agrees with its list
	// entry.
	directional.m_sdFunctions[C::FT_SdPositive].setValues({ 0, 0.5, 1 }, { 4, 3, 2 });
	directional.m_sdFunctions[C::FT_SdNegative].setValues({ 0, 0.5, 1 }, { 8, 6, 1 });
	records.emplace_back("adaptive foil, both directions", directional);
	// adaptive foils whose curves and parameters are not the ones the lists hold now
	ContactCond olderVario = stored(C::CT_FoilAdaptive, C::CK_DirectionIndependent,
		{ { C::CP_SCALING_A_POS, "SCALING_A_POS", 0.5, "---" } }, "2001 - Vario");
	// The name is found in the list, but the list's curve starts at 20 and this one at 1. A dialog
	// that refreshed a known foil from the list on opening would change the record on a plain OK.
	olderVario.m_sdFunctions[C::FT_SdPositive].setValues({ 0, 1 }, { 1, 1 });
	records.emplace_back("adaptive foil of the list with older curves", olderVario);
	ContactCond olderDirectional = stored(C::CT_FoilAdaptive, C::CK_DirectionDependent,
		{ { C::CP_SCALING_A_POS, "SCALING_A_POS", 0.5, "---" } }, "3001 - Directional");
	olderDirectional.m_sdFunctions[C::FT_SdPositive].setValues({ 0, 1 }, { 1, 1 });
	olderDirectional.m_sdFunctions[C::FT_SdNegative].setValues({ 0, 1 }, { 2, 2 });
	records.emplace_back("directional foil of the list with older curves", olderDirectional);
	ContactCond unnamed = stored(C::CT_FoilAdaptive, C::CK_DirectionIndependent, {});
	// With no foil name to look up, the stored curve is the sole source for the chart, which then
	// starts at 3.
	unnamed.m_sdFunctions[C::FT_SdPositive].setValues({ 0, 1 }, { 3, 3 });
	records.emplace_back("adaptive foil without a foil name", unnamed);
	ContactCond positiveOnly = stored(C::CT_FoilAdaptive, C::CK_DirectionDependent, {}, "3998 - Half");
	// The kind asks for two directions, but the negative curve is left unset. The chart is
	// expected to show one curve for this record, and a plain OK must not add the second.
	positiveOnly.m_sdFunctions[C::FT_SdPositive].setValues({ 0, 1 }, { 6, 5 });
	records.emplace_back("directional foil the lists do not hold, positive curve only", positiveOnly);
	ContactCond flagged = vario;
	// The kind has one direction, for which the dialog hides the direction buttons. The flag still
	// has to come back switched on, although the user cannot see it.
	flagged.m_flag[C::CF_SDPositiveDirection].set("SDPositiveDirection", true);
	records.emplace_back("adaptive foil, one direction, direction flag on", flagged);
	// Combines a foil name no list holds, a scaling parameter, the direction flag and two curves
	// of its own. It has to stay the last record, since the test on foils missing from the lists
	// fetches it with back() and asserts this name.
	ContactCond gone = stored(C::CT_FoilAdaptive, C::CK_DirectionDependent,
		{ { C::CP_SCALING_B_POS, "SCALING_B_POS", THIRD, "---" } }, "3999 - Gone");
	gone.m_flag[C::CF_SDPositiveDirection].set("SDPositiveDirection", true);
	gone.m_sdFunctions[C::FT_SdPositive].setValues({ 0, 1 }, { 7, NEXT_AFTER_1_5 });
	gone.m_sdFunctions[C::FT_SdNegative].setValues({ 0, 1 }, { 9, 3 });
	records.emplace_back("adaptive foil the lists do not hold", gone);
	return records;
}

/*! The locales the numbers are shown in. */
const QLocale NUMBER_LOCALES[] = { QLocale::c(), QLocale(QLocale::German, QLocale::Germany) };

/*! The example project with the contact condition "Tape" (an adaptive direction-dependent foil),
	the settings' foil lists (two constant foils, two adaptive, one directional) and one dialog.
	run() opens the dialog on a stand-in of the modal run that lets the test work on the open
	dialog and then presses OK (or Cancel); the boxes shown are recorded. */
class KorContactConditionEditDialogTest : public ::testing::Test {
protected:
	// Runs after the members are constructed, so the dialog already exists when the project is
	// loaded and the foil lists are filled. "Tape" is stored here as a constant foil without an
	// sd-value.
	void SetUp() override {
		const fs::path file = fs::path(m_dir.str()) / "Wall1D.k6p";
		// The project is opened from a copy in the scratch directory, which keeps the example in
		// the source tree out of the test's reach.
		fs::copy_file(fs::path(KORVINA_SOURCE_DIR) / "examples/Wall1D/Wall1D.k6p", file);
		m_handler.loadProject(nullptr, QString::fromStdString(file.string()), true);
		ASSERT_TRUE(m_handler.isValid());
		ContactCond tape;
		tape.m_name = "Tape";
		tape.m_type = ContactCond::CT_Foil;
		tape.m_kind = ContactCond::NUM_CK;
		// Replaces whatever contact conditions the example holds, so index 0 is "Tape" and there
		// is no other name to clash with. Tests that pass index 0 edit a record of that name and
		// thereby pass the check for duplicate names.
		m_handler.project().m_conditions.m_contactConditions = { tape };

		// The dialog puts "User-defined" in front of the constant foils, so index 1 is 1001 and
		// index 2 is 1002. The adaptive foils have no such entry: index 0 is 2001 for one
		// direction and 3001 for two.
		m_settings.m_foilMaterialsA = { constantFoil(1001, "PE foil", 50), constantFoil(1002, "Paper", 0.2) };
		m_settings.m_foilMaterialsB = { adaptiveFoil(2001, "Vario", { 20, 10, 2 }),
			adaptiveFoil(2002, "Vario scaled", { 5, 4, 3 }) };
		// The two values differ from the model's defaults, so choosing foil 2002 is expected to
		// write WEIGHT_FACTOR_POS and SCALING_B_POS. Foil 2001 keeps the defaults and is expected
		// to write no parameter.
		m_settings.m_foilMaterialsB[1].m_vaporContactResistance.m_para[VaporContactResistanceModel::P_WeightFactorPos] = 0.5;
		m_settings.m_foilMaterialsB[1].m_vaporContactResistance.m_para[VaporContactResistanceModel::P_ScalingBPos] = 0.2;
		m_settings.m_foilMaterialsC = { adaptiveFoil(3001, "Directional", { 4, 3, 2 }, { 8, 6, 1 }) };
		// Both values belong to the negative direction, so a record that takes this foil gets
		// WEIGHT_FACTOR_NEG and SCALING_A_NEG and no parameter of the positive side.
		m_settings.m_foilMaterialsC[0].m_vaporContactResistance.m_para[VaporContactResistanceModel::P_WeightFactorNeg] = 2;
		m_settings.m_foilMaterialsC[0].m_vaporContactResistance.m_para[VaporContactResistanceModel::P_ScalingANeg] = 0.1;

		// Records the box as "title: text" and returns at once. A real box would wait for a click,
		// and the tests compare the exact wording and the number of boxes.
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & title, const QString & text) {
			m_boxes << title + ": " + text;
		};
	}

	/*! Runs edit() on the stand-in; true when edit() reported acceptance. */
	bool run(ContactCond & c, int index, const std::function<void()> & work, bool pressOk = true) {
		// The hook is what edit() ends up in instead of a modal loop. It captures the locals by
		// reference, which holds because the dialog is run within this call of edit().
		Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
			// The dialog is reused, so its result may still be Accepted from an earlier run.
			// Starting from Rejected makes a refused OK count as not accepted: accept() then
			// leaves the result alone and edit() returns false.
			d.setResult(QDialog::Rejected);
			d.show();
			// Qt reports a focus widget for the active window, so without this the check of which
			// field has the focus after a refused OK would find none.
			QApplication::setActiveWindow(&d);
			// An empty function stands for opening the dialog and pressing OK without touching a
			// field.
			if (work)
				work();
			if (pressOk)
				m_dlg.accept();
			else
				m_dlg.reject();
			// After a refused OK the dialog is still visible. Hiding it ends the run and keeps the
			// result set above, so the next run starts from a closed dialog.
			d.hide();
			return d.result();
		};
		return m_dlg.edit(c, index);
	}

	// Looks the widget up by type and object name, and findChild() returns null when nothing
	// matches. The strings in the tests therefore have to follow the object names of the dialog's
	// form.
	template <typename T>
	T * child(const char * name) { return m_dlg.findChild<T *>(name); }
	QComboBox * combo(const char * name) { return child<QComboBox>(name); }
	Panelo::ValidatingLineEdit * field(const char * name) { return child<Panelo::ValidatingLineEdit>(name); }
	QString page() { return child<QStackedWidget>("stackedWidget")->currentWidget()->objectName(); }
	void setName(const QString & name) { child<QLineEdit>("lineEditName")->setText(name); }
	GRAFO::LineSeriesContentModel * chart() { return m_dlg.findChild<GRAFO::LineSeriesContentModel *>(); }
	/*! Types into a field as the user would. */
	void type(const char * name, const QString & text) {
		Panelo::ValidatingLineEdit * edit = field(name);
		edit->selectAll();
		edit->insert(text);
	}

	// Members are built in this order and destroyed in reverse: the directory exists before the
	// project is loaded from it and is destroyed after the dialog, the settings and the handler.
	KorvinaTest::ScratchDir			m_dir;
	EditorTest::TestAppInterface	m_app;
	KorProjectHandler				m_handler;
	KorSettings						m_settings{ "KorvinaTest", "EditorConditionsTests" };
	// Constructed before SetUp() fills the lists, so the foils it offers can only have been read
	// later, on edit().
	KorContactConditionEditDialog	m_dlg{ nullptr };
	// The boxes in the order they were raised. Tests that run several cases clear the list per
	// case, so that a box belongs to the case named in the trace.
	QStringList						m_boxes;
};

} // namespace


// Index -1 stands for a condition that is not in the project yet. Its type is still NUM_CT, which
// is no page of the dialog, so the dialog has to settle on Foil itself and store that choice on
// OK.
TEST_F(KorContactConditionEditDialogTest, NewConditionOpensAsUserDefinedFoilAndIsStoredSo) {
	ContactCond c;
	ASSERT_TRUE(run(c, -1, [&]() {
		EXPECT_EQ(m_dlg.windowTitle(), QString("Contact condition"));
		EXPECT_EQ(page(), QString("pageFoil"));
		// An entry ends with the type's keyword in brackets. The entries stand in the order of
		// condition_t, which lets the other tests pass a CT_ value as the index.
		EXPECT_EQ(combo("comboBoxType")->currentText(),
			QString("Foil (no liquid flux, no air flow, constant vapor diffusion barrier) [Foil]"));
		EXPECT_EQ(combo("comboBoxType")->itemText(3),
			QString("Additional resistances between material layers [AdditionalResistance]"));
		// A constant foil has no kind: the box is empty and disabled, and NUM_CK is what gets
		// stored.
		EXPECT_EQ(combo("comboBoxKind")->count(), 0);
		EXPECT_FALSE(combo("comboBoxKind")->isEnabled());
		EXPECT_EQ(combo("comboBox_FoilName")->currentText(), QString("User-defined"));
		EXPECT_EQ(combo("comboBox_FoilName")->itemText(1), QString("1001 - PE foil"));
		// A new condition starts with 0, which is a valid sd-value, so OK works at once. A stored
		// foil that lacks its sd-value opens with an empty field instead, as a later test checks.
		EXPECT_EQ(field("lineEditFoilSDValue")->text(), QString("0"));
		EXPECT_FALSE(field("lineEditFoilSDValue")->isReadOnly());
		setName("Barrier");
	}));
	EXPECT_EQ(c.m_name, "Barrier");
	EXPECT_EQ(c.m_type, ContactCond::CT_Foil);
	EXPECT_EQ(c.m_kind, ContactCond::NUM_CK);
	EXPECT_EQ(c.m_foilName, "User-defined");
	EXPECT_EQ(setParameters(c), std::vector<std::string>({ "VaporDiffusionSD" }));
	EXPECT_EQ(c.m_para[ContactCond::CP_VaporDiffusionSD].IO_unit.name(), "m");
	EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
}


// Changes the name and the type and then cancels, so the test fails if the dialog writes to the
// record before OK is accepted.
TEST_F(KorContactConditionEditDialogTest, CancelLeavesTheConditionUntouched) {
	ContactCond c = m_handler.project().m_conditions.m_contactConditions[0];
	// A salt resistance has no field on the foil page. It serves as a mark: if Cancel rebuilt the
	// record from the widgets, this value would be gone.
	c.m_para[ContactCond::CP_SaltDiffusionResistance] = ZEK::Parameter("SaltDiffusionResistance", 3, "m2s/kg");
	EXPECT_FALSE(run(c, 0, [&]() {
		setName("Other");
		combo("comboBoxType")->setCurrentIndex(ContactCond::CT_VOCMassTransfer);
	}, false));
	EXPECT_EQ(c.m_name, "Tape");
	EXPECT_EQ(c.m_type, ContactCond::CT_Foil);
	EXPECT_EQ(setParameters(c), std::vector<std::string>({ "SaltDiffusionResistance" }));
}


// Opens a record full of adaptive foil data, switches the type and expects nothing of the old type
// to be left. This is stricter than a switch of the kind or a plain OK, which keep values the page
// does not show.
TEST_F(KorContactConditionEditDialogTest, EachTypeStoresItsKindAndOnlyItsParameters) {
	struct Case {
		const char *				m_label;
		int							m_type;
		// -1 leaves the kind box alone, for types without a kind. For a boundary 0 is still air
		// and 1 is moving air.
		int							m_kindIndex;
		std::function<void()>		m_work;
		ContactCond::kind_t			m_kind;
		std::vector<std::string>	m_parameters;
	};
	const std::vector<Case> cases = {
		{ "foil", ContactCond::CT_Foil, -1, nullptr, ContactCond::NUM_CK, { "VaporDiffusionSD" } },
		{ "resistances, no box checked", ContactCond::CT_AdditionalResistance, -1, nullptr, ContactCond::NUM_CK, {} },
		{ "resistances, heat and air", ContactCond::CT_AdditionalResistance, -1, [this]() {
			// A resistance counts when its box is checked, so the box is clicked as well as the
			// field filled. The water and vapour rows stay unchecked and are missing from the
			// expected names.
			child<QCheckBox>("checkBoxHeatFlow")->click();
			type("lineEditHeatFlowResistance", "0.5");
			child<QCheckBox>("checkBoxAir")->click();
			type("lineEditAirFlowResistance", "1e6");
		}, ContactCond::NUM_CK, { "HeatConductionResistance", "AirConvectionResistance" } },
		{ "boundary, still air", ContactCond::CT_AirMaterialBoundary, 0, nullptr, ContactCond::CK_Exchange,
		  { "HeatExchangeCoefficient", "VaporExchangeCoefficient" } },
		{ "boundary, moving air", ContactCond::CT_AirMaterialBoundary, 1, nullptr, ContactCond::CK_ExchangeVelocityDependent,
		  { "HeatExchangeCoefficient", "HeatExchangeSlope", "HeatExchangeExponent", "VaporExchangeCoefficient",
			"VaporExchangeSlope", "VaporExchangeExponent" } },
		{ "VOC", ContactCond::CT_VOCMassTransfer, 0, [this]() { type("lineEditExchangeCoeff_VOCdiffusion", "0.002"); },
		  ContactCond::CK_Exchange, { "VOCMassTransferCoefficient" } },
	};
	for (const Case & cs : cases) {
		SCOPED_TRACE(cs.m_label);
		// a condition full of values of another type: none of them may survive
		ContactCond c;
		// Name "Tape" with index 0 is the project's own entry, so the name check passes and the
		// outcome depends on the type alone.
		c.m_name = "Tape";
		c.m_type = ContactCond::CT_FoilAdaptive;
		c.m_kind = ContactCond::CK_DirectionDependent;
		c.m_foilName = "3001 - Directional";
		c.m_flag[ContactCond::CF_SDPositiveDirection].set("SDPositiveDirection", true);
		c.m_sdFunctions[ContactCond::FT_SdPositive].setValues({ 0, 1 }, { 1, 2 });
		c.m_para[ContactCond::CP_SCALING_A_POS] = ZEK::Parameter("SCALING_A_POS", 0.3, "---");
		c.m_para[ContactCond::CP_SaltDiffusionResistance] = ZEK::Parameter("SaltDiffusionResistance", 3, "m2s/kg");
		ASSERT_TRUE(run(c, 0, [&]() {
			combo("comboBoxType")->setCurrentIndex(cs.m_type);
			if (cs.m_kindIndex >= 0)
				combo("comboBoxKind")->setCurrentIndex(cs.m_kindIndex);
			if (cs.m_work)
				cs.m_work();
		}));
		EXPECT_EQ(c.m_type, cs.m_type);
		EXPECT_EQ(c.m_kind, cs.m_kind);
		EXPECT_EQ(setParameters(c), cs.m_parameters);
		// The foil name belongs to the constant and adaptive foils. Of the types tried here
		// CT_Foil alone may keep one, so the other cases must come back with an empty name.
		EXPECT_TRUE(c.m_foilName.empty() || cs.m_type == ContactCond::CT_Foil);
		// The flag, the curve and the two parameters set above have no place in the types tried
		// here. A leftover would be written to the project file beside a type it does not belong
		// to.
		EXPECT_TRUE(c.m_flag[ContactCond::CF_SDPositiveDirection].name.empty());
		EXPECT_TRUE(c.m_sdFunctions[ContactCond::FT_SdPositive].empty());
		EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
	}
}


// Follows one record through several edits in the same dialog: VOC, moving air, still air. The
// values written by one run are what the next one opens with.
TEST_F(KorContactConditionEditDialogTest, ValuesAreStoredInTheirUnits) {
	ContactCond c;
	ASSERT_TRUE(run(c, -1, [&]() {
		setName("VOC");
		combo("comboBoxType")->setCurrentIndex(ContactCond::CT_VOCMassTransfer);
		type("lineEditExchangeCoeff_VOCdiffusion", "0.002");
	}));
	// the solver takes the coefficient in m/s, the unit the field shows
	EXPECT_EQ(c.m_para[ContactCond::CP_VOCMassTransferCoefficient].IO_unit.name(), "m/s");
	EXPECT_DOUBLE_EQ(c.m_para[ContactCond::CP_VOCMassTransferCoefficient].value, 0.002);

	// The record still holds the VOC coefficient and nothing for an air boundary, so the six
	// fields show their presets and OK stores those.
	ASSERT_TRUE(run(c, -1, [&]() {
		combo("comboBoxType")->setCurrentIndex(ContactCond::CT_AirMaterialBoundary);
		combo("comboBoxKind")->setCurrentIndex(1);
	}));
	// The presets for moving air with the unit stored beside them. The heat slope 4 and the vapour
	// slope 2.4e-8 turn up again in the test on switching from still to moving air.
	const struct { ContactCond::para_t m_para; const char * m_unit; double m_value; } expected[] = {
		{ ContactCond::CP_HeatExchangeCoefficient, "W/m2K", 8 },
		{ ContactCond::CP_HeatExchangeSlope, "J/m3K", 4 },
		{ ContactCond::CP_HeatExchangeExponent, "---", 1 },
		{ ContactCond::CP_VaporExchangeCoefficient, "s/m", 1.5e-8 },
		{ ContactCond::CP_VaporExchangeSlope, "s2/m2", 2.4e-8 },
		{ ContactCond::CP_VaporExchangeExponent, "---", 1 },
	};
	for (const auto & e : expected) {
		EXPECT_EQ(c.m_para[e.m_para].IO_unit.name(), e.m_unit) << c.m_para[e.m_para].name;
		EXPECT_DOUBLE_EQ(c.m_para[e.m_para].value, e.m_value) << c.m_para[e.m_para].name;
	}

	// stored values open again; switching back to still air disables the four extra rows
	ASSERT_TRUE(run(c, -1, [&]() {
		EXPECT_EQ(field("lineEditExchangeCoeffSlope_boundHeat")->text(), QString("4"));
		EXPECT_TRUE(field("lineEditExchangeCoeffSlope_boundHeat")->isEnabled());
		// Typed before the switch to still air, so the check below shows that changing the kind
		// does not load the field again.
		type("lineEditExchangeCoeff_boundHeat", "25");
		combo("comboBoxKind")->setCurrentIndex(0);
		// the typed value stays while the dialog is open
		EXPECT_EQ(field("lineEditExchangeCoeff_boundHeat")->text(), QString("25"));
		for (const char * name : { "lineEditExchangeCoeffSlope_boundHeat", "lineEditExchangeCoeffExponent_boundHeat",
			 "lineEditExchangeCoeffSlope_boundVapor", "lineEditExchangeCoeffExponent_boundVapor" })
			EXPECT_FALSE(field(name)->isEnabled()) << name;
		EXPECT_FALSE(child<QWidget>("labelExchangeCoeffSlope_boundVapor")->isEnabled());
	}));
	// Still air needs two coefficients. The two slopes and two exponents stored by the run before
	// have to be removed, which takes the record from six parameters to two.
	EXPECT_EQ(setParameters(c).size(), 2u);
	ASSERT_TRUE(run(c, -1, [&]() { type("lineEditExchangeCoeff_boundHeat", "25"); }));
	EXPECT_DOUBLE_EQ(c.m_para[ContactCond::CP_HeatExchangeCoefficient].value, 25);

	// a condition without these values shows the presets, not the last condition's values
	ContactCond fresh;
	// The dialog last showed 25 in the heat field. A new record has to show the preset 8, so the
	// field must be set on opening and not just when the record has a value for it.
	fresh.m_name = "Fresh";
	ASSERT_TRUE(run(fresh, -1, [&]() {
		combo("comboBoxType")->setCurrentIndex(ContactCond::CT_AirMaterialBoundary);
		EXPECT_EQ(field("lineEditExchangeCoeff_boundHeat")->text(), QString("8"));
	}));
	EXPECT_DOUBLE_EQ(fresh.m_para[ContactCond::CP_HeatExchangeCoefficient].value, 8);
}


// A foil taken from the list brings its own sd-value, so the field is locked. Three runs cover
// choosing such a foil, going back to "User-defined" and a name the list no longer holds.
TEST_F(KorContactConditionEditDialogTest, DatabaseFoilShowsItsSdReadOnly) {
	ContactCond c;
	ASSERT_TRUE(run(c, -1, [&]() {
		setName("PE");
		combo("comboBox_FoilName")->setCurrentIndex(1);
		EXPECT_TRUE(field("lineEditFoilSDValue")->isReadOnly());
		EXPECT_EQ(field("lineEditFoilSDValue")->text(), QString("50"));
	}));
	EXPECT_EQ(c.m_foilName, "1001 - PE foil");
	EXPECT_DOUBLE_EQ(c.m_para[ContactCond::CP_VaporDiffusionSD].value, 50);

	// the stored foil opens read-only; "User-defined" again keeps the value and makes it editable
	ASSERT_TRUE(run(c, -1, [&]() {
		EXPECT_EQ(combo("comboBox_FoilName")->currentIndex(), 1);
		EXPECT_TRUE(field("lineEditFoilSDValue")->isReadOnly());
		// The record itself now holds 50, so the field keeps it when the foil is released. The
		// user can then edit the value of a list foil instead of starting from an empty field.
		combo("comboBox_FoilName")->setCurrentIndex(0);
		EXPECT_FALSE(field("lineEditFoilSDValue")->isReadOnly());
		EXPECT_EQ(field("lineEditFoilSDValue")->text(), QString("50"));
	}));
	EXPECT_EQ(c.m_foilName, "User-defined");
	EXPECT_DOUBLE_EQ(c.m_para[ContactCond::CP_VaporDiffusionSD].value, 50);

	// a foil the database no longer has opens as user-defined with the stored value
	c.m_foilName = "1999 - Gone";
	// 7 differs from the 50 stored before, so the field can show it only by reading the record
	// again.
	c.m_para[ContactCond::CP_VaporDiffusionSD] = ZEK::Parameter("VaporDiffusionSD", 7, "m");
	ASSERT_TRUE(run(c, -1, [&]() {
		EXPECT_EQ(combo("comboBox_FoilName")->currentIndex(), 0);
		EXPECT_FALSE(field("lineEditFoilSDValue")->isReadOnly());
		EXPECT_EQ(field("lineEditFoilSDValue")->text(), QString("7"));
	}));
	EXPECT_DOUBLE_EQ(c.m_para[ContactCond::CP_VaporDiffusionSD].value, 7);
}


// The settings change between two runs of the same dialog, as when the user edits the foil
// database while the editor is open.
TEST_F(KorContactConditionEditDialogTest, FoilListsAreReadAgainOnEveryEdit) {
	ContactCond c = m_handler.project().m_conditions.m_contactConditions[0];
	// This first run makes the dialog fill its list before the new foil exists, so a list kept
	// from the first edit would fail below. "1" is typed because "Tape" has no sd-value and an
	// empty field would be refused.
	ASSERT_TRUE(run(c, 0, [&]() { type("lineEditFoilSDValue", "1"); }));
	m_settings.m_foilMaterialsA.push_back(constantFoil(1003, "New foil", 3));
	c.m_foilName = "1003 - New foil";
	ASSERT_TRUE(run(c, 0, [&]() {
		// "User-defined" and the three foils 1001, 1002 and 1003. Entries added to the old ones
		// instead of replacing them would give more than four.
		EXPECT_EQ(combo("comboBox_FoilName")->count(), 4);
		EXPECT_EQ(combo("comboBox_FoilName")->currentText(), QString("1003 - New foil"));
	}));
	EXPECT_EQ(c.m_foilName, "1003 - New foil");
}


// Goes from a foil with default model values to one with deviating values and on to a directional
// foil. At each step the record has to hold the chosen foil's parameters and none of the one
// before.
TEST_F(KorContactConditionEditDialogTest, AdaptiveFoilWritesFunctionsAndOnlyDeviatingModelParameters) {
	ContactCond c;
	// direction independent: one blue curve, radio buttons hidden, only sd+(rh)
	ASSERT_TRUE(run(c, -1, [&]() {
		setName("Vario");
		combo("comboBoxType")->setCurrentIndex(ContactCond::CT_FoilAdaptive);
		// For adaptive foils index 1 is the kind with one direction and index 0 the kind with two,
		// so the box does not count upwards in the number of curves.
		combo("comboBoxKind")->setCurrentIndex(1);
		EXPECT_EQ(page(), QString("pageFoilAdaptive"));
		EXPECT_FALSE(child<QRadioButton>("radioButton_positiveDirection")->isVisible());
		EXPECT_FALSE(child<QRadioButton>("radioButton_negativeDirection")->isVisible());
		EXPECT_EQ(combo("comboBox_FoilNameAdaptive")->currentText(), QString("2001 - Vario"));
		ASSERT_EQ(chart()->seriesCount(), 1);
		EXPECT_EQ(chart()->seriesData(0, GRAFO::AbstractLineSeriesModel::SeriesPen).value<QPen>().color(), QColor(Qt::blue));
		using Axes = GRAFO::AbstractCartesianChartModel;
		// The axis ends a tenth above the largest sd-value: 20 gives 22 here, and 8 gives 8.8 for
		// the directional foil below.
		EXPECT_DOUBLE_EQ(chart()->axisData(Axes::YAxis, Axes::AxisMaximum).toDouble(), 22);
		EXPECT_DOUBLE_EQ(chart()->axisData(Axes::XAxis, Axes::AxisMinimum).toDouble(), 0);
		EXPECT_DOUBLE_EQ(chart()->axisData(Axes::XAxis, Axes::AxisMaximum).toDouble(), 100);
		EXPECT_DOUBLE_EQ(chart()->xValues(0)[2], 100);
		// The buttons are hidden for this kind, yet the choice is stored: the flag gets its name
		// and the state false. The run with two directions later opens with the negative button
		// checked.
		child<QRadioButton>("radioButton_negativeDirection")->setChecked(true);
	}));
	EXPECT_EQ(c.m_type, ContactCond::CT_FoilAdaptive);
	EXPECT_EQ(c.m_kind, ContactCond::CK_DirectionIndependent);
	EXPECT_EQ(c.m_foilName, "2001 - Vario");
	EXPECT_TRUE(setParameters(c).empty());
	EXPECT_EQ(c.m_sdFunctions[ContactCond::FT_SdPositive].y(), std::vector<double>({ 20, 10, 2 }));
	EXPECT_TRUE(c.m_sdFunctions[ContactCond::FT_SdNegative].empty());
	EXPECT_EQ(c.m_flag[ContactCond::CF_SDPositiveDirection].name, "SDPositiveDirection");
	EXPECT_FALSE(c.m_flag[ContactCond::CF_SDPositiveDirection].state);

	// a foil whose model deviates from the defaults writes those parameters
	ASSERT_TRUE(run(c, 0, [&]() { combo("comboBox_FoilNameAdaptive")->setCurrentIndex(1); }));
	// 2002 is the second foil of the list. Only the two values that SetUp() moved away from the
	// defaults are written, in the order of para_t.
	EXPECT_EQ(setParameters(c), std::vector<std::string>({ "WEIGHT_FACTOR_POS", "SCALING_B_POS" }));
	EXPECT_DOUBLE_EQ(c.m_para[ContactCond::CP_WEIGHT_FACTOR_POS].value, 0.5);

	// direction dependent: two curves, both functions and the negative-side parameters
	ASSERT_TRUE(run(c, 0, [&]() {
		// The two kinds draw on different lists, so this switch also replaces the foil: 2002 gives
		// way to 3001, the first of the directional list.
		combo("comboBoxKind")->setCurrentIndex(0);
		EXPECT_TRUE(child<QRadioButton>("radioButton_positiveDirection")->isVisible());
		EXPECT_TRUE(child<QRadioButton>("radioButton_negativeDirection")->isChecked());
		EXPECT_EQ(combo("comboBox_FoilNameAdaptive")->currentText(), QString("3001 - Directional"));
		ASSERT_EQ(chart()->seriesCount(), 2);
		EXPECT_EQ(chart()->seriesData(1, GRAFO::AbstractLineSeriesModel::SeriesPen).value<QPen>().color(), QColor(Qt::red));
		using Axes = GRAFO::AbstractCartesianChartModel;
		// Compared with a tolerance, because the product of 8 and 1.1 need not be the same double
		// as the literal 8.8.
		EXPECT_NEAR(chart()->axisData(Axes::YAxis, Axes::AxisMaximum).toDouble(), 8.8, 1e-12);
		child<QRadioButton>("radioButton_positiveDirection")->setChecked(true);
	}));
	EXPECT_EQ(c.m_kind, ContactCond::CK_DirectionDependent);
	EXPECT_EQ(c.m_sdFunctions[ContactCond::FT_SdNegative].y(), std::vector<double>({ 8, 6, 1 }));
	// WEIGHT_FACTOR_POS and SCALING_B_POS of foil 2002 must be gone. Left in the record, they
	// would scale the positive curve of a foil they do not belong to.
	EXPECT_EQ(setParameters(c), std::vector<std::string>({ "WEIGHT_FACTOR_NEG", "SCALING_A_NEG" }));
	EXPECT_TRUE(c.m_flag[ContactCond::CF_SDPositiveDirection].state);
	EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
}


// With the directional list empty and a record without a foil, there is nothing to select or to
// draw. OK has to be refused, since the record would be stored without curves.
TEST_F(KorContactConditionEditDialogTest, MissingAdaptiveFoilKeepsTheDialogOpen) {
	m_settings.m_foilMaterialsC.clear();
	ContactCond c;
	c.m_name = "Vario";
	c.m_type = ContactCond::CT_FoilAdaptive;
	c.m_kind = ContactCond::CK_DirectionDependent;
	EXPECT_FALSE(run(c, -1, [&]() {
		EXPECT_EQ(chart()->seriesCount(), 0);
		// no stand-in chart without a foil to show
		EXPECT_FALSE(child<QWidget>("widgetFoilChart")->isVisible());
		// OK is pressed inside the work function, while the dialog can still be inspected, and
		// run() cancels afterwards. Letting run() press OK as well would raise the same box a
		// second time.
		m_dlg.accept();
		EXPECT_EQ(m_boxes, QStringList({ "Input error: Database does not contain adaptive foils." }));
		EXPECT_TRUE(m_dlg.isVisible());
	}, false));
	EXPECT_EQ(c.m_kind, ContactCond::CK_DirectionDependent);
	EXPECT_TRUE(c.m_foilName.empty());
}


// The name is trimmed first, then checked for being empty and for a clash with the other entries
// of the project. The comparison tells upper from lower case.
TEST_F(KorContactConditionEditDialogTest, NameChecks) {
	// The project now holds "Tape" at 0 and "A" at 1. The index passed to edit() tells which entry
	// is being edited, and that entry's name does not count as taken: "A" passes with 1 and is
	// refused with -1.
	m_handler.project().m_conditions.m_contactConditions.resize(2);
	m_handler.project().m_conditions.m_contactConditions[1].m_name = "A";
	struct Case { const char * m_name; int m_index; const char * m_box; };
	const Case cases[] = {
		{ "", -1, "Input error: Please enter an ID name!" },
		{ "A", -1, "Input error: The ID name 'A' exists already. Please select a different ID name!" },
		{ "Tape", 1, "Input error: The ID name 'Tape' exists already. Please select a different ID name!" },
		{ "A", 1, nullptr },		// the edited entry itself
		{ " A", -1, "Input error: The ID name 'A' exists already. Please select a different ID name!" },
		{ " A\t", 1, nullptr },		// the own name, taken without the blanks around it
		{ "a", -1, nullptr },		// another letter case makes another name
		{ "  ", -1, "Input error: Please enter an ID name!" },
	};
	for (const Case & cs : cases) {
		SCOPED_TRACE(cs.m_name);
		m_boxes.clear();
		// A new record opens as a user-defined foil with sd-value 0, which is valid. The name is
		// thus the one thing that can make OK fail.
		ContactCond c;
		const bool accepted = run(c, cs.m_index, [&]() { setName(cs.m_name); });
		EXPECT_EQ(accepted, cs.m_box == nullptr);
		EXPECT_EQ(m_boxes, cs.m_box == nullptr ? QStringList() : QStringList(cs.m_box));
		if (accepted) {
			// The accepted name is stored trimmed: " A" followed by a tab comes back as "A".
			EXPECT_EQ(QString::fromStdString(c.m_name), QString(cs.m_name).trimmed());
		}
	}
}


// The checked resistance rows need a value above 0, while the exchange coefficients and the foil's
// sd-value also take 0. A refused OK has to name the rule, move the focus to the field and select
// its text.
TEST_F(KorContactConditionEditDialogTest, InvalidNumbersInEnabledFieldsKeepTheDialogOpen) {
	struct Case {
		const char *			m_label;
		int						m_type;
		std::function<void()>	m_work;
		const char *			m_field;
		const char *			m_box;
	};
	const Case cases[] = {
		{ "resistance 0", ContactCond::CT_AdditionalResistance, [this]() {
			child<QCheckBox>("checkBoxLiquidWater")->click();
			type("lineEditLiquidWaterResistance", "0");
		}, "lineEditLiquidWaterResistance", "Input error: A positive numeric value is required." },
		{ "negative heat exchange", ContactCond::CT_AirMaterialBoundary, [this]() {
			type("lineEditExchangeCoeff_boundVapor", "-1");
		}, "lineEditExchangeCoeff_boundVapor", "Input error: A numeric value of 0 or more is required." },
		{ "text as sd-value", ContactCond::CT_Foil, [this]() {
			type("lineEditFoilSDValue", "x");
		}, "lineEditFoilSDValue", "Input error: A numeric value of 0 or more is required." },
		{ "empty VOC coefficient", ContactCond::CT_VOCMassTransfer, [this]() {
			type("lineEditExchangeCoeff_VOCdiffusion", "");
		}, "lineEditExchangeCoeff_VOCdiffusion", "Input error: A numeric value of 0 or more is required." },
	};
	for (const Case & cs : cases) {
		SCOPED_TRACE(cs.m_label);
		m_boxes.clear();
		ContactCond c;
		c.m_name = "New";
		EXPECT_FALSE(run(c, -1, [&]() {
			combo("comboBoxType")->setCurrentIndex(cs.m_type);
			cs.m_work();
			// Pressed here and not by run(), so that the focus and the selection can be checked
			// while the dialog is still open.
			m_dlg.accept();
			EXPECT_TRUE(m_dlg.isVisible());
			ASSERT_NE(QApplication::focusWidget(), nullptr);
			EXPECT_EQ(QApplication::focusWidget()->objectName(), QString(cs.m_field));
			// With the whole text selected, the next key the user presses replaces the wrong
			// entry. For the empty VOC field both sides are empty.
			EXPECT_EQ(field(cs.m_field)->selectedText(), field(cs.m_field)->text());
		}, false));
		EXPECT_EQ(m_boxes, QStringList(cs.m_box));
		// The refused record still has the type of a new ContactCond, which shows that the checks
		// come before the first write.
		EXPECT_EQ(c.m_type, ContactCond::NUM_CT);
	}

	// fields that are disabled or unchecked do not count
	m_boxes.clear();
	ContactCond c;
	c.m_name = "New";
	EXPECT_TRUE(run(c, -1, [&]() {
		combo("comboBoxType")->setCurrentIndex(ContactCond::CT_AdditionalResistance);
		// 0 would be refused in a checked resistance row. The box is not checked, and the type is
		// changed afterwards, so the entry must not hold OK up.
		type("lineEditHeatFlowResistance", "0");
		combo("comboBoxType")->setCurrentIndex(ContactCond::CT_AirMaterialBoundary);
		type("lineEditExchangeCoeffSlope_boundHeat", "0");
	}));
	EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
	// Still air stores the heat and the vapour coefficient. Neither the 0 typed into the heat row
	// nor the slope of moving air may appear in the record.
	EXPECT_EQ(setParameters(c).size(), 2u);
}


// Opens each sample record and presses OK. A value that nobody typed has to come back with the
// same bits and in its stored unit, whatever the field shows, and stored data without a field has
// to come back too.
TEST_F(KorContactConditionEditDialogTest, PlainOkKeepsEveryStoredRecordAsItWasRead) {
	// A default-constructed QLocale is the current default. It is kept because setDefault() acts
	// on the whole process and would otherwise reach the tests that run later.
	const QLocale before;
	for (const QLocale & locale : NUMBER_LOCALES) {
		QLocale::setDefault(locale);
		for (const auto & record : storedRecords()) {
			SCOPED_TRACE(locale.name().toStdString() + ": " + record.first);
			// edit() writes into the copy, and the record itself stays as the reference for the
			// comparison.
			ContactCond c = record.second;
			ASSERT_TRUE(run(c, 0, nullptr));
			EXPECT_EQ(xmlText(c), xmlText(record.second));
		}
	}
	QLocale::setDefault(before);
	EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
}


// Values far above the presets, such as 1e6 against 8 for the heat coefficient, as well as 0 and
// the largest double. Neither an upper limit in a field nor the conversion to text and back may
// refuse or change them.
TEST_F(KorContactConditionEditDialogTest, LargeValuesTheSolverTakesPassPlainOk) {
	// a nearly ideal air contact, a thick foil and a fast VOC exchange: the solver takes any value
	// from 0 (coefficients above 0) without an upper limit
	using C = ContactCond;
	const std::pair<const char *, ContactCond> records[] = {
		{ "air contact", stored(C::CT_AirMaterialBoundary, C::CK_Exchange,
		  { { C::CP_HeatExchangeCoefficient, "HeatExchangeCoefficient", 1e6, "W/m2K" },
		    { C::CP_VaporExchangeCoefficient, "VaporExchangeCoefficient", 150, "s/m" } }) },
		{ "foil", stored(C::CT_Foil, C::NUM_CK, { { C::CP_VaporDiffusionSD, "VaporDiffusionSD", 2e5, "m" } },
		  "User-defined") },
		{ "resistance", stored(C::CT_AdditionalResistance, C::NUM_CK,
		  { { C::CP_VaporDiffusionSD, "VaporDiffusionSD", 2e5, "m" } }) },
		{ "VOC", stored(C::CT_VOCMassTransfer, C::CK_Exchange,
		  { { C::CP_VOCMassTransferCoefficient, "VOCMassTransferCoefficient", 5000, "m2/s" } }) },
		// 0 is no exchange or no resistance, and the largest number is still finite: the solver
		// takes both
		{ "air contact without heat exchange", stored(C::CT_AirMaterialBoundary, C::CK_Exchange,
		  { { C::CP_HeatExchangeCoefficient, "HeatExchangeCoefficient", 0, "W/m2K" },
		    { C::CP_VaporExchangeCoefficient, "VaporExchangeCoefficient", 0, "s/m" } }) },
		{ "resistance of sd 0", stored(C::CT_AdditionalResistance, C::NUM_CK,
		  { { C::CP_VaporDiffusionSD, "VaporDiffusionSD", 0, "m" } }) },
		{ "largest resistance", stored(C::CT_AdditionalResistance, C::NUM_CK,
		  { { C::CP_HeatConductionResistance, "HeatConductionResistance", std::numeric_limits<double>::max(), "m2K/W" } }) },
		{ "largest VOC coefficient", stored(C::CT_VOCMassTransfer, C::CK_Exchange,
		  { { C::CP_VOCMassTransferCoefficient, "VOCMassTransferCoefficient", std::numeric_limits<double>::max(), "m2/s" } }) },
	};
	// The sd-value in the resistance row may be 0, unlike the heat, water and air resistances,
	// which have to be positive.
	for (const auto & record : records) {
		SCOPED_TRACE(record.first);
		m_boxes.clear();
		ContactCond c = record.second;
		ASSERT_TRUE(run(c, 0, nullptr));
		EXPECT_EQ(xmlText(c), xmlText(record.second));
		EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
	}
}


// Types one value and expects it in the field's unit, while the rest of the record keeps its
// digits and units. For the foil stored in cm, 2.5 has to become 2.5 m and not 2.5 cm.
TEST_F(KorContactConditionEditDialogTest, TypedValueIsStoredAsTypedBesideTheUntouchedOnes) {
	struct Case {
		const char *			m_record;	// label in storedRecords()
		const char *			m_field;
		ContactCond::para_t		m_para;
		const char *			m_unit;		// the unit the field shows
	};
	const Case cases[] = {
		{ "foil without a foil name", "lineEditFoilSDValue", ContactCond::CP_VaporDiffusionSD, "m" },
		{ "foil of a name the list does not know, sd in cm", "lineEditFoilSDValue", ContactCond::CP_VaporDiffusionSD, "m" },
		{ "all four resistances", "lineEditHeatFlowResistance", ContactCond::CP_HeatConductionResistance, "m2K/W" },
		{ "all four resistances", "lineEditVaporDiffusionSDValue", ContactCond::CP_VaporDiffusionSD, "m" },
		{ "all four resistances", "lineEditLiquidWaterResistance", ContactCond::CP_WaterConductionResistance, "m/s" },
		{ "all four resistances", "lineEditAirFlowResistance", ContactCond::CP_AirConvectionResistance, "m/s" },
		{ "moving air", "lineEditExchangeCoeff_boundHeat", ContactCond::CP_HeatExchangeCoefficient, "W/m2K" },
		{ "moving air", "lineEditExchangeCoeffSlope_boundHeat", ContactCond::CP_HeatExchangeSlope, "J/m3K" },
		{ "moving air", "lineEditExchangeCoeffExponent_boundHeat", ContactCond::CP_HeatExchangeExponent, "---" },
		{ "moving air", "lineEditExchangeCoeff_boundVapor", ContactCond::CP_VaporExchangeCoefficient, "s/m" },
		{ "moving air", "lineEditExchangeCoeffSlope_boundVapor", ContactCond::CP_VaporExchangeSlope, "s2/m2" },
		{ "moving air", "lineEditExchangeCoeffExponent_boundVapor", ContactCond::CP_VaporExchangeExponent, "---" },
		{ "VOC in cm/s", "lineEditExchangeCoeff_VOCdiffusion", ContactCond::CP_VOCMassTransferCoefficient, "m/s" },
	};
	const auto records = storedRecords();
	const QLocale before;
	for (const QLocale & locale : NUMBER_LOCALES) {
		QLocale::setDefault(locale);
		for (const Case & cs : cases) {
			SCOPED_TRACE(locale.name().toStdString() + ": " + cs.m_record + ", " + cs.m_field);
			const auto record = std::find_if(records.begin(), records.end(),
				[&](const std::pair<const char *, ContactCond> & r) { return std::string(r.first) == cs.m_record; });
			// A label that no longer matches storedRecords() stops the test here, before the
			// iterator is used.
			ASSERT_NE(record, records.end());
			ContactCond c = record->second;
			// The text is written in the locale under test, so the German run types "2,5". A field
			// that read it with a decimal point would refuse it or store another number.
			ASSERT_TRUE(run(c, 0, [&]() { type(cs.m_field, locale.toString(2.5)); }));
			EXPECT_EQ(c.m_para[cs.m_para].value, 2.5);
			EXPECT_EQ(c.m_para[cs.m_para].IO_unit.name(), cs.m_unit);
			// the record otherwise stays as it was read
			ContactCond expected = record->second;
			// Value and unit of the typed parameter have just been checked, so they are taken over
			// from the result. The comparison then covers what was not typed, for example the
			// other three resistances with their own units.
			expected.m_para[cs.m_para] = c.m_para[cs.m_para];
			EXPECT_EQ(xmlText(c), xmlText(expected));
		}
	}
	QLocale::setDefault(before);
	EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
}


// The foil's name is in neither adaptive list, but the record brings its curves. The dialog has to
// offer it as the selected entry and chart the stored curves, 7 and 9 being their first values.
TEST_F(KorContactConditionEditDialogTest, AdaptiveFoilTheListsDoNotHoldStaysSelectedWithItsCurves) {
	const auto records = storedRecords();
	ContactCond c = records.back().second;
	ASSERT_EQ(c.m_foilName, "3999 - Gone");
	ASSERT_TRUE(run(c, 0, [&]() {
		EXPECT_EQ(combo("comboBox_FoilNameAdaptive")->currentText(), QString("3999 - Gone"));
		EXPECT_TRUE(child<QRadioButton>("radioButton_positiveDirection")->isChecked());
		ASSERT_EQ(chart()->seriesCount(), 2);
		EXPECT_EQ(chart()->yValues(0)[0], 7);
		EXPECT_EQ(chart()->yValues(1)[0], 9);
		// a foil of the lists replaces it
		combo("comboBox_FoilNameAdaptive")->setCurrentIndex(0);
	}));
	// Index 0 is still the first foil of the list, so the entry for the missing foil must not be
	// placed in front of it. SCALING_B_POS of the old foil has to go with its curves.
	EXPECT_EQ(c.m_foilName, "3001 - Directional");
	EXPECT_EQ(c.m_sdFunctions[ContactCond::FT_SdNegative].y(), std::vector<double>({ 8, 6, 1 }));
	EXPECT_EQ(setParameters(c), std::vector<std::string>({ "WEIGHT_FACTOR_NEG", "SCALING_A_NEG" }));
}


// A parameter missing from a stored record opens as an empty field, not as 0 and not as the preset
// a new condition gets. OK is then refused, so a gap in the record is shown to the user instead of
// being filled unnoticed.
TEST_F(KorContactConditionEditDialogTest, ParameterTheStoredRecordLacksIsNeverStoredAsZero) {
	using C = ContactCond;
	struct Case {
		const char *	m_label;
		ContactCond		m_record;
		const char *	m_field;
		const char *	m_shown;	// the text the field opens with
		bool			m_readOnly;
		const char *	m_box;		// nullptr: OK closes the dialog
		double			m_stored;	// the sd-value stored on OK
	};
	const Case cases[] = {
		// the solver needs the sd-value; the foil of the list brings its own
		{ "foil of the list", stored(C::CT_Foil, C::NUM_CK, {}, "1001 - PE foil"), "lineEditFoilSDValue", "50", true,
		  nullptr, 50 },
		{ "user-defined foil", stored(C::CT_Foil, C::NUM_CK, {}, "User-defined"), "lineEditFoilSDValue", "", false,
		  "Input error: A numeric value of 0 or more is required.", 0 },
		// a list foil without an sd-value of its own gives none to show or store
		{ "foil of the list without an sd-value", stored(C::CT_Foil, C::NUM_CK, {}, "1009 - Unrated"),
		  "lineEditFoilSDValue", "", false, "Input error: A numeric value of 0 or more is required.", 0 },
		{ "foil without a foil name", stored(C::CT_Foil, C::NUM_CK, {}), "lineEditFoilSDValue", "", false,
		  "Input error: A numeric value of 0 or more is required.", 0 },
		{ "VOC", stored(C::CT_VOCMassTransfer, C::CK_Exchange, {}), "lineEditExchangeCoeff_VOCdiffusion", "", false,
		  "Input error: A numeric value of 0 or more is required.", 0 },
		// the solver refuses an air-material boundary without its coefficients: no preset stands in
		{ "still air without the vapour coefficient", stored(C::CT_AirMaterialBoundary, C::CK_Exchange,
		  { { C::CP_HeatExchangeCoefficient, "HeatExchangeCoefficient", 8, "W/m2K" } }),
		  "lineEditExchangeCoeff_boundVapor", "", false, "Input error: A numeric value of 0 or more is required.", 0 },
		{ "still air without the heat coefficient", stored(C::CT_AirMaterialBoundary, C::CK_Exchange,
		  { { C::CP_VaporExchangeCoefficient, "VaporExchangeCoefficient", 2e-8, "s/m" } }),
		  "lineEditExchangeCoeff_boundHeat", "", false, "Input error: A numeric value of 0 or more is required.", 0 },
		{ "moving air without the vapour slope", stored(C::CT_AirMaterialBoundary, C::CK_ExchangeVelocityDependent, {
		  { C::CP_HeatExchangeCoefficient, "HeatExchangeCoefficient", 8, "W/m2K" },
		  { C::CP_HeatExchangeSlope, "HeatExchangeSlope", 4, "J/m3K" },
		  { C::CP_HeatExchangeExponent, "HeatExchangeExponent", 1, "---" },
		  { C::CP_VaporExchangeCoefficient, "VaporExchangeCoefficient", 2e-8, "s/m" },
		  { C::CP_VaporExchangeExponent, "VaporExchangeExponent", 1, "---" } }),
		  "lineEditExchangeCoeffSlope_boundVapor", "", false, "Input error: A numeric value of 0 or more is required.", 0 },
		{ "moving air without the heat exponent", stored(C::CT_AirMaterialBoundary, C::CK_ExchangeVelocityDependent, {
		  { C::CP_HeatExchangeCoefficient, "HeatExchangeCoefficient", 8, "W/m2K" },
		  { C::CP_HeatExchangeSlope, "HeatExchangeSlope", 4, "J/m3K" },
		  { C::CP_VaporExchangeCoefficient, "VaporExchangeCoefficient", 2e-8, "s/m" },
		  { C::CP_VaporExchangeSlope, "VaporExchangeSlope", 2e-8, "s2/m2" },
		  { C::CP_VaporExchangeExponent, "VaporExchangeExponent", 1, "---" } }),
		  "lineEditExchangeCoeffExponent_boundHeat", "", false, "Input error: A numeric value is required.", 0 },
	};
	PORA::Material unrated;
	// The foil has a name but no sd-value, so selecting it neither fills nor locks the field. It
	// has to be in the settings before run(), where the lists are read.
	unrated.m_ID = 1009;
	unrated.m_identification.m_name.setString("Unrated", "en");
	m_settings.m_foilMaterialsA.push_back(unrated);
	for (const Case & cs : cases) {
		SCOPED_TRACE(cs.m_label);
		m_boxes.clear();
		ContactCond c = cs.m_record;
		const bool accepted = run(c, 0, [&]() {
			EXPECT_EQ(field(cs.m_field)->text(), QString(cs.m_shown));
			EXPECT_EQ(field(cs.m_field)->isReadOnly(), cs.m_readOnly);
		});
		EXPECT_EQ(accepted, cs.m_box == nullptr);
		EXPECT_EQ(m_boxes, cs.m_box == nullptr ? QStringList() : QStringList(cs.m_box));
		// OK was refused and there is no Cancel in this test. The record must be unchanged all the
		// same, including the parameters that were valid.
		if (!accepted) {
			EXPECT_EQ(xmlText(c), xmlText(cs.m_record));
			continue;
		}
		// The accepted case differs from the stored record by the sd-value of the list foil and by
		// nothing else.
		ContactCond expected = cs.m_record;
		expected.m_para[C::CP_VaporDiffusionSD] = ZEK::Parameter("VaporDiffusionSD", cs.m_stored, "m");
		EXPECT_EQ(xmlText(c), xmlText(expected));
	}
}


// Guards against values carried from one record to the next by the widgets, which live as long as
// the dialog.
TEST_F(KorContactConditionEditDialogTest, ReusedDialogShowsNothingOfTheRecordBefore) {
	const auto records = storedRecords();
	const auto record = [&](const char * label) {
		return std::find_if(records.begin(), records.end(),
			[&](const std::pair<const char *, ContactCond> & r) { return std::string(r.first) == label; })->second;
	};
	// Leaves the heat, water and air fields filled, with a typed 4 in the water row. These are the
	// rows the second record has no values for.
	ContactCond first = record("all four resistances");
	ASSERT_TRUE(run(first, 0, [&]() { type("lineEditLiquidWaterResistance", "4"); }));

	// the second record holds only the sd-value: the rows checked now start empty, as in a fresh dialog
	const ContactCond second = record("one resistance");
	const struct { const char * m_checkBox; const char * m_field; } rows[] = {
		{ "checkBoxHeatFlow", "lineEditHeatFlowResistance" },
		{ "checkBoxLiquidWater", "lineEditLiquidWaterResistance" },
		{ "checkBoxAir", "lineEditAirFlowResistance" },
	};
	for (const auto & row : rows) {
		SCOPED_TRACE(row.m_field);
		m_boxes.clear();
		// A fresh copy per row, so that each round starts from the record with the sd-value alone.
		ContactCond c = second;
		EXPECT_FALSE(run(c, 0, [&]() {
			child<QCheckBox>(row.m_checkBox)->click();
			EXPECT_EQ(field(row.m_field)->text(), QString());
			// The row is checked and empty, so OK has to be refused. Had the 4 of the record
			// before still been there, it would have been accepted and stored with the wrong
			// condition.
			m_dlg.accept();
			EXPECT_TRUE(m_dlg.isVisible());
		}, false));
		// an sd-value of 0 is no resistance, which the solver takes; the resistances lie above 0
		EXPECT_EQ(m_boxes, QStringList(std::string(row.m_field) == "lineEditVaporDiffusionSDValue"
			? "Input error: A numeric value of 0 or more is required." : "Input error: A positive numeric value is required."));
		EXPECT_EQ(xmlText(c), xmlText(second));
	}
}


// Going to another foil, kind or type and back must give the field its earlier content: the typed
// text if there was one, otherwise the record's value. What was shown in between must not stay.
TEST_F(KorContactConditionEditDialogTest, SwitchingBackShowsTheRecordsOwnOrTheTypedValue) {
	using C = ContactCond;
	const ContactCond foilInCm = stored(C::CT_Foil, C::NUM_CK,
		{ { C::CP_VaporDiffusionSD, "VaporDiffusionSD", THIRD, "cm" } }, "User-defined");
	const ContactCond movingAir = stored(C::CT_AirMaterialBoundary, C::CK_ExchangeVelocityDependent, {
		{ C::CP_HeatExchangeCoefficient, "HeatExchangeCoefficient", SEVEN_SEVEN, "W/m2K" },
		{ C::CP_HeatExchangeSlope, "HeatExchangeSlope", THIRD, "J/m3K" },
		{ C::CP_HeatExchangeExponent, "HeatExchangeExponent", NEXT_AFTER_1_5, "---" },
		{ C::CP_VaporExchangeCoefficient, "VaporExchangeCoefficient", NEXT_AFTER_2E_8, "s/m" },
		{ C::CP_VaporExchangeSlope, "VaporExchangeSlope", NEXT_AFTER_2E_8, "s2/m2" },
		{ C::CP_VaporExchangeExponent, "VaporExchangeExponent", NEXT_AFTER_0_001, "---" } });
	// The indices are those of the boxes: foil 0 is "User-defined", kind 0 is still air and kind 1
	// is moving air.
	const auto chooseFoil = [this](int index) { combo("comboBox_FoilName")->setCurrentIndex(index); };
	const auto chooseKind = [this](int index) { combo("comboBoxKind")->setCurrentIndex(index); };
	const auto chooseType = [this](int index) { combo("comboBoxType")->setCurrentIndex(index); };
	struct Case {
		const char *			m_label;
		ContactCond				m_record;
		std::function<void()>	m_work;
		const char *			m_field;
		const char *			m_shown;	// the text after the switch back
		const char *			m_typed;	// the typed text, nullptr: the record stays as it was read
		C::para_t				m_para;
	};
	// In the first case the field shows 50 while foil 1001 is chosen. Back on "User-defined" it
	// has to show the stored third of a centimetre, 0.003333333333333333 in metres, and OK has to
	// store it in cm again.
	const Case cases[] = {
		{ "foil of the list chosen, then user-defined again", foilInCm,
		  [&]() { chooseFoil(1); chooseFoil(0); }, "lineEditFoilSDValue", "0.003333333333333333", nullptr,
		  C::CP_VaporDiffusionSD },
		{ "typed sd-value, foil of the list chosen and back", foilInCm,
		  [&]() { type("lineEditFoilSDValue", "2.5"); chooseFoil(2); chooseFoil(0); }, "lineEditFoilSDValue", "2.5",
		  "2.5", C::CP_VaporDiffusionSD },
		{ "typed sd-value, another type and back", foilInCm,
		  [&]() { type("lineEditFoilSDValue", "2.5"); chooseType(C::CT_VOCMassTransfer); chooseType(C::CT_Foil); },
		  "lineEditFoilSDValue", "2.5", "2.5", C::CP_VaporDiffusionSD },
		{ "typed coefficient, still air and back", movingAir,
		  [&]() { type("lineEditExchangeCoeff_boundHeat", "9"); chooseKind(0); chooseKind(1); },
		  "lineEditExchangeCoeff_boundHeat", "9", "9", C::CP_HeatExchangeCoefficient },
		{ "typed slope, still air and back", movingAir,
		  [&]() { type("lineEditExchangeCoeffSlope_boundHeat", "9"); chooseKind(0); chooseKind(1); },
		  "lineEditExchangeCoeffSlope_boundHeat", "9", "9", C::CP_HeatExchangeSlope },
	};
	for (const Case & cs : cases) {
		SCOPED_TRACE(cs.m_label);
		ContactCond c = cs.m_record;
		ASSERT_TRUE(run(c, 0, [&]() {
			cs.m_work();
			EXPECT_EQ(field(cs.m_field)->text(), QString(cs.m_shown));
			EXPECT_FALSE(field(cs.m_field)->isReadOnly());
		}));
		ContactCond expected = cs.m_record;
		// Where nothing was typed, the expected record is the stored one, so choosing a foil and
		// going back leaves no trace.
		if (cs.m_typed != nullptr) {
			EXPECT_EQ(c.m_para[cs.m_para].value, QString(cs.m_typed).toDouble());
			expected.m_para[cs.m_para] = c.m_para[cs.m_para];
		}
		EXPECT_EQ(xmlText(c), xmlText(expected));
	}
	EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
}


// The record's curves win over the list as long as the user chooses no foil. Foil 2001 starts at
// 20 in the list, but the record stored with 1 has to be charted with 1.
TEST_F(KorContactConditionEditDialogTest, AdaptiveFoilOpensWithTheRecordsOwnCurvesUntilAnotherIsChosen) {
	struct Case {
		const char *			m_record;	// label in storedRecords()
		const char *			m_shown;	// the foil selected when the dialog opens
		std::vector<double>		m_curveStart;	// the first sd-value of each charted curve
		// Index in the list of the record's kind, or -1 to press OK without choosing. In that case
		// the record has to come back unchanged.
		int						m_chosen;	// the list foil chosen then
		const char *			m_chosenName;
		double					m_chosenStart;	// the first sd-value of the chosen foil's positive curve
	};
	const Case cases[] = {
		{ "adaptive foil of the list with older curves", "2001 - Vario", { 1 }, 1, "2002 - Vario scaled", 5 },
		{ "directional foil of the list with older curves", "3001 - Directional", { 1, 2 }, -1, nullptr, 0 },
		{ "adaptive foil without a foil name", "", { 3 }, 0, "2001 - Vario", 20 },
		{ "directional foil the lists do not hold, positive curve only", "3998 - Half", { 6 }, 0,
		  "3001 - Directional", 4 },
	};
	const auto records = storedRecords();
	for (const Case & cs : cases) {
		SCOPED_TRACE(cs.m_record);
		const auto record = std::find_if(records.begin(), records.end(),
			[&](const std::pair<const char *, ContactCond> & r) { return std::string(r.first) == cs.m_record; });
		ASSERT_NE(record, records.end());
		ContactCond c = record->second;
		ASSERT_TRUE(run(c, 0, [&]() {
			QComboBox * foils = combo("comboBox_FoilNameAdaptive");
			EXPECT_EQ(foils->currentText().startsWith(cs.m_shown), true) << foils->currentText().toStdString();
			// The number of curves follows the stored functions: the directional record with the
			// positive curve only shows one, although its kind has two directions.
			ASSERT_EQ(chart()->seriesCount(), static_cast<int>(cs.m_curveStart.size()));
			for (size_t i = 0; i < cs.m_curveStart.size(); ++i)
				EXPECT_EQ(chart()->yValues(static_cast<int>(i))[0], cs.m_curveStart[i]) << i;
			if (cs.m_chosen >= 0)
				foils->setCurrentIndex(cs.m_chosen);
		}));
		if (cs.m_chosen < 0) {
			EXPECT_EQ(xmlText(c), xmlText(record->second));
			continue;
		}
		// Once a foil is chosen its data replaces the record's: 2002 gives a curve that starts at
		// 5 in place of the stored 1.
		EXPECT_EQ(c.m_foilName, cs.m_chosenName);
		EXPECT_EQ(c.m_sdFunctions[ContactCond::FT_SdPositive].y()[0], cs.m_chosenStart);
	}
	EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
}


// The name is in no list and the record has no curve to show, so nothing can stand in for the
// foil. Preselecting the first list entry would let a plain OK turn the record into foil 2001.
TEST_F(KorContactConditionEditDialogTest, AdaptiveFoilOfAGoneNameWithoutCurvesIsNotReplacedUnasked) {
	ContactCond record = stored(ContactCond::CT_FoilAdaptive, ContactCond::CK_DirectionIndependent, {}, "2999 - Gone");
	ContactCond c = record;
	EXPECT_FALSE(run(c, 0, [&]() {
		EXPECT_EQ(combo("comboBox_FoilNameAdaptive")->currentIndex(), -1);
		m_dlg.accept();
		EXPECT_TRUE(m_dlg.isVisible());
	}, false));
	// Differs from the message for an empty list: there are foils to choose from here, and the
	// user has to pick one.
	EXPECT_EQ(m_boxes, QStringList("Input error: Please select an adaptive foil."));
	EXPECT_EQ(xmlText(c), xmlText(record));
}


// Adds a second foil with the ID 1001 and one with 2001. A lookup by ID would find the first of
// each pair, with 50 and 20, so the test expects the values of the selected entries, 80 and 9.
TEST_F(KorContactConditionEditDialogTest, ListEntriesOfOneIdAreTakenAsSelected) {
	m_settings.m_foilMaterialsA.push_back(constantFoil(1001, "PE foil thick", 80));
	m_settings.m_foilMaterialsB.push_back(adaptiveFoil(2001, "Vario new", { 9, 8, 7 }));
	struct Case {
		const char *			m_label;
		int						m_type;
		int						m_kindIndex;
		const char *			m_combo;
		int						m_index;
		const char *			m_name;
		double					m_sd;		// the constant foil's sd-value, the adaptive foil's first sd-value
	};
	// The added foils stand last in their boxes: 3 after "User-defined", 1001 and 1002, and 2
	// after the two adaptive foils.
	const Case cases[] = {
		{ "constant foil", ContactCond::CT_Foil, -1, "comboBox_FoilName", 3, "1001 - PE foil thick", 80 },
		{ "adaptive foil", ContactCond::CT_FoilAdaptive, 1, "comboBox_FoilNameAdaptive", 2, "2001 - Vario new", 9 },
	};
	for (const Case & cs : cases) {
		SCOPED_TRACE(cs.m_label);
		ContactCond c;
		c.m_name = "New";
		ASSERT_TRUE(run(c, -1, [&]() {
			combo("comboBoxType")->setCurrentIndex(cs.m_type);
			if (cs.m_kindIndex >= 0)
				combo("comboBoxKind")->setCurrentIndex(cs.m_kindIndex);
			combo(cs.m_combo)->setCurrentIndex(cs.m_index);
			if (cs.m_type == ContactCond::CT_Foil)
				EXPECT_EQ(field("lineEditFoilSDValue")->text(), QString::number(cs.m_sd));
			else
				EXPECT_EQ(chart()->yValues(0)[0], cs.m_sd);
		}));
		EXPECT_EQ(c.m_foilName, cs.m_name);
		if (cs.m_type == ContactCond::CT_Foil)
			EXPECT_EQ(c.m_para[ContactCond::CP_VaporDiffusionSD].value, cs.m_sd);
		else
			EXPECT_EQ(c.m_sdFunctions[ContactCond::FT_SdPositive].y()[0], cs.m_sd);
	}
	EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
}


namespace {

/*! The kinds each contact type is stored with (the solver refuses a type with any other). */
const struct { ContactCond::condition_t m_type; ContactCond::kind_t m_kind; } TYPE_KINDS[] = {
	{ ContactCond::CT_AirMaterialBoundary, ContactCond::CK_Exchange },
	{ ContactCond::CT_AirMaterialBoundary, ContactCond::CK_ExchangeVelocityDependent },
	{ ContactCond::CT_Foil, ContactCond::NUM_CK },
	{ ContactCond::CT_FoilAdaptive, ContactCond::CK_DirectionDependent },
	{ ContactCond::CT_FoilAdaptive, ContactCond::CK_DirectionIndependent },
	{ ContactCond::CT_AdditionalResistance, ContactCond::NUM_CK },
	{ ContactCond::CT_VOCMassTransfer, ContactCond::CK_Exchange },
};

/*! Foil names of the lists and beside them: a constant foil with an sd-value, one without, adaptive
	foils of both lists, names no list holds and the name of a typed sd-value. */
const char * const SWEEP_FOIL_NAMES[] = { "User-defined", "1002 - Paper", "1009 - Unrated", "1999 - Gone", "2001 - Vario",
	"3001 - Directional", "3999 - Gone" };

/*! A record of the type and kind that holds every parameter of the keyword list (values of 16-17
	digits in the keyword's unit), every flag, both sd-value curves and the foil name. */
ContactCond recordHoldingEverything(ContactCond::condition_t type, ContactCond::kind_t kind, const char * foilName,
	bool flagState)
{
	// Such a record holds far more than its type uses. A dialog that rebuilt the record from the
	// fields of one page would lose the surplus.
	ContactCond c;
	c.m_name = "Tape";
	c.m_type = type;
	c.m_kind = kind;
	c.m_foilName = foilName;
	const char * const paraCategory = "ContactCond::para_t";
	// The bound is inclusive, since MaxIndex() is the last valid index and not the number of
	// keywords. Taking the range from the keyword list brings a parameter added there into the
	// sweep.
	for (int p = 0; p <= KORVINA::KeywordList::MaxIndex(paraCategory); ++p) {
		// Gives each parameter another value above 0, so a mix-up between two of them shows and
		// the rows that need a positive number accept it: index 0 gives 1.1 / 3, about 0.367, and
		// index 1 gives 0.7.
		c.m_para[p] = ZEK::Parameter(KORVINA::KeywordList::Keyword(paraCategory, p), (p + 1.1) / 3,
			KORVINA::KeywordList::Unit(paraCategory, p));
	}
	const char * const flagCategory = "ContactCond::flag_t";
	for (int f = 0; f <= KORVINA::KeywordList::MaxIndex(flagCategory); ++f)
		c.m_flag[f].set(KORVINA::KeywordList::Keyword(flagCategory, f), flagState);
	// The curves differ from those of the list foils, and the two have different numbers of
	// points. Curves reloaded from the list or swapped between the directions would show in the
	// XML.
	c.m_sdFunctions[ContactCond::FT_SdPositive].setValues({ 0, 0.5, 1 }, { 7, THIRD, 1 });
	c.m_sdFunctions[ContactCond::FT_SdNegative].setValues({ 0, 1 }, { 9, NEXT_AFTER_1_5 });
	return c;
}

/*! The numeric fields of the dialog and the parameters they stand for. */
const struct { const char * m_field; ContactCond::para_t m_para; } NUMERIC_FIELDS[] = {
	{ "lineEditExchangeCoeff_boundHeat", ContactCond::CP_HeatExchangeCoefficient },
	{ "lineEditExchangeCoeffSlope_boundHeat", ContactCond::CP_HeatExchangeSlope },
	{ "lineEditExchangeCoeffExponent_boundHeat", ContactCond::CP_HeatExchangeExponent },
	{ "lineEditExchangeCoeff_boundVapor", ContactCond::CP_VaporExchangeCoefficient },
	{ "lineEditExchangeCoeffSlope_boundVapor", ContactCond::CP_VaporExchangeSlope },
	{ "lineEditExchangeCoeffExponent_boundVapor", ContactCond::CP_VaporExchangeExponent },
	{ "lineEditFoilSDValue", ContactCond::CP_VaporDiffusionSD },
	{ "lineEditHeatFlowResistance", ContactCond::CP_HeatConductionResistance },
	{ "lineEditVaporDiffusionSDValue", ContactCond::CP_VaporDiffusionSD },
	{ "lineEditLiquidWaterResistance", ContactCond::CP_WaterConductionResistance },
	{ "lineEditAirFlowResistance", ContactCond::CP_AirConvectionResistance },
	{ "lineEditExchangeCoeff_VOCdiffusion", ContactCond::CP_VOCMassTransferCoefficient },
};

} // namespace


// Sweeps 2 locales, 7 pairs of type and kind, 7 foil names and 2 flag states, 196 records in all.
// Each is first confirmed unchanged and then opened again for each field the user can edit, with
// one value typed.
TEST_F(KorContactConditionEditDialogTest, RecordHoldingEveryParameterIsWrittenBackAsReadOrWithTheTypedValueOnly) {
	// The sweep uses the name "1009 - Unrated", which the fixture's list does not hold.
	m_settings.m_foilMaterialsA.push_back(foil(1009, "Unrated"));
	const QLocale before;
	for (const QLocale & locale : NUMBER_LOCALES) {
		QLocale::setDefault(locale);
		for (const auto & tk : TYPE_KINDS) {
			for (const char * foilName : SWEEP_FOIL_NAMES) {
				for (const bool flagState : { true, false }) {
					const ContactCond record = recordHoldingEverything(tk.m_type, tk.m_kind, foilName, flagState);
					// NUM_CK means that the type has no kind, so no keyword is looked up for it.
					const std::string label = locale.name().toStdString() + ": "
						+ KORVINA::KeywordList::Keyword("ContactCond::condition_t", tk.m_type) + " "
						+ (tk.m_kind == ContactCond::NUM_CK ? "" : KORVINA::KeywordList::Keyword("ContactCond::kind_t", tk.m_kind))
						+ ", " + foilName + ", flag " + (flagState ? "on" : "off");
					SCOPED_TRACE(label);
					m_boxes.clear();
					// plain OK
					std::vector<size_t> editable;
					ContactCond c = record;
					ASSERT_TRUE(run(c, 0, [&]() {
						for (size_t i = 0; i < std::size(NUMERIC_FIELDS); ++i) {
							const Panelo::ValidatingLineEdit * edit = field(NUMERIC_FIELDS[i].m_field);
							// Visible leaves out the fields of the other pages, enabled the slopes
							// and exponents in still air, and not read-only the sd-value of a list
							// foil. This also tells the two sd-value fields apart, since they sit
							// on different pages. It has to be asked while the dialog is open.
							if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly())
								editable.push_back(i);
						}
					}));
					EXPECT_EQ(xmlText(c), xmlText(record));
					EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
					// the page of each type has at least one field to type into
					EXPECT_EQ(editable.empty(), tk.m_type == ContactCond::CT_FoilAdaptive
						|| (tk.m_type == ContactCond::CT_Foil && std::string(foilName) == "1002 - Paper"));

					// one value typed: only that value changes
					for (size_t i : editable) {
						const auto & f = NUMERIC_FIELDS[i];
						SCOPED_TRACE(f.m_field);
						// Starts from the full record each time, so a value typed in the round
						// before cannot hide a mistake in this one.
						ContactCond typed = record;
						ASSERT_TRUE(run(typed, 0, [&]() { type(f.m_field, locale.toString(2.5)); }));
						EXPECT_EQ(typed.m_para[f.m_para].value, 2.5);
						EXPECT_EQ(typed.m_para[f.m_para].IO_unit.name(), KORVINA::KeywordList::Unit("ContactCond::para_t", f.m_para));
						ContactCond expected = record;
						// The values the page does not show have to stay as well. That includes a
						// vapour resistance beside a typed sd-value, as this record held both from
						// the start.
						expected.m_para[f.m_para] = typed.m_para[f.m_para];
						EXPECT_EQ(xmlText(typed), xmlText(expected));
					}
				}
			}
		}
	}
	QLocale::setDefault(before);
}


// A change of the kind within one type replaces what depends on the kind and leaves other values
// alone. A change of the type, tested above, clears them.
TEST_F(KorContactConditionEditDialogTest, KindSwitchRewritesTheModelValuesAndKeepsTheRest) {
	using C = ContactCond;
	// Adds two resistances that neither the boundary page nor the adaptive foil page has a field
	// for. The record is taken by value, so the sample it was copied from stays as it is.
	const auto withWaterResistance = [](ContactCond c) {
		c.m_para[C::CP_WaterConductionResistance] = ZEK::Parameter("WaterConductionResistance", NEXT_AFTER_2E_8, "m/s");
		c.m_para[C::CP_SaltDiffusionResistance] = ZEK::Parameter("SaltDiffusionResistance", THIRD, "m2s/kg");
		return c;
	};
	const auto records = storedRecords();
	const auto record = [&](const char * label) {
		return std::find_if(records.begin(), records.end(),
			[&](const std::pair<const char *, ContactCond> & r) { return std::string(r.first) == label; })->second;
	};
	struct Case {
		const char *					m_label;
		ContactCond						m_record;
		int								m_kindIndex;
		std::function<void(ContactCond &)>	m_expected;		// from the record
	};
	const Case cases[] = {
		{ "moving air to still air", withWaterResistance(record("moving air")), 0, [](ContactCond & e) {
			// The two coefficients are not mentioned because they stay, with all their digits.
			// Still air has no use for the slopes and exponents, so they have to be unset and not
			// stored as 0.
			e.m_kind = C::CK_Exchange;
			for (C::para_t p : { C::CP_HeatExchangeSlope, C::CP_HeatExchangeExponent, C::CP_VaporExchangeSlope,
				 C::CP_VaporExchangeExponent })
				e.m_para[p].clear();
		} },
		{ "still air to moving air", withWaterResistance(record("still air")), 1, [](ContactCond & e) {
			// The record has no slopes or exponents to offer, so the presets of the fields are
			// stored: 4, 1, 2.4e-8 and 1. Here a preset is right, because the user asked for the
			// new kind, whereas a stored moving air record with a gap opens with an empty field.
			e.m_kind = C::CK_ExchangeVelocityDependent;
			e.m_para[C::CP_HeatExchangeSlope] = ZEK::Parameter("HeatExchangeSlope", 4, "J/m3K");
			e.m_para[C::CP_HeatExchangeExponent] = ZEK::Parameter("HeatExchangeExponent", 1, "---");
			e.m_para[C::CP_VaporExchangeSlope] = ZEK::Parameter("VaporExchangeSlope", 2.4e-8, "s2/m2");
			e.m_para[C::CP_VaporExchangeExponent] = ZEK::Parameter("VaporExchangeExponent", 1, "---");
		} },
		// the foil of the other list comes with its curves and model parameters, and nothing of the old foil
		{ "foil the lists do not hold to one direction", withWaterResistance(record("adaptive foil the lists do not hold")),
		  1, [](ContactCond & e) {
			// The missing foil belonged to the kind with two directions, so the first foil of the
			// other list takes its place. The direction flag is not touched here and is expected
			// to stay on.
			e.m_kind = C::CK_DirectionIndependent;
			e.m_foilName = "2001 - Vario";
			e.m_para[C::CP_SCALING_B_POS].clear();
			e.m_sdFunctions[C::FT_SdPositive].setValues({ 0, 0.5, 1 }, { 20, 10, 2 });
			e.m_sdFunctions[C::FT_SdNegative].clear();
		} },
	};
	for (const Case & cs : cases) {
		SCOPED_TRACE(cs.m_label);
		ContactCond c = cs.m_record;
		ASSERT_TRUE(run(c, 0, [&]() { combo("comboBoxKind")->setCurrentIndex(cs.m_kindIndex); }));
		ContactCond expected = cs.m_record;
		// Each case describes just the difference from its stored record. Anything else that
		// changes makes the texts differ.
		cs.m_expected(expected);
		EXPECT_EQ(xmlText(c), xmlText(expected));
	}
	EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
}


// A list foil without an sd-value must not lock the field or put a 0 into it. The user types the
// number, or the record's own number stays.
TEST_F(KorContactConditionEditDialogTest, ListFoilWithoutAnSdValueLeavesTheFieldToTheUser) {
	using C = ContactCond;
	m_settings.m_foilMaterialsA.push_back(foil(1009, "Unrated"));
	const ContactCond voc = stored(C::CT_VOCMassTransfer, C::CK_Exchange,
		{ { C::CP_VOCMassTransferCoefficient, "VOCMassTransferCoefficient", NEXT_AFTER_0_001, "m/s" } });
	const ContactCond ownSd = stored(C::CT_Foil, C::NUM_CK,
		{ { C::CP_VaporDiffusionSD, "VaporDiffusionSD", NEXT_AFTER_1_5, "m" } }, "1009 - Unrated");
	struct Case {
		const char *	m_label;
		ContactCond		m_record;
		// A new record shows 0 before a foil is chosen. Choosing the unrated foil has to empty the
		// field, because a 0 left there would be accepted as its sd-value.
		bool			m_switchToFoil;		// the type switched to Foil and the unrated foil chosen
		const char *	m_typed;			// nullptr: plain OK
		const char *	m_shown;			// the text the field shows before typing
		const char *	m_box;				// nullptr: OK closes the dialog
		double			m_stored;			// the sd-value stored on OK
	};
	const Case cases[] = {
		{ "new record", ContactCond(), true, nullptr, "", "Input error: A numeric value of 0 or more is required.", 0 },
		{ "new record, sd-value typed", ContactCond(), true, "2.5", "", nullptr, 2.5 },
		{ "record of another type", voc, true, nullptr, "", "Input error: A numeric value of 0 or more is required.", 0 },
		{ "record's own sd-value", ownSd, false, nullptr, "1.5000000000000002", nullptr, NEXT_AFTER_1_5 },
		{ "record's own sd-value corrected", ownSd, false, "2.5", "1.5000000000000002", nullptr, 2.5 },
	};
	for (const Case & cs : cases) {
		SCOPED_TRACE(cs.m_label);
		m_boxes.clear();
		ContactCond c = cs.m_record;
		// A default record has no name, and OK would then be refused for the name before the
		// sd-value came into question.
		c.m_name = "Tape";
		const bool accepted = run(c, 0, [&]() {
			if (cs.m_switchToFoil) {
				combo("comboBoxType")->setCurrentIndex(C::CT_Foil);
				// Found by its text, as its position depends on how many foils the fixture puts in
				// front of it.
				combo("comboBox_FoilName")->setCurrentIndex(combo("comboBox_FoilName")->findText("1009 - Unrated"));
			}
			EXPECT_EQ(combo("comboBox_FoilName")->currentText(), QString("1009 - Unrated"));
			EXPECT_EQ(field("lineEditFoilSDValue")->text(), QString(cs.m_shown));
			EXPECT_FALSE(field("lineEditFoilSDValue")->isReadOnly());
			if (cs.m_typed != nullptr)
				type("lineEditFoilSDValue", cs.m_typed);
			if (cs.m_box != nullptr) {
				// OK is refused: the dialog stays open (and is cancelled then)
				m_dlg.accept();
				EXPECT_TRUE(m_dlg.isVisible());
			}
		}, cs.m_box == nullptr);
		// One box at most: where a refusal is expected, run() cancels instead of pressing OK a
		// second time.
		EXPECT_EQ(m_boxes, cs.m_box == nullptr ? QStringList() : QStringList(cs.m_box));
		EXPECT_EQ(accepted, cs.m_box == nullptr);
		if (!accepted)
			continue;
		EXPECT_EQ(c.m_type, C::CT_Foil);
		EXPECT_EQ(c.m_foilName, "1009 - Unrated");
		EXPECT_EQ(c.m_para[C::CP_VaporDiffusionSD].value, cs.m_stored);
	}
}


// Each row of the resistance page stands for one value. Checking, filling or clearing a row leaves
// the other resistances alone, with the vapour resistance as the one exception.
TEST_F(KorContactConditionEditDialogTest, ResistanceRowsChangeOnlyTheirOwnValue) {
	using C = ContactCond;
	// The vapour and the salt resistance have no row on the page, so their boxes cannot say
	// whether to keep them. The heat resistance is the one row that opens checked.
	const ContactCond record = stored(C::CT_AdditionalResistance, C::NUM_CK, {
		{ C::CP_HeatConductionResistance, "HeatConductionResistance", THIRD, "m2K/W" },
		{ C::CP_VaporDiffusionResistance, "VaporDiffusionResistance", 7.5e9, "m/s" },
		{ C::CP_SaltDiffusionResistance, "SaltDiffusionResistance", NEXT_AFTER_1_5, "m2s/kg" } });
	struct Case {
		const char *			m_label;
		std::function<void()>	m_work;
		std::function<void(ContactCond &)>	m_expected;		// from the record
	};
	const Case cases[] = {
		{ "heat row unchecked", [this]() { child<QCheckBox>("checkBoxHeatFlow")->click(); },
		  [](ContactCond & e) { e.m_para[C::CP_HeatConductionResistance].clear(); } },
		{ "water row checked and filled", [this]() {
			// The row starts unchecked because the record has no water resistance. Checking it
			// makes the field count, and OK then adds the value 4 in m/s to the three that are
			// stored.
			child<QCheckBox>("checkBoxLiquidWater")->click();
			type("lineEditLiquidWaterResistance", "4");
		  }, [](ContactCond & e) {
			e.m_para[C::CP_WaterConductionResistance] = ZEK::Parameter("WaterConductionResistance", 4, "m/s");
		  } },
		// the solver takes the sd-value or the vapour resistance, not both
		{ "sd-value given", [this]() {
			child<QCheckBox>("checkBoxVaporDiffusion")->click();
			type("lineEditVaporDiffusionSDValue", "2");
		  }, [](ContactCond & e) {
			// The new sd-value takes the place of the stored 7.5e9. The salt resistance describes
			// something else and stays, as does the heat resistance.
			e.m_para[C::CP_VaporDiffusionSD] = ZEK::Parameter("VaporDiffusionSD", 2, "m");
			e.m_para[C::CP_VaporDiffusionResistance].clear();
		  } },
	};
	for (const Case & cs : cases) {
		SCOPED_TRACE(cs.m_label);
		ContactCond c = record;
		ASSERT_TRUE(run(c, 0, cs.m_work));
		ContactCond expected = record;
		cs.m_expected(expected);
		EXPECT_EQ(xmlText(c), xmlText(expected));
	}
	EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
}


// Covers both directions of the conversion: the text must hold enough digits to give the same
// double again, yet show no digits the number does not need.
TEST_F(KorContactConditionEditDialogTest, StoredValueShowsInTheFewestDigitsThatGiveItBack) {
	// in the field's unit, as the number that gives the stored value back (no digit more, none less);
	// left so, the record is written back as it was read
	using C = ContactCond;
	// 0.30000000000000004 and 0.3 are neighbouring doubles. Fifteen digits would show both as 0.3,
	// and a fixed seventeen would show the second as 0.29999999999999999, so the number of digits
	// has to follow the value. The sd-value of 1.5 cm is shown as 0.015, converted to the field's
	// metres.
	const struct { const char * field; ContactCond record; const char * shown; } cases[] = {
		{ "lineEditFoilSDValue", stored(C::CT_Foil, C::NUM_CK,
			{ { C::CP_VaporDiffusionSD, "VaporDiffusionSD", 0.30000000000000004, "m" } }), "0.30000000000000004" },
		{ "lineEditFoilSDValue", stored(C::CT_Foil, C::NUM_CK,
			{ { C::CP_VaporDiffusionSD, "VaporDiffusionSD", 0.3, "m" } }), "0.3" },
		{ "lineEditHeatFlowResistance", stored(C::CT_AdditionalResistance, C::NUM_CK,
			{ { C::CP_HeatConductionResistance, "HeatConductionResistance", THIRD, "m2K/W" } }), "0.3333333333333333" },
		{ "lineEditVaporDiffusionSDValue", stored(C::CT_AdditionalResistance, C::NUM_CK,
			{ { C::CP_VaporDiffusionSD, "VaporDiffusionSD", 1.5, "cm" } }), "0.015" },
		{ "lineEditExchangeCoeff_boundHeat", stored(C::CT_AirMaterialBoundary, C::CK_Exchange, {
			{ C::CP_HeatExchangeCoefficient, "HeatExchangeCoefficient", 7.7, "W/m2K" },
			{ C::CP_VaporExchangeCoefficient, "VaporExchangeCoefficient", 2e-8, "s/m" } }), "7.7" },
		{ "lineEditExchangeCoeff_VOCdiffusion", stored(C::CT_VOCMassTransfer, C::CK_Exchange,
			{ { C::CP_VOCMassTransferCoefficient, "VOCMassTransferCoefficient", NEXT_AFTER_0_001, "m/s" } }),
		  "0.0010000000000000002" },
	};
	for (const auto & cs : cases) {
		SCOPED_TRACE(std::string(cs.field) + " " + cs.shown);
		ContactCond c = cs.record;
		QString shown;
		// The text is read while the dialog is open and compared afterwards, so it is what the
		// user would see before pressing OK.
		EXPECT_TRUE(run(c, 0, [&]() { shown = field(cs.field)->text(); }));
		EXPECT_EQ(shown, QString(cs.shown));
		EXPECT_EQ(xmlText(c), xmlText(cs.record));
	}
	EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
}
