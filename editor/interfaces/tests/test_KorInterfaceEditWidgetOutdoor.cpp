// The two outdoor surface editors: location climate and ASHRAE 160. Both share the exchange
// groups, their object names and the heat transfer split, so most cases run on both.
#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceDataBase.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/PhysicalRange.h>
#include <Panelo/Dialogs.h>
#include <Panelo/ValidatingLineEdit.h>
#include <Panelo/ValueInputComboBox.h>
#include <ZEK/Unit.h>

#include "KorInterfaceEditWidgetOutdoorASHRAE160.h"
#include "KorInterfaceEditWidgetOutdoorUserData.h"

using KORVINA::Interface;

namespace {

std::string flagName(Interface::flag_t f) {
	return KORVINA::KeywordList::Keyword("Interface::flag_t", f);
}

std::string paraName(Interface::para_t p) {
	return KORVINA::KeywordList::Keyword("Interface::para_t", p);
}

// Stores the value under the parameter's keyword. The name matters as much as the value: para()
// below takes an empty name as "not stored".
void setPara(Interface & iface, Interface::para_t p, double value, const char * unit) {
	iface.m_para[p].set(paraName(p), value, ZEK::Unit(unit));
}

/*! The value of a stored parameter in the unit; NaN when it is not stored. */
double para(const Interface & iface, Interface::para_t p, const char * unit) {
	// The name is tested before the value is read. NaN compares unequal to any number, so an
	// EXPECT_DOUBLE_EQ on a parameter that was not stored fails instead of passing by chance on a
	// default value.
	if (iface.m_para[p].name.empty())
		return std::numeric_limits<double>::quiet_NaN();
	return iface.m_para[p].get_value(ZEK::Unit(unit));
}

// The order counts: GroupSwitchedOffStoresNeitherFlagNorParameters pairs these flags by index with
// its list of check boxes, from 0 for heat conduction to 4 for rain.
const Interface::flag_t OUTDOOR_FLAGS[] = { Interface::IF_UseHeatCond, Interface::IF_UseVapDiff,
	Interface::IF_UseShortWaveRadiation, Interface::IF_UseLongWaveRadiation, Interface::IF_UseStandardRain };

// Fixture for one page type W, with a page already filled from a new interface before the test
// body starts. In the typed tests the base class depends on the type parameter, so its members
// have to be reached through this->.
template <typename W>
class OutdoorWidgetTest : public ::testing::Test {
protected:
	void SetUp() override {
		// Error dialogs are recorded instead of opened, so a refused input can be checked without
		// a user closing a message box. The lambda captures this fixture, so TearDown has to take
		// the hook out again before the fixture is destroyed.
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & title, const QString & text) {
			m_criticals.emplace_back(title, text);
		};
		m_widget.populateUi(m_iface);
	}
	void TearDown() override { Panelo::Dialogs::restoreDefaults(); }

	template <typename T>
	T * child(const char * name) {
		// The template keyword is needed because the type of m_widget depends on W. A missing
		// object is reported with EXPECT, as the ASSERT macros can only be used in functions
		// returning void; the null pointer is then passed on to the caller.
		T * c = m_widget.template findChild<T *>(name);
		EXPECT_NE(c, nullptr) << name;
		return c;
	}
	QCheckBox * box(const char * name) { return child<QCheckBox>(name); }
	Panelo::ValueInputComboBox * combo(const char * name) { return child<Panelo::ValueInputComboBox>(name); }
	Panelo::ValidatingLineEdit * edit(const char * name) { return child<Panelo::ValidatingLineEdit>(name); }

	QString hc() { return combo("comboBoxOutdoorHc")->currentText(); }
	QString hr() { return edit("lineEditOutdoorHr")->text(); }
	QString alpha() { return edit("lineEditOutdoorAlpha")->text(); }

	/*! Stores into a cleared interface as the editor dialog does. */
	Interface stored() {
		// Starting from an empty interface means that whatever a test finds in the result was
		// written by the page, not left over from m_iface.
		Interface out;
		m_widget.storeInterface(out);
		return out;
	}

	/*! An interface stored by the editor before: the flags named, long-wave as given. */
	void populateStored(double total, bool longWave) {
		// The record is rebuilt from scratch so that nothing from an earlier call survives. All
		// five flags get a name, also the long-wave flag when it is off, which marks the record as
		// a stored one and not a new one.
		m_iface = Interface();
		for (Interface::flag_t f : OUTDOOR_FLAGS)
			m_iface.m_flag[f].set(flagName(f), f != Interface::IF_UseLongWaveRadiation || longWave);
		// Only the total is given, without convective and radiant parts, so the page has to work
		// out the split between h_c and h_r itself.
		setPara(m_iface, Interface::IP_OutdoorHeatTransferCoefficient, total, "W/m2K");
		m_widget.populateUi(m_iface);
	}

	W										m_widget;
	Interface								m_iface;
	// Title and text of each recorded error dialog, in the order they were raised. Tests that
	// provoke several errors clear it between the cases.
	std::vector<std::pair<QString, QString>>	m_criticals;
};

using OutdoorWidgets = ::testing::Types<KorInterfaceEditWidgetOutdoorUserData, KorInterfaceEditWidgetOutdoorASHRAE160>;
// Runs each TYPED_TEST once per page type in the list. Object names used in these tests must
// therefore exist on both pages, or be chosen by the type parameter.
TYPED_TEST_SUITE(OutdoorWidgetTest, OutdoorWidgets);

// every value field shows the colour of its value, after each way the page fills or switches it:
// valid values yellow, never red (the error colour appeared on valid shown values before)
TYPED_TEST(OutdoorWidgetTest, EveryFieldShowsTheColourOfItsValue) {
	const QColor edit("#f9f6c8");
	const QColor error("#ff7777");
	// Compares each combo box with its own isValid(): an enabled box must have exactly the
	// matching colour, a disabled one must merely not be red. The line edits for h_r and the
	// effective coefficient are not covered. The road text names the step in a failure message.
	const auto expectColours = [this, &edit, &error](const char * road) {
		for (Panelo::ValueInputComboBox * c : this->m_widget.template findChildren<Panelo::ValueInputComboBox *>()) {
			// The Active colour group is asked for by name, so the result does not depend on
			// whether the box is currently enabled or its window active.
			const QColor base = c->palette().color(QPalette::Active, QPalette::Base);
			if (!c->isEnabled()) {
				EXPECT_NE(base, error) << road << ": " << qPrintable(c->objectName());
			}
			else {
				EXPECT_EQ(base, c->isValid() ? edit : error) << road << ": " << qPrintable(c->objectName()) << " '"
					<< qPrintable(c->currentText()) << "'";
			}
		}
	};
	expectColours("new interface");
	this->populateStored(17, false);
	expectColours("stored interface without long-wave radiation");
	// One box at a time is switched off and on again, and the colours are compared after both
	// steps, since enabling a group may recolour its fields just as disabling it does.
	for (const char * name : { "checkBoxOutdoorHeatConduction", "checkBoxOutdoorVaporDiffusion",
		"checkBoxOutdoorShortWaveRadiation", "checkBoxOutdoorLongWaveRadiation", "checkBoxOutdoorWindDrivenRain" })
	{
		this->box(name)->setChecked(false);
		expectColours(name);
		this->box(name)->setChecked(true);
		expectColours(name);
	}
	// the whole page disabled and enabled again, as the dialog's kind switch does
	this->m_widget.setEnabled(false);
	this->m_widget.setEnabled(true);
	expectColours("page enabled again");
	this->m_widget.populateUi(Interface());
	expectColours("populated again");
	// and a value the field refuses is still shown red
	Panelo::ValueInputComboBox * sd = this->combo("comboBoxOutdoorSdValue");
	// The counter-check: without it, a page that painted all its fields yellow regardless of their
	// content could pass the steps above.
	sd->setEditText("abc");
	EXPECT_EQ(sd->palette().color(QPalette::Active, QPalette::Base), error);
}


TYPED_TEST(OutdoorWidgetTest, NewInterfaceShowsDefaultsAndStoresAllGroups) {
	for (const char * name : { "checkBoxOutdoorHeatConduction", "checkBoxOutdoorVaporDiffusion",
		"checkBoxOutdoorShortWaveRadiation", "checkBoxOutdoorLongWaveRadiation", "checkBoxOutdoorWindDrivenRain" })
	{
		EXPECT_TRUE(this->box(name)->isChecked()) << name;
	}
	EXPECT_EQ(this->hc(), "12");
	EXPECT_EQ(this->hr(), "5");
	// With long-wave radiation on, the radiant part is handled by that process, so h_r is shown
	// but locked and left out of the effective coefficient: 12 stays 12 and does not become 12 +
	// 5.
	EXPECT_FALSE(this->edit("lineEditOutdoorHr")->isEnabled());
	EXPECT_EQ(this->alpha(), "12");
	EXPECT_EQ(this->combo("comboBoxOutdoorVaporDiffusionExchangeCoefficient")->currentText(), "7.5e-08");
	EXPECT_EQ(this->combo("comboBoxOutdoorSdValue")->currentText(), "0");
	EXPECT_EQ(this->combo("comboBoxOutdoorSolarAbsorptionCoefficient")->currentText(), "0.7");
	EXPECT_EQ(this->combo("comboBoxOutdoorLongWaveEmissivity")->currentText(), "0.9");

	const Interface out = this->stored();
	EXPECT_EQ(out.m_type, Interface::IT_EngineeringOutdoor);
	EXPECT_EQ(out.m_otherSideType, Interface::OST_SideOutdoor);
	for (Interface::flag_t f : OUTDOOR_FLAGS)
		EXPECT_TRUE(out.flagOn(f)) << flagName(f);
	// The total equals the convective part because long-wave radiation is on. The radiant 5 is
	// stored all the same, though it is not part of the 12.
	EXPECT_DOUBLE_EQ(para(out, Interface::IP_OutdoorHeatTransferCoefficient, "W/m2K"), 12);
	EXPECT_DOUBLE_EQ(para(out, Interface::IP_OutdoorConvectiveHeatTransferCoefficient, "W/m2K"), 12);
	EXPECT_DOUBLE_EQ(para(out, Interface::IP_OutdoorRadiantHeatTransferCoefficient, "W/m2K"), 5);
	EXPECT_DOUBLE_EQ(para(out, Interface::IP_OutdoorVaporTransferCoefficient, "s/m"), 7.5e-8);
	EXPECT_DOUBLE_EQ(para(out, Interface::IP_OutdoorEmissionCoefficient, "-"), 0.9);
	EXPECT_DOUBLE_EQ(para(out, Interface::IP_OutdoorAdsorptionCoefficient, "-"), 0.7);
}

TYPED_TEST(OutdoorWidgetTest, LongWaveBoxSwitchesRadiantPartInAndOut) {
	QCheckBox * longWave = this->box("checkBoxOutdoorLongWaveRadiation");
	// Without the long-wave process the radiant part has to be covered by the surface coefficient,
	// so h_r opens for input and is added: 12 + 5 = 17. Switching the process on again takes it
	// back out.
	longWave->setChecked(false);
	EXPECT_TRUE(this->edit("lineEditOutdoorHr")->isEnabled());
	EXPECT_EQ(this->alpha(), "17");
	longWave->setChecked(true);
	EXPECT_FALSE(this->edit("lineEditOutdoorHr")->isEnabled());
	EXPECT_EQ(this->alpha(), "12");

	// heat conduction off disables all three heat inputs
	this->box("checkBoxOutdoorHeatConduction")->setChecked(false);
	EXPECT_FALSE(this->combo("comboBoxOutdoorHc")->isEnabled());
	EXPECT_FALSE(this->edit("lineEditOutdoorAlpha")->isEnabled());
}

TYPED_TEST(OutdoorWidgetTest, StoredTotalIsSplitAndKeptByAnUntouchedStore) {
	// The default radiant part is 5. With long-wave radiation off, a total of 25 is split into 25
	// - 5 = 20 and 5; with it on, the whole 25 is convective and the 5 stands beside it. For a
	// total of 3 the radiant part is cut down to 3 and h_c becomes 0, so the sum still holds.
	struct Case { double total; bool longWave; const char * hc; const char * hr; const char * alpha; };
	const Case cases[] = {
		{ 25, false, "20", "5", "25" },
		{ 25, true, "25", "5", "25" },
		// a total below the default radiant part is not raised
		{ 3, false, "0", "3", "3" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(testing::Message() << "total " << c.total << " long-wave " << c.longWave);
		this->populateStored(c.total, c.longWave);
		EXPECT_EQ(this->hc(), c.hc);
		EXPECT_EQ(this->hr(), c.hr);
		EXPECT_EQ(this->alpha(), c.alpha);
		// Opening and storing without an edit must give back the total exactly; otherwise a record
		// would drift each time it is opened.
		EXPECT_DOUBLE_EQ(para(this->stored(), Interface::IP_OutdoorHeatTransferCoefficient, "W/m2K"), c.total);
	}
}

TYPED_TEST(OutdoorWidgetTest, RecordWithoutCoefficientsShowsTheTotalARunTakes) {
	// a record without any heat exchange coefficient runs with the model's own 12: the user-data
	// page shows h_c 12, the ASHRAE 160 page splits it into 7 and 5, the effective field shows 12
	// on both until h_c or h_r change
	const bool userData = std::is_same<TypeParam, KorInterfaceEditWidgetOutdoorUserData>::value;
	this->m_iface = Interface();
	// The flags are named but no coefficient is set, which makes this a stored record with gaps.
	// Long-wave radiation is off, so h_r would normally count towards the total.
	for (Interface::flag_t f : OUTDOOR_FLAGS)
		this->m_iface.m_flag[f].set(flagName(f), f != Interface::IF_UseLongWaveRadiation);
	this->m_widget.populateUi(this->m_iface);
	EXPECT_EQ(this->hc(), userData ? "12" : "7");
	EXPECT_EQ(this->hr(), "5");
	EXPECT_EQ(this->alpha(), "12");
	// An edit ends the special display and the effective field follows the sum again: 10 + 5 = 15
	// on both pages. On the user-data page the 12 shown before was not the sum of its fields,
	// which would have been 12 + 5 = 17.
	this->combo("comboBoxOutdoorHc")->setEditText("10");
	EXPECT_EQ(this->alpha(), "15");
	EXPECT_DOUBLE_EQ(para(this->stored(), Interface::IP_OutdoorHeatTransferCoefficient, "W/m2K"), 15);
}

TYPED_TEST(OutdoorWidgetTest, RecordWithoutSurfaceCoefficientsShowsWhatARunTakes) {
	// a record stored before without a surface coefficient runs with the solver's own: the page
	// shows and holds that one (a new interface shows the typical presets instead, see above)
	const bool userData = std::is_same<TypeParam, KorInterfaceEditWidgetOutdoorUserData>::value;
	this->m_iface = Interface();
	for (Interface::flag_t f : OUTDOOR_FLAGS)
		this->m_iface.m_flag[f].set(flagName(f), true);
	this->m_widget.populateUi(this->m_iface);
	// A default-constructed data object supplies the expected values, so the test follows the
	// solver's defaults and needs no change when one of them does.
	const KORVINA::InterfaceDataOutdoorASHRAE160 run;
	// The ASHRAE 160 page has two rain factors where the user-data page has a single reduction
	// coefficient. For the latter both rain rows name the same field and value, so it is simply
	// checked twice.
	const struct { const char * object; double value; } fields[] = {
		{ "comboBoxOutdoorVaporDiffusionExchangeCoefficient", run.m_vaporTransferCoefficient },
		{ "comboBoxOutdoorSdValue", run.m_sdValue },
		{ "comboBoxOutdoorSolarAbsorptionCoefficient", run.m_absorptionCoefficient },
		{ "comboBoxOutdoorLongWaveEmissivity", run.m_emissionCoefficient },
		{ userData ? "comboBoxOutdoorShelteringCoefficient" : "comboBoxOutdoorRainExposureFactor",
			userData ? run.m_rainExposureCoefficient : run.m_rainExposureFactor },
		{ userData ? "comboBoxOutdoorShelteringCoefficient" : "comboBoxOutdoorRainDepositionFactor",
			userData ? run.m_rainExposureCoefficient : run.m_rainDepositionFactor },
	};
	// The numeric value is compared exactly, not the displayed text, which might be rounded. The
	// text only helps to read a failure.
	for (const auto & f : fields)
		EXPECT_EQ(this->combo(f.object)->value(), f.value) << f.object << " shows " << qPrintable(this->combo(f.object)->currentText());
	// The exact comparison after a store shows that the solver's value passes through the page
	// without being rounded to what the field displays.
	EXPECT_EQ(para(this->stored(), Interface::IP_OutdoorVaporTransferCoefficient, "s/m"), run.m_vaporTransferCoefficient);
}

TYPED_TEST(OutdoorWidgetTest, LewisRelationSetsVaporCoefficientFromHc) {
	// The expected result is 12 times 6.1e-9, which is 7.32e-08. It differs from the preset of
	// 7.5e-08, so the click has to change the field for the test to pass.
	this->combo("comboBoxOutdoorHc")->setEditText("12");
	this->template child<QPushButton>("pushButtonApplyLewis")->click();
	EXPECT_EQ(this->combo("comboBoxOutdoorVaporDiffusionExchangeCoefficient")->currentText(), "7.32e-08");
}

TYPED_TEST(OutdoorWidgetTest, CheckInputRefusesFirstInvalidEnabledInput) {
	// The longWaveOn member decides whether h_r is open for input. Its case needs long-wave
	// radiation off, because checkInput() passes over a disabled field and would accept the -1.
	struct Case { const char * object; const char * text; bool longWaveOn; const char * title; const char * message; };
	const Case cases[] = {
		{ "comboBoxOutdoorLongWaveEmissivity", "1.2", true, "Input error", "Value must be between 0 and 1." },
		{ "comboBoxOutdoorSolarAbsorptionCoefficient", "1.2", true, "Input error", "Value must be between 0 and 1." },
		{ "comboBoxOutdoorHc", "-1", true, "Input error", "A numeric value of 0 or more is required." },
		{ "comboBoxOutdoorSdValue", "abc", true, "Input error", "A valid numeric number is needed." },
		{ "lineEditOutdoorHr", "-1", false, "Invalid input", "A numeric value of 0 or more is required." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.object);
		// Refilling the page removes the invalid text of the previous case, so exactly one input
		// is wrong at a time and the single message can be assigned to it.
		this->m_widget.populateUi(Interface());
		this->m_criticals.clear();
		this->box("checkBoxOutdoorLongWaveRadiation")->setChecked(c.longWaveOn);
		// The h_r field is a line edit and the others are combo boxes. The lookup by combo box
		// type finds nothing for h_r, and the text is then entered through edit().
		if (QComboBox * cb = this->m_widget.template findChild<QComboBox *>(c.object))
			cb->setEditText(c.text);
		else
			this->edit(c.object)->setText(c.text);
		EXPECT_FALSE(this->m_widget.checkInput());
		// ASSERT stops the test here when the count is wrong, since the next lines read the first
		// entry. It also requires that one refusal raises one dialog only.
		ASSERT_EQ(this->m_criticals.size(), 1u);
		EXPECT_EQ(this->m_criticals[0].first, c.title);
		EXPECT_EQ(this->m_criticals[0].second, c.message);
	}
	// the limits themselves are accepted
	this->m_widget.populateUi(Interface());
	this->m_criticals.clear();
	// 1 is the upper limit of the absorption coefficient and 0 the lower limit of h_c, so both
	// ranges include their ends.
	this->combo("comboBoxOutdoorSolarAbsorptionCoefficient")->setEditText("1");
	this->combo("comboBoxOutdoorHc")->setEditText("0");
	EXPECT_TRUE(this->m_widget.checkInput());
	EXPECT_TRUE(this->m_criticals.empty());
}

TYPED_TEST(OutdoorWidgetTest, SurfaceCoefficientsTakeWhatTheSolverTakes) {
	// the solver takes any finite exchange coefficient of 0 or more, without an upper limit (a
	// nearly ideal contact); the sd-value keeps to the same rule
	const struct { const char * object; bool longWaveOn; } fields[] = {
		{ "comboBoxOutdoorHc", true }, { "lineEditOutdoorHr", false },
		{ "comboBoxOutdoorVaporDiffusionExchangeCoefficient", true }, { "comboBoxOutdoorSdValue", true },
	};
	for (const auto & f : fields) {
		const QString rule = "A numeric value of 0 or more is required.";
		// 10001 beside 10000 would reveal a cap at that round number, and 1e308 lies close to the
		// largest finite double. On the other side -1e-9 shows that even a tiny negative value is
		// refused and not rounded to 0.
		const struct { QString text; bool valid; } tries[] = {
			{ "0", true }, { "10000", true }, { "10001", true }, { "1e308", true },
			{ "-1e-9", false }, { "-1e308", false },
		};
		for (const auto & t : tries) {
			SCOPED_TRACE(std::string(f.object) + " '" + t.text.toStdString() + "'");
			this->m_widget.populateUi(Interface());
			this->m_criticals.clear();
			this->box("checkBoxOutdoorLongWaveRadiation")->setChecked(f.longWaveOn);
			if (QComboBox * cb = this->m_widget.template findChild<QComboBox *>(f.object))
				cb->setEditText(t.text);
			else
				this->edit(f.object)->setText(t.text);
			EXPECT_EQ(this->m_widget.checkInput(), t.valid);
			if (t.valid) {
				EXPECT_TRUE(this->m_criticals.empty());
			}
			else {
				ASSERT_EQ(this->m_criticals.size(), 1u);
				EXPECT_EQ(this->m_criticals[0].second, rule);
			}
		}
	}
}

// a group switched off stores neither its flag nor its parameters while another process stays
// on; with every process off the record names each flag as off (a record without any of them is a
// new one, with every process): it reopens with every box off and a run takes no process
TYPED_TEST(OutdoorWidgetTest, GroupSwitchedOffStoresNeitherFlagNorParameters) {
	// Same order as OUTDOOR_FLAGS, so one index stands for a box and its flag. The off lists below
	// hold these indices: { 1, 4 } means vapour diffusion and wind-driven rain.
	const char * const boxes[] = { "checkBoxOutdoorHeatConduction", "checkBoxOutdoorVaporDiffusion",
		"checkBoxOutdoorShortWaveRadiation", "checkBoxOutdoorLongWaveRadiation", "checkBoxOutdoorWindDrivenRain" };
	const struct Case { const char * label; std::vector<int> off; } cases[] = {
		{ "vapour diffusion and rain off", { 1, 4 } },
		{ "all but heat conduction off", { 1, 2, 3, 4 } },
		{ "every process off", { 0, 1, 2, 3, 4 } },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.label);
		this->m_iface = Interface();
		this->m_widget.populateUi(this->m_iface);
		for (int b : c.off)
			this->box(boxes[b])->setChecked(false);
		const Interface out = this->stored();
		const bool everyOff = c.off.size() == 5;
		for (int b = 0; b < 5; ++b) {
			const bool off = std::find(c.off.begin(), c.off.end(), b) != c.off.end();
			const ZEK::Flag & flag = out.m_flag[OUTDOOR_FLAGS[b]];
			// Three outcomes are told apart here: a process left on has a named flag that is on,
			// one switched off beside others has no name, and with all five off each flag is named
			// but off.
			EXPECT_EQ(out.flagOn(OUTDOOR_FLAGS[b]), !off) << boxes[b];
			// an off flag is named only when no process is on
			EXPECT_EQ(flag.name.empty(), off && !everyOff) << boxes[b];
		}
		// Index 1 is vapour diffusion, yet the rain parameters are checked as well. This works
		// because each case that switches off vapour diffusion also switches off rain; a new case
		// with { 1 } alone would need the two separated.
		if (std::find(c.off.begin(), c.off.end(), 1) != c.off.end())
			for (Interface::para_t p : { Interface::IP_OutdoorVaporTransferCoefficient, Interface::IP_OutdoorSdValue,
				Interface::IP_OutdoorRainShelteringCoefficient, Interface::IP_ASHRAE160RainExposureFactor,
				Interface::IP_ASHRAE160RainDepositionFactor })
			{
				EXPECT_FALSE(out.paraSet(p)) << paraName(p);
			}

		// stored flags are read back: the boxes switched off stay unchecked
		this->m_widget.populateUi(out);
		for (int b = 0; b < 5; ++b)
			EXPECT_EQ(this->box(boxes[b])->isChecked(), std::find(c.off.begin(), c.off.end(), b) == c.off.end()) << boxes[b];
		// and a run takes the processes left on
		Interface record = out;
		// The climate type is set by hand because the user-data page does not store one, and the
		// run data are created from the record alone.
		record.m_climateTypeOutdoor = std::is_same<TypeParam, KorInterfaceEditWidgetOutdoorASHRAE160>::value
			? Interface::CTO_OutdoorASHRAE160 : Interface::CTO_OutdoorUserData;
		const auto data = record.createInterfaceData();
		// Both climate types have to yield data that can be cast to the user-data type, so one
		// check of the boundary conditions serves both pages.
		const auto * outdoor = dynamic_cast<const KORVINA::InterfaceDataOutdoorUser *>(data.get());
		ASSERT_NE(outdoor, nullptr);
		// One boundary condition is expected per process left on: 5 - 2 = 3, 5 - 4 = 1 and 5 - 5 =
		// 0 for the three cases.
		EXPECT_EQ(outdoor->m_boundaryConditions.size(), 5 - c.off.size());
	}
}

TYPED_TEST(OutdoorWidgetTest, MalformedRadiantCoefficientBehindLongWaveIsNotStored) {
	// Long-wave radiation is on in a new interface, so h_r is disabled and its text does not block
	// checkInput(). The store must then leave the radiant parameter out, where it would write 5
	// for an untouched page, and the total stays at the convective 12.
	this->edit("lineEditOutdoorHr")->setText("abc");
	EXPECT_TRUE(this->m_widget.checkInput());
	const Interface out = this->stored();
	EXPECT_DOUBLE_EQ(para(out, Interface::IP_OutdoorHeatTransferCoefficient, "W/m2K"), 12);
	EXPECT_DOUBLE_EQ(para(out, Interface::IP_OutdoorConvectiveHeatTransferCoefficient, "W/m2K"), 12);
	EXPECT_FALSE(out.paraSet(Interface::IP_OutdoorRadiantHeatTransferCoefficient));
}

// ---- what only one of the two has ----

TEST(OutdoorUserDataWidget, ReductionCoefficientIsTheRainParameter) {
	KorInterfaceEditWidgetOutdoorUserData w;
	w.populateUi(Interface());
	auto * reduction = w.findChild<Panelo::ValueInputComboBox *>("comboBoxOutdoorShelteringCoefficient");
	ASSERT_NE(reduction, nullptr);
	EXPECT_EQ(reduction->currentText(), "0.7");
	reduction->setEditText("0.4");
	Interface out;
	w.storeInterface(out);
	EXPECT_DOUBLE_EQ(para(out, Interface::IP_OutdoorRainShelteringCoefficient, "-"), 0.4);
	EXPECT_FALSE(out.paraSet(Interface::IP_ASHRAE160RainExposureFactor));
	// The page leaves the climate type at NUM_CTO, that is, unset. The ASHRAE 160 page differs
	// here and stores its own type.
	EXPECT_EQ(out.m_climateTypeOutdoor, Interface::NUM_CTO);
}

TEST(OutdoorASHRAE160Widget, RainFactorsShownStoredAndIgnoredWhileRainIsOff) {
	std::vector<QString> criticals;
	// This test has no fixture, so it installs the recording hook itself. The lambda holds a
	// reference to the local vector, which is why the defaults are restored at the end of the
	// test.
	Panelo::Dialogs::hooks().critical = [&criticals](QWidget *, const QString &, const QString & text) {
		criticals.push_back(text);
	};
	KorInterfaceEditWidgetOutdoorASHRAE160 w;
	w.populateUi(Interface());
	auto * exposure = w.findChild<Panelo::ValueInputComboBox *>("comboBoxOutdoorRainExposureFactor");
	auto * deposition = w.findChild<Panelo::ValueInputComboBox *>("comboBoxOutdoorRainDepositionFactor");
	ASSERT_NE(exposure, nullptr);
	ASSERT_NE(deposition, nullptr);
	EXPECT_EQ(exposure->currentText(), "1");
	EXPECT_EQ(deposition->currentText(), "0.5");
	EXPECT_EQ(exposure->count(), 7);
	EXPECT_EQ(deposition->count(), 3);

	Interface out;
	w.storeInterface(out);
	EXPECT_EQ(out.m_climateTypeOutdoor, Interface::CTO_OutdoorASHRAE160);
	EXPECT_DOUBLE_EQ(para(out, Interface::IP_ASHRAE160RainExposureFactor, "-"), 1);
	EXPECT_DOUBLE_EQ(para(out, Interface::IP_ASHRAE160RainDepositionFactor, "-"), 0.5);
	EXPECT_FALSE(out.paraSet(Interface::IP_OutdoorRainShelteringCoefficient));

	// The wording differs from the exchange coefficients, which ask for a value of 0 or more, so
	// the two messages must not be merged without changing the tests.
	exposure->setEditText("-1");
	EXPECT_FALSE(w.checkInput());
	ASSERT_EQ(criticals.size(), 1u);
	EXPECT_EQ(criticals[0], "A positive numeric value is required.");

	// The exposure field still contains -1. Switching rain off must make checkInput() skip it and
	// the store omit it, so a bad entry in an unused group cannot block the dialog or reach the
	// record.
	w.findChild<QCheckBox *>("checkBoxOutdoorWindDrivenRain")->setChecked(false);
	EXPECT_TRUE(w.checkInput());
	// A second, empty interface is used because the first one already holds both rain factors from
	// the earlier store and could not show that they are omitted.
	Interface off;
	w.storeInterface(off);
	EXPECT_TRUE(off.m_flag[Interface::IF_UseStandardRain].name.empty());
	EXPECT_FALSE(off.paraSet(Interface::IP_ASHRAE160RainExposureFactor));
	EXPECT_FALSE(off.paraSet(Interface::IP_ASHRAE160RainDepositionFactor));
	Panelo::Dialogs::restoreDefaults();
}

} // namespace
