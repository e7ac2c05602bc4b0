// A stored interface confirmed with a plain OK is written back byte for byte for every type and
// climate model, with what its page does not show; a rename together with one edit keeps both.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QLocale>
#include <QLineEdit>
#include <QRadioButton>

#include <tinyxml.h>

#include <KORVINA/Interface.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <Panelo/Style.h>
#include <ZEK/Exception.h>
#include <KorvinaTest/RecordXml.h>

#include "test_KorInterfaceEditWidgetBaseFixture.h"
#include "KorGuiUtils.h"
#include "KorInterfaceEditDialog.h"

using KORVINA::Interface;
using namespace InterfaceTest;

namespace {

std::string xmlOf(const Interface & iface) {
	return KorvinaTest::recordXml(iface, "Interfaces");
}

/*! Every type with each climate model it has. */
std::vector<Interface> everyModel() {
	std::vector<Interface> all;
	for (int m = 0; m < Interface::NUM_CTI; ++m) {
		Interface i = newInterface(Interface::IT_EngineeringIndoor);
		i.m_climateTypeIndoor = static_cast<Interface::climateTypeIndoor_t>(m);
		all.push_back(i);
	}
	for (int m = 0; m < Interface::NUM_CTO; ++m) {
		Interface i = newInterface(Interface::IT_EngineeringOutdoor);
		i.m_climateTypeOutdoor = static_cast<Interface::climateTypeOutdoor_t>(m);
		all.push_back(i);
	}
	for (int m = 0; m < Interface::NUM_CTG; ++m) {
		Interface i = newInterface(Interface::IT_GroundContact);
		i.m_climateTypeGround = static_cast<Interface::climateTypeGround_t>(m);
		all.push_back(i);
	}
	all.push_back(newInterface(Interface::IT_Detailed));
	all.push_back(newInterface(Interface::IT_External));
	return all;
}

class InterfacePlainOkTest : public InterfaceEditorFixture {
protected:
	~InterfacePlainOkTest() override { Panelo::Dialogs::restoreDefaults(); }

	/*! Runs the dialog on iface at index with the answer before OK; true when it was accepted. */
	bool run(KorInterfaceEditDialog & d, Interface & iface, int index, const std::function<void()> & answer) {
		Panelo::Dialogs::hooks().exec = [&](QDialog & dialog) {
			// a refused OK leaves the dialog open: not accepted, also when it was before
			dialog.setResult(QDialog::Rejected);
			if (answer)
				answer();
			dialog.accept();
			return dialog.result();
		};
		return d.edit(iface, index);
	}

	/*! The record the dialog makes for a new interface of that model, with what no page of its
		type shows added: FMU inputs and boundary-condition references. */
	Interface storedRecord(const Interface & model) {
		project().m_conditions.m_interfaces.clear();
		KorInterfaceEditDialog d;
		Interface stored = model;
		if (model.m_type == Interface::IT_External) {
			// the form holds no area, which the solver requires of an external interface: the
			// record as the form writes it, with an area
			d.populateUi(stored);
			d.storeInterface(stored);
			setPara(stored, Interface::IP_Area, 2.5, "m2");
		}
		else
			EXPECT_TRUE(run(d, stored, -1, nullptr));
		if (stored.m_type != Interface::IT_External) {
			for (int i = 0; i < Interface::NUM_FIV; ++i)
				stored.m_fmuInputs[i] = ZEK::Parameter(KORVINA::KeywordList::Keyword("Interface::fmuInputVariables_t", i), 0.5 + i, "-");
		}
		if (stored.m_type != Interface::IT_Detailed)
			stored.m_bcReferences = { "GoneBC", "OtherBC" };
		project().m_conditions.m_interfaces = { stored };
		return stored;
	}
};

} // namespace


TEST_F(InterfacePlainOkTest, EveryModelIsWrittenBackAsStored) {
	for (const Interface & model : everyModel()) {
		const Interface stored = storedRecord(model);
		SCOPED_TRACE(xmlOf(stored));
		KorInterfaceEditDialog d;
		Interface result = stored;
		EXPECT_TRUE(run(d, result, 0, nullptr));
		EXPECT_EQ(xmlOf(result), xmlOf(stored));

		// renamed: only the name changes
		result = stored;
		EXPECT_TRUE(run(d, result, 0, [&] { child<QLineEdit>(d, "lineEditName")->setText("Renamed"); }));
		Interface expected = stored;
		expected.m_name = "Renamed";
		EXPECT_EQ(xmlOf(result), xmlOf(expected));
	}
	EXPECT_TRUE(m_criticals.empty());
}


TEST_F(InterfacePlainOkTest, RenameAndFmuKindBothStay) {
	const Interface stored = storedRecord(newInterface(Interface::IT_External));
	ASSERT_EQ(stored.m_fmuInterfaceType, Interface::FMU_Thermal);
	KorInterfaceEditDialog d;
	Interface result = stored;
	EXPECT_TRUE(run(d, result, 0, [&] {
		child<QLineEdit>(d, "lineEditName")->setText("Renamed");
		child<QRadioButton>(d, "radioButtonFMIHygrothermal")->setChecked(true);
	}));
	EXPECT_EQ(result.m_name, "Renamed");
	EXPECT_EQ(result.m_fmuInterfaceType, Interface::FMU_Hygrothermal);
	EXPECT_EQ(result.m_bcReferences, stored.m_bcReferences);
}


TEST_F(InterfacePlainOkTest, TypeSwitchedAwayAndBackKeepsTheStoredRecord) {
	std::vector<Interface> records;
	for (const Interface & model : everyModel()) {
		const Interface stored = storedRecord(model);
		records.push_back(stored);
		// the side a detailed or external interface faces is the user's choice
		if (stored.m_type == Interface::IT_Detailed || stored.m_type == Interface::IT_External) {
			for (int side = 0; side < Interface::NUM_OST; ++side) {
				Interface s = stored;
				s.m_otherSideType = static_cast<Interface::otherSideType_t>(side);
				records.push_back(s);
			}
		}
	}
	for (const Interface & stored : records) {
		SCOPED_TRACE(xmlOf(stored));
		project().m_conditions.m_interfaces = { stored };
		KorInterfaceEditDialog d;
		QComboBox * type = child<QComboBox>(d, "comboBoxType");
		Interface result = stored;
		EXPECT_TRUE(run(d, result, 0, [&] {
			const int own = type->currentIndex();
			type->setCurrentIndex((own + 1) % type->count());
			type->setCurrentIndex(own);
		}));
		EXPECT_EQ(xmlOf(result), xmlOf(stored));
	}
	EXPECT_TRUE(m_criticals.empty());
}


TEST_F(InterfacePlainOkTest, StoredAngleIsJudgedAsTheSolverJudgesIt) {
	// an angle one step past its limit shows as the limit; left as it was it is judged as stored;
	// one shown beyond its range is marked in its box
	const struct { Interface::para_t para; double value; const char * unit; const char * refusal; } cases[] = {
		{ Interface::IP_Orientation, 360.00000000000006, "Deg", "Parameter 'Orientation' out of range (must be <= 360 Deg)." },
		{ Interface::IP_Inclination, 180.00000000000003, "Deg", "Parameter 'Inclination' out of range (must be <= 180 Deg)." },
		{ Interface::IP_Orientation, 400, "Deg", "Parameter 'Orientation' out of range (must be <= 360 Deg)." },
		{ Interface::IP_Inclination, -10, "Deg", "Parameter 'Inclination' out of range (must be >= 0 Deg)." },
		{ Interface::IP_Orientation, 360, "Deg", nullptr },
		{ Interface::IP_Inclination, 180, "Deg", nullptr },
		{ Interface::IP_Orientation, 1, "Rad", nullptr },
	};
	const Interface outdoor = storedRecord(newInterface(Interface::IT_EngineeringOutdoor));
	for (const auto & cs : cases) {
		SCOPED_TRACE(std::string(KORVINA::KeywordList::Keyword("Interface::para_t", cs.para)) + " "
			+ std::to_string(cs.value) + " " + cs.unit);
		Interface stored = outdoor;
		stored.m_para[cs.para].set(KORVINA::KeywordList::Keyword("Interface::para_t", cs.para), cs.value, ZEK::Unit(cs.unit));
		project().m_conditions.m_interfaces = { stored };
		m_criticals.clear();
		KorInterfaceEditDialog d;
		Interface result = stored;
		QComboBox * box = child<QComboBox>(d, cs.para == Interface::IP_Orientation ? "comboBoxOrientation" : "comboBoxInclination");
		bool marked = false;
		EXPECT_EQ(run(d, result, 0, [&] {
			marked = box->palette().color(QPalette::Active, QPalette::Base) == QColor(Panelo::Style::ErrorEditFieldBackground);
		}), cs.refusal == nullptr);
		const double shown = box->currentText().toDouble();
		EXPECT_EQ(marked, shown < 0 || shown > (cs.para == Interface::IP_Orientation ? 360 : 180)) << box->currentText().toStdString();
		EXPECT_EQ(xmlOf(result), xmlOf(stored));
		if (cs.refusal != nullptr) {
			ASSERT_EQ(m_criticals.size(), 1u);
			EXPECT_TRUE(m_criticals[0].second.contains(cs.refusal)) << m_criticals[0].second.toStdString();
			const QString field = cs.para == Interface::IP_Orientation ? "Orientation" : "Inclination";
			EXPECT_TRUE(m_criticals[0].second.startsWith(field + " angle out of range.")) << m_criticals[0].second.toStdString();
		}
		else {
			EXPECT_TRUE(m_criticals.empty());
		}
	}
}


namespace {

/*! The solver's verdict on the interface as its project reader gives it (which starts from a
	default interface, with its angles): empty when its check takes it, else the innermost reason. */
std::string solverRefusal(const Interface & iface) {
	try {
		Interface read = iface;
		for (Interface::para_t p : { Interface::IP_Orientation, Interface::IP_Inclination })
			if (read.m_para[p].name.empty())
				read.m_para[p] = Interface().m_para[p];
		read.checkParameters();
	}
	catch (ZEK::Exception & ex) {
		return ex.messageStack().empty() ? std::string(ex.what()) : ex.messageStack().front().m_message;
	}
	return std::string();
}

} // namespace


TEST_F(InterfacePlainOkTest, EveryStoredParameterIsJudgedAsTheSolverJudgesIt) {
	// every model x every parameter its record holds (and the area of an external one): at the
	// limit 0, one step on either side, -1, 10001, the largest numbers and unset; a plain OK takes
	// exactly what the solver's check takes, writes it back unchanged and shows no box on the way,
	// whatever the number format of the desktop
	const double tiny = std::numeric_limits<double>::denorm_min();
	const double values[] = { 0, tiny, -tiny, -1, 10001, 1e5, 1e308 };
	const QLocale previous;
	for (const QLocale & locale : { QLocale::c(), QLocale(QLocale::German, QLocale::Germany) }) {
		QLocale::setDefault(locale);
		SCOPED_TRACE(locale.name().toStdString());
		for (const Interface & model : everyModel()) {
			const Interface base = storedRecord(model);
			KorInterfaceEditDialog d;
			for (int p = 0; p < Interface::NUM_IP; ++p) {
				const ZEK::Parameter & para = base.m_para[p];
				if (para.name.empty())
					continue;
				for (int v = -1; v < static_cast<int>(sizeof(values) / sizeof(values[0])); ++v) {
					Interface stored = base;
					if (v < 0)
						stored.m_para[p].clear();
					else
						stored.m_para[p].set(para.name, values[v], para.IO_unit);
					const std::string refusal = solverRefusal(stored);
					SCOPED_TRACE(xmlOf(stored) + " solver: " + (refusal.empty() ? "takes it" : refusal));
					project().m_conditions.m_interfaces = { stored };
					m_criticals.clear();
					Interface result = stored;
					const bool accepted = run(d, result, 0, nullptr);
					EXPECT_EQ(accepted, refusal.empty());
					EXPECT_EQ(xmlOf(result), xmlOf(stored));
					if (refusal.empty()) {
						EXPECT_TRUE(m_criticals.empty()) << m_criticals.front().second.toStdString();
					}
					else {
						// one box, with the solver's reason
						ASSERT_EQ(m_criticals.size(), 1u);
						EXPECT_TRUE(m_criticals[0].second.contains(QString::fromStdString(refusal)))
							<< m_criticals[0].second.toStdString();
					}
				}
			}
		}
	}
	QLocale::setDefault(previous);
}


TEST_F(InterfacePlainOkTest, ExternalKindChosenInTheFormNeedsTheArea) {
	// the form has no area: an interface turned external by the type choice is refused with the
	// solver's reason, the stored record stays
	const Interface stored = storedRecord(newInterface(Interface::IT_EngineeringOutdoor));
	KorInterfaceEditDialog d;
	Interface result = stored;
	EXPECT_FALSE(run(d, result, 0, [&] {
		QComboBox * type = child<QComboBox>(d, "comboBoxType");
		type->setCurrentIndex(type->findData(static_cast<int>(Interface::IT_External)));
	}));
	EXPECT_EQ(xmlOf(result), xmlOf(stored));
	ASSERT_EQ(m_criticals.size(), 1u);
	EXPECT_TRUE(m_criticals[0].second.contains("Area")) << m_criticals[0].second.toStdString();
}


TEST_F(InterfacePlainOkTest, LargeCoefficientShowsWithoutGroupSeparators) {
	// 10001 W/m2K shows as the field reads it back, in every number format, and a typed one is taken
	Interface model = newInterface(Interface::IT_EngineeringOutdoor);
	model.m_climateTypeOutdoor = Interface::CTO_OutdoorUserData;
	const Interface base = storedRecord(model);
	const QLocale previous;
	for (const QLocale & locale : { QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany) }) {
		QLocale::setDefault(locale);
		SCOPED_TRACE(locale.name().toStdString());
		Interface stored = base;
		setPara(stored, Interface::IP_OutdoorConvectiveHeatTransferCoefficient, 10001, "W/m2K");
		project().m_conditions.m_interfaces = { stored };
		m_criticals.clear();
		KorInterfaceEditDialog d;
		QString shown;
		Interface result = stored;
		QComboBox * hc = child<QComboBox>(*child<QWidget>(d, "widgetOutdoorUserData"), "comboBoxOutdoorHc");
		EXPECT_TRUE(run(d, result, 0, [&] { shown = hc->currentText(); }));
		EXPECT_EQ(shown, "10001");
		EXPECT_EQ(xmlOf(result), xmlOf(stored));
		// typed: stored as typed
		result = stored;
		EXPECT_TRUE(run(d, result, 0, [&] { hc->setCurrentText("9002"); }));
		EXPECT_EQ(paraValue(result, Interface::IP_OutdoorConvectiveHeatTransferCoefficient, "W/m2K"), 9002);
		EXPECT_TRUE(m_criticals.empty()) << m_criticals.front().second.toStdString();
	}
	QLocale::setDefault(previous);
}


namespace {

/*! Types the text into the line edit as the user does (a text set by the program is no typing). */
void typeInto(QLineEdit * edit, const QString & text) {
	edit->setText(text);
	emit edit->textEdited(text);
}

/*! The number input of that name on the page: a line edit, or the line edit of a value or spin box. */
QLineEdit * inputOf(const QWidget & page, const char * name) {
	if (QComboBox * box = page.findChild<QComboBox *>(name))
		return box->lineEdit();
	if (QAbstractSpinBox * box = page.findChild<QAbstractSpinBox *>(name))
		return box->findChild<QLineEdit *>();
	return child<QLineEdit>(page, name);
}

/*! True when the input of that name is marked as holding a value beyond its range: the error
	background of the validating inputs (a line edit's style, a box's base colour) and the rule
	as its tip. */
bool markedBeyondRange(const QWidget & page, const char * name) {
	const QWidget * input = page.findChild<QComboBox *>(name);
	if (input == nullptr)
		input = page.findChild<QAbstractSpinBox *>(name);
	if (input == nullptr)
		input = child<QLineEdit>(page, name);
	const QColor error(Panelo::Style::ErrorEditFieldBackground);
	const bool coloured = input->palette().color(QPalette::Active, QPalette::Base) == error
		|| input->styleSheet().contains(QString::fromLatin1(Panelo::Style::ErrorEditFieldBackground));
	return coloured && !input->toolTip().isEmpty();
}

/*! A stored value beyond its field's range (the solver takes it, or refuses it as no value
	the model computes with) and a field typed into. */
struct FieldCase {
	const char *		label;
	Interface			model;
	const char *		page;
	Interface::para_t	beyond;
	double				beyondValue;
	const char *		beyondUnit;
	const char *		beyondField;
	Interface::para_t	typed;
	const char *		typedField;
	const char *		typedText;
	const char *		typedUnit;
	bool				refusedBySolver;
};

std::vector<FieldCase> fieldCases() {
	Interface ashrae = newInterface(Interface::IT_EngineeringIndoor);
	ashrae.m_climateTypeIndoor = Interface::CTI_IndoorASHRAE160Intermediate;
	Interface constant = newInterface(Interface::IT_EngineeringIndoor);
	constant.m_climateTypeIndoor = Interface::CTI_IndoorUserData;
	Interface wta = newInterface(Interface::IT_EngineeringIndoor);
	wta.m_climateTypeIndoor = Interface::CTI_IndoorWTA;
	wta.m_indoorWTAType = Interface::IWTA_IndoorWTAUserData;
	Interface ground = newInterface(Interface::IT_GroundContact);
	ground.m_climateTypeGround = Interface::CTG_GroundWTA_6_2_2025;
	Interface outdoor = newInterface(Interface::IT_EngineeringOutdoor);
	outdoor.m_climateTypeOutdoor = Interface::CTO_OutdoorUserData;
	Interface ashraeOutdoor = newInterface(Interface::IT_EngineeringOutdoor);
	ashraeOutdoor.m_climateTypeOutdoor = Interface::CTO_OutdoorASHRAE160;
	return {
		{ "ASHRAE 160 intermediate", ashrae, "widgetInterfaceASHRAE160Intermediate",
		  Interface::IP_ASHRAE160BuildingVolume, 200000, "m3", "lineEditBuildingVolume",
		  Interface::IP_CustomIndoorHeatTransferCoefficient, "lineEditHeatConductionCoefficient", "9", "W/m2K", false },
		{ "ASHRAE 160 intermediate bedrooms", ashrae, "widgetInterfaceASHRAE160Intermediate",
		  Interface::IP_ASHRAE160Bedrooms, 25, "---", "spinBoxBedrooms",
		  Interface::IP_CustomIndoorHeatTransferCoefficient, "lineEditHeatConductionCoefficient", "9", "W/m2K", false },
		{ "ASHRAE 160 intermediate no bedroom", ashrae, "widgetInterfaceASHRAE160Intermediate",
		  Interface::IP_ASHRAE160Bedrooms, 0, "---", "spinBoxBedrooms",
		  Interface::IP_CustomIndoorHeatTransferCoefficient, "lineEditHeatConductionCoefficient", "9", "W/m2K", true },
		{ "indoor user data", constant, "widgetConstConditions",
		  Interface::IP_CustomIndoorTemperature, -100, "C", "lineEditTemperature",
		  Interface::IP_CustomIndoorRelativeHumidity, "lineEditRelativeHumidity", "55", "%", false },
		{ "WTA 2014 user data", wta, "widgetInterfaceWTA2014",
		  Interface::IP_WTAHighTemperature, -100, "C", "lineEditWTATemperHigh",
		  Interface::IP_WTAHighRelativeHumidity, "lineEditWTARHHigh", "60", "%", false },
		{ "ground WTA 2025", ground, "widgetGroundWTA2025",
		  Interface::IP_GroundDepth, 150, "m", "lineEditDepth",
		  Interface::IP_GroundPhaseShiftSurface, "lineEditTMax", "100", "h", false },
		{ "outdoor user data", outdoor, "widgetOutdoorUserData",
		  Interface::IP_OutdoorAdsorptionCoefficient, 1.5, "-", "comboBoxOutdoorSolarAbsorptionCoefficient",
		  Interface::IP_OutdoorConvectiveHeatTransferCoefficient, "comboBoxOutdoorHc", "12", "W/m2K", true },
		{ "outdoor user data sd value", outdoor, "widgetOutdoorUserData",
		  Interface::IP_OutdoorSdValue, -0.5, "m", "comboBoxOutdoorSdValue",
		  Interface::IP_OutdoorConvectiveHeatTransferCoefficient, "comboBoxOutdoorHc", "12", "W/m2K", true },
		{ "outdoor ASHRAE 160", ashraeOutdoor, "widgetOutdoorASHRAE160",
		  Interface::IP_OutdoorEmissionCoefficient, 2, "-", "comboBoxOutdoorLongWaveEmissivity",
		  Interface::IP_OutdoorConvectiveHeatTransferCoefficient, "comboBoxOutdoorHc", "12", "W/m2K", true },
		{ "outdoor ASHRAE 160 rain factor", ashraeOutdoor, "widgetOutdoorASHRAE160",
		  Interface::IP_ASHRAE160RainExposureFactor, -1, "-", "comboBoxOutdoorRainExposureFactor",
		  Interface::IP_OutdoorConvectiveHeatTransferCoefficient, "comboBoxOutdoorHc", "12", "W/m2K", true },
	};
}

} // namespace


TEST_F(InterfacePlainOkTest, TypedValueIsStoredWhileAnUntouchedOneLiesBeyondItsField) {
	// every page with a stored value its field refuses: it shows as stored, marked as beyond its
	// field; one the solver takes stays, a value typed into another field is stored as typed and the
	// untouched one kept exactly, on an edit and on a duplicate; one beyond its physical range (a
	// surface coefficient outside 0 to 1, no bedroom) is refused by the solver, so OK is refused
	// with one box naming it and the record stays as stored; typed over, the value beyond the field
	// is refused with one box and nothing changes
	for (const FieldCase & c : fieldCases()) {
		SCOPED_TRACE(c.label);
		Interface stored = storedRecord(c.model);
		ASSERT_FALSE(stored.m_para[c.beyond].name.empty());
		ASSERT_FALSE(stored.m_para[c.typed].name.empty());
		stored.m_para[c.beyond].set(stored.m_para[c.beyond].name, c.beyondValue, ZEK::Unit(c.beyondUnit));
		const std::string refusal = solverRefusal(stored);
		const bool physical = c.refusedBySolver;
		if (physical)
			EXPECT_NE(refusal.find("Parameter '" + stored.m_para[c.beyond].name + "' of interface"), std::string::npos) << refusal;
		else
			ASSERT_EQ(refusal, "");
		{
			KorInterfaceEditDialog d;
			const QWidget * page = child<QWidget>(d, c.page);
			Interface result = stored;
			QString shown;
			bool marked = false;
			run(d, result, 0, [&] {
				shown = inputOf(*page, c.beyondField)->text();
				marked = markedBeyondRange(*page, c.beyondField);
			});
			EXPECT_EQ(KorGuiUtils::toDouble(shown), c.beyondValue) << shown.toStdString();
			EXPECT_TRUE(marked);
		}
		project().m_conditions.m_interfaces = { stored };
		for (const bool duplicate : { false, true }) {
			SCOPED_TRACE(duplicate ? "duplicate" : "edit");
			m_criticals.clear();
			KorInterfaceEditDialog d;
			const QWidget * page = child<QWidget>(d, c.page);
			Interface result = stored;
			if (duplicate)
				result.m_name = "Surface 2";	// a duplicate comes with a name of its own
			Panelo::Dialogs::hooks().exec = [&](QDialog & dialog) {
				dialog.setResult(QDialog::Rejected);
				typeInto(inputOf(*page, c.typedField), c.typedText);
				dialog.accept();
				return dialog.result();
			};
			const bool accepted = d.edit(result, duplicate ? -1 : 0, duplicate);
			Interface expected = stored;
			expected.m_name = result.m_name;
			if (physical) {
				EXPECT_FALSE(accepted);
				ASSERT_EQ(m_criticals.size(), 1u);
				// the solver's reason, naming the record as it is being stored
				const QString reason = QString::fromStdString(refusal).replace(
					QString::fromStdString("'" + stored.m_name + "'"), QString::fromStdString("'" + result.m_name + "'"));
				EXPECT_TRUE(m_criticals.front().second.contains(reason)) << m_criticals.front().second.toStdString();
			}
			else {
				EXPECT_TRUE(accepted);
				EXPECT_TRUE(m_criticals.empty()) << m_criticals.front().second.toStdString();
				expected.m_para[c.typed].set(stored.m_para[c.typed].name, QString(c.typedText).toDouble(), ZEK::Unit(c.typedUnit));
			}
			EXPECT_EQ(xmlOf(result), xmlOf(expected));
		}
		// the value beyond the field typed anew: refused by the field
		m_criticals.clear();
		KorInterfaceEditDialog d;
		const QWidget * page = child<QWidget>(d, c.page);
		Interface result = stored;
		EXPECT_FALSE(run(d, result, 0, [&] {
			QLineEdit * edit = inputOf(*page, c.beyondField);
			typeInto(edit, edit->text());
		}));
		EXPECT_EQ(xmlOf(result), xmlOf(stored));
		EXPECT_EQ(m_criticals.size(), 1u);
	}
}


TEST_F(InterfacePlainOkTest, ValuesLeftAsShownStayExact) {
	// values the form shows in fewer digits, in another unit or beyond what reads back: a plain
	// OK on a duplicate, a type switch and an edit of another field keep them bit for bit
	Interface outdoor = newInterface(Interface::IT_EngineeringOutdoor);
	outdoor.m_climateTypeOutdoor = Interface::CTO_OutdoorUserData;
	Interface constant = newInterface(Interface::IT_EngineeringIndoor);
	constant.m_climateTypeIndoor = Interface::CTI_IndoorUserData;
	const struct { const char * label; Interface model; Interface::para_t para; double value; const char * unit; } cases[] = {
		{ "17-digit orientation", outdoor, Interface::IP_Orientation, 270.12345678901234, "Deg" },
		{ "inclination in Rad", outdoor, Interface::IP_Inclination, 1, "Rad" },
		{ "17-digit humidity", constant, Interface::IP_CustomIndoorRelativeHumidity, 50.123456789012345, "%" },
		{ "temperature in K", constant, Interface::IP_CustomIndoorTemperature, 288.15, "K" },
		{ "vapour coefficient", constant, Interface::IP_CustomIndoorVaporTransferCoefficient, 3.0000000000000004e-08, "s/m" },
		{ "largest heat coefficient a run takes", constant, Interface::IP_CustomIndoorHeatTransferCoefficient,
		  9999.9999999999982, "W/m2K" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.label);
		Interface stored = storedRecord(c.model);
		stored.m_para[c.para].set(KORVINA::KeywordList::Keyword("Interface::para_t", c.para), c.value, ZEK::Unit(c.unit));
		project().m_conditions.m_interfaces = { stored };
		m_criticals.clear();
		{
			KorInterfaceEditDialog d;
			Interface result = stored;
			result.m_name = "Surface 2";	// a duplicate comes with a name of its own
			Panelo::Dialogs::hooks().exec = [&](QDialog & dialog) { dialog.accept(); return dialog.result(); };
			EXPECT_TRUE(d.edit(result, -1, true));
			Interface expected = stored;
			expected.m_name = result.m_name;
			EXPECT_EQ(xmlOf(result), xmlOf(expected));
		}
		// another field typed into
		KorInterfaceEditDialog d;
		Interface result = stored;
		EXPECT_TRUE(run(d, result, 0, [&] { typeInto(child<QLineEdit>(d, "lineEditName"), "Renamed"); }));
		Interface expected = stored;
		expected.m_name = "Renamed";
		EXPECT_EQ(xmlOf(result), xmlOf(expected));
		EXPECT_TRUE(m_criticals.empty()) << m_criticals.front().second.toStdString();
	}

	// the largest number shows in the digits that read back as it: a valid field
	{
		Interface stored = storedRecord(constant);
		setPara(stored, Interface::IP_CustomIndoorHeatTransferCoefficient, std::numeric_limits<double>::max(), "W/m2K");
		KorInterfaceEditDialog d;
		d.populateUi(stored);
		Panelo::ValidatingLineEdit * edit = child<Panelo::ValidatingLineEdit>(
			*child<QWidget>(d, "widgetConstConditions"), "lineEditHeatConductionCoefficient");
		double shown = 0;
		EXPECT_TRUE(edit->parseValue(shown)) << edit->text().toStdString();
		EXPECT_EQ(shown, std::numeric_limits<double>::max());
		EXPECT_TRUE(edit->isValid());
	}

	// a kind switch keeps an untouched orientation
	Interface detailed = storedRecord(newInterface(Interface::IT_Detailed));
	setPara(detailed, Interface::IP_Orientation, 270.1234567890123, "Deg");
	project().m_conditions.m_interfaces = { detailed };
	KorInterfaceEditDialog d;
	Interface result = detailed;
	EXPECT_TRUE(run(d, result, 0, [&] {
		QComboBox * type = child<QComboBox>(d, "comboBoxType");
		type->setCurrentIndex(type->findData(static_cast<int>(Interface::IT_EngineeringOutdoor)));
	}));
	EXPECT_EQ(result.m_type, Interface::IT_EngineeringOutdoor);
	EXPECT_EQ(result.m_para[Interface::IP_Orientation].IO_unit.name(), "Deg");
	EXPECT_EQ(result.m_para[Interface::IP_Orientation].value, detailed.m_para[Interface::IP_Orientation].value);
}
