// What the interface dialog keeps through the roads that change a record besides typing: another
// climate or load model, the conversion to a detailed interface, a field the program derives from
// a typed one, and the angle boxes' lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceDataBase.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <Panelo/ValidatingLineEdit.h>
#include <Panelo/ValueInputComboBox.h>
#include <KorvinaTest/RecordXml.h>

#include "test_KorInterfaceEditWidgetBaseFixture.h"
#include "KorInterfaceEditDialog.h"

using KORVINA::Interface;
using namespace InterfaceTest;

namespace {

std::string xmlOf(const Interface & iface) {
	return KorvinaTest::recordXml(iface, "Interfaces");
}

/*! Types the text into the edit and leaves it, as the user does. */
void typeInto(QLineEdit * edit, const QString & text) {
	edit->setText(text);
	edit->setModified(true);
	emit edit->textEdited(text);
	emit edit->editingFinished();
}

/*! Picks the entry of the box holding data as the user does. */
void pick(QComboBox * box, int data) {
	const int index = box->findData(data);
	ASSERT_GE(index, 0) << data;
	box->setCurrentIndex(index);
	emit box->activated(index);
}

/*! Picks the entry at the index as the user does. */
void pickIndex(QComboBox * box, int index) {
	box->setCurrentIndex(index);
	emit box->activated(index);
}

class InterfaceModelChoiceTest : public InterfaceEditorFixture {
protected:
	~InterfaceModelChoiceTest() override { Panelo::Dialogs::restoreDefaults(); }

	/*! Runs the dialog on iface (index -1 with copy for a duplicate) with the user's actions
		before OK; true when it was accepted. */
	bool run(KorInterfaceEditDialog & d, Interface & iface, int index, const std::function<void()> & actions,
		bool copy = false)
	{
		Panelo::Dialogs::hooks().exec = [&](QDialog & dialog) {
			dialog.setResult(QDialog::Rejected);
			if (actions)
				actions();
			if (dialog.result() != QDialog::Accepted)
				dialog.accept();
			return dialog.result();
		};
		return d.edit(iface, index, copy);
	}

	/*! The record the dialog makes for a new interface of that model, as the project holds it. */
	Interface storedRecord(const Interface & model) {
		project().m_conditions.m_interfaces.clear();
		KorInterfaceEditDialog d;
		Interface stored = model;
		EXPECT_TRUE(run(d, stored, -1, nullptr));
		project().m_conditions.m_interfaces = { stored };
		return stored;
	}

	/*! The stored record of the outdoor model with the long-wave state and the coefficients h_c,
		h_r and total [W/m2K]; a coefficient equal to absent is not stored. The project holds it. */
	Interface storedOutdoorRecord(int outdoorModel, bool longWave, double hc, double hr, double total, double absent);

	/*! The stored record of the outdoor model with a number for every exchange parameter both
		outdoor models hold: h_c and the total [W/m2K] and the vapour coefficient [s/m] as given,
		h_r 3.5 W/m2K and sd value, absorption and emission in more digits than their fields show. */
	Interface storedExchangeRecord(int outdoorModel, double hc, double total, double vapor);

	/*! The record OK stores after a click on the process box of the page, the record opened as
		the project's stored one; the box shows checkedBefore until the click. */
	Interface clickedProcess(const Interface & record, const char * page, const char * box, bool checkedBefore) {
		project().m_conditions.m_interfaces = { record };
		Interface result = record;
		KorInterfaceEditDialog d;
		EXPECT_TRUE(run(d, result, 0, [&] {
			QAbstractButton * process = child<QAbstractButton>(*child<QWidget>(d, page), box);
			EXPECT_EQ(process->isChecked(), checkedBefore);
			process->click();
		}));
		return result;
	}
};

/*! Same name, unit and number. */
bool sameParameter(const ZEK::Parameter & a, const ZEK::Parameter & b) {
	return a.name == b.name && a.IO_unit.name() == b.IO_unit.name() && a.value == b.value;
}

Interface model(Interface::type_t type, int climateModel, int wtaModel = -1) {
	Interface i = newInterface(type);
	if (type == Interface::IT_EngineeringIndoor)
		i.m_climateTypeIndoor = static_cast<Interface::climateTypeIndoor_t>(climateModel);
	if (type == Interface::IT_EngineeringOutdoor)
		i.m_climateTypeOutdoor = static_cast<Interface::climateTypeOutdoor_t>(climateModel);
	if (type == Interface::IT_GroundContact)
		i.m_climateTypeGround = static_cast<Interface::climateTypeGround_t>(climateModel);
	if (wtaModel >= 0)
		i.m_indoorWTAType = static_cast<Interface::indoorWTAType_t>(wtaModel);
	return i;
}


Interface InterfaceModelChoiceTest::storedOutdoorRecord(int outdoorModel, bool longWave, double hc, double hr,
	double total, double absent)
{
	Interface stored = storedRecord(model(Interface::IT_EngineeringOutdoor, outdoorModel));
	setFlag(stored, Interface::IF_UseLongWaveRadiation, longWave);
	const struct { Interface::para_t para; double value; } coefficients[] = {
		{ Interface::IP_OutdoorConvectiveHeatTransferCoefficient, hc },
		{ Interface::IP_OutdoorRadiantHeatTransferCoefficient, hr },
		{ Interface::IP_OutdoorHeatTransferCoefficient, total } };
	for (const auto & k : coefficients) {
		if (k.value == absent)
			stored.m_para[k.para].clear();
		else
			setPara(stored, k.para, k.value, "W/m2K");
	}
	project().m_conditions.m_interfaces = { stored };
	return stored;
}


Interface InterfaceModelChoiceTest::storedExchangeRecord(int outdoorModel, double hc, double total, double vapor) {
	Interface stored = storedRecord(model(Interface::IT_EngineeringOutdoor, outdoorModel));
	setPara(stored, Interface::IP_OutdoorConvectiveHeatTransferCoefficient, hc, "W/m2K");
	setPara(stored, Interface::IP_OutdoorRadiantHeatTransferCoefficient, 3.5, "W/m2K");
	setPara(stored, Interface::IP_OutdoorHeatTransferCoefficient, total, "W/m2K");
	setPara(stored, Interface::IP_OutdoorVaporTransferCoefficient, vapor, "s/m");
	setPara(stored, Interface::IP_OutdoorSdValue, 0.123456789, "m");
	setPara(stored, Interface::IP_OutdoorAdsorptionCoefficient, 0.654321987, "-");
	setPara(stored, Interface::IP_OutdoorEmissionCoefficient, 0.87654321, "-");
	return stored;
}

} // namespace


TEST_F(InterfaceModelChoiceTest, AnotherModelKeepsTheValuesLeftAsShown) {
	// a stored value the new model's page shows (rounded, in its own unit) and the user leaves
	// stays exactly as stored, on an edit and on a duplicate
	const struct Case {
		const char *		label;
		Interface			model;
		Interface::para_t	para;
		double				value;
		const char *		unit;
		std::function<void(KorInterfaceEditDialog &)> choose;
	} cases[] = {
		{ "WTA 2014 load model", model(Interface::IT_EngineeringIndoor, Interface::CTI_IndoorWTA, Interface::IWTA_IndoorWTANormalLoad),
		  Interface::IP_CustomIndoorHeatTransferCoefficient, 8.1234567890123461, "W/m2K",
		  [](KorInterfaceEditDialog & d) { pickIndex(child<QComboBox>(*child<QWidget>(d, "widgetInterfaceWTA2014"),
			"comboBoxWTAModelType"), Interface::IWTA_IndoorWTANormalp5Load); } },
		// (a WTA 2025 class shows the run's coefficients, whatever the record holds: no value of the
		// record to leave as shown)
		{ "WTA 2014 load class to user data", model(Interface::IT_EngineeringIndoor, Interface::CTI_IndoorWTA, Interface::IWTA_IndoorWTANormalLoad),
		  Interface::IP_CustomIndoorVaporTransferCoefficient, 3.0000000000000004e-08, "s/m",
		  [](KorInterfaceEditDialog & d) { pickIndex(child<QComboBox>(*child<QWidget>(d, "widgetInterfaceWTA2014"),
			"comboBoxWTAModelType"), Interface::IWTA_IndoorWTAUserData); } },
		{ "ground critical to WTA 2025, Pa", model(Interface::IT_GroundContact, Interface::CTG_GroundDIN4108_3_Critical),
		  Interface::IP_GroundCapillaryPressure, -12345.678901234567, "Pa",
		  [](KorInterfaceEditDialog & d) { pick(child<QComboBox>(d, "comboBoxGroundPresets"), Interface::CTG_GroundWTA_6_2_2025); } },
		{ "ground critical to WTA 2025, kPa", model(Interface::IT_GroundContact, Interface::CTG_GroundDIN4108_3_Critical),
		  Interface::IP_GroundCapillaryPressure, -41.043123456789012, "kPa",
		  [](KorInterfaceEditDialog & d) { pick(child<QComboBox>(d, "comboBoxGroundPresets"), Interface::CTG_GroundWTA_6_2_2025); } },
		{ "outdoor user data to ASHRAE 160", model(Interface::IT_EngineeringOutdoor, Interface::CTO_OutdoorUserData),
		  Interface::IP_OutdoorAdsorptionCoefficient, 0.6543219, "-",
		  [](KorInterfaceEditDialog & d) { pick(child<QComboBox>(d, "comboBoxOutdoorPresets"), Interface::CTO_OutdoorASHRAE160); } },
		{ "outdoor ASHRAE 160 to user data", model(Interface::IT_EngineeringOutdoor, Interface::CTO_OutdoorASHRAE160),
		  Interface::IP_OutdoorVaporTransferCoefficient, 7.3456789e-8, "s/m",
		  [](KorInterfaceEditDialog & d) { pick(child<QComboBox>(d, "comboBoxOutdoorPresets"), Interface::CTO_OutdoorUserData); } },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.label);
		Interface stored = storedRecord(c.model);
		ASSERT_FALSE(stored.m_para[c.para].name.empty());
		setPara(stored, c.para, c.value, c.unit);
		project().m_conditions.m_interfaces = { stored };
		for (const bool duplicate : { false, true }) {
			SCOPED_TRACE(duplicate ? "duplicate" : "edit");
			m_criticals.clear();
			KorInterfaceEditDialog d;
			Interface result = stored;
			if (duplicate)
				result.m_name = "Surface 2";
			EXPECT_TRUE(run(d, result, duplicate ? -1 : 0, [&] { c.choose(d); }, duplicate));
			EXPECT_TRUE(m_criticals.empty()) << m_criticals.front().second.toStdString();
			EXPECT_FALSE(result.m_climateTypeIndoor == stored.m_climateTypeIndoor && result.m_indoorWTAType == stored.m_indoorWTAType
				&& result.m_climateTypeOutdoor == stored.m_climateTypeOutdoor && result.m_climateTypeGround == stored.m_climateTypeGround);
			const ZEK::Parameter & kept = result.m_para[c.para];
			EXPECT_EQ(kept.IO_unit.name(), c.unit);
			EXPECT_EQ(kept.value, stored.m_para[c.para].value) << kept.get_value(ZEK::Unit(c.unit));
		}
	}
}


TEST_F(InterfaceModelChoiceTest, UserDataClassTakesTypedCoefficients) {
	// the coefficients are typed on the WTA 2014 user-data class only (a load class and every WTA
	// 2025 class show the run's, read-only): chosen after a load class, the typed numbers are stored
	// and taken by the run
	const Interface stored = storedRecord(model(Interface::IT_EngineeringIndoor, Interface::CTI_IndoorWTA,
		Interface::IWTA_IndoorWTANormalLoad));
	KorInterfaceEditDialog d;
	const QWidget * page = child<QWidget>(d, "widgetInterfaceWTA2014");
	Interface result = stored;
	EXPECT_TRUE(run(d, result, 0, [&] {
		QLineEdit * heat = child<QLineEdit>(*page, "lineEditIndoorHeatConductionCoefficientWTA");
		QLineEdit * vapour = child<QLineEdit>(*page, "lineEditIndoorVaporDiffusionCoefficientWTA");
		EXPECT_TRUE(heat->isReadOnly());
		pickIndex(child<QComboBox>(*page, "comboBoxWTAModelType"), Interface::IWTA_IndoorWTAUserData);
		ASSERT_FALSE(heat->isReadOnly());
		ASSERT_FALSE(vapour->isReadOnly());
		typeInto(heat, "3");
		typeInto(vapour, "1e-08");
	}));
	EXPECT_EQ(result.m_indoorWTAType, Interface::IWTA_IndoorWTAUserData);
	EXPECT_EQ(paraValue(result, Interface::IP_CustomIndoorHeatTransferCoefficient, "W/m2K"), 3);
	EXPECT_EQ(paraValue(result, Interface::IP_CustomIndoorVaporTransferCoefficient, "s/m"), 1e-08);
	const std::unique_ptr<KORVINA::InterfaceDataBase> data = result.createInterfaceData();
	const auto * wta = dynamic_cast<const KORVINA::InterfaceDataIndoorWTA2014 *>(data.get());
	ASSERT_NE(wta, nullptr);
	EXPECT_EQ(wta->m_heatTransferCoefficient, 3);
	EXPECT_EQ(wta->m_vaporTransferCoefficient, 1e-08);
}


TEST_F(InterfaceModelChoiceTest, DerivedCapillaryPressureIsJudgedAsTheTypedHumidity) {
	// a typed ground humidity whose capillary pressure lies beyond that field: one box on an edit
	// as on a new record, the stored record stays; a humidity inside gives its pressure
	const struct { const char * label; int ground; const char * page; const char * rh; bool liquid; } cases[] = {
		{ "WTA 2025", Interface::CTG_GroundWTA_6_2_2025, "widgetGroundWTA2025", "lineEditGroundRH", true },
		{ "critical", Interface::CTG_GroundDIN4108_3_Critical, "widgetGroundDIN4108Critical", "lineEditGroundRH", true },
		{ "constant, liquid transport", Interface::CTG_GroundDIN4108_B2_G1M, "widgetGroundConst", "lineEditRelativeHumidity", true },
		{ "constant, no liquid transport", Interface::CTG_GroundDIN4108_B2_G1M, "widgetGroundConst", "lineEditRelativeHumidity", false },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.label);
		Interface m = model(Interface::IT_GroundContact, c.ground);
		setFlag(m, Interface::IF_UseGroundLiquidTransport, c.liquid);
		const Interface stored = storedRecord(m);
		ASSERT_FALSE(stored.m_para[Interface::IP_GroundCapillaryPressure].name.empty());
		for (const int index : { 0, -1 }) {
			SCOPED_TRACE(index < 0 ? "new" : "edit");
			m_criticals.clear();
			KorInterfaceEditDialog d;
			const QWidget * page = child<QWidget>(d, c.page);
			Interface record = stored;
			if (index < 0)
				record.m_name = "Surface 2";
			Interface result = record;
			EXPECT_FALSE(run(d, result, index, [&] { typeInto(child<QLineEdit>(*page, c.rh), "0.01"); }));
			EXPECT_EQ(xmlOf(result), xmlOf(record));
			ASSERT_EQ(m_criticals.size(), 1u);
			EXPECT_EQ(m_criticals[0].first, "Input error") << m_criticals[0].second.toStdString();
			EXPECT_TRUE(m_criticals[0].second.contains("-1259870702")) << m_criticals[0].second.toStdString();
		}
		// the pressure is kept as derived from the typed humidity, not as its whole-Pa text
		const struct { const char * typed; double relHum; double near; } inside[] = {
			{ "90", 0.9, -14412130 }, { "99.5", 99.5 / 100, -685659.19753298513 } };
		for (const auto & t : inside) {
			SCOPED_TRACE(t.typed);
			m_criticals.clear();
			KorInterfaceEditDialog d;
			const QWidget * page = child<QWidget>(d, c.page);
			Interface result = stored;
			EXPECT_TRUE(run(d, result, 0, [&] { typeInto(child<QLineEdit>(*page, c.rh), t.typed); }));
			EXPECT_TRUE(m_criticals.empty()) << m_criticals.front().second.toStdString();
			const double pressure = paraValue(result, Interface::IP_GroundCapillaryPressure, "Pa");
			EXPECT_NEAR(pressure, t.near, 1);
			EXPECT_EQ(pressure, KORVINA::capillaryPressureFromRelHum(t.relHum));
		}
	}
}


TEST_F(InterfaceModelChoiceTest, ConversionConvertsTheStoredValues) {
	// an indoor temperature beyond its field (the solver takes it) and 7 digits, left as shown, in a
	// dialog that showed another record before: the generated conditions hold the stored values
	Interface stored = storedRecord(model(Interface::IT_EngineeringIndoor, Interface::CTI_IndoorUserData));
	stored.m_name = "RoomHot";
	Interface other = stored;
	other.m_name = "Other";
	setPara(other, Interface::IP_CustomIndoorTemperature, 35, "C");
	setPara(stored, Interface::IP_CustomIndoorTemperature, -100, "C");
	setPara(stored, Interface::IP_CustomIndoorRelativeHumidity, 50.1234567, "%");
	project().m_conditions.m_interfaces = { stored, other };
	KorInterfaceEditDialog d;
	Interface shownBefore = other;
	Panelo::Dialogs::hooks().exec = [](QDialog &) { return int(QDialog::Rejected); };
	EXPECT_FALSE(d.edit(shownBefore, 1));
	Panelo::Dialogs::hooks().information = [](QWidget *, const QString &, const QString &) {};
	Panelo::Dialogs::hooks().exec = [](QDialog & dialog) {
		dialog.setResult(QDialog::Rejected);
		dialog.findChild<QPushButton *>("pushButtonConvertToDetailed")->click();
		return dialog.result();
	};
	Interface result = stored;
	EXPECT_TRUE(d.edit(result, 0));
	EXPECT_TRUE(m_criticals.empty()) << m_criticals.front().second.toStdString();
	EXPECT_EQ(result.m_type, Interface::IT_Detailed);
	int found = 0;
	for (const KORVINA::ClimateCond & cc : project().m_conditions.m_climateConditions) {
		SCOPED_TRACE(cc.m_name);
		const ZEK::Parameter & value = cc.m_para[KORVINA::ClimateCond::CP_ConstantValue];
		if (cc.m_name.find("RoomHot:IndoorTemperature") == 0) {
			++found;
			EXPECT_EQ(value.get_value(ZEK::Unit("C")), -100);
		}
		if (cc.m_name.find("RoomHot:IndoorRelativeHumidity") == 0) {
			++found;
			EXPECT_NEAR(value.get_value(ZEK::Unit("%")), 50.1234567, 1e-9);
		}
	}
	EXPECT_EQ(found, 2);
}


TEST_F(InterfaceModelChoiceTest, TypedAngleBecomesNoEntryOfTheList) {
	// Return in an angle box of the (reused) dialog takes the typed angle and leaves the list as it was
	const Interface stored = storedRecord(model(Interface::IT_EngineeringOutdoor, Interface::CTO_OutdoorDIN4108));
	KorInterfaceEditDialog d;
	for (const char * name : { "comboBoxOrientation", "comboBoxInclination" }) {
		SCOPED_TRACE(name);
		QComboBox * box = child<QComboBox>(d, name);
		const int entries = box->count();
		Interface result = stored;
		EXPECT_TRUE(run(d, result, 0, [&] {
			typeInto(box->lineEdit(), "45");
			emit box->lineEdit()->returnPressed();
		}));
		EXPECT_EQ(box->count(), entries);
		const Interface::para_t para = name == std::string("comboBoxOrientation") ? Interface::IP_Orientation : Interface::IP_Inclination;
		EXPECT_EQ(paraValue(result, para, "Deg"), 45);
	}
	// nor do the value boxes of the pages
	for (Panelo::ValueInputComboBox * box : d.findChildren<Panelo::ValueInputComboBox *>()) {
		SCOPED_TRACE(box->objectName().toStdString());
		const int entries = box->count();
		box->lineEdit()->setText("0.25");
		emit box->lineEdit()->returnPressed();
		EXPECT_EQ(box->count(), entries);
	}
}


TEST_F(InterfaceModelChoiceTest, AnotherModelKeepsTypedNumbersAsTyped) {
	// after another model, a typed number is the user's: typed as the field shows the stored value
	// it keeps the stored one (as on the record's own model), typed as another field would show it
	// (6 digits into a 15-digit field) it is stored as typed
	const struct Case {
		const char *		label;
		Interface			model;
		Interface::para_t	para;
		double				value;
		const char *		unit;
		const char *		page;
		const char *		field;
		const char *		typed;
		double				expected;
		std::function<void(KorInterfaceEditDialog &)> choose;
	} cases[] = {
		{ "WTA 2014 load class to user data, 6 digits in a 15-digit field", model(Interface::IT_EngineeringIndoor, Interface::CTI_IndoorWTA, Interface::IWTA_IndoorWTANormalLoad),
		  Interface::IP_CustomIndoorHeatTransferCoefficient, 8.1234567890123461, "W/m2K", "widgetInterfaceWTA2014",
		  "lineEditIndoorHeatConductionCoefficientWTA", "8.12346", 8.12346,
		  [](KorInterfaceEditDialog & d) { pickIndex(child<QComboBox>(*child<QWidget>(d, "widgetInterfaceWTA2014"),
			"comboBoxWTAModelType"), Interface::IWTA_IndoorWTAUserData); } },
		{ "WTA 2014 load class to user data, the field's own text", model(Interface::IT_EngineeringIndoor, Interface::CTI_IndoorWTA, Interface::IWTA_IndoorWTANormalLoad),
		  Interface::IP_CustomIndoorHeatTransferCoefficient, 8.1234567890123461, "W/m2K", "widgetInterfaceWTA2014",
		  "lineEditIndoorHeatConductionCoefficientWTA", "8.12345678901235", 8.1234567890123461,
		  [](KorInterfaceEditDialog & d) { pickIndex(child<QComboBox>(*child<QWidget>(d, "widgetInterfaceWTA2014"),
			"comboBoxWTAModelType"), Interface::IWTA_IndoorWTAUserData); } },
		{ "outdoor user data to ASHRAE 160, the box's own text", model(Interface::IT_EngineeringOutdoor, Interface::CTO_OutdoorUserData),
		  Interface::IP_OutdoorAdsorptionCoefficient, 0.6543219, "-", "widgetOutdoorASHRAE160",
		  "comboBoxOutdoorSolarAbsorptionCoefficient", "0.654322", 0.6543219,
		  [](KorInterfaceEditDialog & d) { pick(child<QComboBox>(d, "comboBoxOutdoorPresets"), Interface::CTO_OutdoorASHRAE160); } },
		{ "outdoor user data to ASHRAE 160, another number", model(Interface::IT_EngineeringOutdoor, Interface::CTO_OutdoorUserData),
		  Interface::IP_OutdoorAdsorptionCoefficient, 0.6543219, "-", "widgetOutdoorASHRAE160",
		  "comboBoxOutdoorSolarAbsorptionCoefficient", "0.65", 0.65,
		  [](KorInterfaceEditDialog & d) { pick(child<QComboBox>(d, "comboBoxOutdoorPresets"), Interface::CTO_OutdoorASHRAE160); } },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.label);
		Interface stored = storedRecord(c.model);
		setPara(stored, c.para, c.value, c.unit);
		project().m_conditions.m_interfaces = { stored };
		m_criticals.clear();
		KorInterfaceEditDialog d;
		const QWidget * page = child<QWidget>(d, c.page);
		Interface result = stored;
		EXPECT_TRUE(run(d, result, 0, [&] {
			c.choose(d);
			// typed only where the user can type
			QComboBox * box = page->findChild<QComboBox *>(c.field);
			QLineEdit * edit = box != nullptr ? box->lineEdit() : child<QLineEdit>(*page, c.field);
			ASSERT_NE(edit, nullptr);
			ASSERT_TRUE(edit->isEnabled() && !edit->isReadOnly()) << c.field;
			typeInto(edit, c.typed);
		}));
		EXPECT_TRUE(m_criticals.empty()) << m_criticals.front().second.toStdString();
		EXPECT_EQ(paraValue(result, c.para, c.unit), c.expected);
	}
}


TEST_F(InterfaceModelChoiceTest, EffectiveHeatTransferCoefficientIsTheNumberTheRecordHolds) {
	// both outdoor pages: the effective coefficient shown is the stored one (also one that is not
	// h_c + h_r), and one derived from h_c and h_r is made of their numbers, not their texts: the
	// stored h_c in full where it is left as shown, the typed number where typed. A record holding
	// only some of the coefficients shows those it holds, the missing one from the total, and
	// after OK it holds all three as shown and shows them again
	const double hc = 12.345678901234567;
	const double alphaOnly = 17.345678901234567;
	const double none = -1;		// not stored
	const struct Case {
		const char *	label;
		double			storedHc;
		double			storedHr;
		double			storedAlpha;
		bool			longWave;
		const char *	typedField;		// null: plain OK; a check box is clicked
		const char *	typed;
		const char *	shownHc;		// on opening the dialog
		const char *	shownHr;
		const char *	shownAlpha;
		double			alpha;			// stored after OK
		double			convective;
		double			lewis;			// the vapour coefficient the Lewis relation gives on opening
	} cases[] = {
		{ "stored h_c, typed h_r", hc, 5, hc + 5, false, "lineEditOutdoorHr", "4", "12.3457", "5", "17.3456789012346", hc + 4, hc, hc },
		{ "typed h_c", 12, 5, 12, true, "comboBoxOutdoorHc", "12.345678901234567", "12", "5", "12", hc, hc, 12 },
		{ "typed h_c, h_r counted", 12, 5, 17, false, "comboBoxOutdoorHc", "12.345678901234567", "12", "5", "17", hc + 5, hc, 12 },
		{ "stored total not h_c + h_r", 12, 5, 25, false, nullptr, nullptr, "12", "5", "25", 25, 12, 12 },
		{ "stored total not h_c", 12, 5, 25, true, nullptr, nullptr, "12", "5", "25", 25, 12, 12 },
		{ "stored total not h_c + h_r, typed h_r", 12, 5, 25, false, "lineEditOutdoorHr", "4", "12", "5", "25", 16, 12, 12 },
		{ "only the total, typed h_r", none, none, alphaOnly, false, "lineEditOutdoorHr", "4", "12.3457", "5",
			"17.3456789012346", (alphaOnly - 5) + 4, alphaOnly - 5, alphaOnly - 5 },
		{ "only the total, typed h_c", none, none, alphaOnly, false, "comboBoxOutdoorHc", "10", "12.3457", "5",
			"17.3456789012346", 15, 10, alphaOnly - 5 },
		{ "h_c and total", 10, none, 18, false, nullptr, nullptr, "10", "8", "18", 18, 10, 10 },
		{ "h_c and total, typed h_r", 10, none, 18, false, "lineEditOutdoorHr", "4", "10", "8", "18", 14, 10, 10 },
		{ "h_c and total, long-wave switched on", 10, none, 18, false, "checkBoxOutdoorLongWaveRadiation", nullptr,
			"10", "8", "18", 10, 10, 10 },
		{ "h_c and total, long-wave on", 10, none, 10, true, "lineEditOutdoorHr", "4", "10", "5", "10", 10, 10, 10 },
		{ "h_r and total", none, 3, 18, false, nullptr, nullptr, "15", "3", "18", 18, none, 15 },
		{ "h_r and total, typed h_r", none, 3, 18, false, "lineEditOutdoorHr", "4", "15", "3", "18", 19, 15, 15 },
		{ "h_r and total, long-wave on, typed h_r", none, 3, 18, true, "lineEditOutdoorHr", "4", "18", "3", "18", 18, 18, 18 },
		// without a total a run takes the model's own 12: the page shows that one, and the missing
		// coefficient is what 12 holds beside the stored one
		{ "only h_c", 10.5, none, none, false, nullptr, nullptr, "10.5", "1.5", "12", none, 10.5, 10.5 },
		{ "only h_c, typed h_r", 10.5, none, none, false, "lineEditOutdoorHr", "4", "10.5", "1.5", "12", 14.5, 10.5, 10.5 },
		{ "only h_c, long-wave on", 10.5, none, none, true, nullptr, nullptr, "10.5", "5", "12", none, 10.5, 10.5 },
		{ "only h_c, long-wave on, typed h_c", 10.5, none, none, true, "comboBoxOutdoorHc", "11", "10.5", "5", "12", 11, 11, 10.5 },
		{ "only h_r", none, 3.25, none, false, nullptr, nullptr, "8.75", "3.25", "12", none, none, 8.75 },
		{ "h_c and h_r, no total", 10.5, 3.25, none, false, nullptr, nullptr, "10.5", "3.25", "12", none, 10.5, 10.5 },
		{ "h_c and h_r, no total, typed h_r", 10.5, 3.25, none, false, "lineEditOutdoorHr", "4", "10.5", "3.25", "12", 14.5, 10.5, 10.5 },
		// switching long-wave exchange on changes the set: h_r is stored as shown, not left to its default
		{ "h_c equal to the total, long-wave switched on", 10.5, none, 10.5, false, "checkBoxOutdoorLongWaveRadiation", nullptr,
			"10.5", "0", "10.5", 10.5, 10.5, 10.5 },
	};
	const struct { const char * page; int model; } pages[] = {
		{ "widgetOutdoorUserData", Interface::CTO_OutdoorUserData }, { "widgetOutdoorASHRAE160", Interface::CTO_OutdoorASHRAE160 } };
	const auto texts = [](const QWidget & page) {
		return std::vector<std::string>{ child<QComboBox>(page, "comboBoxOutdoorHc")->currentText().toStdString(),
			child<QLineEdit>(page, "lineEditOutdoorHr")->text().toStdString(),
			child<QLineEdit>(page, "lineEditOutdoorAlpha")->text().toStdString() };
	};
	for (const auto & p : pages) {
		for (const Case & c : cases) {
			SCOPED_TRACE(std::string(p.page) + ": " + c.label);
			const Interface stored = storedOutdoorRecord(p.model, c.longWave, c.storedHc, c.storedHr, c.storedAlpha, none);
			m_criticals.clear();
			Interface result = stored;
			std::vector<std::string> shown;
			std::vector<std::string> confirmed;
			{
				KorInterfaceEditDialog d;
				const QWidget * page = child<QWidget>(d, p.page);
				EXPECT_TRUE(run(d, result, 0, [&] {
					shown = texts(*page);
					if (c.typedField != nullptr) {
						if (QComboBox * box = page->findChild<QComboBox *>(c.typedField))
							typeInto(box->lineEdit(), c.typed);
						else if (QAbstractButton * button = page->findChild<QAbstractButton *>(c.typedField))
							button->click();
						else
							typeInto(child<QLineEdit>(*page, c.typedField), c.typed);
					}
					confirmed = texts(*page);
				}));
			}
			EXPECT_TRUE(m_criticals.empty()) << m_criticals.front().second.toStdString();
			EXPECT_EQ(shown, (std::vector<std::string>{ c.shownHc, c.shownHr, c.shownAlpha }));
			const auto storedValue = [&](Interface::para_t para) {
				const ZEK::Parameter & k = result.m_para[para];
				return k.name.empty() ? none : k.get_value(ZEK::Unit("W/m2K"));
			};
			EXPECT_EQ(storedValue(Interface::IP_OutdoorHeatTransferCoefficient), c.alpha);
			EXPECT_EQ(storedValue(Interface::IP_OutdoorConvectiveHeatTransferCoefficient), c.convective);
			if (c.typedField == nullptr) {
				EXPECT_EQ(xmlOf(result), xmlOf(stored));
			}
			// opened again the page shows what was confirmed
			project().m_conditions.m_interfaces = { result };
			Interface again = result;
			KorInterfaceEditDialog d;
			const QWidget * page = child<QWidget>(d, p.page);
			std::vector<std::string> reopened;
			EXPECT_TRUE(run(d, again, 0, [&] { reopened = texts(*page); }));
			if (c.typedField != nullptr && c.typedField == std::string("comboBoxOutdoorHc"))
				reopened[0] = confirmed[0] = "";	// the typed text, shown in the box's format
			EXPECT_EQ(reopened, confirmed);
			// the Lewis relation takes the h_c shown on opening
			project().m_conditions.m_interfaces = { stored };
			Interface withLewis = stored;
			KorInterfaceEditDialog l;
			const QWidget * lewisPage = child<QWidget>(l, p.page);
			EXPECT_TRUE(run(l, withLewis, 0, [&] {
				QAbstractButton * vapour = lewisPage->findChild<QAbstractButton *>("checkBoxOutdoorVaporDiffusion");
				if (vapour != nullptr && !vapour->isChecked())
					vapour->click();
				child<QPushButton>(*lewisPage, "pushButtonApplyLewis")->click();
			}));
			EXPECT_EQ(paraValue(withLewis, Interface::IP_OutdoorVaporTransferCoefficient, "s/m"), c.lewis * 6.1e-9);
		}
	}
}


TEST_F(InterfaceModelChoiceTest, StoredNegativeCoefficientIsRefusedOnceTheTotalIsMadeOfIt) {
	// a hand-written record may hold a negative h_c or h_r, which their fields refuse: left as
	// shown the record is judged by the solver's check (it reads the total only), but once the set
	// changes and the total would be made of it, OK refuses it as a typed one, in the field's box
	const double none = -1e300;		// not stored
	const struct Case {
		const char *	label;
		double			storedHc;
		double			storedHr;
		double			storedAlpha;
		bool			longWave;
		const char *	typedField;		// null: plain OK; a check box is clicked
		const char *	typed;
		const char *	shownHr;		// on opening the dialog
		const char *	box;			// the refusal's title, null when OK is taken
	} cases[] = {
		{ "negative h_r, plain OK", 12, -1, 11, false, nullptr, nullptr, "-1", nullptr },
		{ "negative h_r, typed h_c", 12, -1, 11, false, "comboBoxOutdoorHc", "11", "-1", "Invalid input" },
		{ "negative h_r, long-wave switched off", 12, -1, 12, true, "checkBoxOutdoorLongWaveRadiation", nullptr, "-1",
			"Invalid input" },
		{ "negative h_r not counted, typed h_c", 12, -1, 12, true, "comboBoxOutdoorHc", "11", "-1", nullptr },
		{ "negative h_c, plain OK", -2, none, 8, false, nullptr, nullptr, "5", nullptr },
		{ "negative h_c, typed h_r", -2, none, 8, false, "lineEditOutdoorHr", "4", "5", "Input error" },
		{ "negative h_c, long-wave switched on", -2, 4, 2, false, "checkBoxOutdoorLongWaveRadiation", nullptr, "4",
			"Input error" },
	};
	const struct { const char * page; int model; } pages[] = {
		{ "widgetOutdoorUserData", Interface::CTO_OutdoorUserData }, { "widgetOutdoorASHRAE160", Interface::CTO_OutdoorASHRAE160 } };
	for (const auto & p : pages) {
		for (const Case & c : cases) {
			SCOPED_TRACE(std::string(p.page) + ": " + c.label);
			const Interface stored = storedOutdoorRecord(p.model, c.longWave, c.storedHc, c.storedHr, c.storedAlpha, none);
			m_criticals.clear();
			Interface result = stored;
			std::string shownHr;
			KorInterfaceEditDialog d;
			const QWidget * page = child<QWidget>(d, p.page);
			const bool accepted = run(d, result, 0, [&] {
				shownHr = child<QLineEdit>(*page, "lineEditOutdoorHr")->text().toStdString();
				if (c.typedField == nullptr)
					return;
				if (QComboBox * box = page->findChild<QComboBox *>(c.typedField))
					typeInto(box->lineEdit(), c.typed);
				else if (QAbstractButton * button = page->findChild<QAbstractButton *>(c.typedField))
					button->click();
				else
					typeInto(child<QLineEdit>(*page, c.typedField), c.typed);
			});
			EXPECT_EQ(shownHr, c.shownHr);
			if (c.box == nullptr) {
				EXPECT_TRUE(accepted);
				EXPECT_TRUE(m_criticals.empty()) << m_criticals.front().second.toStdString();
				if (c.typedField == nullptr) {
					EXPECT_EQ(xmlOf(result), xmlOf(stored));
				}
				// whatever is stored, no total is made of a negative coefficient
				const ZEK::Parameter & total = result.m_para[Interface::IP_OutdoorHeatTransferCoefficient];
				EXPECT_GE(total.get_value(ZEK::Unit("W/m2K")), 0);
			}
			else {
				EXPECT_FALSE(accepted);
				EXPECT_EQ(xmlOf(result), xmlOf(stored));
				EXPECT_EQ(m_criticals.size(), 1u);
				if (m_criticals.size() == 1) {
					EXPECT_EQ(m_criticals.front().first.toStdString(), c.box);
					EXPECT_EQ(m_criticals.front().second.toStdString(), "A numeric value of 0 or more is required.");
				}
			}
		}
	}
}


TEST_F(InterfaceModelChoiceTest, ProcessSwitchedOffKeepsItsStoredCoefficients) {
	// switching an exchange process off changes its flag only: its coefficients stay as stored (a
	// run and the conversion leave them out with the process), and switched on again the page
	// shows them and OK keeps them exactly, not the defaults
	const struct Case {
		const char *					box;
		Interface::flag_t				flag;
		std::vector<Interface::para_t>	paras;		// on the user-data page
		std::vector<Interface::para_t>	ashrae;		// on the ASHRAE 160 page, where it differs
		bool							roundTrip;	// off, OK, on, OK gives the stored record again
	} cases[] = {
		{ "checkBoxOutdoorHeatConduction", Interface::IF_UseHeatCond, { Interface::IP_OutdoorHeatTransferCoefficient,
			Interface::IP_OutdoorConvectiveHeatTransferCoefficient, Interface::IP_OutdoorRadiantHeatTransferCoefficient }, {}, true },
		{ "checkBoxOutdoorVaporDiffusion", Interface::IF_UseVapDiff,
			{ Interface::IP_OutdoorVaporTransferCoefficient, Interface::IP_OutdoorSdValue }, {}, true },
		{ "checkBoxOutdoorShortWaveRadiation", Interface::IF_UseShortWaveRadiation,
			{ Interface::IP_OutdoorAdsorptionCoefficient }, {}, true },
		// long-wave off makes h_r count: the total changes with it, the emissivity stays
		{ "checkBoxOutdoorLongWaveRadiation", Interface::IF_UseLongWaveRadiation,
			{ Interface::IP_OutdoorEmissionCoefficient }, {}, false },
		{ "checkBoxOutdoorWindDrivenRain", Interface::IF_UseStandardRain, { Interface::IP_OutdoorRainShelteringCoefficient },
			{ Interface::IP_ASHRAE160RainExposureFactor, Interface::IP_ASHRAE160RainDepositionFactor }, true },
	};
	const struct { const char * page; int model; } pages[] = {
		{ "widgetOutdoorUserData", Interface::CTO_OutdoorUserData }, { "widgetOutdoorASHRAE160", Interface::CTO_OutdoorASHRAE160 } };
	for (const auto & p : pages) {
		// numbers in more digits than the fields show, long-wave exchange on
		Interface stored = storedExchangeRecord(p.model, 10.123456789, 10.123456789, 9.87654321e-8);
		if (p.model == Interface::CTO_OutdoorUserData)
			setPara(stored, Interface::IP_OutdoorRainShelteringCoefficient, 0.61234567, "-");
		else {
			setPara(stored, Interface::IP_ASHRAE160RainExposureFactor, 1.23456789, "-");
			setPara(stored, Interface::IP_ASHRAE160RainDepositionFactor, 0.3456789, "-");
		}
		for (const Case & c : cases) {
			SCOPED_TRACE(std::string(p.page) + ": " + c.box);
			const std::vector<Interface::para_t> & paras =
				p.model == Interface::CTO_OutdoorASHRAE160 && !c.ashrae.empty() ? c.ashrae : c.paras;
			ASSERT_TRUE(stored.flagOn(c.flag));
			m_criticals.clear();
			const Interface off = clickedProcess(stored, p.page, c.box, true);
			EXPECT_TRUE(m_criticals.empty()) << m_criticals.front().second.toStdString();
			EXPECT_FALSE(off.flagOn(c.flag));
			for (Interface::para_t para : paras)
				EXPECT_TRUE(sameParameter(off.m_para[para], stored.m_para[para])) << off.m_para[para].name;
			// switched on again: shown and stored as they were
			const Interface on = clickedProcess(off, p.page, c.box, false);
			EXPECT_TRUE(m_criticals.empty()) << m_criticals.front().second.toStdString();
			EXPECT_TRUE(on.flagOn(c.flag));
			for (Interface::para_t para : paras)
				EXPECT_TRUE(sameParameter(on.m_para[para], stored.m_para[para])) << on.m_para[para].name;
			if (c.roundTrip) {
				EXPECT_EQ(xmlOf(on), xmlOf(stored));
			}
		}
	}
}


TEST_F(InterfaceModelChoiceTest, ProcessSwitchedOffKeepsItsStoredCoefficientsOnTheOtherOutdoorModel) {
	// a process switched off, then the other outdoor model chosen: the parameters both models hold
	// for it stay as stored (only the flag changes), and on the new model switched on again the page
	// shows them and OK keeps them exactly, not the new model's defaults
	const struct { const char * box; Interface::flag_t flag; std::vector<Interface::para_t> paras; } cases[] = {
		{ "checkBoxOutdoorHeatConduction", Interface::IF_UseHeatCond, { Interface::IP_OutdoorHeatTransferCoefficient,
			Interface::IP_OutdoorConvectiveHeatTransferCoefficient, Interface::IP_OutdoorRadiantHeatTransferCoefficient } },
		{ "checkBoxOutdoorVaporDiffusion", Interface::IF_UseVapDiff,
			{ Interface::IP_OutdoorVaporTransferCoefficient, Interface::IP_OutdoorSdValue } },
		{ "checkBoxOutdoorShortWaveRadiation", Interface::IF_UseShortWaveRadiation, { Interface::IP_OutdoorAdsorptionCoefficient } },
		{ "checkBoxOutdoorLongWaveRadiation", Interface::IF_UseLongWaveRadiation, { Interface::IP_OutdoorEmissionCoefficient } },
	};
	const struct { int from; const char * fromPage; int to; const char * toPage; } pairs[] = {
		{ Interface::CTO_OutdoorUserData, "widgetOutdoorUserData", Interface::CTO_OutdoorASHRAE160, "widgetOutdoorASHRAE160" },
		{ Interface::CTO_OutdoorASHRAE160, "widgetOutdoorASHRAE160", Interface::CTO_OutdoorUserData, "widgetOutdoorUserData" },
	};
	for (const auto & m : pairs) {
		const Interface stored = storedExchangeRecord(m.from, 10.25, 13.75, 9e-8);
		for (const auto & c : cases) {
			SCOPED_TRACE(std::string(m.fromPage) + " to " + m.toPage + ": " + c.box);
			ASSERT_TRUE(stored.flagOn(c.flag));
			m_criticals.clear();
			// switched off and stored, then opened again and the other model chosen
			Interface off = clickedProcess(stored, m.fromPage, c.box, true);
			project().m_conditions.m_interfaces = { off };
			{
				KorInterfaceEditDialog d;
				EXPECT_TRUE(run(d, off, 0, [&] { pick(child<QComboBox>(d, "comboBoxOutdoorPresets"), m.to); }));
			}
			EXPECT_TRUE(m_criticals.empty()) << m_criticals.front().second.toStdString();
			EXPECT_EQ(off.m_climateTypeOutdoor, m.to);
			EXPECT_FALSE(off.flagOn(c.flag));
			for (Interface::para_t para : c.paras)
				EXPECT_TRUE(sameParameter(off.m_para[para], stored.m_para[para])) << off.m_para[para].name;
			// switched on again on the new model: shown and stored as they were
			const Interface on = clickedProcess(off, m.toPage, c.box, false);
			EXPECT_TRUE(m_criticals.empty()) << m_criticals.front().second.toStdString();
			EXPECT_TRUE(on.flagOn(c.flag));
			for (Interface::para_t para : c.paras)
				EXPECT_TRUE(sameParameter(on.m_para[para], stored.m_para[para])) << on.m_para[para].name;
		}
	}
}


TEST_F(InterfaceModelChoiceTest, EveryProcessSwitchedOffReopensWithEveryBoxOff) {
	// a record with every exchange process switched off names each flag as off: it opens again
	// with every box off (not as a new record with every box ticked) and a run takes no process;
	// switched on again, the processes come back
	const char * const boxes[] = { "checkBoxOutdoorHeatConduction", "checkBoxOutdoorVaporDiffusion",
		"checkBoxOutdoorShortWaveRadiation", "checkBoxOutdoorLongWaveRadiation", "checkBoxOutdoorWindDrivenRain" };
	const struct { const char * page; int model; } pages[] = {
		{ "widgetOutdoorUserData", Interface::CTO_OutdoorUserData }, { "widgetOutdoorASHRAE160", Interface::CTO_OutdoorASHRAE160 } };
	for (const auto & p : pages) {
		SCOPED_TRACE(p.page);
		const Interface stored = storedRecord(model(Interface::IT_EngineeringOutdoor, p.model));
		m_criticals.clear();
		Interface off = stored;
		{
			KorInterfaceEditDialog d;
			const QWidget * page = child<QWidget>(d, p.page);
			EXPECT_TRUE(run(d, off, 0, [&] {
				for (const char * box : boxes)
					child<QAbstractButton>(*page, box)->click();
			}));
		}
		EXPECT_TRUE(m_criticals.empty()) << m_criticals.front().second.toStdString();
		for (Interface::flag_t f : { Interface::IF_UseHeatCond, Interface::IF_UseVapDiff, Interface::IF_UseShortWaveRadiation,
			Interface::IF_UseLongWaveRadiation, Interface::IF_UseStandardRain })
		{
			EXPECT_FALSE(off.m_flag[f].name.empty()) << f;
			EXPECT_FALSE(off.flagOn(f)) << f;
		}
		const auto data = off.createInterfaceData();
		const auto * outdoor = dynamic_cast<const KORVINA::InterfaceDataOutdoorUser *>(data.get());
		ASSERT_NE(outdoor, nullptr);
		EXPECT_TRUE(outdoor->m_boundaryConditions.empty());

		project().m_conditions.m_interfaces = { off };
		Interface again = off;
		{
			KorInterfaceEditDialog d;
			const QWidget * page = child<QWidget>(d, p.page);
			EXPECT_TRUE(run(d, again, 0, [&] {
				for (const char * box : boxes)
					EXPECT_FALSE(child<QAbstractButton>(*page, box)->isChecked()) << box;
			}));
		}
		EXPECT_EQ(xmlOf(again), xmlOf(off));

		Interface on = off;
		{
			KorInterfaceEditDialog d;
			const QWidget * page = child<QWidget>(d, p.page);
			EXPECT_TRUE(run(d, on, 0, [&] {
				for (const char * box : boxes)
					child<QAbstractButton>(*page, box)->click();
			}));
		}
		for (Interface::flag_t f : { Interface::IF_UseHeatCond, Interface::IF_UseVapDiff, Interface::IF_UseShortWaveRadiation,
			Interface::IF_UseLongWaveRadiation, Interface::IF_UseStandardRain })
		{
			EXPECT_TRUE(on.flagOn(f)) << f;
		}
	}
}


TEST_F(InterfaceModelChoiceTest, GroundCapillaryPressureAboveSaturationIsRefusedAtOk) {
	// a hand-written ground capillary pressure above -1 Pa lies beyond the ground model: the page
	// shows the stored number as it is, no humidity for it, and OK refuses it by the solver's
	// check, naming the interface and the parameter; -1 Pa itself is taken
	const struct Case { const char * shownPressure; double pressure; bool taken; } cases[] = {
		{ "1000", 1000, false }, { "0", 0, false }, { "-0.5", -0.5, false }, { "-1", -1, true },
	};
	const struct { int model; const char * widget; const char * relHum; } pages[] = {
		{ Interface::CTG_GroundWTA_6_2_2025, "widgetGroundWTA2025", "lineEditGroundRH" },
		{ Interface::CTG_GroundDIN4108_3_Critical, "widgetGroundDIN4108Critical", "lineEditGroundRH" },
		{ Interface::CTG_GroundDIN4108_B2_G1M, "widgetGroundConst", "lineEditRelativeHumidity" },
	};
	for (const auto & p : pages) {
		for (const Case & c : cases) {
			SCOPED_TRACE(std::string(p.widget) + ": " + c.shownPressure);
			Interface stored = storedRecord(model(Interface::IT_GroundContact, p.model));
			setFlag(stored, Interface::IF_UseGroundLiquidTransport, true);
			setPara(stored, Interface::IP_GroundCapillaryPressure, c.pressure, "Pa");
			project().m_conditions.m_interfaces = { stored };
			m_criticals.clear();
			Interface result = stored;
			QString relHum;
			QString pressure;
			bool pressureValid = true;
			KorInterfaceEditDialog d;
			const QWidget * page = child<QWidget>(d, p.widget);
			const bool accepted = run(d, result, 0, [&] {
				relHum = child<QLineEdit>(*page, p.relHum)->text();
				Panelo::ValidatingLineEdit * edit = child<Panelo::ValidatingLineEdit>(*page, "lineEditGroundCapillaryPressure");
				pressure = edit->text();
				pressureValid = edit->isValid();
			});
			EXPECT_EQ(pressure.toStdString(), c.shownPressure);
			EXPECT_EQ(pressureValid, c.taken);
			EXPECT_EQ(xmlOf(result), xmlOf(stored));
			if (c.taken) {
				EXPECT_TRUE(accepted);
				EXPECT_EQ(relHum.toStdString(), "100.0000");
				EXPECT_TRUE(m_criticals.empty()) << m_criticals.front().second.toStdString();
				continue;
			}
			EXPECT_FALSE(accepted);
			EXPECT_EQ(relHum.toStdString(), "");
			ASSERT_EQ(m_criticals.size(), 1u);
			EXPECT_EQ(m_criticals.front().first.toStdString(), "Input error");
			EXPECT_TRUE(m_criticals.front().second.contains(QString("Parameter 'GroundCapillaryPressure' of interface '%1' "
				"must be -1 Pa or less (value %2 Pa)").arg(QString::fromStdString(stored.m_name), c.shownPressure)))
				<< m_criticals.front().second.toStdString();
		}
	}
}


TEST_F(InterfaceModelChoiceTest, RecordWithoutSurfaceCoefficientsShowsWhatTheConversionTakes) {
	// a record stored before without its surface coefficients: plain OK keeps it as it is, and the
	// conversion (as a run) takes the numbers the page shows, the solver's own defaults
	using KORVINA::BoundaryCond;
	const Interface::para_t surface[] = { Interface::IP_OutdoorVaporTransferCoefficient, Interface::IP_OutdoorSdValue,
		Interface::IP_OutdoorAdsorptionCoefficient, Interface::IP_OutdoorEmissionCoefficient,
		Interface::IP_OutdoorRainShelteringCoefficient, Interface::IP_ASHRAE160RainExposureFactor,
		Interface::IP_ASHRAE160RainDepositionFactor };
	const struct Field { int bcType; BoundaryCond::para_t para; const char * unit; const char * box; } userFields[] = {
		{ BoundaryCond::BT_VaporDiffusion, BoundaryCond::BP_ExchangeCoefficient, "s/m", "comboBoxOutdoorVaporDiffusionExchangeCoefficient" },
		{ BoundaryCond::BT_VaporDiffusion, BoundaryCond::BP_SDValue, "m", "comboBoxOutdoorSdValue" },
		{ BoundaryCond::BT_ShortWaveRadiation, BoundaryCond::BP_SurfaceAbsorptionCoefficient, "-", "comboBoxOutdoorSolarAbsorptionCoefficient" },
		{ BoundaryCond::BT_LongWaveRadiation, BoundaryCond::BP_SurfaceEmissionCoefficient, "-", "comboBoxOutdoorLongWaveEmissivity" },
		{ BoundaryCond::BT_WindDrivenRain, BoundaryCond::BP_ExposureCoefficient, "-", "comboBoxOutdoorShelteringCoefficient" },
	}, ashraeFields[] = {
		{ BoundaryCond::BT_VaporDiffusion, BoundaryCond::BP_ExchangeCoefficient, "s/m", "comboBoxOutdoorVaporDiffusionExchangeCoefficient" },
		{ BoundaryCond::BT_VaporDiffusion, BoundaryCond::BP_SDValue, "m", "comboBoxOutdoorSdValue" },
		{ BoundaryCond::BT_ShortWaveRadiation, BoundaryCond::BP_SurfaceAbsorptionCoefficient, "-", "comboBoxOutdoorSolarAbsorptionCoefficient" },
		{ BoundaryCond::BT_LongWaveRadiation, BoundaryCond::BP_SurfaceEmissionCoefficient, "-", "comboBoxOutdoorLongWaveEmissivity" },
		{ BoundaryCond::BT_WindDrivenRain, BoundaryCond::BP_RainExposureFactor, "-", "comboBoxOutdoorRainExposureFactor" },
		{ BoundaryCond::BT_WindDrivenRain, BoundaryCond::BP_RainDepositionFactor, "-", "comboBoxOutdoorRainDepositionFactor" },
	};
	const struct { const char * page; int model; const Field * begin; const Field * end; } pages[] = {
		{ "widgetOutdoorUserData", Interface::CTO_OutdoorUserData, std::begin(userFields), std::end(userFields) },
		{ "widgetOutdoorASHRAE160", Interface::CTO_OutdoorASHRAE160, std::begin(ashraeFields), std::end(ashraeFields) } };
	for (const auto & p : pages) {
		SCOPED_TRACE(p.page);
		Interface stored = storedRecord(model(Interface::IT_EngineeringOutdoor, p.model));
		for (Interface::para_t para : surface)
			stored.m_para[para].clear();
		project().m_conditions.m_interfaces = { stored };
		project().m_conditions.m_boundaryConditions.clear();
		m_criticals.clear();
		KorInterfaceEditDialog d;
		const QWidget * page = child<QWidget>(d, p.page);
		std::vector<double> shown;
		Interface plain = stored;
		EXPECT_TRUE(run(d, plain, 0, [&] {
			for (const Field * f = p.begin; f != p.end; ++f)
				shown.push_back(child<Panelo::ValueInputComboBox>(*page, f->box)->value());
		}));
		ASSERT_EQ(shown.size(), static_cast<std::size_t>(p.end - p.begin));
		EXPECT_EQ(xmlOf(plain), xmlOf(stored));

		Panelo::Dialogs::hooks().information = [](QWidget *, const QString &, const QString &) {};
		Interface converted = stored;
		EXPECT_TRUE(run(d, converted, 0, [&] { child<QPushButton>(d, "pushButtonConvertToDetailed")->click(); }));
		EXPECT_TRUE(m_criticals.empty()) << m_criticals.front().second.toStdString();
		ASSERT_EQ(converted.m_type, Interface::IT_Detailed);
		for (const Field * f = p.begin; f != p.end; ++f) {
			SCOPED_TRACE(f->box);
			const std::vector<BoundaryCond> & bcs = project().m_conditions.m_boundaryConditions;
			const auto bc = std::find_if(bcs.begin(), bcs.end(), [&](const BoundaryCond & b) { return b.m_type == f->bcType; });
			ASSERT_NE(bc, bcs.end());
			EXPECT_EQ(bc->m_para[f->para].get_value(ZEK::Unit(f->unit)), shown[static_cast<std::size_t>(f - p.begin)]);
		}
	}
}


TEST_F(InterfaceModelChoiceTest, LewisRelationStoresTheProductOfTheNumberHcHolds) {
	const double hc = 12.345678901234567;
	const struct { const char * label; const char * typed; double product; } cases[] = {
		{ "typed h_c", "12.345678901234567", hc * 6.1e-9 },
		{ "stored h_c left as shown", nullptr, hc * 6.1e-9 },
		{ "typed 900", "900", 900 * 6.1e-9 },
	};
	for (const auto & page : { "widgetOutdoorUserData", "widgetOutdoorASHRAE160" }) {
		for (const auto & c : cases) {
			SCOPED_TRACE(std::string(page) + ": " + c.label);
			Interface stored = storedRecord(model(Interface::IT_EngineeringOutdoor, page == std::string("widgetOutdoorUserData")
				? Interface::CTO_OutdoorUserData : Interface::CTO_OutdoorASHRAE160));
			setPara(stored, Interface::IP_OutdoorConvectiveHeatTransferCoefficient, hc, "W/m2K");
			project().m_conditions.m_interfaces = { stored };
			KorInterfaceEditDialog d;
			const QWidget * p = child<QWidget>(d, page);
			Interface result = stored;
			EXPECT_TRUE(run(d, result, 0, [&] {
				if (c.typed != nullptr)
					typeInto(child<QComboBox>(*p, "comboBoxOutdoorHc")->lineEdit(), c.typed);
				child<QPushButton>(*p, "pushButtonApplyLewis")->click();
			}));
			EXPECT_EQ(paraValue(result, Interface::IP_OutdoorVaporTransferCoefficient, "s/m"), c.product);
		}
	}
}


TEST_F(InterfaceModelChoiceTest, TypedNumberIsNotCompletedIntoAnEntry) {
	// typing a number that an entry's text starts with ("1" of "1.0 - horizontal surface/roof")
	// keeps the number: every editable box of the dialog takes typed keys as typed
	const Interface stored = storedRecord(model(Interface::IT_EngineeringOutdoor, Interface::CTO_OutdoorUserData));
	KorInterfaceEditDialog d;
	const QList<Panelo::ValueInputComboBox *> boxes = d.findChildren<Panelo::ValueInputComboBox *>();
	ASSERT_EQ(boxes.size(), 15);	// the angles, 6 on the user-data page, 7 on the ASHRAE 160 page
	for (Panelo::ValueInputComboBox * box : boxes) {
		SCOPED_TRACE(box->objectName().toStdString());
		EXPECT_EQ(box->completer(), nullptr);
	}
	const struct { const char * page; const char * box; const char * typed; int model; Interface::para_t para; } cases[] = {
		{ "widgetOutdoorUserData", "comboBoxOutdoorShelteringCoefficient", "1", Interface::CTO_OutdoorUserData,
		  Interface::IP_OutdoorRainShelteringCoefficient },
		{ "widgetOutdoorASHRAE160", "comboBoxOutdoorRainExposureFactor", "1.2", Interface::CTO_OutdoorASHRAE160,
		  Interface::IP_ASHRAE160RainExposureFactor },
		{ "widgetOutdoorASHRAE160", "comboBoxOutdoorRainDepositionFactor", "0.35", Interface::CTO_OutdoorASHRAE160,
		  Interface::IP_ASHRAE160RainDepositionFactor },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.box);
		m_criticals.clear();
		Interface record = storedRecord(model(Interface::IT_EngineeringOutdoor, c.model));
		QComboBox * box = child<QComboBox>(*child<QWidget>(d, c.page), c.box);
		Interface result = record;
		QString shown;
		EXPECT_TRUE(run(d, result, 0, [&] {
			// typed keys complete only in the window that has the focus
			d.show();
			QApplication::setActiveWindow(&d);
			box->setFocus();
			box->lineEdit()->selectAll();
			QTest::keyClicks(box->lineEdit(), c.typed);
			shown = box->currentText();
			QTest::keyClick(box->lineEdit(), Qt::Key_Return);
		}));
		d.hide();
		EXPECT_EQ(shown.toStdString(), c.typed);
		EXPECT_TRUE(m_criticals.empty()) << m_criticals.front().second.toStdString();
		EXPECT_EQ(paraValue(result, c.para, "-"), QString(c.typed).toDouble());
	}
}


TEST_F(InterfaceModelChoiceTest, ParameterTheNewChoiceDoesNotTakeStaysStoredAcrossOk) {
	// every selector of the pages: a stored parameter the chosen model, class or process does not
	// take stays in the record as stored through OK; opened again and the old choice made again,
	// the page shows it and OK keeps it exactly, not the defaults
	typedef std::function<void(KorInterfaceEditDialog &)> Action;
	const auto indoorModel = [](int m) { return Action([m](KorInterfaceEditDialog & d) {
		pick(child<QComboBox>(d, "comboBoxIndoorPresets"), m); }); };
	const auto wtaClass = [](int c) { return Action([c](KorInterfaceEditDialog & d) {
		pickIndex(child<QComboBox>(*child<QWidget>(d, "widgetInterfaceWTA2014"), "comboBoxWTAModelType"), c); }); };
	const auto outdoorModel = [](int m) { return Action([m](KorInterfaceEditDialog & d) {
		pick(child<QComboBox>(d, "comboBoxOutdoorPresets"), m); }); };
	const auto groundModel = [](int m) { return Action([m](KorInterfaceEditDialog & d) {
		pick(child<QComboBox>(d, "comboBoxGroundPresets"), m); }); };
	const auto rainOn = [](const char * page) { return Action([page](KorInterfaceEditDialog & d) {
		child<QAbstractButton>(*child<QWidget>(d, page), "checkBoxOutdoorWindDrivenRain")->click(); }); };
	struct Stored { Interface::para_t para; double value; const char * unit; const char * page; const char * field; };
	const struct Case {
		const char *		label;
		Interface			model;
		std::vector<Stored>	stored;
		bool				rainOff;
		std::vector<Action>	away;
		std::vector<Action>	back;
	} cases[] = {
		{ "WTA 2014 user data to a load class", model(Interface::IT_EngineeringIndoor, Interface::CTI_IndoorWTA, Interface::IWTA_IndoorWTAUserData),
		  { { Interface::IP_CustomIndoorHeatTransferCoefficient, 3.5, "W/m2K", "widgetInterfaceWTA2014", "lineEditIndoorHeatConductionCoefficientWTA" },
			{ Interface::IP_CustomIndoorVaporTransferCoefficient, 1e-08, "s/m", "widgetInterfaceWTA2014", "lineEditIndoorVaporDiffusionCoefficientWTA" },
			{ Interface::IP_WTALowTemperature, 19, "C", "widgetInterfaceWTA2014", "lineEditWTATemperLow" },
			{ Interface::IP_WTAHighTemperature, 23, "C", "widgetInterfaceWTA2014", "lineEditWTATemperHigh" },
			{ Interface::IP_WTALowRelativeHumidity, 35, "%", "widgetInterfaceWTA2014", "lineEditWTARHLow" },
			{ Interface::IP_WTAHighRelativeHumidity, 65, "%", "widgetInterfaceWTA2014", "lineEditWTARHHigh" } },
		  false, { wtaClass(Interface::IWTA_IndoorWTANormalLoad) }, { wtaClass(Interface::IWTA_IndoorWTAUserData) } },
		{ "WTA 2014 user data to WTA 2025", model(Interface::IT_EngineeringIndoor, Interface::CTI_IndoorWTA, Interface::IWTA_IndoorWTAUserData),
		  { { Interface::IP_CustomIndoorHeatTransferCoefficient, 3.5, "W/m2K", "widgetInterfaceWTA2014", "lineEditIndoorHeatConductionCoefficientWTA" },
			{ Interface::IP_WTALowTemperature, 19, "C", "widgetInterfaceWTA2014", "lineEditWTATemperLow" },
			{ Interface::IP_WTAHighRelativeHumidity, 65, "%", "widgetInterfaceWTA2014", "lineEditWTARHHigh" } },
		  false, { indoorModel(Interface::CTI_IndoorWTA2025) },
		  { indoorModel(Interface::CTI_IndoorWTA), wtaClass(Interface::IWTA_IndoorWTAUserData) } },
		{ "indoor user data to DIN 4108", model(Interface::IT_EngineeringIndoor, Interface::CTI_IndoorUserData),
		  { { Interface::IP_CustomIndoorTemperature, 22.5, "C", "widgetConstConditions", "lineEditTemperature" },
			{ Interface::IP_CustomIndoorRelativeHumidity, 42, "%", "widgetConstConditions", "lineEditRelativeHumidity" },
			{ Interface::IP_CustomIndoorHeatTransferCoefficient, 3.5, "W/m2K", "widgetConstConditions", "lineEditHeatConductionCoefficient" } },
		  false, { indoorModel(Interface::CTI_IndoorDIN4108_2014) }, { indoorModel(Interface::CTI_IndoorUserData) } },
		{ "ASHRAE 160 intermediate to user data", model(Interface::IT_EngineeringIndoor, Interface::CTI_IndoorASHRAE160Intermediate),
		  { { Interface::IP_ASHRAE160BuildingVolume, 320, "m3", "widgetInterfaceASHRAE160Intermediate", "lineEditBuildingVolume" },
			{ Interface::IP_ASHRAE160AirChangeRate, 0.35, "1/h", "widgetInterfaceASHRAE160Intermediate", "lineEditAirChangeUser" } },
		  false, { indoorModel(Interface::CTI_IndoorUserData) }, { indoorModel(Interface::CTI_IndoorASHRAE160Intermediate) } },
		{ "ASHRAE 160 simplified to a WTA 2014 load class", model(Interface::IT_EngineeringIndoor, Interface::CTI_IndoorASHRAE160Simplified),
		  { { Interface::IP_CustomIndoorHeatTransferCoefficient, 5.5, "W/m2K", "widgetInterfaceASHRAE160Simplified", "lineEditHeatConductionCoefficient" } },
		  false, { indoorModel(Interface::CTI_IndoorWTA) }, { indoorModel(Interface::CTI_IndoorASHRAE160Simplified) } },
		{ "outdoor user data, rain off, to ASHRAE 160", model(Interface::IT_EngineeringOutdoor, Interface::CTO_OutdoorUserData),
		  { { Interface::IP_OutdoorRainShelteringCoefficient, 0.55, "-", "widgetOutdoorUserData", "comboBoxOutdoorShelteringCoefficient" } },
		  true, { outdoorModel(Interface::CTO_OutdoorASHRAE160) },
		  { outdoorModel(Interface::CTO_OutdoorUserData), rainOn("widgetOutdoorUserData") } },
		{ "outdoor ASHRAE 160, rain off, to user data", model(Interface::IT_EngineeringOutdoor, Interface::CTO_OutdoorASHRAE160),
		  { { Interface::IP_ASHRAE160RainExposureFactor, 1.3, "-", "widgetOutdoorASHRAE160", "comboBoxOutdoorRainExposureFactor" },
			{ Interface::IP_ASHRAE160RainDepositionFactor, 0.35, "-", "widgetOutdoorASHRAE160", "comboBoxOutdoorRainDepositionFactor" } },
		  true, { outdoorModel(Interface::CTO_OutdoorUserData) },
		  { outdoorModel(Interface::CTO_OutdoorASHRAE160), rainOn("widgetOutdoorASHRAE160") } },
		{ "outdoor ASHRAE 160 to user data, rain on", model(Interface::IT_EngineeringOutdoor, Interface::CTO_OutdoorASHRAE160),
		  { { Interface::IP_ASHRAE160RainExposureFactor, 1.3, "-", "widgetOutdoorASHRAE160", "comboBoxOutdoorRainExposureFactor" } },
		  false, { outdoorModel(Interface::CTO_OutdoorUserData) }, { outdoorModel(Interface::CTO_OutdoorASHRAE160) } },
		{ "ground WTA 2025 to DIN 4108 critical", model(Interface::IT_GroundContact, Interface::CTG_GroundWTA_6_2_2025),
		  { { Interface::IP_GroundDepth, 3.25, "m", "widgetGroundWTA2025", "lineEditDepth" },
			{ Interface::IP_GroundPhaseShiftSurface, 500, "h", "widgetGroundWTA2025", "lineEditTMax" } },
		  false, { groundModel(Interface::CTG_GroundDIN4108_3_Critical) }, { groundModel(Interface::CTG_GroundWTA_6_2_2025) } },
		{ "ground DIN 4108 critical to WTA 2025", model(Interface::IT_GroundContact, Interface::CTG_GroundDIN4108_3_Critical),
		  { { Interface::IP_OutdoorHeatTransferCoefficient, 12.5, "W/m2K", "widgetGroundDIN4108Critical", "lineEditAlpha" } },
		  false, { groundModel(Interface::CTG_GroundWTA_6_2_2025) }, { groundModel(Interface::CTG_GroundDIN4108_3_Critical) } },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.label);
		Interface stored = storedRecord(c.model);
		for (const Stored & s : c.stored)
			setPara(stored, s.para, s.value, s.unit);
		if (c.rainOff)
			setFlag(stored, Interface::IF_UseStandardRain, false);
		project().m_conditions.m_interfaces = { stored };
		m_criticals.clear();
		Interface away = stored;
		{
			KorInterfaceEditDialog d;
			EXPECT_TRUE(run(d, away, 0, [&] { for (const Action & a : c.away) a(d); }));
		}
		EXPECT_TRUE(m_criticals.empty()) << m_criticals.front().second.toStdString();
		EXPECT_FALSE(KorvinaTest::recordXml(away, "Interfaces") == KorvinaTest::recordXml(stored, "Interfaces"));
		for (const Stored & s : c.stored)
			EXPECT_TRUE(sameParameter(away.m_para[s.para], stored.m_para[s.para])) << "away: " << stored.m_para[s.para].name;

		project().m_conditions.m_interfaces = { away };
		Interface back = away;
		{
			KorInterfaceEditDialog d;
			EXPECT_TRUE(run(d, back, 0, [&] {
				for (const Action & a : c.back)
					a(d);
				for (const Stored & s : c.stored) {
					const QWidget * field = child<QWidget>(*child<QWidget>(d, s.page), s.field);
					const QLineEdit * line = qobject_cast<const QLineEdit *>(field);
					const QComboBox * box = qobject_cast<const QComboBox *>(field);
					ASSERT_TRUE(line != nullptr || box != nullptr) << s.field;
					const QString text = line != nullptr ? line->text() : box->currentText();
					EXPECT_NEAR(text.toDouble(), s.value, std::abs(s.value) * 1e-9) << s.field << " shows " << text.toStdString();
				}
			}));
		}
		EXPECT_TRUE(m_criticals.empty()) << m_criticals.front().second.toStdString();
		for (const Stored & s : c.stored)
			EXPECT_TRUE(sameParameter(back.m_para[s.para], stored.m_para[s.para])) << "back: " << stored.m_para[s.para].name;
		EXPECT_EQ(back.m_climateTypeIndoor, stored.m_climateTypeIndoor);
		EXPECT_EQ(back.m_indoorWTAType, stored.m_indoorWTAType);
		EXPECT_EQ(back.m_climateTypeOutdoor, stored.m_climateTypeOutdoor);
		EXPECT_EQ(back.m_climateTypeGround, stored.m_climateTypeGround);
	}
}
